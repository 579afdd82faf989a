// The report designer over a real company database, offscreen: the tanker template
// opens with the dataset's columns as its field list; items placed and properties
// changed are saved and come back through the engine; closing with changes asks;
// a missing template opens as an empty page saved under a chosen name; a template
// that cannot be read gives its message. No box of the library's own ever shows.

#include <KProperty>
#include <KPropertyEditorView>
#include <KPropertySet>
#include <KReportDesigner>
#include <KReportDesignerSection>
#include <KReportDesignerSectionDetail>
#include <KReportItemBase>
#include <QApplication>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QXmlStreamReader>
#include <QtTest>

#include <memory>

#include "ReportTesting.h"
#include "data/AppContext.h"
#include "db/Dataset.h"
#include "db/Query.h"
#include "printing/DatasetSource.h"
#include "printing/ReportDesigner.h"
#include "printing/ReportEngine.h"
#include "printing/ReportFiles.h"
#include "support/TempInstallation.h"
#include "ui/FileDialog.h"
#include "ui/MessageBox.h"

using namespace printing;
using namespace printingtest;

namespace {

// Every message box that reaches the screen: ours are answered by the kit's hooks
// without showing, so anything seen here came from the library.
class BoxWatch : public QObject
{
public:
    // Texts of every library box that reached the screen; cleanup fails the test when anything was
    // collected here, then empties the list for the next test.
    QStringList seen;

protected:
    // Installed on qApp, so it sees the Show event of every object in the process. It only records
    // and hands the event to the base filter, which returns false, so no event is ever blocked.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A box flagged WA_DontShowOnScreen is left out, so only boxes that would really appear
        // are counted.
        if (event->type() == QEvent::Show)
            if (auto* box = qobject_cast<QMessageBox*>(watched);
                box && !box->testAttribute(Qt::WA_DontShowOnScreen))
                seen << box->text();
        // The base QObject filter returns false, which lets the Show event go on to the box as
        // usual.
        return QObject::eventFilter(watched, event);
    }
};

// Returns the file decoded as UTF-8, or an empty string when it cannot be opened, so a missing
// file compares as empty and contains nothing.
QString readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The section views of the designer, top to bottom.
QList<QGraphicsView*> sectionViews(ReportDesigner& d)
{
    // findChildren gives no layout order, so the views are sorted by where their top-left corner
    // lands in their window; first() is then the topmost section.
    QList<QGraphicsView*> views = d.designer()->findChildren<QGraphicsView*>();
    std::sort(views.begin(), views.end(), [](QGraphicsView* a, QGraphicsView* b) {
        // Only y is compared; two views at the same height keep no defined order between them.
        return a->mapTo(a->window(), QPoint()).y() < b->mapTo(b->window(), QPoint()).y();
    });
    return views;
}

// Places an item of the kind through its toolbar action, by a click into the view.
void placeItem(ReportDesigner& d, const QString& kind, QGraphicsView* view, QPoint at)
{
    // The action is matched by objectName, such as "org.kde.kreport.label", not by its caption; if
    // several match, the last one wins.
    QAction* action = nullptr;
    for (QAction* a : d.toolBar()->actions())
        if (a->objectName() == kind)
            action = a;
    // Inside a void helper a failing QVERIFY2 returns from the helper only and marks the test
    // failed; the caller carries on.
    QVERIFY2(action, qPrintable(kind));
    // Triggering the action arms the insertion; the press and release at a viewport point then
    // drop the item there. A press without a release would leave the insertion pending.
    action->trigger();
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, at);
}

// Selects the item of that name by clicking it (the library snaps it to the grid).
void selectItem(ReportDesigner& d, const QString& name)
{
    // Sections are searched top to bottom and the first item whose entityName matches is taken, so
    // a name used twice selects the upper one.
    for (QGraphicsView* v : sectionViews(d)) {
        for (QGraphicsItem* item : v->scene()->items()) {
            auto* report = dynamic_cast<KReportItemBase*>(item);
            if (!report || report->entityName() != name)
                continue;
            // The selection is cleared first so that after the click only this item is selected
            // and its property set is the designer's selected set.
            v->scene()->clearSelection();
            // The centre of the item's scene rectangle is mapped to viewport coordinates, because
            // the click is sent to the viewport rather than to the scene.
            const QPoint at = v->mapFromScene(item->sceneBoundingRect().center());
            QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, at);
            // After the click, the designer's selected-item set must carry this item's name;
            // otherwise the click missed or hit another item.
            KPropertySet* set = d.designer()->selectedItemPropertySet();
            QVERIFY(set && set->contains("name"));
            QCOMPARE(set->property("name").value().toString(), name);
            return;
        }
    }
    // Reached only when no section holds an item of that name.
    QFAIL(qPrintable(QStringLiteral("no item %1").arg(name)));
}

} // namespace

// Each test opens the designer on a fresh copy of the shipped tanker template bound to the tankers
// dataset. Message boxes and file dialogs are answered through the ui kit's test hooks, and any
// box the library shows itself fails the test in cleanup.
class TstDesigner : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void opensWithFields();
    void editsComeBack_data();
    void editsComeBack();
    void closing_data();
    void closing();
    void missingTemplate();
    void unreadable_data();
    void unreadable();
    void failedWriteKeepsTemplate();
    void foreignScript();
    void designReportCall();

private:
    // Rewritten from the shipped copy before every test by init, so what one test saves never
    // reaches the next.
    QString tankerFile() const { return m_dir.filePath(QStringLiteral("1.fr3")); }
    // The dataset every designer and engine here is bound to; initTestCase adds three rows to it.
    db::Dataset& tankers() { return m_ctx->dm.tblTankerler; }
    // Returns null when the template cannot be loaded or the window is never exposed; callers
    // check for null with QVERIFY.
    std::unique_ptr<ReportDesigner> open(const QString& file);

    // Declared before m_ctx, so by member order the context would also be destroyed first;
    // cleanupTestCase resets the two in that same order.
    std::unique_ptr<testsupport::TempInstallation> m_inst;
    std::unique_ptr<data::AppContext> m_ctx;
    QTemporaryDir m_dir;
    // Installed on qApp in initTestCase and removed in cleanupTestCase, before the installation
    // goes away.
    BoxWatch m_boxes;
};

void TstDesigner::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // From here on, ui::MessageBox answers without showing; tests read what would have been shown
    // with takeShown and supply answers with enqueueAnswer.
    ui::MessageBox::setTestMode(true);
    qApp->installEventFilter(&m_boxes);
    m_inst = std::make_unique<testsupport::TempInstallation>();
    QVERIFY(m_inst->isValid());
    m_ctx = m_inst->openCompany();
    QVERIFY(m_ctx);
    // The dataset is closed before the inserts and reopened after the commit so that it reads the
    // new rows: IDs 101 to 103, names "Tanker 1" to "Tanker 3", capacity 1000 and a starting
    // amount of 0.
    db::Transaction& t = m_ctx->dm.Tr_Edit1;
    tankers().close();
    for (int i = 1; i <= 3; ++i)
        db::Query::exec(
            t,
            QStringLiteral("INSERT INTO AKARYAKIT_TANKERLER (ID, TANKERADI, KAPASITESI, "
                           "BASLANGICMIKTARI) VALUES (:ID, :AD, 1000, 0)"),
            {{QStringLiteral("ID"), 100 + i},
             {QStringLiteral("AD"), QStringLiteral("Tanker %1").arg(i)}});
    t.commit();
    tankers().open();
    // At least one row is needed; editsComeBack reads the first row's TANKERADI.
    QVERIFY(!tankers().isEmpty());
}

void TstDesigner::cleanupTestCase()
{
    qApp->removeEventFilter(&m_boxes);
    ui::FileDialog::clearAnswer();
    m_ctx.reset();
    m_inst.reset();
}

void TstDesigner::init()
{
    // The old file is removed first so each test starts from the shipped template, whatever the
    // previous test saved over it.
    QFile::remove(tankerFile());
    QVERIFY(writeFile(tankerFile(), ReportFiles::shipped(QStringLiteral("1.fr3"))));
    // Both calls are made only to drain what is left over: shown boxes and the file-dialog ask
    // count start at zero in every test.
    ui::MessageBox::takeShown();
    ui::FileDialog::takeAskedCount();
}

void TstDesigner::cleanup()
{
    // A file-dialog answer set by one test must not answer a dialog in the next.
    ui::FileDialog::clearAnswer();
    // Any text here came from a box of the library's own; the joined texts become the failure
    // message.
    QVERIFY2(m_boxes.seen.isEmpty(), qPrintable(m_boxes.seen.join(QLatin1Char('\n'))));
    m_boxes.seen.clear();
}

std::unique_ptr<ReportDesigner> TstDesigner::open(const QString& file)
{
    // The designer is given a new DatasetSource over the tankers. load has to succeed before show;
    // on failure null comes back and no window is ever shown.
    auto d = std::make_unique<ReportDesigner>(file, new DatasetSource(tankers()));
    if (!d->load())
        return nullptr;
    d->show();
    // Waiting for exposure makes later mouse clicks land on laid-out views.
    if (!QTest::qWaitForWindowExposed(d.get()))
        return nullptr;
    return d;
}

void TstDesigner::opensWithFields()
{
    auto d = open(tankerFile());
    QVERIFY(d);
    QStringList columns;
    // Column names in dataset order; the field list has to match them in the same order, because
    // QCOMPARE on lists compares element by element.
    for (const auto& f : tankers().fields())
        columns << f.name;
    QStringList listed;
    for (int i = 0; i < d->fieldList()->count(); ++i)
        listed << d->fieldList()->item(i)->text();
    QCOMPARE(listed, columns);
    // Opening and binding the data change nothing.
    QVERIFY(!d->isModified());
    // The title names the file, and a trailing '*' marks unsaved changes; editsComeBack checks the
    // '*' once something has been edited.
    QVERIFY(d->windowTitle().contains(QStringLiteral("1.fr3")));
    QVERIFY(!d->windowTitle().endsWith(QLatin1Char('*')));
    // Items to place, named in Turkish.
    QStringList tools;
    for (QAction* a : d->toolBar()->actions())
        tools << a->text();
    // Matched by caption text, while placeItem looks actions up by objectName.
    for (const char* tool : {"Etiket", "Alan", "Çizgi", "Sil"})
        QVERIFY2(tools.contains(QString::fromUtf8(tool)), qPrintable(tools.join(QLatin1Char(','))));
    // The property list is headed in Turkish.
    QAbstractItemModel* properties = d->propertyEditor()->model();
    QVERIFY(properties);
    QCOMPARE(properties->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Özellik"));
    QCOMPARE(properties->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Değer"));
    // The page's properties are in the editor until an item is picked.
    QCOMPARE(d->propertyEditor()->propertySet(), d->designer()->propertySet());
    selectItem(*d, QStringLiteral("baslik"));
    QCOMPARE(d->propertyEditor()->propertySet(), d->designer()->selectedItemPropertySet());
    // An optional screenshot for when the variable names a path; the resize and the short wait let
    // the layout settle before grab.
    if (!qEnvironmentVariableIsEmpty("VEK_DESIGNER_GRAB")) {
        d->resize(1280, 860);
        QTest::qWait(50);
        d->grab().save(qEnvironmentVariable("VEK_DESIGNER_GRAB"));
    }
    // Nothing has been changed, so reject closes without asking anything.
    d->reject();
}

void TstDesigner::editsComeBack_data()
{
    // "edit" chooses the branch in editsComeBack; "expected" is the text to set and then find in
    // print, and it is empty for the field row, where the first tanker's name is checked instead.
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("expected");
    QTest::newRow("caption of a label") << "caption"
                                        << "DEPO LİSTESİ";
    QTest::newRow("label placed") << "label"
                                  << "Yeni etiket";
    QTest::newRow("field placed and bound from the list") << "field"
                                                          << "";
}

void TstDesigner::editsComeBack()
{
    QFETCH(QString, edit);
    QFETCH(QString, expected);
    auto d = open(tankerFile());
    QVERIFY(d);
    const QList<QGraphicsView*> views = sectionViews(*d);
    // At least three sections are needed: the label goes into the topmost one and the field into
    // the detail section.
    QVERIFY(views.size() >= 3);
    // The detail view is reached through the detail section itself, not by position among the
    // sorted views.
    QGraphicsView* detail =
        d->designer()->detailSection()->detailSection()->findChild<QGraphicsView*>();
    QVERIFY(detail);
    if (edit == QLatin1String("caption")) {
        selectItem(*d, QStringLiteral("baslik"));
        d->designer()->selectedItemPropertySet()->property("caption").setValue(expected);
    } else if (edit == QLatin1String("label")) {
        // A newly placed item ends up selected, so the selected set read next belongs to the new
        // label; its font has to start as Arial.
        placeItem(*d, QStringLiteral("org.kde.kreport.label"), views.first(), QPoint(300, 10));
        KPropertySet* set = d->designer()->selectedItemPropertySet();
        QVERIFY(set && set->contains("caption"));
        set->property("caption").setValue(expected);
        QCOMPARE(set->property("font").value().value<QFont>().family(), QStringLiteral("Arial"));
    } else {
        // The field is dropped into the detail section so that it prints once per row.
        placeItem(*d, QStringLiteral("org.kde.kreport.field"), detail, QPoint(600, 5));
        const auto found = d->fieldList()->findItems(QStringLiteral("TANKERADI"), Qt::MatchExactly);
        QCOMPARE(found.size(), 1);
        // The list's double-click signal is emitted directly; the designer binds the column to the
        // selected field's "item-data-source".
        emit d->fieldList()->itemDoubleClicked(found.first());
        QCOMPARE(d->designer()->selectedItemPropertySet()->property("item-data-source").value(),
                 QVariant(QStringLiteral("TANKERADI")));
    }
    QVERIFY(d->isModified());
    QVERIFY(d->windowTitle().endsWith(QStringLiteral("*")));
    // Ctrl+S saves under the existing name; an ask count of 0 shows that no file dialog was
    // opened.
    QTest::keyClick(d.get(), Qt::Key_S, Qt::ControlModifier);
    QVERIFY(!d->isModified());
    QCOMPARE(ui::FileDialog::takeAskedCount(), 0); // saved in place
    d->reject();
    // After the save nothing is modified, so reject asks no question.
    QVERIFY(ui::MessageBox::takeShown().isEmpty());

    // Well-formed with namespaces for any reader, not only for ours.
    QXmlStreamReader xml(readAll(tankerFile()));
    while (!xml.atEnd())
        xml.readNext();
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));

    // A separate engine reads the saved file back and prints it over the tankers, so the edit is
    // seen through the engine rather than through the designer.
    ReportEngine engine(tankerFile(), tankers());
    auto prepared = engine.prepare();
    QVERIFY2(prepared, qPrintable(engine.error()));
    const QString text = prepared->lines().join(QLatin1Char('\n'));
    if (edit == QLatin1String("field")) {
        // The new field prints each tanker's name beside the row's own columns.
        const QString first =
            tankers().value(0, tankers().fieldIndex(QStringLiteral("TANKERADI"))).toString();
        // The first tanker's name has to appear at least twice: once from the template's own
        // columns and once from the new field.
        QVERIFY2(text.count(first) >= 2, qPrintable(text));
    } else {
        QVERIFY2(text.contains(expected), qPrintable(text));
    }
}

void TstDesigner::closing_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<bool>("written");
    // NoButton in "answer" means nothing is queued and no question is expected. "how" picks the
    // way of closing: the "kapat" button, the Esc key, or close() on the window.
    const int none = QMessageBox::NoButton;
    QTest::newRow("no changes: closes at once") << "none"
                                                << "Kapat" << none << false << true << false;
    QTest::newRow("changed and changed back: closes at once")
        << "back"
        << "Kapat" << none << false << true << false;
    QTest::newRow("Evet saves and closes")
        << "title"
        << "Kapat" << int(QMessageBox::Yes) << true << true << true;
    QTest::newRow("Hayır closes unsaved") << "title"
                                          << "Esc" << int(QMessageBox::No) << true << true << false;
    QTest::newRow("Vazgeç stays") << "title"
                                  << "close box" << int(QMessageBox::Cancel) << true << false
                                  << false;
}

void TstDesigner::closing()
{
    QFETCH(QString, edit);
    QFETCH(QString, how);
    QFETCH(int, answer);
    QFETCH(bool, asked);
    QFETCH(bool, closed);
    QFETCH(bool, written);
    auto d = open(tankerFile());
    QVERIFY(d);
    KProperty& title = d->designer()->propertySet()->property("title");
    const QVariant before = title.value();
    if (edit != QLatin1String("none"))
        title.setValue(QStringLiteral("Değişti"));
    if (edit == QLatin1String("back")) {
        title.setValue(before);
        // The library's flag stays set after the value is put back, yet d->isModified() has to be
        // false just below, so the designer's own answer does not simply follow the library's
        // flag.
        QVERIFY(d->designer()->isModified()); // the library counts any edit
    }
    const bool change = edit == QLatin1String("title");
    QCOMPARE(d->isModified(), change);
    // The answer is queued before the close so that the question, answered without showing, takes
    // it.
    if (answer != QMessageBox::NoButton)
        ui::MessageBox::enqueueAnswer(QMessageBox::StandardButton(answer));
    // The "kapat" button is looked up by object name; a missing button would be a null pointer
    // here.
    if (how == QLatin1String("Kapat"))
        d->findChild<QPushButton*>(QStringLiteral("kapat"))->click();
    else if (how == QLatin1String("Esc"))
        QTest::keyClick(d.get(), Qt::Key_Escape);
    else
        d->close();
    const auto shown = ui::MessageBox::takeShown();
    // Exactly one question when one is expected, with its fixed text and the Yes, No and Cancel
    // buttons.
    QCOMPARE(shown.size(), asked ? 1 : 0);
    if (asked) {
        QCOMPARE(shown.first().text,
                 QStringLiteral("Yapılan değişiklikler kaydedilmedi. Kaydedilsin mi ?"));
        QCOMPARE(shown.first().buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    }
    // For example "Vazgeç stays": Cancel leaves the window visible, the file without "Değişti",
    // and the designer still modified.
    QCOMPARE(d->isVisible(), !closed);
    QCOMPARE(readAll(tankerFile()).contains(QStringLiteral("Değişti")), written);
    // Only a save clears the modified state; the unique_ptr keeps the designer alive after close,
    // so it can still be queried.
    QCOMPARE(d->isModified(), change && !written);
}

void TstDesigner::missingTemplate()
{
    // The file is removed so the designer opens on a path that does not exist.
    const QString missing = m_dir.filePath(QStringLiteral("Fis.fr3"));
    QFile::remove(missing);
    auto d = open(missing);
    QVERIFY(d);
    QVERIFY(ui::MessageBox::takeShown().isEmpty()); // no message for a missing file
    KPropertySet* page = d->designer()->propertySet();
    // A missing template opens as an empty A4 portrait page.
    QCOMPARE(page->property("page-size").value().toString(), QStringLiteral("A4"));
    QCOMPARE(page->property("print-orientation").value().toString(), QStringLiteral("portrait"));
    for (const char* side : {"margin-top", "margin-bottom", "margin-left", "margin-right"})
        QCOMPARE(qRound(page->property(side).value().toDouble() *
                        (d->designer()->pageUnit().symbol() == QLatin1String("cm") ? 10 : 1)),
                 10);
    QVERIFY(!d->isModified());
    // There is no file name yet, so the first save has to ask for one.
    QVERIFY(d->fileName().isEmpty());
    if (!qEnvironmentVariableIsEmpty("VEK_DESIGNER_EMPTY_GRAB"))
        d->grab().save(qEnvironmentVariable("VEK_DESIGNER_EMPTY_GRAB"));

    // The label goes into the detail section at (40, 10), and the selected set after placing is
    // the new label's.
    placeItem(*d, QStringLiteral("org.kde.kreport.label"),
              d->designer()->detailSection()->detailSection()->findChild<QGraphicsView*>(),
              QPoint(40, 10));
    d->designer()->selectedItemPropertySet()->property("caption").setValue(QStringLiteral("Fiş"));

    // "Kaydet" asks for a name; cancelled, nothing is written and the changes stand.
    ui::FileDialog::setAnswer(QString());
    d->findChild<QPushButton*>(QStringLiteral("kaydet"))->click();
    QCOMPARE(ui::FileDialog::takeAskedCount(), 1);
    // The dialog is asked with "fr3" as its default suffix.
    QCOMPARE(ui::FileDialog::lastDefaultSuffix(), QStringLiteral("fr3"));
    QVERIFY(d->isModified());
    QVERIFY(!QFileInfo::exists(missing));

    const QString chosen = m_dir.filePath(QStringLiteral("fis-yeni"));
    ui::FileDialog::setAnswer(chosen);
    d->findChild<QPushButton*>(QStringLiteral("kaydet"))->click();
    QCOMPARE(ui::FileDialog::takeAskedCount(), 1);
    // The name was typed without a suffix, so ".fr3" is added: "fis-yeni" becomes "fis-yeni.fr3".
    QCOMPARE(d->fileName(), chosen + QStringLiteral(".fr3"));
    QVERIFY(!d->isModified());
    // From now on it saves in place.
    d->designer()->propertySet()->property("title").setValue(QStringLiteral("Fiş"));
    d->save();
    // Once it has a name, the next save writes without a dialog.
    QCOMPARE(ui::FileDialog::takeAskedCount(), 0);
    d->reject();
    QVERIFY(ui::MessageBox::takeShown().isEmpty());

    const QString saved = readAll(chosen + QStringLiteral(".fr3"));
    // The label's Arial font is written as an fo:font-family attribute.
    QVERIFY2(saved.contains(QStringLiteral("fo:font-family=\"Arial\"")), qPrintable(saved));
    ReportEngine engine(chosen + QStringLiteral(".fr3"), tankers());
    auto prepared = engine.prepare();
    QVERIFY2(prepared, qPrintable(engine.error()));
    // The engine prints the label's caption from the file saved under the chosen name.
    QVERIFY(prepared->lines().contains(QStringLiteral("Fiş")));
}

void TstDesigner::unreadable_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("reason");
    // An element left open makes a parse error whose message is expected to contain "Satır". An
    // empty "content" makes the test create a folder at the template's path.
    QTest::newRow("not XML") << QByteArray("<report:content><report:body>") << "Satır";
    QTest::newRow("no report") << QByteArray("<html><body/></html>")
                               << "Dosya bir rapor şablonu değil.";
    QTest::newRow("a folder") << QByteArray() << "Bir dosya değil.";
}

void TstDesigner::unreadable()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, reason);
    // The data tag goes into the file name, so each row reads its own file.
    const QString file =
        m_dir.filePath(QStringLiteral("bozuk-%1.fr3").arg(QTest::currentDataTag()));
    if (content.isEmpty())
        QVERIFY(QDir().mkpath(file));
    else
        QVERIFY(writeFile(file, content));
    // Built on the stack and loaded without open(), so the window is never shown.
    ReportDesigner d(file, new DatasetSource(tankers()));
    QVERIFY(!d.load());
    const auto shown = ui::MessageBox::takeShown();
    // Exactly one message: a fixed heading, the path with native separators, and the reason from
    // the row.
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown.first().text.startsWith(QStringLiteral("Rapor şablonu okunamadı:\n") +
                                           QDir::toNativeSeparators(file)),
             qPrintable(shown.first().text));
    QVERIFY2(shown.first().text.contains(reason), qPrintable(shown.first().text));
    // After a failed load there is no designer widget at all.
    QVERIFY(!d.designer());
}

void TstDesigner::failedWriteKeepsTemplate()
{
    const QString before = readAll(tankerFile());
    auto d = open(tankerFile());
    QVERIFY(d);
    d->designer()->propertySet()->property("title").setValue(QStringLiteral("Başka"));
    // The folder "yok" does not exist under the temporary directory, so writing there fails.
    const QString nowhere = m_dir.filePath(QStringLiteral("yok/1.fr3"));
    ui::FileDialog::setAnswer(nowhere);
    // saveAs returns false on the failed write and shows exactly one message naming the path.
    QVERIFY(!d->saveAs());
    const auto shown = ui::MessageBox::takeShown();
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown.first().text.startsWith(QStringLiteral("Rapor şablonu kaydedilemedi:\n") +
                                           QDir::toNativeSeparators(nowhere)),
             qPrintable(shown.first().text));
    // Still the same file and still unsaved; the template on disk is untouched.
    QVERIFY(d->isModified());
    QCOMPARE(d->fileName(), tankerFile());
    QCOMPARE(readAll(tankerFile()), before);
    // Still modified, so reject asks; the queued No closes without saving.
    ui::MessageBox::enqueueAnswer(QMessageBox::No);
    d->reject();
    QVERIFY(!d->isVisible());
}

void TstDesigner::foreignScript()
{
    // The library warns about such a script in a box of its own as it reads it.
    QString xml = QString::fromUtf8(ReportFiles::shipped(QStringLiteral("1.fr3")));
    // The script element goes in right after the closing title tag of the shipped template.
    const QString title = QStringLiteral("</report:title>");
    xml.insert(xml.indexOf(title) + title.size(),
               QStringLiteral("<report:script report:script-interpreter=\"python\">"
                              "print(1)</report:script>"));
    // The shipped template with the script added replaces the copy that init wrote.
    QVERIFY(writeFile(tankerFile(), xml.toUtf8()));
    auto d = open(tankerFile());
    QVERIFY(d);
    const auto shown = ui::MessageBox::takeShown();
    // The warning has to come through ui::MessageBox exactly once, as a Warning that names the
    // interpreter and the file.
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown.first().text.contains(QStringLiteral("(python)")) &&
                 shown.first().text.contains(QDir::toNativeSeparators(tankerFile())),
             qPrintable(shown.first().text));
    QCOMPARE(shown.first().icon, ui::MessageBox::Icon::Warning);
    // The short wait lets events posted while loading run, then no QMessageBox may be visible
    // among the top-level windows.
    QTest::qWait(20);
    for (QWidget* w : QApplication::topLevelWidgets())
        QVERIFY(!qobject_cast<QMessageBox*>(w) || !w->isVisible());
    // The warning does not stop the designer from opening.
    QVERIFY(d->isVisible());
    d->reject();
}

void TstDesigner::designReportCall()
{
    // The template comes from the shipped copy when the report folder has none.
    const data::InstallPaths& paths = m_ctx->paths;
    // The template is removed from the report folder so that designReport has to start from the
    // shipped copy.
    const QString file = data::InstallPaths::join(paths.reportDir(), QStringLiteral("1.fr3"));
    QFile::remove(file);
    QString title;
    QStringList fields;
    // designReport runs the designer modally; this zero-time timer fires inside that modal loop.
    // If the active modal widget is not a ReportDesigner it returns and leaves the dialog open.
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<ReportDesigner*>(QApplication::activeModalWidget());
        if (!d)
            return;
        title = d->windowTitle();
        for (int i = 0; i < d->fieldList()->count(); ++i)
            fields << d->fieldList()->item(i)->text();
        d->designer()->setReportTitle(QStringLiteral("Yeni başlık"));
        // The title was changed, so Esc asks whether to save; the queued Yes saves and closes.
        ui::MessageBox::enqueueAnswer(QMessageBox::Yes); // save on closing
        QTest::keyClick(d, Qt::Key_Escape);
    });
    // Returns once the modal designer has closed; by then the lambda has recorded the title and
    // the fields.
    QVERIFY(designReport(nullptr, paths, QStringLiteral("1.fr3"), tankers()));
    QVERIFY2(title.contains(QStringLiteral("1.fr3")), qPrintable(title));
    QVERIFY(fields.contains(QStringLiteral("TANKERADI")));
    QVERIFY(readAll(file).contains(QStringLiteral("Yeni başlık")));
    // The one recorded box is the save question answered with Yes.
    QCOMPARE(ui::MessageBox::takeShown().size(), 1);
}

QTEST_MAIN(TstDesigner)
#include "tst_designer.moc"

// The tanker and vehicle screens and the four lookup lists over a real company database,
// offscreen. They share one implementation, so most cases run over all six screens.

#include <QPushButton>
#include <QTableView>
#include <QtTest>

#include <memory>

#include "app/Commands.h"
#include "data/AppContext.h"
#include "db/Database.h"
#include "db/Dataset.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "grid/DataGrid.h"
#include "screens/MasterListScreen.h"
#include "support/TempDb.h"
#include "support/TempInstallation.h"
#include "ui/MessageBox.h"

using screens::MasterListScreen;
using testsupport::TempInstallation;

namespace {

const QString kNotFound = QStringLiteral("Kayıt Bulunamadı !");
const QString kConfirm = QStringLiteral("Silme İşlemini Onaylıyor musunuz?");
const QString kInUse = QStringLiteral("Bu kayıt başka kayıtlarda kullanıldığı için silinemez.");
const QString kDiscard = QStringLiteral("Yapılan değişiklikler kaydedilmedi. Vazgeçilsin mi ?");

// One screen: its class, table, name column and the dataset it edits.
struct Screen
{
    const char* className;
    const char* table;
    const char* nameField;
    const char* generator;
    db::Dataset data::CompanyModule::*dataset;
    // How the grid orders the rows: 0 as read, 1 by key ascending, -1 descending.
    int keyOrder;
    bool staysOpen;
    // A deletion is committed at once; otherwise it waits for "Kaydet" like any change.
    bool deleteCommits;
    // A row of another table naming key :ID, which the database then refuses to delete.
    const char* referrer;
};

const Screen kScreens[] = {
    {"TFrmAkaryakit_Tanker", "AKARYAKIT_TANKERLER", "TANKERADI", "GEN_AKARYAKIT_TANKERLER_ID",
     &data::CompanyModule::tblTankerler, 0, true, true,
     "INSERT INTO AKARYAKIT_ALIM (ID, DOKULENTANKER) VALUES (9001, :ID)"},
    {"TFrm_Akaryakit_Turu", "AKARYAKIT_TURU", "AKARYAKIT_TURU", "GEN_AKARYAKIT_TURU_ID",
     &data::CompanyModule::Tbl_Akaryakit_Turu, 0, true, true, nullptr},
    {"TFrmAkaryakit_Araclar", "AKARYAKIT_ARACLAR", "PLAKANO", "GEN_AKARYAKIT_ARACLAR_ID",
     &data::CompanyModule::tblAraclar, 1, true, false, nullptr},
    {"TFrm_Santiye", "SANTIYE", "SANTIYE_ADI", "GEN_SANTIYE_ID", &data::CompanyModule::Tbl_Santiye,
     0, false, true, "INSERT INTO AKARYAKIT_CIKIS (ID, SANTIYE_ID) VALUES (9001, :ID)"},
    {"TFrm_Taseron", "TASERON", "TASERON_ADI", "GEN_TASERON_ID", &data::CompanyModule::Tbl_Taseron,
     -1, false, true, "INSERT INTO AKARYAKIT_CIKIS (ID, TASERON_ID) VALUES (9002, :ID)"},
    {"TFrm_Parcalar", "PARCALAR", "PARCA_ADI", "GEN_PARCALAR_ID",
     &data::CompanyModule::Tbl_Parcalar, 1, false, true,
     "INSERT INTO SERVIS_PARCA (ID, PARCA_ID) VALUES (9001, :ID)"},
};

const Screen& screenOf(const QString& className)
{
    for (const Screen& s : kScreens)
        if (QLatin1String(s.className) == className)
            return s;
    qFatal("unknown screen");
    return kScreens[0];
}

} // namespace

class TestMasterLists : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void windowLooks_data() { screens(); }
    void windowLooks();
    void deleteOnEmptyList_data() { screens(); }
    void deleteOnEmptyList();
    void deletionAndCancel_data() { screens(); }
    void deletionAndCancel();
    void cancelDropsPostedRow_data() { screens(); }
    void cancelDropsPostedRow();
    void saveCommitsAndClose_data() { screens(); }
    void saveCommitsAndClose();
    void deleteAnswerNoKeepsRow_data() { screens(); }
    void deleteAnswerNoKeepsRow();
    void rowOrder_data() { screens(); }
    void rowOrder();
    void deletionRefusedWhileInUse_data() { screens(true); }
    void deletionRefusedWhileInUse();
    void typedIntoNewRow_data() { screens(); }
    void typedIntoNewRow();
    void deleteActsOnFocusedRow_data();
    void deleteActsOnFocusedRow();
    void untouchedNewRowIsDropped_data();
    void untouchedNewRowIsDropped();
    void discardAsksFirst_data();
    void discardAsksFirst();
    void opensWithWhatIsCommitted_data() { screens(); }
    void opensWithWhatIsCommitted();
    void tankersByName();
    void grabs();

private:
    void screens(bool referredOnly = false);
    std::unique_ptr<MasterListScreen> open(const Screen& s);
    // The names of the table's rows as another connection sees them, by key.
    QStringList stored(const Screen& s);
    QVariant insertRow(const Screen& s, const QString& name);
    void exec(const QString& sql, const QVariant& id = QVariant());
    // Types a name into the current row of the screen's dataset, as a cell edit does.
    static void typeName(MasterListScreen& w, const Screen& s, const QString& name);

    std::unique_ptr<TempInstallation> m_inst;
    std::unique_ptr<data::AppContext> m_ctx;
    QString m_database;
};

void TestMasterLists::initTestCase()
{
    m_inst = std::make_unique<TempInstallation>();
    QVERIFY(m_inst->isValid());
    m_ctx = m_inst->openCompany();
    m_database = m_inst->companyDatabase();
    m_ctx->dm.Tr_Edit1.start();
    app::registerScreens();
}

void TestMasterLists::init()
{
    ui::MessageBox::setTestMode(true);
    // Every case starts from empty tables read afresh.
    for (const char* sql :
         {"DELETE FROM AKARYAKIT_ALIM", "DELETE FROM AKARYAKIT_CIKIS", "DELETE FROM SERVIS_PARCA"})
        exec(QString::fromLatin1(sql));
    for (const Screen& s : kScreens) {
        (m_ctx->dm.*s.dataset).close();
        exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(s.table)));
    }
    m_ctx->dm.Tr_Edit1.commitRetaining();
}

void TestMasterLists::cleanup()
{
    ui::MessageBox::setTestMode(false);
}

void TestMasterLists::cleanupTestCase()
{
    for (const Screen& s : kScreens)
        (m_ctx->dm.*s.dataset).close();
    m_ctx->dm.disconnect();
}

void TestMasterLists::screens(bool referredOnly)
{
    QTest::addColumn<QString>("screen");
    for (const Screen& s : kScreens)
        if (!referredOnly || s.referrer)
            QTest::newRow(s.className) << QString::fromLatin1(s.className);
}

std::unique_ptr<MasterListScreen> TestMasterLists::open(const Screen& s)
{
    const app::ScreenFactory factory = app::screenFactory(QString::fromLatin1(s.className));
    if (!factory)
        return nullptr;
    auto* w = qobject_cast<MasterListScreen*>(factory(*m_ctx, nullptr));
    return std::unique_ptr<MasterListScreen>(w);
}

void TestMasterLists::exec(const QString& sql, const QVariant& id)
{
    db::Query q(m_ctx->dm.Tr_Edit1, sql);
    if (id.isValid())
        q.setParam(QStringLiteral("ID"), id);
    q.execute();
}

QVariant TestMasterLists::insertRow(const Screen& s, const QString& name)
{
    db::Query q(
        m_ctx->dm.Tr_Edit1,
        QStringLiteral("INSERT INTO %1 (ID, %2) VALUES (NEXT VALUE FOR %3, :NAME) "
                       "RETURNING ID")
            .arg(QLatin1String(s.table), QLatin1String(s.nameField), QLatin1String(s.generator)));
    q.setParam(QStringLiteral("NAME"), name);
    q.execute();
    q.next();
    const QVariant id = q.value(0);
    q.close();
    m_ctx->dm.Tr_Edit1.commitRetaining();
    return id;
}

QStringList TestMasterLists::stored(const Screen& s)
{
    QStringList names;
    for (const QVariantList& r :
         testsupport::committedRows(testsupport::embeddedParams(m_database),
                                    QStringLiteral("SELECT %1 FROM %2 ORDER BY ID")
                                        .arg(QLatin1String(s.nameField), QLatin1String(s.table))))
        names << r[0].toString();
    return names;
}

void TestMasterLists::typeName(MasterListScreen& w, const Screen& s, const QString& name)
{
    w.dataset()->setValue(QString::fromLatin1(s.nameField), name);
}

void TestMasterLists::windowLooks()
{
    QFETCH(QString, screen);
    const Screen& s = screenOf(screen);
    auto w = open(s);
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), app::findCommand(screen)->windowCaption);
    QVERIFY(!(w->windowFlags() & Qt::WindowCloseButtonHint));
    QCOMPARE(w->minimumSize(), w->maximumSize());
    QCOMPARE(w->ekleButton()->text(), QStringLiteral("Kayıt Ekle"));
    QCOMPARE(w->silButton()->text(), QStringLiteral("Sil"));
    QCOMPARE(w->kaydetButton()->text(), QStringLiteral("Kaydet"));
    QCOMPARE(w->iptalButton()->text(), QStringLiteral("İptal"));
    QVERIFY(!w->grid()->isReadOnly());
    QVERIFY(w->grid()->isColumnVisible(w->grid()->columnIndex(QString::fromLatin1(s.nameField))));
    const int id = w->grid()->columnIndex(QStringLiteral("ID"));
    QVERIFY(id < 0 || !w->grid()->isColumnVisible(id));
}

void TestMasterLists::deleteOnEmptyList()
{
    QFETCH(QString, screen);
    const Screen& s = screenOf(screen);
    auto w = open(s);
    QVERIFY(w);
    w->silButton()->click();
    const auto shown = ui::MessageBox::takeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].text, kNotFound);
    QCOMPARE(shown[0].caption, QStringLiteral("Bilgi"));
    QCOMPARE(shown[0].icon, ui::MessageBox::Icon::Information);
    QCOMPARE(stored(s), QStringList());
}

// Two rows added, a third deleted, then "İptal". Where a deletion commits at once it
// commits the two added rows with it and "İptal" undoes none of it; where it waits for
// "Kaydet", "İptal" brings the deleted row back and drops the two.
void TestMasterLists::deletionAndCancel()
{
    QFETCH(QString, screen);
    const Screen& s = screenOf(screen);
    const QVariant third = insertRow(s, QStringLiteral("ÜÇÜNCÜ"));
    auto w = open(s);
    QVERIFY(w);
    w->ekleButton()->click();
    QVERIFY(w->dataset()->value(QStringLiteral("ID")).isValid()); // the key at once
    typeName(*w, s, QStringLiteral("BİR"));
    w->ekleButton()->click();
    typeName(*w, s, QStringLiteral("İKİ"));
    w->dataset()->setCurrentRow(w->dataset()->findKey(third));
    ui::MessageBox::enqueueAnswer(QMessageBox::Yes);
    w->silButton()->click();
    const auto shown = ui::MessageBox::takeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].text, kConfirm);
    QCOMPARE(shown[0].caption, QStringLiteral("Onay"));
    QCOMPARE(shown[0].icon, ui::MessageBox::Icon::Warning);
    QCOMPARE(w->dataset()->rowCount(), 2);
    const QStringList added{QStringLiteral("BİR"), QStringLiteral("İKİ")};
    const QStringList before{QStringLiteral("ÜÇÜNCÜ")};
    QCOMPARE(stored(s), s.deleteCommits ? added : before);
    // Where the deletion waits, "İptal" would lose it and asks first.
    ui::MessageBox::enqueueAnswer(QMessageBox::Yes);
    w->iptalButton()->click();
    QCOMPARE(ui::MessageBox::takeShown().size(), s.deleteCommits ? 0 : 1);
    QVERIFY(!w->isVisible());
    QCOMPARE(stored(s), s.deleteCommits ? added : before);
    db::Dataset& ds = m_ctx->dm.*s.dataset;
    if (ds.isOpen())
        QCOMPARE(ds.rowCount(), s.deleteCommits ? 2 : 1);
}

// A row added and left (posted, not committed) is gone after "İptal".
void TestMasterLists::cancelDropsPostedRow()
{
    QFETCH(QString, screen);
    const Screen& s = screenOf(screen);
    const QVariant kept = insertRow(s, QStringLiteral("ESKİ"));
    auto w = open(s);
    QVERIFY(w);
    w->ekleButton()->click();
    typeName(*w, s, QStringLiteral("YENİ"));
    w->dataset()->setCurrentRow(w->dataset()->findKey(kept));
    QCOMPARE(w->dataset()->rowCount(), 2);
    ui::MessageBox::enqueueAnswer(QMessageBox::Yes);
    w->iptalButton()->click();
    const auto shown = ui::MessageBox::takeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].text, kDiscard);
    QCOMPARE(stored(s), QStringList{QStringLiteral("ESKİ")});
    db::Dataset& ds = m_ctx->dm.*s.dataset;
    QCOMPARE(ds.isOpen(), s.staysOpen);
    if (ds.isOpen()) {
        QCOMPARE(ds.rowCount(), 1);
        QCOMPARE(ds.value(QString::fromLatin1(s.nameField)).toString(), QStringLiteral("ESKİ"));
    }
}

// "Kaydet" posts the row still being typed, commits, closes.
void TestMasterLists::saveCommitsAndClose()
{
    QFETCH(QString, screen);
    const Screen& s = screenOf(screen);
    const QVariant old = insertRow(s, QStringLiteral("ESKİ"));
    auto w = open(s);
    QVERIFY(w);
    w->show();
    w->dataset()->setCurrentRow(w->dataset()->findKey(old));
    typeName(*w, s, QStringLiteral("DEĞİŞTİ"));
    w->ekleButton()->click();
    typeName(*w, s, QStringLiteral("YENİ"));
    w->grid()->setFilterText(0, QStringLiteral("X"));
    w->kaydetButton()->click();
    QVERIFY(!w->isVisible());
    QCOMPARE(w->result(), int(QDialog::Accepted));
    QCOMPARE(stored(s), (QStringList{QStringLiteral("DEĞİŞTİ"), QStringLiteral("YENİ")}));
    QCOMPARE(w->grid()->filterText(0), QString());
    QCOMPARE((m_ctx->dm.*s.dataset).isOpen(), s.staysOpen);
}

void TestMasterLists::deleteAnswerNoKeepsRow()
{
    QFETCH(QString, screen);
    const Screen& s = screenOf(screen);
    insertRow(s, QStringLiteral("KALIR"));
    auto w = open(s);
    QVERIFY(w);
    ui::MessageBox::enqueueAnswer(QMessageBox::No);
    w->silButton()->click();
    QCOMPARE(ui::MessageBox::takeShown().size(), 1);
    QCOMPARE(w->dataset()->rowCount(), 1);
    w->kaydetButton()->click();
    QCOMPARE(stored(s), QStringList{QStringLiteral("KALIR")});
}

// Rows by name for tankers, newest subcontractor first, parts by key, the rest as read.
void TestMasterLists::rowOrder()
{
    QFETCH(QString, screen);
    const Screen& s = screenOf(screen);
    const QStringList names{QStringLiteral("MERKEZ"), QStringLiteral("ÇARŞI"),
                            QStringLiteral("ANKARA")};
    QVector<QVariant> keys;
    for (const QString& n : names)
        keys << insertRow(s, n);
    auto w = open(s);
    QVERIFY(w);
    QVector<QVariant> shown;
    for (int row : w->grid()->rowsInViewOrder())
        shown << w->dataset()->value(row, w->dataset()->fieldIndex(QStringLiteral("ID")));
    if (s.keyOrder > 0) {
        QCOMPARE(shown, keys);
    } else if (s.keyOrder < 0) {
        QCOMPARE(shown, (QVector<QVariant>{keys[2], keys[1], keys[0]}));
    } else {
        // As read: the same rows in the dataset's own order.
        QCOMPARE(shown.size(), 3);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(shown[i],
                     w->dataset()->value(i, w->dataset()->fieldIndex(QStringLiteral("ID"))));
    }
    // A new row is added at the end of the dataset and is current in the grid.
    w->ekleButton()->click();
    QCOMPARE(w->dataset()->rowCount(), 4);
    QCOMPARE(w->grid()->currentRow(), 3);
    w->iptalButton()->click();
}

// The database refuses to delete a row still in use: the Turkish message, nothing deleted,
// nothing committed, and the screen goes on working.
void TestMasterLists::deletionRefusedWhileInUse()
{
    QFETCH(QString, screen);
    const Screen& s = screenOf(screen);
    const QVariant used = insertRow(s, QStringLiteral("KULLANILAN"));
    exec(QString::fromLatin1(s.referrer), used);
    m_ctx->dm.Tr_Edit1.commitRetaining();
    auto w = open(s);
    QVERIFY(w);
    w->ekleButton()->click();
    typeName(*w, s, QStringLiteral("YENİ"));
    w->dataset()->setCurrentRow(w->dataset()->findKey(used));
    ui::MessageBox::enqueueAnswer(QMessageBox::Yes);
    w->silButton()->click();
    const auto shown = ui::MessageBox::takeShown();
    QCOMPARE(shown.size(), 2);
    QVERIFY2(shown[1].text.contains(kInUse), qPrintable(shown[1].text));
    QCOMPARE(w->dataset()->rowCount(), 2);
    QCOMPARE(w->dataset()->value(QStringLiteral("ID")), used);
    QCOMPARE(stored(s), QStringList{QStringLiteral("KULLANILAN")}); // nothing committed
    w->kaydetButton()->click();
    QCOMPARE(ui::MessageBox::takeShown().size(), 0);
    QCOMPARE(stored(s), (QStringList{QStringLiteral("KULLANILAN"), QStringLiteral("YENİ")}));
}

// "Kayıt Ekle" leaves the cursor in the new row's first cell: what the user types there
// is what "Kaydet" stores.
void TestMasterLists::typedIntoNewRow()
{
    QFETCH(QString, screen);
    const Screen& s = screenOf(screen);
    insertRow(s, QStringLiteral("ESKİ"));
    auto w = open(s);
    QVERIFY(w);
    w->show();
    QApplication::setActiveWindow(w.get());
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    w->ekleButton()->click();
    QWidget* focus = QApplication::focusWidget();
    QVERIFY(focus);
    QVERIFY(w->grid()->isAncestorOf(focus));
    // Letter by letter to whatever has the focus: the first key opens the cell's editor.
    for (const QChar c : QStringLiteral("ŞİŞLİ")) {
        const int code = c.unicode() < 0x80 ? c.unicode() : int(Qt::Key_unknown);
        QTest::sendKeyEvent(QTest::Press, QApplication::focusWidget(), Qt::Key(code), QString(c),
                            Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, QApplication::focusWidget(), Qt::Key(code), QString(c),
                            Qt::NoModifier);
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    w->kaydetButton()->click();
    QCOMPARE(ui::MessageBox::takeShown().size(), 0);
    QCOMPARE(stored(s), (QStringList{QStringLiteral("ESKİ"), QStringLiteral("ŞİŞLİ")}));
}

void TestMasterLists::deleteActsOnFocusedRow_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("filter");
    for (const Screen& s : kScreens) {
        QTest::newRow(qPrintable(
            QStringLiteral("%1, focused row filtered out").arg(QLatin1String(s.className))))
            << QString::fromLatin1(s.className) << QStringLiteral("ikinci");
        QTest::newRow(qPrintable(QStringLiteral("%1, no row left").arg(QLatin1String(s.className))))
            << QString::fromLatin1(s.className) << QStringLiteral("yok");
    }
}

// "Sil" deletes the row the grid shows focused: with the focused row filtered out the
// grid focuses the first row shown and "Sil" deletes that one; with no row left it
// finds none.
void TestMasterLists::deleteActsOnFocusedRow()
{
    QFETCH(QString, screen);
    QFETCH(QString, filter);
    const Screen& s = screenOf(screen);
    const QVariant first = insertRow(s, QStringLiteral("BİRİNCİ"));
    insertRow(s, QStringLiteral("İKİNCİ"));
    auto w = open(s);
    QVERIFY(w);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    grid::DataGrid* g = w->grid();
    w->dataset()->setCurrentRow(w->dataset()->findKey(first));
    const int name = g->columnIndex(QString::fromLatin1(s.nameField));
    g->setFilterText(name, filter);
    const bool noneLeft = g->rowsInViewOrder().isEmpty();
    ui::MessageBox::enqueueAnswer(QMessageBox::Yes);
    w->silButton()->click();
    const auto shown = ui::MessageBox::takeShown();
    QCOMPARE(shown.size(), 1);
    if (noneLeft) {
        QCOMPARE(shown[0].text, kNotFound);
        QCOMPARE(w->dataset()->rowCount(), 2);
        const QStringList both{QStringLiteral("BİRİNCİ"), QStringLiteral("İKİNCİ")};
        QCOMPARE(stored(s), both);
        return;
    }
    QCOMPARE(shown[0].text, kConfirm);
    QCOMPARE(w->dataset()->rowCount(), 1);
    QCOMPARE(w->dataset()->value(QString::fromLatin1(s.nameField)).toString(),
             QStringLiteral("BİRİNCİ"));
    w->kaydetButton()->click();
    QCOMPARE(stored(s), QStringList{QStringLiteral("BİRİNCİ")});
}

void TestMasterLists::untouchedNewRowIsDropped_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("steps");
    for (const Screen& s : kScreens)
        for (const char* steps : {"add, add", "add, move", "add"})
            QTest::newRow(qPrintable(
                QStringLiteral("%1, %2").arg(QLatin1String(s.className), QLatin1String(steps))))
                << QString::fromLatin1(s.className) << QString::fromLatin1(steps);
}

// A new row nobody typed into is not saved, whether the user adds another row, moves
// to another row or presses "Kaydet" on it.
void TestMasterLists::untouchedNewRowIsDropped()
{
    QFETCH(QString, screen);
    QFETCH(QString, steps);
    const Screen& s = screenOf(screen);
    const QVariant old = insertRow(s, QStringLiteral("ESKİ"));
    auto w = open(s);
    QVERIFY(w);
    w->show();
    for (const QString& step : steps.split(QStringLiteral(", "))) {
        if (step == QLatin1String("add"))
            w->ekleButton()->click();
        else
            w->dataset()->setCurrentRow(w->dataset()->findKey(old));
    }
    w->kaydetButton()->click();
    QCOMPARE(ui::MessageBox::takeShown().size(), 0);
    QVERIFY(!w->isVisible());
    QCOMPARE(stored(s), QStringList{QStringLiteral("ESKİ")});
}

void TestMasterLists::discardAsksFirst_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<bool>("escape"); // Esc in the grid, else "İptal"
    for (const Screen& s : kScreens) {
        QTest::newRow(qPrintable(QStringLiteral("%1, Esc").arg(QLatin1String(s.className))))
            << QString::fromLatin1(s.className) << true;
        QTest::newRow(qPrintable(QStringLiteral("%1, İptal").arg(QLatin1String(s.className))))
            << QString::fromLatin1(s.className) << false;
    }
}

// Esc and "İptal" close at once when nothing was changed; after a change they ask, "Hayır"
// keeps the window and the change, "Evet" lets it go.
void TestMasterLists::discardAsksFirst()
{
    QFETCH(QString, screen);
    QFETCH(bool, escape);
    const Screen& s = screenOf(screen);
    insertRow(s, QStringLiteral("ESKİ"));
    auto leave = [escape](MasterListScreen& w) {
        if (!escape)
            return w.iptalButton()->click();
        // The grid's view has nothing to do with Esc; it goes on to the window.
        QTest::keyClick(w.grid()->focusProxy(), Qt::Key_Escape);
    };
    {
        auto w = open(s);
        QVERIFY(w);
        w->show();
        leave(*w);
        QCOMPARE(ui::MessageBox::takeShown().size(), 0);
        QVERIFY(!w->isVisible());
    }
    auto w = open(s);
    QVERIFY(w);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    w->ekleButton()->click();
    typeName(*w, s, QStringLiteral("YENİ"));
    ui::MessageBox::enqueueAnswer(QMessageBox::No);
    leave(*w);
    auto shown = ui::MessageBox::takeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].text, kDiscard);
    QCOMPARE(shown[0].caption, QStringLiteral("Onay"));
    QCOMPARE(shown[0].buttons, QMessageBox::Yes | QMessageBox::No);
    QVERIFY(w->isVisible());
    QCOMPARE(w->dataset()->value(QString::fromLatin1(s.nameField)).toString(),
             QStringLiteral("YENİ"));
    // Posted by moving on, the row is still work to lose.
    w->dataset()->first();
    ui::MessageBox::enqueueAnswer(QMessageBox::Yes);
    leave(*w);
    QCOMPARE(ui::MessageBox::takeShown().size(), 1);
    QVERIFY(!w->isVisible());
    QCOMPARE(stored(s), QStringList{QStringLiteral("ESKİ")});
}

// Opened again after another user changed and added rows, the screen shows them.
void TestMasterLists::opensWithWhatIsCommitted()
{
    QFETCH(QString, screen);
    const Screen& s = screenOf(screen);
    const QVariant id = insertRow(s, QStringLiteral("ESKİ"));
    {
        auto w = open(s);
        QVERIFY(w);
        w->show();
        w->kaydetButton()->click();
    }
    const auto other = testsupport::embeddedParams(m_database);
    testsupport::commitElsewhere(
        other, QStringLiteral("UPDATE %1 SET %2 = 'BAŞKASI' WHERE ID = %3")
                   .arg(QLatin1String(s.table), QLatin1String(s.nameField), id.toString()));
    testsupport::commitElsewhere(
        other,
        QStringLiteral("INSERT INTO %1 (ID, %2) VALUES (NEXT VALUE FOR %3, 'EKLENEN')")
            .arg(QLatin1String(s.table), QLatin1String(s.nameField), QLatin1String(s.generator)));
    auto w = open(s);
    QVERIFY(w);
    w->show();
    grid::DataGrid* g = w->grid();
    const int name = g->columnIndex(QString::fromLatin1(s.nameField));
    QStringList shown;
    for (int row : g->rowsInViewOrder())
        shown << g->cellText(row, name);
    shown.sort();
    QCOMPARE(shown, (QStringList{QStringLiteral("BAŞKASI"), QStringLiteral("EKLENEN")}));
    w->iptalButton()->click();
}

// Tankers are read by name (Turkish letters after their Latin neighbours, as the database
// collates them); a row added stays where it was added.
void TestMasterLists::tankersByName()
{
    const Screen& s = screenOf(QStringLiteral("TFrmAkaryakit_Tanker"));
    for (const char* n : {"TANKER 3", "TANKER 1", "TANKER 2"})
        insertRow(s, QString::fromLatin1(n));
    auto w = open(s);
    QVERIFY(w);
    QCOMPARE(w->grid()->columnCount(), 3);
    QCOMPARE(w->grid()->columnCaption(0), QStringLiteral("Tanker Adı"));
    QCOMPARE(w->grid()->columnCaption(1), QStringLiteral("Başlangıç Miltarı (Lt)"));
    QCOMPARE(w->grid()->columnCaption(2), QStringLiteral("Kapasite (Lt)"));
    QStringList names;
    for (int row : w->grid()->rowsInViewOrder())
        names << w->grid()->cellText(row, 0);
    QCOMPARE(names, (QStringList{QStringLiteral("TANKER 1"), QStringLiteral("TANKER 2"),
                                 QStringLiteral("TANKER 3")}));
    w->ekleButton()->click();
    typeName(*w, s, QStringLiteral("A TANKERİ"));
    w->dataset()->first();
    QCOMPARE(w->grid()->cellText(w->grid()->rowsInViewOrder().last(), 0),
             QStringLiteral("A TANKERİ"));
    w->kaydetButton()->click();
}

// Pictures of a lookup list and of the tankers, for a look by eye.
void TestMasterLists::grabs()
{
    const Screen& tanker = screenOf(QStringLiteral("TFrmAkaryakit_Tanker"));
    const Screen& lookup = screenOf(QStringLiteral("TFrm_Santiye"));
    insertRow(tanker, QStringLiteral("MERKEZ TANKER"));
    insertRow(lookup, QStringLiteral("İSTANBUL ÇEVRE YOLU"));
    exec(QStringLiteral("UPDATE AKARYAKIT_TANKERLER SET KAPASITESI = 25000, "
                        "BASLANGICMIKTARI = 12500.5"));
    m_ctx->dm.Tr_Edit1.commitRetaining();
    for (const auto& [s, file] :
         {std::make_pair(&tanker, "/tmp/tanker.png"), std::make_pair(&lookup, "/tmp/lookup.png")}) {
        auto w = open(*s);
        QVERIFY(w);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        QVERIFY(w->grab().save(QString::fromLatin1(file)));
        w->iptalButton()->click();
    }
}

QTEST_MAIN(TestMasterLists)
#include "tst_masterlists.moc"

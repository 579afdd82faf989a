// The vehicle screen over a real company database, offscreen: what it does beyond the
// shared list (deletions waiting for "Kaydet", the filter row, the working-mode
// drop-down and the select mode of the fuel issue entry).

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

#include <memory>

#include "app/Commands.h"
#include "data/AppContext.h"
#include "data/TurkishText.h"
#include "db/Database.h"
#include "db/Dataset.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "fuel/IssueEntry.h"
#include "fuel/TFrmAkaryakit_CikisGiris.h"
#include "grid/DataGrid.h"
#include "grid/DatasetModel.h"
#include "masterdata/TFrmAkaryakit_Araclar.h"
#include "screens/EntryListScreen.h"
#include "support/TempDb.h"
#include "support/TempInstallation.h"
#include "support/Typing.h"
#include "ui/LookupCombo.h"
#include "ui/MessageBox.h"
#include "ui/NumberBox.h"

using masterdata::TFrmAkaryakit_Araclar;
using testsupport::TempInstallation;

namespace {

// The exact text of the information box shown when "Sil" or "<< KAYIT SEÇ" has no vehicle to act
// on; cases compare it character for character.
const QString kNotFound = QStringLiteral("Kayıt Bulunamadı !");

// One committed vehicle row as storedVehicles reads it. The mode stays a QVariant so a NULL
// working mode can be told apart from 0, shown as KM, and 1, shown as SAAT.
struct Vehicle
{
    QString plate;
    QString owner;
    QVariant mode; // KM_SAAT
};

} // namespace

// Qt Test fixture for the vehicle screen. One temporary installation and company context serve the
// whole run. Each case starts with no vehicles and no fuel issues. Message boxes run in test mode,
// so a case queues its answers beforehand and afterwards reads what was shown.
class TestVehicles : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // Runs before every case: empties both tables and closes the shared datasets, so each screen
    // opens on fresh rows.
    void init();
    void cleanup();
    void cleanupTestCase();

    void windowLooks();
    void deletionWaitsForSave_data();
    void deletionWaitsForSave();
    void emptyListSaysNotFound();
    void filterRowIgnoresCase_data();
    void filterRowIgnoresCase();
    void workingModeDropDown();
    void selectButtonOnlyInSelectMode();
    void selectPutsPlateIntoIssueRow();
    void selectNeedsAFocusedVehicle_data();
    void selectNeedsAFocusedVehicle();
    void listsFollowTheUsersRights_data();
    void listsFollowTheUsersRights();
    void onePlateOneVehicle_data();
    void onePlateOneVehicle();
    void issuePlateBoxTrims_data();
    void issuePlateBoxTrims();
    void grab();

private:
    // formGiris is written into the screen before the caller shows it; 1 is the select mode used
    // by the fuel issue entry, and 0 is normal use.
    std::unique_ptr<TFrmAkaryakit_Araclar> open(int formGiris = 0);
    // An empty owner and an invalid mode are both stored as NULL.
    QVariant seed(const QString& plate, const QString& owner = QString(),
                  const QVariant& mode = QVariant());
    // What another connection sees: committed work only.
    QVector<Vehicle> storedVehicles();
    // Plates of committed fuel issues in key order, as another connection sees them; used to prove
    // that selecting a vehicle commits no issue.
    QStringList storedIssuePlates();
    // Committed vehicles whose plate is this one, spaces around it and letter case aside.
    int storedUnderPlate(const QString& plate);

    // Owns the temporary installation for the whole run; m_ctx depends on it, so it must outlive
    // the context.
    std::unique_ptr<TempInstallation> m_inst;
    std::unique_ptr<data::AppContext> m_ctx;
    QString m_database;
};

void TestVehicles::initTestCase()
{
    m_inst = std::make_unique<TempInstallation>();
    QVERIFY(m_inst->isValid());
    m_ctx = m_inst->openCompany();
    m_database = m_inst->companyDatabase();
    // Both edit transactions are started once here. init then commits Tr_Edit1 and rolls back
    // Tr_Edit for every case, so neither is started again.
    m_ctx->dm.Tr_Edit1.start();
    m_ctx->dm.Tr_Edit.start();
    // The number formats from the general settings, as the main window sets them.
    m_ctx->dm.Tbl_Tanimlar.open();
    m_ctx->dm.applyFormats();
    // Registers the screen factories that open and listsFollowTheUsersRights look up by class
    // name; if a lookup finds none, open returns nullptr and QVERIFY(w) fails.
    app::registerScreens();
}

void TestVehicles::init()
{
    ui::MessageBox::setTestMode(true);
    // The datasets are closed before their tables are emptied, so the next screen reads the tables
    // again instead of showing rows left over from the previous case.
    m_ctx->dm.tblAraclar.close();
    m_ctx->dm.Tbl_Cikis.close();
    // Issues are deleted first, then vehicles, and both deletions are committed, so the separate
    // connection behind storedVehicles and storedIssuePlates sees empty tables.
    db::Query(m_ctx->dm.Tr_Edit1, QStringLiteral("DELETE FROM AKARYAKIT_CIKIS")).execute();
    db::Query(m_ctx->dm.Tr_Edit1, QStringLiteral("DELETE FROM AKARYAKIT_ARACLAR")).execute();
    m_ctx->dm.Tr_Edit1.commitRetaining();
    // Drops anything a previous case left uncommitted in Tr_Edit.
    m_ctx->dm.Tr_Edit.rollbackRetaining();
}

void TestVehicles::cleanup()
{
    // Puts message boxes back to real mode, so nothing queued in one case answers a box in
    // another.
    ui::MessageBox::setTestMode(false);
}

void TestVehicles::cleanupTestCase()
{
    // Closes the shared datasets before the connection goes away.
    m_ctx->dm.tblAraclar.close();
    m_ctx->dm.Tbl_Cikis.close();
    m_ctx->dm.disconnect();
}

std::unique_ptr<TFrmAkaryakit_Araclar> TestVehicles::open(int formGiris)
{
    const app::ScreenFactory factory = app::screenFactory(QStringLiteral("TFrmAkaryakit_Araclar"));
    if (!factory)
        return nullptr;
    // If the factory builds some other widget type, qobject_cast yields nullptr: Form_Giris is
    // left unset and the caller's QVERIFY(w) fails.
    auto w = std::unique_ptr<TFrmAkaryakit_Araclar>(
        qobject_cast<TFrmAkaryakit_Araclar*>(factory(*m_ctx, nullptr)));
    if (w)
        w->Form_Giris = formGiris;
    return w;
}

QVariant TestVehicles::seed(const QString& plate, const QString& owner, const QVariant& mode)
{
    db::Query q(m_ctx->dm.Tr_Edit1,
                QStringLiteral("INSERT INTO AKARYAKIT_ARACLAR (ID, PLAKANO, ARACSAHIBI, KM_SAAT) "
                               "VALUES (NEXT VALUE FOR GEN_AKARYAKIT_ARACLAR_ID, :P, :O, :M) "
                               "RETURNING ID"));
    q.setParam(QStringLiteral("P"), plate);
    // An empty owner becomes NULL rather than an empty string, which keeps ARACSAHIBI unset for
    // plate-only seeds.
    q.setParam(QStringLiteral("O"), owner.isEmpty() ? QVariant() : QVariant(owner));
    q.setParam(QStringLiteral("M"), mode);
    q.execute();
    // Moves onto the single row produced by RETURNING, so value(0) is the key just generated.
    q.next();
    const QVariant id = q.value(0);
    q.close();
    // Committed at once, so the screen opened next and the other connection both see the vehicle.
    m_ctx->dm.Tr_Edit1.commitRetaining();
    return id;
}

QVector<Vehicle> TestVehicles::storedVehicles()
{
    QVector<Vehicle> rows;
    // ORDER BY ID makes index 0 the first vehicle seeded; several cases rely on that, for example
    // rows[0] in workingModeDropDown.
    for (const QVariantList& r : testsupport::committedRows(
             testsupport::embeddedParams(m_database),
             QStringLiteral("SELECT PLAKANO, ARACSAHIBI, KM_SAAT FROM AKARYAKIT_ARACLAR "
                            "ORDER BY ID")))
        rows.append({r[0].toString(), r[1].toString(), r[2]});
    return rows;
}

QStringList TestVehicles::storedIssuePlates()
{
    QStringList plates;
    // Reads through a separate embedded connection, so only committed issues are seen.
    for (const QVariantList& r : testsupport::committedRows(
             testsupport::embeddedParams(m_database),
             QStringLiteral("SELECT ARACPLAKANO FROM AKARYAKIT_CIKIS ORDER BY ID")))
        plates << r[0].toString();
    return plates;
}

int TestVehicles::storedUnderPlate(const QString& plate)
{
    // Each committed vehicle whose trimmed, folded plate equals the trimmed, folded argument adds
    // one, because the bool comparison converts to 0 or 1. With plates "34 ABC 99" and "34 abc 99
    // " stored, and folding that puts case aside as the declaration says, the plate "34 ABC 99"
    // gives 2.
    int n = 0;
    for (const Vehicle& v : storedVehicles())
        n += data::foldTurkish(v.plate.trimmed()) == data::foldTurkish(plate.trimmed());
    return n;
}

void TestVehicles::windowLooks()
{
    // Opened in normal mode and never shown; only titles, captions and fonts are checked.
    auto w = open();
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), QStringLiteral("Araç Tanımları"));
    grid::DataGrid* g = w->grid();
    QStringList captions;
    // Only visible columns are collected, in the order the view shows them. The captions are
    // compared exactly, so the leading space of " Çalışma Şekli" is part of the expectation.
    for (int c : g->columnsInViewOrder())
        if (g->isColumnVisible(c))
            captions << g->columnCaption(c);
    QCOMPARE(captions,
             (QStringList{"Plaka No", "Araç Sahibi", "Aracı Kullanan", "Kulananın Telefonu",
                          " Çalışma Şekli", "Ortalama LT/KM", "Pay %", "Depo Kapasitesi"}));
    QVERIFY(g->isFilterRowVisible());
    QCOMPARE(g->filterHint(), QStringLiteral("Kayıt arama için tıklayınız."));
    QVERIFY(w->ekleButton()->font().bold());
    QVERIFY(w->secButton()->font().bold());
    QCOMPARE(w->secButton()->text(), QStringLiteral("<< KAYIT SEÇ"));
}

// Deletions are not committed on this screen: "İptal" brings the vehicle back together
// with an edit made in the same visit undone, "Kaydet" makes both stick.
void TestVehicles::deletionWaitsForSave_data()
{
    // save chooses "Kaydet" over "İptal"; after is the list of plates committed at the end, in key
    // order.
    QTest::addColumn<bool>("save");
    QTest::addColumn<QStringList>("after");
    // "İptal" restores both original plates: the deletion is undone and so is the edit.
    QTest::newRow("İptal") << false << QStringList{"06 ABC 01", "34 DEF 02"};
    // "Kaydet" commits both: 06 ABC 01 is gone and the other vehicle carries its new plate.
    QTest::newRow("Kaydet") << true << QStringList{"34 DEĞİŞTİ"};
}

void TestVehicles::deletionWaitsForSave()
{
    QFETCH(bool, save);
    QFETCH(QStringList, after);
    const QVariant gone = seed(QStringLiteral("06 ABC 01"));
    const QVariant changed = seed(QStringLiteral("34 DEF 02"));
    auto w = open();
    QVERIFY(w);
    w->show();
    db::Dataset* ds = w->dataset();
    // The edit is made on the second vehicle and then left, so it is posted but not committed
    // before the deletion.
    ds->setCurrentRow(ds->findKey(changed));
    ds->setValue(QStringLiteral("PLAKANO"), QStringLiteral("34 DEĞİŞTİ"));
    ds->setCurrentRow(ds->findKey(gone)); // posts the change
    ui::MessageBox::enqueueAnswer(QMessageBox::Yes);
    w->silButton()->click();
    QCOMPARE(ui::MessageBox::takeShown().size(), 1);
    // Locally the deleted row is gone at once, while the stored table still holds both rows.
    QCOMPARE(ds->rowCount(), 1);
    // Nothing is committed yet.
    QCOMPARE(storedVehicles().size(), 2);
    QCOMPARE(storedVehicles()[1].plate, QStringLiteral("34 DEF 02"));
    // "İptal" would lose the deletion and the change: it asks first.
    ui::MessageBox::enqueueAnswer(QMessageBox::Yes);
    (save ? w->kaydetButton() : w->iptalButton())->click();
    QVERIFY(!w->isVisible());
    // "Kaydet" asks nothing; "İptal" shows one discard question, answered Yes by the queued
    // answer.
    QCOMPARE(ui::MessageBox::takeShown().size(), save ? 0 : 1);
    QStringList plates;
    for (const Vehicle& v : storedVehicles())
        plates << v.plate;
    QCOMPARE(plates, after);
    // The shared dataset stays open and shows what is stored.
    QVERIFY(m_ctx->dm.tblAraclar.isOpen());
    // The row count of the shared dataset matches the committed count: 2 after "İptal", 1 after
    // "Kaydet".
    QCOMPARE(m_ctx->dm.tblAraclar.rowCount(), after.size());
}

// "Sil" and "<< KAYIT SEÇ" with no vehicle at all.
void TestVehicles::emptyListSaysNotFound()
{
    // An unposted issue row carrying a plate stands in for the entry's current row; it must come
    // through both refusals unchanged.
    m_ctx->dm.Tbl_Cikis.open();
    m_ctx->dm.Tbl_Cikis.append();
    m_ctx->dm.Tbl_Cikis.setValue(QStringLiteral("ARACPLAKANO"), QStringLiteral("ÖNCEKİ"));
    auto w = open(1);
    QVERIFY(w);
    w->show();
    // With no vehicles at all, each button gives exactly one not-found box, and the window stays
    // open afterwards.
    for (QPushButton* b : {w->silButton(), w->secButton()}) {
        b->click();
        const auto shown = ui::MessageBox::takeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].text, kNotFound);
        QCOMPARE(shown[0].caption, QStringLiteral("Bilgi"));
    }
    QVERIFY(w->isVisible());
    QCOMPARE(m_ctx->dm.Tbl_Cikis.value(QStringLiteral("ARACPLAKANO")).toString(),
             QStringLiteral("ÖNCEKİ"));
    w->iptalButton()->click();
    // Drops the unposted issue row once the screen is closed.
    m_ctx->dm.Tbl_Cikis.cancel();
}

void TestVehicles::filterRowIgnoresCase_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("found");
    // "abc" matches the upper-case and the lower-case plate alike, so both rows stay visible.
    QTest::newRow("part of a plate, small letters")
        << "PLAKANO"
        << "abc" << QStringList{"06 ABC 01", "34 abc 77"};
    QTest::newRow("Ş and İ in a plate") << "PLAKANO"
                                        << "şi" << QStringList{"35 ŞİŞ 10"};
    QTest::newRow("ı finds I in an owner") << "ARACSAHIBI"
                                           << "ışık" << QStringList{"06 ABC 01"};
    // Dotted İ matches the i of "inşaat", the Turkish pairing of dotted letters.
    QTest::newRow("İ finds i in an owner") << "ARACSAHIBI"
                                           << "İNŞAAT" << QStringList{"34 abc 77"};
    QTest::newRow("I is not İ") << "ARACSAHIBI"
                                << "INŞAAT" << QStringList{};
    // The filter works on the shown text: only the mode-1 vehicle displays SAAT, while the stored
    // value is a number.
    QTest::newRow("working mode as shown") << "KM_SAAT"
                                           << "saat" << QStringList{"35 ŞİŞ 10"};
}

void TestVehicles::filterRowIgnoresCase()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QStringList, found);
    // Three vehicles with working modes 0, NULL and 1, so each filter case has both matching and
    // non-matching rows.
    seed(QStringLiteral("06 ABC 01"), QStringLiteral("IŞIK NAKLİYAT"), 0);
    seed(QStringLiteral("34 abc 77"), QStringLiteral("Yapı inşaat"), QVariant());
    seed(QStringLiteral("35 ŞİŞ 10"), QStringLiteral("Ege Hafriyat"), 1);
    auto w = open();
    QVERIFY(w);
    w->show();
    QApplication::setActiveWindow(w.get());
    grid::DataGrid* g = w->grid();
    const int column = g->columnIndex(field);
    // Opens the filter-row editor for the column and gives it the focus; the next line checks that
    // the focus really went to a widget inside the grid.
    g->editFilter(column);
    QWidget* box = QApplication::focusWidget();
    QVERIFY(box && g->isAncestorOf(box));
    // Sends real keystrokes to the focused box, so this checks what typing produces rather than a
    // filter set from code.
    testsupport::typeText(box, typed);
    QCOMPARE(g->filterText(column), typed);
    const int plate = g->columnIndex(QStringLiteral("PLAKANO"));
    QStringList shown;
    for (int row : g->rowsInViewOrder())
        shown << g->cellText(row, plate);
    QCOMPARE(shown, found);
    // "Kayıt Ekle" clears the filter before it adds the row.
    w->ekleButton()->click();
    QCOMPARE(g->filterText(column), QString());
    // Four rows: the three seeded vehicles, visible again once the filter is cleared, plus the new
    // one.
    QCOMPARE(g->rowsInViewOrder().size(), 4);
    w->iptalButton()->click();
}

// " Çalışma Şekli" shows KM, SAAT or nothing, and is chosen from a drop-down of the two.
void TestVehicles::workingModeDropDown()
{
    // Modes 0, 1 and NULL, to check all three ways the column can be shown.
    const QVariant km = seed(QStringLiteral("06 KM 01"), QString(), 0);
    seed(QStringLiteral("06 SAAT 02"), QString(), 1);
    seed(QStringLiteral("06 BOS 03"));
    auto w = open();
    QVERIFY(w);
    w->show();
    QApplication::setActiveWindow(w.get());
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    grid::DataGrid* g = w->grid();
    const int mode = g->columnIndex(QStringLiteral("KM_SAAT"));
    QStringList shown;
    for (int row : g->rowsInViewOrder())
        shown << g->cellText(row, mode);
    // The rows appear in key order, which is seeding order, so the NULL mode of the third vehicle
    // shows as an empty cell.
    QCOMPARE(shown, (QStringList{"KM", "SAAT", ""}));

    // The grid can hold several QTableView children; the last visible one that has the mode column
    // shown is the one that gets edited.
    QTableView* view = nullptr;
    for (QTableView* v : g->findChildren<QTableView*>())
        if (v->isVisible() && !v->isColumnHidden(mode))
            view = v;
    QVERIFY(view);
    const QModelIndex cell = view->model()->index(0, mode);
    // Confirms that view row 0 maps to the KM vehicle, so editing model row 0 changes that vehicle
    // and rows[0] can be checked afterwards.
    QCOMPARE(g->model()->datasetRow(0), w->dataset()->findKey(km));
    view->setFocus();
    view->setCurrentIndex(cell);
    // Opening the cell editor moves the focus onto it, and that is how the drop-down is found
    // through focusWidget.
    view->edit(cell);
    auto* combo = qobject_cast<QComboBox*>(QApplication::focusWidget());
    QVERIFY(combo);
    QCOMPARE(combo->count(), 2);
    QCOMPARE(combo->itemText(0), QStringLiteral("KM"));
    QCOMPARE(combo->itemText(1), QStringLiteral("SAAT"));
    // The drop-down opens on the current value: 0 shows as KM at index 0.
    QCOMPARE(combo->currentIndex(), 0);
    combo->setCurrentIndex(1);
    QTest::keyClick(combo, Qt::Key_Return);
    // Lets the editor close and write its value into the model before the cell text is read.
    QCoreApplication::processEvents();
    QCOMPARE(g->cellText(g->model()->datasetRow(0), mode), QStringLiteral("SAAT"));
    w->kaydetButton()->click();
    QCOMPARE(ui::MessageBox::takeShown().size(), 0);
    const QVector<Vehicle> rows = storedVehicles();
    QCOMPARE(rows.size(), 3);
    // The first vehicle, seeded with 0 (KM), is committed as 1 (SAAT).
    QCOMPARE(rows[0].mode.toInt(), 1);
}

// Opened from the main window (or the maintenance entry) the window is in normal use;
// the fuel issue entry sets Form_Giris = 1 first. The setting ends with the window.
void TestVehicles::selectButtonOnlyInSelectMode()
{
    // Each mode is opened and then cancelled in turn. The button is visible only for 1, and
    // Form_Giris reads 0 again after every close, so the setting does not carry over to the next
    // window.
    for (int formGiris : {0, 2, 1}) {
        auto w = open(formGiris);
        QVERIFY(w);
        w->show();
        QCOMPARE(w->secButton()->isVisible(), formGiris == 1);
        w->iptalButton()->click();
        QCOMPARE(w->Form_Giris, 0);
    }
    // Not in select mode the button does nothing even when pressed from code.
    m_ctx->dm.Tbl_Cikis.open();
    // A pending issue row whose plate must stay NULL when selecting is refused.
    m_ctx->dm.Tbl_Cikis.append();
    seed(QStringLiteral("06 ABC 01"));
    auto w = open();
    w->show();
    // Called directly rather than through a click, in normal mode: it returns false and neither
    // closes the window nor touches the issue row.
    QVERIFY(!w->kayitSec());
    QVERIFY(w->isVisible());
    QVERIFY(m_ctx->dm.Tbl_Cikis.value(QStringLiteral("ARACPLAKANO")).isNull());
    w->iptalButton()->click();
    m_ctx->dm.Tbl_Cikis.cancel();
}

// "<< KAYIT SEÇ" hands the focused vehicle's plate back to the issue entry (a vehicle
// just typed in included), commits the vehicle changes and closes; the issue row is the
// entry's own and stays as it was.
void TestVehicles::selectPutsPlateIntoIssueRow()
{
    seed(QStringLiteral("06 ABC 01"), QStringLiteral("ESKİ SAHİP"));
    db::Dataset& issue = m_ctx->dm.Tbl_Cikis;
    issue.open();
    issue.append();
    // A value the vehicle screen has no reason to change; it is checked afterwards to prove that
    // the issue row is left as it was.
    issue.setValue(QStringLiteral("ALINANLITRE"), 40);

    auto w = open(1);
    QVERIFY(w);
    w->show();
    db::Dataset* ds = w->dataset();
    ds->first();
    // This owner change on the existing vehicle is posted by the following "Kayıt Ekle" and must
    // end up committed together with the new vehicle.
    ds->setValue(QStringLiteral("ARACSAHIBI"), QStringLiteral("YENİ SAHİP"));
    w->ekleButton()->click();
    // The new plate is typed but not yet posted; "<< KAYIT SEÇ" has to post it before it reads the
    // plate and commits.
    ds->setValue(QStringLiteral("PLAKANO"), QStringLiteral("34 ŞÇÖ 99"));
    w->secButton()->click();
    QCOMPARE(ui::MessageBox::takeShown().size(), 0);
    QVERIFY(!w->isVisible());
    QCOMPARE(w->result(), int(QDialog::Accepted));
    QCOMPARE(w->Form_Giris, 0);

    // The plate is handed back through chosenPlate, while ARACPLAKANO of the issue row stays NULL.
    QCOMPARE(w->chosenPlate(), QStringLiteral("34 ŞÇÖ 99"));
    QVERIFY(issue.value(QStringLiteral("ARACPLAKANO")).isNull());
    QCOMPARE(issue.value(QStringLiteral("ALINANLITRE")).toDouble(), 40.0);
    const QVector<Vehicle> vehicles = storedVehicles();
    QCOMPARE(vehicles.size(), 2);
    QCOMPARE(vehicles[0].owner, QStringLiteral("YENİ SAHİP"));
    QCOMPARE(vehicles[1].plate, QStringLiteral("34 ŞÇÖ 99"));
    // Vehicles are committed, but no issue row is.
    QCOMPARE(storedIssuePlates(), QStringList());
    issue.cancel();
}

void TestVehicles::selectNeedsAFocusedVehicle_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<bool>("newRow");
    // Both seeded plates begin with 06 or 34, so the filter "35" hides every row.
    QTest::newRow("filter leaves none") << QStringLiteral("35") << false;
    // A new row left untouched does not count as a focused vehicle.
    QTest::newRow("new row nobody typed into") << QString() << true;
}

// "<< KAYIT SEÇ" gives the issue the plate of the vehicle the grid shows focused, and
// none when it shows none.
void TestVehicles::selectNeedsAFocusedVehicle()
{
    QFETCH(QString, filter);
    QFETCH(bool, newRow);
    const QVariant first = seed(QStringLiteral("06 ABC 01"));
    seed(QStringLiteral("34 DEF 02"));
    db::Dataset& issue = m_ctx->dm.Tbl_Cikis;
    issue.open();
    issue.append();
    auto w = open(1);
    QVERIFY(w);
    w->show();
    w->dataset()->setCurrentRow(w->dataset()->findKey(first));
    if (newRow)
        w->ekleButton()->click();
    else
        w->grid()->setFilterText(w->grid()->columnIndex(QStringLiteral("PLAKANO")), filter);
    w->secButton()->click();
    const auto shown = ui::MessageBox::takeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].text, kNotFound);
    QVERIFY(w->isVisible());
    QVERIFY(w->chosenPlate().isEmpty());
    QVERIFY(issue.value(QStringLiteral("ARACPLAKANO")).isNull());
    w->iptalButton()->click();
    QVERIFY(!w->isVisible());
    issue.cancel();
    // "İptal" commits nothing: only the two seeded vehicles are stored.
    QCOMPARE(storedVehicles().size(), 2);
}

// A picture of the window in select mode, for a look by eye.
void TestVehicles::listsFollowTheUsersRights_data()
{
    // Each row holds the EKLE, SIL and DEGISTIR flags as stored text. Only the exact text False
    // denies a right, so in the last row the empty texts, stored as NULL through flag, grant all
    // three rights.
    QTest::addColumn<QString>("ekle");
    QTest::addColumn<QString>("sil");
    QTest::addColumn<QString>("degistir");
    QTest::newRow("may only look") << "False"
                                   << "False"
                                   << "False";
    QTest::newRow("may add") << "True"
                             << "False"
                             << "False";
    QTest::newRow("may change") << "False"
                                << "False"
                                << "True";
    QTest::newRow("may delete") << "False"
                                << "True"
                                << "False";
    QTest::newRow("empty flags of an older row") << ""
                                                 << ""
                                                 << "";
}

// A user without a right finds its buttons disabled and the action refused, on the
// in-place vehicle list and on the station list with its entry window alike.
void TestVehicles::listsFollowTheUsersRights()
{
    QFETCH(QString, ekle);
    QFETCH(QString, sil);
    QFETCH(QString, degistir);
    const auto flag = [](const QString& f) { return f.isEmpty() ? QVariant() : QVariant(f); };
    const bool mayAdd = ekle != QLatin1String("False");
    const bool mayDelete = sil != QLatin1String("False");
    const bool mayChange = degistir != QLatin1String("False");

    data::DirectoryModule& firma = m_ctx->firma;
    // The directory connection holds the user table; it is connected here and disconnected at the
    // end of the case.
    firma.connect(m_ctx->paths, m_ctx->dbSettings);
    QVariant id;
    {
        // YONETICI is False, so the user's own flags decide; the next check confirms the login
        // does not grant administrator rights.
        db::Query q(
            firma.IBTransaction,
            QStringLiteral("INSERT INTO KULLANICI (ID, KULLANICI_ADI, SIFRE, EKLE, SIL, "
                           "DEGISTIR, INCELE, YONETICI) VALUES (GEN_ID(GEN_FIRMA_TANIM_ID, "
                           "1), 'PERSONEL', 'x', :E, :S, :D, 'True', 'False') RETURNING ID"));
        q.setParam(QStringLiteral("E"), flag(ekle));
        q.setParam(QStringLiteral("S"), flag(sil));
        q.setParam(QStringLiteral("D"), flag(degistir));
        q.execute();
        QVERIFY(q.next());
        id = q.value(0);
        q.close();
    }
    firma.IBTransaction.commitRetaining();
    firma.logIn(id);
    QVERIFY(!firma.rights().may(data::UserRights::Yonetici));

    seed(QStringLiteral("34 YTK 01"));
    m_ctx->dm.Tr_Edit1.commitRetaining();
    auto w = open();
    QVERIFY(w);
    w->show();
    QCOMPARE(w->ekleButton()->isEnabled(), mayAdd);
    QCOMPARE(w->silButton()->isEnabled(), mayDelete);
    grid::DatasetModel* model = w->grid()->model();
    const QModelIndex plate = model->index(0, w->grid()->columnIndex(QStringLiteral("PLAKANO")));
    // The plate cell of an existing row is editable only with the right to change, and setData is
    // refused the same way.
    QCOMPARE(bool(model->flags(plate) & Qt::ItemIsEditable), mayChange);
    QCOMPARE(model->setData(plate, QStringLiteral("34 YTK 99")), mayChange);
    // sil reports whether it deleted, so without the right to delete it returns false.
    QCOMPARE(w->sil(), mayDelete); // answered Yes when it asks
    w->kayitEkle();
    if (mayAdd) {
        // The new row is typed into in place whatever the right to change.
        QCOMPARE(w->dataset()->state(), db::Dataset::State::Insert);
        // The new row is the model's last row; its plate cell stays editable even for a user who
        // may not change rows.
        const QModelIndex fresh = model->index(model->rowCount() - 1, plate.column());
        QVERIFY(model->flags(fresh) & Qt::ItemIsEditable);
    } else {
        QVERIFY(w->dataset()->state() != db::Dataset::State::Insert);
    }
    // Cancels the open edit and rolls back, so nothing this case did reaches the database.
    w->dataset()->cancel();
    m_ctx->dm.Tr_Edit1.rollbackRetaining();
    // Closes the vehicle window before the station list is built.
    w.reset();

    const app::ScreenFactory stations = app::screenFactory(QStringLiteral("TFrmAkaryakit_Cari"));
    QVERIFY(stations);
    std::unique_ptr<QWidget> list(stations(*m_ctx, nullptr));
    auto* entries = qobject_cast<screens::EntryListScreen*>(list.get());
    QVERIFY(entries);
    QCOMPARE(entries->ekleButton()->isEnabled(), mayAdd);
    // Copying counts as adding, and editing is governed by the right to change.
    QCOMPARE(entries->kopyalaButton()->isEnabled(), mayAdd);
    QCOMPARE(entries->duzenleButton()->isEnabled(), mayChange);
    QCOMPARE(entries->silButton()->isEnabled(), mayDelete);
    list.reset();

    db::Query::exec(firma.IBTransaction, QStringLiteral("DELETE FROM KULLANICI WHERE ID = :ID"),
                    {{QStringLiteral("ID"), id}});
    firma.IBTransaction.commitRetaining();
    // Runs after the test user is deleted and the deletion committed.
    firma.disconnect(); // everything allowed again, as before any login
}

void TestVehicles::onePlateOneVehicle_data()
{
    QTest::addColumn<QStringList>("seeded"); // committed vehicles, in key order
    // "new": "Kayıt Ekle"; "copy": a copy of the first vehicle; "edit": the last vehicle;
    // "owner": the first vehicle, only its owner changed; "again": the first vehicle
    // deleted, then a new one added.
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("typed");   // into the plate cell; empty: left as it is
    QTest::addColumn<QString>("saveBy");  // "Kaydet", "Kayıt Ekle", or "row": leaving the row
    QTest::addColumn<QString>("refusal"); // how the message begins; empty: saved
    QTest::addColumn<QString>("plate");   // whose committed vehicles are counted
    QTest::addColumn<int>("count");

    // The plate used by most rows below; taken is the message for an exact match.
    const QString abc = QStringLiteral("34 ABC 99");
    const QString taken = QStringLiteral("\"34 ABC 99\" plakalı bir araç zaten kayıtlı.");
    const QStringList one{abc};
    const QStringList two{abc, QStringLiteral("06 XY 01")};
    // A new row typed exactly like the stored plate is refused on "Kaydet", and one vehicle stays
    // under that plate.
    QTest::newRow("new, same plate") << one << "new" << abc << "Kaydet" << taken << abc << 1;
    // Spaces around the typed plate do not make it a different plate: moving to another row is
    // refused as well.
    QTest::newRow("new, spaces around, row left")
        << two << "new" << QStringLiteral("  34 ABC 99 ") << "row" << taken << abc << 1;
    // When only the letter case differs, the message names both the typed and the stored spelling.
    QTest::newRow("new, small letters, next row added")
        << one << "new" << QStringLiteral("34 abc 99") << "Kayıt Ekle"
        << QStringLiteral("\"34 abc 99\" plakası \"34 ABC 99\" olarak zaten kayıtlı.") << abc << 1;
    QTest::newRow("new, Turkish small letters")
        << QStringList{QStringLiteral("34 IŞİ 99")} << "new" << QStringLiteral("34 ışi 99")
        << "Kaydet" << QStringLiteral("\"34 ışi 99\" plakası \"34 IŞİ 99\"")
        << QStringLiteral("34 IŞİ 99") << 1;
    QTest::newRow("new, I is not İ")
        << QStringList{QStringLiteral("34 ABİ 99")} << "new" << QStringLiteral("34 ABI 99")
        << "Kaydet" << QString() << QStringLiteral("34 ABI 99") << 1;
    // Only surrounding spaces are ignored; inner spaces make another plate, which is then saved.
    QTest::newRow("new, other inner spaces: another plate")
        << one << "new" << QStringLiteral("34ABC99") << "Kaydet" << QString()
        << QStringLiteral("34ABC99") << 1;
    QTest::newRow("copy") << one << "copy" << QString() << "Kaydet" << taken << abc << 1;
    QTest::newRow("another vehicle's plate")
        << two << "edit" << QStringLiteral("34 ABC 99 ") << "Kaydet" << taken << abc << 1;
    QTest::newRow("another vehicle's plate, row left")
        << two << "edit" << abc << "row" << taken << abc << 1;
    // Two vehicles already share the plate; changing only the first one's owner is still saved, so
    // a row that keeps its own plate is not refused.
    QTest::newRow("own plate kept beside an older double")
        << QStringList{abc, abc} << "owner" << QString() << "Kaydet" << QString() << abc << 2;
    // Changing the case of a vehicle's own plate is not a clash with itself, and the change is
    // saved.
    QTest::newRow("own plate in capitals") << QStringList{QStringLiteral("34 abc 99")} << "edit"
                                           << abc << "Kaydet" << QString() << abc << 1;
    // A plate whose vehicle was deleted earlier in the same visit can be given to a new row.
    QTest::newRow("deleted in the same visit, added again")
        << one << "again" << abc << "Kaydet" << QString() << abc << 1;
}

// A plate names one vehicle: a row whose plate another vehicle has is not written, however
// it would be (Kaydet, leaving the row, adding the next one). The message names the plate,
// the cursor is in the plate cell, and the row keeps all that was typed.
void TestVehicles::onePlateOneVehicle()
{
    QFETCH(QStringList, seeded);
    QFETCH(QString, how);
    QFETCH(QString, typed);
    QFETCH(QString, saveBy);
    QFETCH(QString, refusal);
    QFETCH(QString, plate);
    QFETCH(int, count);
    QVector<QVariant> keys;
    for (const QString& p : seeded)
        keys << seed(p);

    auto w = open();
    QVERIFY(w);
    w->show();
    QApplication::setActiveWindow(w.get());
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    db::Dataset* ds = w->dataset();
    grid::DataGrid* g = w->grid();
    grid::DatasetModel* model = g->model();
    const int plateColumn = g->columnIndex(QStringLiteral("PLAKANO"));
    // The first vehicle is deleted before the new row is added; the confirmation box is consumed
    // so it is not counted below.
    if (how == QLatin1String("again")) {
        ds->setCurrentRow(ds->findKey(keys.first()));
        ui::MessageBox::enqueueAnswer(QMessageBox::Yes);
        QVERIFY(w->sil());
        ui::MessageBox::takeShown();
    }
    if (how == QLatin1String("new") || how == QLatin1String("again")) {
        w->ekleButton()->click();
    } else if (how == QLatin1String("copy")) {
        ds->setCurrentRow(ds->findKey(keys.first()));
        ds->appendCopy();
    } else {
        // "edit" works on the last vehicle, "owner" on the first.
        ds->setCurrentRow(ds->findKey(how == QLatin1String("edit") ? keys.last() : keys.first()));
    }
    // row is a dataset row; cell maps it to the model row through viewRow, since the two orders
    // can differ.
    const int row = ds->currentRow();
    auto cell = [&](const QString& field) {
        return model->index(model->viewRow(row), g->columnIndex(field));
    };
    const QString owner = QStringLiteral("YENİ SAHİP");
    // The owner is changed in every case, so after a refusal the test can check that the row kept
    // everything typed into it.
    QVERIFY(model->setData(cell(QStringLiteral("ARACSAHIBI")), owner, Qt::EditRole));
    if (!typed.isEmpty())
        QVERIFY(model->setData(cell(QStringLiteral("PLAKANO")), typed, Qt::EditRole));
    // The plate as it now stands, typed or untouched; after a refusal the row must still hold
    // exactly this.
    const QString held = ds->value(QStringLiteral("PLAKANO")).toString();

    QTableView* view = nullptr;
    for (QTableView* v : g->findChildren<QTableView*>())
        if (v->isVisible() && !v->isColumnHidden(plateColumn))
            view = v;
    QVERIFY(view);
    if (saveBy == QLatin1String("Kaydet")) {
        w->kaydetButton()->click();
    } else if (saveBy == QLatin1String("Kayıt Ekle")) {
        w->ekleButton()->click();
    } else {
        // Moves to view row 1 when the edited row is row 0, otherwise to row 0, which needs at
        // least two rows in view.
        const int other = model->viewRow(row) == 0 ? 1 : 0;
        view->setFocus();
        view->setCurrentIndex(model->index(other, plateColumn));
    }
    // Lets the view's change of row take effect, which is the moment the row gets written.
    QCoreApplication::processEvents();
    const auto shown = ui::MessageBox::takeShown();
    if (refusal.isEmpty()) {
        QVERIFY2(shown.isEmpty(), qPrintable(shown.value(0).text));
        QVERIFY(!w->isVisible());
    } else {
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown[0].text.startsWith(refusal), qPrintable(shown[0].text));
        QVERIFY(w->isVisible());
        // A refused row stays in edit mode, current, and with the plate cell focused in the view,
        // so the user can correct the plate at once.
        QVERIFY(ds->isEditing());
        QCOMPARE(ds->currentRow(), row);
        QCOMPARE(ds->value(QStringLiteral("PLAKANO")).toString(), held);
        QCOMPARE(ds->value(QStringLiteral("ARACSAHIBI")).toString(), owner);
        QCOMPARE(view->currentIndex().column(), plateColumn);
        QCOMPARE(model->datasetRow(view->currentIndex().row()), row);
        QCOMPARE(QApplication::focusWidget(), view);
        // Leaving with unsaved changes asks first; Yes discards them, so the count below reflects
        // only what was committed before.
        ui::MessageBox::enqueueAnswer(QMessageBox::Yes);
        w->iptalButton()->click();
        QVERIFY(!w->isVisible());
    }
    QCOMPARE(storedUnderPlate(plate), count);
}

void TestVehicles::issuePlateBoxTrims_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("spaces before") << QStringLiteral("  34 ABC 99");
    QTest::newRow("a space after") << QStringLiteral("34 ABC 99 ");
    QTest::newRow("small letters, spaces around") << QStringLiteral(" 34 abc 99  ");
}

// The issue entry's plate box finds the vehicle under a plate typed with spaces around it.
void TestVehicles::issuePlateBoxTrims()
{
    QFETCH(QString, typed);
    // A shorter plate that is a prefix of the one looked up, so a lookup that stops at a prefix
    // would pick the wrong vehicle.
    seed(QStringLiteral("34 ABC 9"));
    seed(QStringLiteral("34 ABC 99"), QString(), 1);
    db::Dataset& issue = m_ctx->dm.Tbl_Cikis;
    issue.open();
    fuel::startNewIssue(issue);
    // A setting at namespace level, not tied to the window; it is put back to 0 after the window's
    // scope ends, so later cases start from 0.
    fuel::Form_Giris = 1;
    {
        fuel::TFrmAkaryakit_CikisGiris w(*m_ctx);
        w.show();
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        ui::LookupCombo* box = w.plaka();
        // Replaces whatever text the box holds with the typed string; Return then triggers the
        // lookup.
        testsupport::retype(box, typed);
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(ui::MessageBox::takeShown().size(), 0);
        // The stored plate and the box text are both the stored spelling: the surrounding spaces
        // are dropped, and so is the lower case of the last data row.
        QCOMPARE(issue.value(QStringLiteral("ARACPLAKANO")).toString(),
                 QStringLiteral("34 ABC 99"));
        QCOMPARE(box->currentText(), QStringLiteral("34 ABC 99"));
        // The vehicle's own figures came with it: it is followed by engine hours.
        QVERIFY(w.sonSaat()->isEnabled());
        issue.cancel();
    }
    fuel::Form_Giris = 0;
}

void TestVehicles::grab()
{
    seed(QStringLiteral("06 ABC 001"), QStringLiteral("MERKEZ İNŞAAT A.Ş."), 0);
    seed(QStringLiteral("34 KZ 4411"), QStringLiteral("ÇAĞLAR HAFRİYAT"), 1);
    // Without a WHERE clause this fills the remaining columns of both vehicles, so every visible
    // column has content in the picture.
    db::Query(m_ctx->dm.Tr_Edit1,
              QStringLiteral("UPDATE AKARYAKIT_ARACLAR SET ARACIKULLANAN = 'Şükrü Öztürk', "
                             "KULLANANINTELEFONU = '0532 111 22 33', ORTALAMA_TUKETIM = 0.35, "
                             "KAR_ORANI = 10, DEPO_KAPASITE = 400"))
        .execute();
    m_ctx->dm.Tr_Edit1.commitRetaining();
    // Select mode, so the "<< KAYIT SEÇ" button appears in the picture.
    auto w = open(1);
    QVERIFY(w);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    // The save result is verified, so the case fails if /tmp cannot be written.
    QVERIFY(w->QWidget::grab().save(QStringLiteral("/tmp/araclar.png")));
    w->iptalButton()->click();
}

QTEST_MAIN(TestVehicles)
#include "tst_vehicles.moc"

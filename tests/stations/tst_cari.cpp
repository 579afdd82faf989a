// The station list and its entry window over a real company database, driven offscreen.

#include <QApplication>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <functional>

#include "data/AppContext.h"
#include "db/Database.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "grid/DataGrid.h"
#include "masterdata/TFrmAkaryakit_Cari.h"
#include "masterdata/TFrmAkaryakit_CariGiris.h"
#include "support/TempDb.h"
#include "support/TempInstallation.h"
#include "support/Typing.h"
#include "ui/FileDialog.h"
#include "ui/MessageBox.h"
#include "ui/TextBox.h"

using masterdata::TFrmAkaryakit_Cari;
using masterdata::TFrmAkaryakit_CariGiris;
using testsupport::TempInstallation;

namespace {

// One AKARYAKIT_CARI row as another connection reads it back. The columns stay QVariant, so two
// rows can be compared value by value, as the copy test does, without converting either side
// first.
struct Station
{
    // Only the key is converted to int: tests compare it with the dataset's ID value and check
    // that two keys differ.
    int id;
    QVariant kod, adi, ozel, isTel, cepTel, adres;
};

// The AKARYAKIT_CARI rows another connection sees: committed work only.
QVector<Station> stored(const QString& database)
{
    // Filled in ID order, so the vector's order does not depend on the form or the grid.
    QVector<Station> rows;
    // Reads through a fresh connection built from embeddedParams, not through the company context.
    // What the form's transaction holds but has not committed therefore never shows up here, so
    // every stored() check is a check of committed work.
    for (const QVariantList& r : testsupport::committedRows(
             testsupport::embeddedParams(database),
             QStringLiteral("SELECT ID, CARIKODU, ADI, OZELALAN, ISTEL, CEPTEL, ADRES "
                            "FROM AKARYAKIT_CARI ORDER BY ID")))
        rows.append({r[0].toInt(), r[1], r[2], r[3], r[4], r[5], r[6]});
    return rows;
}

} // namespace

// Each test gets a new temporary installation and company from init(), so rows seeded or saved in
// one test never reach the next.
class TestCari : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before every test function.
    void init();
    // Qt Test calls this after every test function, even one that failed.
    void cleanup();

    void emptyListSaysNotFound();
    void newStationReadsBackWithKey();
    void emptyNameRefusedThenSaved();
    void copyAddsUnderNewKey();
    // Each *_data slot supplies the rows that its namesake reads with QFETCH; Qt Test runs the
    // namesake once per row.
    void filterIgnoresCase_data();
    void filterIgnoresCase();
    void deleteCommitsAtOnce();
    void escapeClosesOneWindow();
    void exportWritesTheRowsShown();
    void actionsNeedAFocusedRow_data();
    void actionsNeedAFocusedRow();
    void untouchedStationIsDropped_data();
    void untouchedStationIsDropped();
    void closingAsksFirst_data();
    void closingAsksFirst();
    void entryCancelAsksFirst();
    void typedFieldCountsOnClosing_data();
    void typedFieldCountsOnClosing();

private:
    // Inserts and commits one station through the forms' own transaction.
    void seed(const QString& kod, const QString& adi, const QString& tel);

    // Owns the temporary installation that holds the company database; companyDatabase() gives its
    // path to stored().
    std::unique_ptr<TempInstallation> m_inst;
    // The company context opened from m_inst; its dm.tr_Alim transaction is the one seed() writes
    // through.
    std::unique_ptr<data::AppContext> m_ctx;
};

void TestCari::init()
{
    // Test mode comes first so that no message box ever blocks. The takeShown() right after
    // empties any record left over, so later takeShown() calls count only this test's messages.
    ui::MessageBox::setTestMode(true);
    ui::MessageBox::takeShown();
    m_inst = std::make_unique<TempInstallation>();
    QVERIFY(m_inst->isValid());
    m_ctx = m_inst->openCompany();
}

void TestCari::cleanup()
{
    // The context is opened from the installation, so it is released before the installation it
    // came from.
    m_ctx.reset();
    m_inst.reset();
    ui::MessageBox::setTestMode(false);
}

// A station inserted without a key, as the program's own screens send it.
void TestCari::seed(const QString& kod, const QString& adi, const QString& tel)
{
    // No ID is sent; the key comes from the database side, the same way a new station saved from a
    // screen gets it. OZELALAN, CEPTEL and a two-line ADRES get fixed values, so a copy has every
    // column filled to compare.
    db::Query::exec(
        m_ctx->dm.tr_Alim,
        QStringLiteral("INSERT INTO AKARYAKIT_CARI (CARIKODU, ADI, OZELALAN, ISTEL, "
                       "CEPTEL, ADRES) VALUES (:K, :A, 'özel', :T, '0532', 'Adres\n"
                       "ikinci satır')"),
        {{QStringLiteral("K"), kod}, {QStringLiteral("A"), adi}, {QStringLiteral("T"), tel}});
    // Commits so that stored()'s separate connection sees the row. The retaining form keeps
    // tr_Alim open for the form that the test builds next.
    m_ctx->dm.tr_Alim.commitRetaining();
}

void TestCari::emptyListSaysNotFound()
{
    TFrmAkaryakit_Cari list(*m_ctx);
    list.show();
    // On an empty list, each of the three buttons must show exactly one information box.
    // takeShown() inside the loop clears the record, so each button's count is its own.
    for (QPushButton* b : {list.duzenleButton(), list.silButton(), list.kopyalaButton()}) {
        b->click();
        const auto shown = ui::MessageBox::takeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].text, QStringLiteral("Kayıt Bulunamadı !"));
        QCOMPARE(shown[0].caption, QStringLiteral("Bilgi"));
        QCOMPARE(shown[0].icon, ui::MessageBox::Icon::Information);
    }
    // Besides the message, nothing may be added, left in edit state or committed.
    QVERIFY(list.dataset().isEmpty());
    QVERIFY(!list.dataset().isEditing());
    QVERIFY(stored(m_inst->companyDatabase()).isEmpty());
}

void TestCari::newStationReadsBackWithKey()
{
    TFrmAkaryakit_Cari list(*m_ctx);
    list.show();
    bool reached = false;
    bool startsInName = false;
    // The handler is registered before the click that opens the modal entry window. reached tells
    // afterwards whether the window appeared at all.
    testsupport::onModal<TFrmAkaryakit_CariGiris>(
        [&](TFrmAkaryakit_CariGiris* entry) {
            // The entry window must open with the cursor in the name field.
            startsInName = entry->focusWidget() == entry->adi();
            testsupport::retype(entry->adi(), QStringLiteral("Şahin Petrol"));
            testsupport::retype(entry->isTel(), QStringLiteral("0312 555 11 22"));
            entry->kaydetButton()->click();
        },
        &reached);
    list.ekleButton()->click();
    QVERIFY(reached);
    QVERIFY(startsInName);
    QVERIFY(ui::MessageBox::takeShown().isEmpty());
    db::Dataset& tbl = list.dataset();
    QCOMPARE(tbl.rowCount(), 1);
    QVERIFY(!tbl.isEditing());
    // After saving, the dataset holds the key the database gave the row. It must match the
    // committed row's ID, which shows the new row was read back and not left keyless.
    const QVariant key = tbl.value(QStringLiteral("ID"));
    QVERIFY(key.isValid() && key.toInt() > 0);
    const auto rows = stored(m_inst->companyDatabase());
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0].id, key.toInt());
    QCOMPARE(rows[0].adi.toString(), QStringLiteral("Şahin Petrol"));
    QCOMPARE(rows[0].isTel.toString(), QStringLiteral("0312 555 11 22"));

    // Changed through "Düzenle", it is updated under the same key.
    testsupport::onModal<TFrmAkaryakit_CariGiris>(
        [&](TFrmAkaryakit_CariGiris* entry) {
            testsupport::retype(entry->cepTel(), QStringLiteral("0533"));
            entry->kaydetButton()->click();
        },
        &reached);
    // The focused row is still the one just added, so "Düzenle" opens it. Saving must update that
    // row in place: still one row, same key, new mobile number.
    list.duzenleButton()->click();
    QVERIFY(reached);
    const auto after = stored(m_inst->companyDatabase());
    QCOMPARE(after.size(), 1);
    QCOMPARE(after[0].id, key.toInt());
    QCOMPARE(after[0].cepTel.toString(), QStringLiteral("0533"));

    // Saves screenshots only when VEK_GRAB is set. This handler only grabs the entry window and
    // clicks nothing.
    if (!qEnvironmentVariableIsEmpty("VEK_GRAB")) {
        list.grab().save(QStringLiteral("/tmp/cari.png"));
        testsupport::onModal<TFrmAkaryakit_CariGiris>(
            [](TFrmAkaryakit_CariGiris* entry) { entry->grab().save("/tmp/cari_giris.png"); },
            &reached);
        list.duzenleButton()->click();
    }
}

void TestCari::emptyNameRefusedThenSaved()
{
    TFrmAkaryakit_Cari list(*m_ctx);
    list.show();
    bool reached = false;
    bool stillOpen = false;
    int committedAfterRefusal = -1;
    QList<ui::MessageBox::Shown> refusal;
    // Everything is checked from inside the modal window, between the two saves, while it is still
    // open. A refused save must leave the window visible, show one warning and commit nothing.
    testsupport::onModal<TFrmAkaryakit_CariGiris>(
        [&](TFrmAkaryakit_CariGiris* entry) {
            // The special field is filled before the refusal, and it must still be stored after
            // the second, accepted save.
            testsupport::retype(entry->ozelAlan(), QStringLiteral("Yol üstü"));
            entry->kaydetButton()->click();
            refusal = ui::MessageBox::takeShown();
            stillOpen = entry->isVisible();
            committedAfterRefusal = stored(m_inst->companyDatabase()).size();
            testsupport::retype(entry->adi(), QStringLiteral("Öz Akaryakıt"));
            entry->kaydetButton()->click();
        },
        &reached);
    list.ekleButton()->click();
    QVERIFY(reached);
    QCOMPARE(refusal.size(), 1);
    QCOMPARE(refusal[0].text, QStringLiteral("\"Adı\" Bölümünü Boş Bıraktınız!"));
    QCOMPARE(refusal[0].caption, QStringLiteral("Uyarı"));
    QCOMPARE(refusal[0].icon, ui::MessageBox::Icon::Warning);
    QVERIFY(stillOpen);
    // Zero committed rows at the moment of refusal shows the refused "Kaydet" wrote nothing to the
    // database.
    QCOMPARE(committedAfterRefusal, 0);
    QVERIFY(ui::MessageBox::takeShown().isEmpty());
    const auto rows = stored(m_inst->companyDatabase());
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0].adi.toString(), QStringLiteral("Öz Akaryakıt"));
    QCOMPARE(rows[0].ozel.toString(), QStringLiteral("Yol üstü"));
}

void TestCari::copyAddsUnderNewKey()
{
    seed(QStringLiteral("C-01"), QStringLiteral("Işık Petrol"), QStringLiteral("0312"));
    TFrmAkaryakit_Cari list(*m_ctx);
    list.show();
    bool reached = false;

    // "İptal" on a copy adds nothing.
    testsupport::onModal<TFrmAkaryakit_CariGiris>(
        [](TFrmAkaryakit_CariGiris* entry) { entry->iptalButton()->click(); }, &reached);
    list.kopyalaButton()->click();
    QVERIFY(reached);
    QVERIFY(ui::MessageBox::takeShown().isEmpty()); // a copy left as it came: nothing to lose
    QCOMPARE(list.dataset().rowCount(), 1);
    QCOMPARE(stored(m_inst->companyDatabase()).size(), 1);

    QString shownName;
    testsupport::onModal<TFrmAkaryakit_CariGiris>(
        [&](TFrmAkaryakit_CariGiris* entry) {
            // The copy's window opens already filled from the focused station. Saving it unchanged
            // must add a second row.
            shownName = entry->adi()->text();
            entry->kaydetButton()->click();
        },
        &reached);
    list.kopyalaButton()->click();
    QVERIFY(reached);
    QCOMPARE(shownName, QStringLiteral("Işık Petrol"));
    const auto rows = stored(m_inst->companyDatabase());
    QCOMPARE(rows.size(), 2);
    // The copy gets its own key, while every other column equals the original's.
    QVERIFY(rows[0].id != rows[1].id);
    QCOMPARE(rows[1].kod, rows[0].kod);
    QCOMPARE(rows[1].adi, rows[0].adi);
    QCOMPARE(rows[1].ozel, rows[0].ozel);
    QCOMPARE(rows[1].isTel, rows[0].isTel);
    QCOMPARE(rows[1].cepTel, rows[0].cepTel);
    QCOMPARE(rows[1].adres, rows[0].adres);
    QCOMPARE(list.dataset().rowCount(), 2);
}

void TestCari::filterIgnoresCase_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("found");
    // Matching ignores case by Turkish rules. The lower-case "petrol" finds both the upper-case
    // and the lower-case name.
    QTest::newRow("lower finds upper")
        << QStringLiteral("petrol")
        << QStringList{QStringLiteral("IŞIK PETROL"), QStringLiteral("şahin petrol")};
    // The dotless ı is the lower case of I, so "ışık" matches "IŞIK".
    QTest::newRow("ı finds I") << QStringLiteral("ışık")
                               << QStringList{QStringLiteral("IŞIK PETROL")};
    // İ is the upper case of i, so "İSTASYON" finds "istasyonu".
    QTest::newRow("İ finds i") << QStringLiteral("İSTASYON")
                               << QStringList{QStringLiteral("Kuzey istasyonu")};
    QTest::newRow("Ş finds ş") << QStringLiteral("ŞAHİN")
                               << QStringList{QStringLiteral("şahin petrol")};
    QTest::newRow("I is not İ") << QStringLiteral("ISTASYON") << QStringList();
}

void TestCari::filterIgnoresCase()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, found);
    seed(QStringLiteral("1"), QStringLiteral("IŞIK PETROL"), QString());
    seed(QStringLiteral("2"), QStringLiteral("şahin petrol"), QString());
    seed(QStringLiteral("3"), QStringLiteral("Kuzey istasyonu"), QString());
    TFrmAkaryakit_Cari list(*m_ctx);
    list.show();
    // The list is made the active window so the focus that "Ara" sets can be read through
    // QApplication::focusWidget().
    QApplication::setActiveWindow(&list);
    list.araButton()->click();
    grid::DataGrid* g = list.grid();
    const int adi = g->columnIndex(QStringLiteral("ADI"));
    QWidget* filterBox = QApplication::focusWidget();
    // The focused widget must lie inside the grid, so the typed text lands in the grid's filter
    // box and not in some other field.
    QVERIFY(filterBox && g->isAncestorOf(filterBox));
    testsupport::typeText(filterBox, typed);
    // The filter box must show exactly what was typed in the name column, with no case change.
    QCOMPARE(g->filterText(adi), typed);
    QStringList shown;
    for (int row : g->rowsInViewOrder())
        shown << g->cellText(row, adi);
    // Sorted before comparing, so the grid's row order does not matter; the expected lists in the
    // data are sorted the same way.
    shown.sort();
    QCOMPARE(shown, found);
}

void TestCari::deleteCommitsAtOnce()
{
    seed(QStringLiteral("1"), QStringLiteral("Birinci"), QString());
    seed(QStringLiteral("2"), QStringLiteral("İkinci"), QString());
    TFrmAkaryakit_Cari list(*m_ctx);
    list.show();
    // first() focuses "Birinci", the row that "Sil" works on.
    list.dataset().first();
    // The queued "Hayır" answers the first confirmation, so both rows stay. The queued "Evet"
    // answers the second one.
    ui::MessageBox::enqueueAnswer(QMessageBox::No);
    list.silButton()->click();
    QCOMPARE(stored(m_inst->companyDatabase()).size(), 2);
    ui::MessageBox::enqueueAnswer(QMessageBox::Yes);
    list.silButton()->click();
    const auto shown = ui::MessageBox::takeShown();
    // Both clicks asked, so two boxes were recorded; the second is the confirmation that was
    // accepted.
    QCOMPARE(shown.size(), 2);
    QCOMPARE(shown[1].text, QStringLiteral("Silme İşlemini Onaylıyor musunuz?"));
    QCOMPARE(shown[1].caption, QStringLiteral("Onay"));
    QCOMPARE(shown[1].icon, ui::MessageBox::Icon::Warning);
    // The deletion is visible through another connection with no commit called in the test, so
    // "Sil" commits at once.
    const auto rows = stored(m_inst->companyDatabase());
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0].adi.toString(), QStringLiteral("İkinci"));
}

void TestCari::escapeClosesOneWindow()
{
    seed(QStringLiteral("1"), QStringLiteral("Birinci"), QString());
    TFrmAkaryakit_Cari list(*m_ctx);
    list.show();
    QApplication::setActiveWindow(&list);
    bool reached = false;
    bool entryClosed = false;
    bool listOpen = false;
    testsupport::onModal<TFrmAkaryakit_CariGiris>(
        [&](TFrmAkaryakit_CariGiris* entry) {
            // Esc in the entry window's name field must close only that window and leave the list
            // open.
            QTest::keyClick(entry->adi(), Qt::Key_Escape);
            entryClosed = !entry->isVisible();
            listOpen = list.isVisible();
        },
        &reached);
    list.duzenleButton()->click();
    QVERIFY(reached);
    QVERIFY(entryClosed);
    QVERIFY(listOpen);
    // Esc leaves the row as it was in the list's dataset; the next step decides its fate.
    QVERIFY(list.dataset().isEditing());
    // Made active again so that the Esc key reaches the list's grid.
    QApplication::setActiveWindow(&list);
    QTest::keyClick(list.grid(), Qt::Key_Escape);
    QVERIFY(!list.isVisible());
    // Nothing was typed, so Esc closes the list without asking, and the stored row is untouched.
    QVERIFY(ui::MessageBox::takeShown().isEmpty()); // nothing typed, nothing to ask
    QCOMPARE(stored(m_inst->companyDatabase()).size(), 1);
}

// "Excel'e Aktar" writes the stations the filter lets through, under the grid's captions,
// to the file the user names.
void TestCari::exportWritesTheRowsShown()
{
    seed(QStringLiteral("1"), QStringLiteral("IŞIK PETROL"), QStringLiteral("0312 555 11 22"));
    seed(QStringLiteral("2"), QStringLiteral("Kuzey istasyonu"), QString());
    TFrmAkaryakit_Cari list(*m_ctx);
    list.show();
    // "ışık" keeps only "IŞIK PETROL", by the Turkish casing shown in filterIgnoresCase, so "Kuzey
    // istasyonu" must be missing from the file.
    list.grid()->setFilterText(list.grid()->columnIndex(QStringLiteral("ADI")),
                               QStringLiteral("ışık"));
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The preset answer has no extension; the file read below is istasyonlar.xlsx, so the export
    // adds the extension itself.
    ui::FileDialog::setAnswer(dir.filePath(QStringLiteral("istasyonlar")));
    list.excelButton()->click();
    QCOMPARE(ui::FileDialog::takeAskedCount(), 1);
    QCOMPARE(ui::MessageBox::takeShown().size(), 0);
    QProcess unzip;
    // unzip -p prints the sheet's XML to standard output. The test therefore needs unzip on the
    // PATH and fails its exit-code check otherwise.
    unzip.start(QStringLiteral("unzip"),
                {QStringLiteral("-p"), dir.filePath(QStringLiteral("istasyonlar.xlsx")),
                 QStringLiteral("xl/worksheets/sheet1.xml")});
    QVERIFY(unzip.waitForFinished(60000));
    QCOMPARE(unzip.exitCode(), 0);
    const QString strings = QString::fromUtf8(unzip.readAllStandardOutput());
    // "Adı/Ünvanı" is the grid's caption for the name column; finding it shows the grid's captions
    // are written as headers.
    QVERIFY2(strings.contains(QStringLiteral("Adı/Ünvanı")), qPrintable(strings));
    QVERIFY(strings.contains(QStringLiteral("IŞIK PETROL")));
    QVERIFY(strings.contains(QStringLiteral("0312 555 11 22")));
    QVERIFY(!strings.contains(QStringLiteral("Kuzey")));
    // Resets the preset file name set above.
    ui::FileDialog::clearAnswer();
}

void TestCari::actionsNeedAFocusedRow_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("acted"); // the station the button works on; empty: none
    // Three buttons times two filters make six rows. "ikinci" keeps "İkinci", since İ lower-cases
    // to i, while "yok" keeps no row, so acted is empty for that case.
    for (const char* button : {"Düzenle", "Kopyala", "Sil"}) {
        const QString b = QString::fromUtf8(button);
        QTest::newRow(qPrintable(b + QStringLiteral(", focused row filtered out")))
            << b << QStringLiteral("ikinci") << QStringLiteral("İkinci");
        QTest::newRow(qPrintable(b + QStringLiteral(", no row left")))
            << b << QStringLiteral("yok") << QString();
    }
}

// With the focused station filtered out the grid focuses the first one still shown and
// the buttons work on it; with no row left they find none, open no entry window and
// delete nothing.
void TestCari::actionsNeedAFocusedRow()
{
    QFETCH(QString, button);
    QFETCH(QString, filter);
    QFETCH(QString, acted);
    seed(QStringLiteral("1"), QStringLiteral("Birinci"), QString());
    seed(QStringLiteral("2"), QStringLiteral("İkinci"), QString());
    TFrmAkaryakit_Cari list(*m_ctx);
    list.show();
    // Focuses "Birinci" first; the filter then hides it, so the grid has to move the focus.
    list.dataset().first();
    list.grid()->setFilterText(list.grid()->columnIndex(QStringLiteral("ADI")), filter);
    QPushButton* b = button == QLatin1String("Sil")       ? list.silButton()
                     : button == QLatin1String("Kopyala") ? list.kopyalaButton()
                                                          : list.duzenleButton();
    bool reached = false;
    QString shownName;
    testsupport::onModal<TFrmAkaryakit_CariGiris>(
        [&](TFrmAkaryakit_CariGiris* entry) { shownName = entry->adi()->text(); }, &reached);
    // Only "Sil" asks for confirmation; the "Evet" is queued beforehand so the deletion goes
    // ahead.
    if (b == list.silButton())
        ui::MessageBox::enqueueAnswer(QMessageBox::Yes);
    b->click();
    // Lets pending events run before the shown messages are collected.
    QCoreApplication::processEvents();
    const auto shown = ui::MessageBox::takeShown();
    // With no row left, every button gives the same single "not found" box. No window opens and
    // both rows survive.
    if (acted.isEmpty()) {
        QCOMPARE(shown.size(), 1);
        QVERIFY(!reached);
        QCOMPARE(shown[0].text, QStringLiteral("Kayıt Bulunamadı !"));
        QVERIFY(!list.dataset().isEditing());
        QCOMPARE(list.dataset().rowCount(), 2);
        QCOMPARE(stored(m_inst->companyDatabase()).size(), 2);
    } else if (button == QLatin1String("Sil")) {
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].text, QStringLiteral("Silme İşlemini Onaylıyor musunuz?"));
        const auto rows = stored(m_inst->companyDatabase());
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].adi.toString(), QStringLiteral("Birinci"));
    } else {
        // "Düzenle" and "Kopyala" open the entry window on "İkinci" and show no message.
        QVERIFY(reached);
        QCOMPARE(shownName, acted);
        QVERIFY(shown.isEmpty());
    }
}

void TestCari::untouchedStationIsDropped_data()
{
    QTest::addColumn<bool>("copy");
    QTest::newRow("Kayıt Ekle") << false;
    QTest::newRow("Kopyala") << true;
}

// A new station (or a copy) left with Esc before anything was typed is dropped when the
// user moves on; a later commit (here the deletion of the other station) stores none.
void TestCari::untouchedStationIsDropped()
{
    QFETCH(bool, copy);
    seed(QStringLiteral("1"), QStringLiteral("Birinci"), QString());
    TFrmAkaryakit_Cari list(*m_ctx);
    list.show();
    bool reached = false;
    testsupport::onModal<TFrmAkaryakit_CariGiris>(
        [](TFrmAkaryakit_CariGiris* entry) { QTest::keyClick(entry->adi(), Qt::Key_Escape); },
        &reached);
    (copy ? list.kopyalaButton() : list.ekleButton())->click();
    QVERIFY(reached);
    // The untouched row still sits in the dataset as a second row until the focus moves.
    QCOMPARE(list.dataset().rowCount(), 2);
    list.dataset().first();
    // Moving to the first row drops the untouched row, so one row is left.
    QCOMPARE(list.dataset().rowCount(), 1);
    ui::MessageBox::enqueueAnswer(QMessageBox::Yes);
    list.silButton()->click();
    QCOMPARE(ui::MessageBox::takeShown().size(), 1);
    // The deletion commits, and the database ends up empty: the seeded row is deleted and the
    // dropped row is never stored.
    QVERIFY(stored(m_inst->companyDatabase()).isEmpty());
}

void TestCari::closingAsksFirst_data()
{
    QTest::addColumn<bool>("refusedSave");
    QTest::newRow("typed, Esc") << false;
    QTest::newRow("refused Kaydet, Esc") << true;
}

// A station typed into and left with Esc (posted by a refused "Kaydet" or not) is work
// the list asks about before closing: "Hayır" keeps the list, "Evet" rolls it back, so
// no later commit stores it.
void TestCari::closingAsksFirst()
{
    QFETCH(bool, refusedSave);
    TFrmAkaryakit_Cari list(*m_ctx);
    list.show();
    bool reached = false;
    testsupport::onModal<TFrmAkaryakit_CariGiris>(
        [&](TFrmAkaryakit_CariGiris* entry) {
            testsupport::retype(entry->isTel(), QStringLiteral("0312 444"));
            // Moving the focus off the phone field finishes that edit before Esc is pressed.
            entry->cepTel()->setFocus();
            // With the name empty, "Kaydet" is refused; this row covers a station posted that way.
            if (refusedSave)
                entry->kaydetButton()->click();
            QTest::keyClick(entry->cepTel(), Qt::Key_Escape);
        },
        &reached);
    list.ekleButton()->click();
    QVERIFY(reached);
    // Discards the refusal warning, if one was shown, so only the closing question is counted
    // below.
    ui::MessageBox::takeShown();
    // "Hayır" to the closing question must keep the list open with the typed phone number still in
    // the row.
    ui::MessageBox::enqueueAnswer(QMessageBox::No);
    QTest::keyClick(list.grid(), Qt::Key_Escape);
    auto shown = ui::MessageBox::takeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].text, QStringLiteral("Yapılan değişiklikler kaydedilmedi. Vazgeçilsin mi ?"));
    QCOMPARE(shown[0].caption, QStringLiteral("Onay"));
    QVERIFY(list.isVisible());
    QCOMPARE(list.dataset().value(QStringLiteral("ISTEL")).toString(), QStringLiteral("0312 444"));
    // "Evet" on "Kapat" closes the list and rolls the row back.
    ui::MessageBox::enqueueAnswer(QMessageBox::Yes);
    list.kapatButton()->click();
    QCOMPARE(ui::MessageBox::takeShown().size(), 1);
    QVERIFY(!list.isVisible());
    // A later commit through the same transaction must still store nothing.
    m_ctx->dm.tr_Alim.commitRetaining();
    QVERIFY(stored(m_inst->companyDatabase()).isEmpty());
}

// "İptal" in the entry window asks before it drops what was typed; "Hayır" keeps the
// window and the text. The row is read again before it is edited, so the window shows
// what another user saved since the list was read.
void TestCari::entryCancelAsksFirst()
{
    seed(QStringLiteral("1"), QStringLiteral("Birinci"), QStringLiteral("0312"));
    TFrmAkaryakit_Cari list(*m_ctx);
    list.show();
    // Another connection renames the station after the list has read it.
    testsupport::commitElsewhere(testsupport::embeddedParams(m_inst->companyDatabase()),
                                 QStringLiteral("UPDATE AKARYAKIT_CARI SET ADI = 'Başkası'"));
    bool reached = false;
    QString shownName;
    QList<ui::MessageBox::Shown> asked;
    bool keptOpen = false;
    QString keptText;
    testsupport::onModal<TFrmAkaryakit_CariGiris>(
        [&](TFrmAkaryakit_CariGiris* entry) {
            // Reading the name first shows whether the entry window re-read the row rather than
            // using the list's copy.
            shownName = entry->adi()->text();
            testsupport::retype(entry->isTel(), QStringLiteral("0533"));
            // "Hayır" to the first "İptal" keeps the window open with the typed text. The "Evet"
            // queued later lets the second "İptal" close it.
            ui::MessageBox::enqueueAnswer(QMessageBox::No);
            QTest::mouseClick(entry->iptalButton(), Qt::LeftButton);
            asked = ui::MessageBox::takeShown();
            keptOpen = entry->isVisible();
            keptText = entry->isTel()->text();
            ui::MessageBox::enqueueAnswer(QMessageBox::Yes);
            entry->iptalButton()->click();
        },
        &reached);
    list.duzenleButton()->click();
    QVERIFY(reached);
    QCOMPARE(shownName, QStringLiteral("Başkası"));
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked[0].text, QStringLiteral("Yapılan değişiklikler kaydedilmedi. Vazgeçilsin mi ?"));
    QVERIFY(keptOpen);
    QCOMPARE(keptText, QStringLiteral("0533"));
    // The second "İptal" asks again, and that is the only message left once the modal has closed.
    QCOMPARE(ui::MessageBox::takeShown().size(), 1);
    const auto rows = stored(m_inst->companyDatabase());
    QCOMPARE(rows.size(), 1);
    // The typed number was dropped, so the committed phone is still the seeded one.
    QCOMPARE(rows[0].isTel.toString(), QStringLiteral("0312"));
    // Closed by "İptal", the list has nothing left to ask about.
    list.kapatButton()->click();
    QVERIFY(!list.isVisible());
    QVERIFY(ui::MessageBox::takeShown().isEmpty());
}

void TestCari::typedFieldCountsOnClosing_data()
{
    QTest::addColumn<bool>("escape"); // Esc in the field, else "İptal" (taking no focus)
    QTest::newRow("Esc") << true;
    QTest::newRow("İptal") << false;
}

// Text typed into a field the cursor is still in counts as a change when the entry
// window is left: "İptal" asks about it ("Hayır" keeps the window and the text), and
// after Esc it is in the row, so the list asks before it closes.
void TestCari::typedFieldCountsOnClosing()
{
    QFETCH(bool, escape);
    seed(QStringLiteral("1"), QStringLiteral("Birinci"), QStringLiteral("0312"));
    TFrmAkaryakit_Cari list(*m_ctx);
    list.show();
    bool reached = false;
    QList<ui::MessageBox::Shown> asked;
    bool keptOpen = false;
    QString keptText;
    testsupport::onModal<TFrmAkaryakit_CariGiris>(
        [&](TFrmAkaryakit_CariGiris* entry) {
            testsupport::retype(entry->isTel(), QStringLiteral("0533"));
            // The cursor is still in the phone field when the window is left, so no focus change
            // has finished the edit.
            QCOMPARE(QApplication::focusWidget(), entry->isTel());
            // One "Hayır" is queued for whichever question comes first: "İptal" asks in the
            // window, while after Esc the list asks on its own Esc.
            ui::MessageBox::enqueueAnswer(QMessageBox::No);
            if (escape)
                QTest::keyClick(entry->isTel(), Qt::Key_Escape);
            else
                entry->iptalButton()->click();
            asked = ui::MessageBox::takeShown();
            keptOpen = entry->isVisible();
            keptText = entry->isTel()->text();
            if (!escape) {
                ui::MessageBox::enqueueAnswer(QMessageBox::Yes);
                entry->iptalButton()->click();
            }
        },
        &reached);
    list.duzenleButton()->click();
    QVERIFY(reached);
    QCOMPARE(keptText, QStringLiteral("0533"));
    // In the Esc path the text is already in the row, so the list is the one that asks. "Hayır"
    // keeps the list and the value, and the queued "Evet" answers "Kapat" below.
    if (escape) {
        // Esc closes the window and asks nothing; the list asks on closing.
        QVERIFY(asked.isEmpty());
        QVERIFY(!keptOpen);
        QCOMPARE(list.dataset().value(QStringLiteral("ISTEL")).toString(), QStringLiteral("0533"));
        QApplication::setActiveWindow(&list);
        QTest::keyClick(list.grid(), Qt::Key_Escape);
        asked = ui::MessageBox::takeShown();
        QVERIFY(list.isVisible());
        QCOMPARE(list.dataset().value(QStringLiteral("ISTEL")).toString(), QStringLiteral("0533"));
        ui::MessageBox::enqueueAnswer(QMessageBox::Yes);
    } else {
        // In the "İptal" path, "Hayır" kept the window, and the second "İptal" with "Evet" asked
        // once more.
        QVERIFY(keptOpen);
        QCOMPARE(ui::MessageBox::takeShown().size(), 1);
    }
    // Each path records exactly one question in asked, with the same text.
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked[0].text, QStringLiteral("Yapılan değişiklikler kaydedilmedi. Vazgeçilsin mi ?"));
    list.kapatButton()->click();
    QVERIFY(!list.isVisible());
    // Whichever path is taken, the change is never committed, and the stored phone stays "0312".
    QCOMPARE(stored(m_inst->companyDatabase())[0].isTel.toString(), QStringLiteral("0312"));
}

// Creates the application object and runs every private test slot in declaration order, calling
// init before and cleanup after each.
QTEST_MAIN(TestCari)
#include "tst_cari.moc"

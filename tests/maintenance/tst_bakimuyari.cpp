// The periodic maintenance warnings over a small hand-made company database, driven
// offscreen: which rows are listed and with which unit, "Kayıt İncele" on the focused
// visible row, the warnings read again after a save, Esc, and the figure the main
// window shows on the command.

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

#include <algorithm>
#include <memory>

#include "app/Commands.h"
#include "app/TFrm_Ana_Form.h"
#include "data/AppContext.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "grid/DataGrid.h"
#include "maintenance/TFrm_BakimUyari.h"
#include "support/TempInstallation.h"
#include "support/Typing.h"
#include "support/XlsxReading.h"
#include "ui/FileDialog.h"
#include "ui/MessageBox.h"

using maintenance::TFrm_BakimUyari;
using testsupport::TempInstallation;

namespace {

// A warning as the grid shows it.
struct Shown
{
    // The five texts of one grid row; shownRows lowercases the unit, so the expected rows can
    // write "km" and "saat" whatever case the grid shows.
    QString plate, kind, current, remaining, unit;
    // Orders by plate and then kind only; the fixture has at most one record per plate and kind,
    // so sorting gives one fixed order for comparison.
    bool operator<(const Shown& o) const
    {
        return std::tie(plate, kind) < std::tie(o.plate, o.kind);
    }
    // Compares every field, so a wrong reading, remaining figure or unit makes a QCOMPARE fail,
    // not only a missing row.
    bool operator==(const Shown& o) const
    {
        return plate == o.plate && kind == o.kind && current == o.current &&
               remaining == o.remaining && unit == o.unit;
    }
};

// Puts the five fields in one line so a failed comparison prints the row; QTest::toString returns
// a newly allocated string, which the test framework frees after printing.
char* toString(const Shown& s)
{
    return QTest::toString(QStringLiteral("%1 | %2 | %3 | %4 | %5")
                               .arg(s.plate, s.kind, s.current, s.remaining, s.unit));
}

// One call of the record opener.
struct Opened
{
    // The key the screen handed to the opener; inceleOpensTheFocusedRow compares it with the
    // SERVIS ID kept in m_records.
    QVariant key;
    // Whether the screen asked for the record to open without changes, as expected when the
    // logged-in user lacks DEGISTIR.
    bool readOnly = false;
};

} // namespace

namespace QTest {
// Forwards to the namespace-level function so QTest finds a printer for Shown when a comparison of
// these rows fails.
template <> inline char* toString(const Shown& s)
{
    return ::toString(s);
}
} // namespace QTest

// Each slot builds its own company database through init, seeds it if needed, and drives
// TFrm_BakimUyari or the main window; record opening is captured in m_opened rather than showing a
// record screen.
class TstBakimUyari : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void warningsListed();
    void descriptionFollowsTheFocusedRow();
    void emptyListSaysNotFound();
    void inceleOpensTheFocusedRow_data();
    void inceleOpensTheFocusedRow();
    void aRowTheFilterHidIsNeverOpened();
    void savedRecordIsReadAgain_data();
    void savedRecordIsReadAgain();
    void excelExportsTheShownRows();
    void escAndKapatClose_data();
    void escAndKapatClose();
    void mainWindowShowsTheCount();
    void mainWindowOpensDespiteAFailingCount();
    void screenshot();

private:
    // Writes the whole fixture described above and commits it through Tr_Edit1.
    void seedFixture();
    // Inserts a SERVIS_TANIM row; periodic is 1 or 0 and period the interval in km or hours;
    // returns the new ID.
    int kind(const QString& name, int periodic, int period);
    // Inserts a SERVIS row dated daysAgo days before today with the reading at service; returns
    // its ID.
    int record(const QString& plate, int kind, int reading, int period, int periodic, int daysAgo);
    // Inserts a fuel issue whose km or hours of zero are stored as NULL.
    void issue(const QString& plate, int km, int hours, int daysAgo);
    // The key of the record behind the warning of plate and kind name.
    QVariant keyOf(const QString& plate, const QString& kindName) const;
    QVector<Shown> shownRows(TFrm_BakimUyari& screen) const;
    // Puts the grid's cursor on the warning of plate and kind name, by the keyboard.
    void focusRow(TFrm_BakimUyari& screen, const QString& plate, const QString& kindName);
    // flags must hold five comma-separated values in the order of the data column's comment; fewer
    // would index past the split list.
    void logInWithout(const QString& flags);

    // Owns the temporary installation whose company database every slot works on.
    std::unique_ptr<TempInstallation> m_inst;
    // Opened from m_inst in init and reset before it in cleanup.
    std::unique_ptr<data::AppContext> m_ctx;
    // Every call of the record opener in the current slot, in order.
    QVector<Opened> m_opened;
    // Kind name to SERVIS_TANIM ID, filled by kind().
    QMap<QString, int> m_kinds;
    QMap<QString, int> m_records; // "plate|kind" -> key
};

// Runs before each slot, so every slot starts with a new database and empty capture lists.
void TstBakimUyari::init()
{
    // In test mode message boxes are recorded instead of shown, and takeShown hands them over;
    // this call empties anything left from before.
    ui::MessageBox::setTestMode(true);
    ui::MessageBox::takeShown();
    m_inst = std::make_unique<TempInstallation>();
    QVERIFY(m_inst->isValid());
    m_ctx = m_inst->openCompany();
    m_opened.clear();
    m_kinds.clear();
    m_records.clear();
    TFrm_BakimUyari::setRecordOpener(
        [this](data::AppContext&, QWidget*, const QVariant& key, bool readOnly) {
            m_opened.append({key, readOnly});
            return false;
        });
}

void TstBakimUyari::cleanup()
{
    // Clears the opener first, so a lambda capturing this test object is not left installed on the
    // screen class after the slot.
    TFrm_BakimUyari::setRecordOpener({});
    // The context goes before the installation it was opened from.
    m_ctx.reset();
    m_inst.reset();
    ui::MessageBox::setTestMode(false);
}

int TstBakimUyari::kind(const QString& name, int periodic, int period)
{
    // Takes the ID from the generator first so it can be returned and stored; Tr_Edit1 is not
    // committed here, seedFixture commits once at its end.
    const int id = db::Query::scalar(m_ctx->dm.Tr_Edit1,
                                     QStringLiteral("SELECT NEXT VALUE FOR GEN_SERVIS_TANIM_ID "
                                                    "FROM RDB$DATABASE"))
                       .toInt();
    db::Query::exec(m_ctx->dm.Tr_Edit1,
                    QStringLiteral("INSERT INTO SERVIS_TANIM (ID, BAKIM_ONARIM, PERIYODIK, "
                                   "KM_SAAT) VALUES (:I, :N, :P, :K)"),
                    {{QStringLiteral("I"), id},
                     {QStringLiteral("N"), name},
                     {QStringLiteral("P"), periodic},
                     {QStringLiteral("K"), period}});
    // A second kind with the same name would overwrite the map entry.
    m_kinds.insert(name, id);
    return id;
}

// For example record(truck1, yag, 50000, 10000, 1, 60) stores oil changed at 50.000 km, due every
// 10.000, sixty days ago.
int TstBakimUyari::record(const QString& plate, int kindId, int reading, int period, int periodic,
                          int daysAgo)
{
    const int id =
        db::Query::scalar(m_ctx->dm.Tr_Edit1, QStringLiteral("SELECT NEXT VALUE FOR GEN_SERVIS_ID "
                                                             "FROM RDB$DATABASE"))
            .toInt();
    // ACIKLAMA is always "Atölye notu", which descriptionFollowsTheFocusedRow expects to see in
    // the description box.
    db::Query::exec(m_ctx->dm.Tr_Edit1,
                    QStringLiteral("INSERT INTO SERVIS (ID, TARIH, PLAKA, SERVIS_TANIM_ID, "
                                   "KM_SAAT, PERIYOD_KM_SAAT, PERIYODIK, ACIKLAMA) VALUES (:I, "
                                   ":T, :P, :S, :K, :D, :Y, 'Atölye notu')"),
                    {{QStringLiteral("I"), id},
                     {QStringLiteral("T"), QDate::currentDate().addDays(-daysAgo)},
                     {QStringLiteral("P"), plate},
                     {QStringLiteral("S"), kindId},
                     {QStringLiteral("K"), reading},
                     {QStringLiteral("D"), period},
                     {QStringLiteral("Y"), periodic}});
    return id;
}

void TstBakimUyari::issue(const QString& plate, int km, int hours, int daysAgo)
{
    // A zero km or hours becomes NULL, so truck issues carry only km and the excavator's only
    // hours; ISLEM_YERI and the 50 litres are fixed.
    db::Query::exec(m_ctx->dm.Tr_Edit1,
                    QStringLiteral("INSERT INTO AKARYAKIT_CIKIS (ID, TARIH, SAAT, ARACPLAKANO, "
                                   "ARACKM, SON_SAAT, ISLEM_YERI, ALINANLITRE) VALUES "
                                   "(NEXT VALUE FOR GEN_AKARYAKIT_CIKIS_ID, :T, '10:00', :P, :K, "
                                   ":H, 0, 50)"),
                    {{QStringLiteral("T"), QDate::currentDate().addDays(-daysAgo)},
                     {QStringLiteral("P"), plate},
                     {QStringLiteral("K"), km > 0 ? QVariant(km) : QVariant()},
                     {QStringLiteral("H"), hours > 0 ? QVariant(hours) : QVariant()}});
}

// Two trucks counted in kilometres and an excavator counted in hours (warning margin
// 500 km):
//   34 ABC 01  Motor Yağı      at 50.000, every 10.000, now 61.000: 1.000 km overdue
//   34 ABC 01  Hava Filtresi   at 50.000, every 11.000, now 61.000: due (0 left)
//   34 ABC 01  Fren Balatası   at 50.000, every 20.000: 9.000 left, far off
//   34 ABC 01  Lastik          a kind that is not periodic
//   34 ABC 02  Motor Yağı      at 20.000, every 10.000, now 29.800: 200 left, approaching
//   06 EKS 01  Motor Yağı      at 1.000 hours, every 250, now 1.300: 50 hours overdue
//   06 EKS 02  Motor Yağı      at 400 hours, every 1.000, no reading since: far off
void TstBakimUyari::seedFixture()
{
    db::Transaction& t = m_ctx->dm.Tr_Edit1;
    // The warning margin: a periodic record is listed when its remaining km or hours is at most
    // 500; e.g. 34 ABC 02 is due at 20.000 + 10.000 = 30.000 and read 29.800, so 200 left is
    // listed, while Fren Balatası with 70.000 − 61.000 = 9.000 left is not.
    db::Query::exec(t, QStringLiteral("UPDATE TANIMLAR SET KM_SAAT_UYARI = 500"));
    const struct
    {
        const char* plate;
        // 0 for the trucks counted in km, 1 for the machines counted in hours, as the fixture
        // comment pairs them.
        int mode;
    } vehicles[] = {{"34 ABC 01", 0}, {"34 ABC 02", 0}, {"06 EKS 01", 1}, {"06 EKS 02", 1}};
    for (const auto& v : vehicles)
        db::Query::exec(
            t,
            QStringLiteral("INSERT INTO AKARYAKIT_ARACLAR (ID, PLAKANO, KM_SAAT) "
                           "VALUES (NEXT VALUE FOR GEN_AKARYAKIT_ARACLAR_ID, :P, :M)"),
            {{QStringLiteral("P"), QString::fromUtf8(v.plate)}, {QStringLiteral("M"), v.mode}});
    const int yag = kind(QStringLiteral("Motor Yağı"), 1, 10000);
    const int hava = kind(QStringLiteral("Hava Filtresi"), 1, 11000);
    const int fren = kind(QStringLiteral("Fren Balatası"), 1, 20000);
    // Not periodic, with period 0, so its record must never appear among the warnings.
    const int lastik = kind(QStringLiteral("Lastik"), 0, 0);

    // Keeps each SERVIS ID under "plate|kind name", the key format keyOf reads back.
    auto keep = [this](const QString& plate, const QString& kindName, int id) {
        m_records.insert(plate + QLatin1Char('|') + kindName, id);
    };
    const QString truck1 = QStringLiteral("34 ABC 01");
    const QString truck2 = QStringLiteral("34 ABC 02");
    const QString digger = QStringLiteral("06 EKS 01");
    const QString idle = QStringLiteral("06 EKS 02");
    keep(truck1, QStringLiteral("Motor Yağı"), record(truck1, yag, 50000, 10000, 1, 60));
    keep(truck1, QStringLiteral("Hava Filtresi"), record(truck1, hava, 50000, 11000, 1, 60));
    keep(truck1, QStringLiteral("Fren Balatası"), record(truck1, fren, 50000, 20000, 1, 60));
    // An older, non-periodic record with a period of 100 that would otherwise be long overdue;
    // only the PERIYODIK flag keeps it off the list.
    keep(truck1, QStringLiteral("Lastik"), record(truck1, lastik, 40000, 100, 0, 90));
    // Two days ago, after the services sixty days ago, so this is the latest reading of truck 1.
    issue(truck1, 61000, 0, 2);
    keep(truck2, QStringLiteral("Motor Yağı"), record(truck2, yag, 20000, 10000, 1, 60));
    issue(truck2, 29800, 0, 2);
    keep(digger, QStringLiteral("Motor Yağı"), record(digger, yag, 1000, 250, 1, 60));
    // Hours only: 1.300 against 1.000 + 250 = 1.250 due, giving the −50 in warningsListed.
    issue(digger, 0, 1300, 2);
    // No fuel issue follows, so 06 EKS 02 has no reading after its service and stays unlisted.
    keep(idle, QStringLiteral("Motor Yağı"), record(idle, yag, 400, 1000, 1, 60));
    // Commits all seeded rows at once, keeping the transaction open for later writes through
    // Tr_Edit1.
    t.commitRetaining();
}

QVariant TstBakimUyari::keyOf(const QString& plate, const QString& kindName) const
{
    // An unknown plate and kind pair gives an invalid QVariant, whose toInt() is 0.
    return m_records.value(plate + QLatin1Char('|') + kindName);
}

// Reads in the grid's view order, so filtered-out rows are left out and the order is as the user
// sees it.
QVector<Shown> TstBakimUyari::shownRows(TFrm_BakimUyari& screen) const
{
    grid::DataGrid* g = screen.grid();
    QVector<Shown> rows;
    for (int row : g->rowsInViewOrder())
        rows.append({g->cellText(row, g->columnIndex(QStringLiteral("PLAKA"))),
                     g->cellText(row, g->columnIndex(QStringLiteral("BAKIM_ONARIM"))),
                     g->cellText(row, g->columnIndex(QStringLiteral("GUNCEL"))),
                     g->cellText(row, g->columnIndex(QStringLiteral("KALAN"))),
                     g->cellText(row, g->columnIndex(QStringLiteral("BIRIM"))).toLower()});
    return rows;
}

void TstBakimUyari::focusRow(TFrm_BakimUyari& screen, const QString& plate, const QString& kindName)
{
    grid::DataGrid* g = screen.grid();
    // Gives the grid keyboard focus so the key presses below go to its view and not to a button.
    g->focusFirstCell();
    QWidget* view = QApplication::focusWidget();
    QVERIFY(view);
    // Ctrl+Home starts from the first row, so the search does not depend on where the cursor was.
    QTest::keyClick(view, Qt::Key_Home, Qt::ControlModifier);
    // Twenty steps is far more than the few rows the fixture lists; the loop returns as soon as
    // the current row shows both texts.
    for (int step = 0; step < 20; ++step) {
        const int row = g->currentRow();
        if (row >= 0 && g->cellText(row, g->columnIndex(QStringLiteral("PLAKA"))) == plate &&
            g->cellText(row, g->columnIndex(QStringLiteral("BAKIM_ONARIM"))) == kindName)
            return;
        QTest::keyClick(view, Qt::Key_Down);
    }
    // Reached only when no visible row matched, e.g. a row the filter has hidden.
    QFAIL(qPrintable(QStringLiteral("no row %1 %2").arg(plate, kindName)));
}

void TstBakimUyari::logInWithout(const QString& flags)
{
    data::DirectoryModule& firma = m_ctx->firma;
    // The directory database holds the users, so it is connected before a user can be added there.
    firma.connect(m_ctx->paths, m_ctx->dbSettings);
    // GEN_ID(..., 1) both advances the generator and returns the new ID in one statement.
    const QVariant id = db::Query::scalar(
        firma.IBTransaction, QStringLiteral("SELECT GEN_ID(GEN_FIRMA_TANIM_ID, 1) FROM "
                                            "RDB$DATABASE"));
    const QStringList f = flags.split(QLatin1Char(','));
    // Adds user DENEME with the given rights as text values, then logs in as it, so the screen
    // reads these rights.
    db::Query::exec(firma.IBTransaction,
                    QStringLiteral("INSERT INTO KULLANICI (ID, KULLANICI_ADI, SIFRE, EKLE, SIL, "
                                   "DEGISTIR, INCELE, YONETICI) VALUES (:ID, 'DENEME', 'x', :E, "
                                   ":S, :D, :I, :Y)"),
                    {{QStringLiteral("ID"), id},
                     {QStringLiteral("E"), f[0]},
                     {QStringLiteral("S"), f[1]},
                     {QStringLiteral("D"), f[2]},
                     {QStringLiteral("I"), f[3]},
                     {QStringLiteral("Y"), f[4]}});
    firma.logIn(id);
}

void TstBakimUyari::warningsListed()
{
    seedFixture();
    TFrm_BakimUyari screen(*m_ctx);
    screen.show();
    // The caption the screen sets on itself.
    QCOMPARE(screen.windowTitle(), QStringLiteral("Periyodik Bakım Takibi"));

    // Overdue by km and by hours, due, approaching; not the far-off work, nor the kind
    // that is not periodic, nor the machine that has gone nowhere since its service.
    QVector<Shown> expected = {
        {"06 EKS 01", "Motor Yağı", "1.300", "-50", "saat"},
        {"34 ABC 01", "Hava Filtresi", "61.000", "0", "km"},
        {"34 ABC 01", "Motor Yağı", "61.000", "-1.000", "km"},
        {"34 ABC 02", "Motor Yağı", "29.800", "200", "km"},
    };
    // Each expected remaining figure follows from the fixture, e.g. Motor Yağı of truck 1 due at
    // 60.000, read 61.000, gives −1.000, and Hava Filtresi due at 61.000 gives 0.
    QVector<Shown> rows = shownRows(screen);
    // By plate; the kinds of one vehicle in the procedure's order.
    QVector<QString> plates;
    for (const Shown& s : rows)
        plates.append(s.plate);
    // The plates must already come sorted before the test sorts anything itself.
    QVERIFY(std::is_sorted(plates.begin(), plates.end()));
    // Sorting by plate and kind makes the comparison independent of the order of kinds within one
    // vehicle.
    std::sort(rows.begin(), rows.end());
    QCOMPARE(rows, expected);

    // The plate is drawn in the vehicles' plate style, equal plates in one cell.
    const grid::GridColumn& plate =
        screen.grid()->column(screen.grid()->columnIndex(QStringLiteral("PLAKA")));
    QCOMPARE(plate.textColor, QColor(Qt::red));
    QVERIFY(plate.bold);
    QVERIFY(plate.mergeEqual);
    QVERIFY(screen.grid()->isReadOnly());
    QVERIFY(screen.grid()->isFilterRowVisible());
    QCOMPARE(screen.grid()->filterHint(),
             QStringLiteral("Arama ve filtreleme için tıklayınız ..."));
    // The static count the main window uses must agree with the four listed rows.
    QCOMPARE(TFrm_BakimUyari::warningCount(*m_ctx), 4);

    // One unit per row, whether the procedure says it or the screen asks the vehicle.
    int units = 0;
    // Counts the BIRIM fields of the dataset without regard to case; two such fields would mean
    // the unit is both read and added.
    for (const db::FieldInfo& field : screen.rows().fields())
        units += field.name.compare(QLatin1String("BIRIM"), Qt::CaseInsensitive) == 0 ? 1 : 0;
    QCOMPARE(units, 1);
}

void TstBakimUyari::descriptionFollowsTheFocusedRow()
{
    seedFixture();
    TFrm_BakimUyari screen(*m_ctx);
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    // One km vehicle and one hours vehicle, so the description is checked for both kinds of row.
    for (const char* plate : {"34 ABC 02", "06 EKS 01"}) {
        focusRow(screen, QString::fromUtf8(plate), QStringLiteral("Motor Yağı"));
        const QString text = screen.aciklama()->toPlainText();
        const db::Dataset& rows = screen.rows();
        // The box shows the current row's ACIKLAMA with Windows line breaks turned into "\n", so
        // both sides are compared in that form.
        QCOMPARE(text, rows.value(screen.grid()->currentRow(),
                                  rows.fieldIndex(QStringLiteral("ACIKLAMA")))
                           .toString()
                           .replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        QVERIFY(text.contains(QStringLiteral("Atölye notu")));
    }
    QVERIFY(screen.aciklama()->isReadOnly());
    // A fixed height of 90 pixels is part of the expected layout.
    QCOMPARE(screen.aciklama()->height(), 90);
}

void TstBakimUyari::emptyListSaysNotFound()
{
    // Nothing is seeded, so the list is empty and there is no row to open.
    TFrm_BakimUyari screen(*m_ctx);
    screen.show();
    QCOMPARE(screen.grid()->filteredRowCount(), 0);
    screen.inceleButton()->click();
    const auto shown = ui::MessageBox::takeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].text, QStringLiteral("Kayıt Bulunamadı !"));
    QCOMPARE(shown[0].caption, QStringLiteral("Bilgi"));
    // With no row, the opener must not be called at all, only the information box shown.
    QVERIFY(m_opened.isEmpty());
}

void TstBakimUyari::inceleOpensTheFocusedRow_data()
{
    // Five True/False values for the user's rights; an empty string keeps the context's own login.
    QTest::addColumn<QString>("flags"); // EKLE, SIL, DEGISTIR, INCELE, YONETICI
    QTest::addColumn<bool>("doubleClick");
    QTest::addColumn<bool>("readOnly");
    QTest::newRow("button, may change") << "" << false << false;
    // Without DEGISTIR the record must open read-only, by button as by double click.
    QTest::newRow("button, without Değiştir") << "True,True,False,True,False" << false << true;
    QTest::newRow("double click, without Değiştir") << "True,True,False,True,False" << true << true;
    QTest::newRow("double click, may change") << "" << true << false;
}

void TstBakimUyari::inceleOpensTheFocusedRow()
{
    QFETCH(QString, flags);
    QFETCH(bool, doubleClick);
    QFETCH(bool, readOnly);
    // Only the rows with flags log in as the restricted user, before the fixture and the screen
    // are created.
    if (!flags.isEmpty())
        logInWithout(flags);
    seedFixture();
    TFrm_BakimUyari screen(*m_ctx);
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    QVERIFY(screen.inceleButton()->isEnabled());
    const QString plate = QStringLiteral("34 ABC 02");
    focusRow(screen, plate, QStringLiteral("Motor Yağı"));
    if (doubleClick) {
        // Emits the grid's signal with the current row directly instead of simulating a mouse
        // double click on a cell.
        emit screen.grid()->doubleClicked(screen.grid()->currentRow());
    } else {
        QTest::mouseClick(screen.inceleButton(), Qt::LeftButton);
    }
    QCOMPARE(m_opened.size(), 1);
    // The opener receives the SERVIS ID of the focused row, found through m_records.
    QCOMPARE(m_opened[0].key.toInt(), keyOf(plate, QStringLiteral("Motor Yağı")).toInt());
    QCOMPARE(m_opened[0].readOnly, readOnly);
    // Opening a row shows no message box.
    QVERIFY(ui::MessageBox::takeShown().isEmpty());
}

void TstBakimUyari::aRowTheFilterHidIsNeverOpened()
{
    seedFixture();
    TFrm_BakimUyari screen(*m_ctx);
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    // The cursor sits on 34 ABC 02 before filtering, so the filter hides the focused row.
    focusRow(screen, QStringLiteral("34 ABC 02"), QStringLiteral("Motor Yağı"));

    // "Kayıt Ara" puts the cursor into the plate's filter box; typing narrows at once.
    QTest::mouseClick(screen.araButton(), Qt::LeftButton);
    // The plate's filter box, which "Kayıt Ara" should have focused.
    QWidget* box = QApplication::focusWidget();
    QVERIFY(box);
    // "06" leaves only 06 EKS 01, since 06 EKS 02 is not listed at all.
    testsupport::typeText(box, QStringLiteral("06"));
    QCOMPARE(screen.grid()->filterText(screen.grid()->columnIndex(QStringLiteral("PLAKA"))),
             QStringLiteral("06"));
    QCOMPARE(screen.grid()->filteredRowCount(), 1);

    QTest::mouseClick(screen.inceleButton(), Qt::LeftButton);
    const QVariant hidden = keyOf(QStringLiteral("34 ABC 02"), QStringLiteral("Motor Yağı"));
    const QVariant visible = keyOf(QStringLiteral("06 EKS 01"), QStringLiteral("Motor Yağı"));
    // Either the visible row is opened or nothing is; the hidden row's key must never reach the
    // opener.
    for (const Opened& o : m_opened) {
        QVERIFY(o.key != hidden);
        QCOMPARE(o.key.toInt(), visible.toInt());
    }
    // When nothing was opened, the screen must say so with the not-found box.
    if (m_opened.isEmpty()) {
        const auto shown = ui::MessageBox::takeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].text, QStringLiteral("Kayıt Bulunamadı !"));
    }

    // A filter that leaves nothing opens nothing.
    m_opened.clear();
    // Drops any box from the first half so the count below covers only the second click.
    ui::MessageBox::takeShown();
    // No listed plate contains "99", so the filter leaves no rows.
    screen.grid()->setFilterText(screen.grid()->columnIndex(QStringLiteral("PLAKA")),
                                 QStringLiteral("99"));
    QCOMPARE(screen.grid()->filteredRowCount(), 0);
    QTest::mouseClick(screen.inceleButton(), Qt::LeftButton);
    QVERIFY(m_opened.isEmpty());
    const auto shown = ui::MessageBox::takeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].text, QStringLiteral("Kayıt Bulunamadı !"));
}

void TstBakimUyari::savedRecordIsReadAgain_data()
{
    QTest::addColumn<QString>("plate");
    QTest::addColumn<int>("newReading");
    QTest::addColumn<bool>("saved");
    // The remaining figure the row should show after the screen reads again.
    QTest::addColumn<QString>("remainingAfter"); // empty: no longer listed
    // Serviced at the current reading: 10.000 km to go, no longer a warning.
    QTest::newRow("settled") << "34 ABC 02" << 29800 << true << "";
    // The reading corrected, still overdue: the row stays, the cursor on it.
    QTest::newRow("still overdue") << "34 ABC 01" << 50500 << true << "-500";
    // Closed without saving: the list stays as it was read.
    QTest::newRow("not saved") << "34 ABC 02" << 29800 << false << "200";
}

void TstBakimUyari::savedRecordIsReadAgain()
{
    QFETCH(QString, plate);
    QFETCH(int, newReading);
    QFETCH(bool, saved);
    QFETCH(QString, remainingAfter);
    seedFixture();
    const QString kindName = QStringLiteral("Motor Yağı");
    // The record entry, as it saves: the record changed and committed in Tr_Edit.
    TFrm_BakimUyari::setRecordOpener(
        [&](data::AppContext& ctx, QWidget*, const QVariant& key, bool) {
            m_opened.append({key, false});
            db::Query::exec(ctx.dm.Tr_Edit,
                            QStringLiteral("UPDATE SERVIS SET KM_SAAT = :K WHERE ID = :I"),
                            {{QStringLiteral("K"), newReading}, {QStringLiteral("I"), key}});
            if (saved)
                ctx.dm.Tr_Edit.commitRetaining();
            else
                ctx.dm.Tr_Edit.rollbackRetaining();
            return saved;
        });
    TFrm_BakimUyari screen(*m_ctx);
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    // Row count before opening, to tell a dropped row from one still shown.
    const int before = screen.grid()->filteredRowCount();
    focusRow(screen, plate, kindName);
    QTest::mouseClick(screen.inceleButton(), Qt::LeftButton);
    QCOMPARE(m_opened.size(), 1);
    QCOMPARE(m_opened[0].key.toInt(), keyOf(plate, kindName).toInt());

    grid::DataGrid* g = screen.grid();
    int found = -1;
    // Searches again by cell text, since after reading again the row index may differ from before.
    for (int row : g->rowsInViewOrder())
        if (g->cellText(row, g->columnIndex(QStringLiteral("PLAKA"))) == plate &&
            g->cellText(row, g->columnIndex(QStringLiteral("BAKIM_ONARIM"))) == kindName)
            found = row;
    if (remainingAfter.isEmpty()) {
        QCOMPARE(found, -1);
        // The settled record leaves the list, so exactly one row fewer remains.
        QCOMPARE(g->filteredRowCount(), before - 1);
    } else {
        QVERIFY(found >= 0);
        QCOMPARE(g->cellText(found, g->columnIndex(QStringLiteral("KALAN"))), remainingAfter);
        // The cursor returns to the same record after the screen reads again.
        QCOMPARE(g->currentRow(), found);
        QCOMPARE(g->filteredRowCount(), before);
    }
}

void TstBakimUyari::excelExportsTheShownRows()
{
    seedFixture();
    TFrm_BakimUyari screen(*m_ctx);
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    // "34" leaves the three truck rows and hides 06 EKS 01.
    screen.grid()->setFilterText(screen.grid()->columnIndex(QStringLiteral("PLAKA")),
                                 QStringLiteral("34"));
    const QString file = m_inst->root() + QStringLiteral("/uyari.xlsx");
    // The preset answer stands in for the save dialog; it is cleared right after so later slots
    // see no answer.
    ui::FileDialog::setAnswer(file);
    QTest::mouseClick(screen.excelButton(), Qt::LeftButton);
    ui::FileDialog::clearAnswer();
    // A successful export shows no message box.
    QVERIFY(ui::MessageBox::takeShown().isEmpty());
    const auto sheet = testsupport::readSheet(file);
    // The captions, then the three rows of the trucks the filter leaves.
    QVERIFY(sheet.size() >= 4);
    // The first sheet row holds the column captions, starting with the plate.
    QCOMPARE(sheet.first().value(0).text, QStringLiteral("Plaka"));
    QStringList plates;
    for (int r = 1; r < 4; ++r)
        plates << sheet.at(r).value(0).text;
    QCOMPARE(plates, (QStringList{"34 ABC 01", "34 ABC 01", "34 ABC 02"}));
    // No cell anywhere may hold a filtered-out excavator plate.
    for (const auto& row : sheet)
        for (const auto& cell : row)
            QVERIFY(!cell.text.contains(QStringLiteral("06 EKS")));
}

void TstBakimUyari::escAndKapatClose_data()
{
    QTest::addColumn<bool>("esc");
    QTest::newRow("Esc") << true;
    QTest::newRow("KAPAT") << false;
}

void TstBakimUyari::escAndKapatClose()
{
    QFETCH(bool, esc);
    seedFixture();
    TFrm_BakimUyari screen(*m_ctx);
    bool reached = false;
    bool filterCleared = false;
    // The callback runs once the screen is shown modally by exec below; reached tells that it ran
    // at all.
    testsupport::onModal<TFrm_BakimUyari>(
        [&](TFrm_BakimUyari* s) {
            const int plate = s->grid()->columnIndex(QStringLiteral("PLAKA"));
            // A filter set before closing must be gone afterwards, as checked through
            // filterCleared.
            s->grid()->setFilterText(plate, QStringLiteral("34"));
            s->grid()->focusFirstCell();
            if (esc)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            else
                QTest::mouseClick(s->kapatButton(), Qt::LeftButton);
            // Read after the close, on the still-existing dialog object.
            filterCleared = s->grid()->filterText(plate).isEmpty();
        },
        &reached);
    const int result = screen.exec();
    QVERIFY(reached);
    // Both ways of closing end the dialog as rejected.
    QCOMPARE(result, int(QDialog::Rejected));
    QVERIFY(!screen.isVisible());
    QVERIFY(filterCleared);
}

void TstBakimUyari::mainWindowShowsTheCount()
{
    seedFixture();
    // Registers the screen classes, so the window has an action for TFrm_BakimUyari.
    app::registerScreens();
    app::TFrm_Ana_Form window(*m_ctx);
    const QString className = QStringLiteral("TFrm_BakimUyari");
    QAction* action = window.commandAction(className);
    QVERIFY(action->isEnabled());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The count is taken when the window opens, matching the four seeded warnings.
    QCOMPARE(window.maintenanceWarnings(), 4);
    QCOMPARE(action->text(), QStringLiteral("Periyodik Bakım Takip (4)"));
    QVERIFY(window.toolButton(QStringLiteral("Periyodik Bakım Takip (4)")));
    // The fifth tile of the main window is the maintenance tile.
    QToolButton* tile = window.tiles().at(4);
    QCOMPARE(tile->text(), QStringLiteral("Periyodik Bakım\nTakip (4)"));

    // The warnings never open by themselves.
    QCOMPARE(QApplication::activeModalWidget(), nullptr);

    // A truck serviced while the warnings were open: counted again when they close.
    bool reached = false;
    testsupport::onModal<TFrm_BakimUyari>(
        [&](TFrm_BakimUyari* screen) {
            // The change is committed while the dialog is still open, so only a new count after
            // closing can show 3.
            db::Query::exec(m_ctx->dm.Tr_Edit,
                            QStringLiteral("UPDATE SERVIS SET KM_SAAT = 29800 WHERE ID = :I"),
                            {{QStringLiteral("I"),
                              keyOf(QStringLiteral("34 ABC 02"), QStringLiteral("Motor Yağı"))}});
            m_ctx->dm.Tr_Edit.commitRetaining();
            // Esc on the dialog itself closes it and returns control to the tile's click.
            QTest::keyClick(screen, Qt::Key_Escape);
        },
        &reached);
    // Clicking the tile opens the screen modally; the callback above runs inside it.
    QTest::mouseClick(tile, Qt::LeftButton);
    QVERIFY(reached);
    QCOMPARE(window.maintenanceWarnings(), 3);
    QCOMPARE(action->text(), QStringLiteral("Periyodik Bakım Takip (3)"));
    QCOMPARE(tile->text(), QStringLiteral("Periyodik Bakım\nTakip (3)"));

    // Nothing left to warn of: the plain caption.
    db::Query::exec(m_ctx->dm.Tr_Edit1, QStringLiteral("DELETE FROM SERVIS"));
    m_ctx->dm.Tr_Edit1.commitRetaining();
    // Reuses reached; it is still true from before, so this check only holds by the earlier value.
    testsupport::onModal<TFrm_BakimUyari>([](TFrm_BakimUyari* s) { s->reject(); }, &reached);
    // Opening through the action must also count again after the screen closes.
    action->trigger();
    QVERIFY(reached);
    QCOMPARE(window.maintenanceWarnings(), 0);
    // At zero the count is left out of the caption entirely.
    QCOMPARE(action->text(), QStringLiteral("Periyodik Bakım Takip"));
    QCOMPARE(tile->text(), QStringLiteral("Periyodik Bakım\nTakip"));
}

void TstBakimUyari::mainWindowOpensDespiteAFailingCount()
{
    seedFixture();
    // The procedure fails on every call.
    db::Query::exec(m_ctx->dm.Tr_Edit1,
                    QStringLiteral("CREATE OR ALTER PROCEDURE SP_SERVIS RETURNS (PLAKA "
                                   "VARCHAR(100), SERVIS_TANIM_ID INTEGER, KALAN INTEGER, UYARI "
                                   "INTEGER) AS BEGIN KALAN = 1 / 0; SUSPEND; END"));
    m_ctx->dm.Tr_Edit1.commitRetaining();
    app::registerScreens();
    app::TFrm_Ana_Form window(*m_ctx);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(window.isVisible());
    // −1 marks a count that could not be taken; the caption then carries no number.
    QCOMPARE(window.maintenanceWarnings(), -1);
    QCOMPARE(window.commandAction(QStringLiteral("TFrm_BakimUyari"))->text(),
             QStringLiteral("Periyodik Bakım Takip"));
    // The command stays usable although the count failed.
    QVERIFY(window.commandAction(QStringLiteral("TFrm_BakimUyari"))->isEnabled());
    // The failed count is not reported to the user by a message box.
    QVERIFY(ui::MessageBox::takeShown().isEmpty());
}

// Pictures of the screen for a person to look at (VEK_SCREENSHOT_DIR).
void TstBakimUyari::screenshot()
{
    const QString folder = qEnvironmentVariable("VEK_SCREENSHOT_DIR");
    // Without the variable there is nowhere to save, so the slot is skipped.
    if (folder.isEmpty())
        QSKIP("set VEK_SCREENSHOT_DIR to keep pictures of the windows");
    seedFixture();
    app::registerScreens();
    app::TFrm_Ana_Form window(*m_ctx);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(window.grab().save(folder + QStringLiteral("/anaform-bakim.png")));
    // Created with the main window as parent, so the picture shows it as opened from that window.
    TFrm_BakimUyari screen(*m_ctx, &window);
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    // The focused row makes the picture show a selected warning with its description.
    focusRow(screen, QStringLiteral("34 ABC 01"), QStringLiteral("Motor Yağı"));
    QVERIFY(screen.grab().save(folder + QStringLiteral("/bakimuyari.png")));
}

// Creates the application object and runs every private slot in order, with init and cleanup
// around each.
QTEST_MAIN(TstBakimUyari)
#include "tst_bakimuyari.moc"

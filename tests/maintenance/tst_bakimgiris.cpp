// The maintenance record entry with its parts and the maintenance list, over a real
// company database, driven offscreen.

#include <QAbstractItemView>
#include <QApplication>
#include <QPushButton>
#include <QScopeGuard>
#include <QtTest>

#include <algorithm>
#include <functional>

#include "data/AppContext.h"
#include "db/Database.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "grid/DataGrid.h"
#include "grid/DatasetModel.h"
#include "maintenance/MaintenanceRecordEntry.h"
#include "maintenance/TFrm_BakimListesi.h"
#include "maintenance/TFrm_Bakim_Ekle.h"
#include "masterdata/TFrmAkaryakit_Araclar.h"
#include "support/TempDb.h"
#include "support/TempInstallation.h"
#include "support/Typing.h"
#include "ui/CheckBox.h"
#include "ui/DateBox.h"
#include "ui/LookupCombo.h"
#include "ui/MessageBox.h"
#include "ui/NumberBox.h"
#include "ui/TextBox.h"

using maintenance::TFrm_Bakim_Ekle;
using maintenance::TFrm_BakimListesi;
using testsupport::TempInstallation;

namespace {

// Both plates are inserted by init into AKARYAKIT_ARACLAR, the Truck with KM_SAAT 0 and the
// Excavator with KM_SAAT 1; every test chooses the plate by this display text.
const QString Truck = QStringLiteral("34 KMY 101");
const QString Excavator = QStringLiteral("06 EKS 202");
// Counted in entryFlows: it must be shown exactly once when the steps end with "İptal" or Esc
// after something was done, and never otherwise; opensWithTheListClosed allows no other message.
const QString Question = QStringLiteral("Yapılan değişiklikler kaydedilmedi. Vazgeçilsin mi ?");
// Expected as the first message, with caption "Uyarı", when "Kaydet" is clicked before a plate is
// chosen.
const QString PlateMissing = QStringLiteral("\"Araç Plaka No\" Bölümünü Boş Bıraktınız!");

} // namespace

// Each slot runs on a fresh installation and company database made by init and dropped by cleanup,
// so no slot sees rows another one wrote.
class TestBakimGiris : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void entryFlows_data();
    void entryFlows();
    void nextDueAfterEachSave_data();
    void nextDueAfterEachSave();
    void periodOfferedFromKind_data();
    void periodOfferedFromKind();
    void requiredPlate();
    void tabOrderAndStart();
    void kindDroppedDownWithoutChoiceIsZero();
    void partDeletedWithoutRereadingAGoneRow();
    void partRowWithoutPartIsShown();
    void partCellsTypedWithTheKeyboard();
    void partButtonsKeepWhatIsTyped();
    void commitsOnlyItsOwnRows();
    void vehicleAddedIsPutIntoTheRecord();
    void plateChangeReachesEveryPartRow();
    void opensWithTheListClosed();
    void readOnlyForUserWithoutChangeRight();
    void listFilters_data();
    void listFilters();
    void listRereadsTheSavedRowAlone();
    void grabScreens();

private:
    // The helpers insert rows through Tr_Edit1 and commit them before any window opens; each
    // returns the new row's generator id.
    int kind(const QString& name, int periodic, int period);
    int part(const QString& name, double price);
    int record(const QString& plate, int kindId, int km, int period, const QDate& date);
    // Reads rows through a connection of its own, apart from the application's transactions.
    QVector<QVariantList> committed(const QString& sql) const;
    // Writes the key of the item shown as text through the combo's binding, as if the clerk had
    // picked it.
    void choose(ui::LookupCombo* box, const QString& text);
    // Sets a cell of the parts grid as the cell editor hands in its value.
    void setCell(TFrm_Bakim_Ekle* w, int viewRow, const QString& field, const QVariant& value);

    // Owns the temporary installation; m_ctx is opened on it and must be released first, which is
    // the order cleanup keeps.
    std::unique_ptr<TempInstallation> m_inst;
    std::unique_ptr<data::AppContext> m_ctx;
    // Ids of the two maintenance kinds and the two parts made in init; the tests pass them as kind
    // and part keys.
    int m_periodic = 0, m_repair = 0, m_filter = 0, m_oil = 0;
};

void TestBakimGiris::init()
{
    // In test mode the boxes are gathered for takeShown, and answers queued with enqueueAnswer are
    // given to the questions.
    ui::MessageBox::setTestMode(true);
    // Drops messages left over from an earlier slot, so each slot's counts start at zero.
    ui::MessageBox::takeShown();
    m_inst = std::make_unique<TempInstallation>();
    QVERIFY(m_inst->isValid());
    m_ctx = m_inst->openCompany();
    // The second value goes into KM_SAAT, so the Truck row stores 0 and the Excavator row stores
    // 1.
    for (const auto& [plate, mode] : {std::pair{Truck, 0}, std::pair{Excavator, 1}})
        db::Query::exec(m_ctx->dm.Tr_Edit1,
                        QStringLiteral("INSERT INTO AKARYAKIT_ARACLAR (ID, PLAKANO, KM_SAAT) "
                                       "VALUES (NEXT VALUE FOR GEN_AKARYAKIT_ARACLAR_ID, :P, :M)"),
                        {{QStringLiteral("P"), plate}, {QStringLiteral("M"), mode}});
    // Commits while keeping Tr_Edit1 open, so the later helpers can go on using the same
    // transaction.
    m_ctx->dm.Tr_Edit1.commitRetaining();
    // One periodic kind with a period of 10000 and one non-periodic kind with period 0;
    // periodOfferedFromKind relies on the 10000.
    m_periodic = kind(QStringLiteral("Periyodik Bakım 10.000"), 1, 10000);
    m_repair = kind(QStringLiteral("Fren Tamiri"), 0, 0);
    // These prices are what the entry offers when a part is chosen, seen in entryFlows as "Yağ
    // Filtresi:120" and "Motor Yağı:850.5".
    m_filter = part(QStringLiteral("Yağ Filtresi"), 120);
    m_oil = part(QStringLiteral("Motor Yağı"), 850.5);
}

void TestBakimGiris::cleanup()
{
    // The context goes before the installation it was opened on; test mode is then switched off
    // for any code that runs after.
    m_ctx.reset();
    m_inst.reset();
    ui::MessageBox::setTestMode(false);
}

int TestBakimGiris::kind(const QString& name, int periodic, int period)
{
    // The generator is read first so the id is known before the insert and can be returned to the
    // caller.
    const int id = db::Query::scalar(m_ctx->dm.Tr_Edit1,
                                     QStringLiteral("SELECT NEXT VALUE FOR GEN_SERVIS_TANIM_ID "
                                                    "FROM RDB$DATABASE"))
                       .toInt();
    db::Query::exec(
        m_ctx->dm.Tr_Edit1,
        QStringLiteral("INSERT INTO SERVIS_TANIM (ID, BAKIM_ONARIM, PERIYODIK, KM_SAAT) "
                       "VALUES (:I, :N, :P, :K)"),
        {{QStringLiteral("I"), id},
         {QStringLiteral("N"), name},
         {QStringLiteral("P"), periodic},
         {QStringLiteral("K"), period}});
    // commitRetaining makes the kind visible to the entry's lookup combo while Tr_Edit1 stays
    // usable.
    m_ctx->dm.Tr_Edit1.commitRetaining();
    return id;
}

int TestBakimGiris::part(const QString& name, double price)
{
    // Same scheme as kind: the id comes from GEN_PARCALAR_ID, then the row is inserted and
    // committed.
    const int id = db::Query::scalar(m_ctx->dm.Tr_Edit1,
                                     QStringLiteral("SELECT NEXT VALUE FOR GEN_PARCALAR_ID "
                                                    "FROM RDB$DATABASE"))
                       .toInt();
    db::Query::exec(
        m_ctx->dm.Tr_Edit1,
        QStringLiteral("INSERT INTO PARCALAR (ID, PARCA_ADI, TUTAR) VALUES (:I, :N, :T)"),
        {{QStringLiteral("I"), id}, {QStringLiteral("N"), name}, {QStringLiteral("T"), price}});
    m_ctx->dm.Tr_Edit1.commitRetaining();
    return id;
}

int TestBakimGiris::record(const QString& plate, int kindId, int km, int period, const QDate& date)
{
    // The record's id is returned so edit cases can pass it as the key to runMaintenanceRecord or
    // openMaintenanceRecord.
    const int id =
        db::Query::scalar(m_ctx->dm.Tr_Edit1, QStringLiteral("SELECT NEXT VALUE FOR GEN_SERVIS_ID "
                                                             "FROM RDB$DATABASE"))
            .toInt();
    // PERIYODIK is derived from the period: record(Truck, m_repair, 5000, 0, ...) stores 0, and
    // any period above zero stores 1. SONRAKI_KM_SAAT is left unset here.
    db::Query::exec(
        m_ctx->dm.Tr_Edit1,
        QStringLiteral("INSERT INTO SERVIS (ID, TARIH, PLAKA, SERVIS_TANIM_ID, KM_SAAT, "
                       "PERIYOD_KM_SAAT, PERIYODIK) VALUES (:I, :D, :P, :S, :K, :R, "
                       ":Y)"),
        {{QStringLiteral("I"), id},
         {QStringLiteral("D"), date},
         {QStringLiteral("P"), plate},
         {QStringLiteral("S"), kindId},
         {QStringLiteral("K"), km},
         {QStringLiteral("R"), period},
         {QStringLiteral("Y"), period > 0 ? 1 : 0}});
    m_ctx->dm.Tr_Edit1.commitRetaining();
    return id;
}

QVector<QVariantList> TestBakimGiris::committed(const QString& sql) const
{
    // commitsOnlyItsOwnRows expects a row that is only posted in Tr_Edit not to show up here, so
    // the tests use this helper to see what was committed.
    return testsupport::committedRows(testsupport::embeddedParams(m_inst->companyDatabase()), sql);
}

void TestBakimGiris::choose(ui::LookupCombo* box, const QString& text)
{
    // findText matches the display text; the QVERIFY2 message names the missing text. A failure
    // returns from this helper only, and the caller's steps go on.
    const int i = box->findText(text);
    QVERIFY2(i >= 0, qPrintable(text));
    box->binding()->write(box->keyAt(i));
}

void TestBakimGiris::setCell(TFrm_Bakim_Ekle* w, int viewRow, const QString& field,
                             const QVariant& value)
{
    // A columnIndex below zero means the grid has no such field; the check stops the helper before
    // an invalid index is built.
    grid::DataGrid* g = w->parts();
    const int column = g->columnIndex(field);
    QVERIFY(column >= 0);
    // Goes through the model's setData with EditRole, as a cell editor commits its value, so the
    // entry's reactions to a new part or amount run the same way.
    QVERIFY(g->model()->setData(g->model()->index(viewRow, column), value, Qt::EditRole));
}

// The steps a clerk takes in the entry, one letter each:
//   P plate (truck), K periodic kind, R repair kind, m km 10.000 typed, p period 5.000 typed
//   A "Parça Ekle", f part "Yağ Filtresi" into the last row, o part "Motor Yağı",
//   t amount 99 into the last row, q quantity 2, e amount 77 typed into the last row's
//   cell editor and left open, D "Parça Sil" (Yes) on the focused row,
//   S "Kaydet", C "İptal" (Yes), E Esc (Yes), k km retyped and "Kaydet" straight from it
// and what is committed: records, part rows as "part:amount" (no part: "-"), the grid's
// footer (count and sum) as last seen.
void TestBakimGiris::entryFlows_data()
{
    // Each row is either a new record (edit false) or one made with record(Truck, periodic, 5000,
    // 10000, 2026-01-05) and opened for change.
    QTest::addColumn<bool>("edit");
    QTest::addColumn<QString>("steps");
    QTest::addColumn<int>("records");
    QTest::addColumn<QStringList>("parts");
    QTest::addColumn<QString>("footer");

    // Plate, repair kind, km typed, saved: one record, no part rows, and an empty footer of count
    // 0 and sum 0,00.
    QTest::newRow("new, saved") << false << "PRmS" << 1 << QStringList() << "0; 0,00";
    QTest::newRow("new, part chosen offers its price")
        << false << "PKAfS" << 1 << QStringList{"Yağ Filtresi:120"} << "1; 120,00";
    QTest::newRow("new, amount typed before the part: shown and saved")
        << false << "PKAtS" << 1 << QStringList{"-:99"} << "1; 99,00";
    QTest::newRow("new, amount typed then part chosen keeps the amount")
        << false << "PKAtfS" << 1 << QStringList{"Yağ Filtresi:99"} << "1; 99,00";
    QTest::newRow("new, part changed follows the offered price")
        << false << "PKAfoS" << 1 << QStringList{"Motor Yağı:850.5"} << "1; 850,50";
    // Traced: row 1 gets the filter, row 2 gets oil with quantity 2, row 3 gets only amount 99,
    // and D deletes the focused row, which is the third. Newest first that leaves oil then filter,
    // and the footer sums TUTAR as 850,50 + 120,00 = 970,50: the quantity does not multiply the
    // stored amount.
    QTest::newRow("new, three parts, one removed")
        << false << "PKAfAoqAtDS" << 1 << QStringList{"Motor Yağı:850.5", "Yağ Filtresi:120"}
        << "2; 970,50";
    // The footer is read before the click and still shows 120,00, but the stored amount is 77:
    // "Kaydet" takes the value from the editor that is still open.
    QTest::newRow("new, part row still being edited when Kaydet")
        << false << "PKAfeS" << 1 << QStringList{"Yağ Filtresi:77"} << "1; 120,00";
    // The km is retyped without leaving the field, yet the stored KM_SAAT must be 12345.
    QTest::newRow("new, Kaydet straight from the km field")
        << false << "PRk" << 1 << QStringList() << "0; 0,00";
    // After "İptal" is answered Yes, nothing is committed; the footer is the one read just before
    // the click.
    QTest::newRow("new, İptal") << false << "PKAfC" << 0 << QStringList() << "1; 120,00";
    QTest::newRow("new, Esc") << false << "PKAfE" << 0 << QStringList() << "1; 120,00";
    // "E" alone is the untouched window: no question must be asked and nothing is saved.
    QTest::newRow("new, Esc untouched") << false << "E" << 0 << QStringList() << "0; 0,00";
    // Editing: the added part row is committed and carries the record's plate, Truck.
    QTest::newRow("edit, part added and saved")
        << true << "AoS" << 1 << QStringList{"Motor Yağı:850.5"} << "1; 850,50";
    // The km change and the added part are both dropped, but the record made before the window
    // opened stays, so the record count is 1 with no part rows.
    QTest::newRow("edit, İptal keeps the record")
        << true << "mAoC" << 1 << QStringList() << "1; 850,50";
}

void TestBakimGiris::entryFlows()
{
    QFETCH(bool, edit);
    QFETCH(QString, steps);
    QFETCH(int, records);
    QFETCH(QStringList, parts);
    QFETCH(QString, footer);

    // An invalid key makes runMaintenanceRecord open an empty new record; a record id opens that
    // record for change.
    QVariant key;
    if (edit)
        key = record(Truck, m_periodic, 5000, 10000, QDate(2026, 1, 5));
    bool reached = false;
    QString seenFooter;
    // The callback is registered before the window exists and runs once the entry goes modal;
    // reached proves it ran.
    testsupport::onModal<TFrm_Bakim_Ekle>(
        [&](TFrm_Bakim_Ekle* w) {
            grid::DataGrid* g = w->parts();
            // Recomputed at each use, because A adds a row and D removes one, so the last row
            // moves.
            auto last = [&] { return g->model()->rowCount() - 1; };
            // Steps run strictly in order; the letters are listed in the comment above
            // entryFlows_data.
            for (const QChar c : steps) {
                switch (c.toLatin1()) {
                case 'P':
                    choose(w->plaka(), Truck);
                    break;
                case 'K':
                    choose(w->tanim(), QStringLiteral("Periyodik Bakım 10.000"));
                    break;
                case 'R':
                    choose(w->tanim(), QStringLiteral("Fren Tamiri"));
                    break;
                case 'm':
                    testsupport::retype(w->kmSaat(), QStringLiteral("10000"));
                    QTest::keyClick(w->kmSaat(), Qt::Key_Tab);
                    break;
                case 'p':
                    testsupport::retype(w->periyod(), QStringLiteral("5000"));
                    QTest::keyClick(w->periyod(), Qt::Key_Tab);
                    break;
                case 'A':
                    w->parcaEkleButton()->click();
                    break;
                case 'f':
                    setCell(w, last(), QStringLiteral("PARCA_ID"), m_filter);
                    break;
                case 'o':
                    setCell(w, last(), QStringLiteral("PARCA_ID"), m_oil);
                    break;
                case 't':
                    setCell(w, last(), QStringLiteral("TUTAR"), 99);
                    break;
                case 'q':
                    setCell(w, last(), QStringLiteral("MIKTAR"), 2);
                    break;
                case 'e': {
                    // The grid's own item view is used, so that a real cell editor opens instead
                    // of going through setData.
                    auto* view = g->findChild<QAbstractItemView*>();
                    QVERIFY(view);
                    const QModelIndex at =
                        g->model()->index(last(), g->columnIndex(QStringLiteral("TUTAR")));
                    view->setFocus();
                    view->setCurrentIndex(at);
                    view->edit(at);
                    // After edit(), the focused widget must be the editor inside the view; the
                    // value is retyped but neither Tab nor Return is sent, so the editor stays
                    // open.
                    QWidget* editor = QApplication::focusWidget();
                    QVERIFY(editor && view->isAncestorOf(editor));
                    testsupport::retype(editor, QStringLiteral("77"));
                    break;
                }
                case 'D':
                    // The Yes answer is queued before the click, so it is there when "Parça Sil"
                    // asks its question.
                    ui::MessageBox::enqueueAnswer(QMessageBox::Yes);
                    w->parcaSilButton()->click();
                    break;
                case 'S':
                    // The footer is read before "Kaydet", because a successful save closes the
                    // window.
                    seenFooter = g->footerText(g->columnIndex(QStringLiteral("PARCA_ID"))) +
                                 QStringLiteral(";") +
                                 g->footerText(g->columnIndex(QStringLiteral("TUTAR")));
                    w->kaydetButton()->click();
                    break;
                case 'C':
                case 'E':
                    seenFooter = g->footerText(g->columnIndex(QStringLiteral("PARCA_ID"))) +
                                 QStringLiteral(";") +
                                 g->footerText(g->columnIndex(QStringLiteral("TUTAR")));
                    // With a single step nothing was typed and no question is expected, so no
                    // answer is queued.
                    if (steps.size() > 1)
                        ui::MessageBox::enqueueAnswer(QMessageBox::Yes);
                    if (c == QLatin1Char('C'))
                        w->iptalButton()->click();
                    else
                        QTest::keyClick(w, Qt::Key_Escape);
                    break;
                case 'k':
                    testsupport::retype(w->kmSaat(), QStringLiteral("12345"));
                    // The case has no part rows and the window closes on "Kaydet", so the
                    // empty-grid footer is set directly instead of being read.
                    seenFooter = QStringLiteral("0; 0,00");
                    w->kaydetButton()->click();
                    break;
                }
            }
        },
        &reached);
    // Blocks while the modal entry is shown; it returns the saved keys, or nothing when the window
    // is left with "İptal" or Esc, as checked further down.
    const QVector<QVariant> saved = maintenance::runMaintenanceRecord(*m_ctx, nullptr, key, false);
    QVERIFY(reached);
    const auto shown = ui::MessageBox::takeShown();
    // "İptal" and Esc ask first when something was typed, and only then.
    const bool leaves = steps.endsWith(QLatin1Char('C')) || steps.endsWith(QLatin1Char('E'));
    QCOMPARE(std::count_if(shown.begin(), shown.end(),
                           [](const ui::MessageBox::Shown& m) { return m.text == Question; }),
             leaves && steps.size() > 1 ? 1 : 0);
    // Only the leave question and the part delete question may appear, so any error box fails the
    // row and shows its text.
    for (const auto& m : shown)
        QVERIFY2(m.text == Question ||
                     m.text == QStringLiteral("Seçili kaydı silmek istiyor musunuz?"),
                 qPrintable(m.text));
    // Spaces are dropped on both sides, so only the count and the sum, each with its decimal
    // comma, are compared.
    QCOMPARE(seenFooter.remove(QLatin1Char(' ')), footer.remove(QLatin1Char(' ')));

    const auto rows = committed(QStringLiteral("SELECT ID, PLAKA, KM_SAAT FROM SERVIS"));
    QCOMPARE(rows.size(), records);
    QCOMPARE(saved.isEmpty(), steps.endsWith(QLatin1Char('C')) || steps.endsWith(QLatin1Char('E')));
    // Only the 'k' row checks the stored reading; in it the single record must hold 12345.
    if (steps.contains(QLatin1Char('k')))
        QCOMPARE(rows.value(0).value(2).toInt(), 12345);
    QStringList stored;
    // Part rows come newest first by S.ID DESC; COALESCE turns a row without a part into "-", and
    // QString::number prints 850.5 without a trailing zero.
    for (const QVariantList& r : committed(QStringLiteral(
             "SELECT COALESCE(P.PARCA_ADI, '-'), S.TUTAR, S.PLAKA FROM SERVIS_PARCA S "
             "LEFT JOIN PARCALAR P ON P.ID = S.PARCA_ID ORDER BY S.ID DESC"))) {
        stored << r[0].toString() + QStringLiteral(":") + QString::number(r[1].toDouble());
        // Every committed part row must carry the record's plate.
        QCOMPARE(r[2].toString(), Truck);
    }
    QCOMPARE(stored, parts);
    // The shared datasets are back on the edit transaction, closed.
    QCOMPARE(m_ctx->dm.Tbl_BakimEkle.transaction(), &m_ctx->dm.Tr_Edit);
    QVERIFY(!m_ctx->dm.Tbl_BakimEkle.isOpen());
    QVERIFY(!m_ctx->dm.Tbl_Bakim_Parca.isOpen());
}

void TestBakimGiris::nextDueAfterEachSave_data()
{
    QTest::addColumn<QString>("km");
    QTest::addColumn<QString>("period");
    QTest::addColumn<QVariant>("nextDue");
    // Next due is the reading plus the period: 10000 + 5000 = 15000, 1200 + 250 = 1450, and with
    // no reading it stays null.
    QTest::newRow("km and period") << "10000"
                                   << "5000" << QVariant(15000);
    QTest::newRow("hours") << "1200"
                           << "250" << QVariant(1450);
    QTest::newRow("no reading") << ""
                                << "5000" << QVariant();
}

void TestBakimGiris::nextDueAfterEachSave()
{
    QFETCH(QString, km);
    QFETCH(QString, period);
    QFETCH(QVariant, nextDue);
    QVariant key;
    // Round one has an invalid key and saves a new record; round two reopens that record's key and
    // enters the same values, and the final count of 1 shows it changed the record instead of
    // adding one.
    for (int round = 0; round < 2; ++round) {
        bool reached = false;
        QString shownBeforeSave;
        testsupport::onModal<TFrm_Bakim_Ekle>(
            [&](TFrm_Bakim_Ekle* w) {
                choose(w->plaka(), Excavator);
                choose(w->tanim(), QStringLiteral("Fren Tamiri"));
                testsupport::retype(w->kmSaat(), km);
                // Return commits each field, so the next due value is worked out before it is
                // read.
                QTest::keyClick(w->kmSaat(), Qt::Key_Return);
                testsupport::retype(w->periyod(), period);
                QTest::keyClick(w->periyod(), Qt::Key_Return);
                // Shown as the database derived it, before "Kaydet".
                shownBeforeSave = w->sonraki()->text().trimmed();
                w->kaydetButton()->click();
            },
            &reached);
        const auto saved = maintenance::runMaintenanceRecord(*m_ctx, nullptr, key, false);
        QVERIFY(reached);
        QCOMPARE(saved.size(), 1);
        key = saved.first();
        // The expected text uses Turkish number grouping, so 15000 becomes "15.000"; with no
        // reading the field must be empty.
        QCOMPARE(shownBeforeSave, nextDue.isValid()
                                      ? QLocale(QLocale::Turkish).toString(nextDue.toInt())
                                      : QString());
        const auto rows = committed(
            QStringLiteral("SELECT SONRAKI_KM_SAAT FROM SERVIS WHERE ID = %1").arg(key.toInt()));
        QCOMPARE(rows.size(), 1);
        if (nextDue.isValid())
            QCOMPARE(rows[0][0].toInt(), nextDue.toInt());
        else
            QVERIFY(rows[0][0].isNull());
    }
    QCOMPARE(committed(QStringLiteral("SELECT ID FROM SERVIS")).size(), 1);
}

void TestBakimGiris::periodOfferedFromKind_data()
{
    QTest::addColumn<bool>("edit");
    QTest::addColumn<QString>("typedPeriod");
    QTest::addColumn<bool>("periodicKind");
    QTest::addColumn<int>("period");
    QTest::addColumn<int>("ticked");
    // Choosing the periodic kind into an empty period offers 10000 and ticks PERIYODIK; a typed
    // 7500 is kept and the tick stays 0; the repair kind leaves both at 0; a record edited from
    // the repair kind gets 10000 offered but its tick left at 0.
    QTest::newRow("new, empty period") << false << "" << true << 10000 << 1;
    QTest::newRow("new, typed period kept") << false << "7500" << true << 7500 << 0;
    QTest::newRow("new, repair kind") << false << "" << false << 0 << 0;
    QTest::newRow("edit, empty period, tick left") << true << "" << true << 10000 << 0;
}

void TestBakimGiris::periodOfferedFromKind()
{
    QFETCH(bool, edit);
    QFETCH(QString, typedPeriod);
    QFETCH(bool, periodicKind);
    QFETCH(int, period);
    QFETCH(int, ticked);
    QVariant key;
    if (edit)
        key = record(Truck, m_repair, 5000, 0, QDate(2026, 2, 1));
    bool reached = false;
    testsupport::onModal<TFrm_Bakim_Ekle>(
        [&](TFrm_Bakim_Ekle* w) {
            choose(w->plaka(), Truck);
            testsupport::retype(w->kmSaat(), QStringLiteral("20000"));
            QTest::keyClick(w->kmSaat(), Qt::Key_Return);
            if (!typedPeriod.isEmpty()) {
                testsupport::retype(w->periyod(), typedPeriod);
                QTest::keyClick(w->periyod(), Qt::Key_Return);
            }
            // The kind is chosen last, after the km and any period are in, so the offer meets a
            // period that may already be typed.
            choose(w->tanim(), periodicKind ? QStringLiteral("Periyodik Bakım 10.000")
                                            : QStringLiteral("Fren Tamiri"));
            w->kaydetButton()->click();
        },
        &reached);
    const auto saved = maintenance::runMaintenanceRecord(*m_ctx, nullptr, key, false);
    QVERIFY(reached);
    QCOMPARE(saved.size(), 1);
    const auto rows =
        committed(QStringLiteral("SELECT COALESCE(PERIYOD_KM_SAAT, 0), COALESCE(PERIYODIK, 0), "
                                 "SONRAKI_KM_SAAT FROM SERVIS WHERE ID = %1")
                      .arg(saved.first().toInt()));
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0][0].toInt(), period);
    QCOMPARE(rows[0][1].toInt(), ticked);
    // Next due is the typed km plus the period: 20000 + 10000 = 30000, or 20000 + 7500 = 27500.
    if (period > 0)
        QCOMPARE(rows[0][2].toInt(), 20000 + period);
}

void TestBakimGiris::tabOrderAndStart()
{
    bool reached = false;
    QList<QWidget*> seen, expected;
    testsupport::onModal<TFrm_Bakim_Ekle>(
        [&](TFrm_Bakim_Ekle* w) {
            // The first entry expects focus on the date field when the window opens; the rest is
            // the Tab order over all fourteen fields.
            expected = {w->tarih(),       w->plaka(),   w->tanim(),     w->kmSaat(),
                        w->periyodik(),   w->periyod(), w->islemYeri(), w->aciklama(),
                        w->gelisNedeni(), w->ariza(),   w->sikayet(),   w->ucret(),
                        w->odemeTarihi(), w->odendi()};
            // The focused widget is recorded before each move, so the list shows where focus is at
            // each of the fourteen stops.
            for (int i = 0; i < expected.size(); ++i) {
                QWidget* at = QApplication::focusWidget();
                seen << at;
                // The memo types Tab as a character: the clerk moves on from it himself.
                if (at == w->aciklama())
                    w->gelisNedeni()->setFocus();
                else
                    QTest::keyClick(at, Qt::Key_Tab);
            }
            // Nothing was typed, so no answer is queued for the leave question.
            w->iptalButton()->click();
        },
        &reached);
    maintenance::runMaintenanceRecord(*m_ctx, nullptr, QVariant(), false);
    QVERIFY(reached);
    QCOMPARE(seen, expected);
    QVERIFY(committed(QStringLiteral("SELECT ID FROM SERVIS")).isEmpty());
}

void TestBakimGiris::kindDroppedDownWithoutChoiceIsZero()
{
    bool reached = false;
    testsupport::onModal<TFrm_Bakim_Ekle>(
        [&](TFrm_Bakim_Ekle* w) {
            choose(w->plaka(), Truck);
            // Opening and closing the popup without a choice must still store a kind id of 0, not
            // null.
            w->tanim()->showPopup();
            w->tanim()->hidePopup();
            w->kaydetButton()->click();
        },
        &reached);
    const auto saved = maintenance::runMaintenanceRecord(*m_ctx, nullptr, QVariant(), false);
    QVERIFY(reached);
    QCOMPARE(saved.size(), 1);
    const auto rows = committed(QStringLiteral("SELECT SERVIS_TANIM_ID FROM SERVIS"));
    QCOMPARE(rows.size(), 1);
    QVERIFY(!rows[0][0].isNull());
    QCOMPARE(rows[0][0].toInt(), 0);
}

void TestBakimGiris::requiredPlate()
{
    bool reached = false;
    QList<ui::MessageBox::Shown> refusal, noPlate;
    bool stillOpen = false;
    int rowsAfterRefusal = -1;
    testsupport::onModal<TFrm_Bakim_Ekle>(
        [&](TFrm_Bakim_Ekle* w) {
            // Without a plate, "Parça Ekle" shows "Plaka bulunamadı !" and must add no part row.
            w->parcaEkleButton()->click();
            noPlate = ui::MessageBox::takeShown();
            QCOMPARE(w->parts()->model()->rowCount(), 0);
            // "Kaydet" without a plate must leave the window open, put focus on the plate and
            // commit nothing.
            w->kaydetButton()->click();
            refusal = ui::MessageBox::takeShown();
            stillOpen = w->isVisible();
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w->plaka()));
            rowsAfterRefusal = committed(QStringLiteral("SELECT ID FROM SERVIS")).size();
            // Once a plate is chosen the same window saves; the date was never touched, so it must
            // be today's.
            choose(w->plaka(), Truck);
            w->kaydetButton()->click();
        },
        &reached);
    const auto saved = maintenance::runMaintenanceRecord(*m_ctx, nullptr, QVariant(), false);
    QVERIFY(reached);
    QCOMPARE(noPlate.value(0).text, QStringLiteral("Plaka bulunamadı !"));
    QCOMPARE(refusal.value(0).text, PlateMissing);
    QCOMPARE(refusal.value(0).caption, QStringLiteral("Uyarı"));
    QVERIFY(stillOpen);
    QCOMPARE(rowsAfterRefusal, 0);
    QCOMPARE(saved.size(), 1);
    const auto rows = committed(QStringLiteral("SELECT TARIH, PLAKA FROM SERVIS"));
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0][0].toDate(), QDate::currentDate());
}

void TestBakimGiris::partDeletedWithoutRereadingAGoneRow()
{
    // The record gets one part row, committed, so the entry opens with it in the grid.
    const int key = record(Truck, m_periodic, 5000, 10000, QDate(2026, 1, 5));
    db::Query::exec(
        m_ctx->dm.Tr_Edit1,
        QStringLiteral("INSERT INTO SERVIS_PARCA (ID, SERVIS_ID, PARCA_ID, TUTAR, PLAKA) "
                       "VALUES (NEXT VALUE FOR GEN_SERVIS_PARCA_ID, :S, :P, 120, :L)"),
        {{QStringLiteral("S"), key},
         {QStringLiteral("P"), m_filter},
         {QStringLiteral("L"), Truck}});
    m_ctx->dm.Tr_Edit1.commitRetaining();
    bool reached = false;
    QList<ui::MessageBox::Shown> afterDelete, onEmpty;
    testsupport::onModal<TFrm_Bakim_Ekle>(
        [&](TFrm_Bakim_Ekle* w) {
            QCOMPARE(w->parts()->model()->rowCount(), 1);
            // One Yes is queued for the delete question; the grid must then be empty.
            ui::MessageBox::enqueueAnswer(QMessageBox::Yes);
            w->parcaSilButton()->click();
            afterDelete = ui::MessageBox::takeShown();
            QCOMPARE(w->parts()->model()->rowCount(), 0);
            // A second delete on the empty grid must show only "Silinecek kayıt bulunamadı !",
            // with no question.
            w->parcaSilButton()->click();
            onEmpty = ui::MessageBox::takeShown();
            w->kaydetButton()->click();
        },
        &reached);
    const auto saved = maintenance::runMaintenanceRecord(*m_ctx, nullptr, key, false);
    QVERIFY(reached);
    // The question alone: no error of a row read again after it was gone.
    QCOMPARE(afterDelete.size(), 1);
    QCOMPARE(afterDelete[0].text, QStringLiteral("Seçili kaydı silmek istiyor musunuz?"));
    QCOMPARE(afterDelete[0].caption, QStringLiteral("Dikkat"));
    QCOMPARE(onEmpty.value(0).text, QStringLiteral("Silinecek kayıt bulunamadı !"));
    QCOMPARE(saved.size(), 1);
    QVERIFY(committed(QStringLiteral("SELECT ID FROM SERVIS_PARCA")).isEmpty());
}

void TestBakimGiris::partRowWithoutPartIsShown()
{
    // A row saved with an amount and no part is on the record: the entry shows it, in the
    // grid and in the footer, and it can be deleted.
    const int key = record(Truck, m_periodic, 5000, 10000, QDate(2026, 1, 5));
    // Inserted with no PARCA_ID, so the row has an amount and no part.
    db::Query::exec(m_ctx->dm.Tr_Edit1,
                    QStringLiteral("INSERT INTO SERVIS_PARCA (ID, SERVIS_ID, TUTAR, PLAKA) VALUES "
                                   "(NEXT VALUE FOR GEN_SERVIS_PARCA_ID, :S, 99, :L)"),
                    {{QStringLiteral("S"), key}, {QStringLiteral("L"), Truck}});
    m_ctx->dm.Tr_Edit1.commitRetaining();
    bool reached = false;
    int shownRows = -1;
    QString footer, name;
    testsupport::onModal<TFrm_Bakim_Ekle>(
        [&](TFrm_Bakim_Ekle* w) {
            grid::DataGrid* g = w->parts();
            shownRows = g->model()->rowCount();
            footer = g->footerText(g->columnIndex(QStringLiteral("PARCA_ID"))) +
                     QStringLiteral(";") + g->footerText(g->columnIndex(QStringLiteral("TUTAR")));
            // The part cell of such a row must show empty text, while the footer still counts it
            // as 1 and sums 99,00.
            if (shownRows == 1)
                name = g->cellText(0, g->columnIndex(QStringLiteral("PARCA_ID")));
            // The Yes answer is for the delete question; the row must be gone from SERVIS_PARCA
            // after the save.
            ui::MessageBox::enqueueAnswer(QMessageBox::Yes);
            w->parcaSilButton()->click();
            w->kaydetButton()->click();
        },
        &reached);
    QCOMPARE(maintenance::runMaintenanceRecord(*m_ctx, nullptr, key, false).size(), 1);
    QVERIFY(reached);
    QCOMPARE(shownRows, 1);
    QCOMPARE(footer.remove(QLatin1Char(' ')), QStringLiteral("1;99,00"));
    QCOMPARE(name, QString());
    QVERIFY(committed(QStringLiteral("SELECT ID FROM SERVIS_PARCA")).isEmpty());
}

void TestBakimGiris::partCellsTypedWithTheKeyboard()
{
    // Enter in a part cell's editor moves within the parts grid, as the clerk types a
    // part and its quantity: it never hands the keys to the window's fields (the
    // quantity typed into the record's date).
    const int key = record(Truck, m_periodic, 5000, 10000, QDate(2026, 1, 5));
    bool reached = false;
    QDate dateAfter;
    QVariant quantity;
    testsupport::onModal<TFrm_Bakim_Ekle>(
        [&](TFrm_Bakim_Ekle* w) {
            // A failed check below leaves the window; it is thrown away so the test ends.
            bool finished = false;
            // Runs on every exit from the callback; while finished is false it answers Yes and
            // cancels, so a failed QTRY or QVERIFY does not leave the modal window open.
            auto closeOnFailure = qScopeGuard([&] {
                if (!finished) {
                    ui::MessageBox::enqueueAnswer(QMessageBox::Yes);
                    w->iptalButton()->click();
                }
            });
            // Key events and focus only reach the window once it is the active one, so the wait
            // makes sure of that first.
            QApplication::setActiveWindow(w);
            QTRY_VERIFY(w->isActiveWindow());
            // "Parça Ekle" must put focus into the parts grid before any key is sent.
            w->parcaEkleButton()->click();
            grid::DataGrid* g = w->parts();
            const int miktar = g->columnIndex(QStringLiteral("MIKTAR"));
            auto inGrid = [g](QWidget* f) { return f && g->isAncestorOf(f); };
            QTRY_VERIFY(inGrid(QApplication::focusWidget()));
            // The part typed into its cell's editor and taken with Enter.
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("M"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QTRY_VERIFY(inGrid(QApplication::focusWidget()));
            // After Return, focus must still be in the grid; "2" is typed there and the editor it
            // opens is then the focused widget.
            QWidget* next = QApplication::focusWidget();
            QTest::keyClicks(next, QStringLiteral("2"));
            QWidget* editor = QApplication::focusWidget();
            QTest::keyClick(editor, Qt::Key_Return);
            // The record was made on 2026-01-05, so a changed date would show the keys had reached
            // the window's fields.
            dateAfter = w->tarih()->date();
            quantity = g->cellValue(0, miktar);
            finished = true;
            ui::MessageBox::enqueueAnswer(QMessageBox::Yes);
            w->iptalButton()->click();
        },
        &reached);
    maintenance::runMaintenanceRecord(*m_ctx, nullptr, key, false);
    QVERIFY(reached);
    QCOMPARE(dateAfter, QDate(2026, 1, 5));
    QCOMPARE(quantity.toInt(), 2);
}

void TestBakimGiris::vehicleAddedIsPutIntoTheRecord()
{
    const QString added = QStringLiteral("35 YNI 303");
    bool reached = false, listReached = false, selectMode = true;
    QString plate;
    testsupport::onModal<TFrm_Bakim_Ekle>(
        [&](TFrm_Bakim_Ekle* w) {
            // The vehicle list's handler is registered inside the entry's handler, before the
            // button that opens it.
            testsupport::onModal<masterdata::TFrmAkaryakit_Araclar>(
                [&](masterdata::TFrmAkaryakit_Araclar* vehicles) {
                    // Recorded for the check that the list was not opened with Form_Giris at 1.
                    selectMode = vehicles->Form_Giris == 1;
                    // A new vehicle row is added, its plate written through the model, and the
                    // list saved.
                    vehicles->ekleButton()->click();
                    grid::DataGrid* g = vehicles->grid();
                    const int column = g->columnIndex(QStringLiteral("PLAKANO"));
                    QVERIFY(column >= 0);
                    QVERIFY(
                        g->model()->setData(g->model()->index(g->model()->rowCount() - 1, column),
                                            added, Qt::EditRole));
                    vehicles->kaydetButton()->click();
                },
                &listReached);
            w->aracEkleButton()->click();
            // Read after the list closes: the combo must already show the added plate, and the
            // record saved next carries it.
            plate = w->plaka()->currentText();
            w->kaydetButton()->click();
        },
        &reached);
    const auto saved = maintenance::runMaintenanceRecord(*m_ctx, nullptr, QVariant(), false);
    QVERIFY(reached);
    QVERIFY(listReached);
    QVERIFY(!selectMode);
    QCOMPARE(plate, added);
    QCOMPARE(saved.size(), 1);
    const auto rows = committed(QStringLiteral("SELECT PLAKA FROM SERVIS"));
    QCOMPARE(rows.value(0).value(0).toString(), added);
}

void TestBakimGiris::partButtonsKeepWhatIsTyped()
{
    // Text typed into a field and not yet left survives "Parça Sil" and "Parça Ekle", which
    // read the record and its parts again.
    const int key = record(Truck, m_periodic, 5000, 10000, QDate(2026, 1, 5));
    db::Query::exec(
        m_ctx->dm.Tr_Edit1,
        QStringLiteral("INSERT INTO SERVIS_PARCA (ID, SERVIS_ID, PARCA_ID, TUTAR, PLAKA) "
                       "VALUES (NEXT VALUE FOR GEN_SERVIS_PARCA_ID, :S, :P, 120, :L)"),
        {{QStringLiteral("S"), key},
         {QStringLiteral("P"), m_filter},
         {QStringLiteral("L"), Truck}});
    m_ctx->dm.Tr_Edit1.commitRetaining();
    bool reached = false;
    QString afterSil, afterEkle;
    testsupport::onModal<TFrm_Bakim_Ekle>(
        [&](TFrm_Bakim_Ekle* w) {
            // Typed and not left; the delete that follows must not lose it.
            testsupport::retype(w->islemYeri(), QStringLiteral("ATÖLYE"));
            ui::MessageBox::enqueueAnswer(QMessageBox::Yes);
            w->parcaSilButton()->click();
            afterSil = w->islemYeri()->text();
            // 6000 is typed and not left before "Parça Ekle"; next due then shows 6000 + 10000 =
            // "16.000".
            testsupport::retype(w->kmSaat(), QStringLiteral("6000"));
            w->parcaEkleButton()->click();
            afterEkle = w->sonraki()->text().trimmed();
            w->kaydetButton()->click();
        },
        &reached);
    QCOMPARE(maintenance::runMaintenanceRecord(*m_ctx, nullptr, key, false).size(), 1);
    QVERIFY(reached);
    QCOMPARE(afterSil, QStringLiteral("ATÖLYE"));
    // The reading typed went in, and the next due reading followed it.
    QCOMPARE(afterEkle, QStringLiteral("16.000"));
    const auto rows =
        committed(QStringLiteral("SELECT ISLEM_YERI, KM_SAAT FROM SERVIS WHERE ID = %1").arg(key));
    QCOMPARE(rows[0][0].toString(), QStringLiteral("ATÖLYE"));
    QCOMPARE(rows[0][1].toInt(), 6000);
}

void TestBakimGiris::plateChangeReachesEveryPartRow()
{
    const int key = record(Truck, m_periodic, 5000, 10000, QDate(2026, 1, 5));
    // Three rows, two of them the same part, all stored with the Truck plate.
    for (const int partId : {m_filter, m_oil, m_filter})
        db::Query::exec(m_ctx->dm.Tr_Edit1,
                        QStringLiteral("INSERT INTO SERVIS_PARCA (ID, SERVIS_ID, PARCA_ID, TUTAR, "
                                       "PLAKA) VALUES (NEXT VALUE FOR GEN_SERVIS_PARCA_ID, :S, :P, "
                                       "1, :L)"),
                        {{QStringLiteral("S"), key},
                         {QStringLiteral("P"), partId},
                         {QStringLiteral("L"), Truck}});
    m_ctx->dm.Tr_Edit1.commitRetaining();
    bool reached = false;
    testsupport::onModal<TFrm_Bakim_Ekle>(
        [&](TFrm_Bakim_Ekle* w) {
            // Only the record's plate is changed; each of the three part rows must be committed
            // with Excavator.
            choose(w->plaka(), Excavator);
            w->kaydetButton()->click();
        },
        &reached);
    QCOMPARE(maintenance::runMaintenanceRecord(*m_ctx, nullptr, key, false).size(), 1);
    QVERIFY(reached);
    const auto rows = committed(QStringLiteral("SELECT PLAKA FROM SERVIS_PARCA"));
    QCOMPARE(rows.size(), 3);
    for (const QVariantList& r : rows)
        QCOMPARE(r[0].toString(), Excavator);
}

void TestBakimGiris::commitsOnlyItsOwnRows()
{
    // A fuel issue another screen left posted, uncommitted, in the shared edit transaction.
    db::Query::exec(m_ctx->dm.Tr_Edit,
                    QStringLiteral("INSERT INTO AKARYAKIT_CIKIS (ID, TARIH, ARACPLAKANO) VALUES "
                                   "(NEXT VALUE FOR GEN_AKARYAKIT_CIKIS_ID, CURRENT_DATE, :P)"),
                    {{QStringLiteral("P"), Truck}});
    bool reached = false;
    testsupport::onModal<TFrm_Bakim_Ekle>(
        [&](TFrm_Bakim_Ekle* w) {
            choose(w->plaka(), Truck);
            w->parcaEkleButton()->click();
            setCell(w, 0, QStringLiteral("PARCA_ID"), m_filter);
            w->kaydetButton()->click();
        },
        &reached);
    const auto saved = maintenance::runMaintenanceRecord(*m_ctx, nullptr, QVariant(), false);
    QVERIFY(reached);
    QCOMPARE(saved.size(), 1);
    QCOMPARE(committed(QStringLiteral("SELECT ID FROM SERVIS")).size(), 1);
    QCOMPARE(committed(QStringLiteral("SELECT ID FROM SERVIS_PARCA")).size(), 1);
    // The other screen's row is still its own to save or drop.
    QVERIFY(committed(QStringLiteral("SELECT ID FROM AKARYAKIT_CIKIS")).isEmpty());
    // The posted row is dropped, and after that it must still not be committed.
    m_ctx->dm.Tr_Edit.rollbackRetaining();
    QVERIFY(committed(QStringLiteral("SELECT ID FROM AKARYAKIT_CIKIS")).isEmpty());
}

void TestBakimGiris::opensWithTheListClosed()
{
    // Opened from the warnings: the list's dataset is closed, and stays so.
    const int key = record(Excavator, m_periodic, 900, 250, QDate(2026, 3, 1));
    QVERIFY(!m_ctx->dm.Tbl_BakimListesi.isOpen());
    // Round one saves km 1000; round two types 1000 again and cancels. The result must match the
    // button, and the list's dataset must stay closed both times.
    for (const bool kaydet : {true, false}) {
        bool reached = false;
        testsupport::onModal<TFrm_Bakim_Ekle>(
            [&](TFrm_Bakim_Ekle* w) {
                testsupport::retype(w->kmSaat(), QStringLiteral("1000"));
                QTest::keyClick(w->kmSaat(), Qt::Key_Return);
                // Queued in both rounds; only the leave question may use it, as the loop over
                // shown messages checks.
                ui::MessageBox::enqueueAnswer(QMessageBox::Yes);
                (kaydet ? w->kaydetButton() : w->iptalButton())->click();
            },
            &reached);
        const bool saved = maintenance::openMaintenanceRecord(*m_ctx, nullptr, key, false);
        QVERIFY(reached);
        QCOMPARE(saved, kaydet);
        QVERIFY(!m_ctx->dm.Tbl_BakimListesi.isOpen());
        for (const auto& m : ui::MessageBox::takeShown())
            QCOMPARE(m.text, Question);
    }
    const auto rows = committed(
        QStringLiteral("SELECT KM_SAAT, SONRAKI_KM_SAAT FROM SERVIS WHERE ID = %1").arg(key));
    QCOMPARE(rows[0][0].toInt(), 1000);
    // Round one's save stands: 1000 + 250 = 1250.
    QCOMPARE(rows[0][1].toInt(), 1250);
}

void TestBakimGiris::readOnlyForUserWithoutChangeRight()
{
    record(Truck, m_periodic, 5000, 10000, QDate(2026, 1, 5));
    TFrm_BakimListesi list(*m_ctx);
    list.show();
    // The list has finished loading before the rights are set and a row is opened.
    QTRY_VERIFY(!list.isLoading());
    data::UserRights rights;
    rights.degistir = false;
    rights.yonetici = false;
    // Rights without change or admin: the entry must open with "Kaydet" and the km field disabled
    // and the grid read-only.
    list.setAllowed(rights);
    bool reached = false;
    bool kaydetEnabled = true, kmEnabled = true, gridReadOnly = false;
    testsupport::onModal<TFrm_Bakim_Ekle>(
        [&](TFrm_Bakim_Ekle* w) {
            kaydetEnabled = w->kaydetButton()->isEnabled();
            kmEnabled = w->kmSaat()->isEnabled();
            gridReadOnly = w->parts()->isReadOnly();
            QTest::keyClick(w, Qt::Key_Escape);
        },
        &reached);
    // A double click on the first row opens the entry; Esc leaves it with no message, since
    // nothing could be typed.
    emit list.grid()->doubleClicked(0);
    QVERIFY(reached);
    QVERIFY(!kaydetEnabled);
    QVERIFY(!kmEnabled);
    QVERIFY(gridReadOnly);
    QVERIFY(ui::MessageBox::takeShown().isEmpty());
    list.reject();
}

void TestBakimGiris::listFilters_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<int>("rows");
    // Trace over the four records: the plate filter keeps the three Truck records; the periodic
    // kind keeps two; periodic keeps the two made with a period above zero; February 2026 keeps
    // only the repair record.
    QTest::newRow("none: every record") << "" << 4;
    QTest::newRow("plate") << "plate" << 3;
    QTest::newRow("kind") << "kind" << 2;
    QTest::newRow("periodic") << "periodic" << 2;
    QTest::newRow("period") << "period" << 1;
}

void TestBakimGiris::listFilters()
{
    QFETCH(QString, filter);
    QFETCH(int, rows);
    record(Truck, m_periodic, 5000, 10000, QDate(2026, 1, 5));
    record(Truck, m_repair, 6000, 0, QDate(2026, 2, 5));
    record(Excavator, m_periodic, 900, 250, QDate(2026, 3, 5));
    // Kind id 0 matches no kind row, yet the record must still be listed.
    record(Truck, 0, 7000, 0, QDate(2025, 12, 5)); // no kind: listed with an empty name
    TFrm_BakimListesi list(*m_ctx);
    list.show();
    QTRY_VERIFY(!list.isLoading());
    if (filter == QLatin1String("plate"))
        list.setFilterValue(QStringLiteral("F_PLAKA"), Truck);
    else if (filter == QLatin1String("kind"))
        list.setFilterValue(QStringLiteral("F_TANIM"), m_periodic);
    else if (filter == QLatin1String("periodic"))
        list.setFilterValue(QStringLiteral("F_PERIYODIK"), true);
    else if (filter == QLatin1String("period"))
        list.setPeriod(QDate(2026, 2, 1), QDate(2026, 2, 28));
    // query() must return true, and its loading must finish before rows are counted.
    QVERIFY(list.query());
    QTRY_VERIFY(!list.isLoading());
    QCOMPARE(list.grid()->filteredRowCount(), rows);
    if (filter.isEmpty()) {
        // Oldest first; the record without a kind has an empty kind.
        const int kindCol = list.grid()->columnIndex(QStringLiteral("BAKIM_ONARIM"));
        // In view order the December 2025 record, with no kind, comes first and the March 2026
        // periodic record comes last.
        const QVector<int> order = list.grid()->rowsInViewOrder();
        QCOMPARE(list.grid()->cellText(order.first(), kindCol), QString());
        QCOMPARE(list.grid()->cellText(order.last(), kindCol),
                 QStringLiteral("Periyodik Bakım 10.000"));
    }
    list.reject();
}

void TestBakimGiris::listRereadsTheSavedRowAlone()
{
    const int first = record(Truck, m_periodic, 5000, 10000, QDate(2026, 1, 5));
    const int second = record(Excavator, m_periodic, 900, 250, QDate(2026, 3, 5));
    TFrm_BakimListesi list(*m_ctx);
    list.show();
    QTRY_VERIFY(!list.isLoading());
    db::Dataset& rows = m_ctx->dm.Tbl_BakimListesi;
    QCOMPARE(rows.rowCount(), 2);
    // Another user changes the second record meanwhile: the list is not read again.
    testsupport::commitElsewhere(
        testsupport::embeddedParams(m_inst->companyDatabase()),
        QStringLiteral("UPDATE SERVIS SET ISLEM_YERI = 'BAŞKA' WHERE ID = %1").arg(second));

    // The first record is made current so "Düzenle" opens that one.
    rows.setCurrentRow(rows.findKey(first));
    bool reached = false;
    int entryRows = -1;
    testsupport::onModal<TFrm_Bakim_Ekle>(
        [&](TFrm_Bakim_Ekle* w) {
            entryRows = m_ctx->dm.Tbl_BakimEkle.rowCount();
            testsupport::retype(w->kmSaat(), QStringLiteral("6000"));
            w->kaydetButton()->click();
        },
        &reached);
    list.duzenleButton()->click();
    QVERIFY(reached);
    // The entry holds only the one record it edits.
    QCOMPARE(entryRows, 1);
    // Only the saved row is read again: its next due is 6000 + 10000 = 16000, while the second
    // record's ISLEM_YERI stays null as first read.
    QCOMPARE(
        rows.value(rows.findKey(first), rows.fieldIndex(QStringLiteral("SONRAKI_KM_SAAT"))).toInt(),
        16000);
    QVERIFY(
        rows.value(rows.findKey(second), rows.fieldIndex(QStringLiteral("ISLEM_YERI"))).isNull());

    // "Kayıt Ekle": the entry reads no other record; the new one joins the list alone.
    reached = false;
    testsupport::onModal<TFrm_Bakim_Ekle>(
        [&](TFrm_Bakim_Ekle* w) {
            entryRows = m_ctx->dm.Tbl_BakimEkle.rowCount();
            choose(w->plaka(), Excavator);
            w->kaydetButton()->click();
        },
        &reached);
    list.ekleButton()->click();
    QVERIFY(reached);
    // A new record's entry holds just its own new row, and the list gains one row while the other
    // rows keep their values.
    QCOMPARE(entryRows, 1);
    QCOMPARE(rows.rowCount(), 3);
    QVERIFY(
        rows.value(rows.findKey(second), rows.fieldIndex(QStringLiteral("ISLEM_YERI"))).isNull());
    // The added row is the list's current row, so reading PLAKA without a row gives its plate.
    QCOMPARE(rows.value(QStringLiteral("PLAKA")).toString(), Excavator);

    // "Kayıt Ekle" and "İptal": the list stays as it was.
    testsupport::onModal<TFrm_Bakim_Ekle>([&](TFrm_Bakim_Ekle* w) { w->iptalButton()->click(); },
                                          &reached);
    // A new record cancelled adds nothing: the list keeps three rows, and three are committed (two
    // made earlier and one added).
    list.ekleButton()->click();
    QVERIFY(reached);
    QCOMPARE(rows.rowCount(), 3);
    QCOMPARE(committed(QStringLiteral("SELECT ID FROM SERVIS")).size(), 3);
    list.reject();
}

void TestBakimGiris::grabScreens()
{
    // Images are written only when VEK_GRAB_DIR names a folder; otherwise the slot is skipped.
    const QString out = qEnvironmentVariable("VEK_GRAB_DIR");
    if (out.isEmpty())
        QSKIP("VEK_GRAB_DIR not set");
    // One Excavator record with one part row, so both windows have content to show.
    const int key = record(Excavator, m_periodic, 900, 250, QDate(2026, 3, 5));
    db::Query::exec(
        m_ctx->dm.Tr_Edit1,
        QStringLiteral("INSERT INTO SERVIS_PARCA (ID, SERVIS_ID, PARCA_ID, MIKTAR, TUTAR, "
                       "PLAKA) VALUES (NEXT VALUE FOR GEN_SERVIS_PARCA_ID, :S, :P, 1, "
                       "120, :L)"),
        {{QStringLiteral("S"), key},
         {QStringLiteral("P"), m_filter},
         {QStringLiteral("L"), Excavator}});
    m_ctx->dm.Tr_Edit1.commitRetaining();
    TFrm_BakimListesi list(*m_ctx);
    // A fixed size keeps the saved list image the same size on each run.
    list.resize(1280, 720);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    QTRY_VERIFY(!list.isLoading());
    QVERIFY(list.grab().save(out + QStringLiteral("/bakimlistesi.png")));
    bool reached = false;
    testsupport::onModal<TFrm_Bakim_Ekle>(
        [&](TFrm_Bakim_Ekle* w) {
            w->parcaEkleButton()->click();
            // Row 0 is the stored part, so the new rows are 1 and 2: one gets the oil part and the
            // other only the amount 45.
            setCell(w, 1, QStringLiteral("PARCA_ID"), m_oil);
            w->parcaEkleButton()->click();
            setCell(w, 2, QStringLiteral("TUTAR"), 45);
            QVERIFY(w->grab().save(out + QStringLiteral("/bakimgiris.png")));
            // The rows added for the image are dropped by answering Yes to the leave question.
            ui::MessageBox::enqueueAnswer(QMessageBox::Yes);
            w->iptalButton()->click();
        },
        &reached);
    list.duzenleButton()->click();
    QVERIFY(reached);
    list.reject();
}

// QTEST_MAIN sets up the application object the widgets need and runs every private slot, each
// between init and cleanup.
QTEST_MAIN(TestBakimGiris)
#include "tst_bakimgiris.moc"

// The maintenance definitions list and its entry window over a real company
// database, driven offscreen.

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <functional>

#include "data/AppContext.h"
#include "db/Database.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "grid/DataGrid.h"
#include "maintenance/TFrm_BakimTanim.h"
#include "maintenance/TFrm_BakimTanim_Ekle.h"
#include "support/TempDb.h"
#include "support/TempInstallation.h"
#include "support/Typing.h"
#include "ui/CheckBox.h"
#include "ui/MessageBox.h"
#include "ui/NumberBox.h"
#include "ui/TextBox.h"

using maintenance::TFrm_BakimTanim;
using maintenance::TFrm_BakimTanim_Ekle;
using testsupport::TempInstallation;

namespace {

// One SERVIS_TANIM row as read back over a separate connection; the three trailing columns stay
// QVariant, unconverted, so copyAddsUnderNewKey can compare them exactly as stored, including
// columns the insert left without a value.
struct Definition
{
    int id;
    QString name;
    QVariant periodic, period, text;
};

// The SERVIS_TANIM rows another connection sees: committed work only.
QVector<Definition> stored(const QString& database)
{
    QVector<Definition> rows;
    // Columns map in SELECT order to the struct fields r[0]..r[4]; ORDER BY ID fixes the order of
    // the rows, so tests can name rows by index (the survivor in deleteCommitsAtOnce, the pair in
    // copyAddsUnderNewKey).
    for (const QVariantList& r : testsupport::committedRows(
             testsupport::embeddedParams(database),
             QStringLiteral("SELECT ID, BAKIM_ONARIM, PERIYODIK, KM_SAAT, ACIKLAMA "
                            "FROM SERVIS_TANIM ORDER BY ID")))
        rows.append({r[0].toInt(), r[1].toString(), r[2], r[3], r[4]});
    return rows;
}

} // namespace

// Every test slot starts from a fresh temporary installation built in init and torn down in
// cleanup, so no committed row crosses from one test to the next.
class TestBakimTanim : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void emptyListSaysNotFound();
    void emptyNameRefusedThenSaved();
    void cancelDropsPostedRow();
    void copyAddsUnderNewKey();
    void deleteCommitsAtOnce();
    void addAsksBeforeDroppingTypedRow();
    void actionsNeedAFocusedRow();
    void opensWithWhatIsCommitted();

private:
    // Inserts one definition through the application's own edit transaction and commits it, so
    // both the list opened afterwards and stored() see it.
    void seed(const QString& name, int periodic, int period);

    // Owns the temporary installation; m_ctx is opened from it and must be released first.
    std::unique_ptr<TempInstallation> m_inst;
    std::unique_ptr<data::AppContext> m_ctx;
};

void TestBakimTanim::init()
{
    // In test mode message boxes are recorded instead of shown, and answers come from
    // enqueueAnswer.
    ui::MessageBox::setTestMode(true);
    // Drains any messages recorded before this test, so each takeShown count starts at zero.
    ui::MessageBox::takeShown();
    m_inst = std::make_unique<TempInstallation>();
    QVERIFY(m_inst->isValid());
    m_ctx = m_inst->openCompany();
}

void TestBakimTanim::cleanup()
{
    // The context goes before the installation whose company database it has open.
    m_ctx.reset();
    m_inst.reset();
    ui::MessageBox::setTestMode(false);
}

void TestBakimTanim::seed(const QString& name, int periodic, int period)
{
    // The ID comes from the generator, as the application's own rows do; ACIKLAMA is a fixed text
    // so copies have a non-empty note to compare.
    db::Query::exec(m_ctx->dm.Tr_Edit1,
                    QStringLiteral("INSERT INTO SERVIS_TANIM (ID, BAKIM_ONARIM, PERIYODIK, "
                                   "KM_SAAT, ACIKLAMA) VALUES (NEXT VALUE FOR "
                                   "GEN_SERVIS_TANIM_ID, :N, :P, :K, 'not')"),
                    {{QStringLiteral("N"), name},
                     {QStringLiteral("P"), periodic},
                     {QStringLiteral("K"), period}});
    // commitRetaining makes the row visible to other connections while keeping Tr_Edit1 usable for
    // the form.
    m_ctx->dm.Tr_Edit1.commitRetaining();
}

void TestBakimTanim::emptyListSaysNotFound()
{
    TFrm_BakimTanim list(*m_ctx);
    list.show();
    // Each of the three row actions, with no row at all, must show exactly one information box;
    // takeShown empties the record between buttons, so each count covers one click only.
    for (QPushButton* b : {list.duzenleButton(), list.silButton(), list.kopyalaButton()}) {
        b->click();
        const auto shown = ui::MessageBox::takeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].text, QStringLiteral("Kayıt Bulunamadı !"));
        QCOMPARE(shown[0].caption, QStringLiteral("Bilgi"));
        QCOMPARE(shown[0].icon, ui::MessageBox::Icon::Information);
    }
    QVERIFY(stored(m_inst->companyDatabase()).isEmpty());
    // None of the refused actions may leave the dataset in edit state.
    QVERIFY(!m_ctx->dm.Tbl_BakimTanim.isEditing());
}

void TestBakimTanim::emptyNameRefusedThenSaved()
{
    TFrm_BakimTanim list(*m_ctx);
    list.show();
    // Results are captured here and checked after the click returns, because a QVERIFY inside the
    // modal callback would only leave the lambda, not fail the test.
    bool reached = false;
    bool stillOpen = false;
    int committedAfterRefusal = -1;
    bool startsInName = false;
    QList<ui::MessageBox::Shown> refusal;
    testsupport::onModal<TFrm_BakimTanim_Ekle>(
        [&](TFrm_BakimTanim_Ekle* entry) {
            // The entry window is expected to open with focus in the name field.
            startsInName = entry->focusWidget() == entry->bakimOnarim();
            entry->periyodik()->click();
            testsupport::retype(entry->kmSaat(), QStringLiteral("5000"));
            // First save with the name still empty: must warn, keep the window open and commit
            // nothing.
            entry->kaydetButton()->click();
            refusal = ui::MessageBox::takeShown();
            stillOpen = entry->isVisible();
            committedAfterRefusal = stored(m_inst->companyDatabase()).size();
            testsupport::retype(entry->bakimOnarim(), QStringLiteral("Yağ Değişimi"));
            entry->kaydetButton()->click();
        },
        &reached);
    // onModal is armed before the click, since the click blocks in the modal window until the
    // callback closes it.
    list.ekleButton()->click();
    QVERIFY(reached);
    QVERIFY(startsInName);
    QCOMPARE(refusal.size(), 1);
    QCOMPARE(refusal[0].text, QStringLiteral("\"Bakım Onarım\" Bölümünü Boş Bıraktınız!"));
    QCOMPARE(refusal[0].caption, QStringLiteral("Uyarı"));
    QCOMPARE(refusal[0].icon, ui::MessageBox::Icon::Warning);
    QVERIFY(stillOpen);
    QCOMPARE(committedAfterRefusal, 0);
    // After the successful save no further box may appear; any that did are printed before the
    // check fails.
    const auto later = ui::MessageBox::takeShown();
    for (const auto& m : later)
        qWarning() << m.caption << m.text;
    QVERIFY(later.isEmpty());

    const auto rows = stored(m_inst->companyDatabase());
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0].name, QStringLiteral("Yağ Değişimi"));
    QCOMPARE(rows[0].periodic.toInt(), 1);
    QCOMPARE(rows[0].period.toInt(), 5000);
    QVERIFY(!m_ctx->dm.Tbl_BakimTanim.isEditing());
    QCOMPARE(list.grid()->filteredRowCount(), 1);
    // Column 2 shows the period grouped with a dot: 5000 is stored, "5.000" is displayed.
    QCOMPARE(list.grid()->cellText(0, 2), QStringLiteral("5.000"));
}

void TestBakimTanim::cancelDropsPostedRow()
{
    seed(QStringLiteral("Fren Balatası"), 0, 0);
    TFrm_BakimTanim list(*m_ctx);
    list.show();
    bool reached = false;
    testsupport::onModal<TFrm_BakimTanim_Ekle>(
        [&](TFrm_BakimTanim_Ekle* entry) {
            testsupport::retype(entry->kmSaat(), QStringLiteral("250"));
            entry->kaydetButton()->click(); // refused: posted, not committed
            // Drops the empty-name warning so the later count covers only the İptal question.
            ui::MessageBox::takeShown();
            // What was posted would be lost: "İptal" asks first.
            ui::MessageBox::enqueueAnswer(QMessageBox::Yes);
            entry->iptalButton()->click();
        },
        &reached);
    list.ekleButton()->click();
    QVERIFY(reached);
    const auto asked = ui::MessageBox::takeShown();
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked[0].text, QStringLiteral("Yapılan değişiklikler kaydedilmedi. Vazgeçilsin mi ?"));
    // Only the seeded row remains in the dataset after the cancelled add.
    QCOMPARE(m_ctx->dm.Tbl_BakimTanim.rowCount(), 1);
    QVERIFY(!m_ctx->dm.Tbl_BakimTanim.isEditing());
    // The rollback reached the database too: a later commit of Tr_Edit1 brings nothing back.
    m_ctx->dm.Tr_Edit1.commitRetaining();
    QCOMPARE(stored(m_inst->companyDatabase()).size(), 1);

    // Editing a row and cancelling brings its old value back.
    testsupport::onModal<TFrm_BakimTanim_Ekle>(
        [&](TFrm_BakimTanim_Ekle* entry) {
            testsupport::retype(entry->bakimOnarim(), QStringLiteral("Değişti"));
            // Return in the name field comes before İptal; the test still expects exactly one
            // question, the one İptal asks.
            QTest::keyClick(entry->bakimOnarim(), Qt::Key_Return);
            ui::MessageBox::enqueueAnswer(QMessageBox::Yes);
            entry->iptalButton()->click();
        },
        &reached);
    list.duzenleButton()->click();
    QVERIFY(reached);
    QCOMPARE(ui::MessageBox::takeShown().size(), 1);
    // After cancelling, the current row holds the seeded name again, not the retyped one.
    QCOMPARE(m_ctx->dm.Tbl_BakimTanim.value(QStringLiteral("BAKIM_ONARIM")).toString(),
             QStringLiteral("Fren Balatası"));
}

void TestBakimTanim::copyAddsUnderNewKey()
{
    seed(QStringLiteral("Lastik Rotasyonu"), 1, 10000);
    TFrm_BakimTanim list(*m_ctx);
    list.show();
    bool reached = false;
    testsupport::onModal<TFrm_BakimTanim_Ekle>(
        [](TFrm_BakimTanim_Ekle* entry) { entry->kaydetButton()->click(); }, &reached);
    list.kopyalaButton()->click();
    QVERIFY(reached);
    const auto rows = stored(m_inst->companyDatabase());
    QCOMPARE(rows.size(), 2);
    // Keys differ while every other column matches, with rows taken in ID order.
    QVERIFY(rows[0].id != rows[1].id);
    QCOMPARE(rows[1].name, rows[0].name);
    QCOMPARE(rows[1].periodic, rows[0].periodic);
    QCOMPARE(rows[1].period, rows[0].period);
    QCOMPARE(rows[1].text, rows[0].text);

    // Only with VEK_GRAB set are screenshots of the list and an edit window saved; nothing is
    // asserted there.
    if (!qEnvironmentVariableIsEmpty("VEK_GRAB")) {
        list.grab().save(QStringLiteral("/tmp/bakimtanim.png"));
        testsupport::onModal<TFrm_BakimTanim_Ekle>(
            [](TFrm_BakimTanim_Ekle* entry) { entry->grab().save("/tmp/bakimtanim_ekle.png"); },
            &reached);
        list.duzenleButton()->click();
    }
}

void TestBakimTanim::deleteCommitsAtOnce()
{
    seed(QStringLiteral("Antifriz"), 0, 0);
    seed(QStringLiteral("Hava Filtresi"), 1, 500);
    TFrm_BakimTanim list(*m_ctx);
    list.show();
    // Makes the first row current; the survivor check below shows that row is Antifriz.
    m_ctx->dm.Tbl_BakimTanim.first();
    // The answer is queued before the click because the confirmation is taken while the click
    // runs; No must leave both rows stored.
    ui::MessageBox::enqueueAnswer(QMessageBox::No);
    list.silButton()->click();
    QCOMPARE(stored(m_inst->companyDatabase()).size(), 2);
    ui::MessageBox::enqueueAnswer(QMessageBox::Yes);
    list.silButton()->click();
    const auto shown = ui::MessageBox::takeShown();
    // One confirmation per click, so shown[1] is the one answered Yes.
    QCOMPARE(shown.size(), 2);
    QCOMPARE(shown[1].text, QStringLiteral("Silme İşlemini Onaylıyor musunuz?"));
    QCOMPARE(shown[1].caption, QStringLiteral("Onay"));
    QCOMPARE(shown[1].icon, ui::MessageBox::Icon::Warning);
    const auto rows = stored(m_inst->companyDatabase());
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0].name, QStringLiteral("Hava Filtresi"));
}

// A definition typed into and left with Esc: "Kayıt Ekle" asks before it drops it, and
// "Hayır" keeps it and opens nothing.
void TestBakimTanim::addAsksBeforeDroppingTypedRow()
{
    TFrm_BakimTanim list(*m_ctx);
    list.show();
    db::Dataset& rows = m_ctx->dm.Tbl_BakimTanim;
    bool reached = false;
    testsupport::onModal<TFrm_BakimTanim_Ekle>(
        [](TFrm_BakimTanim_Ekle* entry) {
            testsupport::retype(entry->bakimOnarim(), QStringLiteral("Yarım"));
            entry->aciklama()->setFocus();
            // Esc leaves the entry window without saving; the typed name stays in the dataset, as
            // the next check shows.
            QTest::keyClick(entry->aciklama(), Qt::Key_Escape);
        },
        &reached);
    list.ekleButton()->click();
    QVERIFY(reached);
    QCOMPARE(rows.value(QStringLiteral("BAKIM_ONARIM")).toString(), QStringLiteral("Yarım"));

    testsupport::onModal<TFrm_BakimTanim_Ekle>([](TFrm_BakimTanim_Ekle*) {}, &reached);
    // Answering No to the drop question keeps the typed row and opens no window; processEvents
    // lets any queued window appear before reached is checked.
    ui::MessageBox::enqueueAnswer(QMessageBox::No);
    list.ekleButton()->click();
    QCoreApplication::processEvents();
    QVERIFY(!reached);
    auto shown = ui::MessageBox::takeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].text, QStringLiteral("Yapılan değişiklikler kaydedilmedi. Vazgeçilsin mi ?"));
    // The typed row is still pending and is the only row.
    QVERIFY(rows.isModified());
    QCOMPARE(rows.rowCount(), 1);

    testsupport::onModal<TFrm_BakimTanim_Ekle>(
        [](TFrm_BakimTanim_Ekle* entry) {
            testsupport::retype(entry->bakimOnarim(), QStringLiteral("Tam"));
            entry->kaydetButton()->click();
        },
        &reached);
    // Yes drops "Yarım" and opens a new entry; only "Tam" reaches the database.
    ui::MessageBox::enqueueAnswer(QMessageBox::Yes);
    list.ekleButton()->click();
    QVERIFY(reached);
    QCOMPARE(ui::MessageBox::takeShown().size(), 1);
    const auto rowsStored = stored(m_inst->companyDatabase());
    QCOMPARE(rowsStored.size(), 1);
    QCOMPARE(rowsStored[0].name, QStringLiteral("Tam"));
}

// "Sil" with the filter leaving no definition finds none and commits nothing.
void TestBakimTanim::actionsNeedAFocusedRow()
{
    seed(QStringLiteral("Fren Balatası"), 0, 0);
    seed(QStringLiteral("Yağ Değişimi"), 1, 5000);
    TFrm_BakimTanim list(*m_ctx);
    list.show();
    m_ctx->dm.Tbl_BakimTanim.first();
    // "yok" matches neither name, so the grid shows no row even though the dataset still has a
    // current one.
    list.grid()->setFilterText(list.grid()->columnIndex(QStringLiteral("BAKIM_ONARIM")),
                               QStringLiteral("yok"));
    ui::MessageBox::enqueueAnswer(QMessageBox::Yes);
    list.silButton()->click();
    const auto shown = ui::MessageBox::takeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].text, QStringLiteral("Kayıt Bulunamadı !"));
    // Nothing was deleted: the filter, not the dataset position, decides whether a row is found.
    QCOMPARE(stored(m_inst->companyDatabase()).size(), 2);
}

// Each opening shows what is committed, and "Düzenle" shows the row as it is stored now,
// not as the list read it.
void TestBakimTanim::opensWithWhatIsCommitted()
{
    seed(QStringLiteral("Fren Balatası"), 0, 0);
    const auto other = testsupport::embeddedParams(m_inst->companyDatabase());
    TFrm_BakimTanim list(*m_ctx);
    list.show();
    // The update is committed after the list has read its rows, so the list's copy still holds the
    // old name.
    testsupport::commitElsewhere(other,
                                 QStringLiteral("UPDATE SERVIS_TANIM SET BAKIM_ONARIM = 'Balata'"));
    QString shownName;
    bool reached = false;
    testsupport::onModal<TFrm_BakimTanim_Ekle>(
        [&](TFrm_BakimTanim_Ekle* entry) { shownName = entry->bakimOnarim()->text(); }, &reached);
    list.duzenleButton()->click();
    QVERIFY(reached);
    // The edit window shows the value committed elsewhere, not the one the list read.
    QCOMPARE(shownName, QStringLiteral("Balata"));
    list.kapatButton()->click();

    testsupport::commitElsewhere(
        other, QStringLiteral("INSERT INTO SERVIS_TANIM (ID, BAKIM_ONARIM) VALUES "
                              "(NEXT VALUE FOR GEN_SERVIS_TANIM_ID, 'Lastik')"));
    // A list opened after the external insert shows both committed rows.
    TFrm_BakimTanim again(*m_ctx);
    again.show();
    QCOMPARE(again.grid()->filteredRowCount(), 2);
}

// QTEST_MAIN supplies main and the application object; the .moc include is needed because Q_OBJECT
// is declared in this .cpp.
QTEST_MAIN(TestBakimTanim)
#include "tst_bakimtanim.moc"

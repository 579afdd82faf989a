// Bad input as one table of cases: text, numbers and dates a user types into the real
// windows, and broken files and folders the program finds on disk. Each row names what
// is given and the clear result expected; nothing committed before may be lost.

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QtTest>

#include <functional>
#include <memory>
#include <unistd.h>

#include "app/Commands.h"
#include "app/TFrm_Firma_Tanimlari.h"
#include "app/TFrm_Giris.h"
#include "app/TFrm_Kullanici.h"
#include "app/TFrm_Tanimlar.h"
#include "app/TFrm_Yedek_Al.h"
#include "data/AcilisSettings.h"
#include "data/AppContext.h"
#include "data/DbSettings.h"
#include "data/IniFile.h"
#include "data/InstallPaths.h"
#include "data/Schema.h"
#include "data/TurkishText.h"
#include "db/Database.h"
#include "db/Dataset.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "fuel/IssueEntry.h"
#include "fuel/ListLayouts.h"
#include "fuel/PurchaseEntry.h"
#include "fuel/TFrmAkaryakit_Alim.h"
#include "fuel/TFrmAkaryakit_AlimGiris.h"
#include "fuel/TFrmAkaryakit_Cikis.h"
#include "fuel/TFrmAkaryakit_CikisGiris.h"
#include "fuel/TFrm_TA_Kart.h"
#include "fuel/TFrm_Tanker_Aktar.h"
#include "grid/DataGrid.h"
#include "grid/DatasetModel.h"
#include "grid/LayoutStore.h"
#include "maintenance/TFrm_BakimTanim.h"
#include "maintenance/TFrm_BakimTanim_Ekle.h"
#include "masterdata/TFrmAkaryakit_Araclar.h"
#include "masterdata/TFrmAkaryakit_Cari.h"
#include "masterdata/TFrmAkaryakit_CariGiris.h"
#include "masterdata/TFrmAkaryakit_Tanker.h"
#include "printing/ReportDesigner.h"
#include "printing/ReportFiles.h"
#include "printing/ReportPreview.h"
#include "reports/TFrmAkaryakit_RaporAracAnaliz.h"
#include "screens/MasterListScreen.h"
#include "screens/MovementListScreen.h"
#include "support/TempDb.h"
#include "support/TempInstallation.h"
#include "support/Typing.h"
#include "ui/DateBox.h"
#include "ui/FileDialog.h"
#include "ui/LookupCombo.h"
#include "ui/MessageBox.h"
#include "ui/MruCombo.h"
#include "ui/NumberBox.h"
#include "ui/PropertyGrid.h"
#include "ui/TextBox.h"

using testsupport::TempInstallation;

namespace {

// The vehicle plate initTestCase inserts; fillRequired chooses it for each issue entry, and the
// template rows query the analysis for it.
const QString Plate = QStringLiteral("06 KG 01");
// Two tankers, so a transfer has a source (MainTanker) and a different target (SiteTanker).
const QString MainTanker = QStringLiteral("ANA TANKER");
const QString SiteTanker = QStringLiteral("ŞANTİYE TANKERİ");
// The one station; a purchase entry chooses it.
const QString Station = QStringLiteral("ŞEHİR PETROL");

// What a row gives and what it checks.
enum class Kind
{
    Text,     // the input typed into every text field of a screen, saved, read back as typed
    LongMemo, // the input pasted into the screen's remarks, saved whole
    LongLine, // the input pasted into every one-line text field: refused with the limit
    Number,   // the input typed into every number field: refused with the field's limits
    Date,     // the input typed into every date field: the expected message, or stored
    Filter,   // the input in every filter box of a list: rows matched as text, no error
    Settings, // a file of Ayarlar holding the input (a kind of damage): the screen still opens
    Database, // the databases on disk in the state the input names: login gives the message
    DiskFull, // a disk that fills while the program writes: refused clearly, nothing lost
    NewPlate, // a plate typed into a new vehicle's cell: stored as expected, one vehicle
    Backup,   // the backup window writing to the folder the input names (a kind of folder)
    Template, // the vehicle analysis' template missing or cut short, for the preview or designer
    TakenKey, // a new user or company under the name or code another one has: refused
    Bound,    // the input typed into the litres, price and amount of a movement: refused
              // with the bound of the general settings, the row saved with what it held
    NotAbove0 // the input as a movement's litres: "Kaydet" says what is wrong, nothing saved
};

// The bytes of a damaged settings file: "bos" (empty), "yarim" (the good text cut in the
// middle of a line), "ikili" (binary bytes), or "kodlama" (the good text in the Windows
// Turkish code page instead of UTF-8).
QByteArray damaged(const QByteArray& good, const QString& damage)
{
    // "bos": a zero-byte file.
    if (damage == QLatin1String("bos"))
        return QByteArray();
    // Half the bytes plus three, so the cut falls past the middle: a 40-byte file keeps 23. A file
    // of 6 bytes or fewer comes back whole, since left() returns everything when the count reaches
    // the size.
    if (damage == QLatin1String("yarim"))
        return good.left(good.size() / 2 + 3);
    if (damage == QLatin1String("ikili")) {
        QByteArray b;
        // 600 bytes from (i * 73 + 11) % 256: i = 0 gives 11, i = 1 gives 84; the sequence is
        // binary noise and nothing more.
        for (int i = 0; i < 600; ++i)
            b.append(char((i * 73 + 11) % 256));
        // Given an explicit length, insert() copies past the embedded zero byte where a plain
        // C-string insert would stop, so section headers, a key-less '=' and control bytes sit
        // inside the noise.
        b.insert(40, "\r\n[DB_YOL]\r\n=\0\xff\xfe[ACILIS]\r\nGUZERGAH=\x01\x02\x7f", 40);
        return b;
    }
    // "kodlama": the same text re-encoded from UTF-8 into windows-1254, so each Turkish letter
    // becomes a single byte that is not valid UTF-8.
    return QTextCodec::codecForName("windows-1254")->fromUnicode(QString::fromUtf8(good));
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    // A missing or unreadable file and an empty one both give an empty array; damagedFile asks
    // QFile::exists separately for that reason.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // Truncate drops any longer old content, so the file holds exactly these bytes.
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // A short write fails the test instead of leaving a half-written fixture behind.
    QCOMPARE(f.write(bytes), qint64(bytes.size()));
}

// The sentence the program refuses a too long text with, for a field of `length` characters.
QString tooLong(int length)
{
    // For a field of 40 characters this is "en fazla 40 karakter", the part of the refusal the
    // checks look for.
    return QStringLiteral("en fazla %1 karakter").arg(length);
}

// The characters a text column holds, as the database declares it.
int declaredLength(const db::ConnectionParams& params, const QString& table, const QString& column)
{
    // Reads Firebird's system tables through a connection of its own, so the length is what the
    // database declares, apart from the dataset's field info it is compared with. Table and column
    // come from that field info and are pasted into the text as they stand.
    const auto rows = testsupport::committedRows(
        params, QStringLiteral("SELECT F.RDB$CHARACTER_LENGTH FROM RDB$RELATION_FIELDS R JOIN "
                               "RDB$FIELDS F ON F.RDB$FIELD_NAME = R.RDB$FIELD_SOURCE WHERE "
                               "R.RDB$RELATION_NAME = '%1' AND R.RDB$FIELD_NAME = '%2'")
                    .arg(table, column));
    // -1 when no such column is found, which never equals a real length.
    return rows.isEmpty() ? -1 : rows.first().value(0).toInt();
}

QString repeat(const QString& piece, int length)
{
    // Appends whole pieces until the length is reached, then cuts: repeat("ab", 5) gives "ababa";
    // a length of 0 gives an empty string.
    QString s;
    while (s.size() < length)
        s += piece;
    return s.left(length);
}

// The main table of each screen's row; its bound fields are read back from it.
QString tableOf(const QString& screen)
{
    // The keys are those cases_data uses; any key not listed, "cari" among them, maps to the
    // station table.
    if (screen == QLatin1String("cikis"))
        return QStringLiteral("AKARYAKIT_CIKIS");
    if (screen == QLatin1String("alim"))
        return QStringLiteral("AKARYAKIT_ALIM");
    if (screen == QLatin1String("aktarim"))
        return QStringLiteral("TANKER_AKTARIM");
    if (screen == QLatin1String("bakim"))
        return QStringLiteral("SERVIS_TANIM");
    return QStringLiteral("AKARYAKIT_CARI");
}

// The editor a user types a field's text into, and its binding.
struct TextField
{
    // The widget keys and pastes go to: the control itself, or an MruCombo's line edit.
    QWidget* box;
    // Ties the control to its dataset column; accept() commits the typed text through it.
    ui::FieldBinding* binding;
    // True for a MemoBox; typedText sends the LongMemo rows to these alone.
    bool memo;
};

QVector<TextField> textFields(QWidget* window)
{
    QVector<TextField> fields;
    // A field counts when it is shown, enabled and bound to a column; a column below 0 means
    // unbound.
    auto usable = [](QWidget* w, ui::FieldBinding* b) {
        return w->isVisible() && w->isEnabled() && b->column() >= 0;
    };
    // Read-only text and memo boxes are skipped; MruCombo boxes are taken whenever usable.
    for (ui::TextBox* b : window->findChildren<ui::TextBox*>())
        if (usable(b, b->binding()) && !b->isReadOnly())
            fields.append({b, b->binding(), false});
    for (ui::MruCombo* b : window->findChildren<ui::MruCombo*>())
        if (usable(b, b->binding()))
            fields.append({b->lineEdit(), b->binding(), false});
    for (ui::MemoBox* b : window->findChildren<ui::MemoBox*>())
        if (usable(b, b->binding()) && !b->isReadOnly())
            fields.append({b, b->binding(), true});
    return fields;
}

int fieldLength(ui::FieldBinding* b)
{
    // The declared length from the dataset's field info at the bound column.
    return b->dataset()->fields().at(b->column()).length;
}

bool isMemo(ui::FieldBinding* b)
{
    return b->fieldType() == db::FieldType::Memo;
}

void paste(QWidget* box, const QString& text)
{
    // Going through the clipboard and the editor's own Ctrl+A, Ctrl+V gives the editor the whole
    // text at once, the way a user's paste does, replacing whatever it held.
    QApplication::clipboard()->setText(text);
    box->setFocus();
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
}

void choose(ui::LookupCombo* box, const QString& text)
{
    // Finds the visible text, then writes the key behind it straight to the binding: the value a
    // user's choice would store.
    const int i = box->findText(text);
    // A text the combo lacks fails the test here; the failure returns from this helper only.
    QVERIFY2(i >= 0, qPrintable(text));
    box->binding()->write(box->keyAt(i));
}

QString messages(const QList<ui::MessageBox::Shown>& shown)
{
    QStringList texts;
    // Every message the box recorded in test mode, joined with " | ", so one contains() checks
    // them all; an empty string means none was shown.
    for (const ui::MessageBox::Shown& s : shown)
        texts << s.text;
    return texts.join(QStringLiteral(" | "));
}

} // namespace

// Lets the Kind column of cases_data be held in a QVariant and read by QFETCH.
Q_DECLARE_METATYPE(Kind)

class TestKotuGirdi : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void cases_data();
    void cases();
    // The disk-full case's own process, on a small file system of its own.
    void diskFullChild();

private:
    // Opens the screen's entry over a new row with its required fields given, runs `step`
    // on it, and returns the key of the row it saved (invalid when nothing was saved).
    QVariant withEntry(const QString& screen,
                       const std::function<void(screens::EntryWindow*)>& step);
    void fillRequired(const QString& screen, screens::EntryWindow* w);
    // Reads one column of one row on a connection of its own; invalid when there is no such row.
    QVariant committed(const QString& table, const QString& column, const QVariant& id) const;

    void typedText(const QString& screen, Kind kind, const QString& input);
    void typedNumber(const QString& screen, const QString& input);
    void typedDate(const QString& screen, const QString& input, const QString& expected);
    void filtered(const QString& screen, const QString& input);
    void damagedFile(const QString& file, const QString& damage, const QString& expected);
    QString settingsFile(const QString& name) const;
    void login(const QString& state, const QString& expected);
    void diskFull();
    void plate(const QString& typed, const QString& expected);
    void directoryText(const QString& screen, Kind kind, const QString& input);
    void gridTyped(const QString& screen, Kind kind, const QString& input);
    void analysedPlate(const QString& input, bool typedOnly);
    void backupTo(const QString& folder, const QString& expected);
    void damagedTemplate(const QString& opener, const QString& damage, const QString& expected);
    void settingsNumbers(const QString& input);
    void takenKey(const QString& screen, const QString& input);
    void beyondBound(const QString& screen, const QString& input, const QString& expected);
    void litresNotAbove0(const QString& screen, const QString& input, const QString& expected);
    // Logs in through the login window; true when the main window was shown.
    bool logsIn(const QString& user, const QString& password,
                const QString& company = TempInstallation::companyCode());

    // The installation shared by every row but the Database ones; it stays null in the disk-full
    // child.
    std::unique_ptr<TempInstallation> m_inst;
    // The company context opened over m_inst; null in the disk-full child, which init checks for.
    std::unique_ptr<data::AppContext> m_ctx;
};

void TestKotuGirdi::initTestCase()
{
    // The disk-full process needs no installation.
    if (qEnvironmentVariableIsSet("VEK_DOLU_DISK"))
        return;
    m_inst = std::make_unique<TempInstallation>();
    QVERIFY(m_inst->isValid());
    m_ctx = m_inst->openCompany();
    // Fills the table screenFactory uses; gridTyped opens its screens by class name through it.
    app::registerScreens();
    data::CompanyModule& dm = m_ctx->dm;
    // The data module's transactions are started before its datasets open or queries run in them.
    for (db::Transaction* t : {&dm.Tr_Edit, &dm.Tr_Edit1, &dm.Tr_List, &dm.tr_Alim})
        t->start();
    dm.Tbl_Tanimlar.open();
    dm.applyFormats();
    // Runs fixture SQL in Tr_Edit1; nothing is visible to other connections until the commit
    // below.
    auto exec = [&](const QString& sql, const QVariantMap& params) {
        db::Query::exec(dm.Tr_Edit1, sql, params);
    };
    // One vehicle with a 60-litre tank under Plate.
    exec(QStringLiteral("INSERT INTO AKARYAKIT_ARACLAR (ID, PLAKANO, KM_SAAT, DEPO_KAPASITE) "
                        "VALUES (GEN_ID(GEN_AKARYAKIT_ARACLAR_ID, 1), :p, 0, 60)"),
         {{QStringLiteral("p"), Plate}});
    // Both tankers hold 20000 and start with 5000 litres.
    for (const QString& t : {MainTanker, SiteTanker})
        exec(QStringLiteral("INSERT INTO AKARYAKIT_TANKERLER (ID, TANKERADI, KAPASITESI, "
                            "BASLANGICMIKTARI) VALUES (GEN_ID(GEN_AKARYAKIT_TANKERLER_ID, 1), "
                            ":t, 20000, 5000)"),
             {{QStringLiteral("t"), t}});
    exec(QStringLiteral("INSERT INTO AKARYAKIT_CARI (ID, ADI) VALUES "
                        "(GEN_ID(GEN_AKARYAKIT_CARI_ID, 1), :n)"),
         {{QStringLiteral("n"), Station}});
    // commitRetaining commits the fixture so committedRows and new connections see it, while
    // Tr_Edit1 stays open for later inserts.
    dm.Tr_Edit1.commitRetaining();
    // Orders the issue dataset by ID for the rows that follow.
    dm.Tbl_Cikis.setSelectSql(QStringLiteral("select * from akaryakit_cikis order by id"));
}

void TestKotuGirdi::init()
{
    // In test mode message boxes are recorded, not shown; takeShown drops any left over from the
    // previous row.
    ui::MessageBox::setTestMode(true);
    ui::MessageBox::takeShown();
    // In the disk-full child there is no company, so nothing more is reset.
    if (!m_ctx)
        return;
    data::CompanyModule& dm = m_ctx->dm;
    // Closing the movement datasets and rolling back Tr_Edit removes any row a failed earlier case
    // left unsaved, so each entry starts from a new row.
    for (db::Dataset* d : {&dm.Tbl_Cikis, &dm.Tbl_Giris, &dm.Tbl_Tanker_Aktar})
        d->close();
    dm.Tr_Edit.rollbackRetaining();
    // Commit-retaining the list transaction gives lists a fresh view that includes what earlier
    // rows committed.
    dm.Tr_List.commitRetaining();
    // withEntry sets this to 1 for the issue entry; each row starts it at 0.
    fuel::Form_Giris = 0;
}

void TestKotuGirdi::cleanup()
{
    ui::MessageBox::setTestMode(false);
}

QVariant TestKotuGirdi::committed(const QString& table, const QString& column,
                                  const QVariant& id) const
{
    // Goes through an embedded connection of its own, so only committed data is read; the ID is
    // written into the SQL as an integer.
    const auto rows = testsupport::committedRows(
        testsupport::embeddedParams(m_inst->companyDatabase()),
        QStringLiteral("SELECT %1 FROM %2 WHERE ID = %3").arg(column, table).arg(id.toLongLong()));
    // An invalid QVariant when the row is not there, which the callers take as not saved.
    return rows.isEmpty() ? QVariant() : rows.first().value(0);
}

void TestKotuGirdi::fillRequired(const QString& screen, screens::EntryWindow* w)
{
    // Each window type gets what it cannot be saved without; a window type not listed gets
    // nothing.
    if (auto* issue = qobject_cast<fuel::TFrmAkaryakit_CikisGiris*>(w)) {
        choose(issue->plaka(), Plate);
        choose(issue->tanker(), MainTanker);
        // 40 litres for an issue, 1000 for a purchase and 100 for a transfer: the figures
        // beyondBound later expects to find saved, none above 1000.
        issue->litre()->binding()->write(40);
    } else if (auto* purchase = qobject_cast<fuel::TFrmAkaryakit_AlimGiris*>(w)) {
        choose(purchase->istasyon(), Station);
        choose(purchase->tanker(), MainTanker);
        purchase->litre()->binding()->write(1000);
    } else if (auto* transfer = qobject_cast<fuel::TFrm_TA_Kart*>(w)) {
        choose(transfer->kaynak(), MainTanker);
        choose(transfer->hedef(), SiteTanker);
        transfer->miktar()->binding()->write(100);
    } else if (auto* station = qobject_cast<masterdata::TFrmAkaryakit_CariGiris*>(w)) {
        testsupport::retype(station->adi(), QStringLiteral("Şahin Petrol"));
    } else if (auto* kind = qobject_cast<maintenance::TFrm_BakimTanim_Ekle*>(w)) {
        testsupport::retype(kind->bakimOnarim(), QStringLiteral("Yağ değişimi"));
    }
    Q_UNUSED(screen);
}

// Each branch prepares the dataset row the entry edits, builds the window over it, and returns the
// row's ID only when that row reached the database.
QVariant TestKotuGirdi::withEntry(const QString& screen,
                                  const std::function<void(screens::EntryWindow*)>& step)
{
    data::CompanyModule& dm = m_ctx->dm;
    // Shows and activates the window, fills the required fields, then runs the caller's step.
    auto run = [&](screens::EntryWindow* w) {
        w->show();
        QApplication::setActiveWindow(w);
        // A window that does not become active only warns; the step still runs.
        if (!QTest::qWaitForWindowActive(w))
            qWarning("the entry window did not become active");
        fillRequired(screen, w);
        step(w);
        // A failed step may leave a refused text behind that keeps the window from closing.
        if (QTest::currentTestFailed() && w->isVisible())
            w->done(QDialog::Rejected);
    };
    if (screen == QLatin1String("cikis")) {
        // The issue dataset opens, a new issue starts in it, and Form_Giris is set before the
        // window is built over it.
        dm.Tbl_Cikis.open();
        fuel::startNewIssue(dm.Tbl_Cikis);
        fuel::Form_Giris = 1;
        const QVariant id = dm.Tbl_Cikis.value(QStringLiteral("ID"));
        fuel::TFrmAkaryakit_CikisGiris w(*m_ctx);
        run(&w);
        // committedIds lists the IDs the window committed; the new row's ID must be among them.
        return w.committedIds().contains(id) ? id : QVariant();
    }
    if (screen == QLatin1String("alim")) {
        // The purchase dataset is read with no row before a new purchase starts in it.
        fuel::readPurchaseRow(dm.Tbl_Giris, QVariant());
        fuel::startNewPurchase(dm.Tbl_Giris);
        const QVariant id = dm.Tbl_Giris.value(QStringLiteral("ID"));
        fuel::TFrmAkaryakit_AlimGiris w(*m_ctx);
        run(&w);
        return w.committedIds().contains(id) ? id : QVariant();
    }
    if (screen == QLatin1String("aktarim")) {
        db::Dataset& transfer = dm.Tbl_Tanker_Aktar;
        transfer.open();
        transfer.append();
        transfer.setValue(QStringLiteral("TARIH"), QDate::currentDate());
        // The preset date is marked unmodified, so the row starts with no change counted.
        transfer.clearModified();
        const QVariant id = transfer.value(QStringLiteral("ID"));
        fuel::TFrm_TA_Kart w(*m_ctx);
        run(&w);
        return w.committedIds().contains(id) ? id : QVariant();
    }
    if (screen == QLatin1String("bakim")) {
        // A maintenance definition opens from its list too.
        maintenance::TFrm_BakimTanim list(*m_ctx);
        list.show();
        bool reached = false;
        QVariant id;
        // The handler runs when the modal add dialog opens, inside click() below; reached reports
        // that it ran.
        testsupport::onModal<maintenance::TFrm_BakimTanim_Ekle>(
            [&](maintenance::TFrm_BakimTanim_Ekle* w) {
                run(w);
                // The ID is taken while the dialog is still open, from the dataset row it edits.
                id = dm.Tbl_BakimTanim.value(QStringLiteral("ID"));
            },
            &reached);
        list.ekleButton()->click();
        if (!reached)
            qWarning("the maintenance definition did not open");
        // Here no committedIds is read, so a separate connection checks that the row is there.
        return id.isValid() && committed(tableOf(screen), QStringLiteral("ID"), id).isValid()
                   ? id
                   : QVariant();
    }
    // The station entry opens from its list.
    masterdata::TFrmAkaryakit_Cari list(*m_ctx);
    list.show();
    bool reached = false;
    QVariant id;
    testsupport::onModal<masterdata::TFrmAkaryakit_CariGiris>(
        [&](masterdata::TFrmAkaryakit_CariGiris* w) {
            run(w);
            // The ID is read from the list's dataset while the entry is open over the new row.
            id = list.dataset().value(QStringLiteral("ID"));
        },
        &reached);
    list.ekleButton()->click();
    if (!reached)
        qWarning("the station entry did not open");
    // addedId is valid when the list took the new row as added.
    return list.addedId().isValid() ? id : QVariant();
}

// Types or pastes the input into every text field bound to the screen's own table, saves, and
// compares each stored column with what was typed, or with "kısa" where a too long text was
// refused.
void TestKotuGirdi::typedText(const QString& screen, Kind kind, const QString& input)
{
    // One field's column, the text expected to be stored, and whether the field refused the input.
    struct Typed
    {
        QString column;
        QString text;
        bool refused;
    };
    QVector<Typed> typed;
    const QVariant id = withEntry(screen, [&](screens::EntryWindow* w) {
        const QVector<TextField> fields = textFields(w);
        QVERIFY(!fields.isEmpty());
        bool anyTried = false;
        for (const TextField& f : fields) {
            const bool memo = isMemo(f.binding);
            // Memo fields get 0: no length limit is applied to them here.
            const int length = memo ? 0 : fieldLength(f.binding);
            const db::FieldInfo& info = f.binding->dataset()->fields().at(f.binding->column());
            // Only the screen's own table is read back.
            if (info.relation != tableOf(screen))
                continue;
            QString text = input;
            // LongMemo rows go to memo fields only, LongLine rows to one-line fields only; Text
            // rows go to both.
            if (kind == Kind::LongMemo && !memo)
                continue;
            if (kind == Kind::LongLine && memo)
                continue;
            // Text input is cut to the field's length so that it fits and must be stored whole:
            // the 12-letter Turkish row in a 10-character field types 10 letters.
            if (kind == Kind::Text && length > 0)
                text = text.left(length);
            anyTried = true;
            // Text is typed key by key; the 10000-character kinds are pasted.
            if (kind == Kind::Text)
                testsupport::retype(f.box, text);
            else
                paste(f.box, text);
            // accept() commits the editor's text to the binding and returns false when it refuses
            // it, showing a message.
            const bool accepted = f.binding->accept();
            const QString shown = messages(ui::MessageBox::takeShown());
            if (kind == Kind::LongLine) {
                // Never cut short behind the user's back: refused, saying how long it may be.
                QVERIFY2(!accepted, qPrintable(info.origin));
                // The length the dataset reports must equal the one the database declares, the
                // number the message has to name.
                QCOMPARE(length,
                         declaredLength(testsupport::embeddedParams(m_inst->companyDatabase()),
                                        info.relation, info.origin));
                QVERIFY2(shown.contains(tooLong(length)), qPrintable(info.origin + ": " + shown));
                // The start of what was pasted, as it stands ("%2" in it included).
                QVERIFY2(shown.contains(text.left(40)), qPrintable(shown));
                // Only a QLineEdit's text is read; the pasted text must still be there in full,
                // nothing cut behind the user's back.
                const QString left =
                    qobject_cast<QLineEdit*>(f.box) ? qobject_cast<QLineEdit*>(f.box)->text() : "";
                QCOMPARE(left, text);
                typed.append({info.origin, QString(), true});
                // Put back to something short so the row can be saved.
                testsupport::retype(f.box, QStringLiteral("kısa"));
                QVERIFY(f.binding->accept());
            } else {
                // Text and memo input must be taken without any message.
                QVERIFY2(accepted, qPrintable(info.origin + ": " + shown));
                QVERIFY2(shown.isEmpty(), qPrintable(shown));
                typed.append({info.origin, text, false});
            }
        }
        QVERIFY(anyTried);
        // Saving must succeed with no message.
        w->kaydetButton()->click();
        const QString shown = messages(ui::MessageBox::takeShown());
        QVERIFY2(shown.isEmpty(), qPrintable(shown));
    });
    // A failed QVERIFY inside the lambda returns from the lambda only, so the failure flag is
    // checked before reading back.
    if (QTest::currentTestFailed())
        return;
    QVERIFY2(id.isValid(), "the row was not saved");
    for (const Typed& t : typed) {
        const QVariant stored = committed(tableOf(screen), t.column, id);
        // Refused fields hold the short text put in afterwards.
        if (t.refused)
            QCOMPARE(stored.toString(), QStringLiteral("kısa"));
        else
            QCOMPARE(stored.toString(), t.text);
    }
}

// Types the input into every usable number box of the entry; each must refuse it with its limits
// and keep the bound value.
void TestKotuGirdi::typedNumber(const QString& screen, const QString& input)
{
    withEntry(screen, [&](screens::EntryWindow* w) {
        int tried = 0;
        for (ui::NumberBox* b : w->findChildren<ui::NumberBox*>()) {
            if (!b->isVisible() || !b->isEnabled() || b->isReadOnly() || b->binding()->column() < 0)
                continue;
            const QVariant before = b->binding()->value();
            testsupport::retype(b, input);
            // The mouse route to Kaydet is tried on the first box only.
            if (tried == 0) {
                // Straight on to "Kaydet" with the mouse: the field is left first and
                // refuses; nothing is saved and the clerk corrects it where it is.
                QTest::mouseClick(w->kaydetButton(), Qt::LeftButton);
                const auto said = ui::MessageBox::takeShown();
                // Exactly one message: the refusal as the focus leaves the box, with none from
                // saving.
                QCOMPARE(said.size(), 1); // once, and the button did not act
                const QString refused = messages(said);
                QVERIFY2(refused.contains(QStringLiteral("bu alana sığmıyor")),
                         qPrintable(refused));
                QVERIFY(w->isVisible());
                QTRY_VERIFY(b->hasFocus()); // back, where a button taking the focus took it
                // The box still holds the typed text, not a cut or rounded form.
                QCOMPARE(b->text(), input);
            }
            // accept() refuses again and repeats the message, naming the limits ("arasındadır").
            QVERIFY(!b->binding()->accept());
            const QString shown = messages(ui::MessageBox::takeShown());
            const QString field = b->binding()->field();
            QVERIFY2(shown.contains(QStringLiteral("bu alana sığmıyor")) &&
                         shown.contains(QStringLiteral("arasındadır")),
                     qPrintable(field + ": " + shown));
            QCOMPARE(b->text(), input);
            // The refused text never reaches the binding.
            QCOMPARE(b->binding()->value(), before);
            ++tried;
            // Back to the stored value before the next box.
            testsupport::retype(b, QString());
            b->binding()->reload();
        }
        QVERIFY(tried > 0);
    });
}

// Types the input over every usable date box; each must refuse it with the expected message and
// keep the stored value.
void TestKotuGirdi::typedDate(const QString& screen, const QString& input, const QString& expected)
{
    auto each = [&](QWidget* w) {
        int tried = 0;
        for (ui::DateBox* b : w->findChildren<ui::DateBox*>()) {
            if (!b->isVisible() || !b->isEnabled() || b->isReadOnly() || b->binding()->column() < 0)
                continue;
            const QVariant before = b->binding()->value();
            // Typed over the whole date (Delete would empty the field at once).
            b->setFocus();
            b->selectAll();
            testsupport::typeText(b, input);
            // The box shows the input as typed, so the refusal comes from the binding, not from
            // the box ignoring keys.
            QCOMPARE(b->text(), input);
            const bool accepted = b->binding()->accept();
            const QString shown = messages(ui::MessageBox::takeShown());
            QVERIFY2(!accepted, qPrintable(b->binding()->field()));
            QVERIFY2(shown.contains(expected), qPrintable(shown));
            QCOMPARE(b->binding()->value(), before);
            ++tried;
            b->binding()->reload();
        }
        QVERIFY(tried > 0);
    };
    // The vehicle analysis is a report window, not an entry; its date boxes are tried without
    // saving a row.
    if (screen == QLatin1String("aracanaliz")) {
        reports::TFrmAkaryakit_RaporAracAnaliz w(*m_ctx);
        w.show();
        QApplication::setActiveWindow(&w);
        each(&w);
        return;
    }
    withEntry(screen, each);
}

// The vehicle analysis of a vehicle whose plate is the input: its one issue of today found.
// With `typedOnly`, no vehicle has it: typed into the plate box, the query asks for a plate.
void TestKotuGirdi::analysedPlate(const QString& input, bool typedOnly)
{
    if (typedOnly) {
        reports::TFrmAkaryakit_RaporAracAnaliz w(*m_ctx);
        w.show();
        QApplication::setActiveWindow(&w);
        // Typed into the plate combo's line edit, the text matches no vehicle, and the query takes
        // it as no plate given.
        testsupport::retype(w.plateBox()->lineEdit(), input);
        w.sorgulaButton()->click();
        const QString shown = messages(ui::MessageBox::takeShown());
        QCOMPARE(shown, QStringLiteral("Sorgulanacak Alanları Boş Bıraktınız!"));
        // The total stays empty: no query ran.
        QCOMPARE(w.resultText(QStringLiteral("TOPLAMMIKTAR")), QString());
        return;
    }
    data::CompanyModule& dm = m_ctx->dm;
    // The plate is kept within 100 characters before it is inserted.
    const QString plate = input.left(100);
    db::Query::exec(dm.Tr_Edit1,
                    QStringLiteral("INSERT INTO AKARYAKIT_ARACLAR (ID, PLAKANO) VALUES "
                                   "(GEN_ID(GEN_AKARYAKIT_ARACLAR_ID, 1), :p)"),
                    {{QStringLiteral("p"), plate}});
    // One issue of 37 litres today at 10 per litre, 370 in all, so the analysis totals 37,00.
    db::Query::exec(dm.Tr_Edit1,
                    QStringLiteral("INSERT INTO AKARYAKIT_CIKIS (ID, TARIH, ARACPLAKANO, "
                                   "ALINANLITRE, LITREFIYATI, TUTARI) VALUES "
                                   "(GEN_ID(GEN_AKARYAKIT_CIKIS_ID, 1), :t, :p, 37, 10, 370)"),
                    {{QStringLiteral("t"), QDate::currentDate()}, {QStringLiteral("p"), plate}});
    // Committed so the analysis, reading on its own, sees the new vehicle and issue.
    dm.Tr_Edit1.commitRetaining();
    reports::TFrmAkaryakit_RaporAracAnaliz w(*m_ctx);
    w.show();
    QApplication::setActiveWindow(&w);
    ui::LookupCombo* box = w.plateBox();
    box->setFocus();
    const int i = box->findText(plate);
    QVERIFY2(i >= 0, qPrintable(plate));
    // Emitting activated stands for the user choosing the item, which is what the window reacts
    // to.
    emit box->activated(i);
    QCOMPARE(box->currentText(), plate);
    w.sorgulaButton()->click();
    QTRY_VERIFY(!w.isReading()); // the figures are read off the window's thread
    const QString shown = messages(ui::MessageBox::takeShown());
    QVERIFY2(shown.isEmpty(), qPrintable(shown));
    QCOMPARE(w.resultText(QStringLiteral("TOPLAMMIKTAR")), QStringLiteral("37,00"));
}

// The backup window writing into a folder named with quotes, a semicolon, spaces, a
// command substitution and Turkish letters ("garip"): the backup lands there, under the
// name as typed; or into a folder that is missing or cannot be written: refused with the
// expected sentence, and nothing else made.
void TestKotuGirdi::backupTo(const QString& folder, const QString& expected)
{
    QTemporaryDir root;
    QVERIFY(root.isValid());
    // Each shell construct in the name would create a SIZINTI file if a shell ran it.
    const QString odd = QStringLiteral("yedek 'O\"Neil'; $(touch SIZINTI) `touch SIZINTI` ŞĞÜİ");
    QString dir = QDir(root.path()).filePath(odd);
    // "yok" leaves the folder uncreated.
    if (folder != QLatin1String("yok"))
        QVERIFY(QDir().mkpath(dir));
    // The guard restores the owner's rights and, as root, clears the immutable flag, so
    // QTemporaryDir can delete the folder whatever the outcome.
    auto unlock = qScopeGuard([&] {
        if (folder == QLatin1String("yazilamaz") && ::geteuid() == 0)
            QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), dir});
        QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                       QFileDevice::ExeOwner);
    });
    if (folder == QLatin1String("yazilamaz")) {
        // Read and enter only, no write.
        QVERIFY(QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        // Root ignores mode bits, so the folder is made immutable with chattr instead; without
        // chattr the row is skipped.
        if (::geteuid() == 0 &&
            QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), dir}) != 0)
            QSKIP("run as root without chattr: a folder cannot be made unwritable for root");
    }
    // The backup file name carries a semicolon and quotes as well.
    const QString file = QDir(dir).filePath(QStringLiteral("ŞİRKET; DROP 'x'.fbk"));
    app::TFrm_Yedek_Al w(*m_ctx);
    w.show();
    testsupport::retype(w.dosya(), file);
    // yedekAl returns the path written, or an empty string when refused.
    const QString written = w.yedekAl();
    const QString shown = messages(ui::MessageBox::takeShown());
    QVERIFY2(shown.contains(expected), qPrintable(shown));
    // Nothing ran the name as a command, here or where the program runs.
    QVERIFY(!QFileInfo::exists(QDir(root.path()).filePath(QStringLiteral("SIZINTI"))));
    QVERIFY(!QFileInfo::exists(QDir(dir).filePath(QStringLiteral("SIZINTI"))));
    // Checked in the temporary root, the folder itself and the current working folder.
    QVERIFY(!QFileInfo::exists(QStringLiteral("SIZINTI")));
    if (folder != QLatin1String("garip")) {
        // Refused: no path returned, no file made, and the window stays open for a correction.
        QVERIFY(written.isEmpty());
        QVERIFY(!QFileInfo::exists(file));
        QVERIFY(w.isVisible());
        return;
    }
    QCOMPARE(written, file);
    QVERIFY(QFileInfo(file).size() > 0);
    // The folder holds the backup alone, under its name as typed.
    QCOMPARE(QDir(dir).entryList(QDir::Files | QDir::NoDotAndDotDot),
             QStringList{QFileInfo(file).fileName()});
}

// "Yazdır" or "Çıktı Tasarla" of the vehicle analysis over its template "2.fr3" missing
// (written anew from the program's own copy: the window opens) or cut short (not XML:
// refused with the expected sentence naming the file, which is left as it was).
void TestKotuGirdi::damagedTemplate(const QString& opener, const QString& damage,
                                    const QString& expected)
{
    // The template in the installation's report folder.
    const QString file =
        data::InstallPaths::join(m_ctx->paths.reportDir(), QStringLiteral("2.fr3"));
    printing::ReportFiles::templatePath(m_ctx->paths, QStringLiteral("2.fr3"));
    // The intact template, kept to compare with and to restore afterwards.
    const QByteArray good = readAll(file);
    QVERIFY(!good.isEmpty());
    // Written back whatever the row does, so later rows find the template intact.
    auto restore = qScopeGuard([&] { writeAll(file, good); });
    // The first half of the file, which is not well-formed XML.
    const QByteArray cut = good.left(good.size() / 2);
    if (damage == QLatin1String("yok"))
        QVERIFY(QFile::remove(file));
    else if (damage == QLatin1String("yarim"))
        writeAll(file, cut);
    // "farkli": the designer saves it under a name with quotes, a semicolon, a command
    // substitution and Turkish letters, in a folder named so too.
    QTemporaryDir elsewhere;
    QVERIFY(elsewhere.isValid());
    // The save-as target lies in a subfolder whose name holds the shell constructs too; the folder
    // is made just below.
    const QString odd = QDir(elsewhere.path())
                            .filePath(QStringLiteral("şablon 'x'; $(touch SIZINTI)/Araç \"Ö\"; "
                                                     "DROP.fr3"));
    QVERIFY(QDir().mkpath(QFileInfo(odd).path()));
    bool savedAs = false;

    reports::TFrmAkaryakit_RaporAracAnaliz w(*m_ctx);
    w.show();
    QApplication::setActiveWindow(&w);
    // The analysis is queried for Plate first, with no message, so printing and designing have
    // figures to work from.
    const int i = w.plateBox()->findText(Plate);
    QVERIFY(i >= 0);
    emit w.plateBox()->activated(i);
    w.sorgulaButton()->click();
    QTRY_VERIFY(!w.isReading());
    QVERIFY(ui::MessageBox::takeShown().isEmpty());
    const bool preview = opener == QLatin1String("onizleme");
    QString title;
    QString notice;
    bool reached = false;
    // Runs inside the modal dialog: records its title and any notice a preview shows, for "farkli"
    // answers the file dialog in advance and saves the design there, then closes the dialog.
    auto look = [&](QDialog* d) {
        title = d->windowTitle();
        if (auto* p = qobject_cast<printing::ReportPreview*>(d))
            notice = p->noticeText();
        if (auto* designer = qobject_cast<printing::ReportDesigner*>(d);
            designer && damage == QLatin1String("farkli")) {
            ui::FileDialog::setAnswer(odd);
            savedAs = designer->saveAs();
        }
        d->reject();
    };
    // The handler is registered before the click because the dialog is modal and the click returns
    // only after it closes.
    if (preview)
        testsupport::onModal<printing::ReportPreview>(look, &reached);
    else
        testsupport::onModal<printing::ReportDesigner>(look, &reached);
    (preview ? w.yazdirButton() : w.tasarlaButton())->click();
    const QString shown = messages(ui::MessageBox::takeShown());
    // An empty expected text means the dialog must open.
    if (expected.isEmpty()) {
        QVERIFY2(reached, qPrintable(shown));
        QVERIFY2(shown.isEmpty(), qPrintable(shown));
        // The template itself, not an empty page standing in for it.
        QVERIFY2(notice.isEmpty(), qPrintable(notice));
        if (!preview)
            QVERIFY2(title.contains(QStringLiteral("2.fr3")), qPrintable(title));
        // The template on disk equals the program's copy, written anew where it was missing.
        QCOMPARE(readAll(file), good);
        if (damage == QLatin1String("farkli")) {
            QVERIFY(savedAs);
            // The template whole under the name as typed, and nothing run.
            QVERIFY(readAll(odd).contains("</report:content>"));
            QVERIFY(!QFileInfo::exists(QDir(elsewhere.path()).filePath("SIZINTI")));
            QVERIFY(!QFileInfo::exists(QStringLiteral("SIZINTI")));
        }
        return;
    }
    // Refused: no dialog opened, the message names the file by its native path, and the cut file
    // stays as it was.
    QVERIFY(!reached);
    QVERIFY2(shown.contains(expected) && shown.contains(QDir::toNativeSeparators(file)),
             qPrintable(shown));
    QCOMPARE(readAll(file), cut);
}

// The thresholds of the settings window, typed with a number beyond their INTEGER column:
// "Kaydet" refuses with the limits and the stored row stays as it was.
void TestKotuGirdi::settingsNumbers(const QString& input)
{
    // The committed thresholds beforehand, compared once the window is closed.
    const auto before = testsupport::committedRows(
        testsupport::embeddedParams(m_inst->companyDatabase()),
        QStringLiteral("SELECT KM_SAAT_UYARI, SAAT_UYARI, TANKER_UYARI FROM TANIMLAR"));
    app::TFrm_Tanimlar w(*m_ctx);
    w.show();
    QApplication::setActiveWindow(&w);
    for (QLineEdit* box : {w.kmSaatUyari(), w.saatUyari(), w.tankerUyari()}) {
        const QString old = box->text();
        testsupport::retype(box, input);
        // kaydet() refuses while the box holds a number beyond its column.
        QVERIFY(!w.kaydet());
        const QString shown = messages(ui::MessageBox::takeShown());
        QVERIFY2(shown.contains(QStringLiteral("bu alana sığmıyor")) &&
                     shown.contains(QStringLiteral("arasındadır")),
                 qPrintable(shown));
        // As typed, as far as the box takes keys (its digits are limited), and named.
        QVERIFY2(!box->text().isEmpty() && input.startsWith(box->text()) &&
                     shown.contains(box->text()),
                 qPrintable(box->text()));
        // The box gets its old text back before the next one is tried.
        testsupport::retype(box, old);
    }
    // iptal() closes without saving; any message it shows is dropped.
    QVERIFY(w.iptal());
    ui::MessageBox::takeShown();
    // The committed thresholds are as they were.
    QCOMPARE(testsupport::committedRows(testsupport::embeddedParams(m_inst->companyDatabase()),
                                        QStringLiteral("SELECT KM_SAAT_UYARI, SAAT_UYARI, "
                                                       "TANKER_UYARI FROM TANIMLAR")),
             before);
}

QString TestKotuGirdi::settingsFile(const QString& name) const
{
    return data::InstallPaths::join(m_ctx->paths.settingsDir(), name);
}

// Opens the list for the screen and filters each visible grid column by the input; every row left
// must hold it, and clearing the filter gives back every row.
void TestKotuGirdi::filtered(const QString& screen, const QString& input)
{
    std::unique_ptr<QWidget> w;
    if (screen == QLatin1String("cikis"))
        w = std::make_unique<fuel::TFrmAkaryakit_Cikis>(*m_ctx);
    else if (screen == QLatin1String("alim"))
        w = std::make_unique<fuel::TFrmAkaryakit_Alim>(*m_ctx);
    else if (screen == QLatin1String("aktarim"))
        w = std::make_unique<fuel::TFrm_Tanker_Aktar>(*m_ctx);
    else if (screen == QLatin1String("araclar"))
        w = std::make_unique<masterdata::TFrmAkaryakit_Araclar>(*m_ctx);
    else if (screen == QLatin1String("tankerler"))
        w = std::make_unique<masterdata::TFrmAkaryakit_Tanker>(*m_ctx);
    else if (screen == QLatin1String("bakim"))
        w = std::make_unique<maintenance::TFrm_BakimTanim>(*m_ctx);
    else
        w = std::make_unique<masterdata::TFrmAkaryakit_Cari>(*m_ctx);
    w->show();
    QApplication::setActiveWindow(w.get());
    auto* g = w->findChild<grid::DataGrid*>();
    QVERIFY(g);
    // Movement lists have free-text filter boxes of their own outside the grid.
    if (auto* list = qobject_cast<screens::MovementListScreen*>(w.get())) {
        // The boxes of the list's own filters (outside the grid, free text) take it too.
        int boxes = 0;
        for (QLineEdit* e : list->findChildren<QLineEdit*>()) {
            // Masked boxes such as dates, boxes inside the grid and number boxes are skipped.
            if (!e->isVisible() || !e->isEnabled() || e->isReadOnly() ||
                !e->inputMask().isEmpty() || g->isAncestorOf(e) || qobject_cast<ui::NumberBox*>(e))
                continue;
            testsupport::retype(e, input);
            ++boxes;
        }
        // A period from 2000 to 2099, so the dates exclude no saved row.
        list->setPeriod(QDate(2000, 1, 1), QDate(2099, 12, 31));
        // The query with the input in the boxes must run without any message.
        list->query();
        QString shown = messages(ui::MessageBox::takeShown());
        QVERIFY2(shown.isEmpty(), qPrintable(shown));
        // The boxes holding the input are emptied and the query runs again, so the grid filters
        // below work over all rows.
        for (QLineEdit* e : list->findChildren<QLineEdit*>())
            if (e->text() == input)
                testsupport::retype(e, QString());
        QVERIFY(list->query());
        shown = messages(ui::MessageBox::takeShown());
        QVERIFY2(shown.isEmpty(), qPrintable(shown));
        Q_UNUSED(boxes);
    }
    // The row count before filtering, compared once each filter is cleared.
    const int before = g->rowsInViewOrder().size();
    int matched = 0;
    for (int c = 0; c < g->columnCount(); ++c) {
        if (!g->isColumnVisible(c))
            continue;
        // Each column is filtered alone; any message fails the row.
        g->setFilterText(c, input);
        const QString shown = messages(ui::MessageBox::takeShown());
        QVERIFY2(shown.isEmpty(), qPrintable(g->columnField(c) + ": " + shown));
        for (int row : g->rowsInViewOrder()) {
            const QString cell = g->cellValue(row, c).toString();
            // Cell and input are both passed through data::foldTurkish before the containment
            // check.
            QVERIFY2(data::foldTurkish(cell).contains(data::foldTurkish(input)),
                     qPrintable(g->columnField(c) + ": " + cell));
            ++matched;
        }
        g->setFilterText(c, QString());
    }
    QCOMPARE(g->rowsInViewOrder().size(), before);
    // Rows typed with the same text by the entries above are found by it.
    QFETCH(QString, expected);
    // "bulunur" is set for the lists of the entry screens, whose Text rows come earlier in
    // cases_data and committed this same text, so at least one row must match.
    if (expected == QLatin1String("bulunur"))
        QVERIFY2(matched > 0, "the rows holding the text were not found");
    if (auto* d = qobject_cast<QDialog*>(w.get()))
        d->reject();
    ui::MessageBox::takeShown();
}

void TestKotuGirdi::damagedFile(const QString& file, const QString& damage, const QString& expected)
{
    // These two files are read by the login window, the others by the screens.
    const bool login = file == QLatin1String("Db_Ayar.ini") || file == QLatin1String("Acilis.ini");
    // CikisListe is the issue list's grid layout file, not a file in Ayarlar.
    const QString path =
        file == QLatin1String("CikisListe")
            ? grid::LayoutStore::filePath(m_ctx->paths, fuel::kIssueListLayout.fileName())
            : settingsFile(file);
    const QByteArray saved = readAll(path);
    const bool existed = QFile::exists(path);
    // The guard puts the file back as it was, or removes it if there was none.
    auto restore = qScopeGuard([&] {
        if (existed)
            writeAll(path, saved);
        else
            QFile::remove(path);
    });

    // The file as the program writes it, with Turkish letters where they may stand.
    QByteArray good;
    // The entries remembered in an Mru file: routes for the route file, names for the others.
    const QStringList remembered =
        file == QLatin1String("MruGuzergah.ini")
            ? QStringList{QStringLiteral("ŞANTİYE YOLU"), QStringLiteral("O'NEİL; ÇİFTLİK")}
            : QStringList{QStringLiteral("ŞÜKRÜ IŞIK"), QStringLiteral("ALİ ÖZ")};
    if (file == QLatin1String("Db_Ayar.ini")) {
        // A database folder whose name has Turkish letters.
        const QString folder = QDir(m_inst->root()).filePath(QStringLiteral("veri_ŞĞÜİ"));
        // A symlink with Turkish letters in its name points to the data folder, so the database is
        // reached through that path.
        if (!QFileInfo::exists(folder))
            QVERIFY(QFile::link(m_inst->dataDir(), folder));
        good = saved;
        // The data folder's path in the file is replaced by the link's; the check below makes sure
        // there was a path to replace.
        good.replace(m_inst->dataDir().toUtf8(), folder.toUtf8());
        QVERIFY(good != saved);
    } else if (file == QLatin1String("Acilis.ini")) {
        // The good Acilis.ini is the one AcilisSettings writes, with a Turkish user name.
        data::AcilisSettings a(path);
        a.setLogin(true, TempInstallation::companyCode(), QStringLiteral("ŞÜKRÜ IŞIK"),
                   QStringLiteral("şifre"));
        QVERIFY(a.save());
        good = readAll(path);
    } else if (file == QLatin1String("Yeni.ini")) {
        // A Yeni.ini with defaults for a new issue (route, tanker, station, price and trip), in
        // UTF-8.
        good = QStringLiteral("[YENI]\r\nGUZERGAH=ŞANTİYE YOLU\r\nTANKER=%1\r\nISTASYON=%2\r\n"
                              "FIYAT=42,50\r\nSEFER=3\r\n")
                   .arg(MainTanker, Station)
                   .toUtf8();
    } else if (file.startsWith(QLatin1String("Mru"))) {
        // Its own code page is the Windows one; the "other" encoding is UTF-8.
        good = QTextCodec::codecForName("windows-1254")->fromUnicode(remembered.join("\r\n"));
    } else {
        // A layout that hides the SOFOR column of the issue list.
        good = "[Duzen]\r\nSurum=1\r\n[Liste.SOFOR]\r\nGorunur=0\r\nSira=3\r\n";
    }
    QByteArray bytes = damaged(good, damage);
    // The Mru files' own encoding is windows-1254, so their "other encoding" is the UTF-8 text.
    if (damage == QLatin1String("kodlama") && file.startsWith(QLatin1String("Mru")))
        bytes = remembered.join("\r\n").toUtf8();
    writeAll(path, bytes);

    if (login) {
        // A fresh context reads the files from the installation, as a new start of the program
        // would.
        data::AppContext ctx(m_inst->programDir());
        app::TFrm_Giris w(ctx);
        // The main window is never opened here.
        w.setShowMainWindow([] {});
        w.show();
        const QList<ui::MessageBox::Shown> shown = ui::MessageBox::takeShown();
        if (expected.isEmpty()) {
            QVERIFY2(shown.isEmpty(), qPrintable(messages(shown)));
            // With no message, the company list must hold the one company.
            QCOMPARE(w.firmaKodu()->count(), 1);
        } else {
            // One clear message, naming the file to look at; the window stays to be used.
            QCOMPARE(shown.size(), 1);
            QVERIFY2(shown[0].text.contains(expected), qPrintable(shown[0].text));
            QVERIFY(w.isVisible());
        }
        // A user name in windows-1254 bytes still reads back with its Turkish letters.
        if (file == QLatin1String("Acilis.ini") && damage == QLatin1String("kodlama"))
            QCOMPARE(w.kullaniciAdi()->text(), QStringLiteral("ŞÜKRÜ IŞIK"));
        w.reject();
        return;
    }
    if (file == QLatin1String("CikisListe")) {
        fuel::TFrmAkaryakit_Cikis w(*m_ctx);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const QString shown = messages(ui::MessageBox::takeShown());
        QVERIFY2(shown.isEmpty(), qPrintable(shown));
        // A damaged layout falls back to the defaults, where SOFOR is shown although the good file
        // hid it.
        if (!expected.isEmpty())
            QVERIFY(w.grid()->isColumnVisible(w.grid()->columnIndex(QStringLiteral("SOFOR"))));
        // setModifiersQuery is a static hook: it answers Shift while the window closes and is
        // reset right after, so no later row sees it.
        grid::LayoutStore::setModifiersQuery([] { return Qt::ShiftModifier; });
        w.reject();
        grid::LayoutStore::setModifiersQuery({});
        return;
    }
    // The issue entry opens over it and saves.
    QString opened;
    QStringList drivers;
    const QVariant id = withEntry(QStringLiteral("cikis"), [&](screens::EntryWindow* w) {
        // Messages shown while the entry opens are taken first, apart from those of saving.
        opened = messages(ui::MessageBox::takeShown());
        auto* issue = qobject_cast<fuel::TFrmAkaryakit_CikisGiris*>(w);
        // The entries the driver or route combo loaded from its file.
        drivers = (file == QLatin1String("MruGuzergah.ini") ? issue->guzergah() : issue->sofor())
                      ->entries()
                      .entries();
        w->kaydetButton()->click();
    });
    QVERIFY2(opened.isEmpty(), qPrintable(opened));
    const QString shown = messages(ui::MessageBox::takeShown());
    QVERIFY2(shown.isEmpty(), qPrintable(shown));
    QVERIFY2(id.isValid(), "the issue was not saved");
    // No control byte from a damaged file may reach a combo entry.
    for (const QString& d : drivers)
        for (const QChar c : d)
            QVERIFY2(c.isPrint(), qPrintable(d));
    // In the other encoding the entries still read as written.
    if (damage == QLatin1String("kodlama") && file.startsWith(QLatin1String("Mru")))
        QCOMPARE(drivers, remembered);
    // The route from a Yeni.ini in the other encoding is saved with the issue, letters intact.
    if (damage == QLatin1String("kodlama") && file == QLatin1String("Yeni.ini"))
        QCOMPARE(
            committed(QStringLiteral("AKARYAKIT_CIKIS"), QStringLiteral("GUZERGAH"), id).toString(),
            QStringLiteral("ŞANTİYE YOLU"));
}

// Damages the databases of a fresh installation as `state` says and tries to log in; the message
// must contain `expected` and no main window may open.
void TestKotuGirdi::login(const QString& state, const QString& expected)
{
    // Each on an installation of its own: the databases are what is damaged.
    TempInstallation inst;
    QVERIFY(inst.isValid());
    const QString dbAyar = QDir(inst.programDir()).filePath(QStringLiteral("Ayarlar/Db_Ayar.ini"));
    // Rewrites Db_Ayar.ini so that its database folder is `folder` instead of the data folder.
    auto pointTo = [&](const QString& folder) {
        QByteArray text = readAll(dbAyar);
        text.replace(inst.dataDir().toUtf8(), folder.toUtf8());
        writeAll(dbAyar, text);
    };
    const QString company = inst.companyDatabase();
    if (state == QLatin1String("klasor-yok")) {
        // A folder that does not exist.
        pointTo(QDir(inst.root()).filePath(QStringLiteral("silinmis")));
    } else if (state == QLatin1String("klasor-dosya")) {
        const QString file = QDir(inst.root()).filePath(QStringLiteral("dosya"));
        writeAll(file, "bir klasör değil");
        // A path that is a file, not a folder.
        pointTo(file);
    } else if (state == QLatin1String("klasor-izinsiz")) {
        if (::geteuid() == 0)
            QSKIP("run as root: every folder can be read, so none can be made unreadable");
        // No rights at all on the data folder; root would read it anyway, so that case is skipped
        // for root.
        QVERIFY(QFile::setPermissions(inst.dataDir(), QFileDevice::Permissions()));
    } else if (state == QLatin1String("yeni-surum")) {
        db::Database d;
        d.attach(testsupport::embeddedParams(company));
        // A schema version of 999 stands for a database written by a newer program.
        d.executeImmediate(QStringLiteral("UPDATE OR INSERT INTO SEMA_SURUM (ID, SURUM) VALUES "
                                          "(1, 999) MATCHING (ID)"));
        d.detach();
    } else if (state == QLatin1String("salt-okunur")) {
        // Read-only for everyone; as root chattr +i is needed, as in backupTo.
        QVERIFY(QFile::setPermissions(company, QFileDevice::ReadOwner | QFileDevice::ReadGroup |
                                                   QFileDevice::ReadOther));
        if (::geteuid() == 0 &&
            QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), company}) != 0)
            QSKIP("run as root without chattr: a file cannot be made read-only for root");
    }
    // The guard gives the owner back every right and, as root, clears the immutable flag, so the
    // installation can be removed.
    auto unlock = qScopeGuard([&] {
        QFile::setPermissions(inst.dataDir(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                  QFileDevice::ExeOwner);
        if (state == QLatin1String("salt-okunur") && ::geteuid() == 0)
            QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), company});
    });

    // Counts how often the login asked for the main window.
    int mainWindows = 0;
    QString shown;
    {
        data::AppContext ctx(inst.programDir());
        app::TFrm_Giris w(ctx);
        w.setShowMainWindow([&] { ++mainWindows; });
        w.show();
        QApplication::setActiveWindow(&w);
        shown = messages(ui::MessageBox::takeShown());
        // The login is tried with the installation's user and password when opening raised no
        // message.
        if (shown.isEmpty()) {
            w.firmaKodu()->setEditText(TempInstallation::companyCode());
            w.kullaniciAdi()->setText(TempInstallation::user());
            w.sifre()->setText(TempInstallation::password());
            w.tamamButton()->click();
            shown = messages(ui::MessageBox::takeShown());
        }
        if (w.isVisible())
            w.reject();
    }
    QVERIFY2(shown.contains(expected), qPrintable(shown));
    // No state may reach the main window.
    QCOMPARE(mainWindows, 0);
    if (state == QLatin1String("yeni-surum")) {
        // Left as the newer program wrote it.
        db::Database d;
        d.attach(testsupport::embeddedParams(company));
        // The newer version is left in place, not rewritten by this program.
        QCOMPARE(data::readCompanySchemaVersion(d), 999);
        d.detach();
    }
}

// Runs diskFullChild() in a process of its own, in a mount namespace with a 4 MB tmpfs
// over a temporary folder: no root needed where user namespaces are allowed.
void TestKotuGirdi::diskFull()
{
    const QString unshare = QStandardPaths::findExecutable(QStringLiteral("unshare"));
    if (unshare.isEmpty())
        QSKIP("unshare is not installed: no small file system can be made to fill");
    QTemporaryDir dir;
    QTemporaryDir locks;
    QVERIFY(dir.isValid() && locks.isValid());
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The variable both marks the child and tells it where the small file system is; initTestCase
    // skips the installation when it is set.
    env.insert(QStringLiteral("VEK_DOLU_DISK"), dir.path());
    // In a user namespace the engine's shared lock folder may belong to nobody it knows.
    env.insert(QStringLiteral("FIREBIRD_LOCK"), locks.path());
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    // Root may mount in a namespace of its own; anyone else maps themselves to root first.
    QStringList args = {QStringLiteral("-m")};
    // "-r" maps the calling user to root in a new user namespace, so mount is allowed without
    // root.
    if (::geteuid() != 0)
        args.prepend(QStringLiteral("-r"));
    // In the shell $0 is the folder and $1 the test binary; a failed mount exits with 77,
    // otherwise the binary replaces the shell and runs the diskFullChild function alone.
    child.start(unshare,
                args +
                    QStringList{QStringLiteral("sh"), QStringLiteral("-c"),
                                QStringLiteral("mount -t tmpfs -o size=4m tmpfs \"$0\" || exit 77; "
                                               "exec \"$1\" diskFullChild"),
                                dir.path(), QCoreApplication::applicationFilePath()});
    QVERIFY(child.waitForStarted());
    // Two minutes; a child that runs longer is killed and the row fails.
    if (!child.waitForFinished(120000)) {
        child.kill();
        child.waitForFinished();
        QFAIL("the disk-full process did not end");
    }
    const QString out = QString::fromUtf8(child.readAll());
    // Exit code 77 or an unshare error means no tmpfs could be mounted here, so the row is skipped
    // rather than failed.
    if (child.exitCode() == 77 || out.contains(QLatin1String("unshare: ")))
        QSKIP(qPrintable(QStringLiteral("no tmpfs could be mounted here: ") + out.left(200)));
    // Three passes: initTestCase and cleanupTestCase, which QtTest runs around the function named,
    // plus diskFullChild.
    QVERIFY2(child.exitCode() == 0 && out.contains(QLatin1String("Totals: 3 passed")),
             qPrintable(out));
}

void TestKotuGirdi::diskFullChild()
{
    const QString dir = qEnvironmentVariable("VEK_DOLU_DISK");
    // Outside the disk-full process the function is skipped.
    if (dir.isEmpty())
        QSKIP("runs inside the disk-full case, on its own small file system");

    // A settings file written while there was room.
    const QString ini = QDir(dir).filePath(QStringLiteral("Db_Ayar.ini"));
    data::DbSettings settings(ini);
    settings.setValue(data::DbSetting::DatabaseFolder, QStringLiteral("/eski/klasör"));
    // Saved while there is room; its bytes are kept to compare later.
    QVERIFY(settings.save());
    const QByteArray before = readAll(ini);

    // A database with committed rows.
    const QString file = QDir(dir).filePath(QStringLiteral("DOLU.FDB"));
    const db::ConnectionParams params = testsupport::embeddedParams(file);
    {
        db::Database d;
        d.create(params);
        // Rows of up to 4000 characters fill the 4 MB file system within few batches.
        d.executeImmediate(QStringLiteral("CREATE TABLE SATIR (ID INTEGER NOT NULL PRIMARY KEY, "
                                          "METIN VARCHAR(4000))"));
        d.detach();
    }
    int committed = 0;
    QString refusal;
    {
        db::Database d;
        d.attach(params);
        // Filled in commits of 50 rows until the disk refuses one.
        try {
            // At most 1000 batches; `committed` grows after a successful commit, so the rows of
            // the batch the disk refused are not counted, and IDs committed + i never repeat
            // across batches.
            for (int batch = 0; batch < 1000; ++batch) {
                db::Transaction t(d);
                for (int i = 0; i < 50; ++i)
                    db::Query::exec(
                        t, QStringLiteral("INSERT INTO SATIR (ID, METIN) VALUES (:id, :m)"),
                        {{QStringLiteral("id"), committed + i},
                         {QStringLiteral("m"), repeat(QStringLiteral("ŞĞÜ "), 4000)}});
                t.commit();
                committed += 50;
            }
        } catch (const db::DbError& e) {
            // describeError turns the engine's error into the sentence checked below.
            refusal = db::describeError(e);
        }
        // Detaching on a full disk may throw as well; that error is not part of the check.
        try {
            d.detach();
        } catch (const db::DbError&) {
        }
    }
    QVERIFY2(committed > 0, "no row could be written at all");
    QVERIFY2(refusal.contains(QStringLiteral("Diskte yer kalmadı")), qPrintable(refusal));

    // The settings file cannot be written anew: refused with a reason, the old one kept.
    QFile filler(QDir(dir).filePath(QStringLiteral("dolgu")));
    QVERIFY(filler.open(QIODevice::WriteOnly));
    const QByteArray block(64 * 1024, 'x');
    // Writes 64 KB blocks until a write comes up short or a flush fails, so no room is left.
    while (filler.write(block) == block.size() && filler.flush()) {
    }
    // A value of 100000 characters makes the new file far larger than any room left.
    settings.setValue(data::DbSetting::DatabaseFolder,
                      QStringLiteral("/yeni/klasör/") + repeat(QStringLiteral("ş"), 100000));
    QString error;
    QVERIFY(!settings.save(&error));
    QVERIFY2(!error.isEmpty(), "no reason given");
    // The old file is byte for byte as it was: the failed save left it untouched.
    QCOMPARE(readAll(ini), before);
    filler.close();
    // The filler is removed so the count below has room to run.
    QVERIFY(filler.remove());

    // Every committed row is there, readable, after the disk filled.
    const auto rows =
        testsupport::committedRows(params, QStringLiteral("SELECT COUNT(*) FROM SATIR"));
    // Every committed row is there, none lost with the refused batch.
    QCOMPARE(rows.value(0).value(0).toInt(), committed);
}

// Expected "zaten kayıtlı": a vehicle has the plate already, and a second one under it is
// refused with that sentence naming the plate.
void TestKotuGirdi::plate(const QString& typed, const QString& expected)
{
    const bool taken = expected == QStringLiteral("zaten kayıtlı");
    // When taken, the plate typed is stored trimmed; otherwise the expected text is the stored
    // form.
    const QString stored = taken ? typed.trimmed() : expected;
    const auto params = testsupport::embeddedParams(m_inst->companyDatabase());
    // TRIM on the column finds the plate however it was stored; the plate is pasted into the SQL
    // as it stands.
    const QString underPlate =
        QStringLiteral("SELECT PLAKANO FROM AKARYAKIT_ARACLAR WHERE TRIM(PLAKANO) = '%1'")
            .arg(stored);
    // The existing vehicle is inserted and committed only when absent, so one vehicle holds the
    // plate before the window opens.
    if (taken && testsupport::committedRows(params, underPlate).isEmpty()) {
        db::Query::exec(m_ctx->dm.Tr_Edit1,
                        QStringLiteral("INSERT INTO AKARYAKIT_ARACLAR (ID, PLAKANO) VALUES "
                                       "(GEN_ID(GEN_AKARYAKIT_ARACLAR_ID, 1), :p)"),
                        {{QStringLiteral("p"), stored}});
        m_ctx->dm.Tr_Edit1.commitRetaining();
    }
    masterdata::TFrmAkaryakit_Araclar w(*m_ctx);
    w.show();
    QApplication::setActiveWindow(&w);
    w.ekleButton()->click();
    grid::DataGrid* g = w.grid();
    db::Dataset* vehicles = w.dataset();
    // The row added by "Ekle", found by its position in the grid's view order.
    const int viewRow = g->rowsInViewOrder().indexOf(vehicles->currentRow());
    QVERIFY(viewRow >= 0);
    const QModelIndex cell = g->model()->index(viewRow, g->columnIndex(QStringLiteral("PLAKANO")));
    // setData on the model stands for typing into the cell; the cell shows the trimmed plate at
    // once.
    QVERIFY(g->model()->setData(cell, typed, Qt::EditRole));
    QCOMPARE(g->model()->data(cell, Qt::DisplayRole).toString(), stored);
    const bool saved = w.kaydet();
    const QString shown = messages(ui::MessageBox::takeShown());
    if (taken) {
        // Refused: the message quotes the plate and says it is already registered.
        QVERIFY(!saved);
        QVERIFY2(shown.contains(QLatin1Char('"') + stored + QLatin1Char('"')) &&
                     shown.contains(expected),
                 qPrintable(shown));
        // Nothing typed is lost until the user lets it go.
        QCOMPARE(g->model()->data(cell, Qt::DisplayRole).toString(), stored);
        // Answers the question iptal asks before letting the typed row go.
        ui::MessageBox::enqueueAnswer(QMessageBox::Yes);
        QVERIFY(w.iptal());
    } else {
        QVERIFY(saved);
        QVERIFY2(shown.isEmpty(), qPrintable(shown));
    }
    // One vehicle under the plate, written without the spaces.
    const auto rows = testsupport::committedRows(params, underPlate);
    // Exactly one vehicle under the plate, stored without the outer blanks, whether the new one
    // was saved or refused.
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0].value(0).toString(), stored);
}

// The users or the companies window over the installation, "Kullanıcı Ekle" or "Firma
// Ekle" pressed, and the directory database as a connection of its own would reach it.
struct DirectoryWindow
{
    // Connects the directory database as the program would, keeps its connection parameters for
    // reading back on a connection of its own, opens the users or the companies window and presses
    // its add button.
    DirectoryWindow(const QString& programDir, const QString& screen)
        : ctx(programDir), users(screen == QLatin1String("kullanici"))
    {
        ctx.loadDbSettings();
        ctx.firma.connect(ctx.paths, ctx.dbSettings);
        directory.databaseName = ctx.paths.directoryDatabase();
        directory.user = ctx.dbSettings.dbUser();
        directory.password = ctx.dbSettings.dbPassword();
        if (users)
            window = std::make_unique<app::TFrm_Kullanici>(ctx);
        else
            window = std::make_unique<app::TFrm_Firma_Tanimlari>(ctx);
        window->show();
        QApplication::setActiveWindow(window.get());
        ui::MessageBox::takeShown();
        button(users ? QStringLiteral("Kullanıcı Ekle") : QStringLiteral("Firma Ekle"))->click();
    }
    QPushButton* button(const QString& text) const
    {
        // The button whose text equals `text` exactly; nullptr when none does.
        for (QPushButton* b : window->findChildren<QPushButton*>())
            if (b->text() == text)
                return b;
        return nullptr;
    }

    // Declared before the window, so it is built first and destroyed last: the window never
    // outlives the context it was built over.
    data::AppContext ctx;
    db::ConnectionParams directory;
    // True for the users window, false for the companies window.
    bool users;
    std::unique_ptr<QDialog> window;
};

// The users and the companies of the directory database, typed into their property
// grid: a new user or company saved, each bound row read back as a connection of its
// own sees it, the new user logging in with the password typed.
void TestKotuGirdi::directoryText(const QString& screen, Kind kind, const QString& input)
{
    DirectoryWindow opened(m_inst->programDir(), screen);
    data::AppContext& ctx = opened.ctx;
    const db::ConnectionParams& directory = opened.directory;
    const bool users = opened.users;
    std::unique_ptr<QDialog>& w = opened.window;
    const QString table = users ? QStringLiteral("KULLANICI") : QStringLiteral("FIRMA_TANIM");
    auto button = [&](const QString& text) { return opened.button(text); };
    // The property grid's dataset; "Ekle" has left it on the new row, whose ID is read here.
    db::Dataset* rows = w->findChild<ui::PropertyGrid*>()->dataset();
    const QVariant id = rows->value(QStringLiteral("ID"));
    // A company added here would show in the login window of later rows, so the guard deletes it
    // through its own connection.
    auto forget = qScopeGuard([&] {
        // A company added here would be one more in the login window of the other rows.
        if (!users && id.isValid()) {
            db::Database d;
            d.attach(directory);
            d.executeImmediate(
                QStringLiteral("DELETE FROM FIRMA_TANIM WHERE ID = %1").arg(id.toLongLong()));
            d.detach();
        }
    });
    ui::PropertyGrid* props = w->findChild<ui::PropertyGrid*>();
    QString typedKey;
    QMap<QString, QString> typed; // column: what was stored
    int tried = 0;
    // Each field with a row in the property grid and a plain, unmasked line editor that takes
    // focus is tried.
    for (const db::FieldInfo& f : rows->fields()) {
        const int row = props->rowOfField(f.name);
        auto* editor = qobject_cast<QLineEdit*>(props->editorWidget(row));
        if (row < 0 || !editor || editor->focusPolicy() == Qt::NoFocus ||
            !editor->inputMask().isEmpty())
            continue;
        const bool memo = f.type == db::FieldType::Memo;
        // Text goes into every such field; LongMemo into memo fields alone, LongLine into one-line
        // fields alone.
        if ((kind == Kind::LongMemo) != memo && kind != Kind::Text)
            continue;
        // Text is cut to the field's length; the long kinds go in whole.
        const QString text = kind == Kind::Text && !memo ? input.left(f.length) : input;
        ++tried;
        // setText stands for editing the row; a refusal is shown at once.
        props->setText(row, text);
        const QString shown = messages(ui::MessageBox::takeShown());
        if (kind == Kind::LongLine) {
            // Refused, saying how long it may be; the editor keeps what was pasted.
            QCOMPARE(f.length, declaredLength(directory, f.relation, f.origin));
            QVERIFY2(shown.contains(tooLong(f.length)), qPrintable(f.name + ": " + shown));
            QVERIFY2(shown.contains(text.left(40)), qPrintable(shown));
            QCOMPARE(props->text(row), text);
            // The dataset kept its old value; the refused text never reached it.
            QVERIFY2(rows->value(f.name).toString() != text, qPrintable(f.name));
            // A short text named after the field replaces it, so the row can be saved and read
            // back.
            props->setText(row, QStringLiteral("kısa ") + f.name);
            QVERIFY(ui::MessageBox::takeShown().isEmpty());
            typed.insert(f.name, QStringLiteral("kısa ") + f.name);
        } else {
            QVERIFY2(shown.isEmpty(), qPrintable(f.name + ": " + shown));
            typed.insert(f.name, text);
        }
    }
    QVERIFY(tried > 0);
    if (kind == Kind::LongMemo)
        props->setText(0, QStringLiteral("NOTLU"));
    // Text rows use the input as the password too; rows 1 and 2 both take it.
    const QString password = kind == Kind::Text ? input : QStringLiteral("şifre");
    if (users) {
        props->setText(1, password);
        props->setText(2, password);
    }
    button(QStringLiteral("Kaydet"))->click();
    const QString shown = messages(ui::MessageBox::takeShown());
    QVERIFY2(shown.isEmpty(), qPrintable(shown));
    // The window is closed before the directory is read back.
    w.reset();
    // The column list follows QMap key order, the order the loop below walks, so value(i) pairs
    // with the i-th key.
    const auto stored = testsupport::committedRows(
        directory, QStringLiteral("SELECT %1 FROM %2 WHERE ID = %3")
                       .arg(QStringList(typed.keys()).join(QLatin1Char(',')), table)
                       .arg(id.toLongLong()));
    QCOMPARE(stored.size(), 1);
    int i = 0;
    for (auto t = typed.cbegin(); t != typed.cend(); ++t, ++i)
        QVERIFY2(stored[0].value(i).toString() == t.value(),
                 qPrintable(t.key() + ": " + stored[0].value(i).toString().left(60)));
    // The directory connection is closed before logging in anew.
    ctx.firma.disconnect();
    // A new user must log in with the password typed; for a new company the installation's user
    // logs into it by the code typed.
    if (users)
        QVERIFY2(logsIn(typed.value(QStringLiteral("KULLANICI_ADI")), password),
                 "the new user could not log in");
    else if (kind == Kind::Text)
        QVERIFY2(logsIn(TempInstallation::user(), TempInstallation::password(),
                        typed.value(QStringLiteral("FIRMA_KODU"))),
                 "nobody could log in to the new company");
}

// The lists edited in their grid: a new row, the input typed into each cell of its kind
// (text, or number), left with Enter, saved; read back as committed.
void TestKotuGirdi::gridTyped(const QString& screen, Kind kind, const QString& input)
{
    // screenFactory builds the list by class name, as registered in initTestCase.
    std::unique_ptr<QDialog> w(app::screenFactory(screen)(*m_ctx, nullptr));
    auto* list = qobject_cast<screens::MasterListScreen*>(w.get());
    QVERIFY(list);
    list->show();
    QApplication::setActiveWindow(list);
    QVERIFY(QTest::qWaitForWindowActive(list));
    list->ekleButton()->click();
    grid::DataGrid* g = list->grid();
    db::Dataset* rows = list->dataset();
    const QVariant id = rows->value(QStringLiteral("ID"));
    QString table;
    QMap<QString, QString> typed; // column: what was stored
    for (int c = 0; c < g->columnCount(); ++c) {
        const grid::GridColumn& column = g->column(c);
        // Columns shown, bound to a field and of the kind the row needs are tried: text columns
        // for Text and LongLine, number columns for Number.
        const int f = rows->fieldIndex(column.field);
        const bool number = column.kind == grid::ColumnKind::Number;
        if (!g->isColumnVisible(c) || f < 0 || (kind == Kind::Number) != number ||
            (!number && column.kind != grid::ColumnKind::Text))
            continue;
        const db::FieldInfo& info = rows->fields().at(f);
        const QModelIndex cell =
            g->model()->index(g->rowsInViewOrder().indexOf(rows->currentRow()), c);
        // A cell that cannot be edited is skipped.
        if (!(g->model()->flags(cell) & Qt::ItemIsEditable))
            continue;
        // The grid may hold more than one table view over its model; the last visible one showing
        // column c is taken.
        QTableView* view = nullptr;
        for (QTableView* v : g->findChildren<QTableView*>())
            if (v->isVisible() && v->model() == g->model() && !v->isColumnHidden(c))
                view = v;
        QVERIFY(view);
        view->setFocus();
        view->setCurrentIndex(cell);
        // edit() opens the cell's editor and gives it the focus, where it is picked up.
        view->edit(cell);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY2(editor, qPrintable(info.origin));
        // Text is cut to the column's length; other kinds are pasted whole.
        const QString text = kind == Kind::Text ? input.left(info.length) : input;
        paste(editor, text);
        // Return leaves the cell, which is when a refusal is shown.
        QTest::keyClick(editor, Qt::Key_Return);
        const QString shown = messages(ui::MessageBox::takeShown());
        table = info.relation;
        if (kind == Kind::Text) {
            QVERIFY2(shown.isEmpty(), qPrintable(info.origin + ": " + shown));
            typed.insert(info.origin, text);
            continue;
        }
        // A text column's length must equal the declared one the message names.
        if (!number)
            QCOMPARE(info.length,
                     declaredLength(testsupport::embeddedParams(m_inst->companyDatabase()),
                                    info.relation, info.origin));
        // Refused with the limits, the cell still open on what was typed, nothing written.
        QVERIFY2(shown.contains(QStringLiteral("bu alana sığmıyor")) &&
                     shown.contains(number ? QStringLiteral("arasındadır") : tooLong(info.length)),
                 qPrintable(info.origin + ": " + shown));
        QCOMPARE(editor->text(), text);
        // The dataset kept what it had.
        QVERIFY(rows->value(f).toString() != text);
        // A value that fits replaces the refused one: 12 for numbers, "kısa" for text.
        const QString right = number ? QStringLiteral("12") : QStringLiteral("kısa");
        paste(editor, right);
        QTest::keyClick(editor, Qt::Key_Return);
        QVERIFY(ui::MessageBox::takeShown().isEmpty());
        typed.insert(info.origin, right);
    }
    QVERIFY(!typed.isEmpty());
    const bool saved = list->kaydet();
    const QString shown = messages(ui::MessageBox::takeShown());
    QVERIFY2(saved && shown.isEmpty(), qPrintable(shown));
    for (auto t = typed.cbegin(); t != typed.cend(); ++t) {
        // Read back on a connection of its own; numbers are compared as doubles.
        const QVariant stored = committed(table, t.key(), id);
        if (kind == Kind::Number)
            QCOMPARE(stored.toDouble(), t.value().toDouble());
        else
            QCOMPARE(stored.toString(), t.value());
    }
}

// A new user named as the installation's user, or a new company coded as its company:
// the login finds one of them only, so "Kaydet" refuses it naming it, and the one there
// stays alone under it.
void TestKotuGirdi::takenKey(const QString& screen, const QString& input)
{
    DirectoryWindow opened(m_inst->programDir(), screen);
    data::AppContext& ctx = opened.ctx;
    const db::ConnectionParams& directory = opened.directory;
    const bool users = opened.users;
    std::unique_ptr<QDialog>& w = opened.window;
    auto button = [&](const QString& text) { return opened.button(text); };
    auto* props = w->findChild<ui::PropertyGrid*>();
    // Row 0 is the user name or company code; rows 1 and 2 take the same password.
    props->setText(0, input);
    if (users) {
        props->setText(1, QStringLiteral("başka"));
        props->setText(2, QStringLiteral("başka"));
    }
    button(QStringLiteral("Kaydet"))->click();
    const QString shown = messages(ui::MessageBox::takeShown());
    // The refusal says "zaten" and names the taken key.
    QVERIFY2(shown.contains(QStringLiteral("zaten")) && shown.contains(input), qPrintable(shown));
    // Still on the edit, with what was typed.
    QCOMPARE(props->text(0), input);
    // Cancelling after a refusal raises no further message.
    button(QStringLiteral("Vazgeç"))->click();
    QVERIFY(ui::MessageBox::takeShown().isEmpty());
    w.reset();
    ctx.firma.disconnect();
    const QString sql =
        users ? QStringLiteral("SELECT COUNT(*) FROM KULLANICI WHERE KULLANICI_ADI = '%1'")
              : QStringLiteral("SELECT COUNT(*) FROM FIRMA_TANIM WHERE FIRMA_KODU = '%1'");
    // The installation's user or company is still alone under the key; the key is pasted into the
    // SQL as it stands.
    QCOMPARE(testsupport::committedRows(directory, sql.arg(input)).value(0).value(0).toInt(), 1);
    // The existing user still logs in with the installation's password.
    if (users)
        QVERIFY(logsIn(input, TempInstallation::password()));
}

// Opens a login window over a fresh context, types company, user and password and presses Tamam;
// success is the main-window callback running once.
bool TestKotuGirdi::logsIn(const QString& user, const QString& password, const QString& company)
{
    int mainWindows = 0;
    data::AppContext ctx(m_inst->programDir());
    app::TFrm_Giris w(ctx);
    w.setShowMainWindow([&] { ++mainWindows; });
    w.show();
    QApplication::setActiveWindow(&w);
    w.firmaKodu()->setEditText(company);
    w.kullaniciAdi()->setText(user);
    w.sifre()->setText(password);
    w.tamamButton()->click();
    const QString shown = messages(ui::MessageBox::takeShown());
    // Messages are printed as warnings so a failed login shows why.
    if (!shown.isEmpty())
        qWarning("%s", qPrintable(shown));
    if (w.isVisible())
        w.reject();
    // Both connections are closed so the next login starts clean.
    ctx.dm.disconnect();
    ctx.firma.disconnect();
    return mainWindows == 1;
}

// Types the input into the litres, price and transfer amount boxes of the entry; each must refuse
// with the bound of the general settings and the value typed, and the row is then saved with the
// figures fillRequired gave.
void TestKotuGirdi::beyondBound(const QString& screen, const QString& input,
                                const QString& expected)
{
    const QVariant id = withEntry(screen, [&](screens::EntryWindow* w) {
        int tried = 0;
        for (ui::NumberBox* b : w->findChildren<ui::NumberBox*>()) {
            const QString field = b->binding()->field();
            // These three fields are tried; any other number box is left alone.
            if (field != QLatin1String("ALINANLITRE") && field != QLatin1String("LITREFIYATI") &&
                field != QLatin1String("MIKTAR"))
                continue;
            const QVariant before = b->binding()->value();
            b->setFocus();
            testsupport::retype(b, input);
            QVERIFY(!b->binding()->accept());
            const QString shown = messages(ui::MessageBox::takeShown());
            // The bound is 10.000,00 for the price and 100.000,00 for litres or the transfer
            // amount.
            const QString bound = field == QLatin1String("LITREFIYATI")
                                      ? QStringLiteral("en çok 10.000,00 olabilir")
                                      : QStringLiteral("en çok 100.000,00 olabilir");
            QVERIFY2(shown.contains(bound) && shown.contains(expected),
                     qPrintable(field + ": " + shown));
            QCOMPARE(b->text(), input);
            QCOMPARE(b->binding()->value(), before);
            ++tried;
            testsupport::retype(b, QString());
            b->binding()->reload();
        }
        QVERIFY(tried > 0);
        // Saved with the earlier figures; its messages are not checked.
        w->kaydetButton()->click();
        ui::MessageBox::takeShown();
    });
    if (QTest::currentTestFailed())
        return;
    // Saved with the figures it held before.
    QVERIFY2(id.isValid(), "the row was not saved");
    const QString column = screen == QLatin1String("aktarim") ? QStringLiteral("MIKTAR")
                                                              : QStringLiteral("ALINANLITRE");
    // 40, 1000 or 100 from fillRequired, all within 1000, so none of the refused input reached the
    // row.
    QVERIFY(committed(tableOf(screen), column, id).toDouble() <= 1000);
}

// Types the input as the movement's litres or transfer amount and presses Kaydet; the message must
// say it has to be above zero, and nothing may be saved.
void TestKotuGirdi::litresNotAbove0(const QString& screen, const QString& input,
                                    const QString& expected)
{
    const QVariant id = withEntry(screen, [&](screens::EntryWindow* w) {
        ui::NumberBox* litres = nullptr;
        if (auto* issue = qobject_cast<fuel::TFrmAkaryakit_CikisGiris*>(w))
            litres = issue->litre();
        else if (auto* purchase = qobject_cast<fuel::TFrmAkaryakit_AlimGiris*>(w))
            litres = purchase->litre();
        else if (auto* transfer = qobject_cast<fuel::TFrm_TA_Kart*>(w))
            litres = transfer->miktar();
        QVERIFY(litres);
        litres->setFocus();
        testsupport::retype(litres, input);
        // A mouse click moves the focus out of the box, as a user's would.
        QTest::mouseClick(w->kaydetButton(), Qt::LeftButton);
        const QString shown = messages(ui::MessageBox::takeShown());
        QVERIFY2(shown.contains(expected), qPrintable(shown));
        // Zero is not taken for an empty field.
        QVERIFY2(!shown.contains(QStringLiteral("Boş Bıraktınız")), qPrintable(shown));
        QVERIFY(w->isVisible());
        // The focus is back on the box for a correction.
        QVERIFY(litres->hasFocus());
        // Yes answers the question on cancelling; the window must then close.
        ui::MessageBox::enqueueAnswer(QMessageBox::Yes);
        w->iptalButton()->click();
        QVERIFY(!w->isVisible());
    });
    QVERIFY2(!id.isValid(), "the row was saved");
}

void TestKotuGirdi::cases_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");

    // The entry screens by key; tableOf maps each to its table.
    const QStringList entries = {QStringLiteral("cikis"), QStringLiteral("alim"),
                                 QStringLiteral("aktarim"), QStringLiteral("cari"),
                                 QStringLiteral("bakim")};
    // Quotes, a semicolon and SQL that would drop a table if pasted into a statement; it must be
    // stored as typed.
    const QString sql = QStringLiteral("O'Neil\"; DROP TABLE AKARYAKIT_CIKIS; --");
    const QString turkish = QStringLiteral("ÇĞİÖŞÜçğıöşü");
    for (const QString& s : entries) {
        const QByteArray n = s.toUtf8();
        QTest::newRow(n + ": quotes, semicolon and SQL in every text field: kept as typed")
            << Kind::Text << s << sql << "";
        QTest::newRow(n + ": Turkish letters in every text field: kept as typed")
            << Kind::Text << s << turkish << "";
        // The "%2 " at the start shows whether a message built with arg() substitutes into the
        // typed text.
        QTest::newRow(n + ": 10.000 characters in a one-line field: refused with its length")
            << Kind::LongLine << s
            << repeat(QStringLiteral("%2 ") + turkish + QStringLiteral(" '; "), 10000) << "";
        if (s == QLatin1String("cari"))
            continue; // a station has no number and no date
        QTest::newRow(n + ": a number beyond its column in every number field: the limits")
            << Kind::Number << s << QStringLiteral("99999999999999999999") << "";
        if (s == QLatin1String("bakim"))
            continue; // nor has a maintenance definition a date
        // February has no 31st.
        QTest::newRow(n + ": 31.02.2026: no such day")
            << Kind::Date << s << QStringLiteral("31.02.2026")
            << QStringLiteral("geçerli bir tarih değil");
        QTest::newRow(n + ": year 0001: outside the years taken")
            << Kind::Date << s << QStringLiteral("01.01.0001")
            << QStringLiteral("arasında olmalıdır");
        QTest::newRow(n + ": year 9999: outside the years taken")
            << Kind::Date << s << QStringLiteral("31.12.9999")
            << QStringLiteral("arasında olmalıdır");
    }
    // The grouped input is 900 trillion, beyond every bound; the message echoes it as
    // "900.000.000.000.000,00".
    for (const QString& s :
         {QStringLiteral("cikis"), QStringLiteral("alim"), QStringLiteral("aktarim")})
        QTest::newRow(s.toUtf8() + ": litres and price beyond the bounds of the settings: refused")
            << Kind::Bound << s << QStringLiteral("900.000.000.000.000")
            << QStringLiteral("girilen: 900.000.000.000.000,00");
    // Each entry's caption for its litres field goes into the expected sentence with the typed
    // value as shown: "-0,01" stays "-0,01", "0" becomes "0,00".
    for (const auto& [s, caption] :
         {std::pair{QStringLiteral("cikis"), QStringLiteral("Alınan Litre")},
          std::pair{QStringLiteral("alim"), QStringLiteral("Alınan Litre")},
          std::pair{QStringLiteral("aktarim"), QStringLiteral("Transfer Miktar")}}) {
        for (const auto& [typed, shown] :
             {std::pair{"0", "0,00"}, std::pair{"-50", "-50,00"}, std::pair{"-0,01", "-0,01"}})
            QTest::newRow(s.toUtf8() + ": litres of " + typed + ": refused, saying so")
                << Kind::NotAbove0 << s << QString::fromUtf8(typed)
                << QStringLiteral("\"%1\" sıfırdan büyük olmalıdır; girilen: %2.")
                       .arg(caption, QString::fromUtf8(shown));
    }
    for (const QString& s : {QStringLiteral("cikis"), QStringLiteral("alim"),
                             QStringLiteral("cari"), QStringLiteral("bakim")})
        QTest::newRow(s.toUtf8() + ": 10.000 characters of remarks: saved whole")
            << Kind::LongMemo << s << repeat(turkish + QStringLiteral(" '; \n"), 10000) << "";
    // The lists after the entries above saved rows holding these texts.
    for (const QString& s :
         {QStringLiteral("cikis"), QStringLiteral("alim"), QStringLiteral("aktarim"),
          QStringLiteral("cari"), QStringLiteral("araclar"), QStringLiteral("tankerler"),
          QStringLiteral("bakim")}) {
        // Lists of screens in `entries` expect "bulunur": their Text rows above saved this text.
        const bool typedThere = entries.contains(s);
        for (const QString& text : {sql, turkish})
            QTest::newRow(s.toUtf8() + " list: \"" + text.toUtf8() + "\" in every filter box")
                << Kind::Filter << s << text << (typedThere ? "bulunur" : "");
    }
    struct Place
    {
        const char* state;
        const char* name;
        const char* expected;
    };
    // Each state goes in the screen column; login() sets it up on an installation of its own.
    for (const Place& p :
         {Place{"klasor-yok", "database folder missing", "Db_Ayar.ini"},
          Place{"klasor-dosya", "database folder is a file", "Db_Ayar.ini"},
          Place{"klasor-izinsiz", "database folder unreadable", "erişim izni yok"},
          Place{"yeni-surum", "company database of a newer program", "daha yeni bir sürümüyle"},
          Place{"salt-okunur", "company database file read-only", "erişim izni yok"}})
        QTest::newRow(p.name) << Kind::Database << QString::fromLatin1(p.state) << QString()
                              << QString::fromUtf8(p.expected);
    QTest::newRow("plate with spaces before and after: trimmed")
        << Kind::NewPlate << QString() << QStringLiteral("  34 ABC 99  ")
        << QStringLiteral("34 ABC 99");
    QTest::newRow("plate with a space after: trimmed")
        << Kind::NewPlate << QString() << QStringLiteral("34 ABC 98 ")
        << QStringLiteral("34 ABC 98");
    QTest::newRow("plate with a tab before: trimmed")
        << Kind::NewPlate << QString() << QStringLiteral("\t34 ÇĞ 97")
        << QStringLiteral("34 ÇĞ 97");
    // "zaten kayıtlı" as expected makes plate() insert the trimmed plate first and expect the new
    // vehicle refused.
    QTest::newRow("plate already there, typed with spaces: refused, one vehicle")
        << Kind::NewPlate << QString() << QStringLiteral(" 06 ÇİFT 42  ")
        << QStringLiteral("zaten kayıtlı");
    for (const QString& s : {QStringLiteral("kullanici"), QStringLiteral("firma")}) {
        const QByteArray n = s.toUtf8();
        QTest::newRow(n + ": quotes, semicolon and SQL in every text field and the password")
            << Kind::Text << s << sql << "";
        QTest::newRow(n + ": Turkish letters in every text field and the password")
            << Kind::Text << s << turkish + QStringLiteral(" 'x'") << "";
        QTest::newRow(n + ": 10.000 characters in a one-line field: refused with its length")
            << Kind::LongLine << s
            << repeat(QStringLiteral("%2 ") + turkish + QStringLiteral(" '; "), 10000) << "";
    }
    // The lists edited in their grid, by the name of their screen.
    for (const char* screen : {"TFrm_Akaryakit_Turu", "TFrm_Parcalar", "TFrm_Santiye",
                               "TFrm_Taseron", "TFrmAkaryakit_Tanker"}) {
        const QString s = QString::fromLatin1(screen);
        const QByteArray n = QByteArray(screen) + " grid";
        QTest::newRow(n + ": quotes, semicolon and SQL in every text cell: kept as typed")
            << Kind::Text << s << sql << "";
        QTest::newRow(n + ": Turkish letters in every text cell: kept as typed")
            << Kind::Text << s << turkish << "";
        QTest::newRow(n + ": 10.000 characters in a text cell: refused with its length")
            << Kind::LongLine << s
            << repeat(QStringLiteral("%2 ") + turkish + QStringLiteral(" '; "), 10000) << "";
        // These two lists are the ones with number cells to try.
        if (s == QLatin1String("TFrm_Parcalar") || s == QLatin1String("TFrmAkaryakit_Tanker"))
            QTest::newRow(n + ": a number beyond its column in every number cell: the limits")
                << Kind::Number << s << QStringLiteral("99999999999999999999") << "";
    }
    QTest::newRow("settings window: a number beyond its column in every threshold: the limits")
        << Kind::Number << QStringLiteral("tanimlar") << QStringLiteral("99999999999999999999")
        << "";
    for (const QString& plate : {sql, turkish})
        QTest::newRow("vehicle analysis: the plate \"" + plate.toUtf8() + "\": its figures")
            << Kind::Filter << QStringLiteral("aracanaliz") << plate << "";
    // "aracanaliz-yazilan" makes analysedPlate type the text rather than choose a vehicle.
    QTest::newRow("vehicle analysis: quotes and SQL typed as no vehicle's plate: asks for one")
        << Kind::Filter << QStringLiteral("aracanaliz-yazilan")
        << QStringLiteral("'; DELETE FROM AKARYAKIT_ARACLAR; --") << "";
    QTest::newRow("vehicle analysis: 31.02.2026 in the date boxes: no such day")
        << Kind::Date << QStringLiteral("aracanaliz") << QStringLiteral("31.02.2026")
        << QStringLiteral("geçerli bir tarih değil");
    QTest::newRow("vehicle analysis: year 0001 in the date boxes")
        << Kind::Date << QStringLiteral("aracanaliz") << QStringLiteral("01.01.0001")
        << QStringLiteral("arasında olmalıdır");
    QTest::newRow("vehicle analysis: year 9999 in the date boxes")
        << Kind::Date << QStringLiteral("aracanaliz") << QStringLiteral("31.12.9999")
        << QStringLiteral("arasında olmalıdır");
    // For Backup the screen column names the kind of folder.
    QTest::newRow("backup into a folder named with quotes, ;, spaces, $(...), Turkish: lands there")
        << Kind::Backup << QStringLiteral("garip") << QString() << QStringLiteral("Yedek alındı");
    QTest::newRow("backup into a folder that is not there: refused, naming it")
        << Kind::Backup << QStringLiteral("yok") << QString()
        << QStringLiteral("klasörü bulunamadı");
    QTest::newRow("backup into a folder that cannot be written: refused, naming it")
        << Kind::Backup << QStringLiteral("yazilamaz") << QString()
        << QStringLiteral("klasörüne yazılamıyor");
    // Both openers meet the missing and the cut template; saving under another name is tried in
    // the designer.
    for (const char* opener : {"onizleme", "tasarim"}) {
        const QByteArray n = QByteArray("template 2.fr3 for the ") +
                             (opener == QByteArray("onizleme") ? "preview" : "designer");
        QTest::newRow(n + " missing: written anew from the program's own, opens")
            << Kind::Template << QString::fromLatin1(opener) << QStringLiteral("yok") << "";
        if (QByteArray(opener) == "tasarim")
            QTest::newRow(n + " saved under a name with quotes, ;, $(...), Turkish: there")
                << Kind::Template << QString::fromLatin1(opener) << QStringLiteral("farkli") << "";
        QTest::newRow(n + " cut short: refused, naming it, left as it was")
            << Kind::Template << QString::fromLatin1(opener) << QStringLiteral("yarim")
            << QStringLiteral("Rapor şablonu okunamadı");
    }
    QTest::newRow("kullanici: the name another user has: refused, naming it, one user")
        << Kind::TakenKey << QStringLiteral("kullanici") << TempInstallation::user() << "";
    QTest::newRow("firma: the code another company has: refused, naming it, one company")
        << Kind::TakenKey << QStringLiteral("firma") << TempInstallation::companyCode() << "";
    QTest::newRow("firma: 10.000 characters of notes: saved whole")
        << Kind::LongMemo << QStringLiteral("firma")
        << repeat(turkish + QStringLiteral(" '; \n"), 10000) << "";
    QTest::newRow("the disk fills while the program writes")
        << Kind::DiskFull << QString() << QString() << QStringLiteral("Diskte yer kalmadı");
    struct Damage
    {
        const char* file;
        const char* expected; // for the login window: a part of its one message
    };
    // Each file meets all four damages; for the login files the expected text is part of the one
    // message, empty meaning none.
    for (const Damage& d : {Damage{"Db_Ayar.ini", "Db_Ayar.ini"}, Damage{"Acilis.ini", ""},
                            Damage{"Yeni.ini", ""}, Damage{"MruSofor.ini", ""},
                            Damage{"MruGuzergah.ini", ""}, Damage{"CikisListe", "tasarım"}}) {
        for (const char* damage : {"bos", "yarim", "ikili", "kodlama"}) {
            const QString file = QString::fromLatin1(d.file);
            const QString how = QString::fromUtf8(damage);
            QString expected = QString::fromUtf8(d.expected);
            // In its other encoding the file still reads.
            if (how == QLatin1String("kodlama"))
                expected.clear();
            // Cut short, the layout may keep what it had read in full.
            if (file == QLatin1String("CikisListe") && how == QLatin1String("yarim"))
                expected.clear();
            // Row names are the file and the damage, as in "Acilis.ini kodlama".
            QTest::newRow(QStringLiteral("%1 %2").arg(file, how).toUtf8())
                << Kind::Settings << file << how << expected;
        }
    }
}

void TestKotuGirdi::cases()
{
    QFETCH(Kind, kind);
    QFETCH(QString, screen);
    QFETCH(QString, input);
    QFETCH(QString, expected);
    // Each kind goes to its helper; screen, input and expected carry the meanings cases_data gives
    // them for that kind.
    switch (kind) {
    case Kind::Text:
    case Kind::LongMemo:
    case Kind::LongLine:
        // Directory windows, grid lists named by class, and entry screens take the text kinds each
        // in their own way.
        if (screen == QLatin1String("kullanici") || screen == QLatin1String("firma"))
            directoryText(screen, kind, input);
        else if (screen.startsWith(QLatin1String("TFrm")))
            gridTyped(screen, kind, input);
        else
            typedText(screen, kind, input);
        break;
    case Kind::Number:
        // "tanimlar" is the settings window, whose thresholds are plain line edits.
        if (screen == QLatin1String("tanimlar"))
            settingsNumbers(input);
        else if (screen.startsWith(QLatin1String("TFrm")))
            gridTyped(screen, kind, input);
        else
            typedNumber(screen, input);
        break;
    case Kind::Date:
        typedDate(screen, input, expected);
        break;
    case Kind::Filter:
        // Both analysis keys go to analysedPlate; the "yazilan" suffix chooses typing over
        // choosing.
        if (screen.startsWith(QLatin1String("aracanaliz")))
            analysedPlate(input, screen.endsWith(QLatin1String("yazilan")));
        else
            filtered(screen, input);
        break;
    case Kind::Settings:
        damagedFile(screen, input, expected);
        break;
    case Kind::Database:
        login(screen, expected);
        break;
    case Kind::DiskFull:
        diskFull();
        break;
    case Kind::NewPlate:
        plate(input, expected);
        break;
    case Kind::Backup:
        backupTo(screen, expected);
        break;
    case Kind::Template:
        damagedTemplate(screen, input, expected);
        break;
    case Kind::TakenKey:
        takenKey(screen, input);
        break;
    case Kind::Bound:
        beyondBound(screen, input, expected);
        break;
    case Kind::NotAbove0:
        litresNotAbove0(screen, input, expected);
        break;
    }
}

// A full QApplication, which the windows, the clipboard and the focus need.
QTEST_MAIN(TestKotuGirdi)
#include "tst_kotugirdi.moc"

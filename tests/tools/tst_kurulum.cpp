// The set-up tool: the installation it makes, its refusal to overwrite, its command
// line, and the consistency of its demo books; the benchmarks' databases made with it.
// Real embedded databases throughout.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

#include "CommandLine.h"
#include "DemoData.h"
#include "Installer.h"
#include "ScaleDatabases.h"
#include "data/DbSettings.h"
#include "data/PasswordHash.h"
#include "data/Schema.h"
#include "db/Database.h"
#include "db/Query.h"
#include "db/ScriptRunner.h"
#include "db/Transaction.h"
#include "printing/ReportFiles.h"
#include "support/TempDb.h"

using Rows = QVector<QVariantList>;

namespace {

// Fixed clock for every installer run. The company database is named after it: the year, then the
// hour, minute and second, so this moment gives 2025_14_05_33, the name the tests below expect.
const QDateTime kNow(QDate(2025, 6, 30), QTime(14, 5, 33));

// Options for one installation inside a temporary folder: program files go to <tmp>/bin and
// databases to <tmp>/veri, with a fixed company, user and clock. Every target path of a run can
// therefore be predicted and compared exactly.
setup::InstallOptions optionsIn(const testsupport::TempFolder& tmp)
{
    setup::InstallOptions o;
    o.programDir = tmp.path(QStringLiteral("bin"));
    o.dataDir = tmp.path(QStringLiteral("veri"));
    o.companyCode = QStringLiteral("DEMO");
    o.companyTitle = QStringLiteral("DEMO İNŞAAT TAAHHÜT A.Ş.");
    o.user = QStringLiteral("DEMO");
    o.password = QStringLiteral("demo");
    o.now = kNow;
    return o;
}

// Runs a select in a transaction that rolls back when it ends, so a check never commits anything.
// Returns every row as a list of field values in column order; params bind named placeholders such
// as :N.
Rows select(db::Database& database, const QString& sql, const QVariantMap& params = {})
{
    db::Transaction t(database, db::Transaction::EndAction::Rollback);
    db::Query q(t, sql);
    q.setParams(params);
    q.execute();
    Rows rows;
    while (q.next()) {
        QVariantList row;
        for (int i = 0; i < q.fieldCount(); ++i)
            row << q.value(i);
        rows << row;
    }
    return rows;
}

// The first field of the first row, read through db::Query::scalar inside the same kind of
// rolled-back transaction as select.
QVariant scalar(db::Database& database, const QString& sql)
{
    db::Transaction t(database, db::Transaction::EndAction::Rollback);
    return db::Query::scalar(t, sql);
}

db::ConnectionParams embedded(const QString& file)
{
    return testsupport::embeddedParams(file);
}

// Every file under a folder with its size and modification time.
QStringList snapshot(const QString& root)
{
    // Directories are listed too, with size -1, so a folder that is created or removed changes the
    // list just as a written file does.
    QStringList out;
    QDirIterator it(root, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo fi(it.next());
        // Path, size and time in one string per entry; two snapshots compare equal only if no file
        // or folder was added, removed, resized or touched.
        out << QStringLiteral("%1 %2 %3")
                   .arg(fi.filePath())
                   .arg(fi.isDir() ? -1 : fi.size())
                   .arg(fi.lastModified().toMSecsSinceEpoch());
    }
    out.sort();
    return out;
}

} // namespace

// Tests of the set-up tool. initTestCase makes two installations once: a plain one in m_tmp and a
// demo one in m_demoTmp, whose company database stays attached in m_demoDb. The read-only tests
// share these. Tests that must write, stop a run or expect a refusal make their own TempFolder so
// the shared ones stay as made.
class TstKurulum : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void writesSettingsAndFolders();
    void directoryHoldsCompanyAndUser();
    void userPassword_data();
    void userPassword();
    void companyDatabaseHoldsSchema_data();
    void companyDatabaseHoldsSchema();
    void companyDatabaseIsTheTemplate();

    void relativeFoldersAreWrittenAbsolute();
    void reportTemplateWrittenNeverOverwritten_data();
    void reportTemplateWrittenNeverOverwritten();
    void secondRunRefusesAndChangesNothing();
    void refusesAnyExistingTarget_data();
    void refusesAnyExistingTarget();
    void stoppedRunLeavesNothingHalfAndReRunCompletes_data();
    void stoppedRunLeavesNothingHalfAndReRunCompletes();
    void stoppedRunPutRightFromAnotherProgramFolder_data();
    void stoppedRunPutRightFromAnotherProgramFolder();
    void halfTemplateShowsWhatItLacks();

    void commandLine_data();
    void commandLine();

    void demoReadingsRise();
    void demoPumpCountersAndStock();
    void demoAmounts();
    void demoTransfersHaveTheirRows();
    void demoStationIssuesAndMaintenance();
    void demoLooksLikeAnOffice_data();
    void demoLooksLikeAnOffice();
    void demoBusyBooksGrowTheFleet();
    void demoLowTankerFollowsTheThreshold();
    void demoIsDeterministic();
    void demoSpreadOverYears_data();
    void demoSpreadOverYears();
    void demoYearsWithoutCountGetAYearsVolumeEach();

    void benchArguments_data();
    void benchArguments();
    void benchMakesAMissingDatabaseOnce();

private:
    testsupport::TempFolder m_tmp;
    // What the plain run reported: settings file, directory, template and company database paths,
    // and DATA_YOL.
    setup::InstallResult m_result;
    testsupport::TempFolder m_demoTmp;
    // The demo run's result, including the demo counters (issues, tankers, transfers, services and
    // so on) that the demo tests compare with the rows.
    setup::InstallResult m_demo;
    // Attached for the whole test run; the demo checks read it only through select and scalar,
    // which roll back.
    db::Database m_demoDb;
};

// Order matters: m_demoDb can attach only after the demo run has reported its company database.
// The demo gets 400 issues, the count demoReadingsRise expects.
void TstKurulum::initTestCase()
{
    setup::Installer installer(optionsIn(m_tmp));
    m_result = installer.run();

    setup::InstallOptions demo = optionsIn(m_demoTmp);
    demo.demo = true;
    demo.issueCount = 400;
    m_demo = setup::Installer(demo).run();
    // Without demo books every demo test below would fail, so the whole run stops here instead.
    QVERIFY(m_demo.demoFilled);
    m_demoDb.attach(embedded(m_demo.companyDatabase));
}

// Checks what the plain run wrote outside the databases: both program subfolders, the settings
// file path, and that the settings point at the data folder with the database login.
void TstKurulum::writesSettingsAndFolders()
{
    const setup::InstallOptions o = optionsIn(m_tmp);
    QVERIFY(QFileInfo(o.programDir + QStringLiteral("/Ayarlar")).isDir());
    QVERIFY(QFileInfo(o.programDir + QStringLiteral("/Rapor")).isDir());
    QCOMPARE(m_result.settingsFile, o.programDir + QStringLiteral("/Ayarlar/Db_Ayar.ini"));

    data::DbSettings s(m_result.settingsFile);
    QVERIFY(s.load());
    QCOMPARE(s.databaseFolder(), o.dataDir);
    QCOMPARE(s.dbUser(), QStringLiteral("SYSDBA"));
    QCOMPARE(s.dbPassword(), QStringLiteral("plovdunix"));
    // It holds the database password: its owner alone reads and writes it.
    QCOMPARE(QFile::permissions(m_result.settingsFile) &
                 (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                  QFile::WriteOther | QFile::ExeOther | QFile::ExeOwner),
             QFile::Permissions());
    // Together with the mask above, which includes ExeOwner, this leaves the owner able to read,
    // possibly write, and nothing more for anyone.
    QVERIFY(QFile::permissions(m_result.settingsFile) & QFile::ReadOwner);

    QCOMPARE(m_result.directoryDatabase, o.dataDir + QStringLiteral("/FIRMA.FDB"));
    QCOMPARE(m_result.templateDatabase, o.dataDir + QStringLiteral("/Bos_Data/DATA.FDB"));
    // The company file is named from kNow, one file per installation moment.
    QCOMPARE(m_result.companyDatabase, o.dataDir + QStringLiteral("/2025_14_05_33.FDB"));
    QVERIFY(QFileInfo::exists(m_result.companyDatabase));
}

void TstKurulum::directoryHoldsCompanyAndUser()
{
    db::Database directory;
    directory.attach(embedded(m_result.directoryDatabase));

    // Exactly one company is registered by an installation.
    const Rows companies = select(
        directory, QStringLiteral("SELECT ID, FIRMA_KODU, UNVANI, DATA_YOL FROM FIRMA_TANIM"));
    QCOMPARE(companies.size(), 1);
    QCOMPARE(companies[0][1].toString(), QStringLiteral("DEMO"));
    QCOMPARE(companies[0][2].toString(), QStringLiteral("DEMO İNŞAAT TAAHHÜT A.Ş."));
    const QString dataYol = companies[0][3].toString();
    // DATA_YOL is the company database's file name without its extension: four digits, then three
    // pairs joined by underscores. The exact value ties it to kNow, and the run must report the
    // same value.
    QVERIFY(QRegularExpression(QStringLiteral("^\\d{4}_\\d{2}_\\d{2}_\\d{2}$"))
                .match(dataYol)
                .hasMatch());
    QCOMPARE(dataYol, QStringLiteral("2025_14_05_33"));
    QCOMPARE(m_result.dataYol, dataYol);

    const Rows users =
        select(directory, QStringLiteral("SELECT ID, KULLANICI_ADI, EKLE, SIL, "
                                         "DEGISTIR, INCELE, YONETICI FROM KULLANICI"));
    QCOMPARE(users.size(), 1);
    QCOMPARE(users[0][1].toString(), QStringLiteral("DEMO"));
    // Columns 2 to 6 are the rights flags; the first user gets every one, each stored as the text
    // True.
    for (int i = 2; i <= 6; ++i)
        QCOMPARE(users[0][i].toString(), QStringLiteral("True"));
    // Companies and users draw their keys from one sequence.
    QVERIFY(users[0][0].toLongLong() != companies[0][0].toLongLong());
}

// Only the exact password is accepted; one extra character or a change of case must fail.
void TstKurulum::userPassword_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("right") << "demo" << true;
    QTest::newRow("wrong") << "demo1" << false;
    QTest::newRow("other case") << "DEMO" << false;
}

void TstKurulum::userPassword()
{
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    db::Database directory;
    directory.attach(embedded(m_result.directoryDatabase));
    const QString stored =
        scalar(directory,
               QStringLiteral("SELECT SIFRE FROM KULLANICI WHERE KULLANICI_ADI = 'DEMO'"))
            .toString();
    // The stored value must be a hash rather than the typed text, and verify must decide against
    // that hash.
    QVERIFY(data::PasswordHash::isHashed(stored));
    QCOMPARE(data::PasswordHash::verify(typed, stored), accepted);
}

// One row per schema object. Tables are also checked for a generator named GEN_<table>_ID;
// procedures are checked only for existence.
void TstKurulum::companyDatabaseHoldsSchema_data()
{
    QTest::addColumn<QString>("object");
    QTest::addColumn<bool>("procedure");
    for (const char* t :
         {"AKARYAKIT_TANKERLER", "AKARYAKIT_ARACLAR", "AKARYAKIT_CARI", "AKARYAKIT_TURU", "SANTIYE",
          "TASERON", "AKARYAKIT_ALIM", "AKARYAKIT_CIKIS", "TANKER_AKTARIM", "SERVIS_TANIM",
          "PARCALAR", "SERVIS", "SERVIS_PARCA", "TANIMLAR"})
        QTest::newRow(t) << QString::fromLatin1(t) << false;
    for (const char* p :
         {"SP_RAPOR1", "SP_RAPOR2", "SP_RAPOR3", "SP_RAPOR4", "SP_RAPOR5", "SP_RAPOR6", "SP_SERVIS",
          "SP_PARCA_DEGISIM", "SP_DONEM", "SP_DONEM_ARACLAR"})
        QTest::newRow(p) << QString::fromLatin1(p) << true;
}

void TstKurulum::companyDatabaseHoldsSchema()
{
    QFETCH(QString, object);
    QFETCH(bool, procedure);
    db::Database company;
    company.attach(embedded(m_result.companyDatabase));
    // TRIM on the catalogue column lets the bound name match even where the stored name is padded
    // with spaces.
    const QString sql =
        procedure ? QStringLiteral(
                        "SELECT COUNT(*) FROM RDB$PROCEDURES WHERE TRIM(RDB$PROCEDURE_NAME) = :N")
                  : QStringLiteral(
                        "SELECT COUNT(*) FROM RDB$RELATIONS WHERE TRIM(RDB$RELATION_NAME) = :N");
    const Rows r = select(company, sql, {{QStringLiteral("N"), object}});
    // COUNT(*) gives one row, so r[0][0] is always present; exactly 1 means the object is there
    // once.
    QCOMPARE(r[0][0].toInt(), 1);
    if (!procedure) {
        const Rows g =
            select(company,
                   QStringLiteral(
                       "SELECT COUNT(*) FROM RDB$GENERATORS WHERE TRIM(RDB$GENERATOR_NAME) = :N"),
                   {{QStringLiteral("N"), QStringLiteral("GEN_%1_ID").arg(object)}});
        QCOMPARE(g[0][0].toInt(), 1);
    }
}

void TstKurulum::companyDatabaseIsTheTemplate()
{
    // The company database is a copy of the template: the same objects, the same rows.
    const QString census =
        QStringLiteral("SELECT (SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$SYSTEM_FLAG = 0), "
                       "(SELECT COUNT(*) FROM RDB$PROCEDURES WHERE RDB$SYSTEM_FLAG = 0), "
                       "(SELECT COUNT(*) FROM RDB$TRIGGERS WHERE RDB$SYSTEM_FLAG = 0), "
                       "(SELECT COUNT(*) FROM RDB$GENERATORS WHERE RDB$SYSTEM_FLAG = 0), "
                       "(SELECT COUNT(*) FROM TANIMLAR), (SELECT COUNT(*) FROM AKARYAKIT_TURU) "
                       "FROM RDB$DATABASE");
    db::Database templ;
    templ.attach(embedded(m_result.templateDatabase));
    const Rows t = select(templ, census);
    templ.detach();
    db::Database company;
    company.attach(embedded(m_result.companyDatabase));
    const Rows c = select(company, census);
    QCOMPARE(c, t);
    // Besides equality, the numbers are pinned: 13 user procedures and one TANIMLAR row.
    QCOMPARE(c[0][1].toInt(), 13);
    QCOMPARE(c[0][4].toInt(), 1);
}

// Each shipped report template with a title its content must carry.
void TstKurulum::reportTemplateWrittenNeverOverwritten_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("title");
    QTest::newRow("tankers") << "1.fr3"
                             << "TANKER DURUM RAPORU";
    QTest::newRow("vehicle analysis") << "2.fr3"
                                      << "ARAÇ ANALİZ RAPORU";
    QTest::newRow("issue receipt") << "Fis.fr3"
                                   << "AKARYAKIT ÇIKIŞ FİŞİ";
}

// First the plain run's copy is compared byte for byte with the shipped content. Then a fresh
// installation over a program folder that already holds the user's own copy of this one template
// must keep that copy and still write every other shipped template.
void TstKurulum::reportTemplateWrittenNeverOverwritten()
{
    QFETCH(QString, name);
    QFETCH(QString, title);
    QVERIFY(printing::ReportFiles::shippedNames().contains(name));
    const setup::InstallOptions o = optionsIn(m_tmp);
    QFile written(o.programDir + QStringLiteral("/Rapor/") + name);
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QByteArray shipped = printing::ReportFiles::shipped(name);
    QVERIFY(shipped.contains(title.toUtf8()));
    QCOMPARE(written.readAll(), shipped);

    // A template the user already has stays as it is; the others are written beside it.
    testsupport::TempFolder tmp;
    const setup::InstallOptions other = optionsIn(tmp);
    QVERIFY(QDir().mkpath(other.programDir + QStringLiteral("/Rapor")));
    QFile own(other.programDir + QStringLiteral("/Rapor/") + name);
    QVERIFY(own.open(QIODevice::WriteOnly));
    own.write("kendi şablonum");
    own.close();
    // The run goes ahead despite the existing report file, so a report template alone is not a
    // target that stops an installation.
    setup::Installer(other).run();
    QVERIFY(own.open(QIODevice::ReadOnly));
    QCOMPARE(own.readAll(), QByteArray("kendi şablonum"));
    // Every shipped name must exist afterwards; only the one the user had keeps other content.
    for (const QString& shippedName : printing::ReportFiles::shippedNames()) {
        QFile f(other.programDir + QStringLiteral("/Rapor/") + shippedName);
        QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(shippedName));
        if (shippedName != name)
            QCOMPARE(f.readAll(), printing::ReportFiles::shipped(shippedName));
    }
}

// Runs the installer with relative folders from inside a temporary folder, then checks that the
// settings and result hold absolute paths that still work from elsewhere.
void TstKurulum::relativeFoldersAreWrittenAbsolute()
{
    // The run command passes folders relative to the repository; the program starts elsewhere.
    testsupport::TempFolder tmp;
    const QString cwd = QDir::currentPath();
    // The working directory is shared by the whole process. It is therefore restored on both the
    // normal and the throwing path, before any check can fail and return early from the slot.
    QVERIFY(QDir::setCurrent(tmp.root()));
    setup::InstallOptions o = optionsIn(tmp);
    o.programDir = QStringLiteral("bin");
    // Dots and a trailing slash must all be resolved: this path must come out as the clean
    // absolute <tmp>/veri.
    o.dataDir = QStringLiteral("./demo/../veri/");
    setup::InstallResult r;
    try {
        r = setup::Installer(o).run();
    } catch (...) {
        QDir::setCurrent(cwd);
        throw;
    }
    QDir::setCurrent(cwd);
    data::DbSettings s(tmp.path(QStringLiteral("bin/Ayarlar/Db_Ayar.ini")));
    QVERIFY(s.load());
    QCOMPARE(s.databaseFolder(), tmp.path(QStringLiteral("veri")));
    QCOMPARE(r.companyDatabase, tmp.path(QStringLiteral("veri/2025_14_05_33.FDB")));
    QVERIFY(QFileInfo::exists(r.companyDatabase));
}

void TstKurulum::secondRunRefusesAndChangesNothing()
{
    // A snapshot of the plain installation, taken before the second attempt.
    const QStringList before = snapshot(m_tmp.root());
    setup::InstallOptions o = optionsIn(m_tmp);
    o.now = kNow.addSecs(60); // a new company name, but the rest is there
    setup::Installer again(o);
    // Three targets already exist: the settings file, the directory database and the template. The
    // company database name has moved with the clock, so it is not among them.
    QCOMPARE(again.existingTargets().size(), 3);
    try {
        again.run();
        QFAIL("a second run went ahead");
    } catch (const setup::SetupError& e) {
        // The message must say that the targets already exist and name at least the directory
        // database; the snapshot then proves nothing was written, resized or touched.
        QVERIFY(e.message().contains(QStringLiteral("zaten var")));
        QVERIFY(e.message().contains(m_result.directoryDatabase));
    }
    QCOMPARE(snapshot(m_tmp.root()), before);
}

// Any single one of the four kinds of target is enough to refuse. The last row shows the company
// file is found even when its extension differs in case.
void TstKurulum::refusesAnyExistingTarget_data()
{
    QTest::addColumn<QString>("existing");
    QTest::newRow("settings file") << "bin/Ayarlar/Db_Ayar.ini";
    QTest::newRow("directory database") << "veri/FIRMA.FDB";
    QTest::newRow("template") << "veri/Bos_Data/DATA.FDB";
    QTest::newRow("company database") << "veri/2025_14_05_33.FDB";
    QTest::newRow("company database, mixed case") << "veri/2025_14_05_33.Fdb";
}

void TstKurulum::refusesAnyExistingTarget()
{
    QFETCH(QString, existing);
    testsupport::TempFolder tmp;
    const QString file = tmp.path(existing);
    // Creates the parent folders first so a single stale file can stand alone at the target path.
    QVERIFY(QDir().mkpath(QFileInfo(file).path()));
    {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("eski");
    }
    const QStringList before = snapshot(tmp.root());
    // The refusal has to come before anything is written: the snapshot, folders included, is
    // unchanged afterwards.
    QVERIFY_EXCEPTION_THROWN(setup::Installer(optionsIn(tmp)).run(), setup::SetupError);
    QCOMPARE(snapshot(tmp.root()), before);
}

namespace {

// Demo issue count passed to the built tool; halfMadeFiles expects every finished company database
// to hold exactly this many demo issues.
const int kKillIssues = 150;

// The tool as a user runs it, stopped dead at a named step when one is given.
QProcess::ExitStatus runTool(const testsupport::TempFolder& tmp, const QString& stopAt,
                             int* exitCode, QString* output,
                             const QString& programFolder = QStringLiteral("bin"))
{
    QProcess tool;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The step name reaches the tool through its environment; an empty name leaves the variable
    // unset, so the run goes through.
    if (!stopAt.isEmpty())
        env.insert(QStringLiteral("VEK_KURULUM_DUR"), stopAt);
    tool.setProcessEnvironment(env);
    // Standard output and error are merged, so the one stream read back carries every message the
    // tool prints.
    tool.setProcessChannelMode(QProcess::MergedChannels);
    // VEK_KURULUM_EXE is a string macro holding the tool's path; the arguments are the same as a
    // user's command line, with the program folder chosen by the caller.
    tool.start(QStringLiteral(VEK_KURULUM_EXE),
               {QStringLiteral("--program-klasoru"), tmp.path(programFolder),
                QStringLiteral("--veri-klasoru"), tmp.path(QStringLiteral("veri")),
                QStringLiteral("--firma-kodu"), QStringLiteral("DEMO"), QStringLiteral("--sifre"),
                QStringLiteral("demo"), QStringLiteral("--cikis-sayisi"),
                QString::number(kKillIssues)});
    tool.waitForFinished(120000);
    *exitCode = tool.exitCode();
    *output = QString::fromUtf8(tool.readAll());
    // Callers look at this status: CrashExit for a run stopped at a step, NormalExit with its code
    // otherwise.
    return tool.exitStatus();
}

// Each database file under its final name must be whole; returns what is wrong.
QStringList halfMadeFiles(const QString& dataDir)
{
    QStringList wrong;
    const QString templ = dataDir + QStringLiteral("/Bos_Data/DATA.FDB");
    // An absent template is fine; one that is present must contain every company part.
    if (QFileInfo::exists(templ)) {
        db::Database d;
        d.attach(embedded(templ));
        if (!data::missingCompanyParts(d).isEmpty())
            wrong << templ;
    }
    // Company databases are found by the pattern 2*.FDB. Each must be complete and hold
    // kKillIssues demo issues, so an unfilled or partly filled copy under a final name counts as
    // half made.
    const QStringList companies = QDir(dataDir).entryList({QStringLiteral("2*.FDB")}, QDir::Files);
    for (const QString& name : companies) {
        const QString file = dataDir + QLatin1Char('/') + name;
        db::Database d;
        d.attach(embedded(file));
        if (!data::missingCompanyParts(d).isEmpty() ||
            scalar(d, QStringLiteral("SELECT COUNT(*) FROM AKARYAKIT_CIKIS WHERE ISLEM_YERI = 0"))
                    .toInt() != kKillIssues)
            wrong << file;
    }
    const QString directory = dataDir + QStringLiteral("/FIRMA.FDB");
    if (QFileInfo::exists(directory)) {
        db::Database d;
        d.attach(embedded(directory));
        const Rows rows = select(d, QStringLiteral("SELECT DATA_YOL FROM FIRMA_TANIM"));
        // The directory must be complete and name exactly one company, and that company's file
        // must exist, so the directory never points at a missing database.
        if (!data::missingDirectoryParts(d).isEmpty() || rows.size() != 1 ||
            !QFileInfo::exists(dataDir + QLatin1Char('/') + rows[0][0].toString() +
                               QStringLiteral(".FDB")))
            wrong << directory;
    }
    return wrong;
}

} // namespace

// Each step name the tool can be stopped at; every one gets its own temporary folder.
void TstKurulum::stoppedRunLeavesNothingHalfAndReRunCompletes_data()
{
    QTest::addColumn<QString>("stopAt");
    for (const char* s : {"kayit", "sablon-yarim", "sablon", "firma", "ornek-veri", "liste-bos",
                          "liste", "yerlesti-sablon", "yerlesti-firma", "yerlesti-liste", "ayar"})
        QTest::newRow(s) << QString::fromLatin1(s);
}

void TstKurulum::stoppedRunLeavesNothingHalfAndReRunCompletes()
{
    QFETCH(QString, stopAt);
    testsupport::TempFolder tmp;
    const QString dataDir = tmp.path(QStringLiteral("veri"));
    const QString settings = tmp.path(QStringLiteral("bin/Ayarlar/Db_Ayar.ini"));
    int code = 0;
    QString output;
    // A stop has to end the process as a crash, not a clean exit, so the step really is cut off
    // mid-run.
    QCOMPARE(runTool(tmp, stopAt, &code, &output), QProcess::CrashExit);

    // Whatever lies under a name the program reads is whole; the settings file, which
    // makes an installation visible, only when everything else is.
    QCOMPARE(halfMadeFiles(dataDir), QStringList());
    // Whenever a settings file survives the stop, the stop can only have been at ayar.
    if (QFileInfo::exists(settings))
        QCOMPARE(stopAt, QStringLiteral("ayar"));

    // Run again as the user would: it finishes the installation, or says it is there.
    QCOMPARE(runTool(tmp, QString(), &code, &output), QProcess::NormalExit);
    // Stopped at ayar, the installation is already whole, so the second run refuses with code 1
    // and a message containing zaten var. Any earlier stop must be completed with code 0.
    if (stopAt == QLatin1String("ayar")) {
        QCOMPARE(code, 1);
        QVERIFY2(output.contains(QStringLiteral("zaten var")), qPrintable(output));
    } else {
        QVERIFY2(code == 0, qPrintable(output));
    }
    QVERIFY(QFileInfo::exists(settings));
    // After the second run nothing under a final name is half made, whatever step the first run
    // died at.
    QCOMPARE(halfMadeFiles(dataDir), QStringList());
    const QStringList files = testsupport::filesUnder(dataDir);
    QCOMPARE(files.size(), 3); // FIRMA.FDB, the template and one company database
    QVERIFY2(files.contains(QStringLiteral("FIRMA.FDB")), qPrintable(files.join(' ')));
    QVERIFY(files.contains(QStringLiteral("Bos_Data/DATA.FDB")));
    // The program folder holds exactly the settings file and the three shipped reports, with
    // nothing left over from the stopped run.
    QCOMPARE(testsupport::filesUnder(tmp.path(QStringLiteral("bin"))),
             (QStringList{"Ayarlar/Db_Ayar.ini", "Rapor/1.fr3", "Rapor/2.fr3", "Rapor/Fis.fr3"}));
}

// The stop points replayed with a lost program folder; each runs in its own temporary folder.
void TstKurulum::stoppedRunPutRightFromAnotherProgramFolder_data()
{
    QTest::addColumn<QString>("stopAt");
    for (const char* s :
         {"firma", "ornek-veri", "yerlesti-sablon", "yerlesti-firma", "yerlesti-liste"})
        QTest::newRow(s) << QString::fromLatin1(s);
}

// A run cut off, then the program folder it was given lost (deleted, or the next run given
// another): the next run still finds what the cut-off one left beside the databases, the
// company database under its own name among it, removes it and completes; no database is
// left that nothing points to.
void TstKurulum::stoppedRunPutRightFromAnotherProgramFolder()
{
    QFETCH(QString, stopAt);
    testsupport::TempFolder tmp;
    const QString dataDir = tmp.path(QStringLiteral("veri"));
    int code = 0;
    QString output;
    // The first run dies at the chosen step with its program folder at bin.
    QCOMPARE(runTool(tmp, stopAt, &code, &output), QProcess::CrashExit);
    // The cut-off run's program folder goes, with anything it held there, before the next run.
    QVERIFY(QDir(tmp.path(QStringLiteral("bin"))).removeRecursively());

    // The second run is given bin2, so all it can recover from is what lies in the data folder.
    QCOMPARE(runTool(tmp, QString(), &code, &output, QStringLiteral("bin2")), QProcess::NormalExit);
    QVERIFY2(code == 0, qPrintable(output));
    QCOMPARE(halfMadeFiles(dataDir), QStringList());
    const QStringList files = testsupport::filesUnder(dataDir);
    QCOMPARE(files.size(), 3); // FIRMA.FDB, the template and the one company it names
    QVERIFY2(files.contains(QStringLiteral("FIRMA.FDB")), qPrintable(files.join(' ')));
    QVERIFY(files.contains(QStringLiteral("Bos_Data/DATA.FDB")));
    // The new program folder gets its settings file, which makes the installation visible.
    QVERIFY(QFileInfo::exists(tmp.path(QStringLiteral("bin2/Ayarlar/Db_Ayar.ini"))));
}

void TstKurulum::halfTemplateShowsWhatItLacks()
{
    // A template cut off half way through its script: the check names what is missing.
    testsupport::TempFolder tmp;
    const QString file = tmp.path(QStringLiteral("yarim.fdb"));
    db::Database d;
    d.create(embedded(file));
    // The company script is split into statements and only the first half is executed, as if the
    // run had been cut off midway.
    const QStringList statements = db::splitScript(data::companySchemaScript());
    for (int i = 0; i < statements.size() / 2; ++i)
        d.executeImmediate(statements[i]);
    const QStringList missing = data::missingCompanyParts(d);
    // The check must list a procedure and the TANIMLAR row, which the executed half did not make,
    // but not a table the executed half already created.
    QVERIFY(missing.contains(QStringLiteral("PROCEDURE SP_RAPOR4")));
    QVERIFY(missing.contains(QStringLiteral("TANIMLAR satırı")));
    QVERIFY(!missing.contains(QStringLiteral("TABLE AKARYAKIT_CIKIS")));
    d.detach();

    db::Database whole;
    whole.attach(embedded(m_result.templateDatabase));
    // A complete template, here the plain run's, yields an empty list.
    QCOMPARE(data::missingCompanyParts(whole), QStringList());
    // createdObjects reads object names from the script itself; the script must create exactly 16
    // tables.
    QCOMPARE(data::createdObjects(data::companySchemaScript())
                 .filter(QRegularExpression(QStringLiteral("^TABLE ")))
                 .size(),
             16);
}

// When an option is not given, issues reads -1 and years reads 1. The program folder defaults to
// the executable's folder, passed to the parser as /exe, so the least row expects /exe.
void TstKurulum::commandLine_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("programDir");
    QTest::addColumn<QString>("dataDir");
    QTest::addColumn<QString>("company");
    QTest::addColumn<bool>("demo");
    QTest::addColumn<int>("issues");
    QTest::addColumn<int>("years");
    using S = setup::CommandLine::Status;
    const int run = int(S::Run), help = int(S::Help), error = int(S::Error);
    // --veri-klasoru and --sifre are the two options that must be given, as the last two rows
    // show.
    QTest::newRow("least") << QStringList{"--veri-klasoru", "/v", "--sifre", "s"} << run << "/exe"
                           << "/v"
                           << "FIRMA" << false << -1 << 1;
    QTest::newRow("everything") << QStringList{"--program-klasoru",
                                               "/p",
                                               "--veri-klasoru",
                                               "srv:/v",
                                               "--firma-kodu",
                                               "DEMO",
                                               "--firma-unvani",
                                               "Ünvan",
                                               "--kullanici",
                                               "U",
                                               "--sifre",
                                               "s",
                                               "--db-kullanici",
                                               "DBU",
                                               "--db-sifre",
                                               "DBS",
                                               "--demo"}
                                << run << "/p"
                                << "srv:/v"
                                << "DEMO" << true << -1 << 1;
    // Giving an issue count turns on demo books by itself, and so does a year count in the last of
    // these rows.
    QTest::newRow("issue count brings demo")
        << QStringList{"--veri-klasoru", "/v", "--sifre", "s", "--cikis-sayisi", "1000000"} << run
        << "/exe"
        << "/v"
        << "FIRMA" << true << 1000000 << 1;
    QTest::newRow("years with a count")
        << QStringList{"--veri-klasoru", "/v",      "--sifre",      "s",
                       "--cikis-sayisi", "1000000", "--yil-sayisi", "10"}
        << run << "/exe"
        << "/v"
        << "FIRMA" << true << 1000000 << 10;
    QTest::newRow("years bring demo")
        << QStringList{"--veri-klasoru", "/v", "--sifre", "s", "--yil-sayisi", "3"} << run << "/exe"
        << "/v"
        << "FIRMA" << true << -1 << 3;
    // A year count of 0, a negative, a word or 101 is an error.
    for (const char* bad : {"0", "-2", "iki", "101"})
        QTest::addRow("bad years %s", bad)
            << QStringList{"--veri-klasoru", "/v", "--sifre", "s", "--yil-sayisi", bad} << error
            << ""
            << ""
            << "" << false << -1 << 1;
    // Help is its own status; options are not checked for it.
    QTest::newRow("help") << QStringList{"--help"} << help << ""
                          << ""
                          << "" << false << -1 << 1;
    // A count that is not a number is an error.
    QTest::newRow("bad count") << QStringList{"--veri-klasoru", "/v", "--sifre", "s",
                                              "--cikis-sayisi", "çok"}
                               << error << ""
                               << ""
                               << "" << false << -1 << 1;
    // An option the parser does not know is an error.
    QTest::newRow("unknown option")
        << QStringList{"--veri-klasoru", "/v", "--sifre", "s", "--x"} << error << ""
        << ""
        << "" << false << -1 << 1;
    QTest::newRow("no data folder") << QStringList{"--sifre", "s"} << error << ""
                                    << ""
                                    << "" << false << -1 << 1;
    QTest::newRow("no password") << QStringList{"--veri-klasoru", "/v"} << error << ""
                                 << ""
                                 << "" << false << -1 << 1;
}

void TstKurulum::commandLine()
{
    QFETCH(QStringList, args);
    QFETCH(int, status);
    // The program name goes first, as in argv, and /exe is passed as the executable's folder.
    args.prepend(QStringLiteral("vek-kurulum"));
    const setup::CommandLine cl = setup::parseCommandLine(args, QStringLiteral("/exe"));
    QCOMPARE(int(cl.status), status);
    // Every error must carry a message for the user.
    if (cl.status == setup::CommandLine::Status::Error)
        QVERIFY(!cl.error.isEmpty());
    // Help and errors carry no options to check, so the remaining columns are read only for a run.
    if (cl.status != setup::CommandLine::Status::Run)
        return;
    QFETCH(QString, programDir);
    QFETCH(QString, dataDir);
    QFETCH(QString, company);
    QFETCH(bool, demo);
    QFETCH(int, issues);
    QCOMPARE(cl.options.programDir, programDir);
    QCOMPARE(cl.options.dataDir, dataDir);
    QCOMPARE(cl.options.companyCode, company);
    QCOMPARE(cl.options.demo, demo);
    QCOMPARE(cl.options.issueCount, issues);
    QFETCH(int, years);
    QCOMPARE(cl.options.demoYears, years);
}

void TstKurulum::demoReadingsRise()
{
    // The run reports 400 issues, and the table holds 400 demo rows.
    QCOMPARE(m_demo.demo.issues, 400);
    QCOMPARE(scalar(m_demoDb,
                    QStringLiteral("SELECT COUNT(*) FROM AKARYAKIT_CIKIS WHERE ISLEM_YERI = 0"))
                 .toInt(),
             400);

    // Per vehicle, in the order of the day and time: each issue's previous reading is the
    // reading of the issue before, the reading rises, the difference is the distance,
    // and the database has derived the consumption figures of the vehicle's unit.
    for (const bool hours : {false, true}) {
        // Km vehicles read their km columns and then LT_KM, LT_SAAT; hour vehicles read their hour
        // columns and then LT_SAAT, LT_KM. Either way r[4] is the figure in the vehicle's own unit
        // and r[5] the other unit's.
        const QString cols =
            hours ? QStringLiteral("C.ILK_SAAT, C.SON_SAAT, C.FARK_SAAT, C.LT_SAAT, C.LT_KM")
                  : QStringLiteral("C.ONCEKIKM, C.ARACKM, C.KMFARK, C.LT_KM, C.LT_SAAT");
        const Rows rows =
            select(m_demoDb,
                   QStringLiteral("SELECT C.ARACPLAKANO, %1 FROM AKARYAKIT_CIKIS C "
                                  "JOIN AKARYAKIT_ARACLAR A ON A.PLAKANO = C.ARACPLAKANO "
                                  "WHERE C.ISLEM_YERI = 0 AND A.KM_SAAT = :M "
                                  "ORDER BY C.ARACPLAKANO, C.TARIH, C.SAAT, C.ID")
                       .arg(cols),
                   {{QStringLiteral("M"), hours ? 1 : 0}});
        // More than 20 fills of each kind, so the chained checks really compare neighbours.
        QVERIFY(rows.size() > 20);
        QSet<QString> plates;
        for (int i = 0; i < rows.size(); ++i) {
            const QVariantList& r = rows[i];
            plates << r[0].toString();
            const double before = r[1].toDouble(), now = r[2].toDouble(), diff = r[3].toDouble();
            QVERIFY2(now > before, qPrintable(r[0].toString()));
            // For example, a previous reading of 12000 and a reading of 12350 must give a distance
            // of 350.
            QCOMPARE(diff, now - before);
            QVERIFY(r[4].toDouble() > 0); // the figure of the vehicle's unit
            QVERIFY(r[5].isNull());       // never the other unit's
            // Rows are ordered by plate, date, time and ID, so neighbours with the same plate are
            // consecutive fills of one vehicle; the earlier one's reading must be this one's
            // previous reading.
            if (i > 0 && rows[i - 1][0] == r[0])
                QCOMPARE(before, rows[i - 1][2].toDouble());
        }
        // At least ten vehicles of each kind.
        QVERIFY(plates.size() >= 10);
    }
}

void TstKurulum::demoPumpCountersAndStock()
{
    // Only issues from a tanker count here; ordered per tanker by date, time and ID so neighbours
    // are consecutive issues.
    const Rows rows = select(
        m_demoDb, QStringLiteral("SELECT CIKISYAPILANTANKER, SAYAC_ILK, SAYAC_SON, ALINANLITRE, "
                                 "TANKER_MEVCUT, TANKER_KALAN FROM AKARYAKIT_CIKIS "
                                 "WHERE ISLEM_YERI = 0 AND CIKISYAPILANTANKER IS NOT NULL "
                                 "ORDER BY CIKISYAPILANTANKER, TARIH, SAAT, ID"));
    QVERIFY(rows.size() > 100);
    QSet<qint64> tankers;
    QStringList gaps; // a pump counter that moved between two issues
    for (int i = 0; i < rows.size(); ++i) {
        const QVariantList& r = rows[i];
        tankers << r[0].toLongLong();
        // The pump counter advances by the litres issued, cut to whole litres: for example, 1000
        // to 1250 for 250.0 litres.
        QCOMPARE(r[2].toLongLong() - r[1].toLongLong(), qint64(r[3].toDouble()));
        // Stock left after an issue is the stock before it less the litres, and never negative.
        QCOMPARE(r[5].toDouble(), r[4].toDouble() - r[3].toDouble());
        QVERIFY(r[5].toDouble() >= 0);
        // Between consecutive issues of one tanker the counter normally runs on; where it does
        // not, it must have jumped upwards, and the tanker is recorded.
        if (i > 0 && rows[i - 1][0] == r[0] && r[1].toLongLong() != rows[i - 1][2].toLongLong()) {
            QVERIFY(r[1].toLongLong() > rows[i - 1][2].toLongLong());
            gaps << r[0].toString();
        }
    }
    QVERIFY(tankers.size() >= 4);
    // The counters run on from issue to issue but once, on one tanker.
    QCOMPARE(gaps.size(), 1);

    // No tanker ends below empty, counting purchases, issues and both sides of transfers.
    const Rows stock =
        select(m_demoDb,
               QStringLiteral("SELECT T.TANKERADI, T.BASLANGICMIKTARI "
                              "+ (SELECT COALESCE(SUM(ALINANLITRE), 0) FROM AKARYAKIT_ALIM A "
                              "   WHERE A.DOKULENTANKER = T.ID) "
                              "- (SELECT COALESCE(SUM(ALINANLITRE), 0) FROM AKARYAKIT_CIKIS C "
                              "   WHERE C.CIKISYAPILANTANKER = T.ID) FROM AKARYAKIT_TANKERLER T"));
    // One row per tanker the demo reported making.
    QCOMPARE(stock.size(), m_demo.demo.tankers);
    for (const QVariantList& r : stock)
        QVERIFY2(r[1].toDouble() >= 0, qPrintable(r[0].toString()));

    // The demo rows went in one by one; the kept stock ends folded, one row per tanker, and
    // the stock read from it is the same sum.
    const Rows kept = select(
        m_demoDb, QStringLiteral("SELECT T.TANKERADI, (SELECT COUNT(*) FROM TANKER_STOK S WHERE "
                                 "S.TANKER_ID = T.ID), R.MEVCUTLT - T.BASLANGICMIKTARI "
                                 "- (SELECT COALESCE(SUM(ALINANLITRE), 0) FROM AKARYAKIT_ALIM A "
                                 "   WHERE A.DOKULENTANKER = T.ID) "
                                 "+ (SELECT COALESCE(SUM(ALINANLITRE), 0) FROM AKARYAKIT_CIKIS C "
                                 "   WHERE C.CIKISYAPILANTANKER = T.ID) FROM AKARYAKIT_TANKERLER T "
                                 "JOIN SP_RAPOR4(NULL, NULL) R ON R.OP_ID = T.ID"));
    // MEVCUTLT from SP_RAPOR4 is the stock the program reports. Less the starting amount and
    // purchases, plus issues, it must come to exactly zero, with at most one TANKER_STOK row left
    // per tanker.
    QCOMPARE(kept.size(), m_demo.demo.tankers);
    for (const QVariantList& r : kept) {
        QVERIFY2(r[1].toInt() <= 1, qPrintable(r[0].toString()));
        QCOMPARE(r[2].toDouble(), 0.0);
    }
}

void TstKurulum::demoAmounts()
{
    // Amount = price x litres less the discount, to the kuruş, on issues and purchases.
    for (const char* table : {"AKARYAKIT_CIKIS", "AKARYAKIT_ALIM"}) {
        const QString sql =
            QStringLiteral(
                "SELECT COUNT(*), SUM(IIF(ABS(TUTARI - ROUND(LITREFIYATI * ALINANLITRE * "
                "(1 - COALESCE(ISKONTO, 0) / 100), 2)) > 0.006, 1, 0)), MIN(LITREFIYATI), "
                "MAX(LITREFIYATI) FROM %1 WHERE ISLEM_YERI = 0")
                .arg(QLatin1String(table));
        const Rows r = select(m_demoDb, sql);
        // Each table must have demo rows at all, or the zero below would prove nothing.
        QVERIFY(r[0][0].toInt() > 0);
        QCOMPARE(r[0][1].toInt(), 0);
        // Diesel and petrol prices of the last twelve months, in lira per litre.
        QVERIFY(r[0][2].toDouble() > 35);
        QVERIFY(r[0][3].toDouble() < 70);
    }
}

void TstKurulum::demoTransfersHaveTheirRows()
{
    // The demo must make some transfers, and the table holds exactly the count it reported.
    QVERIFY(m_demo.demo.transfers > 0);
    QCOMPARE(scalar(m_demoDb, QStringLiteral("SELECT COUNT(*) FROM TANKER_AKTARIM")).toInt(),
             m_demo.demo.transfers);
    // Counts broken transfers: each needs exactly one purchase row into its target and one issue
    // row out of its source. Both rows carry ISLEM_YERI 1, the transfer's ID in TA_ID and its
    // amount, and source and target must differ.
    const QVariant broken = scalar(
        m_demoDb,
        QStringLiteral("SELECT COUNT(*) FROM TANKER_AKTARIM T WHERE "
                       "(SELECT COUNT(*) FROM AKARYAKIT_ALIM A WHERE A.TA_ID = T.ID "
                       "  AND A.ISLEM_YERI = 1 AND A.DOKULENTANKER = T.HEDEF_TANKER "
                       "  AND A.ALINANLITRE = T.MIKTAR) <> 1 OR "
                       "(SELECT COUNT(*) FROM AKARYAKIT_CIKIS C WHERE C.TA_ID = T.ID "
                       "  AND C.ISLEM_YERI = 1 AND C.CIKISYAPILANTANKER = T.KAYNAK_TANKER "
                       "  AND C.ALINANLITRE = T.MIKTAR) <> 1 OR T.KAYNAK_TANKER = T.HEDEF_TANKER"));
    QCOMPARE(broken.toInt(), 0);
}

void TstKurulum::demoStationIssuesAndMaintenance()
{
    // The first column counts station issues, with a supplier account and no tanker; the second
    // counts rows with both or neither. The last two give the date span.
    const Rows source =
        select(m_demoDb,
               QStringLiteral(
                   "SELECT SUM(IIF(ALINANCARI IS NOT NULL AND CIKISYAPILANTANKER IS NULL, 1, 0)), "
                   "SUM(IIF((ALINANCARI IS NULL) = (CIKISYAPILANTANKER IS NULL), 1, 0)), "
                   "MIN(TARIH), MAX(TARIH) FROM AKARYAKIT_CIKIS WHERE ISLEM_YERI = 0"));
    QCOMPARE(source[0][0].toInt(), m_demo.demo.stationIssues);
    QVERIFY(m_demo.demo.stationIssues > 0);
    QCOMPARE(source[0][1].toInt(), 0); // a tanker or a station, never both or neither
    // Issues lie within the twelve months ending on the day of kNow, the installation's clock.
    QVERIFY(source[0][2].toDate() >= QDate(2024, 7, 1));
    QCOMPARE(source[0][3].toDate(), QDate(2025, 6, 30));

    QVERIFY(m_demo.demo.services > 0);
    // Periodic services must set the next due reading to the current reading plus the period, and
    // the last column counts parts lines that carry their own service's plate.
    const Rows services = select(
        m_demoDb,
        QStringLiteral("SELECT COUNT(*), SUM(IIF(S.PERIYODIK = 1 AND S.SONRAKI_KM_SAAT <> "
                       "S.KM_SAAT + S.PERIYOD_KM_SAAT, 1, 0)), SUM(IIF(S.PERIYODIK = 1, 1, 0)), "
                       "(SELECT COUNT(*) FROM SERVIS_PARCA P JOIN SERVIS X ON X.ID = P.SERVIS_ID "
                       " WHERE P.PLAKA = X.PLAKA) FROM SERVIS S"));
    QCOMPARE(services[0][0].toInt(), m_demo.demo.services);
    QCOMPARE(services[0][1].toInt(), 0);
    QVERIFY(services[0][2].toInt() > 0);
    // Every parts line carries its service's plate, so the count equals all parts lines made.
    QCOMPARE(services[0][3].toInt(), m_demo.demo.serviceParts);
}

namespace {

// What a fuel office would look for in its books, each as one figure read from the
// database and the range it has to fall in.
struct OfficeCheck
{
    // Used as the row name in demoLooksLikeAnOffice_data and matched by prefix in
    // demoBusyBooksGrowTheFleet.
    const char* name;
    // A select that returns one figure in its first row.
    const char* sql;
    // Inclusive bounds; equal bounds demand an exact value.
    double lo, hi;
};

// The distance or hours between a vehicle's two fills over the days they span: however
// the fills fall in the day, a vehicle does no more than a day's work in each of them.
#define PER_DAY(FIELD, MODE)                                                                       \
    "SELECT MAX(X.D) FROM (SELECT 1.0 * C." FIELD " / (DATEDIFF(DAY FROM LAG(C.TARIH) OVER "       \
    "(PARTITION BY C.ARACPLAKANO ORDER BY C.TARIH, C.SAAT, C.ID) TO C.TARIH) + 1) D "              \
    "FROM AKARYAKIT_CIKIS C JOIN AKARYAKIT_ARACLAR A ON A.PLAKANO = C.ARACPLAKANO "                \
    "WHERE C.ISLEM_YERI = 0 AND A.KM_SAAT = " MODE ") X"

// Consumption of the km vehicles against their reference, over the issues of the books
// (or of their last LAST days).
#define THIRST(LAST, CONDITION)                                                                    \
    "SELECT COUNT(*) FROM (SELECT SUM(C.ALINANLITRE) / SUM(C.KMFARK) / MAX(A.ORTALAMA_TUKETIM) "   \
    "R FROM AKARYAKIT_CIKIS C JOIN AKARYAKIT_ARACLAR A ON A.PLAKANO = C.ARACPLAKANO "              \
    "WHERE C.ISLEM_YERI = 0 AND A.KM_SAAT = 0 AND C.TARIH > DATEADD(-" LAST " DAY TO "             \
    "(SELECT MAX(TARIH) FROM AKARYAKIT_CIKIS)) GROUP BY C.ARACPLAKANO) WHERE " CONDITION

// Counts receipt numbers that appear on more than one demo row of the table.
#define TWICE(TABLE)                                                                               \
    "SELECT COUNT(*) FROM (SELECT BELGENO FROM " TABLE " WHERE ISLEM_YERI = 0 "                    \
    "GROUP BY BELGENO HAVING COUNT(*) > 1)"

// Counts rows whose receipt number is smaller than the previous row's with the same first three
// characters, in the given order; numbers must rise within each prefix.
#define OUT_OF_ORDER(TABLE, ORDER)                                                                 \
    "SELECT COUNT(*) FROM (SELECT BELGENO, LAG(BELGENO) OVER (PARTITION BY LEFT(BELGENO, 3) "      \
    "ORDER BY " ORDER ") P FROM " TABLE " WHERE ISLEM_YERI = 0) WHERE BELGENO < P"

// Each row is one figure and its range. Exact ranges pin counts: for example, exactly one km
// vehicle well over its reference lately and exactly one tanker at or under the threshold.
const OfficeCheck kOfficeChecks[] = {
    {"km a day", PER_DAY("KMFARK", "0"), 0.1, 550},
    {"engine hours a day", PER_DAY("FARK_SAAT", "1"), 0.1, 12},
    {"fills of a vehicle a day",
     "SELECT MAX(N) FROM (SELECT COUNT(*) N FROM AKARYAKIT_CIKIS WHERE ISLEM_YERI = 0 "
     "GROUP BY ARACPLAKANO, TARIH)",
     1, 1},
    {"fill, most of the tank",
     "SELECT MAX(C.ALINANLITRE / A.DEPO_KAPASITE) FROM AKARYAKIT_CIKIS C "
     "JOIN AKARYAKIT_ARACLAR A ON A.PLAKANO = C.ARACPLAKANO WHERE C.ISLEM_YERI = 0",
     0.5, 1},
    {"fill, average share of the tank",
     "SELECT AVG(C.ALINANLITRE / A.DEPO_KAPASITE) FROM AKARYAKIT_CIKIS C "
     "JOIN AKARYAKIT_ARACLAR A ON A.PLAKANO = C.ARACPLAKANO WHERE C.ISLEM_YERI = 0",
     0.55, 0.9},
    {"reference consumption in the unit of the vehicle",
     "SELECT COUNT(*) FROM AKARYAKIT_ARACLAR WHERE (KM_SAAT = 1) = "
     "(ORTALAMA_TUKETIM IS NOT NULL)",
     0, 0},
    {"km vehicles off their reference over the books",
     THIRST("100000", "R NOT BETWEEN 0.9 AND 1.2"), 0, 0},
    {"km vehicles far over their reference lately", THIRST("60", "R > 1.3"), 1, 1},
    {"maintenance fee not the sum of its lines",
     "SELECT COUNT(*) FROM SERVIS S WHERE ABS(S.TUTAR - (SELECT SUM(P.TUTAR) FROM "
     "SERVIS_PARCA P WHERE P.SERVIS_ID = S.ID)) > 0.005",
     0, 0},
    {"part line not quantity x unit price",
     "SELECT COUNT(*) FROM SERVIS_PARCA P JOIN PARCALAR R ON R.ID = P.PARCA_ID "
     "WHERE ABS(P.TUTAR - ROUND(P.MIKTAR * R.TUTAR, 2)) > 0.005",
     0, 0},
    {"issue receipt numbers used twice", TWICE("AKARYAKIT_CIKIS"), 0, 0},
    {"purchase receipt numbers used twice", TWICE("AKARYAKIT_ALIM"), 0, 0},
    {"issue receipt numbers out of order", OUT_OF_ORDER("AKARYAKIT_CIKIS", "TARIH, SAAT, ID"), 0,
     0},
    {"purchase receipt numbers out of order",
     OUT_OF_ORDER("AKARYAKIT_ALIM", "TARIH, KAYITTARIHI, ID"), 0, 0},
    {"tankers at or under the low-stock threshold",
     "SELECT COUNT(*) FROM SP_RAPOR4(NULL, NULL) R WHERE R.MEVCUTLT <= "
     "(SELECT FIRST 1 TANKER_UYARI FROM TANIMLAR ORDER BY ID)",
     1, 1},
    {"issues leaving another tanker at or under the threshold",
     "SELECT COUNT(*) FROM AKARYAKIT_CIKIS WHERE ISLEM_YERI = 0 AND TANKER_KALAN <= "
     "(SELECT FIRST 1 TANKER_UYARI FROM TANIMLAR ORDER BY ID) AND CIKISYAPILANTANKER NOT IN "
     "(SELECT OP_ID FROM SP_RAPOR4(NULL, NULL) WHERE MEVCUTLT <= "
     "(SELECT FIRST 1 TANKER_UYARI FROM TANIMLAR ORDER BY ID))",
     0, 0},
    {"tankers below empty", "SELECT COUNT(*) FROM SP_RAPOR4(NULL, NULL) R WHERE R.MEVCUTLT < 0", 0,
     0},
    {"periodic maintenance overdue", "SELECT COUNT(*) FROM SP_SERVIS WHERE KALAN < 0", 1, 3},
    {"periodic maintenance overdue by over half a period",
     "SELECT COUNT(*) FROM SP_SERVIS WHERE KALAN < -PERIYOD / 2", 0, 0},
    {"periodic maintenance approaching",
     "SELECT COUNT(*) FROM SP_SERVIS WHERE KALAN > 0 AND KALAN <= UYARI", 1, 1000},
};

} // namespace

void TstKurulum::demoLooksLikeAnOffice_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<double>("lo");
    QTest::addColumn<double>("hi");
    // Each check becomes one data row named after it, with its text converted from UTF-8.
    for (const OfficeCheck& c : kOfficeChecks)
        QTest::newRow(c.name) << QString::fromUtf8(c.sql) << c.lo << c.hi;
}

void TstKurulum::demoLooksLikeAnOffice()
{
    QFETCH(QString, sql);
    QFETCH(double, lo);
    QFETCH(double, hi);
    const QVariant value = scalar(m_demoDb, sql);
    // A null figure, such as MAX over no rows, fails here rather than reading as 0 and passing a
    // lower bound of 0.
    QVERIFY(!value.isNull());
    QVERIFY2(value.toDouble() >= lo && value.toDouble() <= hi, qPrintable(value.toString()));
}

void TstKurulum::demoBusyBooksGrowTheFleet()
{
    // More fills than the fleet takes in a year come from more vehicles, each as busy
    // as its kind is in a day.
    testsupport::TempFolder tmp;
    db::Database company;
    // A bare company database filled directly by DemoData, without the installer.
    data::createCompanyDatabase(company, embedded(tmp.path(QStringLiteral("yogun.fdb"))));
    setup::DemoOptions o;
    o.issueCount = 10000;
    o.endDate = QDate(2025, 6, 30);
    const setup::DemoSummary summary = setup::DemoData::fill(company, o);
    QCOMPARE(summary.issues, 10000);
    QVERIFY2(summary.vehicles >= 2 * 35, qPrintable(QString::number(summary.vehicles)));
    // The reported vehicle count must match the distinct plates in the table.
    QCOMPARE(scalar(company, QStringLiteral("SELECT COUNT(DISTINCT PLAKANO) FROM "
                                            "AKARYAKIT_ARACLAR"))
                 .toInt(),
             summary.vehicles);
    // Only the per-day and fill checks are rerun, as these are the ones a bigger fleet must keep
    // in range. qstrncmp returns 0 on a prefix match, so a check is skipped only when none of the
    // three prefixes matches.
    for (const OfficeCheck& c : kOfficeChecks) {
        if (qstrncmp(c.name, "km a day", 8) && qstrncmp(c.name, "engine hours", 12) &&
            qstrncmp(c.name, "fill", 4))
            continue;
        const double value = scalar(company, QString::fromUtf8(c.sql)).toDouble();
        QVERIFY2(value >= c.lo && value <= c.hi,
                 qPrintable(QStringLiteral("%1: %2").arg(QString::fromUtf8(c.name)).arg(value)));
    }
}

void TstKurulum::demoLowTankerFollowsTheThreshold()
{
    // The books are made for the company's own low-stock threshold: one tanker ends at or
    // under it, the others above it.
    testsupport::TempFolder tmp;
    db::Database company;
    data::createCompanyDatabase(company, embedded(tmp.path(QStringLiteral("esik.fdb"))));
    // The threshold is changed before filling, so the books must follow whatever value TANIMLAR
    // holds.
    company.executeImmediate(QStringLiteral("UPDATE TANIMLAR SET TANKER_UYARI = 4000"));
    setup::DemoOptions o;
    o.issueCount = 400;
    o.endDate = QDate(2025, 6, 30);
    setup::DemoData::fill(company, o);
    const Rows r = select(company, QStringLiteral("SELECT SUM(IIF(MEVCUTLT <= 4000, 1, 0)), "
                                                  "MIN(MEVCUTLT) FROM SP_RAPOR4(NULL, NULL)"));
    QCOMPARE(r[0][0].toInt(), 1);
    // The low tanker is at or under the threshold, yet not below empty.
    QVERIFY(r[0][1].toDouble() >= 0);
    // Nor did the others ever come down to it after an issue.
    const QVariant others =
        scalar(company, QStringLiteral("SELECT MIN(TANKER_KALAN) FROM AKARYAKIT_CIKIS WHERE "
                                       "ISLEM_YERI = 0 AND CIKISYAPILANTANKER NOT IN (SELECT OP_ID "
                                       "FROM SP_RAPOR4(NULL, NULL) WHERE MEVCUTLT <= 4000)"));
    QVERIFY2(others.toDouble() > 4000, qPrintable(others.toString()));
}

void TstKurulum::demoIsDeterministic()
{
    // The same seed gives the same books, however the work is sliced into commits.
    const auto fillAndRead = [](const QString& file, int rowsPerCommit) {
        // Each call makes its own database file, so the two fills share nothing.
        db::Database company;
        data::createCompanyDatabase(company, embedded(file));
        setup::DemoOptions o;
        o.issueCount = 120;
        o.endDate = QDate(2025, 6, 30);
        // 50000 rows per commit puts all 120 issues in one commit; 7 splits them into many. Equal
        // rows, IDs and entry times included, show that slicing does not change what is drawn.
        o.rowsPerCommit = rowsPerCommit;
        setup::DemoData::fill(company, o);
        return select(company, QStringLiteral(
                                   "SELECT ID, TARIH, SAAT, ARACPLAKANO, ALINANLITRE, LITREFIYATI, "
                                   "TUTARI, CIKISYAPILANTANKER, ALINANCARI, ARACKM, SON_SAAT, "
                                   "SAYAC_SON, TANKER_KALAN, KAYITTARIHI FROM AKARYAKIT_CIKIS "
                                   "WHERE ISLEM_YERI = 0 ORDER BY ID"));
    };
    testsupport::TempFolder tmp;
    const Rows a = fillAndRead(tmp.path(QStringLiteral("a.fdb")), 50000);
    const Rows b = fillAndRead(tmp.path(QStringLiteral("b.fdb")), 7);
    QCOMPARE(a.size(), 120);
    QCOMPARE(a, b);
}

void TstKurulum::demoSpreadOverYears_data()
{
    QTest::addColumn<int>("years");
    QTest::newRow("two") << 2;
    QTest::newRow("ten") << 10;
}

void TstKurulum::demoSpreadOverYears()
{
    // Books over years hold their issues at the same density per day in every year,
    // the purchases and maintenance that follow the issues run through all of them,
    // and prices fall going back, yet stay above nothing.
    QFETCH(int, years);
    const int perYear = 300;
    const QDate end(2025, 6, 30);
    testsupport::TempFolder tmp;
    db::Database company;
    data::createCompanyDatabase(company, embedded(tmp.path(QStringLiteral("yillar.fdb"))));
    setup::DemoOptions o;
    // Issues are asked for in proportion to the years: 300 a year.
    o.issueCount = perYear * years;
    o.years = years;
    o.endDate = end;
    QCOMPARE(setup::DemoData::fill(company, o).issues, perYear * years);

    // First day covered: for two years ending 2025-06-30, end.addYears(-2) is 2023-06-30 and the
    // next day 2023-07-01.
    const QDate start = end.addYears(-years).addDays(1);
    const Rows span = select(company, QStringLiteral("SELECT MIN(TARIH), MAX(TARIH) FROM "
                                                     "AKARYAKIT_CIKIS WHERE ISLEM_YERI = 0"));
    const QDate first = span[0][0].toDate();
    // The first issue may fall on the first day or up to three days after it.
    QVERIFY2(first >= start && first <= start.addDays(3), qPrintable(first.toString()));
    QCOMPARE(span[0][1].toDate(), end);

    double previousPrice = 0;
    // Walks the years oldest first. Each year's average price must exceed the year before, so
    // prices fall going back.
    for (int y = 0; y < years; ++y) {
        // Year y runs from start plus y years to the day before start plus y+1 years; for example,
        // 2023-07-01 to 2024-06-30 for the first of two.
        const QVariantMap range{{QStringLiteral("A"), start.addYears(y)},
                                {QStringLiteral("B"), start.addYears(y + 1).addDays(-1)}};
        const Rows issues = select(
            company,
            QStringLiteral("SELECT COUNT(*), MIN(LITREFIYATI), AVG(LITREFIYATI) FROM "
                           "AKARYAKIT_CIKIS WHERE ISLEM_YERI = 0 AND TARIH BETWEEN :A AND :B"),
            range);
        const QString year = QStringLiteral("year %1: %2 issues, price %3 to %4")
                                 .arg(y + 1)
                                 .arg(issues[0][0].toInt())
                                 .arg(issues[0][1].toDouble())
                                 .arg(issues[0][2].toDouble());
        // 365 or 366 days, give or take the weekdays' weights.
        QVERIFY2(qAbs(issues[0][0].toInt() - perYear) <= 5, qPrintable(year));
        QVERIFY2(issues[0][1].toDouble() > 0, qPrintable(year));
        QVERIFY2(issues[0][2].toDouble() > previousPrice, qPrintable(year));
        previousPrice = issues[0][2].toDouble();
        // Purchases and services must appear in every year, not just near the end.
        for (const char* table : {"AKARYAKIT_ALIM", "SERVIS"}) {
            const QVariant n =
                select(company,
                       QStringLiteral("SELECT COUNT(*) FROM %1 WHERE TARIH BETWEEN :A AND :B")
                           .arg(QLatin1String(table)),
                       range)[0][0];
            QVERIFY2(n.toInt() > 0, qPrintable(year + QLatin1Char(' ') + QLatin1String(table)));
        }
    }
    // Even the latest year's average stays under 70 per litre.
    QVERIFY(previousPrice < 70);
    QVERIFY(
        scalar(company, QStringLiteral("SELECT MIN(LITREFIYATI) FROM AKARYAKIT_ALIM")).toDouble() >
        0);
}

void TstKurulum::demoYearsWithoutCountGetAYearsVolumeEach()
{
    testsupport::TempFolder tmp;
    setup::InstallOptions o = optionsIn(tmp);
    o.demo = true;
    o.demoYears = 2;
    const setup::InstallResult r = setup::Installer(o).run();
    QVERIFY(r.demoFilled);
    // With no issue count, each year gets the default count of DemoOptions, so two years double
    // it.
    QCOMPARE(r.demo.issues, 2 * setup::DemoOptions().issueCount);
}

void TstKurulum::benchArguments_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("oneYear"); // relative to the build's bin folder when it starts ".."
    QTest::addColumn<QString>("tenYears");
    QTest::addColumn<QStringList>("rest");
    QTest::addColumn<bool>("ok");
    // Defaults are relative to the build's bin folder. The test resolves those starting with ..
    // against the running executable's folder, as the parser is expected to.
    QTest::newRow("defaults") << QStringList{} << "../bench-veri/bir-yil"
                              << "../bench-veri/on-yil" << QStringList{} << true;
    QTest::newRow("both") << QStringList{"--on-yil", "/b/10", "--bir-yil", "/b/1"} << "/b/1"
                          << "/b/10" << QStringList{} << true;
    // Both --option value and --option=value are read. Options the parser does not own are passed
    // on in rest, in their order.
    QTest::newRow("with equals, others kept")
        << QStringList{"--kayit", "5", "--bir-yil=/b/1"} << "/b/1"
        << "../bench-veri/on-yil" << QStringList{"--kayit", "5"} << true;
    QTest::newRow("no folder") << QStringList{"--bir-yil"} << ""
                               << "" << QStringList{} << false;
    // An empty folder is an error even when the other folder is given correctly.
    QTest::newRow("empty folder") << QStringList{"--on-yil=", "--bir-yil", "/b/1"} << ""
                                  << "" << QStringList{} << false;
    // Two options naming one folder once the path is cleaned are an error.
    QTest::newRow("one folder for both")
        << QStringList{"--bir-yil", "/b/x", "--on-yil", "/b/y/../x"} << ""
        << "" << QStringList{} << false;
}

void TstKurulum::benchArguments()
{
    QFETCH(QStringList, args);
    QFETCH(bool, ok);
    args.prepend(QStringLiteral("bench-x"));
    const bench::ScaleArgs a = bench::parseScaleArgs(args);
    // An error message and success exclude each other; on an error nothing else is checked.
    QCOMPARE(a.error.isEmpty(), ok);
    if (!ok)
        return;
    const auto resolved = [](QString dir) {
        // Given absolute paths are compared as they are.
        if (dir.startsWith(QLatin1String("..")))
            dir = QDir::cleanPath(QCoreApplication::applicationDirPath() + QLatin1Char('/') + dir);
        return dir;
    };
    QFETCH(QString, oneYear);
    QFETCH(QString, tenYears);
    QFETCH(QStringList, rest);
    QCOMPARE(a.oneYearDir, resolved(oneYear));
    QCOMPARE(a.tenYearsDir, resolved(tenYears));
    QCOMPARE(a.rest, rest);
}

void TstKurulum::benchMakesAMissingDatabaseOnce()
{
    // The benchmark runs the set-up tool beside it for a folder with no company
    // database, and uses the folder as it is from then on.
    testsupport::TempFolder tmp;
    const QString dir = tmp.path(QStringLiteral("iki-yil"));
    QString error;
    // 60 issues over 2 years in a folder with no company database yet; success leaves the error
    // string empty and returns the database path.
    const QString made = bench::ensureDatabase(dir, 60, 2, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QVERIFY(!made.isEmpty());
    // companyDatabaseIn finds the same file the call made.
    QCOMPARE(bench::companyDatabaseIn(dir), made);
    {
        db::Database company;
        company.attach(embedded(made));
        const Rows r = select(company, QStringLiteral("SELECT COUNT(*), MIN(TARIH), MAX(TARIH) "
                                                      "FROM AKARYAKIT_CIKIS WHERE ISLEM_YERI = 0"));
        QCOMPARE(r[0][0].toInt(), 60);
        // Two years up to today, spread thin.
        const QDate today = QDate::currentDate();
        // The books end within 60 days of today, so the dates follow the current date, not a fixed
        // end.
        QVERIFY(r[0][2].toDate() <= today && r[0][2].toDate() > today.addDays(-60));
        // They start before two years back plus 60 days, so the span covers close to the two years
        // asked for.
        QVERIFY(r[0][1].toDate() < today.addYears(-2).addDays(60));
    }
    const QDateTime modified = QFileInfo(made).lastModified();
    // A second call finds the database and returns the same path without rewriting it: its
    // modification time is unchanged.
    QCOMPARE(bench::ensureDatabase(dir, 60, 2, &error), made);
    QVERIFY(error.isEmpty());
    QCOMPARE(QFileInfo(made).lastModified(), modified);
}

QTEST_GUILESS_MAIN(TstKurulum)
#include "tst_kurulum.moc"

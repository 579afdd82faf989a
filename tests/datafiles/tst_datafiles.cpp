// The small files and values of an installation: where its files lie, the database
// settings file, and users' password hashes.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "data/DbSettings.h"
#include "data/InstallPaths.h"
#include "data/PasswordHash.h"

using data::DbSetting;
using data::DbSettings;
using data::InstallPaths;
using data::PasswordHash;

namespace {

// A failed open is recorded as a test failure, but QVERIFY returns only from this helper, so the
// calling test keeps running.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A file that cannot be opened reads as an empty array, so the callers' contains() checks fail
// instead of the test stopping.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Few rounds: the tests check the format, not the cost.
constexpr int kTestIterations = 1000;

} // namespace

// Each slot ending in _data fills a table, and QtTest runs the slot of the same name once per row
// of it.
class TstDataFiles : public QObject
{
    Q_OBJECT

private slots:
    void joinsNames_data();
    void joinsNames();
    void installationLayout_data();
    void installationLayout();
    void newDataYol_data();
    void newDataYol();
    void companyDatabaseFindsItsFile_data();
    void companyDatabaseFindsItsFile();

    void settingsRoundTrip();
    void settingsDefaultsWithoutFile();
    void settingsReadsWindowsFiles_data();
    void settingsReadsWindowsFiles();
    void settingsKeepOtherKeys();

    void passwordVerify_data();
    void passwordVerify();
    void passwordHashIsSaltedAndSelfDescribing();
    void malformedHashesAreNotHashes_data();
    void malformedHashesAreNotHashes();
};

// join puts exactly one '/' between folder and name. A trailing '/' or '\' on the folder is not
// doubled. Any backslash earlier in the folder is kept. A "host:" or "host/port:" prefix passes
// through unchanged.
void TstDataFiles::joinsNames_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain") << "/srv/vek"
                           << "FIRMA.FDB"
                           << "/srv/vek/FIRMA.FDB";
    QTest::newRow("trailing slash") << "/srv/vek/"
                                    << "FIRMA.FDB"
                                    << "/srv/vek/FIRMA.FDB";
    // Only the trailing backslash is dropped before the '/' is added: "C:\VEK\" plus "FIRMA.FDB"
    // gives "C:\VEK/FIRMA.FDB".
    QTest::newRow("trailing backslash") << "C:\\VEK\\"
                                        << "FIRMA.FDB"
                                        << "C:\\VEK/FIRMA.FDB";
    QTest::newRow("root") << "/"
                          << "FIRMA.FDB"
                          << "/FIRMA.FDB";
    // An empty folder still yields a leading '/', so the result is "/FIRMA.FDB" and not the bare
    // name.
    QTest::newRow("empty folder") << ""
                                  << "FIRMA.FDB"
                                  << "/FIRMA.FDB";
    QTest::newRow("server") << "srv:/data/vek"
                            << "FIRMA.FDB"
                            << "srv:/data/vek/FIRMA.FDB";
    QTest::newRow("server with port") << "srv/3051:/data/vek/"
                                      << "A.FDB"
                                      << "srv/3051:/data/vek/A.FDB";
}

void TstDataFiles::joinsNames()
{
    QFETCH(QString, folder);
    QFETCH(QString, name);
    QFETCH(QString, expected);
    QCOMPARE(InstallPaths::join(folder, name), expected);
}

// The settings and report folders hang off the first constructor argument, and the databases hang
// off the second. Only the "host:/path" form counts as remote.
void TstDataFiles::installationLayout_data()
{
    QTest::addColumn<QString>("dataDir");
    QTest::addColumn<bool>("remote");
    QTest::addColumn<QString>("directory");
    QTest::addColumn<QString>("templ");
    QTest::addColumn<QString>("company");
    QTest::newRow("local") << "/srv/vek/" << false << "/srv/vek/FIRMA.FDB"
                           << "/srv/vek/Bos_Data/DATA.FDB"
                           << "/srv/vek/2024_14_05_33.FDB";
    QTest::newRow("server") << "10.0.0.5:/var/lib/vek" << true << "10.0.0.5:/var/lib/vek/FIRMA.FDB"
                            << "10.0.0.5:/var/lib/vek/Bos_Data/DATA.FDB"
                            << "10.0.0.5:/var/lib/vek/2024_14_05_33.FDB";
}

void TstDataFiles::installationLayout()
{
    QFETCH(QString, dataDir);
    QFETCH(bool, remote);
    QFETCH(QString, directory);
    QFETCH(QString, templ);
    QFETCH(QString, company);

    // The program folder is given with a trailing slash, yet every expected path has a single
    // separator, so join strips it here too.
    const InstallPaths p(QStringLiteral("/opt/vek/bin/"), dataDir);
    QCOMPARE(p.settingsDir(), QStringLiteral("/opt/vek/bin/Ayarlar"));
    QCOMPARE(p.reportDir(), QStringLiteral("/opt/vek/bin/Rapor"));
    QCOMPARE(p.dbSettingsFile(), QStringLiteral("/opt/vek/bin/Ayarlar/Db_Ayar.ini"));
    QCOMPARE(p.isRemote(), remote);
    QCOMPARE(p.directoryDatabase(), directory);
    QCOMPARE(p.templateDatabase(), templ);
    // This data folder does not exist, so no file is found and the upper-case ".FDB" name comes
    // back, as in the "none yet" row below.
    QCOMPARE(p.companyDatabase(QStringLiteral("2024_14_05_33")), company);
}

// The name takes the year, then the hour, minute and second, each two digits joined by '_'. Month
// and day are not used: 2024-03-09 14:05:33 gives "2024_14_05_33".
void TstDataFiles::newDataYol_data()
{
    QTest::addColumn<QDateTime>("moment");
    QTest::addColumn<QString>("expected");
    QTest::newRow("afternoon") << QDateTime(QDate(2024, 3, 9), QTime(14, 5, 33)) << "2024_14_05_33";
    QTest::newRow("after midnight")
        << QDateTime(QDate(2025, 12, 31), QTime(0, 0, 7)) << "2025_00_00_07";
    QTest::newRow("last second") << QDateTime(QDate(2026, 1, 1), QTime(23, 59, 59))
                                 << "2026_23_59_59";
}

void TstDataFiles::newDataYol()
{
    QFETCH(QDateTime, moment);
    QFETCH(QString, expected);
    QCOMPARE(InstallPaths::newDataYol(moment), expected);
}

// An existing file whose extension differs only in case is used as it is named on disk. When both
// spellings exist, ".FDB" wins. When neither exists, ".FDB" is returned.
void TstDataFiles::companyDatabaseFindsItsFile_data()
{
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QString>("expected");
    QTest::newRow("none yet") << QStringList() << "2024_01_02_03.FDB";
    QTest::newRow("upper case") << QStringList{"2024_01_02_03.FDB"} << "2024_01_02_03.FDB";
    QTest::newRow("mixed case") << QStringList{"2024_01_02_03.Fdb"} << "2024_01_02_03.Fdb";
    QTest::newRow("both") << QStringList{"2024_01_02_03.Fdb", "2024_01_02_03.FDB"}
                          << "2024_01_02_03.FDB";
}

void TstDataFiles::companyDatabaseFindsItsFile()
{
    QFETCH(QStringList, present);
    QFETCH(QString, expected);
    // The folder and the files written into it are removed when dir leaves scope at the end of
    // each row.
    QTemporaryDir dir;
    for (const QString& f : present)
        writeFile(dir.filePath(f), "x");
    // The program folder plays no part in this lookup. Only the data folder, the temporary one, is
    // searched.
    const InstallPaths p(QStringLiteral("/opt/vek"), dir.path());
    // dir.path() has no trailing separator, so the expected path adds exactly one '/'.
    QCOMPARE(p.companyDatabase(QStringLiteral("2024_01_02_03")), dir.path() + '/' + expected);
}

// Non-ASCII folder text and a password holding '=' and a space must come back unchanged after save
// and load.
void TstDataFiles::settingsRoundTrip()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Db_Ayar.ini"));
    DbSettings out(file);
    out.setValue(DbSetting::DatabaseFolder, QStringLiteral("/srv/Şirket Verileri/ç ğ ı"));
    out.setValue(DbSetting::DbUser, QStringLiteral("VEKUSER"));
    out.setValue(DbSetting::DbPassword, QStringLiteral("p=ss wörd"));
    QString error;
    // On failure, QVERIFY2 shows the error text that save wrote.
    QVERIFY2(out.save(&error), qPrintable(error));

    const QByteArray text = readFile(file);
    QVERIFY(text.contains("[DB_YOL]"));
    // The raw bytes are checked as well: the section is [DB_YOL], the key is "Veri Tabani Yol",
    // and Ş is written as its two UTF-8 bytes rather than escaped.
    QVERIFY(text.contains("Veri Tabani Yol=/srv/\xc5\x9eirket Verileri/"));

    DbSettings in(file);
    QVERIFY(in.load());
    QCOMPARE(in.databaseFolder(), QStringLiteral("/srv/Şirket Verileri/ç ğ ı"));
    QCOMPARE(in.dbUser(), QStringLiteral("VEKUSER"));
    QCOMPARE(in.dbPassword(), QStringLiteral("p=ss wörd"));
}

// load reports false for a file that does not exist, and every getter then gives its default. The
// folder's default is empty, while user and password have non-empty defaults.
void TstDataFiles::settingsDefaultsWithoutFile()
{
    QTemporaryDir dir;
    DbSettings s(dir.filePath(QStringLiteral("yok.ini")));
    QVERIFY(!s.load());
    QCOMPARE(s.databaseFolder(), QString());
    QCOMPARE(s.dbUser(), QStringLiteral("SYSDBA"));
    QCOMPARE(s.dbPassword(), QStringLiteral("plovdunix"));
    // Walking table() covers every setting it lists, so a setting added to the table is checked
    // here without a new line.
    for (const data::DbSettingInfo& i : DbSettings::table())
        QCOMPARE(s.value(i.setting), QString::fromUtf8(i.defaultValue));
}

// These rows check that the reader tolerates CRLF endings, spaces around '=', a UTF-8 signature,
// an empty value and a file without [DB_YOL].
void TstDataFiles::settingsReadsWindowsFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("user");
    QTest::newRow("CRLF, as Windows writes it")
        << QByteArray("[DB_YOL]\r\nVeri Tabani Yol=C:\\VEK\\DATA\r\n") << "C:\\VEK\\DATA"
        << "SYSDBA";
    QTest::newRow("LF with spaces around =")
        << QByteArray("[DB_YOL]\nVeri Tabani Yol = srv:/vek\nKullanici = VEK\n") << "srv:/vek"
        << "VEK";
    QTest::newRow("UTF-8 signature")
        << QByteArray("\xef\xbb\xbf[DB_YOL]\r\nVeri Tabani Yol=/veri/\xc3\xa7\r\n") << "/veri/ç"
        << "SYSDBA";
    // An empty value does not give an empty user: it reads as the default.
    QTest::newRow("empty key reads as default")
        << QByteArray("[DB_YOL]\r\nVeri Tabani Yol=/v\r\nKullanici=\r\n") << "/v"
        << "SYSDBA";
    // load still succeeds when [DB_YOL] is absent, and every value then reads as its default.
    QTest::newRow("other section only") << QByteArray("[ACILIS]\r\nFIRMA=X\r\n") << ""
                                        << "SYSDBA";
}

void TstDataFiles::settingsReadsWindowsFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, folder);
    QFETCH(QString, user);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Db_Ayar.ini"));
    writeFile(file, bytes);
    DbSettings s(file);
    QVERIFY(s.load());
    QCOMPARE(s.databaseFolder(), folder);
    QCOMPARE(s.dbUser(), user);
}

// Saving rewrites only this class's own keys. Sections and keys it does not know must survive the
// rewrite.
void TstDataFiles::settingsKeepOtherKeys()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Db_Ayar.ini"));
    writeFile(file, "[DB_YOL]\r\nVeri Tabani Yol=/eski\r\n[BASKA]\r\nAnahtar Adi=deger\r\n");
    DbSettings s(file);
    QVERIFY(s.load());
    s.setValue(DbSetting::DatabaseFolder, QStringLiteral("/yeni"));
    QVERIFY(s.save());
    const QByteArray text = readFile(file);
    QVERIFY(text.contains("Anahtar Adi=deger"));
    QVERIFY(text.contains("Veri Tabani Yol=/yeni"));
    // The old folder must be gone, so the value was replaced in place rather than written as a
    // second line.
    QVERIFY(!text.contains("/eski"));
    // It carries the database password: nobody but its owner reads it.
    QCOMPARE(QFile::permissions(file) &
                 (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
             QFileDevice::Permissions());
}

// Every hash here uses kTestIterations. The rows show that comparison is exact: no case or
// Turkish-letter folding, no prefix match. An empty stored text never matches, not even an empty
// typed one.
void TstDataFiles::passwordVerify_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    // Each hash is made once, so all the rows that use h share one salt.
    const QString h = PasswordHash::hash(QStringLiteral("Demo123"), kTestIterations);
    const QString tr = PasswordHash::hash(QStringLiteral("şifreĞİı"), kTestIterations);
    QTest::newRow("hash, right") << h << "Demo123" << true;
    QTest::newRow("hash, other case") << h << "demo123" << false;
    QTest::newRow("hash, longer") << h << "Demo1234" << false;
    QTest::newRow("hash, empty") << h << "" << false;
    QTest::newRow("hash, Turkish letters") << tr << "şifreĞİı" << true;
    QTest::newRow("hash, Turkish folded") << tr << "sifreGIi" << false;
    QString tampered = h;
    // The character three from the end is switched to 'A' or 'B', whichever differs, so it always
    // changes. A 32-byte digest in base64 ends with a single '=', so this position lies inside the
    // digest.
    tampered[tampered.size() - 3] = tampered[tampered.size() - 3] == 'A' ? 'B' : 'A';
    QTest::newRow("hash, tampered") << tampered << "Demo123" << false;
    QTest::newRow("plain, right") << "demo"
                                  << "demo" << true;
    QTest::newRow("plain, other case") << "demo"
                                       << "DEMO" << false;
    // An empty stored password accepts nothing, not even empty input.
    QTest::newRow("plain, empty stored") << ""
                                         << "" << false;
}

void TstDataFiles::passwordVerify()
{
    QFETCH(QString, stored);
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    // verify takes the typed text first and the stored text second.
    QCOMPARE(PasswordHash::verify(typed, stored), accepted);
}

// Two hashes of the same password must differ yet both verify, and the text begins with the scheme
// and DefaultIterations. The fixed vector pins the exact layout: scheme$rounds$base64 salt$base64
// digest.
void TstDataFiles::passwordHashIsSaltedAndSelfDescribing()
{
    const QString a = PasswordHash::hash(QStringLiteral("demo"));
    const QString b = PasswordHash::hash(QStringLiteral("demo"));
    QVERIFY(a != b); // a fresh salt each time
    QVERIFY(PasswordHash::isHashed(a));
    QVERIFY(!PasswordHash::isHashed(QStringLiteral("demo")));
    QVERIFY(PasswordHash::verify(QStringLiteral("demo"), a));
    QVERIFY(a.startsWith(QStringLiteral("pbkdf2-sha256$%1$").arg(PasswordHash::DefaultIterations)));

    // RFC 7914's PBKDF2-HMAC-SHA256 vector: "passwd", salt "salt", 1 round, 64 bytes. Our hash
    // keeps its first 32 bytes.
    const QString known = PasswordHash::hashWithSalt(QStringLiteral("passwd"), "salt", 1);
    // These are the 32 digest bytes that hashWithSalt is expected to keep.
    const QByteArray expected =
        QByteArray::fromHex("55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc");
    QCOMPARE(known, QStringLiteral("pbkdf2-sha256$1$c2FsdA==$") + expected.toBase64());
}

// Each row breaks one rule of the layout: the scheme, rounds that are non-numeric, zero or too
// large, a salt that is not base64, an empty digest, or a fifth '$' part.
void TstDataFiles::malformedHashesAreNotHashes_data()
{
    QTest::addColumn<QString>("stored");
    QTest::newRow("other scheme") << "sha1$1000$c2FsdA==$c2FsdA==";
    QTest::newRow("rounds not a number") << "pbkdf2-sha256$abc$c2FsdA==$c2FsdA==";
    QTest::newRow("no rounds") << "pbkdf2-sha256$0$c2FsdA==$c2FsdA==";
    QTest::newRow("absurd rounds") << "pbkdf2-sha256$999999999$c2FsdA==$c2FsdA==";
    QTest::newRow("bad base64") << "pbkdf2-sha256$1000$!!!$c2FsdA==";
    QTest::newRow("empty hash") << "pbkdf2-sha256$1000$c2FsdA==$";
    QTest::newRow("too many parts") << "pbkdf2-sha256$1000$c2FsdA==$c2FsdA==$x";
}

// A string isHashed rejects is treated as a plain password stored as typed, so verify compares it
// letter for letter.
void TstDataFiles::malformedHashesAreNotHashes()
{
    QFETCH(QString, stored);
    QVERIFY(!PasswordHash::isHashed(stored));
    // Taken as a password stored as typed: only the very same text matches.
    QVERIFY(!PasswordHash::verify(QStringLiteral("salt"), stored));
    QVERIFY(PasswordHash::verify(stored, stored));
}

QTEST_GUILESS_MAIN(TstDataFiles)
#include "tst_datafiles.moc"

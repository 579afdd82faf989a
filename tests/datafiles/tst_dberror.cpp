// Database messages: the headline names the cause (a missing file, a damaged one, one
// held by another program, a missing settings file, a full disk), over real engine
// failures where they are cheap to make; and the template check before a new company.
#include <QDir>
#include <QFile>
#include <QtTest>

#include <cerrno>
#include <ibase.h>

#include "app/NewCompanyDatabase.h"
#include "data/DbSettings.h"
#include "data/InstallPaths.h"
#include "data/Schema.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/ScriptRunner.h"
#include "support/TempDb.h"

using db::DbError;
using Kind = DbError::Kind;

// Needed so that addColumn and QFETCH can carry the Kind enum through the data table.
Q_DECLARE_METATYPE(DbError::Kind)

class TstDbError : public QObject
{
    Q_OBJECT

private slots:
    // Builds one whole company database once. Later rows copy it for the truncated case and for
    // the whole template.
    void initTestCase();
    void headline_data();
    void headline();
    void settingsFileMissingIsNamed();
    void newCompanyRefusesHalfTemplate_data();
    void newCompanyRefusesHalfTemplate();

private:
    // The engine's failure to attach the file, as the program meets it.
    DbError attachFailure(const QString& file);

    // m_tmp lives as long as the test object, so files from all rows collect in it side by side.
    testsupport::TempFolder m_tmp;
    QString m_whole; // a whole company database
};

void TstDbError::initTestCase()
{
    m_whole = m_tmp.path(QStringLiteral("butun.fdb"));
    db::Database d;
    data::createCompanyDatabase(d, testsupport::embeddedParams(m_whole));
}

// Returns whatever attach throws. If attach succeeds, an error made here stands in for the missing
// engine failure, so that the row's kind and text checks run against it.
DbError TstDbError::attachFailure(const QString& file)
{
    try {
        db::Database d;
        d.attach(testsupport::embeddedParams(file));
    } catch (const DbError& e) {
        return e;
    }
    return DbError(QStringLiteral("açıldı"));
}

// make selects how the failure is produced, kind is the expected classification, and headline is
// the start of the text describeError gives.
void TstDbError::headline_data()
{
    QTest::addColumn<QString>("make"); // how the failure is made
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("headline");
    const QString notFound = QStringLiteral("Veri tabanı dosyası bulunamadı.");
    const QString damaged = QStringLiteral("Veri tabanı dosyası bozuk ya da eksik");
    QTest::newRow("missing file") << "missing" << Kind::DatabaseNotFound << notFound;
    QTest::newRow("missing folder") << "missing folder" << Kind::DatabaseNotFound << notFound;
    QTest::newRow("random bytes") << "random" << Kind::DatabaseDamaged << damaged;
    QTest::newRow("empty file") << "empty" << Kind::DatabaseDamaged << damaged;
    QTest::newRow("cut short") << "truncated" << Kind::DatabaseDamaged << damaged;
    QTest::newRow("a folder") << "folder" << Kind::DatabaseDamaged << damaged;
    QTest::newRow("held by another program")
        << "held" << Kind::DatabaseInUse << "Veri tabanı dosyası şu anda başka bir program";
    QTest::newRow("disk full") << "disk full" << Kind::DiskFull << "Diskte yer kalmadı";
    QTest::newRow("no access") << "no access" << Kind::DatabaseNoAccess
                               << "Veri tabanı dosyasına erişim izni yok";
}

void TstDbError::headline()
{
    QFETCH(QString, make);
    QFETCH(Kind, kind);
    QFETCH(QString, headline);
    // The file name comes from make, so rows never reuse each other's files in the shared folder.
    const QString file = m_tmp.path(make + QStringLiteral(".fdb"));
    DbError error(QString{});
    if (make == QLatin1String("missing")) {
        error = attachFailure(file);
    } else if (make == QLatin1String("missing folder")) {
        error = attachFailure(m_tmp.path(QStringLiteral("yok/FIRMA.FDB")));
    } else if (make == QLatin1String("random") || make == QLatin1String("empty")) {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // 64 KiB of random bytes: a file of some size whose contents are not a database.
        if (make == QLatin1String("random"))
            for (int i = 0; i < 64 * 1024; ++i)
                f.putChar(char(QRandomGenerator::global()->generate()));
        f.close();
        error = attachFailure(file);
    } else if (make == QLatin1String("truncated")) {
        QVERIFY(QFile::copy(m_whole, file));
        // Keeps only the first 32768 bytes of a real database, cutting off everything after them.
        QVERIFY(QFile::resize(file, 16384 * 2));
        error = attachFailure(file);
    } else if (make == QLatin1String("folder")) {
        // Makes a directory at the exact path where the database file is expected.
        QVERIFY(QDir().mkpath(file));
        error = attachFailure(file);
    } else if (make == QLatin1String("held")) {
        // As the engine reports a file another engine instance holds.
        error = DbError(QStringLiteral("I/O error during \"lock\" operation for file \"%1\"\n"
                                       "-Database already opened with engine instance, "
                                       "incompatible with current")
                            .arg(file),
                        {isc_io_error, isc_already_opened});
    } else if (make == QLatin1String("disk full") || make == QLatin1String("no access")) {
        // Made by hand: the engine's report of a write or open the system refused.
        error = DbError(
            QStringLiteral("I/O error during \"write\" operation for file \"%1\"").arg(file),
            {isc_io_error,
             make == QLatin1String("disk full") ? isc_io_write_err : isc_io_open_err});
        // Attaches the system error number, ENOSPC for disk full and EACCES for no access, to the
        // hand-made engine report.
        error.setOsError(make == QLatin1String("disk full") ? ENOSPC : EACCES);
    }
    // Guards every branch: a failure the engine produced no text for would leave the checks below
    // meaningless.
    QVERIFY2(!error.engineText().isEmpty(), "the engine reported nothing");
    QCOMPARE(error.kind(), kind);
    const QString text = db::describeError(error);
    // describeError puts the cause-specific headline first and ends with the engine's own text.
    QVERIFY2(text.startsWith(headline), qPrintable(text));
    QVERIFY(text.endsWith(error.engineText())); // the engine's own text beneath
}

void TstDbError::settingsFileMissingIsNamed()
{
    // With no Db_Ayar.ini the directory database is looked for in no folder at all.
    const QString settings = m_tmp.path(QStringLiteral("program/Ayarlar/Db_Ayar.ini"));
    // With an empty data folder, join gives "/FIRMA.FDB", a database path that sits in no
    // configured folder.
    data::InstallPaths paths(m_tmp.path(QStringLiteral("program")), QString());
    const DbError error = attachFailure(paths.directoryDatabase());
    QCOMPARE(error.kind(), Kind::DatabaseNotFound);
    // With a settings path passed, describeError checks whether that file exists and, if it does
    // not, names it using native separators.
    const QString text = db::describeError(error, settings);
    QVERIFY2(text.startsWith(QStringLiteral("Ayar dosyası bulunamadı: %1\n")
                                 .arg(QDir::toNativeSeparators(settings))),
             qPrintable(text));
    QVERIFY(text.endsWith(error.engineText()));

    // The file is there: the folder it names is what to check.
    QVERIFY(QDir().mkpath(QFileInfo(settings).path()));
    // Saving a fresh DbSettings creates the file. Its mere presence turns the headline back to
    // plain not-found.
    data::DbSettings s(settings);
    QVERIFY(s.save());
    QVERIFY(db::describeError(error, settings)
                .startsWith(QStringLiteral("Veri tabanı dosyası bulunamadı.")));
}

// statements chooses the template: -1 copies the whole database, 0 writes 40000 bytes of 'x', and
// any other n runs the first n statements of the schema script. An empty message means creation
// must succeed.
void TstDbError::newCompanyRefusesHalfTemplate_data()
{
    QTest::addColumn<int>("statements"); // of the schema script run on the template; -1: all
    QTest::addColumn<QString>("message");
    QTest::newRow("whole") << -1 << "";
    QTest::newRow("tables only half made") << 20 << "Boş firma şablonu eksik:";
    QTest::newRow("no procedures") << 49 << "PROCEDURE SP_RAPOR4";
    QTest::newRow("not a database") << 0 << "Boş firma şablonu açılamadı:";
}

void TstDbError::newCompanyRefusesHalfTemplate()
{
    QFETCH(int, statements);
    QFETCH(QString, message);
    testsupport::TempFolder tmp;
    // A fresh folder for each row, so the data folder starts empty and the count at the end sees
    // only this row's file.
    data::InstallPaths paths(tmp.path(QStringLiteral("program")), tmp.path(QStringLiteral("veri")));
    // The template folder has to exist before a file can be copied or created in it.
    QVERIFY(QDir().mkpath(paths.templateDir()));
    if (statements < 0) {
        QVERIFY(QFile::copy(m_whole, paths.templateDatabase()));
    } else if (statements == 0) {
        QFile f(paths.templateDatabase());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(40000, 'x'));
    } else {
        db::Database d;
        // Creates an empty database, then runs the script's first statements in order. statements
        // must not exceed the number of statements the split produces.
        d.create(testsupport::embeddedParams(paths.templateDatabase()));
        const QStringList all = db::splitScript(data::companySchemaScript());
        for (int i = 0; i < statements; ++i)
            d.executeImmediate(all[i]);
    }
    app::NewCompanyDatabase maker(paths, data::DbSettings(paths.dbSettingsFile()));
    // A fixed moment fixes the name of the database that gets made.
    const bool made = maker.create(QDateTime(QDate(2025, 9, 1), QTime(9, 7, 5)));
    // Success is expected exactly when message is empty. For the whole template, contains("")
    // holds whatever the error text is.
    QCOMPARE(made, message.isEmpty());
    QVERIFY2(maker.error().contains(message), qPrintable(maker.error()));
    // Nothing is copied from a template that is not whole.
    QCOMPARE(QDir(paths.dataDir()).entryList({QStringLiteral("*.FDB")}, QDir::Files).size(),
             made ? 1 : 0);
}

QTEST_GUILESS_MAIN(TstDbError)
#include "tst_dberror.moc"

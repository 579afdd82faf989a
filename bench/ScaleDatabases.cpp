/*
 * Shared helpers for the scale benchmarks. parseScaleArgs picks the two database folders out of
 * the command line. prepareScaleDatabases turns each folder into a company database file through
 * ensureDatabase, which looks with companyDatabaseIn first and runs the vek-kurulum tool only when
 * nothing is found. A benchmark's main calls them in this order: parse, readRunCount on the
 * leftover arguments, prepare, then measure. The remaining helpers time, summarise and print the
 * runs.
 */
#include "ScaleDatabases.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>

#include "data/Schema.h"

#include <algorithm>
#include <cstdio>

namespace bench {

namespace {

// Passed to the set-up tool with 1 and 10 years, so both databases hold 100,000 issues per year.
constexpr int kOneYearIssues = 100000;
constexpr int kTenYearsIssues = 1000000;

// Cleans bin/../bench-veri/NAME into a bench-veri folder beside the executable's folder.
QString defaultDir(const char* name)
{
    return QDir::cleanPath(QCoreApplication::applicationDirPath() +
                           QStringLiteral("/../bench-veri/") + QLatin1String(name));
}

} // namespace

ScaleArgs parseScaleArgs(const QStringList& arguments)
{
    ScaleArgs a;
    a.oneYearDir = defaultDir("bir-yil");
    a.tenYearsDir = defaultDir("on-yil");
    // Starts at 1 because arguments[0] is the program itself; every argument that is not one of
    // the two options is kept in rest, in order.
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& arg = arguments[i];
        QString* target = nullptr;
        QString name;
        for (const auto& [option, dir] :
             {std::pair<QString, QString*>{QStringLiteral("--bir-yil"), &a.oneYearDir},
              std::pair<QString, QString*>{QStringLiteral("--on-yil"), &a.tenYearsDir}}) {
            // Accepts both the separate and the joined form; an option that only shares the prefix
            // and has no '=' is not taken.
            if (arg == option || arg.startsWith(option + QLatin1Char('='))) {
                target = dir;
                name = option;
            }
        }
        if (!target) {
            a.rest << arg;
            continue;
        }
        // Joined form: "--on-yil" is 8 characters, so "--on-yil=/x" gives mid(9) = "/x". Separate
        // form consumes the next argument, even one that looks like an option.
        QString value;
        if (arg.size() > name.size())
            value = arg.mid(name.size() + 1);
        else if (i + 1 < arguments.size())
            value = arguments[++i];
        // An empty value, from "--bir-yil=" or an option at the end, stops parsing at once and
        // returns the error.
        if (value.isEmpty()) {
            a.error = QStringLiteral("%1 için bir klasör verilmedi.").arg(name);
            return a;
        }
        *target = value;
    }
    // Compared as cleaned absolute paths, so "a/./x" and "a/x" count as the same folder.
    if (QDir::cleanPath(QFileInfo(a.oneYearDir).absoluteFilePath()) ==
        QDir::cleanPath(QFileInfo(a.tenYearsDir).absoluteFilePath()))
        a.error = QStringLiteral("--bir-yil ve --on-yil aynı klasör olamaz: %1").arg(a.oneYearDir);
    return a;
}

QString companyDatabaseIn(const QString& dir)
{
    // Picks the largest matching file directly in dir, not in its subfolders; on equal sizes the
    // first one yielded is kept, and size starts at -1 so a zero-byte file can still win.
    QString best;
    qint64 size = -1;
    QDirIterator it(dir, {QStringLiteral("*.FDB"), QStringLiteral("*.fdb")}, QDir::Files);
    while (it.hasNext()) {
        const QFileInfo f(it.next());
        if (f.fileName().compare(QLatin1String("FIRMA.FDB"), Qt::CaseInsensitive) == 0)
            continue;
        if (f.size() > size) {
            size = f.size();
            best = f.filePath();
        }
    }
    return best;
}

QString ensureDatabase(const QString& dir, int issues, int years, QString* error)
{
    // A database that already exists is reused whatever its contents; the tool runs only when none
    // is found.
    const QString existing = companyDatabaseIn(dir);
    if (!existing.isEmpty())
        return existing;

    const QString tool = QCoreApplication::applicationDirPath() + QStringLiteral("/vek-kurulum");
    if (!QFileInfo(tool).isExecutable()) {
        *error = QStringLiteral("Kurulum aracı bulunamadı: %1").arg(tool);
        return QString();
    }
    std::printf("kurulum: %s içine %d çıkış, %d yıl yazılıyor (birkaç dakika sürebilir)...\n",
                QDir::toNativeSeparators(dir).toUtf8().constData(), issues, years);
    std::fflush(stdout);
    QElapsedTimer timer;
    timer.start();
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    // A run stopped half way is finished by running it again with the same arguments.
    p.start(tool,
            {QStringLiteral("--veri-klasoru"), dir, QStringLiteral("--program-klasoru"),
             dir + QStringLiteral("/program"), QStringLiteral("--sifre"), QStringLiteral("bench"),
             QStringLiteral("--cikis-sayisi"), QString::number(issues),
             QStringLiteral("--yil-sayisi"), QString::number(years)});
    // waitForFinished(-1) has no timeout; a crash and a non-zero exit code both fail here, naming
    // the folder.
    if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        *error = QStringLiteral("Kurulum aracı başarısız oldu (çıkış kodu %1): %2")
                     .arg(p.exitCode())
                     .arg(dir);
        return QString();
    }
    std::printf("kurulum: %.1f sn\n", elapsedMs(timer) / 1000);
    std::fflush(stdout);
    // Searched again because the tool chooses the file name; a successful run that leaves no
    // database still reports an error.
    const QString made = companyDatabaseIn(dir);
    if (made.isEmpty())
        *error = QStringLiteral("Kurulumdan sonra firma veritabanı bulunamadı: %1").arg(dir);
    return made;
}

bool prepareScaleDatabases(const ScaleArgs& args, ScaleDatabases* databases)
{
    // A parsing error skips both builds, and a failed one-year build skips the ten-year one, so
    // only the first fault is printed.
    QString error = args.error;
    if (error.isEmpty())
        databases->oneYear = ensureDatabase(args.oneYearDir, kOneYearIssues, 1, &error);
    if (error.isEmpty())
        databases->tenYears = ensureDatabase(args.tenYearsDir, kTenYearsIssues, 10, &error);
    if (!error.isEmpty()) {
        std::fprintf(stderr, "%s\n", error.toUtf8().constData());
        return false;
    }
    std::printf("bir yıl: %s\non yıl: %s\n", databases->oneYear.toUtf8().constData(),
                databases->tenYears.toUtf8().constData());
    std::fflush(stdout);
    return true;
}

void bringToSchema(db::Database& database)
{
    QElapsedTimer t;
    t.start();
    // Returns the version the database had before upgrading; the message appears only when that
    // differed.
    const int before = data::upgradeCompanyDatabase(database);
    if (before != data::companySchemaVersion())
        std::printf("şema %d. sürümden %d. sürüme yükseltildi: %.0f ms\n", before,
                    data::companySchemaVersion(), elapsedMs(t));
}

// With an even count the upper middle is returned: {4, 1, 3, 2} sorts to {1, 2, 3, 4} and gives 3.
double median(QVector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values[values.size() / 2];
}

int readRunCount(const QStringList& rest, int fallback)
{
    int runs = fallback;
    // Every leftover argument must belong to a "--tekrar N" pair with N of at least 1; anything
    // else returns -1. The last --tekrar wins.
    for (int i = 0; i < rest.size(); ++i) {
        bool ok = false;
        if (rest[i] == QLatin1String("--tekrar") && i + 1 < rest.size())
            runs = rest[++i].toInt(&ok);
        if (!ok || runs < 1) {
            std::fprintf(stderr, "Bilinmeyen ya da eksik seçenek: %s\n",
                         rest.join(QLatin1Char(' ')).toUtf8().constData());
            return -1;
        }
    }
    return runs;
}

double elapsedMs(const QElapsedTimer& timer)
{
    // Keeps sub-millisecond precision: 1,500,000 ns gives 1.5 rather than the whole milliseconds
    // of elapsed().
    return double(timer.nsecsElapsed()) / 1e6;
}

void printRatio(double ratio)
{
    // Flushed at once so the line is not held in the stdout buffer when output is piped.
    std::printf("oran: %.2f\n", ratio);
    std::fflush(stdout);
}

} // namespace bench

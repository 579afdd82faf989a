// Fuel issues per second on a Firebird server, for one office and for two at the same time:
//   bench-sunucu [--adet N] [--tekrar K] [--async]
// Each office is a process of its own entering N issues (2000 by default) against one
// tanker through the steps of the issue entry (see tests/server/IssueLoad.h), on a company
// database made fresh for each run. The server is the one the server tests use:
// 127.0.0.1 on VEK_FB_PORT (3050) with the SYSDBA password VEK_FB_PASSWORD (vektest2026);
// when nothing listens there, scripts/fb-test-server.sh starts it for the run and stops it
// afterwards (so no server test may run meanwhile: its fixture would stop the server).
// Kinds of run, K rounds of each (1 by default), the medians counting:
//   one office; two offices on one tanker (the judged one);
//   two offices on two tankers (no stock rows shared);
//   one and two offices with the issues' stock bookkeeping switched off (what the machine
//   gives two clients without it).
// Beside each run, the processor time the offices and the server used: the machine's cores
// are shared between them. --async turns the database's forced writes off (gfix -write
// async), to show what waiting for the disk at each commit costs.
// The judged line ("oran: X.XX", goal: at least 1.6) is the two-office rate over the
// one-office rate.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <arpa/inet.h>
#include <cstdio>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "IssueLoad.h"
#include "data/Schema.h"
#include "db/Database.h"

namespace {

QString port()
{
    const QString p = qEnvironmentVariable("VEK_FB_PORT");
    return p.isEmpty() ? QStringLiteral("3050") : p;
}

QString password()
{
    const QString p = qEnvironmentVariable("VEK_FB_PASSWORD");
    return p.isEmpty() ? QStringLiteral("vektest2026") : p;
}

bool listening()
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port().toUShort());
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    close(fd);
    return ok;
}

bool runScript(const char* what)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VEK_FB_PORT"), port());
    env.insert(QStringLiteral("VEK_FB_PASSWORD"), password());
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start(QStringLiteral(VEK_SOURCE_DIR "/scripts/fb-test-server.sh"),
            {QString::fromLatin1(what)});
    return p.waitForFinished(60000) && p.exitCode() == 0;
}

// Processor time of the server so far, in ms (0 when it cannot be read).
qint64 serverCpuMs()
{
    QFile pidFile(QStringLiteral("/tmp/vek-fb-test-server/firebird.pid"));
    if (!pidFile.open(QIODevice::ReadOnly))
        return 0;
    QFile stat(
        QStringLiteral("/proc/%1/stat").arg(QString::fromLatin1(pidFile.readAll()).trimmed()));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QString text = QString::fromLatin1(stat.readAll());
    const QStringList f = text.mid(text.lastIndexOf(QLatin1Char(')')) + 2).split(QLatin1Char(' '));
    if (f.size() < 13)
        return 0;
    return (f[11].toLongLong() + f[12].toLongLong()) * 1000 / sysconf(_SC_CLK_TCK);
}

struct Run
{
    double rate = 0; // issues per second
    qint64 clientCpu = 0, serverCpu = 0, wallMs = 0;
    bool ok = false;
};

struct Options
{
    int count = 2000;
    bool async = false;
};

// A fresh company with two tankers and the offices' vehicles; offices enter count issues each,
// office i into tankers[i]. Without bookkeeping, the issues' stock trigger is switched off.
Run run(const Options& o, const QVector<int>& tankers, bool bookkeeping = true)
{
    const int count = o.count;
    Run result;
    QTemporaryDir dir;
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                          QFile::ReadOther | QFile::WriteOther | QFile::ExeOther);
    const QString name = QStringLiteral("127.0.0.1/%1:%2/BENCH.FDB").arg(port(), dir.path());
    data::DbSettings settings(dir.filePath(QStringLiteral("Db_Ayar.ini")));
    settings.setValue(data::DbSetting::DbPassword, password());
    settings.save();
    {
        db::ConnectionParams params;
        params.databaseName = name;
        params.password = password();
        db::Database db;
        data::createCompanyDatabase(db, params);
        db::Transaction t(db);
        for (int tanker : {1, 2})
            db::Query::exec(t,
                            QStringLiteral("insert into AKARYAKIT_TANKERLER (ID, TANKERADI, "
                                           "KAPASITESI, BASLANGICMIKTARI) values (:ID, :AD, "
                                           "9000000, 5000000)"),
                            {{QStringLiteral("ID"), tanker},
                             {QStringLiteral("AD"), QStringLiteral("TANKER %1").arg(tanker)}});
        int vehicle = 0;
        for (int office = 1; office <= tankers.size(); ++office)
            for (int i = 0; i < 5; ++i)
                db::Query::exec(t,
                                QStringLiteral("insert into AKARYAKIT_ARACLAR (ID, PLAKANO, "
                                               "KM_SAAT, DEPO_KAPASITE) values (:ID, :P, 0, 500)"),
                                {{QStringLiteral("ID"), ++vehicle},
                                 {QStringLiteral("P"), issueload::plateOf(office, i)}});
        if (!bookkeeping)
            db::Query::exec(t, QStringLiteral("ALTER TRIGGER AKARYAKIT_CIKIS_STOK INACTIVE"));
        t.commit();
    }
    if (o.async) {
        QProcess gfix;
        gfix.start(QStringLiteral("gfix"),
                   {QStringLiteral("-write"), QStringLiteral("async"), QStringLiteral("-user"),
                    QStringLiteral("SYSDBA"), QStringLiteral("-password"), password(), name});
        gfix.waitForFinished(60000);
    }

    const qint64 serverBefore = serverCpuMs();
    std::vector<std::unique_ptr<QProcess>> offices;
    for (int i = 1; i <= tankers.size(); ++i)
        offices.push_back(issueload::startClient({QStringLiteral("kes"), name, settings.filePath(),
                                                  dir.filePath(QStringLiteral("ofis%1.txt").arg(i)),
                                                  QString::number(count), QString::number(i),
                                                  QString::number(tankers[i - 1])}));
    qint64 first = std::numeric_limits<qint64>::max(), last = 0;
    int saved = 0;
    result.ok = true;
    for (int i = 1; i <= tankers.size(); ++i) {
        offices[i - 1]->waitForFinished(-1);
        const issueload::Report r =
            issueload::readReport(dir.filePath(QStringLiteral("ofis%1.txt").arg(i)));
        if (!r.read || r.failures || r.conflicts) {
            result.ok = false;
            std::fprintf(stderr, "ofis %d: %d çakışma, %d hata; ilki: %s\n", i, r.conflicts,
                         r.failures, r.messages.value(0).toUtf8().constData());
        }
        first = std::min(first, r.startMs);
        last = std::max(last, r.endMs);
        saved += r.ids.size();
        result.clientCpu += r.cpuMs;
    }
    result.serverCpu = serverCpuMs() - serverBefore;
    result.wallMs = last - first;
    result.rate = result.wallMs > 0 ? saved * 1000.0 / result.wallMs : 0;
    return result;
}

void print(const char* what, const Run& r)
{
    std::printf("  %-34s %7.1f fiş/sn  (%5.1f sn; işlemci: ofisler %5.1f sn, sunucu %5.1f sn)%s\n",
                what, r.rate, r.wallMs / 1000.0, r.clientCpu / 1000.0, r.serverCpu / 1000.0,
                r.ok ? "" : "  HATALI");
    std::fflush(stdout);
}

double median(QVector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int client = issueload::runIfClient(app.arguments());
    if (client >= 0)
        return client;

    Options o;
    int repeats = 1;
    const QStringList args = app.arguments();
    o.async = args.contains(QStringLiteral("--async"));
    auto number = [&](const char* name, int& value) {
        const int at = args.indexOf(QString::fromLatin1(name));
        if (at > 0 && at + 1 < args.size())
            value = args[at + 1].toInt();
    };
    number("--adet", o.count);
    number("--tekrar", repeats);
    if (o.count <= 0 || repeats <= 0) {
        std::fprintf(stderr, "Kullanım: bench-sunucu [--adet N] [--tekrar K] [--async]\n");
        return 2;
    }

    const bool started = !listening();
    if (started && !runScript("start")) {
        std::fprintf(stderr, "Firebird sunucusu başlatılamadı (scripts/fb-test-server.sh).\n");
        return 1;
    }
    std::printf("sunucu: 127.0.0.1/%s, ofis başına %d fiş, %ld işlemci çekirdeği%s\n",
                qPrintable(port()), o.count, sysconf(_SC_NPROCESSORS_ONLN),
                o.async ? ", zorunlu yazma kapalı" : "");
    // The runs of each kind follow each other round by round, so that what else the machine
    // does at a time weighs on every kind alike; the medians count.
    struct Kind
    {
        const char* name;
        QVector<int> tankers;
        bool bookkeeping;
        QVector<double> rates;
    };
    QVector<Kind> kinds{{"bir ofis", {1}, true, {}},
                        {"iki ofis, bir tanker", {1, 1}, true, {}},
                        {"iki ofis, iki tanker", {1, 2}, true, {}},
                        {"bir ofis, stok defteri kapalı", {1}, false, {}},
                        {"iki ofis, stok defteri kapalı", {1, 1}, false, {}}};
    bool ok = true;
    try {
        for (int round = 1; round <= repeats; ++round) {
            std::printf("tur %d:\n", round);
            for (Kind& k : kinds) {
                const Run r = run(o, k.tankers, k.bookkeeping);
                print(k.name, r);
                ok = ok && r.ok;
                k.rates << r.rate;
            }
        }
    } catch (const db::DbError& e) {
        std::fprintf(stderr, "%s\n", db::describeError(e).toUtf8().constData());
        ok = false;
    }
    auto rate = [&](int i) { return median(kinds[i].rates); };
    auto ratio = [](double a, double b) { return b > 0 ? a / b : 0; };
    std::printf("ortancalar: bir ofis %.1f, iki ofis %.1f, iki tanker %.1f, stok defteri "
                "kapalı %.1f / %.1f fiş/sn\n",
                rate(0), rate(1), rate(2), rate(3), rate(4));
    std::printf("karşılaştırma: iki tanker %.2f, stok defteri kapalı %.2f\n",
                ratio(rate(2), rate(0)), ratio(rate(4), rate(3)));
    std::printf("oran: %.2f\n", ratio(rate(1), rate(0)));
    const int rc = ok ? 0 : 1;
    if (started)
        runScript("stop");
    return rc;
}

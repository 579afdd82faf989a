#pragma once

// Office PCs at work on one company database on a server, each in a process of its own
// (its own connection and company module), as the load test and the server benchmark run
// them.
//
// An issuing office enters fuel issues against one tanker one after the other through the
// steps of the issue entry: the row started as Kayıt Ekle starts it, the plate and the
// tanker chosen, the reading and the litres typed (each followed by its computations,
// posts and re-reads), then Kaydet: post, re-read, the document number checked, commit.
// A failed save is rolled back as İptal does and counted; the keys of the saved issues
// are written out.
//
// A changing office works on issues others have saved, with three users of its own: the
// entry user changes an issue's litres (Düzenle), the list user deletes one (Sil, the list
// read over that issue), and a second entry user opens the same issue as the first. Round
// by round it makes each conflict the program must explain: a change of an issue deleted
// meanwhile, a delete of an issue being changed, two users changing one issue. Each
// conflict it meets is counted with the sentence the user would read.
//
// A process started with "--istemci" runs one office and writes what it did to a file:
//   --istemci kes  DATABASE SETTINGS OUT N CLIENTNO TANKER   (an issuing office, N issues)
//   --istemci degistir DATABASE SETTINGS OUT STOPFILE       (a changing office, until
//                                                            STOPFILE appears)
// OUT holds "key value" lines: "sure_ms", "basla_ms", "bitti_ms", "catisma", "hata",
// "cpu_ms", one "id" per saved issue, one "silinen" per deleted issue, one "mesaj" per
// conflict or failure (the Turkish sentence on one line).

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRandomGenerator>
#include <QStringList>
#include <QTextStream>
#include <QThread>
#include <QVector>

#include <functional>
#include <memory>

#include <sys/prctl.h>
#include <sys/resource.h>

#include <csignal>

#include "data/CompanyModule.h"
#include "data/DbSettings.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "fuel/IssueComputations.h"
#include "fuel/IssueEntry.h"

namespace issueload {

// The plate of one of the vehicles an issuing office fills (five each).
inline QString plateOf(int client, int i)
{
    return QStringLiteral("34 YUK %1%2").arg(client).arg(i % 5, 2, 10, QLatin1Char('0'));
}

// What an office's process wrote.
struct Report
{
    qint64 startMs = 0, endMs = 0, cpuMs = 0;
    int conflicts = 0, failures = 0;
    QVector<qlonglong> ids, deleted;
    QStringList messages;
    bool read = false;
};

inline bool isConflict(const db::DbError& e)
{
    const auto k = e.kind();
    return k == db::DbError::Kind::LockConflict || k == db::DbError::Kind::ChangedByOther ||
           k == db::DbError::Kind::DeletedByOther;
}

inline qint64 cpuMs()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1000 +
           (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1000;
}

// One issue entered and saved as the entry does it; its key.
inline qlonglong saveIssue(data::CompanyModule& dm, fuel::IssueComputations& comp,
                           const QString& plate, int tanker, double litres,
                           const QString& documentNo)
{
    db::Dataset& issue = dm.Tbl_Cikis;
    fuel::readIssueRow(issue, QVariant());
    fuel::startNewIssue(issue);
    issue.setValue(QStringLiteral("ARACPLAKANO"), plate);
    comp.plateChosen();
    issue.setValue(QStringLiteral("CIKISYAPILANTANKER"), tanker);
    comp.tankerChosen();
    issue.setValue(QStringLiteral("ARACKM"),
                   issue.value(QStringLiteral("ONCEKIKM")).toLongLong() + 120);
    comp.currentReadingLeft();
    issue.setValue(QStringLiteral("ALINANLITRE"), litres);
    comp.capacityExceeded();
    comp.litresLeft();
    issue.setValue(QStringLiteral("LITREFIYATI"), 48.5);
    comp.priceLeft();
    issue.setValue(QStringLiteral("BELGENO"), documentNo);
    // Kaydet.
    if (!issue.isEditing())
        issue.edit();
    issue.post();
    issue.refreshRow();
    const QVariant sameNumber = db::Query::scalar(
        dm.Tr_Edit,
        QStringLiteral("SELECT COUNT(*) FROM AKARYAKIT_CIKIS WHERE BELGENO = :belge "
                       "AND COALESCE(ISLEM_YERI, 0) = 0 AND ID <> :id"),
        {{QStringLiteral("belge"), documentNo},
         {QStringLiteral("id"), issue.value(QStringLiteral("ID"))}});
    if (sameNumber.toLongLong() != 0)
        throw db::DbError::usage(QStringLiteral("Belge No Mevcut !"));
    dm.Tr_Edit.commitRetaining();
    return issue.value(QStringLiteral("ID")).toLongLong();
}

// İptal after a failed save: the row dropped, the open work rolled back.
inline void discard(data::CompanyModule& dm, db::Dataset& rows)
{
    try {
        if (rows.isOpen())
            rows.cancel();
        dm.Tr_Edit.rollbackRetaining();
    } catch (const db::DbError&) {
    }
}

class Writer
{
public:
    explicit Writer(const QString& path) : m_file(path)
    {
        m_file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        m_out.setDevice(&m_file);
        m_out.setCodec("UTF-8");
    }
    void put(const char* key, const QVariant& value)
    {
        m_out << key << ' ' << value.toString().replace(QLatin1Char('\n'), QLatin1Char(' '))
              << '\n';
    }

private:
    QFile m_file;
    QTextStream m_out;
};

inline void noteFailure(Report& r, const db::DbError& e)
{
    if (isConflict(e))
        ++r.conflicts;
    else
        ++r.failures;
    r.messages << db::describeError(e);
}

inline void writeReport(const QString& path, const Report& r)
{
    Writer w(path);
    w.put("basla_ms", r.startMs);
    w.put("bitti_ms", r.endMs);
    w.put("cpu_ms", r.cpuMs);
    w.put("catisma", r.conflicts);
    w.put("hata", r.failures);
    for (qlonglong id : r.ids)
        w.put("id", id);
    for (qlonglong id : r.deleted)
        w.put("silinen", id);
    for (const QString& m : r.messages)
        w.put("mesaj", m);
}

inline Report readReport(const QString& path)
{
    Report r;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return r;
    QTextStream in(&f);
    in.setCodec("UTF-8");
    while (!in.atEnd()) {
        const QString line = in.readLine();
        const int space = line.indexOf(QLatin1Char(' '));
        const QString key = line.left(space), value = line.mid(space + 1);
        if (key == QLatin1String("basla_ms"))
            r.startMs = value.toLongLong();
        else if (key == QLatin1String("bitti_ms"))
            r.endMs = value.toLongLong();
        else if (key == QLatin1String("cpu_ms"))
            r.cpuMs = value.toLongLong();
        else if (key == QLatin1String("catisma"))
            r.conflicts = value.toInt();
        else if (key == QLatin1String("hata"))
            r.failures = value.toInt();
        else if (key == QLatin1String("id"))
            r.ids << value.toLongLong();
        else if (key == QLatin1String("silinen"))
            r.deleted << value.toLongLong();
        else if (key == QLatin1String("mesaj"))
            r.messages << value;
    }
    r.read = true;
    return r;
}

// An issuing office: count issues, each of 1 to 7 litres.
inline Report issueMany(const QString& database, const data::DbSettings& settings, int count,
                        int client, int tanker)
{
    Report r;
    data::CompanyModule dm;
    dm.connect(database, settings);
    fuel::IssueComputations comp(dm);
    r.startMs = QDateTime::currentMSecsSinceEpoch();
    const qint64 cpuBefore = cpuMs();
    for (int i = 0; i < count; ++i) {
        try {
            r.ids << saveIssue(dm, comp, plateOf(client, i), tanker, 1 + i % 7,
                               QStringLiteral("Y%1-%2").arg(client).arg(i));
        } catch (const db::DbError& e) {
            noteFailure(r, e);
            if (e.connectionLost())
                break;
            discard(dm, dm.Tbl_Cikis);
        }
    }
    r.endMs = QDateTime::currentMSecsSinceEpoch();
    r.cpuMs = cpuMs() - cpuBefore;
    return r;
}

// A changing office (see above), round after round until stopFile exists (at least 12 rounds).
// Each round of kinds 1 to 3 is built to meet exactly one conflict; r.conflicts counts those
// met, and a round whose conflict did not come is a failure.
inline Report changeWhileOthersIssue(const QString& database, const data::DbSettings& settings,
                                     const QString& stopFile)
{
    Report r;
    data::CompanyModule entry, list, entry2;
    for (data::CompanyModule* m : {&entry, &list, &entry2})
        m->connect(database, settings);
    fuel::IssueComputations comp(entry), comp2(entry2);
    r.startMs = QDateTime::currentMSecsSinceEpoch();
    auto pick = [&]() -> qlonglong {
        // One of the latest issues the others saved (screen issues only).
        const qlonglong last =
            db::Query::scalar(list.Tr_List,
                              QStringLiteral("SELECT GEN_ID(GEN_AKARYAKIT_CIKIS_ID, 0) "
                                             "FROM RDB$DATABASE"))
                .toLongLong();
        const QVariant id = db::Query::scalar(
            list.Tr_List,
            QStringLiteral("SELECT FIRST 1 ID FROM AKARYAKIT_CIKIS WHERE ID >= :k "
                           "AND TA_ID IS NULL ORDER BY ID"),
            {{QStringLiteral("k"), last - QRandomGenerator::global()->bounded(60)}});
        list.Tr_List.commitRetaining();
        return id.isNull() ? 0 : id.toLongLong();
    };
    auto openForEdit = [](data::CompanyModule& dm, qlonglong id) {
        fuel::readIssueRow(dm.Tbl_Cikis, id);
        if (dm.Tbl_Cikis.isEmpty())
            return false;
        dm.Tbl_Cikis.edit();
        return true;
    };
    auto changeLitres = [](data::CompanyModule& dm, fuel::IssueComputations& c, double by) {
        db::Dataset& issue = dm.Tbl_Cikis;
        issue.setValue(QStringLiteral("ALINANLITRE"),
                       issue.value(QStringLiteral("ALINANLITRE")).toDouble() + by);
        c.litresLeft();
        c.postAndReread();
    };
    auto kaydet = [](data::CompanyModule& dm) {
        db::Dataset& issue = dm.Tbl_Cikis;
        if (!issue.isEditing())
            issue.edit();
        issue.post();
        issue.refreshRow();
        dm.Tr_Edit.commitRetaining();
    };
    auto removeFromList = [&](qlonglong id) {
        db::Dataset& rows = list.tblAkaryakit_Cikis;
        rows.close();
        rows.setSelectSql(rows.refreshSql());
        rows.setParam(QStringLiteral("OLD_ID"), id);
        rows.open();
        if (rows.isEmpty())
            return false;
        rows.remove();
        list.Tr_List.commitRetaining();
        return true;
    };
    // Runs a step meant to meet a conflict; true when it did.
    auto expectConflict = [&](const std::function<void()>& step, db::DbError::Kind kind) {
        try {
            step();
        } catch (const db::DbError& e) {
            noteFailure(r, e);
            if (e.kind() != kind)
                r.messages.last().prepend(QStringLiteral("beklenmeyen tür: "));
            return true;
        }
        ++r.failures;
        r.messages << QStringLiteral("beklenen çakışma gelmedi");
        return false;
    };

    int round = 0;
    while (round < 12 || !QFile::exists(stopFile)) {
        try {
            const qlonglong id = pick();
            if (id == 0) {
                QThread::msleep(20);
                continue;
            }
            switch (round % 4) {
            case 0: // Düzenle, Kaydet.
                if (openForEdit(entry, id)) {
                    changeLitres(entry, comp, 0.5);
                    kaydet(entry);
                }
                break;
            case 1: // Deleted from the list while open in the entry.
                if (!openForEdit(entry, id))
                    break;
                if (removeFromList(id))
                    r.deleted << id;
                expectConflict([&] { changeLitres(entry, comp, 1); },
                               db::DbError::Kind::DeletedByOther);
                discard(entry, entry.Tbl_Cikis);
                break;
            case 2: // Deleted from the list while its change waits to be saved.
                if (!openForEdit(entry, id))
                    break;
                changeLitres(entry, comp, 0.25);
                expectConflict([&] { removeFromList(id); }, db::DbError::Kind::LockConflict);
                list.Tr_List.rollbackRetaining();
                kaydet(entry);
                break;
            case 3: // Two users change one issue.
                if (!openForEdit(entry, id) || !openForEdit(entry2, id))
                    break;
                changeLitres(entry, comp, -0.5);
                kaydet(entry);
                expectConflict([&] { changeLitres(entry2, comp2, 2); },
                               db::DbError::Kind::ChangedByOther);
                discard(entry2, entry2.Tbl_Cikis);
                break;
            }
        } catch (const db::DbError& e) {
            ++r.failures;
            r.messages << QStringLiteral("tur %1: ").arg(round) + db::describeError(e);
            if (e.connectionLost())
                break;
            discard(entry, entry.Tbl_Cikis);
            discard(entry2, entry2.Tbl_Cikis);
        }
        ++round;
        QThread::msleep(10);
    }
    r.endMs = QDateTime::currentMSecsSinceEpoch();
    r.cpuMs = cpuMs();
    return r;
}

// Runs the office the arguments name, when they start with "--istemci"; the process's exit
// code, or -1 for other arguments.
inline int runIfClient(const QStringList& args)
{
    if (args.size() < 2 || args[1] != QLatin1String("--istemci"))
        return -1;
    // An office outlives no program that started it (a test that failed half way).
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    const QString kind = args.value(2);
    data::DbSettings settings(args.value(4));
    settings.load();
    try {
        if (kind == QLatin1String("kes") && args.size() >= 9) {
            writeReport(args[5], issueMany(args[3], settings, args[6].toInt(), args[7].toInt(),
                                           args[8].toInt()));
            return 0;
        }
        if (kind == QLatin1String("degistir") && args.size() >= 7) {
            writeReport(args[5], changeWhileOthersIssue(args[3], settings, args[6]));
            return 0;
        }
    } catch (const db::DbError& e) {
        Report r;
        r.failures = 1;
        r.messages << db::describeError(e);
        writeReport(args.value(5), r);
        return 1;
    }
    return 2;
}

// Starts this program again as an office.
inline std::unique_ptr<QProcess> startClient(const QStringList& officeArgs)
{
    auto p = std::make_unique<QProcess>();
    p->setProcessChannelMode(QProcess::ForwardedChannels);
    p->start(QCoreApplication::applicationFilePath(),
             QStringList{QStringLiteral("--istemci")} + officeArgs);
    p->waitForStarted();
    return p;
}

} // namespace issueload

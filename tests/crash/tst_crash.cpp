// Killed part way, nothing lost. A child process (this program run with --surucu) writes
// through the data layer as the screens do: issues with their look-ups, post and re-read
// and "Yeni" before "Kaydet", purchases, transfers, vehicles, tankers and stations through
// their datasets, and new companies. It notes in a journal, flushed to disk, what it began,
// what it is about to commit (rows and values) and that the commit returned. The test kills
// it with SIGKILL at a random moment and checks the books: every committed row as noted,
// nothing else (the commit under way is all there or not at all), the engine's validation
// clean, the kept tanker stock equal to the raw sums, and the login opens the company. The
// next round goes on over the same databases. The set-up tool is killed at random moments
// too: what it leaves is no installation, or a whole one, and a second run completes.
//
// CI runs a few rounds with a fixed seed. For a long run by hand:
//   VEK_CRASH_ROUNDS=100 VEK_CRASH_KURULUM_ROUNDS=20 [VEK_CRASH_SEED=n] ./bin/tst_crash

#include <QtTest>

#include <QApplication>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QProcess>
#include <QRandomGenerator>

#include <fcntl.h>
#include <unistd.h>

#include <map>
#include <memory>

#include "app/NewCompanyDatabase.h"
#include "app/TFrm_Giris.h"
#include "data/AppContext.h"
#include "data/IniFile.h"
#include "data/Schema.h"
#include "data/StockCheck.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "fuel/IssueComputations.h"
#include "fuel/IssueEntry.h"
#include "fuel/PurchaseComputations.h"
#include "fuel/PurchaseEntry.h"
#include "fuel/TFrm_Tanker_Aktar.h"
#include "support/TempDb.h"
#include "support/TempInstallation.h"
#include "ui/MessageBox.h"

namespace {

int envNumber(const char* name, int fallback)
{
    bool ok = false;
    const int n = qEnvironmentVariableIntValue(name, &ok);
    return ok ? n : fallback;
}

// One text per value, the same whichever way it was read (dataset or query).
QString canon(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return QStringLiteral("~");
    switch (v.userType()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::Double:
    case QMetaType::Float:
        return QString::number(v.toDouble(), 'f', 6);
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::QDate:
        return v.toDate().toString(Qt::ISODate);
    case QMetaType::QTime:
        return v.toTime().toString(QStringLiteral("HH:mm:ss.zzz"));
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    case QMetaType::QByteArray:
        return QString::fromLatin1(v.toByteArray().toHex());
    default:
        return v.toString();
    }
}

// The tables the child writes, each with the rows the comparison covers. A transfer's own
// purchase and issue rows are checked against their transfer instead.
struct Table
{
    const char* name;
    const char* where;
    bool directory;
};
const Table kTables[] = {
    {"AKARYAKIT_CIKIS", "TA_ID IS NULL", false},
    {"AKARYAKIT_ALIM", "TA_ID IS NULL", false},
    {"TANKER_AKTARIM", "1 = 1", false},
    {"AKARYAKIT_TANKERLER", "1 = 1", false},
    {"AKARYAKIT_ARACLAR", "1 = 1", false},
    {"AKARYAKIT_CARI", "1 = 1", false},
    {"FIRMA_TANIM", "1 = 1", true},
};

const char* const kYeniKeys[] = {"GUZERGAH", "YAKIT",   "ISTASYON", "TANKER",
                                 "SANTIYE",  "TASERON", "FIYAT",    "SEFER"};

using Row = QMap<QString, QString>;    // column -> canon value
using Rows = std::map<qint64, Row>;    // by ID
using Books = std::map<QString, Rows>; // by table

Row currentRow(const db::Dataset& ds)
{
    Row r;
    for (int c = 0; c < ds.fieldCount(); ++c)
        r.insert(ds.fields()[c].name, canon(ds.value(c)));
    return r;
}

// ---------------------------------------------------------------------------
// The child: writes until it is killed.

class Journal
{
public:
    explicit Journal(const QString& path)
        : m_fd(::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_APPEND, 0644))
    {
    }
    ~Journal()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    bool isOpen() const { return m_fd >= 0; }
    void write(const QJsonObject& o)
    {
        const QByteArray line = QJsonDocument(o).toJson(QJsonDocument::Compact) + '\n';
        qint64 done = 0;
        while (done < line.size()) {
            const ssize_t n = ::write(m_fd, line.constData() + done, size_t(line.size() - done));
            if (n <= 0)
                qFatal("journal write failed");
            done += n;
        }
        ::fsync(m_fd);
    }

private:
    int m_fd;
};

class Driver
{
public:
    Driver(data::AppContext& ctx, Journal& journal, quint32 seed)
        : m_ctx(ctx), m_dm(ctx.dm), m_journal(journal), m_rng(seed), m_seed(seed)
    {
    }

    void run()
    {
        for (int i = 0; i < 100000; ++i) {
            ++m_op;
            try {
                step();
            } catch (const db::DbError& e) {
                // A refusal the screen would show; its work goes as İptal would take it.
                note("hata", {{QStringLiteral("metin"), e.engineText()}});
                rollbackAll();
            }
        }
    }

private:
    int pick(int n) { return int(m_rng.bounded(quint32(n))); }
    double amount(int lo, int hi) { return lo + pick((hi - lo) * 100) / 100.0; }

    void note(const char* state, QJsonObject o = {})
    {
        o.insert(QStringLiteral("op"), m_op);
        o.insert(QStringLiteral("s"), QString::fromLatin1(state));
        m_journal.write(o);
    }

    QJsonObject rowEntry(const char* table, const db::Dataset& ds)
    {
        QJsonObject values;
        const Row r = currentRow(ds);
        for (auto it = r.begin(); it != r.end(); ++it)
            values.insert(it.key(), it.value());
        return {{QStringLiteral("t"), QString::fromLatin1(table)},
                {QStringLiteral("id"), ds.value(QStringLiteral("ID")).toLongLong()},
                {QStringLiteral("v"), values}};
    }
    static QJsonObject deletedEntry(const char* table, qint64 id)
    {
        return {{QStringLiteral("t"), QString::fromLatin1(table)},
                {QStringLiteral("id"), id},
                {QStringLiteral("sil"), true}};
    }

    // "Kaydet": the rows about to be committed, the commit, then that it returned. One time
    // in eight the user takes "İptal" instead.
    void commit(db::Transaction& t, const QJsonArray& rows, bool mayCancel = true)
    {
        if (mayCancel && pick(8) == 0) {
            note("iptal", {{QStringLiteral("rows"), rows}});
            t.rollbackRetaining();
            note("geri");
            return;
        }
        note("yaz", {{QStringLiteral("rows"), rows}});
        t.commitRetaining();
        note("tamam");
    }

    void rollbackAll()
    {
        for (db::Transaction* t : {&m_dm.Tr_Edit, &m_dm.Tr_Edit1, &m_ctx.firma.IBTransaction}) {
            try {
                if (t->isActive())
                    t->rollbackRetaining();
            } catch (const db::DbError&) {
            }
        }
        for (db::Dataset* d :
             {&m_dm.Tbl_Cikis, &m_dm.Tbl_Giris, &m_dm.Tbl_Tanker_Aktar, &m_dm.tblAraclar,
              &m_dm.tblTankerler, &m_dm.tblCariler, &m_ctx.firma.Tbl_Firma_Tanim})
            d->close();
    }

    // The keys of a table as Tr_List sees them now.
    QVector<QVariant> keys(const QString& sql)
    {
        QVector<QVariant> out;
        db::Query q(m_dm.Tr_List, sql);
        q.execute();
        while (q.next())
            out << q.value(0);
        q.close();
        m_dm.Tr_List.commitRetaining();
        return out;
    }
    QVariant anyKey(const QString& sql)
    {
        const QVector<QVariant> k = keys(sql);
        return k.isEmpty() ? QVariant() : k[pick(k.size())];
    }

    void step()
    {
        // Master data first, so that the movements have something to point at.
        if (keys(QStringLiteral("SELECT ID FROM AKARYAKIT_TANKERLER")).size() < 2)
            return addTanker();
        if (keys(QStringLiteral("SELECT ID FROM AKARYAKIT_ARACLAR")).isEmpty())
            return addVehicle();
        if (keys(QStringLiteral("SELECT ID FROM AKARYAKIT_CARI")).isEmpty())
            return addStation();
        const int r = pick(100);
        if (r < 40)
            issues();
        else if (r < 48)
            editIssue();
        else if (r < 52)
            deleteIssue();
        else if (r < 70)
            purchase();
        else if (r < 80)
            transfer();
        else if (r < 85)
            addVehicle();
        else if (r < 89)
            editVehicle();
        else if (r < 92)
            addTanker();
        else if (r < 96)
            addStation();
        else
            addCompany();
    }

    QString document() { return QStringLiteral("B%1-%2").arg(m_seed).arg(m_op); }

    // The issue entry: "Kayıt Ekle", then one to three issues with "Yeni", then "Kaydet".
    void issues()
    {
        db::Dataset& c = m_dm.Tbl_Cikis;
        fuel::readIssueRow(c, QVariant());
        fuel::IssueComputations comp(m_dm);
        QVector<QVariant> ids;
        const int n = 1 + pick(3);
        for (int i = 0; i < n; ++i) {
            if (i > 0)
                comp.postAndReread();
            fuel::startNewIssue(c);
            ids << c.value(QStringLiteral("ID"));
            note("basla", {{QStringLiteral("t"), QStringLiteral("AKARYAKIT_CIKIS")},
                           {QStringLiteral("id"), ids.last().toLongLong()}});
            c.setValue(
                QStringLiteral("ARACPLAKANO"),
                db::Query::scalar(m_dm.Tr_Edit,
                                  QStringLiteral("SELECT PLAKANO FROM AKARYAKIT_ARACLAR "
                                                 "WHERE ID = :id"),
                                  {{QStringLiteral("id"),
                                    anyKey(QStringLiteral("SELECT ID FROM AKARYAKIT_ARACLAR"))}}));
            comp.plateChosen();
            c.setValue(QStringLiteral("CIKISYAPILANTANKER"),
                       anyKey(QStringLiteral("SELECT ID FROM AKARYAKIT_TANKERLER")));
            comp.tankerChosen();
            c.setValue(QStringLiteral("ALINANLITRE"), amount(5, 300));
            comp.litresLeft();
            c.setValue(QStringLiteral("LITREFIYATI"), amount(30, 45));
            comp.priceLeft();
            c.setValue(QStringLiteral("ARACKM"),
                       c.value(QStringLiteral("ONCEKIKM")).toDouble() + 10 + pick(500));
            comp.currentReadingLeft();
            c.setValue(QStringLiteral("BELGENO"),
                       document() + QLatin1Char('-') + QString::number(i));
            c.setValue(QStringLiteral("SOFOR"), QStringLiteral("ŞOFÖR İĞNECİ"));
        }
        // Kaydet: a new issue's values remembered in Yeni.ini for the next one, the last
        // issue posted and re-read, then the commit of all of them.
        rememberDefaults();
        if (!c.isEditing())
            c.edit();
        c.post();
        c.refreshRow();
        QJsonArray rows;
        for (const QVariant& id : ids) {
            c.setCurrentRow(c.findKey(id));
            rows << rowEntry("AKARYAKIT_CIKIS", c);
        }
        commit(m_dm.Tr_Edit, rows);
    }

    // As the entry remembers them; every key carries this operation's number, so a file
    // written half would show.
    void rememberDefaults()
    {
        data::IniFile ini(
            data::InstallPaths::join(m_ctx.paths.settingsDir(), QStringLiteral("Yeni.ini")));
        ini.load();
        for (const char* key : kYeniKeys)
            ini.setValue("YENI", key, QByteArray::number(m_op));
        if (!ini.save())
            qFatal("Yeni.ini could not be written");
    }

    void editIssue()
    {
        const QVariant id =
            anyKey(QStringLiteral("SELECT ID FROM AKARYAKIT_CIKIS WHERE TA_ID IS NULL"));
        if (id.isNull())
            return;
        db::Dataset& c = m_dm.Tbl_Cikis;
        fuel::readIssueRow(c, id);
        fuel::IssueComputations comp(m_dm);
        c.edit();
        c.setValue(QStringLiteral("ALINANLITRE"), amount(5, 300));
        comp.litresLeft();
        c.setValue(QStringLiteral("GUZERGAH"), QStringLiteral("Düzeltildi %1").arg(m_op));
        c.post();
        c.refreshRow();
        commit(m_dm.Tr_Edit, {rowEntry("AKARYAKIT_CIKIS", c)});
    }

    void deleteIssue()
    {
        const QVariant id =
            anyKey(QStringLiteral("SELECT ID FROM AKARYAKIT_CIKIS WHERE TA_ID IS NULL"));
        if (id.isNull())
            return;
        db::Dataset& c = m_dm.Tbl_Cikis;
        fuel::readIssueRow(c, id);
        const QVariant plate = c.value(QStringLiteral("ARACPLAKANO"));
        const QVariant day = c.value(QStringLiteral("TARIH"));
        c.remove();
        // The database gives the vehicle's next issue the reading before the deleted one as
        // its previous reading: the rows of that vehicle from the day on, as they will be
        // committed, are promised too.
        QJsonArray rows{deletedEntry("AKARYAKIT_CIKIS", id.toLongLong())};
        if (!plate.isNull() && !day.isNull()) {
            db::Query later(m_dm.Tr_Edit);
            later.prepare(QStringLiteral("SELECT ID FROM AKARYAKIT_CIKIS WHERE ARACPLAKANO = "
                                         ":PLAKA AND TARIH >= :TARIH ORDER BY ID"));
            later.setParam(QStringLiteral("PLAKA"), plate);
            later.setParam(QStringLiteral("TARIH"), day);
            later.execute();
            QVector<QVariant> ids;
            while (later.next())
                ids << later.value(0);
            for (const QVariant& other : ids) {
                fuel::readIssueRow(c, other);
                rows << rowEntry("AKARYAKIT_CIKIS", c);
            }
        }
        commit(m_dm.Tr_Edit, rows, false);
    }

    void purchase()
    {
        db::Dataset& p = m_dm.Tbl_Giris;
        fuel::readPurchaseRow(p, QVariant());
        fuel::startNewPurchase(p);
        note("basla", {{QStringLiteral("t"), QStringLiteral("AKARYAKIT_ALIM")},
                       {QStringLiteral("id"), p.value(QStringLiteral("ID")).toLongLong()}});
        p.setValue(QStringLiteral("DOKULENTANKER"),
                   anyKey(QStringLiteral("SELECT ID FROM AKARYAKIT_TANKERLER")));
        p.setValue(QStringLiteral("ALINDIGIYER"),
                   anyKey(QStringLiteral("SELECT ID FROM AKARYAKIT_CARI")));
        p.setValue(QStringLiteral("ALINANLITRE"), amount(500, 5000));
        p.setValue(QStringLiteral("LITREFIYATI"), amount(30, 45));
        if (pick(2))
            p.setValue(QStringLiteral("ISKONTO"), pick(5));
        fuel::tutarhesapla(p);
        p.setValue(QStringLiteral("BELGENO"), document());
        p.post();
        p.refreshRow();
        commit(m_dm.Tr_Edit, {rowEntry("AKARYAKIT_ALIM", p)});
    }

    void transfer()
    {
        const QVector<QVariant> tankers =
            keys(QStringLiteral("SELECT ID FROM AKARYAKIT_TANKERLER"));
        db::Dataset& t = m_dm.Tbl_Tanker_Aktar;
        const QVariant existing =
            pick(4) == 0 ? anyKey(QStringLiteral("SELECT ID FROM TANKER_AKTARIM")) : QVariant();
        fuel::readTransferRow(t, existing);
        if (existing.isNull())
            fuel::startNewTransfer(t);
        else
            t.edit();
        const int from = pick(tankers.size());
        const int to = (from + 1 + pick(tankers.size() - 1)) % tankers.size();
        t.setValue(QStringLiteral("KAYNAK_TANKER"), tankers[from]);
        t.setValue(QStringLiteral("HEDEF_TANKER"), tankers[to]);
        t.setValue(QStringLiteral("MIKTAR"), amount(10, 400));
        t.setValue(QStringLiteral("BELGENO"), document());
        t.post();
        t.refreshRow();
        commit(m_dm.Tr_Edit, {rowEntry("TANKER_AKTARIM", t)});
    }

    // A master list: the row posted in Tr_Edit1, "Kaydet" commits.
    void masterRow(db::Dataset& ds, const char* table, const QVariantMap& values, bool add)
    {
        if (!ds.isOpen())
            ds.open();
        else
            ds.reopen();
        if (add) {
            ds.append();
            note("basla", {{QStringLiteral("t"), QString::fromLatin1(table)},
                           {QStringLiteral("id"), ds.value(QStringLiteral("ID")).toLongLong()}});
        } else {
            if (ds.rowCount() == 0)
                return;
            ds.setCurrentRow(pick(ds.rowCount()));
            ds.edit();
        }
        for (auto it = values.begin(); it != values.end(); ++it)
            ds.setValue(it.key(), it.value());
        ds.post();
        commit(m_dm.Tr_Edit1, {rowEntry(table, ds)});
    }

    void addTanker()
    {
        masterRow(m_dm.tblTankerler, "AKARYAKIT_TANKERLER",
                  {{QStringLiteral("TANKERADI"), QStringLiteral("TANKER Ç-%1").arg(m_op)},
                   {QStringLiteral("KAPASITESI"), 20000},
                   {QStringLiteral("BASLANGICMIKTARI"), amount(0, 8000)}},
                  true);
    }
    void addVehicle()
    {
        masterRow(
            m_dm.tblAraclar, "AKARYAKIT_ARACLAR",
            {{QStringLiteral("PLAKANO"), QStringLiteral("34 ÇĞ %1").arg(m_seed * 1000 + m_op)},
             {QStringLiteral("ARACSAHIBI"), QStringLiteral("İŞ MAKİNALARI")},
             {QStringLiteral("DEPO_KAPASITE"), 100 + pick(400)},
             {QStringLiteral("KM_SAAT"), pick(2)}},
            true);
    }
    void editVehicle()
    {
        masterRow(m_dm.tblAraclar, "AKARYAKIT_ARACLAR",
                  {{QStringLiteral("ARACIKULLANAN"), QStringLiteral("SÜRÜCÜ %1").arg(m_op)},
                   {QStringLiteral("DEPO_KAPASITE"), 100 + pick(400)}},
                  false);
    }
    void addStation()
    {
        masterRow(m_dm.tblCariler, "AKARYAKIT_CARI",
                  {{QStringLiteral("ADI"), QStringLiteral("İSTASYON %1").arg(m_op)},
                   {QStringLiteral("ADRES"), QStringLiteral("Çarşı Mah. No: %1").arg(m_op)}},
                  true);
    }

    // The company screen's "Kaydet" for a new company: its database made from the template
    // first, then the row that names it.
    void addCompany()
    {
        db::Dataset& f = m_ctx.firma.Tbl_Firma_Tanim;
        if (!f.isOpen())
            f.open();
        else
            f.reopen();
        QStringList taken;
        const int column = f.fieldIndex(QStringLiteral("DATA_YOL"));
        for (int row = 0; row < f.rowCount(); ++row)
            taken << f.value(row, column).toString();
        f.append();
        note("basla", {{QStringLiteral("t"), QStringLiteral("FIRMA_TANIM")},
                       {QStringLiteral("id"), f.value(QStringLiteral("ID")).toLongLong()}});
        f.setValue(QStringLiteral("FIRMA_KODU"), QStringLiteral("F%1-%2").arg(m_seed).arg(m_op));
        f.setValue(QStringLiteral("UNVANI"), QStringLiteral("ÇAĞRI İNŞAAT %1").arg(m_op));
        app::NewCompanyDatabase database(m_ctx.paths, m_ctx.dbSettings);
        database.setTakenNames(taken);
        if (!database.create(QDateTime::currentDateTime()))
            qFatal("%s", qPrintable(database.error()));
        f.setValue(QStringLiteral("DATA_YOL"), database.dataYol());
        f.post();
        commit(m_ctx.firma.IBTransaction, {rowEntry("FIRMA_TANIM", f)}, false);
    }

    data::AppContext& m_ctx;
    data::CompanyModule& m_dm;
    Journal& m_journal;
    QRandomGenerator m_rng;
    quint32 m_seed;
    int m_op = 0;
};

int runDriver(const QStringList& args)
{
    // --surucu <program folder> <company database> <journal> <seed>
    if (args.size() < 6)
        return 2;
    data::AppContext ctx(args[2]);
    ctx.loadDbSettings();
    ctx.firma.connect(ctx.paths, ctx.dbSettings);
    ctx.dm.connect(args[3], ctx.dbSettings);
    Journal journal(args[4]);
    if (!journal.isOpen())
        return 2;
    Driver driver(ctx, journal, args[5].toUInt());
    fputs("HAZIR\n", stdout);
    fflush(stdout);
    try {
        driver.run();
    } catch (const std::exception& e) {
        fprintf(stderr, "%s\n", e.what());
        return 3;
    }
    return 0;
}

// ---------------------------------------------------------------------------
// The checks after a kill.

// The embedded engine keeps its locks in shared files (FIREBIRD_LOCK, else /tmp/firebird)
// common to every process on the machine, and some of their mutexes do not survive their
// holder: a process killed while it holds one (as it may be while it attaches or creates a
// database) leaves every later process using that folder waiting for ever. So each process
// this test kills gets a lock folder of its own, used by nobody after it. The test's own
// process and the tools it runs after the kill (gfix, the login) share another one; no
// two of them have a database open at the same time.
QProcessEnvironment killableEnvironment(const QString& lockDir)
{
    QDir().mkpath(lockDir);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("FIREBIRD_LOCK"), lockDir);
    return env;
}

db::ConnectionParams embedded(const QString& file)
{
    return testsupport::embeddedParams(file);
}

Books readBooks(const QString& company, const QString& directory)
{
    Books books;
    for (const Table& t : kTables) {
        db::Database d;
        d.attach(embedded(t.directory ? directory : company));
        {
            db::Transaction tr(d);
            db::Query q(tr, QStringLiteral("SELECT * FROM %1 WHERE %2")
                                .arg(QLatin1String(t.name), QLatin1String(t.where)));
            q.execute();
            Rows& rows = books[QString::fromLatin1(t.name)];
            while (q.next()) {
                Row r;
                for (int c = 0; c < q.fieldCount(); ++c)
                    r.insert(q.field(c).name, canon(q.value(c)));
                rows[q.value(QStringLiteral("ID")).toLongLong()] = r;
            }
            q.close();
            tr.commit();
        }
        d.detach();
    }
    return books;
}

void apply(Books& books, const QJsonArray& rows)
{
    for (const QJsonValue& v : rows) {
        const QJsonObject o = v.toObject();
        Rows& table = books[o.value(QStringLiteral("t")).toString()];
        const qint64 id = qint64(o.value(QStringLiteral("id")).toDouble());
        if (o.value(QStringLiteral("sil")).toBool()) {
            table.erase(id);
            continue;
        }
        Row r;
        const QJsonObject values = o.value(QStringLiteral("v")).toObject();
        for (auto it = values.begin(); it != values.end(); ++it)
            r.insert(it.key(), it.value().toString());
        table[id] = r;
    }
}

// What differs between the books the journal promises and the database; columns a
// promise does not name are not compared.
QStringList differences(const Books& expected, const Books& actual)
{
    QStringList out;
    for (const auto& [table, rows] : expected) {
        const auto found = actual.find(table);
        const Rows none;
        const Rows& have = found == actual.end() ? none : found->second;
        for (const auto& [id, row] : rows) {
            const auto h = have.find(id);
            if (h == have.end()) {
                out << QStringLiteral("%1 %2 kayıp").arg(table).arg(id);
                continue;
            }
            for (auto it = row.begin(); it != row.end(); ++it) {
                if (h->second.contains(it.key()) && h->second.value(it.key()) != it.value())
                    out << QStringLiteral("%1 %2 %3: %4 yerine %5")
                               .arg(table)
                               .arg(id)
                               .arg(it.key(), it.value(), h->second.value(it.key()));
            }
        }
        for (const auto& [id, row] : have) {
            Q_UNUSED(row)
            if (!rows.count(id))
                out << QStringLiteral("%1 %2 fazladan").arg(table).arg(id);
        }
    }
    return out;
}

struct JournalRead
{
    QJsonArray committed; // rows of commits that returned, in order
    QJsonArray pending;   // rows of a commit under way at the kill
    int began = 0;        // rows started
    int commits = 0;
    int rollbacks = 0;
    int refusals = 0;
};

JournalRead readJournal(const QString& path)
{
    JournalRead j;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return j;
    QJsonArray writing;
    bool underWay = false;
    for (const QByteArray& line : f.readAll().split('\n')) {
        const QJsonObject o = QJsonDocument::fromJson(line).object();
        const QString s = o.value(QStringLiteral("s")).toString();
        if (s == QLatin1String("basla")) {
            ++j.began;
        } else if (s == QLatin1String("yaz")) {
            writing = o.value(QStringLiteral("rows")).toArray();
            underWay = true;
        } else if (s == QLatin1String("tamam")) {
            for (const QJsonValue& v : writing)
                j.committed << v;
            underWay = false;
            ++j.commits;
        } else if (s == QLatin1String("geri")) {
            ++j.rollbacks;
        } else if (s == QLatin1String("hata")) {
            ++j.refusals;
        }
    }
    if (underWay)
        j.pending = writing;
    return j;
}

// Warnings of the validation: after a process dies mid-write, pages it had allocated but
// not yet linked ("Page N is an orphan", "Index N has orphan child page ...", in
// firebird.log) are the only kind, harmless; the validation releases the former. Counted;
// any error fails.
int g_pageWarnings = 0;

// The engine's full validation of a database file; its errors, empty when there are none.
QString validation(const QString& file)
{
    QString gfix = QStandardPaths::findExecutable(QStringLiteral("gfix"));
    if (gfix.isEmpty())
        gfix = QStringLiteral("/usr/bin/gfix");
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(gfix, {QStringLiteral("-v"), QStringLiteral("-full"), QStringLiteral("-user"),
                   QStringLiteral("SYSDBA"), file});
    if (!p.waitForFinished(120000))
        return QStringLiteral("gfix did not finish: ") + file;
    const QString out = QString::fromLocal8Bit(p.readAll()).trimmed();
    QStringList errors;
    static const QRegularExpression warnings(
        QStringLiteral("^Number of [a-z ]+ warnings\\s*:\\s*(\\d+)$"));
    for (const QString& raw : out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QString line = raw.trimmed();
        const QRegularExpressionMatch m = warnings.match(line);
        if (m.hasMatch())
            g_pageWarnings += m.captured(1).toInt();
        else if (line != QLatin1String("Summary of validation errors"))
            errors << line;
    }
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0 || !errors.isEmpty())
        return QStringLiteral("gfix %1 (%2): %3").arg(file).arg(p.exitCode()).arg(out);
    return QString();
}

// Each transfer has exactly its one purchase and one issue row, with its figures.
QStringList transferMismatches(db::Transaction& t)
{
    QStringList out;
    db::Query q(
        t, QStringLiteral(
               "SELECT A.ID FROM TANKER_AKTARIM A WHERE "
               " (SELECT COUNT(*) FROM AKARYAKIT_ALIM P WHERE P.TA_ID = A.ID "
               "   AND P.DOKULENTANKER = A.HEDEF_TANKER AND P.ALINANLITRE = A.MIKTAR) <> 1 "
               " OR (SELECT COUNT(*) FROM AKARYAKIT_CIKIS C WHERE C.TA_ID = A.ID "
               "   AND C.CIKISYAPILANTANKER = A.KAYNAK_TANKER AND C.ALINANLITRE = A.MIKTAR) <> 1 "
               " OR (SELECT COUNT(*) FROM AKARYAKIT_ALIM P WHERE P.TA_ID = A.ID) <> 1 "
               " OR (SELECT COUNT(*) FROM AKARYAKIT_CIKIS C WHERE C.TA_ID = A.ID) <> 1"));
    q.execute();
    while (q.next())
        out << QStringLiteral("transfer %1").arg(q.value(0).toString());
    return out;
}

// The login as a user goes through it; an empty string when it opened the company.
QString logIn(const QString& programDir, const QString& company,
              const QString& password = testsupport::TempInstallation::password())
{
    data::AppContext ctx(programDir);
    QString problem;
    {
        app::TFrm_Giris w(ctx);
        w.setShowMainWindow([] {});
        w.show();
        QApplication::setActiveWindow(&w);
        w.firmaKodu()->lineEdit()->clear();
        QTest::keyClicks(w.firmaKodu(), company);
        w.kullaniciAdi()->setText(testsupport::TempInstallation::user());
        w.sifre()->setText(password);
        if (!w.tamam() || !ctx.dm.IBDatabase.isAttached())
            problem = QStringLiteral("login refused");
        for (const auto& shown : ui::MessageBox::takeShown())
            problem += QStringLiteral(" [%1] %2").arg(shown.caption, shown.text);
    }
    ctx.dm.disconnect();
    ctx.firma.disconnect();
    return problem;
}

} // namespace

class TestCrash : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void killedWhileWritingLosesNothing();
    void killedSetUpLeavesNoInstallation();
};

void TestCrash::initTestCase()
{
    ui::MessageBox::setTestMode(true);
}

void TestCrash::killedWhileWritingLosesNothing()
{
    const int rounds = envNumber("VEK_CRASH_ROUNDS", 6);
    const quint32 seed = quint32(envNumber("VEK_CRASH_SEED", 20261214));
    QRandomGenerator rng(seed);
    testsupport::TempInstallation inst;
    QVERIFY(inst.isValid());
    const QString company = inst.companyDatabase();
    const QString directory = inst.dataDir() + QStringLiteral("/FIRMA.FDB");
    Books books = readBooks(company, directory);
    int commits = 0, began = 0, inFlight = 0, rolledBack = 0;
    QSet<QString> validated;
    QSet<QString> leftBehind;

    for (int round = 0; round < rounds; ++round) {
        const QString journal = inst.root() + QStringLiteral("/gunluk-%1.txt").arg(round);
        QProcess child;
        child.setProcessEnvironment(
            killableEnvironment(inst.root() + QStringLiteral("/kilit-%1").arg(round)));
        child.setProcessChannelMode(QProcess::SeparateChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--surucu"), inst.programDir(), company, journal,
                     QString::number(seed + quint32(round))});
        QVERIFY(child.waitForStarted());
        // Mostly while it writes; now and then while it is still opening the databases.
        if (rng.bounded(5) == 0) {
            QTest::qWait(int(rng.bounded(400)));
        } else {
            QVERIFY2(child.waitForReadyRead(60000), child.readAllStandardError().constData());
            QTest::qWait(100 + int(rng.bounded(2500)));
        }
        QCOMPARE(child.state(), QProcess::Running); // it stops only when killed
        child.kill();
        QVERIFY(child.waitForFinished(30000));
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);

        const JournalRead j = readJournal(journal);
        commits += j.commits;
        began += j.began;
        rolledBack += j.rollbacks;
        const QString where =
            QStringLiteral("round %1 (seed %2): ").arg(round).arg(seed + quint32(round));

        // The engine's validation of the databases, with nobody attached: the books, the
        // directory and the template every round, each other file once.
        QStringList files{company, directory,
                          inst.dataDir() + QStringLiteral("/Bos_Data/DATA.FDB")};
        for (const QString& name :
             QDir(inst.dataDir()).entryList({QStringLiteral("*.FDB")}, QDir::Files)) {
            const QString file = inst.dataDir() + QLatin1Char('/') + name;
            if (!files.contains(file) && !validated.contains(file))
                files << file;
        }
        for (const QString& file : files) {
            const QString v = validation(file);
            QVERIFY2(v.isEmpty(), qPrintable(where + v));
            validated << file;
        }

        // Every promised row as it was committed, nothing else; the commit under way at the
        // kill is there whole or not at all.
        apply(books, j.committed);
        const Books actual = readBooks(company, directory);
        QStringList diff = differences(books, actual);
        if (!diff.isEmpty() && !j.pending.isEmpty()) {
            Books with = books;
            apply(with, j.pending);
            diff = differences(with, actual);
            if (diff.isEmpty())
                ++inFlight;
        }
        QVERIFY2(diff.isEmpty(), qPrintable(where + diff.join(QStringLiteral("; "))));
        books = actual;

        {
            db::Database d;
            d.attach(embedded(company));
            db::Transaction t(d);
            QStringList wrong = stockcheck::mismatches(t) + transferMismatches(t);
            t.commit();
            d.detach();
            QVERIFY2(wrong.isEmpty(), qPrintable(where + wrong.join(QStringLiteral("; "))));
        }

        // Every company the directory names is whole. A company database made just before
        // the kill, whose row was not committed yet, stays behind unnamed (validated above,
        // and its name is never given again), and so does the copy's temporary file when
        // the kill came during the copy: counted, not an error.
        QSet<QString> named{QFileInfo(company).fileName()};
        for (const auto& [id, row] : books[QStringLiteral("FIRMA_TANIM")]) {
            Q_UNUSED(id)
            const QString name = row.value(QStringLiteral("DATA_YOL")) + QStringLiteral(".FDB");
            named << name;
            db::Database d;
            d.attach(embedded(inst.dataDir() + QLatin1Char('/') + name));
            const QStringList missing = data::missingCompanyParts(d);
            d.detach();
            QVERIFY2(missing.isEmpty(), qPrintable(where + name + missing.join(' ')));
        }
        QStringList unnamed;
        for (const QString& name : QDir(inst.dataDir()).entryList(QDir::Files | QDir::Hidden))
            if (!named.contains(name) && name != QLatin1String("FIRMA.FDB"))
                unnamed << name;
        leftBehind = QSet<QString>(unnamed.begin(), unnamed.end());

        // The remembered defaults are those of one issue, whole.
        data::IniFile yeni(inst.programDir() + QStringLiteral("/Ayarlar/Yeni.ini"));
        if (yeni.load()) {
            const QByteArray first = yeni.value("YENI", kYeniKeys[0]);
            for (const char* key : kYeniKeys)
                QVERIFY2(!first.isEmpty() && yeni.value("YENI", key) == first,
                         qPrintable(where + QStringLiteral("Yeni.ini ") + QLatin1String(key)));
        }

        const QString login = logIn(inst.programDir(), inst.companyCode());
        QVERIFY2(login.isEmpty(), qPrintable(where + login));
    }
    qInfo("%d kill points: %d rows begun, %d commits returned, %d rolled back, %d commits "
          "under way found whole, %d files left without a company row, %d orphan pages (validation "
          "warnings)",
          rounds, began, commits, rolledBack, inFlight, int(leftBehind.size()), g_pageWarnings);
    QVERIFY(rounds == 0 || commits > 0);
}

namespace {

// The set-up tool as a user runs it; killed after killAfterMs when that is not negative.
// Returns how long it ran.
qint64 runSetUp(const testsupport::TempFolder& tmp, int killAfterMs, int* exitCode, QString* output,
                QProcess::ExitStatus* status)
{
    QProcess tool;
    tool.setProcessChannelMode(QProcess::MergedChannels);
    static int runs = 0;
    tool.setProcessEnvironment(
        killableEnvironment(tmp.path(QStringLiteral("kilit-%1").arg(++runs))));
    QElapsedTimer clock;
    clock.start();
    tool.start(QStringLiteral(VEK_KURULUM_EXE),
               {QStringLiteral("--program-klasoru"), tmp.path(QStringLiteral("bin")),
                QStringLiteral("--veri-klasoru"), tmp.path(QStringLiteral("veri")),
                QStringLiteral("--firma-kodu"), QStringLiteral("DEMO"), QStringLiteral("--sifre"),
                QStringLiteral("demo"), QStringLiteral("--cikis-sayisi"), QStringLiteral("150")});
    tool.waitForStarted();
    if (killAfterMs >= 0 && !tool.waitForFinished(killAfterMs))
        tool.kill();
    const bool ended = tool.waitForFinished(180000);
    *output = QString::fromUtf8(tool.readAll());
    *exitCode = tool.exitCode();
    *status = tool.exitStatus();
    if (!ended) {
        tool.kill();
        tool.waitForFinished();
        *output += QStringLiteral("\n(still running after three minutes)");
        *status = QProcess::CrashExit;
    }
    return clock.elapsed();
}

// What is wrong with the database files lying under the names the program reads.
QStringList brokenDatabases(const QString& dataDir)
{
    QStringList wrong;
    for (const QString& name : testsupport::filesUnder(dataDir)) {
        if (!name.endsWith(QLatin1String(".FDB")))
            continue;
        const QString file = dataDir + QLatin1Char('/') + name;
        const QString v = validation(file);
        if (!v.isEmpty()) {
            wrong << v;
            continue;
        }
        db::Database d;
        d.attach(embedded(file));
        const QStringList missing = name == QLatin1String("FIRMA.FDB")
                                        ? data::missingDirectoryParts(d)
                                        : data::missingCompanyParts(d);
        d.detach();
        if (!missing.isEmpty())
            wrong << file + QStringLiteral(" lacks ") + missing.join(' ');
    }
    return wrong;
}

} // namespace

void TestCrash::killedSetUpLeavesNoInstallation()
{
    const int rounds = envNumber("VEK_CRASH_KURULUM_ROUNDS", 3);
    const quint32 seed = quint32(envNumber("VEK_CRASH_SEED", 20261214));
    QRandomGenerator rng(seed);
    int code = 0;
    QString output;
    QProcess::ExitStatus status;
    qint64 whole = 0;
    if (rounds > 0) {
        testsupport::TempFolder tmp;
        whole = runSetUp(tmp, -1, &code, &output, &status);
        QVERIFY2(status == QProcess::NormalExit && code == 0, qPrintable(output));
    }
    int cut = 0;
    for (int round = 0; round < rounds; ++round) {
        testsupport::TempFolder tmp;
        const QString dataDir = tmp.path(QStringLiteral("veri"));
        const QString settings = tmp.path(QStringLiteral("bin/Ayarlar/Db_Ayar.ini"));
        const int killAt = int(rng.bounded(quint32(whole + whole / 10 + 1)));
        const QString where =
            QStringLiteral("round %1, killed after %2 ms: ").arg(round).arg(killAt);
        runSetUp(tmp, killAt, &code, &output, &status);
        if (status == QProcess::CrashExit)
            ++cut;

        // Nothing half made under a name the program reads; the settings file, which makes
        // an installation, only with everything whole, and then the login opens it.
        QStringList wrong = brokenDatabases(dataDir);
        QVERIFY2(wrong.isEmpty(), qPrintable(where + wrong.join(QStringLiteral("; "))));
        const bool installed = QFileInfo::exists(settings);
        if (installed) {
            QVERIFY2(QFileInfo::exists(dataDir + QStringLiteral("/FIRMA.FDB")), qPrintable(where));
            const QString login = logIn(tmp.path(QStringLiteral("bin")), QStringLiteral("DEMO"),
                                        QStringLiteral("demo"));
            QVERIFY2(login.isEmpty(), qPrintable(where + login));
        }

        // A second run finishes the installation, or says that it is there.
        runSetUp(tmp, -1, &code, &output, &status);
        QVERIFY2(status == QProcess::NormalExit, qPrintable(where + output));
        if (installed) {
            QVERIFY2(code == 1 && output.contains(QStringLiteral("zaten var")),
                     qPrintable(where + output));
        } else {
            QVERIFY2(code == 0, qPrintable(where + output));
        }
        wrong = brokenDatabases(dataDir);
        QVERIFY2(wrong.isEmpty(), qPrintable(where + wrong.join(QStringLiteral("; "))));
        const QStringList files = testsupport::filesUnder(dataDir);
        QVERIFY2(files.size() == 3 && files.contains(QStringLiteral("FIRMA.FDB")) &&
                     files.contains(QStringLiteral("Bos_Data/DATA.FDB")),
                 qPrintable(where + files.join(' ')));
        // Acilis.ini is the login's own, when the test logged in before the second run.
        QStringList program = testsupport::filesUnder(tmp.path(QStringLiteral("bin")));
        program.removeAll(QStringLiteral("Ayarlar/Acilis.ini"));
        QVERIFY2(program == (QStringList{"Ayarlar/Db_Ayar.ini", "Rapor/1.fr3", "Rapor/2.fr3",
                                         "Rapor/Fis.fr3"}),
                 qPrintable(where + program.join(' ')));
        const QString login =
            logIn(tmp.path(QStringLiteral("bin")), QStringLiteral("DEMO"), QStringLiteral("demo"));
        QVERIFY2(login.isEmpty(), qPrintable(where + login));
    }
    qInfo("set-up: %d runs, %d of them killed before they ended (a whole run takes %lld ms)",
          rounds, cut, whole);
}

int main(int argc, char** argv)
{
    if (argc > 1 && qstrcmp(argv[1], "--surucu") == 0) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        QApplication app(argc, argv);
        return runDriver(app.arguments());
    }
    // Our own lock folder, before the engine is first used (see killableEnvironment).
    QTemporaryDir locks(QDir::tempPath() + QStringLiteral("/vek-crash-kilit-XXXXXX"));
    if (qEnvironmentVariableIsEmpty("FIREBIRD_LOCK") && locks.isValid())
        qputenv("FIREBIRD_LOCK", QFile::encodeName(locks.path()));
    // A long run by hand outlasts Qt Test's five minutes per test function; CTest keeps its
    // own time limit.
    if (qEnvironmentVariableIsEmpty("QTEST_FUNCTION_TIMEOUT"))
        qputenv("QTEST_FUNCTION_TIMEOUT", "36000000");
    QApplication app(argc, argv);
    TestCrash test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_crash.moc"

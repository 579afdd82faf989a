// The periodic maintenance follow-up on the 1-year and the 10-year benchmark databases in
// one run:
//   bench-bakim [--bir-yil DIR] [--on-yil DIR] [--tekrar N]
// On each database, as the login leaves it (an older schema is brought up to date first):
// 1. SP_SERVIS with every row read;
// 2. the warnings screen's own statement over it (joined to the kinds, the rows within
//    their margin, by plate);
// each N times (15 by default), the median counts. The procedure reads each vehicle's
// current reading and the latest record of each kind off the end of an index, so its time
// follows the number of vehicles and kinds, not the years of history.
// The judged line ("oran: X.XX", goal: at most 1.5) is the 10-year median of step 2 over the
// 1-year one; step 1's ratio is printed beside it.
// A missing database folder is made with the set-up tool first (see ScaleDatabases.h).

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

#include <cstdio>

#include "ScaleDatabases.h"
#include "data/AppContext.h"
#include "data/Schema.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "db/Transaction.h"

namespace {

const char* const kProcedure = "SELECT * FROM SP_SERVIS";
const char* const kWarnings =
    "SELECT SP_SERVIS.*,servis_tanim.bakim_onarim FROM SP_SERVIS "
    " inner join servis_tanim on (SP_SERVIS.servis_tanim_id = servis_tanim.id)"
    " WHERE KALAN<=UYARI"
    " ORDER BY PLAKA";

struct Measured
{
    double procedure = 0; // median, ms
    double warnings = 0;  // median, ms
};

// Runs the statement and reads every row with every column; the number of rows.
int readAll(db::Transaction& t, const char* sql)
{
    db::Query q(t, QString::fromLatin1(sql));
    q.execute();
    int rows = 0;
    while (q.next()) {
        for (int i = 0; i < q.fieldCount(); ++i)
            q.value(i);
        ++rows;
    }
    return rows;
}

Measured measure(const QString& database, int runs)
{
    std::printf("veritabanı: %s\n", database.toUtf8().constData());
    data::AppContext ctx(
        QFileInfo(database).absoluteDir().absoluteFilePath(QStringLiteral("program")));
    ctx.dm.connect(database, ctx.dbSettings);
    bench::bringToSchema(ctx.dm.IBDatabase);
    {
        db::Transaction tr(ctx.dm.IBDatabase, db::Transaction::EndAction::Rollback);
        std::printf(
            "bakım kaydı: %lld, araç: %lld, bakım türü: %lld, yakıt çıkışı: %lld\n",
            db::Query::scalar(tr, QStringLiteral("SELECT COUNT(*) FROM SERVIS")).toLongLong(),
            db::Query::scalar(tr, QStringLiteral("SELECT COUNT(*) FROM AKARYAKIT_ARACLAR"))
                .toLongLong(),
            db::Query::scalar(tr, QStringLiteral("SELECT COUNT(*) FROM SERVIS_TANIM")).toLongLong(),
            db::Query::scalar(tr, QStringLiteral("SELECT COUNT(*) FROM AKARYAKIT_CIKIS"))
                .toLongLong());
    }
    QVector<double> procedures, warnings;
    int all = 0, shown = 0;
    QElapsedTimer t;
    for (int i = 0; i < runs; ++i) {
        db::Transaction tr(ctx.dm.IBDatabase, db::Transaction::EndAction::Rollback);
        t.start();
        all = readAll(tr, kProcedure);
        procedures << bench::elapsedMs(t);
        t.restart();
        shown = readAll(tr, kWarnings);
        warnings << bench::elapsedMs(t);
    }
    Measured m;
    m.procedure = bench::median(procedures);
    m.warnings = bench::median(warnings);
    std::printf("SP_SERVIS: %d satır, ortanca %.2f ms\n", all, m.procedure);
    std::printf("uyarı ekranının sorgusu: %d satır, ortanca %.2f ms\n", shown, m.warnings);
    std::fflush(stdout);
    ctx.dm.disconnect();
    return m;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const bench::ScaleArgs args = bench::parseScaleArgs(app.arguments());
    const int runs = bench::readRunCount(args.rest, 15);
    if (runs < 0)
        return 2;
    bench::ScaleDatabases databases;
    if (!bench::prepareScaleDatabases(args, &databases))
        return 1;
    try {
        std::printf("\n-- bir yıl --\n");
        const Measured one = measure(databases.oneYear, runs);
        std::printf("\n-- on yıl --\n");
        const Measured ten = measure(databases.tenYears, runs);
        std::printf("\nSP_SERVIS, on yıl / bir yıl: %.2f\n", ten.procedure / one.procedure);
        bench::printRatio(ten.warnings / one.warnings);
    } catch (const db::DbError& e) {
        std::fprintf(stderr, "Veri tabanı hatası: %s\n", e.engineText().toUtf8().constData());
        return 1;
    } catch (const data::SchemaTooNewError& e) {
        std::fprintf(stderr, "%s\n", e.message().toUtf8().constData());
        return 1;
    }
    return 0;
}

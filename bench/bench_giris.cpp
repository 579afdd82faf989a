// Choosing a plate and a tanker in the fuel issue entry, on the 1-year and the 10-year
// benchmark databases in one run:
//   bench-giris [--bir-yil DIR] [--on-yil DIR] [--tekrar N]
// On each database, as the login leaves it (an older schema is brought up to date first): a
// new issue started as the list starts one, then the busiest km vehicle's plate chosen and the
// busiest tanker chosen through the issue computations (posts, re-reads and look-ups, until
// the readings, counters and stock are on the row), N times (15 by default); the median
// counts. Beside it, for comparison, the look-ups written as MAX over every issue of the
// plate or tanker, grouped, as they were read before.
// The judged line ("oran: X.XX", goal: at most 2) is the 10-year median over the 1-year one.
// A missing database folder is made with the set-up tool first (see ScaleDatabases.h).

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>

#include "ScaleDatabases.h"
#include "data/AppContext.h"
#include "data/Schema.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "fuel/IssueComputations.h"
#include "fuel/IssueEntry.h"

namespace {

const char* const kOldKm = "Select MAX(arackm) arackm ,ARACPLAKANO from AKARYAKIT_CIKIS "
                           "where aracplakano=:plaka GROUP by aracplakano ";
const char* const kOldCounter = "Select MAX(SAYAC_SON)sayac,CIKISYAPILANTANKER  from "
                                "AKARYAKIT_CIKIS where CIKISYAPILANTANKER=:tanker GROUP by "
                                "CIKISYAPILANTANKER ";

struct Measured
{
    double plate = 0;  // median, ms
    double tanker = 0; // median, ms
    double total = 0;  // median of the sums, ms
    double old = 0;    // median of the two old look-ups, ms
};

double readFirst(db::Transaction& t, const char* sql, const QVariantMap& params)
{
    db::Query q(t, QString::fromLatin1(sql));
    q.setParams(params);
    q.execute();
    return q.next() ? q.value(0).toDouble() : 0;
}

Measured measure(const QString& database, int runs)
{
    std::printf("veritabanı: %s\n", database.toUtf8().constData());
    data::AppContext ctx(
        QFileInfo(database).absoluteDir().absoluteFilePath(QStringLiteral("program")));
    ctx.dm.connect(database, ctx.dbSettings);
    bench::bringToSchema(ctx.dm.IBDatabase);
    QElapsedTimer t;
    t.start();

    // The kilometre vehicle and the tanker with the most issues: their look-ups have the most
    // to read.
    QString plate;
    qlonglong tanker = 0;
    {
        db::Transaction tr(ctx.dm.IBDatabase, db::Transaction::EndAction::Rollback);
        db::Query q(tr, QStringLiteral("SELECT FIRST 1 ARACPLAKANO, COUNT(*) FROM AKARYAKIT_CIKIS "
                                       "WHERE ARACPLAKANO IN (SELECT PLAKANO FROM "
                                       "AKARYAKIT_ARACLAR WHERE COALESCE(KM_SAAT, 0) = 0) "
                                       "GROUP BY ARACPLAKANO "
                                       "ORDER BY 2 DESC"));
        q.execute();
        if (q.next()) {
            plate = q.value(0).toString();
            std::printf("araç: %s, %lld çıkış\n", plate.toUtf8().constData(),
                        q.value(1).toLongLong());
        }
        db::Query k(tr, QStringLiteral("SELECT FIRST 1 CIKISYAPILANTANKER, COUNT(*) FROM "
                                       "AKARYAKIT_CIKIS WHERE CIKISYAPILANTANKER IS NOT NULL "
                                       "GROUP BY CIKISYAPILANTANKER ORDER BY 2 DESC"));
        k.execute();
        if (k.next()) {
            tanker = k.value(0).toLongLong();
            std::printf("tanker: %lld, %lld çıkış\n", tanker, k.value(1).toLongLong());
        }
    }

    db::Dataset& issue = ctx.dm.Tbl_Cikis;
    fuel::IssueComputations calc(ctx.dm);
    QVector<double> plates, tankers, totals, olds;
    double km = 0, counter = 0, stock = 0;
    for (int i = 0; i < runs; ++i) {
        // A new issue as "Kayıt Ekle" starts it: posted in Tr_Edit and back in edit.
        fuel::readIssueRow(issue, QVariant());
        fuel::startNewIssue(issue);
        issue.setValue(QStringLiteral("ALINANLITRE"), 40);

        t.restart();
        issue.setValue(QStringLiteral("ARACPLAKANO"), plate);
        calc.plateChosen();
        const double p = bench::elapsedMs(t);
        t.restart();
        issue.setValue(QStringLiteral("CIKISYAPILANTANKER"), tanker);
        calc.tankerChosen();
        const double k = bench::elapsedMs(t);
        plates << p;
        tankers << k;
        totals << p + k;
        km = issue.value(QStringLiteral("ONCEKIKM")).toDouble();
        counter = issue.value(QStringLiteral("SAYAC_ILK")).toDouble();
        stock = issue.value(QStringLiteral("TANKER_MEVCUT")).toDouble();
        issue.cancel();
        ctx.dm.Tr_Edit.rollbackRetaining();

        t.restart();
        const double oldKm = readFirst(ctx.dm.Tr_List, kOldKm, {{QStringLiteral("plaka"), plate}});
        const double oldCounter =
            readFirst(ctx.dm.Tr_List, kOldCounter, {{QStringLiteral("tanker"), tanker}});
        olds << bench::elapsedMs(t);
        if (qAbs(fuel::IssueComputations::wholeNumber(oldKm) - km) > 0 ||
            qAbs(fuel::IssueComputations::wholeNumber(oldCounter) - counter) > 0)
            std::printf("uyarı: eski sorgular başka sonuç verdi (%.0f / %.0f, %.0f / %.0f)\n",
                        oldKm, km, oldCounter, counter);
    }
    issue.close();
    Measured m;
    m.plate = bench::median(plates);
    m.tanker = bench::median(tankers);
    m.total = bench::median(totals);
    m.old = bench::median(olds);
    std::printf("önceki km: %.0f, pompa sayacı: %.0f, tanker mevcut: %.2f\n", km, counter, stock);
    std::printf("plaka seçimi (ortanca): %.2f ms\n", m.plate);
    std::printf("tanker seçimi (ortanca): %.2f ms\n", m.tanker);
    std::printf("ikisi birlikte (ortanca): %.2f ms\n", m.total);
    std::printf("karşılaştırma için eski MAX ... GROUP BY sorguları, km ve sayaç (ortanca): "
                "%.2f ms\n",
                m.old);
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
        std::printf("\neski sorgular, on yıl / bir yıl: %.2f\n", ten.old / one.old);
        bench::printRatio(ten.total / one.total);
    } catch (const db::DbError& e) {
        std::fprintf(stderr, "Veri tabanı hatası: %s\n", e.engineText().toUtf8().constData());
        return 1;
    } catch (const data::SchemaTooNewError& e) {
        std::fprintf(stderr, "%s\n", e.message().toUtf8().constData());
        return 1;
    }
    return 0;
}

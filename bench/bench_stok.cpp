// The tanker status screen on the 1-year and the 10-year benchmark databases in one run:
//   bench-stok [--bir-yil DIR] [--on-yil DIR] [--tekrar N]
// On each database, as the login leaves it (an older schema is brought up to date first):
// the screen made over SP_RAPOR4 for all dates and its cards painted offscreen, N times
// (7 by default); the median counts. Beside it, for comparison, the same figures summed over
// every movement of each tanker, as they were read before the stock was kept.
// The judged line ("oran: X.XX", goal: at most 2) is the 10-year median over the 1-year one:
// the stock must not cost more as the books grow.
// A missing database folder is made with the set-up tool first (see ScaleDatabases.h).

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>

#include "ScaleDatabases.h"
#include "data/AppContext.h"
#include "data/Schema.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "reports/TFrmAkaryakit_TankerDurum.h"

namespace {

// The figures of every tanker summed over all its movements: what SP_RAPOR4 read before the
// stock was kept.
const char* const kRawSums = "SELECT T.ID, T.TANKERADI, "
                             "  (SELECT COALESCE(SUM(A.ALINANLITRE), 0) FROM AKARYAKIT_ALIM A "
                             "    WHERE A.DOKULENTANKER = T.ID), "
                             "  (SELECT COALESCE(SUM(C.ALINANLITRE), 0) FROM AKARYAKIT_CIKIS C "
                             "    WHERE C.CIKISYAPILANTANKER = T.ID) "
                             "FROM AKARYAKIT_TANKERLER T ORDER BY T.TANKERADI";

struct Measured
{
    double screen = 0; // median, ms
    double raw = 0;    // median, ms
};

Measured measure(const QString& database, int runs)
{
    std::printf("veritabanı: %s\n", database.toUtf8().constData());
    // The installation's program folder lies in the database folder (see ScaleDatabases.h).
    data::AppContext ctx(
        QFileInfo(database).absoluteDir().absoluteFilePath(QStringLiteral("program")));
    ctx.dm.connect(database, ctx.dbSettings);
    bench::bringToSchema(ctx.dm.IBDatabase);
    QElapsedTimer t;
    t.start();
    ctx.dm.Tbl_Tanimlar.open();
    ctx.dm.applyFormats();
    {
        db::Transaction tr(ctx.dm.IBDatabase, db::Transaction::EndAction::Rollback);
        std::printf(
            "tanker: %lld, tutulan stok satırı: %lld, çıkış: %lld\n",
            db::Query::scalar(tr, QStringLiteral("SELECT COUNT(*) FROM "
                                                 "AKARYAKIT_TANKERLER"))
                .toLongLong(),
            db::Query::scalar(tr, QStringLiteral("SELECT COUNT(*) FROM TANKER_STOK")).toLongLong(),
            db::Query::scalar(tr, QStringLiteral("SELECT COUNT(*) FROM AKARYAKIT_CIKIS"))
                .toLongLong());
    }

    QVector<double> screens, raws;
    for (int i = 0; i < runs; ++i) {
        ctx.dm.Tr_List.commit(); // a fresh read each time, as a newly opened screen does
        t.restart();
        {
            reports::TFrmAkaryakit_TankerDurum w(ctx);
            w.show();
            const QPixmap cards = w.grab();
            if (cards.isNull() || w.rows().rowCount() == 0)
                std::printf("uyarı: kartlar boş\n");
            QApplication::processEvents();
        }
        screens << bench::elapsedMs(t);

        db::Transaction tr(ctx.dm.IBDatabase, db::Transaction::EndAction::Rollback);
        t.restart();
        db::Query q(tr, QString::fromLatin1(kRawSums));
        q.execute();
        while (q.next())
            q.value(3);
        raws << bench::elapsedMs(t);
    }
    Measured m;
    m.screen = bench::median(screens);
    m.raw = bench::median(raws);
    std::printf("tanker durum ekranı (sorgu ve kartlar, ortanca): %.1f ms\n", m.screen);
    std::printf("karşılaştırma için tüm hareketlerin toplamı (ortanca): %.1f ms\n", m.raw);
    std::fflush(stdout);
    ctx.dm.disconnect();
    return m;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const bench::ScaleArgs args = bench::parseScaleArgs(app.arguments());
    const int runs = bench::readRunCount(args.rest, 7);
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
        std::printf("\ntüm hareketlerin toplamı, on yıl / bir yıl: %.2f\n", ten.raw / one.raw);
        bench::printRatio(ten.screen / one.screen);
    } catch (const db::DbError& e) {
        std::fprintf(stderr, "Veri tabanı hatası: %s\n", e.engineText().toUtf8().constData());
        return 1;
    } catch (const data::SchemaTooNewError& e) {
        std::fprintf(stderr, "%s\n", e.message().toUtf8().constData());
        return 1;
    }
    return 0;
}

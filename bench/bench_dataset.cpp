// Reading a long list into a dataset: the compact row store against the
// straightforward alternative of one QVariant per cell, in one run.
//   bench_dataset [rows] [folder]
// Prints time and memory of both, and their ratios.

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QVector>

#include <cstdio>

#include "db/Database.h"
#include "db/Dataset.h"
#include "db/Query.h"
#include "db/ScriptRunner.h"
#include "db/Transaction.h"

using namespace db;

// Estimates the heap used by the QVariant layout: the outer vector's slots, each row's QVariant
// slots, and for string cells 24 bytes plus two bytes per reserved UTF-16 character. Capacities
// are counted rather than sizes, so reserved spare room is included. Non-string cells add nothing
// beyond their slot.
static std::size_t variantBytes(const QVector<QVector<QVariant>>& rows)
{
    std::size_t bytes = sizeof(QVector<QVariant>) * static_cast<std::size_t>(rows.capacity());
    for (const auto& r : rows) {
        bytes += sizeof(QVariant) * static_cast<std::size_t>(r.capacity());
        for (const QVariant& v : r)
            if (v.type() == QVariant::String) // a QString keeps its own heap block
                bytes += 24 + 2 * static_cast<std::size_t>(v.toString().capacity());
    }
    return bytes;
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Row count comes from the first argument, 500000 without it; a non-numeric argument gives 0
    // rows. The optional second argument is the parent of the temporary folder, which is removed
    // when tmp goes out of scope.
    const int rows = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 500000;
    QTemporaryDir tmp(argc > 2 ? QString::fromLocal8Bit(argv[2]) + "/bench-XXXXXX"
                               : QDir::tempPath() + "/bench-XXXXXX");

    Database database;
    ConnectionParams p;
    p.databaseName = tmp.filePath("bench.fdb");
    database.create(p);
    QStringList cols, values;
    // Builds 40 columns that cycle through four types by c % 4, each with a matching value
    // expression. For example, C5 has kind 1, NUMERIC(18,4), filled with i * 1.25.
    for (int c = 0; c < 40; ++c) {
        const int kind = c % 4;
        cols << QStringLiteral("C%1 %2").arg(c).arg(kind == 0   ? "INTEGER"
                                                    : kind == 1 ? "NUMERIC(18,4)"
                                                    : kind == 2 ? "DATE"
                                                                : "VARCHAR(60)");
        values << (kind == 0   ? QStringLiteral(":i")
                   : kind == 1 ? QStringLiteral(":i * 1.25")
                   : kind == 2 ? QStringLiteral("dateadd(mod(:i, 365) day to date '2026-01-01')")
                               : QStringLiteral("'34 ABC ' || :i"));
    }
    runScript(database, QStringLiteral("CREATE TABLE GENIS (%1);").arg(cols.join(", ")));
    Transaction t(database);
    // A single EXECUTE BLOCK inserts every row on the server instead of making one round trip per
    // row.
    Query::exec(t, QStringLiteral("EXECUTE BLOCK AS DECLARE i INTEGER = 0; BEGIN "
                                  "WHILE (i < %1) DO BEGIN INSERT INTO GENIS VALUES (%2); "
                                  "i = i + 1; END END")
                       .arg(rows)
                       .arg(values.join(", ")));
    // Commits but keeps t open, so both readers below use the same transaction over the committed
    // rows.
    t.commitRetaining();

    QElapsedTimer timer;
    timer.start();
    Dataset ds(&t);
    ds.setSelectSql("select * from GENIS");
    ds.open();
    // Timed in whole milliseconds; the dataset reports its own memory, while the QVariant side is
    // estimated by variantBytes.
    const qint64 storeMs = timer.elapsed();
    const std::size_t storeBytes = ds.memoryBytes();

    timer.restart();
    QVector<QVector<QVariant>> plain;
    {
        Query q(t, "select * from GENIS");
        q.execute();
        while (q.next()) {
            QVector<QVariant> r(q.fieldCount());
            for (int c = 0; c < q.fieldCount(); ++c)
                r[c] = q.value(c);
            plain.append(r);
        }
    }
    const qint64 plainMs = timer.elapsed();
    const std::size_t plainBytes = variantBytes(plain);

    std::printf("rows: %d, columns: 40\n", ds.rowCount());
    std::printf("compact store : %6lld ms  %8.1f MB\n", static_cast<long long>(storeMs),
                storeBytes / 1048576.0);
    std::printf("QVariant cells: %6lld ms  %8.1f MB\n", static_cast<long long>(plainMs),
                plainBytes / 1048576.0);
    // Ratios below 1 favour the compact store; the time divisor is clamped to 1 ms so a very fast
    // plain read cannot divide by zero.
    std::printf("ratio time (compact/QVariant): %.2f, memory: %.2f\n",
                double(storeMs) / double(qMax<qint64>(plainMs, 1)),
                double(storeBytes) / double(plainBytes));
    return 0;
}

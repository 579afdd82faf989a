/*
 * Builds the print job for the issue receipt from the issue row's columns, followed by five name
 * columns and the display format of each figure. The tanker, station, site and subcontractor names
 * are read in Tr_List from the keys the row holds.
 */
#include "fuel/IssueReceipt.h"

#include "data/AppContext.h"
#include "data/NumberFormat.h"
#include "db/Dataset.h"
#include "db/Query.h"

namespace fuel {

namespace {

// A name a key stands for, read in the list transaction; empty for no key or no row.
QString nameOf(data::AppContext& ctx, const QString& sql, const QVariant& key)
{
    // A missing or null key gives an empty name without running the query.
    if (!key.isValid() || key.isNull())
        return QString();
    return db::Query::scalar(ctx.dm.Tr_List, sql, {{QStringLiteral("p1"), key}}).toString();
}

} // namespace

printing::PrintJob issueReceipt(data::AppContext& ctx, const db::Dataset& issue)
{
    printing::PrintJob job;
    job.templateName = QStringLiteral("Fis.fr3");
    // datasetRows fills job.names with the column names, and only the first returned row is used.
    const QVector<QVector<QVariant>> rows = printing::datasetRows(issue, true, &job.names);
    // With no rows, a row of empty values as wide as the names is used, so column() can still
    // index it; that row is not printed.
    QVector<QVariant> row = rows.value(0, QVector<QVariant>(job.names.size()));
    auto column = [&](const char* name) {
        const int c = job.names.indexOf(QLatin1String(name));
        // A column the dataset lacks reads as an invalid QVariant, which nameOf turns into an
        // empty name.
        return c < 0 ? QVariant() : row.value(c);
    };
    // The row holds keys: the receipt names what they stand for.
    const QStringList joined{QStringLiteral("FIRMA_ADI"), QStringLiteral("TANKERADI"),
                             QStringLiteral("ISTASYON_ADI"), QStringLiteral("SANTIYE_ADI"),
                             QStringLiteral("TASERON_ADI")};
    // Order must match joined: company title, tanker, station (from ALINANCARI), site,
    // subcontractor.
    const QVector<QVariant> names{
        printing::companyTitle(ctx),
        nameOf(ctx, QStringLiteral("SELECT TANKERADI FROM AKARYAKIT_TANKERLER WHERE ID = :p1"),
               column("CIKISYAPILANTANKER")),
        nameOf(ctx, QStringLiteral("SELECT ADI FROM AKARYAKIT_CARI WHERE ID = :p1"),
               column("ALINANCARI")),
        nameOf(ctx, QStringLiteral("SELECT SANTIYE_ADI FROM SANTIYE WHERE ID = :p1"),
               column("SANTIYE_ID")),
        nameOf(ctx, QStringLiteral("SELECT TASERON_ADI FROM TASERON WHERE ID = :p1"),
               column("TASERON_ID")),
    };
    // Names and values are appended in the same order, so each name keeps the index of its value
    // in row.
    job.names += joined;
    row += names;
    // An empty dataset gives a job with its names and formats but no row.
    if (!rows.isEmpty())
        job.rows.append(row);

    // Each figure as the fuel issue entry shows it.
    using namespace data::pictures;
    job.formats
        .picture({QStringLiteral("ONCEKIKM"), QStringLiteral("ARACKM"), QStringLiteral("KMFARK"),
                  QStringLiteral("ILK_SAAT"), QStringLiteral("SON_SAAT"),
                  QStringLiteral("FARK_SAAT"), QStringLiteral("SAYAC_ILK"),
                  QStringLiteral("SAYAC_SON")},
                 WholeSpaced)
        .picture({QStringLiteral("ISKONTO"), QStringLiteral("TUTARI"), QStringLiteral("LT_KM"),
                  QStringLiteral("KM_LT"), QStringLiteral("LT_SAAT"), QStringLiteral("SAAT_LT")},
                 TwoDecimals)
        .picture({QStringLiteral("SEFER_SAYISI")}, QStringLiteral("0"))
        .format({QStringLiteral("ALINANLITRE"), QStringLiteral("TANKER_MEVCUT"),
                 QStringLiteral("TANKER_KALAN")},
                &ctx.dm.miktar_ondalik_format)
        .format({QStringLiteral("LITREFIYATI")}, &ctx.dm.para_ondalik_format);
    return job;
}

} // namespace fuel

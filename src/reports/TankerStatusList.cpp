/*
 * Turns the tanker dataset into the rows of the "1.fr3" print job. The dataset's columns come
 * first, looked up by name; a missing column counts as 0. Five quantity columns are summed over
 * all rows, and each row then gets the same eleven extra values, in the order their names are
 * added to job.names. The quantity columns and their totals are formatted with the list quantity
 * format.
 */
#include "reports/TankerStatusList.h"

#include "data/AppContext.h"
#include "data/NumberFormat.h"
#include "db/Dataset.h"

namespace reports {

printing::PrintJob tankerStatusList(data::AppContext& ctx, const db::Dataset& tankers,
                                    double threshold)
{
    printing::PrintJob job;
    job.templateName = QStringLiteral("1.fr3");
    const QVector<QVector<QVariant>> rows = printing::datasetRows(tankers, false, &job.names);
    // indexOf gives -1 for a column the dataset lacks; figure then gives 0, so a missing column
    // adds nothing to the sums.
    auto index = [&](const char* name) { return job.names.indexOf(QLatin1String(name)); };
    const int kapasite = index("KAPASITESI");
    const int baslangic = index("BASLANGICMIKTARI");
    const int giris = index("GIRIS_LT");
    const int cikis = index("CIKIS_LT");
    const int mevcut = index("MEVCUTLT");
    const int kalan = index("KALANLT");
    auto figure = [](const QVector<QVariant>& row, int c) {
        return c < 0 ? 0.0 : row.value(c).toDouble();
    };
    // Each figure is summed as the rows hold it; the report adds nothing up itself.
    double sums[5] = {0, 0, 0, 0, 0};
    const int summed[5] = {kapasite, baslangic, giris, cikis, mevcut};
    for (const QVector<QVariant>& row : rows)
        for (int i = 0; i < 5; ++i)
            sums[i] += figure(row, summed[i]);
    auto percent = [](double share) {
        return QStringLiteral("%") + data::formatNumber(share, QStringLiteral("0.0"));
    };
    // Total current stock over total capacity: 5000 of 20000 gives percent(25). With no capacity
    // the text is empty, so there is no division by zero.
    const QString totalFill = sums[0] > 0 ? percent(sums[4] * 100.0 / sums[0]) : QString();

    job.names << QStringLiteral("FIRMA_ADI") << QStringLiteral("DOLULUK") << QStringLiteral("UYARI")
              << QStringLiteral("TANKER_UYARI") << QStringLiteral("TANKER_SAYISI")
              << QStringLiteral("TOPLAM_KAPASITESI") << QStringLiteral("TOPLAM_BASLANGIC")
              << QStringLiteral("TOPLAM_GIRIS") << QStringLiteral("TOPLAM_CIKIS")
              << QStringLiteral("TOPLAM_MEVCUT") << QStringLiteral("TOPLAM_DOLULUK");
    const QString title = printing::companyTitle(ctx);
    // Each row is copied so the extra values can be appended; the order must match the names
    // appended above.
    for (QVector<QVariant> row : rows) {
        // DOLULUK comes from KALANLT and is empty when that column is missing or null.
        const QVariant fill = kalan < 0 ? QVariant() : row.value(kalan);
        row << title << (fill.isNull() || !fill.isValid() ? QString() : percent(fill.toDouble()))
            << (belowWarning(figure(row, mevcut), threshold) ? QStringLiteral("AZ !") : QString())
            << threshold << rows.size() << sums[0] << sums[1] << sums[2] << sums[3] << sums[4]
            << totalFill;
        job.rows.append(row);
    }
    // DOLULUK and TOPLAM_DOLULUK are already text, so only the number columns get the format.
    job.formats.format({QStringLiteral("KAPASITESI"), QStringLiteral("BASLANGICMIKTARI"),
                        QStringLiteral("GIRIS_LT"), QStringLiteral("CIKIS_LT"),
                        QStringLiteral("MEVCUTLT"), QStringLiteral("TANKER_UYARI"),
                        QStringLiteral("TOPLAM_KAPASITESI"), QStringLiteral("TOPLAM_BASLANGIC"),
                        QStringLiteral("TOPLAM_GIRIS"), QStringLiteral("TOPLAM_CIKIS"),
                        QStringLiteral("TOPLAM_MEVCUT")},
                       &ctx.dm.miktar_liste_format);
    return job;
}

} // namespace reports

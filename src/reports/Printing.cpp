/*
 * Builds PrintJobs for the program's printed forms and runs them. issueReceipt and
 * tankerStatusList read a dataset through DatasetSource::rowsOf. They then append columns computed
 * here (looked-up names, the company title, percentages and totals) and set the format items and
 * pictures that decide how numbers read. preview and design hand the job's columns and rows to the
 * report engine or the designer. Values stay raw numbers in the job; TableSource turns them into
 * text only when a source is built from it.
 */
#include "reports/Printing.h"

#include "data/AppContext.h"
#include "data/NumberFormat.h"
#include "db/Dataset.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "reports/DatasetSource.h"
#include "reports/ReportDesigner.h"
#include "reports/ReportFiles.h"
#include "reports/ReportPreview.h"
#include "ui/MessageBox.h"

namespace reports {

namespace {

// A name a key stands for, read in the list transaction; empty for no key or no row.
QString nameOf(data::AppContext& ctx, const QString& sql, const QVariant& key)
{
    // An invalid or null key skips the query entirely, so an absent column or an empty key costs
    // no database call.
    if (!key.isValid() || key.isNull())
        return QString();
    // The key is bound as :p1, and the result's toString becomes the name.
    return db::Query::scalar(ctx.dm.Tr_List, sql, {{QStringLiteral("p1"), key}}).toString();
}

} // namespace

void preview(QWidget* parent, const data::InstallPaths& paths, const PrintJob& job)
{
    ReportEngine engine;
    // A template that cannot be loaded shows the engine's message and stops before any source is
    // set.
    if (!engine.load(ReportFiles::templatePath(paths, job.templateName))) {
        ui::MessageBox::error(parent, engine.error());
        return;
    }
    engine.setSource(job.names, job.rows, job.options);
    ReportPreview preview(engine, parent);
    // exec runs only when prepare succeeds.
    if (preview.prepare())
        preview.exec();
}

bool design(QWidget* parent, const data::InstallPaths& paths, const PrintJob& job)
{
    const QString file = ReportFiles::templatePath(paths, job.templateName);
    // The designer works over a TableSource of the job's own rows, so the fields it offers are the
    // job's column names.
    ReportDesigner designer(file, new TableSource(job.names, job.rows, job.options), parent);
    if (!designer.load())
        return false;
    designer.exec();
    // Closing without saving returns false even though the template loaded.
    return designer.wasSaved();
}

QString companyTitle(data::AppContext& ctx)
{
    // The directory is asked only when the company database is attached and a company code is set;
    // otherwise the code, possibly empty, is returned.
    if (ctx.firma.IBDatabase.isAttached() && !ctx.companyCode.isEmpty()) {
        try {
            const QString title = db::Query::scalar(ctx.firma.IBTransaction,
                                                    QStringLiteral("SELECT UNVANI FROM FIRMA_TANIM "
                                                                   "WHERE FIRMA_KODU = :p1"),
                                                    {{QStringLiteral("p1"), ctx.companyCode}})
                                      .toString()
                                      .trimmed();
            // A blank or whitespace-only title counts as none and falls through to the code.
            if (!title.isEmpty())
                return title;
        } catch (const db::DbError&) {
            // The code stands in for a title the directory cannot give.
        }
    }
    return ctx.companyCode;
}

PrintJob issueReceipt(data::AppContext& ctx, const db::Dataset& issue)
{
    PrintJob job;
    job.templateName = QStringLiteral("Fis.fr3");
    SourceOptions rowOnly;
    rowOnly.currentRowOnly = true;
    // Only the dataset's current row is read, but job.names gets every column even when there is
    // no current row.
    const QVector<TableSource::Row> rows = DatasetSource::rowsOf(issue, rowOnly, &job.names);
    // With no current row this row is all invalid values, so every lookup below gets an invalid
    // key and yields empty text.
    TableSource::Row row = rows.value(0, TableSource::Row(job.names.size()));
    auto column = [&](const char* name) {
        // A column absent from the dataset gives an invalid key rather than an index error.
        const int c = job.names.indexOf(QLatin1String(name));
        return c < 0 ? QVariant() : row.value(c);
    };
    // The row holds keys: the receipt names what they stand for.
    const QStringList joined{QStringLiteral("FIRMA_ADI"), QStringLiteral("TANKERADI"),
                             QStringLiteral("ISTASYON_ADI"), QStringLiteral("SANTIYE_ADI"),
                             QStringLiteral("TASERON_ADI")};
    // These values must keep the order of joined, since the two lists are appended side by side;
    // the name looked up by ALINANCARI lands under ISTASYON_ADI.
    const TableSource::Row names{
        companyTitle(ctx),
        nameOf(ctx, QStringLiteral("SELECT TANKERADI FROM AKARYAKIT_TANKERLER WHERE ID = :p1"),
               column("CIKISYAPILANTANKER")),
        nameOf(ctx, QStringLiteral("SELECT ADI FROM AKARYAKIT_CARI WHERE ID = :p1"),
               column("ALINANCARI")),
        nameOf(ctx, QStringLiteral("SELECT SANTIYE_ADI FROM SANTIYE WHERE ID = :p1"),
               column("SANTIYE_ID")),
        nameOf(ctx, QStringLiteral("SELECT TASERON_ADI FROM TASERON WHERE ID = :p1"),
               column("TASERON_ID")),
    };
    // Appended only after the lookups, since column() searches job.names and reads row by
    // reference.
    job.names += joined;
    row += names;
    // With no current row the job has its columns but no rows.
    if (!rows.isEmpty())
        job.rows.append(row);

    // Each figure as the fuel issue entry shows it.
    using namespace data::pictures;
    // A column given both a format item and a picture reads by the format item, which TableSource
    // checks first.
    job.options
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

PrintJob tankerStatusList(data::AppContext& ctx, const db::Dataset& tankers, double threshold)
{
    PrintJob job;
    job.templateName = QStringLiteral("1.fr3");
    // Default options are passed, so every row of the dataset is read.
    const QVector<TableSource::Row> rows = DatasetSource::rowsOf(tankers, {}, &job.names);
    auto index = [&](const char* name) { return job.names.indexOf(QLatin1String(name)); };
    const int kapasite = index("KAPASITESI");
    const int baslangic = index("BASLANGICMIKTARI");
    const int giris = index("GIRIS_LT");
    const int cikis = index("CIKIS_LT");
    const int mevcut = index("MEVCUTLT");
    const int kalan = index("KALANLT");
    auto figure = [](const TableSource::Row& row, int c) {
        // A missing column or a null value counts as 0 in the sums and in the warning test.
        return c < 0 ? 0.0 : row.value(c).toDouble();
    };
    // Each figure is summed as the rows hold it; the report adds nothing up itself.
    double sums[5] = {0, 0, 0, 0, 0};
    const int summed[5] = {kapasite, baslangic, giris, cikis, mevcut};
    for (const TableSource::Row& row : rows)
        for (int i = 0; i < 5; ++i)
            sums[i] += figure(row, summed[i]);
    auto percent = [](double share) {
        return QStringLiteral("%") + data::formatNumber(share, QStringLiteral("0.0"));
    };
    // Total fill is current stock over capacity. Capacities 10000 and 5000 with 6000 and 1500 in
    // stock give 7500 * 100 / 15000 = 50, shown as % followed by 50 in the 0.0 picture. A zero or
    // negative capacity sum leaves it empty instead of dividing.
    const QString totalFill = sums[0] > 0 ? percent(sums[4] * 100.0 / sums[0]) : QString();

    job.names << QStringLiteral("FIRMA_ADI") << QStringLiteral("DOLULUK") << QStringLiteral("UYARI")
              << QStringLiteral("TANKER_UYARI") << QStringLiteral("TANKER_SAYISI")
              << QStringLiteral("TOPLAM_KAPASITESI") << QStringLiteral("TOPLAM_BASLANGIC")
              << QStringLiteral("TOPLAM_GIRIS") << QStringLiteral("TOPLAM_CIKIS")
              << QStringLiteral("TOPLAM_MEVCUT") << QStringLiteral("TOPLAM_DOLULUK");
    const QString title = companyTitle(ctx);
    // Each row is a copy, so rows keeps its original values while the extra columns are appended.
    for (TableSource::Row row : rows) {
        // DOLULUK is KALANLT's own value with a % in front, not a ratio worked out here; a null or
        // missing KALANLT leaves it empty.
        const QVariant fill = kalan < 0 ? QVariant() : row.value(kalan);
        // The appended values follow the names added above one for one, and the threshold and
        // totals repeat in every row.
        row << title << (fill.isNull() || !fill.isValid() ? QString() : percent(fill.toDouble()))
            << (belowWarning(figure(row, mevcut), threshold) ? QStringLiteral("AZ !") : QString())
            << threshold << rows.size() << sums[0] << sums[1] << sums[2] << sums[3] << sums[4]
            << totalFill;
        job.rows.append(row);
    }
    // TANKER_SAYISI is not listed, so the row count prints through plain toString.
    job.options.format({QStringLiteral("KAPASITESI"), QStringLiteral("BASLANGICMIKTARI"),
                        QStringLiteral("GIRIS_LT"), QStringLiteral("CIKIS_LT"),
                        QStringLiteral("MEVCUTLT"), QStringLiteral("TANKER_UYARI"),
                        QStringLiteral("TOPLAM_KAPASITESI"), QStringLiteral("TOPLAM_BASLANGIC"),
                        QStringLiteral("TOPLAM_GIRIS"), QStringLiteral("TOPLAM_CIKIS"),
                        QStringLiteral("TOPLAM_MEVCUT")},
                       &ctx.dm.miktar_liste_format);
    return job;
}

} // namespace reports

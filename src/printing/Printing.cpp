/*
 * Connects a PrintJob to the report engine and to the designer. chartedRows adds the job's chart
 * as one extra column on every row. setJobSource gives the engine those rows together with the
 * job's formats. preview, design and printedPages each resolve the template through ReportFiles.
 * datasetRows copies a dataset into plain column names and rows for a report. companyTitle reads
 * the company's heading from the directory database and falls back to the company code.
 */
#include "printing/Printing.h"

#include "data/AppContext.h"
#include "db/Dataset.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "printing/JobSource.h"
#include "printing/ReportDesigner.h"
#include "printing/ReportEngine.h"
#include "printing/ReportFiles.h"
#include "printing/ReportPreview.h"
#include "printing/TableSource.h"
#include "ui/MessageBox.h"

namespace printing {

namespace {

// The job's rows with its chart in ChartField of every row.
void chartedRows(const PrintJob& job, QStringList* names, QVector<QVector<QVariant>>* rows)
{
    *names = job.names;
    *rows = job.rows;
    // Without a chart, the job's names and rows pass through as they are.
    if (job.chart.isNull())
        return;
    // The picture is encoded once and the same bytes are shared by every row.
    const QByteArray picture = TableSource::pictureData(job.chart);
    const int column = names->size();
    *names << ChartField;
    for (QVector<QVariant>& row : *rows) {
        // The column index is the count of names before ChartField is added. Resizing pads a short
        // row with invalid values and cuts a long one, so the picture always sits under
        // ChartField. Example: with 3 names, a row of 2 values becomes [v0, v1, invalid, picture].
        row.resize(column);
        row << picture;
    }
}

} // namespace

void setJobSource(ReportEngine& engine, const PrintJob& job)
{
    QStringList names;
    QVector<QVector<QVariant>> rows;
    chartedRows(job, &names, &rows);
    engine.setSource(names, rows, job.formats);
}

void preview(QWidget* parent, const data::InstallPaths& paths, const PrintJob& job)
{
    ReportEngine engine;
    // If the template cannot be loaded, the engine's message is shown and no preview is built.
    if (!engine.load(ReportFiles::templatePath(paths, job.templateName))) {
        ui::MessageBox::error(parent, engine.error());
        return;
    }
    setJobSource(engine, job);
    ReportPreview preview(engine, parent);
    if (preview.prepare())
        preview.exec();
}

bool design(QWidget* parent, const data::InstallPaths& paths, const PrintJob& job)
{
    const QString file = ReportFiles::templatePath(paths, job.templateName);
    QStringList names;
    QVector<QVector<QVariant>> rows;
    chartedRows(job, &names, &rows);
    // The designer takes the new source. It passes the source to the library when it is built and
    // deletes it itself if it never gets that far, so no delete is needed here.
    ReportDesigner designer(file, new TableSource(names, rows, job.formats), parent);
    if (!designer.load())
        return false;
    designer.exec();
    return designer.wasSaved();
}

QVector<QStringList> printedPages(const data::InstallPaths& paths, const PrintJob& job,
                                  QString* error)
{
    ReportEngine engine;
    QVector<QStringList> pages;
    // If either loading or preparing fails, control falls through to the error report with pages
    // still empty.
    if (engine.load(ReportFiles::templatePath(paths, job.templateName))) {
        setJobSource(engine, job);
        if (const auto prepared = engine.prepare()) {
            // Each page contributes one string list of its text lines, in page order.
            for (int p = 0; p < prepared->pageCount(); ++p)
                pages.append(prepared->pageLines(p));
            return pages;
        }
    }
    if (error)
        *error = engine.error();
    return pages;
}

QVector<QVector<QVariant>> datasetRows(const db::Dataset& dataset, bool currentRowOnly,
                                       QStringList* names)
{
    names->clear();
    // For a closed dataset both the names and the rows come back empty.
    if (!dataset.isOpen())
        return {};
    const auto& fields = dataset.fields();
    for (const auto& field : fields)
        *names << field.name;
    int first = 0;
    // For an empty dataset last is -1, so nothing is reserved and the loop never runs.
    int last = dataset.rowCount() - 1;
    if (currentRowOnly) {
        first = last = dataset.currentRow();
        // With no current row the names are still filled in, but no rows are returned.
        if (first < 0)
            return {};
    }
    QVector<QVector<QVariant>> rows;
    rows.reserve(last - first + 1);
    for (int r = first; r <= last; ++r) {
        QVector<QVariant> values(fields.size());
        for (int c = 0; c < fields.size(); ++c)
            values[c] = dataset.value(r, c);
        rows.append(values);
    }
    return rows;
}

QString companyTitle(data::AppContext& ctx)
{
    // The query runs only against an attached directory with a known company code. Otherwise the
    // code is returned, which may be empty.
    if (ctx.firma.IBDatabase.isAttached() && !ctx.companyCode.isEmpty()) {
        try {
            const QString title = db::Query::scalar(ctx.firma.IBTransaction,
                                                    QStringLiteral("SELECT UNVANI FROM FIRMA_TANIM "
                                                                   "WHERE FIRMA_KODU = :p1"),
                                                    {{QStringLiteral("p1"), ctx.companyCode}})
                                      .toString()
                                      .trimmed();
            // An empty or whitespace-only title falls back to the code, just as a failed query
            // does.
            if (!title.isEmpty())
                return title;
        } catch (const db::DbError&) {
            // The code stands in for a title the directory cannot give.
        }
    }
    return ctx.companyCode;
}

} // namespace printing

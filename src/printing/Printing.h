#pragma once

#include <QImage>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include "printing/Formats.h"

class QWidget;

namespace data {
class AppContext;
class InstallPaths;
} // namespace data
namespace db {
class Dataset;
}

// The print seam: what a screen hands over to print, and the calls that preview and
// design it. Free of the report library's types; the engine behind it lives in this
// folder alone.
namespace printing {

// What a screen prints: a template of the report folder, the rows handed to it (column
// names and values, numbers as numbers) and how its numbers read. A screen builds one
// and hands it to preview() or design(); a test builds the same one through the same
// function and reads what it prints, so both bind one way.
struct PrintJob
{
    QString templateName; // "Fis.fr3", in <program>/Rapor
    QStringList names;
    QVector<QVector<QVariant>> rows;
    Formats formats;
    // A chart drawn by the screen: every row carries it in the column ChartField, for an
    // image item of the template bound to that column.
    QImage chart;
};

// The column a job's or a table's chart picture is handed to the template in.
inline const QString ChartField = QStringLiteral("GRAFIK");

// The template (the shipped copy written first when missing) prepared over the job's
// rows and shown in the modal preview; returns when it closes. A template that cannot
// be read shows its message and no preview opens.
void preview(QWidget* parent, const data::InstallPaths& paths, const PrintJob& job);
// The template opened in the designer over the job's columns; true when it was saved.
bool design(QWidget* parent, const data::InstallPaths& paths, const PrintJob& job);

// The rows a report takes from a dataset, as stored: every row, or the current one alone
// (none when the dataset is closed or has no current row). Its column names go into *names.
QVector<QVector<QVariant>> datasetRows(const db::Dataset& dataset, bool currentRowOnly,
                                       QStringList* names);

// What a screen's "Yazdır" calls over a dataset: the template <program>/Rapor/<name>
// (the shipped copy written there first when missing) prepared over the dataset's rows
// and shown in the preview; returns when the preview closes. A template that cannot be
// read shows its message and no preview opens.
void previewReport(QWidget* parent, const data::InstallPaths& paths, const QString& name,
                   const db::Dataset& dataset, const Formats& options = {});
// What a screen's "Çıktı Tasarla" calls over a dataset: the template opened in the
// designer over the dataset's columns; returns when the designer closes, true when
// something was saved. A template that cannot be read shows its message and the
// designer does not open.
bool designReport(QWidget* parent, const data::InstallPaths& paths, const QString& name,
                  const db::Dataset& dataset, const Formats& options = {});

// The company's title from the directory (FIRMA_TANIM.UNVANI of the company logged
// into), or its code when the directory cannot tell; the printed forms head with it.
QString companyTitle(data::AppContext& ctx);

// --- A report printed from the columns a grid shows ------------------------------

// One column as the grid shows it.
struct TableColumn
{
    QString field;
    QString caption;
    int width = 80; // pixels on the screen
    Qt::Alignment alignment = Qt::AlignLeft;
    // The grid's number picture (data/NumberFormat.h: ",0.00 ;-,0.00"), empty for text.
    QString picture;
    bool summed = false;
};

// A report printed on a template made afresh each time from the columns a grid shows,
// unless the user saved one under reportName in Rapor: then that one is used.
struct TablePrint
{
    QString reportName;           // "YakitHareket": the saved template is Rapor/YakitHareket.fr3
    QString title;                // the report's heading
    QStringList filterLines;      // "Tarih : 01.06.2025 - 30.06.2025", "Plaka : 34 ABC 12"
    QVector<TableColumn> columns; // the columns shown, in their order
    QVector<QVector<QVariant>> rows;
    QVector<QVariant> footers; // per column, invalid where none
    QString companyTitle;
    QImage chart; // optional, printed on a band of its own after the rows
};

// The fields a table's template reads besides the columns' own: the heading, the
// company, the print date (dd.MM.yyyy), the filter lines FILTRE1.. , and per footer
// TOPLAM_<field>; the chart comes in ChartField. A saved template may use any of them.
namespace tablefields {
inline const QString Title = QStringLiteral("BASLIK");
inline const QString Company = QStringLiteral("FIRMA_ADI");
inline const QString PrintDate = QStringLiteral("YAZDIRMA_TARIHI");
inline QString filter(int line) // 1-based
{
    return QStringLiteral("FILTRE%1").arg(line);
}
inline QString footer(const QString& field)
{
    return QStringLiteral("TOPLAM_") + field;
}
} // namespace tablefields

// The table's file name in Rapor: reportName + ".fr3"; empty without a report name (such
// a table always prints the made template).
QString tableTemplateName(const TablePrint& table);
// The template made from the table's columns (what prints while none is saved): A4,
// portrait while the columns fit its width, else landscape with the columns fitted to
// the page width; the heading, company, print date and filter lines on the first page,
// the column captions on every page, the rows, the footers under their columns, and
// "Sayfa x / y" at the foot of each page.
QString generatedTemplate(const TablePrint& table);
// The job the table prints as: its rows with the extra fields above, each column in its
// picture, over the saved template of its name or, without one, the generated one.
PrintJob tableJob(const TablePrint& table);

// "Yazdır": the table in the modal preview (the saved template, else the generated one).
void previewTable(QWidget* parent, const data::InstallPaths& paths, const TablePrint& table);
// "Çıktı Tasarla": the saved template, else the generated one, in the designer over the
// table's fields; "Kaydet" writes it under the table's name. True when it was saved.
bool designTable(QWidget* parent, const data::InstallPaths& paths, const TablePrint& table);

// --- What a print holds, through the same code, for tests -------------------------

// The text of every page as prepared (one string list per page, a line per row of text,
// cells separated by tabs), or empty with *error.
QVector<QStringList> printedPages(const data::InstallPaths& paths, const PrintJob& job,
                                  QString* error = nullptr);
QVector<QStringList> printedPages(const data::InstallPaths& paths, const TablePrint& table,
                                  QString* error = nullptr);
// The print written into a PDF file; false with *error.
bool writePdf(const data::InstallPaths& paths, const TablePrint& table, const QString& pdfFile,
              QString* error = nullptr);

} // namespace printing

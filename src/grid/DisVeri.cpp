/*
 * Exports a grid's visible columns and rows to an .xlsx workbook through libxlsxwriter. DisVeri
 * asks for the file name. exportXlsx then writes a bold caption row, one sheet row for each export
 * row of the grid, and, when any column has a footer, a last row of SUM or ROWS formulas. Number
 * cells get spreadsheet formats translated from each column's picture by excelNumberFormat, or by
 * excelWholeNumberFormat when the value is whole. Large exports show a cancellable progress
 * window; a cancel or a write failure deletes the partial file.
 */
#include "grid/DisVeri.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProgressDialog>
#include <QTime>

#include <xlsxwriter.h>

#include <cmath>
#include <memory>

#include "data/NumberFormat.h"
#include "grid/GridLayoutTarget.h"
#include "ui/FileDialog.h"
#include "ui/MessageBox.h"

namespace grid {

namespace {

// Rows between two progress updates; the update also lets the window repaint.
constexpr int kProgressStep = 2000;
// Below this many rows the progress window is not worth showing.
constexpr int kProgressFrom = 20000;

// Holds the hook set by setExportProgressHook. exportXlsx hands it each progress window it
// creates, before any row is written.
std::function<void(QProgressDialog*)>& progressHook()
{
    static std::function<void(QProgressDialog*)> hook;
    return hook;
}

// Makes literal text of a number format by wrapping it in double quotes and doubling inner quotes:
// ab"c becomes "ab""c". Empty text gives an empty string, so no bare "" pair is emitted.
QString quoted(const QString& literal)
{
    if (literal.isEmpty())
        return QString();
    QString s = literal;
    s.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + s + QLatin1Char('"');
}

// One section of a picture: literal text before and after the digits, which become
// the spreadsheet's own digit pattern.
QString excelSection(const QString& section, bool grouping)
{
    // first and last bound the span from the first to the last digit-pattern character; everything
    // in that span is treated as the digit part.
    int first = -1;
    int last = -1;
    for (int i = 0; i < section.size(); ++i) {
        const QChar ch = section[i];
        if (ch == QLatin1Char('0') || ch == QLatin1Char('#') || ch == QLatin1Char('.') ||
            ch == QLatin1Char(',')) {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    // A section without digit characters is written as quoted literal text.
    if (first < 0)
        return quoted(section);

    // Example with grouping: "TL #,##0.00" gives first 3 and last 10. The digits "#,##0.00" lose
    // their commas ("##0.00"), giving whole "##0" and fraction "00". Padding gives "###0", then
    // "#,##0", and the result is "TL " quoted followed by #,##0.00.
    QString digits = section.mid(first, last - first + 1);
    digits.remove(QLatin1Char(','));
    const int point = digits.indexOf(QLatin1Char('.'));
    QString whole = point < 0 ? digits : digits.left(point);
    // Any point after the first is dropped from the fraction.
    const QString fraction = point < 0 ? QString() : digits.mid(point + 1).remove('.');
    if (whole.isEmpty())
        whole = QStringLiteral("0");
    // The whole part is padded to at least four characters so that a single comma fits before the
    // last three, for example "0" becomes "###0" and then "#,##0".
    if (grouping) {
        while (whole.size() < 4)
            whole.prepend(QLatin1Char('#'));
        whole.insert(whole.size() - 3, QLatin1Char(','));
    }
    QString pattern = whole;
    if (!fraction.isEmpty())
        pattern += QLatin1Char('.') + fraction;
    return quoted(section.left(first)) + pattern + quoted(section.mid(last + 1));
}

// Closes the workbook on every early return. Paths that close it themselves set book to null
// first, so it is never closed twice.
struct Workbook
{
    lxw_workbook* book = nullptr;
    ~Workbook()
    {
        if (book)
            workbook_close(book);
    }
};

lxw_datetime toExcel(const QDate& date, const QTime& time)
{
    // A part that is invalid leaves its fields at zero; milliseconds go into the fractional
    // seconds.
    lxw_datetime dt{};
    if (date.isValid()) {
        dt.year = date.year();
        dt.month = date.month();
        dt.day = date.day();
    }
    if (time.isValid()) {
        dt.hour = time.hour();
        dt.min = time.minute();
        dt.sec = time.second() + time.msec() / 1000.0;
    }
    return dt;
}

// The column letters of a spreadsheet column numbered from 0: A, B, ..., Z, AA, ...
QByteArray columnName(int column)
{
    // Bijective base 26: column 25 gives c = 26, which is "Z". Column 27 gives c = 28, which is
    // 'B' first and then 'A' prepended from c = 1, so "AB".
    QByteArray name;
    for (int c = column + 1; c > 0; c = (c - 1) / 26)
        name.prepend(char('A' + (c - 1) % 26));
    return name;
}

bool isWhole(double v)
{
    // Values of 1e15 or more count as not whole and keep the column's full format.
    return std::floor(v) == v && std::abs(v) < 1e15;
}

// Why a workbook could not be written, in Turkish, with the library's own text beneath.
QString writeFailure(const QString& fileName, lxw_error error)
{
    // Known library error codes get a specific Turkish reason; every other code gets the general
    // one.
    QString why;
    switch (error) {
    case LXW_ERROR_CREATING_XLSX_FILE:
        why = QStringLiteral("Klasör bulunamadı ya da bu klasöre yazma izniniz yok.");
        break;
    case LXW_ERROR_CREATING_TMPFILE:
    case LXW_ERROR_READING_TMPFILE:
        why = QStringLiteral("Geçici dosya yazılamadı; diskte yer kalmamış olabilir.");
        break;
    case LXW_ERROR_MEMORY_MALLOC_FAILED:
        why = QStringLiteral("Bellek yetmedi.");
        break;
    default:
        why = QStringLiteral("Dosya tamamlanamadı; diskte yer kalmamış olabilir.");
        break;
    }
    return QStringLiteral("\"%1\" dosyası yazılamadı. %2\n\n%3")
        .arg(QDir::toNativeSeparators(fileName), why, QString::fromUtf8(lxw_strerror(error)));
}

} // namespace

QString excelWholeNumberFormat(const QString& picture)
{
    // Digits after the point that all may be left out ("0.####") still leave the point
    // behind a whole number in a spreadsheet ("361096."): a whole number gets the
    // picture without them.
    if (picture.trimmed().isEmpty())
        return QStringLiteral("General");
    QStringList sections;
    for (const QString& section : picture.split(QLatin1Char(';'))) {
        QString s = section;
        const int point = s.indexOf(QLatin1Char('.'));
        if (point >= 0) {
            int end = point + 1;
            while (end < s.size() && s[end] == QLatin1Char('#'))
                ++end;
            // Drops a run of '#' after the point only when no '0' follows it: "0.####" becomes "0"
            // and "#,##0.##" becomes "#,##0", while "0.##0" stays as it is.
            if (end > point + 1 && (end == s.size() || s[end] != QLatin1Char('0')))
                s.remove(point, end - point);
        }
        sections << s;
    }
    return excelNumberFormat(sections.join(QLatin1Char(';')));
}

QString excelNumberFormat(const QString& picture)
{
    if (picture.trimmed().isEmpty())
        return QStringLiteral("General");
    // A comma anywhere in the picture turns grouping on for every section.
    const bool grouping = picture.contains(QLatin1Char(','));
    QStringList sections;
    for (const QString& s : picture.split(QLatin1Char(';')))
        sections.append(excelSection(s, grouping));
    return sections.join(QLatin1Char(';'));
}

void setExportProgressHook(std::function<void(QProgressDialog*)> hook)
{
    progressHook() = std::move(hook);
}

bool exportXlsx(QWidget* parent, const GridLayoutTarget& grid, const QString& fileName,
                QString* error)
{
    // Stores the message when the caller asked for it and returns false. An empty message means
    // the user cancelled.
    const auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };

    // Sheet column i holds the i-th visible column; columns[i] is the grid's own column number,
    // which every grid call takes.
    const QVector<int> columns = grid.visibleColumnsInViewOrder();
    const int rows = grid.exportRowCount();

    const QByteArray path = QFile::encodeName(fileName);
    // In constant-memory mode each row is flushed once a later row is started, keeping memory flat
    // for large grids. Cells must therefore be written row by row in ascending order, as the loops
    // below do. zip64 allows archives over 4 GB.
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    options.use_zip64 = LXW_TRUE;
    Workbook wb;
    wb.book = workbook_new_opt(path.constData(), &options);
    if (!wb.book)
        return fail(QStringLiteral("\"%1\" dosyası oluşturulamadı.").arg(fileName));
    lxw_worksheet* sheet = workbook_add_worksheet(wb.book, "Sayfa1");

    lxw_format* header = workbook_add_format(wb.book);
    format_set_bold(header);
    lxw_format* dateFormat = workbook_add_format(wb.book);
    format_set_num_format(dateFormat, "dd.mm.yyyy");
    lxw_format* dateTimeFormat = workbook_add_format(wb.book);
    format_set_num_format(dateTimeFormat, "dd.mm.yyyy hh:mm");
    lxw_format* timeFormat = workbook_add_format(wb.book);
    format_set_num_format(timeFormat, "hh:mm");

    QVector<lxw_format*> numberFormats;
    QVector<lxw_format*> wholeFormats; // for whole numbers of the column
    QHash<QString, lxw_format*> byCode;
    // Caches formats by code, so columns with the same picture share one workbook format.
    auto formatFor = [&](const QString& code) {
        lxw_format* f = byCode.value(code);
        if (!f) {
            f = workbook_add_format(wb.book);
            format_set_num_format(f, code.toUtf8().constData());
            byCode.insert(code, f);
        }
        return f;
    };
    bool footer = false;
    for (int i = 0; i < columns.size(); ++i) {
        const int c = columns[i];
        const QString picture = grid.exportPicture(c);
        numberFormats.append(formatFor(excelNumberFormat(picture)));
        wholeFormats.append(formatFor(excelWholeNumberFormat(picture)));
        footer = footer || grid.exportFooter(c) != FooterKind::None;
        const int width = grid.columnLayout(c).width;
        // About seven pixels to a character of the spreadsheet's default face.
        if (width > 0)
            worksheet_set_column(sheet, lxw_col_t(i), lxw_col_t(i), width / 7.0, nullptr);
        worksheet_write_string(sheet, 0, lxw_col_t(i),
                               grid.layoutColumnCaption(c).toUtf8().constData(), header);
    }

    std::unique_ptr<QProgressDialog> progress;
    // Only large exports get the window; it is window-modal and appears only if the export lasts
    // longer than 500 ms.
    if (rows >= kProgressFrom) {
        progress = std::make_unique<QProgressDialog>(QStringLiteral("Excel'e aktarılıyor..."),
                                                     QStringLiteral("İptal"), 0, rows, parent);
        progress->setWindowTitle(QStringLiteral("Bilgi"));
        progress->setWindowModality(Qt::WindowModal);
        progress->setMinimumDuration(500);
        if (progressHook())
            progressHook()(progress.get());
    }

    for (int r = 0; r < rows; ++r) {
        // The value is set every kProgressStep rows. A window-modal QProgressDialog processes
        // events in setValue, which is how a press of the cancel button is seen here.
        if (progress && r % kProgressStep == 0) {
            progress->setValue(r);
            if (progress->wasCanceled()) {
                // On cancel the window is closed and the partial file removed. The empty message
                // makes DisVeri show nothing.
                progress.reset();
                workbook_close(wb.book);
                wb.book = nullptr;
                QFile::remove(fileName);
                return fail(QString());
            }
        }
        // Data rows start at sheet row 1, under the caption row.
        const lxw_row_t row = lxw_row_t(r + 1);
        for (int i = 0; i < columns.size(); ++i) {
            const QVariant v = grid.exportValue(r, columns[i]);
            // Invalid or null values leave the cell empty.
            if (!v.isValid() || v.isNull())
                continue;
            const lxw_col_t col = lxw_col_t(i);
            if (data::isNumber(v)) {
                const double number = v.toDouble();
                // Whole numbers use the format without optional fraction digits, so no trailing
                // point is shown.
                worksheet_write_number(sheet, row, col, number,
                                       isWhole(number) ? wholeFormats[i] : numberFormats[i]);
            } else if (v.type() == QVariant::Date) {
                lxw_datetime dt = toExcel(v.toDate(), QTime());
                worksheet_write_datetime(sheet, row, col, &dt, dateFormat);
            } else if (v.type() == QVariant::DateTime) {
                const QDateTime t = v.toDateTime();
                lxw_datetime dt = toExcel(t.date(), t.time());
                worksheet_write_datetime(sheet, row, col, &dt, dateTimeFormat);
            } else if (v.type() == QVariant::Time) {
                lxw_datetime dt = toExcel(QDate(), v.toTime());
                worksheet_write_datetime(sheet, row, col, &dt, timeFormat);
            } else if (v.type() == QVariant::Bool) {
                worksheet_write_boolean(sheet, row, col, v.toBool(), nullptr);
            } else {
                // Empty text leaves the cell blank instead of writing an empty string.
                const QString text = v.toString();
                if (!text.isEmpty())
                    worksheet_write_string(sheet, row, col, text.toUtf8().constData(), nullptr);
            }
        }
    }
    if (progress)
        progress->setValue(rows);
    progress.reset();

    // The footer's counts and sums, as the grid shows them under the rows: a last row of
    // formulas over the rows above, carrying the grid's own figures as their results.
    if (footer) {
        // The footer row sits right under the last data row.
        const lxw_row_t row = lxw_row_t(rows + 1);
        for (int i = 0; i < columns.size(); ++i) {
            const FooterKind kind = grid.exportFooter(columns[i]);
            if (kind == FooterKind::None)
                continue;
            const double figure = grid.exportFooterValue(columns[i]).toDouble();
            // Sums use the whole-number format when the grid's figure is whole; counts are written
            // with no format.
            lxw_format* f =
                kind == FooterKind::Count || isWhole(figure) ? wholeFormats[i] : numberFormats[i];
            if (kind == FooterKind::Count)
                f = nullptr;
            // With no data rows the range would run from row 2 back to row 1, so the figure is
            // written as a plain number.
            if (rows == 0) {
                worksheet_write_number(sheet, row, lxw_col_t(i), figure, f);
                continue;
            }
            // For i = 2 and rows = 100 the range is "C2:C101". The grid's figure is stored as the
            // formula's result, so a viewer that does not recalculate shows the grid's own number.
            const QByteArray range =
                columnName(i) + "2:" + columnName(i) + QByteArray::number(rows + 1);
            const QByteArray formula =
                (kind == FooterKind::Sum ? QByteArray("=SUM(") : QByteArray("=ROWS(")) + range +
                ')';
            worksheet_write_formula_num(sheet, row, lxw_col_t(i), formula.constData(), f, figure);
        }
    }

    // Closing writes the file, so disk errors surface here; on failure the partial file is removed
    // and the reason reported.
    const lxw_error result = workbook_close(wb.book);
    wb.book = nullptr;
    if (result != LXW_NO_ERROR) {
        QFile::remove(fileName);
        return fail(writeFailure(fileName, result));
    }
    return true;
}

bool DisVeri(QWidget* parent, const GridLayoutTarget& grid, const QString& kind,
             bool restoreWorkingFolder)
{
    // Only the "xls" kind is handled; any other kind returns false without asking for a file.
    if (kind.compare(QLatin1String("xls"), Qt::CaseInsensitive) != 0)
        return false;
    // Remembered so the current folder can be put back after the dialog when restoreWorkingFolder
    // is set.
    const QString workingFolder = QDir::currentPath();
    // The dialog adds the extension itself, so its overwrite question is about the file
    // that is written.
    QString fileName = ui::FileDialog::getSaveFileName(
        parent, QString(), QString(), QStringLiteral("Microsoft Excel Belgesi(*.xlsx)"),
        QStringLiteral("xlsx"));
    bool written = false;
    if (!fileName.isEmpty() &&
        QFileInfo(fileName).suffix().compare(QLatin1String("xls"), Qt::CaseInsensitive) == 0) {
        // The workbook is of the newer kind; the dialog asked about the old name only.
        fileName += QLatin1Char('x');
        if (QFileInfo::exists(fileName) &&
            !ui::MessageBox::confirm(
                parent, QStringLiteral("\"%1\" dosyası zaten var. Üzerine yazılsın mı?")
                            .arg(QDir::toNativeSeparators(fileName))))
            fileName.clear();
    }
    if (!fileName.isEmpty()) {
        QString error;
        written = exportXlsx(parent, grid, fileName, &error);
        // An empty message (a cancel) shows nothing.
        if (!written && !error.isEmpty())
            ui::MessageBox::error(parent, error);
    }
    if (restoreWorkingFolder)
        QDir::setCurrent(workingFolder);
    return written;
}

} // namespace grid

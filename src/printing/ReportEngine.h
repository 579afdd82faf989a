#pragma once

#include <QDomDocument>
#include <QString>
#include <QStringList>

#include <QVariant>
#include <QVector>

#include <functional>
#include <memory>

#include "printing/DatasetSource.h"

class KReportDataSource;
class QPrinter;
class KReportPreRenderer;
class ORODocument;

namespace printing {

// One prepared document: its pages, and the text it shows for exports and tests.
// Each output (preview, print, PDF) needs a document of its own, since printing
// rescales the document it is given.
class PreparedReport
{
public:
    explicit PreparedReport(std::unique_ptr<KReportPreRenderer> renderer);
    ~PreparedReport();
    PreparedReport(const PreparedReport&) = delete;
    PreparedReport& operator=(const PreparedReport&) = delete;

    ORODocument* document() const;
    int pageCount() const;
    // The text boxes of a page, one line per row of text (top to bottom, left to
    // right, separated by tabs).
    QStringList pageLines(int page) const;
    // Every page's lines.
    QStringList lines() const;
    // Gives the printer the document's paper and orientation.
    void setUpPrinter(QPrinter& printer) const;

private:
    std::unique_ptr<KReportPreRenderer> m_renderer;
};

// The paper, orientation and margins a report's pages are laid out on.
struct PageSetup
{
    QString paper = QStringLiteral("A4"); // one of papers(), or what the template names
    bool landscape = false;
    double topMm = 10;
    double bottomMm = 10;
    double leftMm = 10;
    double rightMm = 10;

    // The paper sizes offered to the user.
    static QStringList papers();
    bool operator==(const PageSetup& o) const;
};

// The rows a report prints as plain values (numbers as numbers, dates as dates), for
// the spreadsheet export of the preview: column names, the picture format of each
// number column (",0.00 ;-,0.00 ", or empty) and the rows.
struct ReportTable
{
    QStringList names;
    QStringList pictures;
    QVector<QVector<QVariant>> rows;
};

// Loads a report template (KReport XML whatever the file is called, "1.fr3" too),
// prepares it over a data source and writes PDF. Errors come back as Turkish text
// naming the file, for the caller to show; the engine itself never opens a window
// and never waits for one.
class ReportEngine
{
public:
    using SourceFactory = std::function<KReportDataSource*()>;

    ReportEngine();
    // The usual start: the template loaded over the dataset's rows. A template that did
    // not load makes prepare() and writePdf() fail with the reason it did not:
    //     ReportEngine engine(file, dataset, options);
    //     if (!engine.writePdf(pdf)) ui::MessageBox::error(this, engine.error());
    ReportEngine(const QString& fileName, const db::Dataset& dataset, const Formats& options = {});
    ~ReportEngine();
    ReportEngine(const ReportEngine&) = delete;
    ReportEngine& operator=(const ReportEngine&) = delete;

    // Reads and checks the template: false with error() when it cannot be read, is no
    // report, or holds an expression that cannot run. A missing file loads an empty
    // report (A4 portrait, 10 mm margins): isMissing() and notice() then say so.
    bool load(const QString& fileName);
    // A template made by the program (a table's columns, say) standing in for fileName
    // until the user saves one there; false with error() when it is no report.
    bool loadContent(const QString& xml, const QString& fileName);
    // That made template while it stands in for the file, else empty.
    const QString& madeContent() const { return m_made; }
    bool isMissing() const { return m_missing; }
    // What the user should know about a template that did load (a missing file).
    const QString& notice() const { return m_notice; }
    // An empty report: A4 portrait with 10 mm margins.
    static QString emptyTemplate();
    bool isLoaded() const { return !m_root.isNull(); }
    const QString& fileName() const { return m_fileName; }

    // Where the rows of each run come from: the factory makes a new source per run
    // (the renderer deletes it). The dataset form copies the rows when a run starts.
    // A factory of the caller's own: the spreadsheet export then takes the texts its
    // sources give the report.
    // A new source over the same rows (null without one), for the designer; the caller
    // owns it.
    KReportDataSource* newSource() const { return m_factory ? m_factory() : nullptr; }
    void setSource(SourceFactory factory)
    {
        m_factory = std::move(factory);
        m_table = nullptr;
    }
    void setSource(const db::Dataset& dataset, const Formats& options = {});
    // A table the screen built (names and rows of values, a QImage for a picture).
    void setSource(const QStringList& names, const QVector<QVector<QVariant>>& rows,
                   const Formats& options = {});

    // The spreadsheet export's rows. The dataset form gives the dataset's rows (or its
    // current row) with the pictures of the columns' format items; other sources set
    // their own, or the export takes the texts the source gives the report.
    void setTable(std::function<ReportTable()> table) { m_table = std::move(table); }
    ReportTable table() const;

    // The page layout the template asks for, and one chosen for this run instead (the
    // template file stays as it is).
    PageSetup pageSetup() const;
    void setPageSetup(const PageSetup& setup);

    // Called every few hundred rows while a document is prepared, with the rows done
    // and the rows in all; returning false stops the run (prepare() then gives null
    // with wasCancelled() and no error).
    using Progress = std::function<bool(qint64 done, qint64 total)>;
    void setProgress(Progress progress) { m_progress = std::move(progress); }
    bool wasCancelled() const { return m_cancelled; }

    // A freshly prepared document, or null with error().
    std::unique_ptr<PreparedReport> prepare();
    // Prepares a document and prints it into a PDF file; false with error().
    bool writePdf(const QString& pdfFile);

    const QString& error() const { return m_error; }

    // Whether the report library's own resources are installed (without them it stops
    // the program with a window of its own); the message names what is missing.
    static bool checkInstallation(QString* message);

private:
    bool fail(const QString& message);
    // The template's expressions as "item: =expression"; with onlyBad those that do
    // not even parse, with the reason.
    QStringList expressions(bool onlyBad = false) const;
    QDomElement renderCopy() const;

    QString m_fileName;
    bool m_missing = false;
    bool m_cancelled = false;
    QString m_notice;
    QString m_made;
    std::function<ReportTable()> m_table;
    Progress m_progress;
    QDomDocument m_doc;
    QDomElement m_root;
    SourceFactory m_factory;
    QString m_error;
    QString m_loadError;
};

} // namespace printing

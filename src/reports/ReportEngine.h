#pragma once

#include <QDomDocument>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

#include "reports/DatasetSource.h"

class KReportDataSource;
class KReportPreRenderer;
class ORODocument;

namespace reports {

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

private:
    std::unique_ptr<KReportPreRenderer> m_renderer;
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
    ReportEngine(const QString& fileName, const db::Dataset& dataset,
                 const SourceOptions& options = {});
    ~ReportEngine();
    ReportEngine(const ReportEngine&) = delete;
    ReportEngine& operator=(const ReportEngine&) = delete;

    // Reads and checks the template: false with error() when it is missing, cannot be
    // read, is no report, or holds an expression that cannot run.
    bool load(const QString& fileName);
    bool isLoaded() const { return !m_root.isNull(); }
    const QString& fileName() const { return m_fileName; }

    // Where the rows of each run come from: the factory makes a new source per run
    // (the renderer deletes it). The dataset form copies the rows when a run starts.
    void setSource(SourceFactory factory) { m_factory = std::move(factory); }
    void setSource(const db::Dataset& dataset, const SourceOptions& options = {});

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
    QDomDocument m_doc;
    QDomElement m_root;
    SourceFactory m_factory;
    QString m_error;
    QString m_loadError;
};

} // namespace reports

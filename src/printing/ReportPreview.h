#pragma once

#include <QDialog>

#include <functional>
#include <memory>

#include "printing/Printing.h"
#include "printing/ReportEngine.h"

class KReportView;
class QLabel;
namespace data {
class InstallPaths;
}

class QLineEdit;
class QProgressDialog;
class QPushButton;

namespace printing {

// The modal preview of a report: the prepared pages with page moves and zoom, and
// printing and PDF output, each from a freshly prepared document.
//     ReportEngine engine(file, dataset, options);
//     ReportPreview preview(engine, this);
//     if (preview.prepare()) preview.exec();
class ReportPreview : public QDialog
{
    Q_OBJECT

public:
    explicit ReportPreview(ReportEngine& engine, QWidget* parent = nullptr);
    ~ReportPreview() override;

    // Prepares the document shown (busy cursor meanwhile); false after showing the
    // engine's error.
    bool prepare();

    int currentPage() const; // 1-based
    int pageCount() const;
    double zoom() const { return m_zoom; }
    QString pageText() const;
    // How much of the view's width the page takes at the present zoom.
    double fittedWidthShare() const;

    void firstPage();
    void previousPage();
    void nextPage();
    void lastPage();
    void fitWidth();
    void fitPage();
    void zoomIn();
    void zoomOut();
    void print();
    // Asks for a file name and writes the report there; false when cancelled or failed.
    bool savePdf();
    // "Excel'e Aktar": the report's rows through the grid kit's spreadsheet export.
    bool exportXlsx();

    // The other exports of "Dışa Aktar", each after a save dialog (false when cancelled
    // or failed, after a message):
    enum class Export
    {
        Csv,  // the report's data rows, ";" between fields, decimals with ","
        Html, // the pages as tables of their lines
        Png,  // one picture per page: name.png, or name-1.png, name-2.png, ...
        Odt,  // the pages as an OpenDocument text
        Text  // the pages' lines, a form feed between pages
    };
    bool exportAs(Export kind);
    // The same without the dialog; false with a Turkish reason in *error.
    bool writeExport(Export kind, const QString& fileName, QString* error);
    // The files the last PNG export wrote.
    const QStringList& writtenPictures() const { return m_pictures; }

    // "Tasarla": the template being previewed opened in the designer over the same rows;
    // once saved there, the preview is prepared again from it.
    void design();

    // "Bul": the next page from the current one (wrapping round) whose text holds the
    // text, in any letter case; false, after saying so, when none does.
    bool find(const QString& text);
    QLineEdit* findBox() const { return m_findBox; }

    // "E-posta": the report saved as PDF into the user's documents folder and handed to
    // the desktop's mail program as an attachment; where there is none, or it fails,
    // the user is told where the PDF was saved. Returns the PDF's path (empty when it
    // could not be written).
    QString email();
    // Test hook: the mail program to start (empty: xdg-email from the path).
    static void setMailProgram(const QString& program);
    // Test hook: the folder e-mailed PDFs are saved in (empty: the documents folder).
    static void setMailFolder(const QString& folder);

signals:
    // The mail program ended: whether it took the PDF.
    void mailHandedOver(bool ok);

public:
    // "Sayfa Yapısı": paper, orientation and margins for this preview and its outputs;
    // the document is prepared again.
    void pageSetup();
    // Prepares again under a page layout chosen by the caller (as the dialog does).
    bool applyPageSetup(const PageSetup& setup);

    // The document shown (tests read its text); null until prepare() succeeded.
    const PreparedReport* prepared() const { return m_prepared.get(); }
    // What the window tells about the template (a missing file), empty when nothing.
    QString noticeText() const;
    // How long preparing may take before a progress box shows (default 400 ms); whether
    // one showed during the last preparation.
    void setProgressAfter(int msecs) { m_progressAfter = msecs; }
    bool progressShown() const { return m_progressShown; }
    // Test hook: called with the progress box as it shows.
    static void setProgressHook(std::function<void(QProgressDialog*)> hook);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Fit
    {
        None,
        Width,
        Page
    };
    void setZoom(double zoom);
    void applyFit();
    void updatePageLabel();
    // A freshly prepared document with the progress in place; null when it failed
    // (error shown) or the user stopped it.
    std::unique_ptr<PreparedReport> prepareDocument();

    ReportEngine& m_engine;
    std::unique_ptr<PreparedReport> m_prepared;
    KReportView* m_view = nullptr;
    QLabel* m_pageLabel = nullptr;
    QLabel* m_notice = nullptr;
    QLineEdit* m_findBox = nullptr;
    QString m_lastFound; // text of the last search, to go on from the page after
    QStringList m_pictures;
    int m_progressAfter = 400;
    bool m_progressShown = false;
    QPushButton* m_first = nullptr;
    QPushButton* m_previous = nullptr;
    QPushButton* m_next = nullptr;
    QPushButton* m_last = nullptr;
    double m_zoom = 1.0;
    Fit m_fit = Fit::Width;
};

} // namespace printing

#pragma once

#include <QDialog>

#include <memory>

class KReportView;
class QLabel;
class QPushButton;

namespace reports {

class PreparedReport;
class ReportEngine;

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

    ReportEngine& m_engine;
    std::unique_ptr<PreparedReport> m_prepared;
    KReportView* m_view = nullptr;
    QLabel* m_pageLabel = nullptr;
    QPushButton* m_first = nullptr;
    QPushButton* m_previous = nullptr;
    QPushButton* m_next = nullptr;
    QPushButton* m_last = nullptr;
    double m_zoom = 1.0;
    Fit m_fit = Fit::Width;
};

} // namespace reports

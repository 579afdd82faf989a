#pragma once

#include <QDialog>
#include <QMap>

#include "db/Dataset.h"
#include "printing/Formats.h"
#include "screens/ReportFiguresSetup.h"

class QGroupBox;
class QPushButton;

namespace data {
class AppContext;
}

namespace screens {

class ReportBusy;
class FilterPanel;
class ReportReader;

// A report of one row of figures, made from a ReportFiguresSetup: the filter panel with
// "Sorgula" and "Kapat", and a group of read-only figure boxes in pairs with "Yazdır"
// and "Çıktı Tasarla" at its top right. A fixed-size window; Esc closes it.
//
// "Sorgula" checks the required values (the warning and the focus as declared), shows
// the values the panel gives at once, and reads the source off the window's thread on a
// connection of its own (ReportReader; a busy strip with "İptal" while it lasts). The
// first row read fills the figures, with those worked out from it; no row leaves them
// as they were, and a database error shows the error box and leaves them too.
//
// "Yazdır" fills the one-row print table from the figures and previews the template
// over it (nothing while the declared figure is empty); "Çıktı Tasarla" does the same
// filling and opens the template in the designer.
class ReportFiguresScreen : public QDialog
{
    Q_OBJECT
public:
    ReportFiguresScreen(const ReportFiguresSetup& setup, data::AppContext& ctx,
                        QWidget* parent = nullptr);
    ~ReportFiguresScreen() override;

    const ReportFiguresSetup& setup() const { return m_setup; }
    FilterPanel* filterPanel() const { return m_panel; }
    ReportBusy* busy() const { return m_busy; }
    QPushButton* sorgulaButton() const;
    QPushButton* kapatButton() const { return m_kapat; }
    QPushButton* yazdirButton() const { return m_yazdir; }
    QPushButton* tasarlaButton() const { return m_tasarla; }
    QGroupBox* resultsGroup() const { return m_results; }

    // The box of a figure, null for another name.
    QWidget* figureBox(const QString& field) const { return m_boxes.value(field); }
    // What that box shows while it does not have the focus (a number without the space
    // its picture may end in).
    QString figureText(const QString& field) const;
    QVariant figureValue(const QString& field) const;
    // The figure a print field takes its value from (its format prints it), or null.
    const ReportFigure* printFigure(const QString& printField) const;
    // The one-row table the template prints from, as the last print or design left it.
    const db::Dataset& printTable() const { return m_print; }
    // How its numbers print: each as the figure it comes from shows it.
    printing::Formats printFormats() const;
    bool isReading() const;

    // "Sorgula"; false when a required value was empty (the warning said so).
    bool query();
    void cancelRead();
    // "Yazdır" and "Çıktı Tasarla".
    void print();
    void design();

signals:
    // A read ended (figures in, no row, refused, or cancelled).
    void readEnded();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    // Shows the filled print table in the preview of the template, or in the designer.
    virtual void showPrint(const db::Dataset& table, bool design);

private:
    void buildResults();
    void readFinished();
    void fillPrintTable();
    const ReportFigure* figure(const QString& field) const;

    ReportFiguresSetup m_setup;
    data::AppContext& m_ctx;
    db::Dataset m_result; // the figures the boxes show, one row
    db::Dataset m_print;
    QVariantMap m_queried; // the panel's values of the read under way
    bool m_shownOnce = false;

    FilterPanel* m_panel = nullptr;
    ReportBusy* m_busy = nullptr;
    QPushButton* m_kapat = nullptr;
    QGroupBox* m_results = nullptr;
    QPushButton* m_yazdir = nullptr;
    QPushButton* m_tasarla = nullptr;
    QMap<QString, QWidget*> m_boxes;
    ReportReader* m_reader = nullptr;
};

} // namespace screens

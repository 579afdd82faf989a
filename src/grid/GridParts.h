#pragma once

#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QWidget>

namespace grid {

class DataGrid;
class DatasetModel;
class FilterStrip;

// The column headers of one band with the filter row under them.
class FilterHeader : public QHeaderView
{
    Q_OBJECT
public:
    FilterHeader(DataGrid* grid, QWidget* parent);

    void setSectionHeight(int pixels);
    void setFilterVisible(bool visible);
    bool isFilterVisible() const { return m_filterVisible; }
    int filterHeight() const;
    FilterStrip* strip() const { return m_strip; }
    QSize sizeHint() const override;

signals:
    // A header was dragged out of the header upwards (towards the group-by panel).
    void sectionDraggedOut(int logical);

protected:
    void updateGeometries() override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    DataGrid* m_grid;
    FilterStrip* m_strip;
    int m_sectionHeight = 0; // 0: from the captions
    bool m_filterVisible = true;
    int m_pressed = -1;
    QPoint m_pressPos;
};

// The filter row: shows the hint while empty, the typed texts under their columns,
// and opens a line edit under the column clicked.
class FilterStrip : public QWidget
{
    Q_OBJECT
public:
    FilterStrip(DataGrid* grid, FilterHeader* header);
    void setShowsHint(bool on) { m_showsHint = on; }
    void openEditor(int logical);
    QLineEdit* editor() const { return m_editor; }
    int editedColumn() const { return m_column; }
    // Follows the columns after a resize, move or scroll.
    void placeEditor();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QRect clearButtonRect() const;

    DataGrid* m_grid;
    FilterHeader* m_header;
    QLineEdit* m_editor;
    int m_column = -1;
    bool m_showsHint = false;
};

// Counts and sums under the columns of one band.
class FooterBar : public QWidget
{
    Q_OBJECT
public:
    FooterBar(DataGrid* grid, QHeaderView* header, QWidget* parent);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    DataGrid* m_grid;
    QHeaderView* m_header;
};

// Cells: merged repeats, editors for numbers in their format, dates and text.
// An editor left untouched writes nothing, so a number with more decimals than its
// format shows, or a moment with seconds, stays as stored. Typed text that is no
// number, date or time, or a number its field cannot hold, is refused with a message:
// Enter, Tab and leaving the editor keep it open for the user to correct, and a move
// that closes it anyway writes nothing.
class GridDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    GridDelegate(DatasetModel* model, QObject* parent);
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The value typed into a line editor of the column; false with the reason.
    bool readLine(const QLineEdit* line, int column, QVariant* value, QString* refusal) const;
    // The refusal for what the editor holds now; empty when it can be written.
    QString refusalFor(QWidget* editor) const;

    DatasetModel* m_model;
    // The editor and text last refused, so one refusal is said once.
    mutable QPointer<QWidget> m_refused;
    mutable QString m_refusedText;
    bool m_refusing = false;
};

// One band of the grid.
class GridView : public QTableView
{
    Q_OBJECT
public:
    GridView(DataGrid* grid, int band);
    FilterHeader* filterHeader() const { return m_header; }
    int band() const { return m_band; }
    // This band draws the captions of group rows.
    void setDrawsGroupCaptions(bool on) { m_groupCaptions = on; }
    // Width of the visible columns, for the fixed bands.
    int contentWidth() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool toggleGroupAt(const QPoint& pos, bool anywhere);

    DataGrid* m_grid;
    FilterHeader* m_header;
    int m_band;
    bool m_groupCaptions = false;
};

// The group-by panel above the grid: grouped fields as buttons; headers dropped here.
class GroupPanel : public QWidget
{
    Q_OBJECT
public:
    explicit GroupPanel(DataGrid* grid);
    void refresh();
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QVector<QRect> chipRects() const;
    DataGrid* m_grid;
};

} // namespace grid

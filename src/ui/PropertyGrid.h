#pragma once

#include <QColor>
#include <QPointer>
#include <QString>
#include <QVector>
#include <QWidget>

#include "db/Dataset.h"

class QGridLayout;
class QLabel;
class QScrollArea;

namespace ui {

// A vertical property grid over the current row of a dataset: one row per field,
// its caption on the left and its editor on the right, values in bold blue.
// Enter and Tab move to the next row, Shift+Tab to the previous one. The grid
// edits only the row that is current in the dataset and never moves to another
// one; a value is written into the dataset (setValue) when the editor accepts it:
// Enter, Tab, leaving the editor, or commitEditors().
class PropertyGrid : public QWidget
{
    Q_OBJECT
public:
    enum class Editor
    {
        Text,
        Password, // typed characters masked
        Memo,     // one line in the grid, a multi-line box drops down
        Phone,    // "(999)000-0000", the brackets and the hyphen stored with the digits
        ReadOnly  // shown only, cannot be focused
    };

    struct Row
    {
        QString caption;
        // Dataset field. A row without a field is not bound: its editor keeps what the
        // user typed (text()) and is emptied whenever the row of the dataset changes.
        QString field;
        Editor editor = Editor::Text;
        bool boldCaption = false;
        QColor captionColor; // invalid: the palette's text colour
        QString placeholder; // shown grey in an empty editor
    };

    explicit PropertyGrid(QWidget* parent = nullptr);

    void setDataset(db::Dataset* dataset);
    db::Dataset* dataset() const { return m_dataset; }

    // Replaces every row; returns nothing, rows are addressed by their position.
    void setRows(const QVector<Row>& rows);
    int rowCount() const { return m_rows.size(); }
    int rowOfField(const QString& field) const;

    void setHeaderWidth(int pixels);
    int headerWidth() const { return m_headerWidth; }

    // Focuses the row's editor with its text selected, ready for typing.
    void focusRow(int row);
    // The row whose editor has the focus, or -1.
    int focusedRow() const;

    // What the row's editor shows (for an unbound row: what was typed).
    QString text(int row) const;
    // Puts text into the row's editor as if typed, and accepts it.
    void setText(int row, const QString& text);
    // The editor widget of a row (tests and screenshots).
    QWidget* editorWidget(int row) const;

    // Writes the values of the editors into the dataset (only those that changed). False
    // when a row was refused (a text longer than its field: the message is shown, the
    // editor keeps the text and the dataset its value).
    bool commitEditors();
    // Reads every bound row from the dataset again and empties the unbound ones.
    void reload();

signals:
    // A row's value was accepted (after it was written into the dataset for a bound row).
    void valueAccepted(int row);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct RowWidgets
    {
        QLabel* caption = nullptr;
        QWidget* editor = nullptr;
    };

    QWidget* makeEditor(int row);
    bool accept(int row);
    // Drops down the notes box of a memo row; typed is added to its end.
    void openMemo(int row, const QString& typed);
    // Focuses the next editable row in the direction of step; false when there is none.
    bool moveFocus(int from, int step);
    void loadRow(int row);
    QString datasetText(int row) const;
    bool editable(int row) const;
    int rowOfEditor(const QObject* object) const;
    void clearRows();

    QPointer<db::Dataset> m_dataset;
    QVector<Row> m_rows;
    QVector<RowWidgets> m_widgets;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_body = nullptr;
    QGridLayout* m_layout = nullptr;
    int m_headerWidth = 110;
    bool m_loading = false;
    bool m_refusing = false; // a refusal's message is up
};

} // namespace ui

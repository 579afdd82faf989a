#pragma once

#include <QString>
#include <QVector>

class QGridLayout;
class QLabel;
class QWidget;

namespace screens {

// The fields of an entry window as rows of a caption and its editor: the caption right
// in its column (at the top beside a memo) and the buddy of the editor, the editor in
// the next column with whatever the window puts beside it. The layout goes to the
// window's finish().
class CaptionRows
{
public:
    explicit CaptionRows(QWidget* window, int horizontalSpacing = 8);

    // The editor at its own width, left in its column, the widgets beside it after it.
    QLabel* add(const QString& caption, QWidget* editor, const QVector<QWidget*>& beside = {});
    // The editor over the whole width of its column (and, a memo, the height of its row).
    QLabel* addWide(const QString& caption, QWidget* editor);

    QGridLayout* layout() const { return m_grid; }
    int rowCount() const { return m_row; }

private:
    QLabel* caption(const QString& text, QWidget* editor);

    QWidget* m_window;
    QGridLayout* m_grid;
    int m_row = 0;
};

} // namespace screens

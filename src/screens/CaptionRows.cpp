/*
 * Lays out an entry window's fields on a two-column grid, a caption in column 0 and its editor in
 * column 1. Each add or addWide uses the current row and then moves to the next one. The labels
 * belong to the window, while the grid stays unattached until the window installs layout().
 */
#include "screens/CaptionRows.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>

namespace screens {

CaptionRows::CaptionRows(QWidget* window, int horizontalSpacing)
    : m_window(window), m_grid(new QGridLayout)
{
    m_grid->setHorizontalSpacing(horizontalSpacing);
    m_grid->setVerticalSpacing(6);
    // Column 1 takes all extra width, so captions keep their natural width.
    m_grid->setColumnStretch(1, 1);
}

QLabel* CaptionRows::caption(const QString& text, QWidget* editor)
{
    auto* label = new QLabel(text, m_window);
    label->setBuddy(editor);
    // A memo's caption stands by its first line.
    const bool memo = qobject_cast<QPlainTextEdit*>(editor) != nullptr;
    label->setAlignment(Qt::AlignRight | (memo ? Qt::AlignTop : Qt::AlignVCenter));
    m_grid->addWidget(label, m_row, 0);
    return label;
}

QLabel* CaptionRows::add(const QString& text, QWidget* editor, const QVector<QWidget*>& beside)
{
    QLabel* label = caption(text, editor);
    if (beside.isEmpty()) {
        // Left-aligned, the editor keeps its own width instead of filling the column.
        m_grid->addWidget(editor, m_row, 1, Qt::AlignLeft | Qt::AlignVCenter);
    } else {
        auto* line = new QHBoxLayout;
        line->setSpacing(4);
        line->addWidget(editor);
        for (QWidget* w : beside)
            line->addWidget(w);
        // The trailing stretch keeps the editor and the widgets beside it packed to the left.
        line->addStretch();
        m_grid->addLayout(line, m_row, 1);
    }
    ++m_row;
    return label;
}

QLabel* CaptionRows::addWide(const QString& text, QWidget* editor)
{
    QLabel* label = caption(text, editor);
    m_grid->addWidget(editor, m_row, 1);
    // A memo's row takes the extra height, so the memo grows with the window.
    if (qobject_cast<QPlainTextEdit*>(editor))
        m_grid->setRowStretch(m_row, 1);
    ++m_row;
    return label;
}

} // namespace screens

/*
 * Draws a horizontal header whose lines come from a PivotModel's header paths. Each section asks
 * the model for its path and paints one slice per line, while cellRect widens a line's cell over
 * the visible neighbours the model says share it, so the slices join into one cell with centred
 * text. The height is headerLevels() lines of lineHeight() each. Without a PivotModel, painting
 * and sizing fall back to QHeaderView and the cell queries return empty results.
 */
#include "grid/PivotHeader.h"

#include <QPainter>
#include <QStyleOptionHeader>

#include "grid/PivotModel.h"

namespace grid {

PivotHeader::PivotHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent)
{
    setSectionsClickable(false);
    setHighlightSections(false);
    setDefaultAlignment(Qt::AlignCenter);
    // A resized column moves the middle of every cell spanning it.
    connect(this, &QHeaderView::sectionResized, this, [this] { viewport()->update(); });
}

const PivotModel* PivotHeader::pivot() const
{
    return qobject_cast<const PivotModel*>(model());
}

int PivotHeader::lineHeight() const
{
    // Eight pixels of padding over the font height: with a font 16 pixels high and 3 header
    // levels, the header is 72 pixels tall.
    return fontMetrics().height() + 8;
}

QSize PivotHeader::sizeHint() const
{
    QSize size = QHeaderView::sizeHint();
    if (const PivotModel* m = pivot())
        size.setHeight(m->headerLevels() * lineHeight());
    return size;
}

QSize PivotHeader::sectionSizeFromContents(int logical) const
{
    const PivotModel* m = pivot();
    if (!m)
        return QHeaderView::sectionSizeFromContents(logical);
    const QStringList path = m->headerPath(logical);
    // Only the lowest line belongs to the column alone; the others are shared.
    const QString own = path.isEmpty() ? QString() : path.last();
    // Sixteen pixels of margin around the lowest text: a caption 40 pixels wide asks for a section
    // 56 wide.
    return QSize(fontMetrics().horizontalAdvance(own) + 16, m->headerLevels() * lineHeight());
}

QString PivotHeader::cellText(int logical, int level) const
{
    const PivotModel* m = pivot();
    if (!m)
        return QString();
    const QStringList path = m->headerPath(logical);
    if (path.isEmpty())
        return QString();
    // Past the end of a short path the last text repeats; a key column's path ["Plaka"] answers
    // "Plaka" on every level.
    return path.value(std::min(level, int(path.size()) - 1));
}

QRect PivotHeader::cellRect(int logical, int level) const
{
    const PivotModel* m = pivot();
    if (!m || logical < 0 || logical >= count())
        return QRect();
    const int levels = m->headerLevels();
    const int pathLength = m->headerPath(logical).size();
    if (pathLength == 0)
        return QRect();
    // The line height is the header's height split evenly, and a path's last text reaches the
    // bottom. With height 72 and 3 levels, a one-text key column's cell at level 0 runs from 0 to
    // 72.
    level = std::min(level, pathLength - 1);
    const int line = height() / levels;
    const int top = level * line;
    const int bottom = level == pathLength - 1 ? height() : (level + 1) * line;

    // The visible neighbours sharing the cell, on both sides.
    const int visual = visualIndex(logical);
    int first = logical;
    int last = logical;
    // Walks outward by visual index. Hidden sections are skipped without ending the run, so a cell
    // spans over hidden columns; the first visible neighbour that does not share the cell stops
    // it.
    for (int v = visual - 1; v >= 0; --v) {
        const int other = logicalIndex(v);
        if (isSectionHidden(other))
            continue;
        if (!m->sharesHeaderCell(other, logical, level))
            break;
        first = other;
    }
    for (int v = visual + 1; v < count(); ++v) {
        const int other = logicalIndex(v);
        if (isSectionHidden(other))
            continue;
        if (!m->sharesHeaderCell(other, logical, level))
            break;
        last = other;
    }
    // These are viewport positions, so the rectangle follows horizontal scrolling and may reach
    // beyond this section's own rect.
    const int left = sectionViewportPosition(first);
    const int right = sectionViewportPosition(last) + sectionSize(last);
    return QRect(left, top, right - left, bottom - top);
}

void PivotHeader::paintSection(QPainter* painter, const QRect& rect, int logical) const
{
    const PivotModel* m = pivot();
    if (!m) {
        QHeaderView::paintSection(painter, rect, logical);
        return;
    }
    const QStringList path = m->headerPath(logical);
    // Each section paints its own slice of every cell above it; the slices of a shared
    // cell make one cell with its text in the middle of the whole.
    for (int level = 0; level < path.size(); ++level) {
        const QRect cell = cellRect(logical, level);
        QStyleOptionHeader option;
        initStyleOption(&option);
        option.rect = cell;
        option.section = logical;
        option.text = path[level];
        option.textAlignment = Qt::AlignCenter;
        option.position = QStyleOptionHeader::Middle;
        option.orientation = Qt::Horizontal;
        painter->save();
        // The style draws the whole cell, but the clip keeps each section to its own columns on
        // the cell's lines. The neighbours' slices then line up into one cell, and the text stays
        // centred over the whole span.
        painter->setClipRect(
            rect.intersected(QRect(rect.left(), cell.top(), rect.width(), cell.height())));
        style()->drawControl(QStyle::CE_Header, &option, painter, this);
        painter->restore();
    }
}

} // namespace grid

#pragma once

#include <QHeaderView>

namespace grid {

class PivotModel;

// The column headers of a pivot grid in nested lines: the outer key over all the columns
// it holds (a year over its months), the inner keys beneath, the row fields' captions
// and "Toplam" standing over every line. Works over a PivotModel only.
class PivotHeader : public QHeaderView
{
    Q_OBJECT
public:
    explicit PivotHeader(QWidget* parent = nullptr);

    // Where the header cell of a column on a line lies (viewport coordinates); a cell
    // spans the neighbouring visible columns that share it.
    QRect cellRect(int logical, int level) const;
    // Its text; the text of the cell above where a column's path ends higher up.
    QString cellText(int logical, int level) const;

    QSize sizeHint() const override;

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logical) const override;
    QSize sectionSizeFromContents(int logical) const override;

private:
    const PivotModel* pivot() const;
    int lineHeight() const;
};

} // namespace grid

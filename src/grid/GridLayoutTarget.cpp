/*
 * Derives view orders from each column's stored layout: columns are sorted by position, and the
 * visible ones are then filtered out in that same order.
 */
#include "grid/GridLayoutTarget.h"

#include <algorithm>

namespace grid {

QVector<int> GridLayoutTarget::columnsInViewOrder() const
{
    const int n = layoutColumnCount();
    QVector<int> order(n);
    QVector<int> position(n);
    for (int c = 0; c < n; ++c) {
        order[c] = c;
        position[c] = columnLayout(c).position;
    }
    // A stable sort keeps equal positions in logical order; for example, positions {2,0,1} give
    // the order {1,2,0}.
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return position[a] < position[b]; });
    return order;
}

QVector<int> GridLayoutTarget::visibleColumnsInViewOrder() const
{
    QVector<int> visible;
    for (int c : columnsInViewOrder()) {
        if (columnLayout(c).visible)
            visible.append(c);
    }
    return visible;
}

} // namespace grid

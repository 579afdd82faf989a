/*
 * A modal check list that shows or hides the columns of one grid, chosen through a registry shared
 * by the whole process. Screens register a GridLayoutTarget under a number and set the current
 * target number. Each time the dialog is shown, fill() lists that grid's columns in view order,
 * sets each check box from the column's visibility and records each item's column in m_columns.
 * Every tick then reaches ticked(), which looks the grid up again and sets that column's
 * visibility at once. m_filling stops the check states set during filling from being written back
 * to the grid.
 */
#include "grid/TFrm_Kolon_Ayarla.h"

#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "grid/GridLayoutTarget.h"

namespace grid {

namespace {

// One registry for every chooser: the current target number and the grid behind each number. Each
// number holds one grid, and a later registration replaces an earlier one.
struct Registry
{
    int target = 0;
    QHash<int, GridLayoutTarget*> grids;
};

Registry& registry()
{
    // A function-local static, created on first use and shared by all callers.
    static Registry r;
    return r;
}

} // namespace

TFrm_Kolon_Ayarla::TFrm_Kolon_Ayarla(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Kolon Gizle/Göster"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    setSizeGripEnabled(true);
    resize(260, 360);

    auto* bar = new QFrame(this);
    bar->setObjectName(QStringLiteral("KolonAyarBar"));
    bar->setAutoFillBackground(true);
    QPalette p = bar->palette();
    p.setColor(QPalette::Window, QColor(0x3C, 0x41, 0x4B));
    p.setColor(QPalette::WindowText, QColor(0xF0, 0xF0, 0xF0));
    bar->setPalette(p);
    auto* label = new QLabel(QStringLiteral("Göstermek istediğiniz kolonu seçiniz. \n"
                                            "Gizlemek için seçimi kaldırınız."),
                             bar);
    label->setPalette(p);
    m_kapat = new QPushButton(QStringLiteral("Kapat"), bar);
    // Kept from becoming the dialog's auto-default button, so focus on the bar does not make Enter
    // press Kapat.
    m_kapat->setAutoDefault(false);
    m_kapat->setMinimumHeight(24);
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(6, 4, 6, 4);
    barLayout->addWidget(label, 1);
    barLayout->addWidget(m_kapat, 0, Qt::AlignVCenter);

    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("KolonListesi"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(m_list, 1);

    connect(m_kapat, &QPushButton::clicked, this, &QDialog::close);
    // itemChanged also fires for the check states that fill() sets, which is why ticked() checks
    // m_filling.
    connect(m_list, &QListWidget::itemChanged, this, &TFrm_Kolon_Ayarla::ticked);
}

void TFrm_Kolon_Ayarla::setTarget(int target)
{
    registry().target = target;
}

int TFrm_Kolon_Ayarla::target()
{
    return registry().target;
}

void TFrm_Kolon_Ayarla::registerGrid(int target, GridLayoutTarget* grid)
{
    registry().grids.insert(target, grid);
}

void TFrm_Kolon_Ayarla::unregisterGrid(int target, GridLayoutTarget* grid)
{
    // The entry is removed only while the number still maps to this grid. If a newer screen has
    // registered the same number, a departing older screen leaves the newer grid in place.
    if (registry().grids.value(target) == grid)
        registry().grids.remove(target);
}

GridLayoutTarget* TFrm_Kolon_Ayarla::gridFor(int target)
{
    return registry().grids.value(target);
}

void TFrm_Kolon_Ayarla::Run(QWidget* parent)
{
    // The dialog lives on the stack: exec() blocks until it closes, and it is destroyed on return.
    TFrm_Kolon_Ayarla chooser(parent);
    chooser.exec();
}

void TFrm_Kolon_Ayarla::showEvent(QShowEvent* event)
{
    // Centred over the parent's top-level window, not over the parent widget itself. Without a
    // parent it stays where Qt places it.
    if (QWidget* over = parentWidget() ? parentWidget()->window() : nullptr)
        move(over->frameGeometry().center() - rect().center());
    // Refilled on every show, so the list reflects the grid's columns as they stand now.
    fill();
    QDialog::showEvent(event);
}

void TFrm_Kolon_Ayarla::fill()
{
    m_filling = true;
    m_list->clear();
    m_columns.clear();
    // When no grid is registered under the current target, the list stays empty.
    if (GridLayoutTarget* grid = gridFor(target())) {
        for (int column : grid->columnsInViewOrder()) {
            auto* item = new QListWidgetItem(grid->layoutColumnCaption(column), m_list);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
            // setCheckState emits itemChanged here, and m_filling makes ticked() ignore it.
            item->setCheckState(grid->columnLayout(column).visible ? Qt::Checked : Qt::Unchecked);
            m_columns.append(column);
        }
    }
    if (m_list->count() > 0)
        m_list->setCurrentRow(0);
    m_list->setFocus();
    m_filling = false;
}

void TFrm_Kolon_Ayarla::ticked(QListWidgetItem* item)
{
    if (m_filling)
        return;
    GridLayoutTarget* grid = gridFor(target());
    const int i = m_list->row(item);
    // The row must have a recorded column, and that column must still be below the grid's column
    // count, because the grid may have lost columns since fill().
    if (grid && i >= 0 && i < m_columns.size() && m_columns[i] < grid->layoutColumnCount())
        grid->setLayoutColumnVisible(m_columns[i], item->checkState() == Qt::Checked);
}

} // namespace grid

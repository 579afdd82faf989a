#pragma once

#include <QIcon>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <QVector>

#include <optional>

#include "charts/ChartDeclaration.h"
#include "grid/GridColumn.h"
#include "grid/PivotDeclaration.h"
#include "screens/FilterPanel.h"

namespace screens {

// Where a report's rows come from: a select, or a selectable procedure whose arguments
// are named parameters (the filter panel's values, dates as dates). The conditions of the
// filled filters follow "where 1=1", then the order.
struct ReportSource
{
    QString select;  // up to the conditions: "select ... from ... where 1=1"
    QString orderBy; // "order by tarih, plaka", or empty
    // Values the declaration fixes, beside the panel's.
    QVariantMap params;

    static ReportSource query(const QString& select, const QString& orderBy = QString());
    // "select * from NAME(:A, :B) where 1=1"
    static ReportSource procedure(const QString& name, const QStringList& arguments,
                                  const QString& orderBy = QString());

    // The statement with these conditions (each line starting " and").
    QString statement(const QString& conditions) const;
};

// A report reads every row its filters let through: its panel has no record-count choice.
FilterPanelSetup reportPanel(FilterPanelSetup setup);

// The values the user must fill before a query (by their parameter names), and what he
// is told when one is empty: the focus goes to `focus`, or to the first empty one.
struct ReportRequired
{
    QStringList names;
    QString warning = QStringLiteral("Tarih Aralığını Belirtiniz !");
    QString focus; // the editor to focus, by its value's name; empty: the first empty

    // True when every value is filled; else the warning (caption "Uyarı") and the focus.
    bool check(QWidget* screen, const FilterPanel& panel) const;
};

// A report screen of many rows, declared: its looks, its filter panel, its source and
// the banded grid's columns (the summed ones declared so; a ratio is never summed, its
// sum means nothing), the grid's extras and what it prints.
struct ReportSetup
{
    QString caption; // the window title
    QString heading; // the title strip, in capitals
    QIcon headingIcon;
    FilterPanelSetup filters; // see reportPanel()
    ReportRequired required;
    ReportSource source;

    QVector<grid::GridColumn> columns;
    bool footer = true;
    bool groupPanel = false;
    // The saved grid layout's file (LayoutStore::filePath), empty for none.
    QString layoutFile;
    // The column chooser's target number (the screen declares it), 0 for no "Kolon Gizle/Göster".
    int columnChooser = 0;
    bool excel = true;

    // "Yazdır": a template made from the columns the grid shows, under this report
    // name (a template the user saved under it in Rapor wins); empty for no "Yazdır".
    QString printName;
    QString printTitle; // the printed heading; the heading when empty
    // "Çıktı Tasarla" beside it: the template (the saved one, else the made one) in the
    // designer, saved under the report name.
    bool printDesign = false;

    // A chart beside the grid, drawn from the rows the grid shows in its order and
    // following its filter; printed with the table.
    std::optional<charts::ChartDeclaration> chart;

    // A pivot instead of the banded grid: the source's select is then what the pivot
    // groups (a table or a select), with these conditions and those of the panel's filled
    // filters; the columns, footers and chooser above are not used.
    std::optional<grid::PivotDeclaration> pivot;
    QStringList pivotConditions; // "TARIH between :F_BASLANGIC and :F_BITIS"
};

} // namespace screens

/*
 * Builds report sources and their statements, narrows a filter panel setup for reports, and checks
 * the required filter values. A procedure source becomes a plain select over the procedure, and
 * statement() puts the filled conditions and then the order below that select.
 */
#include "screens/ReportSetup.h"

#include "ui/DateBox.h"
#include "ui/MessageBox.h"

namespace screens {

ReportSource ReportSource::query(const QString& select, const QString& orderBy)
{
    ReportSource s;
    s.select = select;
    s.orderBy = orderBy;
    return s;
}

ReportSource ReportSource::procedure(const QString& name, const QStringList& arguments,
                                     const QString& orderBy)
{
    // Each argument gets a colon, so arguments A and B give "select * from NAME(:A, :B) where
    // 1=1".
    QStringList named;
    for (const QString& a : arguments)
        named.append(QLatin1Char(':') + a);
    return query(QStringLiteral("select * from %1(%2) where 1=1")
                     .arg(name, named.join(QStringLiteral(", "))),
                 orderBy);
}

QString ReportSource::statement(const QString& conditions) const
{
    QString sql = select;
    // Blank conditions add nothing, so no empty line follows the select.
    if (!conditions.trimmed().isEmpty())
        sql += QLatin1Char('\n') + conditions.trimmed();
    if (!orderBy.isEmpty())
        sql += QLatin1Char('\n') + orderBy;
    return sql;
}

FilterPanelSetup reportPanel(FilterPanelSetup setup)
{
    setup.countChoice = false;
    return setup;
}

bool ReportRequired::check(QWidget* screen, const FilterPanel& panel) const
{
    const QVariantMap values = panel.values();
    QString empty;
    // A name counts as filled when the panel's values hold it at all; only the first missing name
    // is kept.
    for (const QString& name : names)
        if (!values.contains(name)) {
            empty = name;
            break;
        }
    if (empty.isEmpty())
        return true;
    ui::MessageBox::warning(screen, warning);
    const QString target = focus.isEmpty() ? empty : focus;
    const PanelPeriod& period = panel.setup().period;
    // The period's start and end names go to the panel's date boxes, any other name to its editor,
    // which may be null.
    QWidget* editor = target == period.startName ? panel.startBox()
                      : target == period.endName ? panel.endBox()
                                                 : panel.editor(target);
    if (editor)
        editor->setFocus();
    return false;
}

} // namespace screens

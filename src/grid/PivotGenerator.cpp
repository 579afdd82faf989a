/*
 * Turns a PivotDeclaration and a PivotSource into one grouped select and reads its rows. statement
 * checks every name that becomes statement text: field names and a table name must pass
 * isIdentifier, and a select source is wrapped as a derived table. Conditions are copied as
 * declared, and every value stays a parameter. read binds the source's parameters by name without
 * regard to case, runs the query and copies each row into PivotRows, nulls as invalid QVariants.
 * rowsOf makes the same copy from a RowStore another reader filled.
 */
#include "grid/PivotGenerator.h"

#include <QRegularExpression>

#include <stdexcept>

#include "db/DbError.h"
#include "db/Query.h"
#include "db/RowStore.h"

namespace grid {

namespace {

bool isIdentifier(const QString& name)
{
    // A letter first, then at most 62 letters, digits, "_" or "$", so "LITRE" passes while
    // "sum(x)" or "A B" are refused.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z][A-Za-z0-9_$]{0,62}$"));
    return plain.match(name).hasMatch();
}

void refuse(const QString& why)
{
    throw std::invalid_argument(why.toStdString());
}

} // namespace

PivotGenerator::PivotGenerator(PivotDeclaration declaration) : m_declaration(std::move(declaration))
{
}

QString PivotGenerator::statement(const PivotSource& source) const
{
    const PivotDeclaration& d = m_declaration;
    if (d.values.isEmpty())
        refuse(QStringLiteral("A pivot sums at least one value."));
    const QString from = source.from.trimmed();
    if (from.isEmpty())
        refuse(QStringLiteral("A pivot needs a source."));

    const QStringList keys = d.rowFields + d.columnFields;
    QStringList selected;
    QStringList grouped;
    QStringList ordered;
    for (const QString& field : keys) {
        if (!isIdentifier(field))
            refuse(QStringLiteral("Not a field name: %1").arg(field));
        const QString expr = d.expression(field);
        // The alias is the upper-case field name, so the rows read name their fields as PivotRows
        // says, whatever the expression is.
        selected << QStringLiteral("%1 as %2").arg(expr, field.toUpper());
        grouped << expr;
        // Ordering goes by select-list position; with rowFields {PLAKA} and columnFields {YIL, AY}
        // it becomes "order by 1, 2, 3", so the key fields sort outer first.
        ordered << QString::number(selected.size());
    }
    for (const PivotValue& v : d.values) {
        if (!isIdentifier(v.field))
            refuse(QStringLiteral("Not a field name: %1").arg(v.field));
        selected << QStringLiteral("sum(%1) as %2").arg(d.expression(v.field), v.field.toUpper());
    }

    // A select is read as a derived table, so the field expressions and conditions
    // name its columns as they would a table's.
    const bool isSelect = from.startsWith(QLatin1String("select"), Qt::CaseInsensitive) &&
                          (from.size() == 6 || from.at(6).isSpace());
    if (!isSelect && !isIdentifier(from))
        refuse(QStringLiteral("Not a table name: %1").arg(from));
    QString sql = QStringLiteral("select ") + selected.join(QLatin1String(", ")) +
                  QStringLiteral("\nfrom ") +
                  (isSelect ? QStringLiteral("(%1) SOURCE").arg(from) : from);
    QStringList conditions;
    for (const QString& c : source.conditions)
        if (!c.trimmed().isEmpty())
            conditions << QLatin1Char('(') + c.trimmed() + QLatin1Char(')');
    if (!conditions.isEmpty())
        sql += QStringLiteral("\nwhere ") + conditions.join(QLatin1String("\n  and "));
    // With no row or column fields the sums cover the whole source in one row, and no group by or
    // order by is written.
    if (!grouped.isEmpty()) {
        sql += QStringLiteral("\ngroup by ") + grouped.join(QLatin1String(", "));
        sql += QStringLiteral("\norder by ") + ordered.join(QLatin1String(", "));
    }
    return sql;
}

PivotRows PivotGenerator::read(db::Transaction& transaction, const PivotSource& source) const
{
    db::Query q(transaction, statement(source));
    for (const QString& name : q.paramNames()) {
        bool given = false;
        for (auto it = source.parameters.begin(); it != source.parameters.end(); ++it) {
            // The statement's parameter name is matched against the source's names ignoring case;
            // the first match in map order is bound. Parameters the source gives but the statement
            // does not use are never looked at.
            if (it.key().compare(name, Qt::CaseInsensitive) == 0) {
                q.setParam(name, it.value());
                given = true;
                break;
            }
        }
        if (!given)
            throw db::DbError::usage(
                QStringLiteral("\"%1\" parametresinin değeri verilmedi.").arg(name));
    }
    q.execute();

    PivotRows result;
    for (int i = 0; i < q.fieldCount(); ++i)
        result.fields << q.field(i).name;
    while (q.next()) {
        QVector<QVariant> row(q.fieldCount());
        for (int i = 0; i < q.fieldCount(); ++i)
            row[i] = q.isNull(i) ? QVariant() : q.value(i);
        result.rows.append(std::move(row));
    }
    return result;
}

PivotRows PivotGenerator::rowsOf(const db::RowStore& store)
{
    PivotRows result;
    for (const db::FieldInfo& f : store.fields())
        result.fields << f.name;
    result.rows.reserve(store.rowCount());
    for (int r = 0; r < store.rowCount(); ++r) {
        QVector<QVariant> row(store.columnCount());
        for (int c = 0; c < store.columnCount(); ++c)
            row[c] = store.isNull(r, c) ? QVariant() : store.value(r, c);
        result.rows.append(std::move(row));
    }
    return result;
}

QString PivotGenerator::monthNameExpression(const QString& dateExpression)
{
    QString sql = QStringLiteral("case extract(month from %1)").arg(dateExpression);
    for (int m = 1; m <= 12; ++m)
        sql += QStringLiteral(" when %1 then '%2'").arg(m).arg(monthName(m));
    return sql + QStringLiteral(" end");
}

} // namespace grid

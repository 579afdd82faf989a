#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <QVector>

#include "grid/PivotDeclaration.h"

namespace db {
class RowStore;
class Transaction;
} // namespace db

namespace grid {

// Where a pivot's figures come from.
struct PivotSource
{
    // A table ("AKARYAKIT_CIKIS") or a select statement, which is read as a derived table.
    QString from;
    // Conditions over the source's columns, each an SQL condition the screen declares
    // ("TARIH between :BAS and :BIT"); all must hold. Outside input never goes here,
    // only into the parameters.
    QStringList conditions;
    // The named parameters of the source and the conditions, by name without ":";
    // dates as QDate. Ones the statement does not use are left out.
    QVariantMap parameters;
};

// Rows as the grouped query returns them: one per combination of the row and column
// fields that has rows in the source, with the summed values ("long" rows). Fields
// are the declaration's names, upper case.
struct PivotRows
{
    QStringList fields;
    QVector<QVector<QVariant>> rows;
};

// The query that fills a pivot:
//   select <row fields>, <column fields>, sum(<value>) ... from <source>
//   where <conditions> group by <row fields>, <column fields> order by ...
// Only the declared field expressions, the declared source and its declared conditions
// become statement text; every value the user chose is a parameter.
class PivotGenerator
{
public:
    explicit PivotGenerator(PivotDeclaration declaration);

    const PivotDeclaration& declaration() const { return m_declaration; }

    // The statement's text. Throws std::invalid_argument for a declaration that cannot
    // make one (no value, a field name that is not a plain identifier, no source).
    QString statement(const PivotSource& source) const;

    // Runs the statement in the transaction and reads its rows. A parameter the statement
    // uses but the source does not give is an error (db::DbError), as is any error of the
    // engine.
    PivotRows read(db::Transaction& transaction, const PivotSource& source) const;

    // The same rows out of a store another reader filled with statement()'s rows (a read
    // off the window's thread).
    static PivotRows rowsOf(const db::RowStore& store);

    // The server-side month name of a date ("case extract(month from TARIH) when 1 then
    // 'Ocak' ... end"), for declarations that show it as a column level of its own.
    static QString monthNameExpression(const QString& dateExpression);

private:
    PivotDeclaration m_declaration;
};

} // namespace grid

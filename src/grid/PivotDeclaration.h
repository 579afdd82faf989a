#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <functional>

namespace data {
class FormatItem;
}

namespace grid {

// A figure a pivot sums into its cells.
struct PivotValue
{
    QString field;   // its name in the rows that fill the pivot ("LITRE")
    QString caption; // "Litre"
    QString picture; // number picture (data::pictures, ",0 LT ;-,0 "), empty for plain numbers
    const data::FormatItem* format = nullptr; // shared number format, wins over the picture
};

// What a pivot report asks for: the fields down the left, the fields across the top
// nested in levels (outer first: YIL, then AYSAYISAL), the figures summed where they
// meet, with totals at the right, at the bottom and a grand total. A report is this
// declaration plus a source (see PivotGenerator); the grid does the rest. For example
// the litres issued per vehicle and month of a year:
//
//   PivotDeclaration d;
//   d.rowFields = {"ARACPLAKANO"};
//   d.columnFields = {"YIL", "AYSAYISAL", "AYLAR"};
//   d.values = {{"LITRE", "Litre", data::pictures::Whole}};
//   d.expressions = {{"YIL", "extract(year from TARIH)"}, ..., {"LITRE", "ALINANLITRE"}};
struct PivotDeclaration
{
    QStringList rowFields;      // one row per distinct combination, outer first
    QStringList columnFields;   // levels of the column headers, outer first
    QVector<PivotValue> values; // summed
    QString layoutName;         // saved layout file under Ayarlar ("AylikDagilim"), empty for none
    // How a key reads in a header (AYSAYISAL 1 -> "Ocak"); optional. An empty function
    // or an empty answer gives the key's own text (numbers plain, dates dd.MM.yyyy).
    std::function<QString(const QString& field, const QVariant& key)> keyText;

    // The SQL expression of a field over the source, for the generator
    // ({"YIL", "extract(year from TARIH)"}, {"LITRE", "ALINANLITRE"}); a field without one
    // is the source's column of that name. Values are summed by the generator: give the
    // expression of one row's figure, not its sum.
    QHash<QString, QString> expressions;
    // The header of a row field's column ("Plaka"); the field's name where none is given.
    QHash<QString, QString> captions;

    // The caption of a row field as the header shows it.
    QString caption(const QString& field) const;
    // A key as the headers show it.
    QString textOf(const QString& field, const QVariant& key) const;
    // The field's SQL expression: the declared one, else the field's name.
    QString expression(const QString& field) const;
};

// The Turkish name of a month, 1 "Ocak" ... 12 "Aralık"; empty outside 1..12.
QString monthName(int month);

} // namespace grid

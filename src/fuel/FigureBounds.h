#pragma once

#include <QString>
#include <QVariant>

#include <stdexcept>

namespace data {
class CompanyModule;
}
namespace db {
class Dataset;
}

namespace fuel {

// The bounds of the general settings on what one movement may hold: no real issue,
// purchase or transfer comes near them, and what lies beyond would make an amount, a
// pump counter or a report's sum overflow. An empty bound (a database upgraded from
// before the bounds) reads as its default.
struct FigureBounds
{
    static constexpr double kDefaultLitres = 100000;
    static constexpr double kDefaultPrice = 10000;
    double litres = kDefaultLitres; // AZAMI_LITRE: litres of one issue, purchase or transfer
    double price = kDefaultPrice;   // AZAMI_FIYAT: price of a litre
};

// The bounds of the settings row: the current row of Tbl_Tanimlar when the dataset is
// open, else the row as the entry transaction reads it; none gives the defaults.
FigureBounds figureBounds(data::CompanyModule& dm);

// Why litres or a price typed for `caption` are refused ("\"Alınan Litre\" en çok
// 100.000,00 olabilir ..."), or an empty text when they are within the bound.
QString litresBeyondBound(const QString& caption, double litres, const FigureBounds& bounds);
QString priceBeyondBound(const QString& caption, double price, const FigureBounds& bounds);

// The litres of an issue, a purchase or a transfer at "Kaydet": empty is the required
// field's message, 0 or less and beyond the bound say what is wrong with the figure.
// Empty text when the litres may be saved.
QString litresRefusal(const QString& caption, const QVariant& litres, const FigureBounds& bounds);

// The question before a movement that takes a tanker below zero on the books, naming
// what the books hold before it: "Tankerde 120,00 lt var. Yine de kaydedilsin mi ?".
QString tankerBelowZeroQuestion(double stock);

// A figure an entry computed (an amount, a counter end, a remainder, a distance) that
// the column it goes into cannot hold. It is never stored: the field is left empty and
// the text tells the user which figure it was and what the column holds.
class FigureRefused : public std::runtime_error
{
public:
    explicit FigureRefused(const QString& text);
    const QString& text() const { return m_text; }

private:
    QString m_text;
};

// Puts a computed figure into a field of the current row, after checking that the
// field's column holds it; throws FigureRefused (the field emptied) when it does not.
void setFigure(db::Dataset& row, const QString& field, const QString& caption, double value);

} // namespace fuel

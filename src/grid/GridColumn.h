#pragma once

#include <QColor>
#include <QIcon>
#include <QString>
#include <QVariant>
#include <QVector>

namespace data {
class FormatItem;
}

namespace grid {

// How a column shows its field.
enum class ColumnKind
{
    Text,
    Number,      // format item, else picture, else plain number text
    Date,        // dd.MM.yyyy
    DateTime,    // dd.MM.yyyy HH:mm
    Time,        // HH:mm
    Check,       // a check box over the stored flag values
    PictureText, // value to picture and caption (pictures); a drop-down of them when edited
    Memo         // long text, shown on one line
};

// Where a column sits in a banded grid: fixed at the left, scrolling, fixed at the right.
enum class Band
{
    Left,
    Middle,
    Right
};

enum class FooterKind
{
    None,
    Count, // number of rows that pass the filter
    Sum    // sum of the rows that pass the filter, in the column's format
};

// One stored value of a picture-with-text column and what it shows.
struct PictureValue
{
    QVariant value;
    QIcon icon;
    QString caption;
};

// A column of a data grid as a screen declares it.
struct GridColumn
{
    QString field;   // dataset field name; the stable name of the column
    QString caption; // header text; "\n" breaks it onto two lines
    ColumnKind kind = ColumnKind::Text;
    const data::FormatItem* format = nullptr; // shared number format, wins over picture
    QString picture;                          // number picture (",0.00 ;-,0.00") or empty
    QVariant checkedValue = 1;                // Check: the stored values of a ticked box
    QVariant uncheckedValue = 0;              // and of a cleared one
    QVector<PictureValue> pictures;           // PictureText
    bool mergeEqual = false;                  // equal values of consecutive rows in one cell
    bool masked = false;                      // "******" instead of the value (passwords)
    bool readOnly = false;                    // not editable even in an editable grid
    QIcon icon;                               // a picture in every row (a column without field)
    Band band = Band::Middle;
    FooterKind footer = FooterKind::None;
    int width = 0;                // designed width in pixels; 0 lets the grid choose
    bool visible = true;          // designed visibility
    Qt::Alignment alignment = {}; // empty: numbers right, the rest left
    QColor textColor;             // invalid: the grid's own
    bool bold = false;

    // A column of one picture in every row, without a field: kept narrow and fixed.
    bool isPictureOnly() const { return field.isEmpty() && !icon.isNull(); }

    // The one way screens declare their columns: a builder for the kind, then the
    // modifiers it needs, e.g.
    //   GridColumn::number("ALINANLITRE", "Alınan Litre", ctx.dm.miktar_liste_format)
    //       .in(Band::Right).summed()
    // A width of 0 lets the grid choose.
    static GridColumn text(const QString& field, const QString& caption, int width = 0);
    static GridColumn memo(const QString& field, const QString& caption, int width = 0);
    // Plain number text, in a shared format item (which follows the settings), or in a
    // fixed picture (data::pictures).
    static GridColumn number(const QString& field, const QString& caption, int width = 0);
    static GridColumn number(const QString& field, const QString& caption,
                             const data::FormatItem& format, int width = 0);
    static GridColumn number(const QString& field, const QString& caption, const QString& picture,
                             int width = 0);
    static GridColumn date(const QString& field, const QString& caption, int width = 0);
    static GridColumn dateTime(const QString& field, const QString& caption, int width = 0);
    static GridColumn time(const QString& field, const QString& caption, int width = 0);
    // A check box; the stored values of a ticked and a cleared box.
    static GridColumn check(const QString& field, const QString& caption,
                            const QVariant& checked = 1, const QVariant& unchecked = 0,
                            int width = 0);
    // Stored values shown as their picture and caption.
    static GridColumn choice(const QString& field, const QString& caption,
                             const QVector<PictureValue>& values, int width = 0);
    // The same picture in every row, without a field.
    static GridColumn iconOnly(const QIcon& icon);
    // The key, read but never shown nor edited.
    static GridColumn hiddenKey(const QString& field = QStringLiteral("ID"));

    // Modifiers: each returns the column changed.
    GridColumn in(Band where) const;
    GridColumn counted() const; // footer: the number of rows
    GridColumn summed() const;  // footer: the sum in the column's format
    GridColumn hidden() const;  // not shown until the user shows it
    GridColumn locked() const;  // not editable in an editable grid
    GridColumn secret() const;  // "******" instead of the value
    GridColumn merged() const;  // equal values of consecutive rows in one cell
    GridColumn aligned(Qt::Alignment how) const;
    GridColumn coloured(const QColor& color, bool boldText = false) const;
};

} // namespace grid

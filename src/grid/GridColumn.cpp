/*
 * Implements the column builders and modifiers. Each builder starts from a default GridColumn,
 * lets make fill in the field, caption, kind and width, and then sets the members its kind needs.
 * Each modifier copies *this, changes one or two members and returns the copy. This lets calls
 * chain, and the column they start from is never altered.
 */
#include "grid/GridColumn.h"

namespace grid {

namespace {

// All other members keep the defaults the struct gives them: checked 1 and unchecked 0, visible,
// the middle band, no footer and no format.
GridColumn make(const QString& field, const QString& caption, ColumnKind kind, int width)
{
    GridColumn c;
    c.field = field;
    c.caption = caption;
    c.kind = kind;
    c.width = width;
    return c;
}

} // namespace

GridColumn GridColumn::text(const QString& field, const QString& caption, int width)
{
    return make(field, caption, ColumnKind::Text, width);
}

GridColumn GridColumn::memo(const QString& field, const QString& caption, int width)
{
    return make(field, caption, ColumnKind::Memo, width);
}

GridColumn GridColumn::number(const QString& field, const QString& caption, int width)
{
    return make(field, caption, ColumnKind::Number, width);
}

GridColumn GridColumn::number(const QString& field, const QString& caption,
                              const data::FormatItem& format, int width)
{
    GridColumn c = make(field, caption, ColumnKind::Number, width);
    // The column keeps only the address of the format item, so the item must outlive every copy of
    // the column.
    c.format = &format;
    return c;
}

GridColumn GridColumn::number(const QString& field, const QString& caption, const QString& picture,
                              int width)
{
    GridColumn c = make(field, caption, ColumnKind::Number, width);
    c.picture = picture;
    return c;
}

GridColumn GridColumn::date(const QString& field, const QString& caption, int width)
{
    return make(field, caption, ColumnKind::Date, width);
}

GridColumn GridColumn::dateTime(const QString& field, const QString& caption, int width)
{
    return make(field, caption, ColumnKind::DateTime, width);
}

GridColumn GridColumn::time(const QString& field, const QString& caption, int width)
{
    return make(field, caption, ColumnKind::Time, width);
}

GridColumn GridColumn::check(const QString& field, const QString& caption, const QVariant& checked,
                             const QVariant& unchecked, int width)
{
    GridColumn c = make(field, caption, ColumnKind::Check, width);
    c.checkedValue = checked;
    c.uncheckedValue = unchecked;
    return c;
}

GridColumn GridColumn::choice(const QString& field, const QString& caption,
                              const QVector<PictureValue>& values, int width)
{
    // A choice column is of the PictureText kind; its values are copied in the order given, which
    // is the order of its drop-down.
    GridColumn c = make(field, caption, ColumnKind::PictureText, width);
    c.pictures = values;
    return c;
}

// Has no field, caption or width and keeps the Text kind. It counts as picture-only only when the
// icon is not null.
GridColumn GridColumn::iconOnly(const QIcon& icon)
{
    GridColumn c;
    c.icon = icon;
    return c;
}

GridColumn GridColumn::hiddenKey(const QString& field)
{
    // The caption is the field name itself. The column is a Number kind of width 0, chained
    // through locked and hidden, so readOnly is true and visible is false.
    return make(field, field, ColumnKind::Number, 0).locked().hidden();
}

// Like every modifier below, this works on a copy; for example, col.in(Band::Right) leaves col in
// the middle band.
GridColumn GridColumn::in(Band where) const
{
    GridColumn c = *this;
    c.band = where;
    return c;
}

GridColumn GridColumn::counted() const
{
    GridColumn c = *this;
    c.footer = FooterKind::Count;
    return c;
}

GridColumn GridColumn::summed() const
{
    GridColumn c = *this;
    c.footer = FooterKind::Sum;
    return c;
}

GridColumn GridColumn::hidden() const
{
    GridColumn c = *this;
    c.visible = false;
    return c;
}

GridColumn GridColumn::locked() const
{
    GridColumn c = *this;
    c.readOnly = true;
    return c;
}

GridColumn GridColumn::secret() const
{
    GridColumn c = *this;
    c.masked = true;
    return c;
}

GridColumn GridColumn::merged() const
{
    GridColumn c = *this;
    c.mergeEqual = true;
    return c;
}

GridColumn GridColumn::aligned(Qt::Alignment how) const
{
    GridColumn c = *this;
    c.alignment = how;
    return c;
}

// Also sets bold; for example, a column made bold by an earlier coloured(c, true) and then given
// coloured(Qt::red) ends up not bold.
GridColumn GridColumn::coloured(const QColor& color, bool boldText) const
{
    GridColumn c = *this;
    c.textColor = color;
    c.bold = boldText;
    return c;
}

} // namespace grid

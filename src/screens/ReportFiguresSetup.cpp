/*
 * Factories for the figures and print fields of a one-row report. Each one starts from the
 * struct's defaults and sets only what its kind needs. The modifiers return changed copies, so
 * calls chain, as in number(...).stressed().
 */
#include "screens/ReportFiguresSetup.h"

namespace screens {

ReportFigure ReportFigure::text(const QString& field, const QString& caption)
{
    ReportFigure f;
    f.field = field;
    f.caption = caption;
    f.isNumber = false;
    return f;
}

ReportFigure ReportFigure::number(const QString& field, const QString& caption,
                                  const data::FormatItem& format)
{
    ReportFigure f;
    f.field = field;
    f.caption = caption;
    // Only the address is kept, so the format item must outlive the figure. A set format wins over
    // any picture.
    f.format = &format;
    return f;
}

ReportFigure ReportFigure::number(const QString& field, const QString& caption,
                                  const QString& picture, const QString& editPicture)
{
    ReportFigure f;
    f.field = field;
    f.caption = caption;
    f.picture = picture;
    f.editPicture = editPicture;
    return f;
}

ReportFigure ReportFigure::stressed() const
{
    ReportFigure f = *this;
    f.emphasised = true;
    f.ownRow = true;
    return f;
}

ReportFigure ReportFigure::rightAligned() const
{
    ReportFigure f = *this;
    f.alignment = Qt::AlignRight | Qt::AlignVCenter;
    return f;
}

ReportPrintField ReportPrintField::value(const QString& name, const QString& figure)
{
    ReportPrintField f;
    f.name = name;
    f.source = figure;
    return f;
}

ReportPrintField ReportPrintField::text(const QString& name, const QString& figure, int length)
{
    // value() leaves the type Double with length 0. text() turns it into a text field of the given
    // length, and shown() and panelDate() build on text(), changing only where the value comes
    // from.
    ReportPrintField f = value(name, figure);
    f.type = db::FieldType::Text;
    f.length = length;
    return f;
}

ReportPrintField ReportPrintField::shown(const QString& name, const QString& figure, int length)
{
    ReportPrintField f = text(name, figure, length);
    f.from = From::Shown;
    return f;
}

ReportPrintField ReportPrintField::panelDate(const QString& name, const QString& value, int length)
{
    ReportPrintField f = text(name, value, length);
    f.from = From::PanelDate;
    return f;
}

} // namespace screens

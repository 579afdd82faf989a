/*
 * A right-aligned line edit bound to a numeric field that shows the stored number through a
 * display picture, or through an edit picture while it has focus and is writable. The pictures
 * come from a data::FormatItem when one is set, and are shown again on its changed signal;
 * otherwise they are the ones given to setPictures. Typed text is read by readTyped, which checks
 * it against the field through readTypedNumber and then against the optional m_limit; editedValue
 * takes the number from it, refusal the reason.
 */
#include "ui/NumberBox.h"

#include <QFocusEvent>
#include <QRegularExpressionValidator>

#include "data/NumberFormat.h"
#include "ui/NumberInput.h"

namespace ui {

namespace {

// Decimals a picture shows: the "0" and "#" after its ".", in the positive part.
int pictureDecimals(const QString& picture)
{
    // Only the part before ';' counts: "#,##0.00;(#,##0.00)" gives "#,##0.00", whose dot is
    // followed by "00", so 2 decimals.
    const QString positive = picture.section(QLatin1Char(';'), 0, 0);
    const int dot = positive.indexOf(QLatin1Char('.'));
    if (dot < 0)
        return 0;
    int n = 0;
    for (int i = dot + 1; i < positive.size(); ++i) {
        const QChar c = positive.at(i);
        // Counting stops at the first other character, so "0.00 TL" gives 2 and "0." gives 0.
        if (c == QLatin1Char('0') || c == QLatin1Char('#'))
            ++n;
        else
            break;
    }
    return n;
}

} // namespace

NumberBox::NumberBox(QWidget* parent) : QLineEdit(parent)
{
    new FieldBinding(this, this);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[-+]?[0-9.,]*")), this));
    connect(binding(), &FieldBinding::valueChanged, this, &NumberBox::valueChanged);
    connect(binding(), &FieldBinding::left, this, &NumberBox::left);
}

void NumberBox::setFormatItem(const data::FormatItem* item)
{
    disconnect(m_itemConnection);
    m_item = item;
    if (item)
        m_itemConnection = connect(item, &data::FormatItem::changed, this, &NumberBox::showStored);
    showStored();
}

void NumberBox::setPictures(const QString& displayPicture, const QString& editPicture)
{
    // Passing nullptr disconnects the previous item, whose changes would otherwise bring its
    // pictures back.
    setFormatItem(nullptr);
    m_displayPicture = displayPicture;
    m_editPicture = editPicture;
    showStored();
}

QString NumberBox::displayPicture() const
{
    if (m_item)
        return m_item->displayFormat().isEmpty() ? m_item->defaultPicture()
                                                 : m_item->displayFormat();
    return m_displayPicture;
}

QString NumberBox::editPicture() const
{
    if (m_item)
        return m_item->editFormat().isEmpty() ? m_item->defaultPicture() : m_item->editFormat();
    // With no edit picture the box edits in the display picture.
    return m_editPicture.isEmpty() ? m_displayPicture : m_editPicture;
}

int NumberBox::decimals() const
{
    if (m_item)
        return m_item->decimals();
    const QString picture = editPicture();
    // No picture at all gives -1, not 0.
    return picture.isEmpty() ? -1 : pictureDecimals(picture);
}

bool NumberBox::editing() const
{
    // A read-only box keeps the display picture even with focus.
    return hasFocus() && !isReadOnly();
}

void NumberBox::showStored()
{
    if (binding())
        binding()->reload();
}

void NumberBox::showValue(const QVariant& value)
{
    const QString picture = editing() ? editPicture() : displayPicture();
    if (!value.isValid())
        setText(QString());
    else if (picture.isEmpty())
        setText(
            QString::number(value.toDouble(), 'g', 15).replace(QLatin1Char('.'), QLatin1Char(',')));
    else if (editing())
        setText(data::editableNumber(value, data::formatNumber(value, picture).trimmed()));
    else
        setText(data::formatNumber(value, picture).trimmed());
}

bool NumberBox::number(double* value) const
{
    return data::parseNumber(text(), value);
}

bool NumberBox::readTyped(double* value, QString* refusal) const
{
    // An unbound box has column -1 and no field information is passed.
    const int c = binding()->column();
    const db::FieldInfo* field = c >= 0 ? &binding()->dataset()->fields().at(c) : nullptr;
    if (!readTypedNumber(text(), field, value, refusal))
        return false;
    // The limit is consulted only for text that already parsed and passed the field checks; a
    // non-empty answer refuses with that text.
    if (m_limit) {
        const QString why = m_limit(*value);
        if (!why.isEmpty()) {
            if (refusal)
                *refusal = why;
            return false;
        }
    }
    return true;
}

bool NumberBox::editedValue(QVariant* value) const
{
    // The edit format may show fewer decimals than are stored: an untouched box
    // leaves the stored value as it is.
    if (!isModified()) {
        *value = binding()->value();
        return true;
    }
    // A blank or all-space box stores NULL.
    if (text().trimmed().isEmpty()) {
        *value = QVariant();
        return true;
    }
    double v = 0;
    if (!readTyped(&v, nullptr))
        return false;
    *value = v;
    return true;
}

QString NumberBox::refusal() const
{
    double v = 0;
    QString why;
    // The result is not needed: an accepted text leaves the reason empty.
    readTyped(&v, &why);
    return why;
}

void NumberBox::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    // Typing that was under way when another window came up is kept.
    if (!isModified() && !isReadOnly()) {
        // Shows the number in the edit picture and selects it all, so typing replaces it.
        showStored();
        selectAll();
    }
}

void NumberBox::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // The binding has accepted the typed value by now; show it in the display format.
    // A refused text stays for the user to correct.
    if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason &&
        !isModified())
        showStored();
}

} // namespace ui

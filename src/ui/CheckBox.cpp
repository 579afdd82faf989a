/*
 * Shows a bound field as a tick and writes each tick the user gives straight into the row through
 * its FieldBinding. The binding calls showValue whenever the row or field changes. The stored pair
 * for ticked and not ticked comes from setStoredValues or, when left invalid, from the column
 * type.
 */
#include "ui/CheckBox.h"

namespace ui {

CheckBox::CheckBox(const QString& text, QWidget* parent) : QCheckBox(text, parent)
{
    new FieldBinding(this, this);
    connect(binding(), &FieldBinding::valueChanged, this, &CheckBox::valueChanged);
    connect(binding(), &FieldBinding::left, this, &CheckBox::left);
    // Only the user's clicks and Space: the program's setChecked() stores nothing.
    connect(this, &QAbstractButton::clicked, this,
            [this] { binding()->write(isChecked() ? checkedValue() : uncheckedValue()); });
}

void CheckBox::setStoredValues(const QVariant& checked, const QVariant& unchecked)
{
    m_checked = checked;
    m_unchecked = unchecked;
    // Reloading judges the stored value again against the new pair, so a stored "Y" shows ticked
    // once "Y" becomes the ticked value.
    binding()->reload();
}

QVariant CheckBox::checkedValue() const
{
    if (m_checked.isValid())
        return m_checked;
    switch (binding()->fieldType()) {
    case db::FieldType::Boolean:
        return true;
    case db::FieldType::Text:
    case db::FieldType::Memo:
        return QStringLiteral("1");
    default:
        return 1;
    }
}

QVariant CheckBox::uncheckedValue() const
{
    if (m_unchecked.isValid())
        return m_unchecked;
    switch (binding()->fieldType()) {
    case db::FieldType::Boolean:
        return false;
    case db::FieldType::Text:
    case db::FieldType::Memo:
        return QStringLiteral("0");
    default:
        return 0;
    }
}

void CheckBox::showValue(const QVariant& value)
{
    const QVariant on = checkedValue();
    bool ticked = false;
    if (value.isValid()) {
        // A Bool on either side compares as booleans, so a stored 1 matches a ticked true;
        // otherwise the texts are compared, so a stored 1 matches a ticked "1".
        if (value.type() == QVariant::Bool || on.type() == QVariant::Bool)
            ticked = value.toBool() == on.toBool();
        else
            ticked = value.toString().compare(on.toString(), Qt::CaseInsensitive) == 0;
    }
    setChecked(ticked);
}

// A tick is written when it is given; leaving the box has nothing left to write.
bool CheckBox::editedValue(QVariant*) const
{
    return false;
}

} // namespace ui

#include "ui/TextBox.h"

#include <QKeyEvent>

#include "ui/EntryKeys.h"

namespace ui {

TextBox::TextBox(QWidget* parent) : QLineEdit(parent)
{
    new FieldBinding(this, this);
    connect(binding(), &FieldBinding::valueChanged, this, &TextBox::valueChanged);
    connect(binding(), &FieldBinding::left, this, &TextBox::left);
}

void TextBox::showValue(const QVariant& value)
{
    // No more characters than the field holds.
    const int c = binding()->column();
    const int length = c >= 0 ? binding()->dataset()->fields().at(c).length : 0;
    setMaxLength(length > 0 && binding()->fieldType() == db::FieldType::Text ? length : 32767);
    setText(value.toString());
    setCursorPosition(0);
}

bool TextBox::editedValue(QVariant* value) const
{
    if (!isModified()) {
        *value = binding()->value();
        return true;
    }
    *value = text().isEmpty() ? QVariant() : QVariant(text());
    return true;
}

MemoBox::MemoBox(QWidget* parent) : QPlainTextEdit(parent)
{
    new FieldBinding(this, this);
    setTabChangesFocus(false);
    setKeepsEnter(true);
    connect(binding(), &FieldBinding::valueChanged, this, &MemoBox::valueChanged);
    connect(binding(), &FieldBinding::left, this, &MemoBox::left);
}

void MemoBox::setKeepsEnter(bool keeps)
{
    setProperty(EntryKeys::keepsEnterProperty, keeps);
}

bool MemoBox::keepsEnter() const
{
    return property(EntryKeys::keepsEnterProperty).toBool();
}

void MemoBox::keyPressEvent(QKeyEvent* event)
{
    if (m_deleteEmpties && event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier &&
        !isReadOnly()) {
        clear();
        binding()->write(QVariant());
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void MemoBox::showValue(const QVariant& value)
{
    setPlainText(value.toString());
    document()->setModified(false);
}

bool MemoBox::editedValue(QVariant* value) const
{
    if (!document()->isModified()) {
        *value = binding()->value();
        return true;
    }
    const QString text = toPlainText();
    *value = text.isEmpty() ? QVariant() : QVariant(text);
    return true;
}

} // namespace ui

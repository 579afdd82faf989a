/*
 * Builds a one-line and a multi-line text editor bound to a dataset field, and the length check
 * they share with other editors. Each editor creates a FieldBinding on itself and forwards its
 * valueChanged and left signals as its own. showValue puts a value into the editor and clears its
 * modified state; editedValue then hands back the binding's value unchanged while the editor is
 * untouched, and its text once edited, with an empty text as NULL. tooLongRefusal turns a text
 * longer than a fixed-length text field into a Turkish message; TextBox refuses through it, while
 * MemoBox checks no length.
 */
#include "ui/TextBox.h"

#include <QKeyEvent>

#include "ui/EntryKeys.h"

namespace ui {

QString tooLongRefusal(const FieldBinding& binding, const QString& text)
{
    const int c = binding.column();
    // An unbound editor (column -1) or a field that holds no text is never refused.
    if (c < 0 || binding.fieldType() != db::FieldType::Text)
        return QString();
    return tooLongRefusal(binding.dataset()->fields().at(c), text);
}

QString tooLongRefusal(const db::FieldInfo& field, const QString& text)
{
    const int length = field.length;
    // A length of 0 or less means no fixed length; a text of exactly the length fits.
    if (field.type != db::FieldType::Text || length <= 0 || text.size() <= length)
        return QString();
    // The text itself, its start only when long, as the user will recognise it.
    const QString shown = text.size() > 40 ? text.left(40) + QChar(0x2026) : text;
    // Joined, not put in with arg(): the user's text may hold "%1" itself.
    return QLatin1Char('"') + shown +
           QStringLiteral("\" bu alana sığmıyor.\n\nBu alana en fazla %1 karakter yazılabilir; "
                          "yazılan metin %2 karakter. Lütfen kısaltınız.")
               .arg(length)
               .arg(text.size());
}

// Users connect to the box's own signals rather than to the binding.
TextBox::TextBox(QWidget* parent) : QLineEdit(parent)
{
    new FieldBinding(this, this);
    connect(binding(), &FieldBinding::valueChanged, this, &TextBox::valueChanged);
    connect(binding(), &FieldBinding::left, this, &TextBox::left);
}

void TextBox::showValue(const QVariant& value)
{
    // A NULL value shows as an empty box; the cursor at 0 shows the start of a long text.
    setText(value.toString());
    setCursorPosition(0);
}

bool TextBox::editedValue(QVariant* value) const
{
    // setText clears isModified, so text that was only shown counts as untouched and the binding's
    // value is kept, with all its characters.
    if (!isModified()) {
        *value = binding()->value();
        return true;
    }
    // A refused text yields false; refusal() gives the message for it.
    if (!tooLongRefusal(*binding(), text()).isEmpty())
        return false;
    *value = text().isEmpty() ? QVariant() : QVariant(text());
    return true;
}

QString TextBox::refusal() const
{
    return tooLongRefusal(*binding(), text());
}

MemoBox::MemoBox(QWidget* parent) : QPlainTextEdit(parent)
{
    new FieldBinding(this, this);
    // Tab is typed into the text instead of moving the focus.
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
    // Only a plain Delete on an editable memo empties it; Shift+Delete and Ctrl+Delete keep their
    // usual editing. NULL is written at once instead of when the memo is left.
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
    // Clearing the modified flag after setPlainText makes freshly shown text count as untouched in
    // editedValue.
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

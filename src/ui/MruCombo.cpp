/*
 * An editable combo bound to one text field whose drop-down items come from a data::RememberedList
 * kept in a file. Loading the file, a new maximum or a remembered text each change the list and
 * rebuild the items through fillItems, which keeps whatever is being typed. A value the binding
 * accepts, or an entry taken from the list, is remembered and so moves to the top.
 */
#include "ui/MruCombo.h"

#include <QLineEdit>

#include "ui/TextBox.h"
#include "ui/TypingList.h"

namespace ui {

MruCombo::MruCombo(QWidget* parent) : QComboBox(parent)
{
    new FieldBinding(this, this);
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    m_typing = new TypingList(this);
    connect(m_typing, &TypingList::chosen, this, &MruCombo::choose);
    connect(this, QOverload<int>::of(&QComboBox::activated), this, &MruCombo::choose);
    // After the binding accepts a value, the shown text is remembered before the signal is passed
    // on.
    connect(binding(), &FieldBinding::valueChanged, this, [this] {
        remember(currentText());
        emit valueChanged();
    });
    connect(binding(), &FieldBinding::left, this, &MruCombo::left);
}

bool MruCombo::loadFile(const QString& filePath)
{
    m_filePath = filePath;
    // The items are refilled even on failure, from whatever list loadOrCreate left.
    const bool ok = m_list.loadOrCreate(filePath);
    fillItems();
    return ok;
}

bool MruCombo::saveFile(QString* error) const
{
    return m_list.save(m_filePath, error);
}

void MruCombo::setMaxCount(int maxCount)
{
    m_list.setMaxCount(maxCount);
    fillItems();
}

void MruCombo::remember(const QString& text)
{
    m_list.add(text);
    fillItems();
}

void MruCombo::fillItems()
{
    const QSignalBlocker block(this);
    // clear() and addItems() replace the edit text, so the text and its modified flag are kept and
    // put back; otherwise a refill while typing would lose the typing.
    const QString text = currentText();
    const bool modified = lineEdit()->isModified();
    clear();
    addItems(m_list.entries());
    setCurrentIndex(-1);
    setEditText(text);
    lineEdit()->setModified(modified);
}

void MruCombo::choose(int index)
{
    if (index < 0 || index >= count())
        return;
    const QString text = itemText(index);
    setEditText(text);
    lineEdit()->setModified(false);
    // Using an entry again moves it up even when the row held it already.
    if (!binding()->write(text)) {
        remember(text);
        binding()->reload();
    }
}

void MruCombo::showValue(const QVariant& value)
{
    const QSignalBlocker block(this);
    setCurrentIndex(-1);
    setEditText(value.toString());
    lineEdit()->setModified(false);
}

bool MruCombo::editedValue(QVariant* value) const
{
    if (!lineEdit()->isModified()) {
        *value = binding()->value();
        return true;
    }
    const QString text = currentText().trimmed();
    // A text longer than the field is refused; refusal() reports the reason from the same check.
    if (!tooLongRefusal(*binding(), text).isEmpty())
        return false;
    *value = text.isEmpty() ? QVariant() : QVariant(text);
    return true;
}

QString MruCombo::refusal() const
{
    // An untouched box has nothing to refuse.
    return lineEdit()->isModified() ? tooLongRefusal(*binding(), currentText().trimmed())
                                    : QString();
}

} // namespace ui

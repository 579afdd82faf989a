/*
 * An editable combo box bound to one field, whose items are the rows of a second dataset sorted in
 * Turkish order, each carrying its key column as item data. fillItems rebuilds the items whenever
 * the list dataset is reset or a row is inserted, removed or changed, then reloads the binding so
 * the stored value is shown against the new items. A row taken from the drop-down or the
 * TypingList goes through choose and is written at once. Text typed by hand becomes a key only in
 * editedValue, by matching an item's text.
 */
#include "ui/LookupCombo.h"

#include <algorithm>
#include <vector>

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QLineEdit>

#include "data/TurkishText.h"
#include "ui/TypingList.h"

namespace ui {

namespace {

// Keys are compared as text, so the integer 5 matches the string "5"; an invalid key matches
// nothing, not even another invalid one.
bool sameKey(const QVariant& a, const QVariant& b)
{
    return a.isValid() && b.isValid() && a.toString() == b.toString();
}

} // namespace

LookupCombo::LookupCombo(QWidget* parent) : QComboBox(parent)
{
    new FieldBinding(this, this);
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setMaxVisibleItems(15);
    m_typing = new TypingList(this);
    connect(m_typing, &TypingList::chosen, this, &LookupCombo::choose);
    connect(this, QOverload<int>::of(&QComboBox::activated), this, &LookupCombo::choose);
    connect(binding(), &FieldBinding::valueChanged, this, &LookupCombo::valueChanged);
    connect(binding(), &FieldBinding::left, this, &LookupCombo::left);
}

void LookupCombo::setList(db::Dataset* list, const QString& listField, const QString& keyField)
{
    // Connections to a previous list are dropped first, so a replaced list no longer triggers
    // refills.
    for (const auto& c : m_listConnections)
        disconnect(c);
    m_listConnections.clear();
    m_list = list;
    m_listField = listField.toUpper();
    // Names are upper-cased; setList(list, "adi") with no key field shows and stores ADI.
    m_keyField = keyField.isEmpty() ? m_listField : keyField.toUpper();
    if (list) {
        m_listConnections << connect(list, &db::Dataset::rowsReset, this, &LookupCombo::fillItems)
                          << connect(list, &db::Dataset::rowInserted, this, &LookupCombo::fillItems)
                          << connect(list, &db::Dataset::rowRemoved, this, &LookupCombo::fillItems)
                          << connect(list, &db::Dataset::rowChanged, this, &LookupCombo::fillItems);
    }
    fillItems();
}

void LookupCombo::fillItems()
{
    // Clearing and refilling would otherwise emit index and text change signals for every step.
    const QSignalBlocker block(this);
    clear();
    if (m_list && m_list->isOpen()) {
        const int shown = m_list->fieldIndex(m_listField);
        const int key = m_list->fieldIndex(m_keyField);
        // A column the list lacks leaves the box empty rather than reading column -1.
        if (shown >= 0 && key >= 0) {
            // Names in the Turkish alphabet, whatever order the list was read in.
            struct Item
            {
                QString text;
                QString folded;
                QVariant key;
            };
            std::vector<Item> items;
            items.reserve(static_cast<size_t>(m_list->rowCount()));
            for (int row = 0; row < m_list->rowCount(); ++row) {
                const QString text = m_list->value(row, shown).toString();
                items.push_back({text, data::foldTurkish(text), m_list->value(row, key)});
            }
            // A stable sort keeps rows whose folded names compare equal in the order the list
            // holds them.
            std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
                return data::compareTurkish(a.folded, b.folded) < 0;
            });
            for (const Item& item : items)
                addItem(item.text, item.key);
        }
    }
    binding()->reload();
}

int LookupCombo::indexOfKey(const QVariant& key) const
{
    for (int i = 0; i < count(); ++i)
        if (sameKey(itemData(i), key))
            return i;
    return -1;
}

void LookupCombo::showValue(const QVariant& value)
{
    const QSignalBlocker block(this);
    // -1 for an invalid value or a key no item has; setCurrentIndex(-1) then leaves no item
    // selected.
    const int index = indexOfKey(value);
    setCurrentIndex(index);
    if (index < 0)
        // A stored text that no row has still shows when the text is what is stored.
        setEditText(value.isValid() && m_keyField == m_listField ? value.toString() : QString());
    // A name longer than the box shows its beginning, not its end.
    lineEdit()->setCursorPosition(0);
    lineEdit()->setModified(false);
}

bool LookupCombo::editedValue(QVariant* value) const
{
    // Spaces typed before or after a name (a plate) are no part of it.
    const QString text = currentText().trimmed();
    // An untouched box keeps the stored key, so an item's text is never looked up again
    // needlessly.
    if (!lineEdit()->isModified()) {
        *value = binding()->value();
        return true;
    }
    if (text.isEmpty()) {
        *value = QVariant();
        return true;
    }
    // The first item whose text matches without regard to case wins; with two equal names that is
    // the first in sorted order.
    for (int i = 0; i < count(); ++i)
        if (data::equalsIgnoringCase(itemText(i), text)) {
            *value = itemData(i);
            return true;
        }
    // No item has this text, so the edit is refused.
    return false;
}

void LookupCombo::choose(int index)
{
    if (index < 0 || index >= count())
        return;
    {
        // The block ends before the write, so the new index signals nothing on its own.
        const QSignalBlocker block(this);
        setCurrentIndex(index);
    }
    // The shown text is the chosen item's, not a typed edit.
    lineEdit()->setModified(false);
    // A write that fails puts the stored value back on show instead of the chosen item.
    if (!binding()->write(itemData(index)))
        binding()->reload();
}

void LookupCombo::showPopup()
{
    emit droppingDown();
    // Long names (a station's full title) are read whole in the list, wider than the box.
    widenList(view(), view()->sizeHintForColumn(0), this);
    QComboBox::showPopup();
}

void LookupCombo::keyPressEvent(QKeyEvent* event)
{
    // Only a bare Delete with emptying on is taken here; with a modifier, or with emptying off,
    // the key goes to the line edit.
    if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier && m_deleteEmpties) {
        {
            const QSignalBlocker block(this);
            setCurrentIndex(-1);
            setEditText(QString());
        }
        lineEdit()->setModified(false);
        // NULL is written at once, like a choice; its result is not checked.
        binding()->write(QVariant());
        return;
    }
    QComboBox::keyPressEvent(event);
}

} // namespace ui

#pragma once

#include <QComboBox>
#include <QPointer>

#include "db/Dataset.h"
#include "ui/FieldBinding.h"

namespace ui {

class TypingList;

// A choice from the rows of a list dataset: shows one of its columns and stores another
// (the station's ADI shown, its ID stored; or the plate shown and stored). The list
// drops down without a header, a given number of rows at a time (15 unless set).
// Typing narrows the offered rows to those beginning with the typed text; Enter or
// Tab takes the highlighted row, and a choice is written to the row at once. Delete
// empties the field (NULL) unless switched off. Leaving the box with a text that is
// no row's brings the stored choice back; an empty text stores NULL.
//
// The items follow the list dataset: re-reading it (after "Ekle") shows the new rows.
class LookupCombo : public QComboBox, public BoundEditor
{
    Q_OBJECT
public:
    explicit LookupCombo(QWidget* parent = nullptr);

    void bind(db::Dataset* dataset, const QString& field) { binding()->bind(dataset, field); }
    // The rows offered: listField is shown, keyField stored (the same column for both
    // when keyField is empty).
    void setList(db::Dataset* list, const QString& listField, const QString& keyField = QString());
    db::Dataset* list() const { return m_list; }

    void setDeleteEmpties(bool empties) { m_deleteEmpties = empties; }
    bool deleteEmpties() const { return m_deleteEmpties; }

    // The stored value of the item at index (the key column).
    QVariant keyAt(int index) const { return itemData(index); }
    // Index of the item with this stored value, or -1.
    int indexOfKey(const QVariant& key) const;
    // The typing list (tests).
    TypingList* typingList() const { return m_typing; }

    void showPopup() override;

signals:
    void valueChanged();
    void left();
    // The list is about to drop down (a screen may prepare the row then).
    void droppingDown();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showValue(const QVariant& value) override;
    bool editedValue(QVariant* value) const override;

private:
    void fillItems();
    void choose(int index);

    QPointer<db::Dataset> m_list;
    QString m_listField;
    QString m_keyField;
    QList<QMetaObject::Connection> m_listConnections;
    TypingList* m_typing;
    bool m_deleteEmpties = true;
};

} // namespace ui

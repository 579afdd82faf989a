#pragma once

#include <QComboBox>

#include "data/RememberedList.h"
#include "ui/FieldBinding.h"

namespace ui {

class TypingList;

// Free text with a list of remembered entries (driver names, routes): the entries
// drop down, newest first, and are offered while typing. A text accepted in the box
// (typed anew or taken from the list) goes to the top of the list; the file is read
// with loadFile() when the window shows and written with saveFile() on a successful
// save. An empty box stores NULL; a text longer than the field is refused with its length.
class MruCombo : public QComboBox, public BoundEditor
{
    Q_OBJECT
public:
    explicit MruCombo(QWidget* parent = nullptr);

    void bind(db::Dataset* dataset, const QString& field) { binding()->bind(dataset, field); }

    // Reads the list; a file that cannot be read gives an empty list and is replaced
    // by an empty file. False in that case.
    bool loadFile(const QString& filePath);
    // Writes the list back to the file it was read from.
    bool saveFile(QString* error = nullptr) const;
    const QString& filePath() const { return m_filePath; }

    // 0: no limit (the default).
    void setMaxCount(int maxCount);
    const data::RememberedList& entries() const { return m_list; }
    // Puts the text at the top of the list.
    void remember(const QString& text);
    TypingList* typingList() const { return m_typing; }

signals:
    void valueChanged();
    void left();

protected:
    void showValue(const QVariant& value) override;
    bool editedValue(QVariant* value) const override;
    QString refusal() const override;

private:
    void fillItems();
    void choose(int index);

    data::RememberedList m_list;
    QString m_filePath;
    TypingList* m_typing;
};

} // namespace ui

#pragma once

#include <QLineEdit>
#include <QPlainTextEdit>

#include "ui/FieldBinding.h"

namespace ui {

// The sentence refusing a text longer than the bound text field holds; empty when it fits
// (or the field is no text of fixed length). A text is never cut short unseen: a pasted
// text too long stays in the box, refused with this sentence.
QString tooLongRefusal(const FieldBinding& binding, const QString& text);
// The same for a text meant for the field described by `field` (a grid's cell, a row of a
// property grid).
QString tooLongRefusal(const db::FieldInfo& field, const QString& text);

// A line of free text; one longer than the field is refused with its length. An empty box
// stores NULL.
class TextBox : public QLineEdit, public BoundEditor
{
    Q_OBJECT
public:
    explicit TextBox(QWidget* parent = nullptr);

    void bind(db::Dataset* dataset, const QString& field) { binding()->bind(dataset, field); }

signals:
    void valueChanged();
    void left();

protected:
    void showValue(const QVariant& value) override;
    bool editedValue(QVariant* value) const override;
    QString refusal() const override;
};

// Text of several lines. Enter starts a new line and Tab is typed as a character;
// the entry-window keys leave it alone (property "vekKeepsEnter", setKeepsEnter(false)
// hands Enter back to them). Delete empties the whole memo where a screen asks for it.
class MemoBox : public QPlainTextEdit, public BoundEditor
{
    Q_OBJECT
public:
    explicit MemoBox(QWidget* parent = nullptr);

    void bind(db::Dataset* dataset, const QString& field) { binding()->bind(dataset, field); }

    void setKeepsEnter(bool keeps);
    bool keepsEnter() const;
    void setDeleteEmpties(bool empties) { m_deleteEmpties = empties; }
    bool deleteEmpties() const { return m_deleteEmpties; }

signals:
    void valueChanged();
    void left();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showValue(const QVariant& value) override;
    bool editedValue(QVariant* value) const override;

private:
    bool m_deleteEmpties = false;
};

} // namespace ui

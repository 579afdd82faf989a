#pragma once

#include <QDialog>
#include <QSize>
#include <QVector>

class QLayout;
class QPushButton;

namespace db {
class Dataset;
class Transaction;
} // namespace db

namespace ui {

class TextBox;

// A window that enters one row of a list: fields bound to the current row as the list
// left it (new, in edit or a copy) over "Kaydet" and "İptal". "Kaydet" posts the row and
// reads it back, refuses while the required field is empty (the row stays posted, not
// committed), and otherwise commits and closes. "İptal" drops the row, rolls back and
// reads the list again. Enter and the arrow keys move between the fields, Esc closes.
class EntryWindow : public QDialog
{
    Q_OBJECT
public:
    EntryWindow(const QString& caption, db::Dataset& rows, db::Transaction& transaction,
                QWidget* parent);

    QPushButton* kaydetButton() const { return m_kaydet; }
    QPushButton* iptalButton() const { return m_iptal; }
    // "İptal" ended the window: the transaction was rolled back (Esc leaves it as it is).
    bool rolledBack() const { return m_rolledBack; }
    // Esc and closing: what is typed into the focused field goes into the row first, as
    // leaving the field would, so the list knows of it; the window then closes without
    // a commit or a rollback. A value the field refuses keeps the window open.
    void reject() override;

protected:
    // Puts the fields over the buttons; `fieldsGrow` gives them the room the window has
    // to spare, else it stays between them and the buttons. Tab runs through `order`
    // and on to the buttons, and the first of them takes the focus.
    void finish(QLayout* fields, bool fieldsGrow, const QVector<QWidget*>& order,
                const QSize& size);
    // "Kaydet" refuses with `message` and puts the cursor there while the box is empty.
    void setRequired(TextBox* box, const QString& message);
    db::Dataset& rows() const { return m_rows; }

private:
    void kaydet();
    void iptal();

    db::Dataset& m_rows;
    db::Transaction& m_transaction;
    TextBox* m_required = nullptr;
    QString m_requiredMessage;
    bool m_postedUnsaved = false; // a refused "Kaydet" posted the row
    bool m_rolledBack = false;
    QPushButton* m_kaydet;
    QPushButton* m_iptal;
};

} // namespace ui

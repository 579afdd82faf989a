#pragma once

#include <QDialog>
#include <QSize>
#include <QVector>

#include <functional>

class QLayout;
class QPushButton;

namespace db {
class Dataset;
class Transaction;
} // namespace db

namespace ui {
class TextBox;
}

namespace screens {

// A window that enters one row of a list: fields bound to the current row as the list
// left it (new, in edit or a copy) over "Kaydet" and "İptal". "Kaydet" posts the row and
// reads it back, runs the window's validation, refuses while a required field is empty
// (each has its message; they are checked in the order they were added and the focus
// goes to the first empty one; the row stays posted, not committed), and otherwise
// commits and closes. With setChecksBeforePost(true) the validation and the required
// fields are checked on the row as typed, before it is posted, so a refused "Kaydet"
// writes nothing. "İptal" drops the row, rolls back and reads the rows again (reread()).
// Enter and the arrow keys move between the fields, Esc closes.
class EntryWindow : public QDialog
{
    Q_OBJECT
public:
    EntryWindow(const QString& caption, db::Dataset& rows, db::Transaction& transaction,
                QWidget* parent);

    QPushButton* kaydetButton() const { return m_kaydet; }
    QPushButton* iptalButton() const { return m_iptal; }
    // "İptal" (or Esc when it discards) ended the window: the transaction was rolled
    // back. Esc leaves it as it is otherwise.
    bool rolledBack() const { return m_rolledBack; }
    // Esc and closing: what is typed into the focused field goes into the row first, as
    // leaving the field would, so the list knows of it; the window then closes without
    // a commit or a rollback. A value the field refuses keeps the window open.
    // With setEscDiscards(true), Esc is "İptal" instead, asking first when the user
    // changed a field since the window opened.
    void reject() override;

    // Whether "İptal" asks before it drops what the user typed (default: yes). It asks,
    // as a discarding Esc does, when work would be lost (workWouldBeLost()).
    void setIptalAsks(bool asks) { m_iptalAsks = asks; }
    void setEscDiscards(bool discards) { m_escDiscards = discards; }
    void setChecksBeforePost(bool before) { m_checksBeforePost = before; }
    // The user changed a field of the window (a value written by a bound editor) since
    // it opened.
    bool userChanged() const { return m_userChanged; }
    // "İptal" or a discarding Esc would drop something: a change the user made since the
    // window opened, a row changed and not posted, a row posted and not saved
    // (setPostedUnsaved), or text typed into the focused field.
    bool workWouldBeLost() const;

protected:
    // Puts the fields over the buttons; `fieldsGrow` gives them the room the window has
    // to spare, else it stays between them and the buttons. Tab runs through `order`
    // and on to the buttons, and the first of them takes the focus.
    void finish(QLayout* fields, bool fieldsGrow, const QVector<QWidget*>& order,
                const QSize& size);
    // More buttons for finish() to place: `left` at the left end of the button row,
    // `beforeKaydet` just before "Kaydet". A band (help text) goes between the fields and
    // the buttons. Call before finish().
    void addButtons(const QVector<QPushButton*>& left, const QVector<QPushButton*>& beforeKaydet);
    void setBand(QWidget* band) { m_band = band; }
    // "Kaydet" refuses with `message` and puts the cursor there while the box is empty.
    void setRequired(ui::TextBox* box, const QString& message);
    // One more required field, checked after those added before it. `isEmpty` decides;
    // without it the field is empty when the value of the editor's bound field is NULL
    // or blank text (as the row was read back after the post).
    void addRequired(QWidget* field, const QString& message, std::function<bool()> isEmpty = {});
    db::Dataset& rows() const { return m_rows; }

    // The steps of "Kaydet" a window adds to the kit's, in this order:
    // beforeSave() before the row is posted; validate() after the post and read-back and
    // before the required fields (false stops the save: the window has told the user and
    // placed the focus; the row stays posted, uncommitted); saved() after the commit,
    // before the window closes.
    virtual void beforeSave() {}
    virtual bool validate() { return true; }
    virtual void saved() {}
    // After "İptal" (or a discarding Esc) has rolled back: the rows read again so they
    // hold no row or value of the work dropped. Reads them all again unless a window
    // knows better.
    virtual void reread();
    // Marks the row as posted but not saved, so "İptal" counts it as a change.
    void setPostedUnsaved() { m_postedUnsaved = true; }
    // The transaction the row is written in ("Kaydet" commits it), for a window's checks.
    db::Transaction& transaction() const { return m_transaction; }

    // The steps of "Kaydet" before its commit: the focused field left (its computations
    // run), beforeSave(), the row posted and read back, the validation and the required
    // fields. False when one of them refused (the window has told the user and placed
    // the focus; what was posted stays posted, uncommitted). A step that moves on from
    // the row on the screen without saving it ("Yeni") runs these as "Kaydet" does.
    bool checkedAndPosted();
    void kaydet();
    void iptal();

private:
    // "Yapılan değişiklikler kaydedilmedi. Vazgeçilsin mi ?"; true on "Evet".
    bool askDiscard();
    // Drops the row, rolls back and reads the rows again, then closes.
    void discard();
    // The window's validation and the required fields; false when one refused.
    bool checks();

    struct Required
    {
        QWidget* field;
        QString message;
        std::function<bool()> isEmpty;
    };

    db::Dataset& m_rows;
    db::Transaction& m_transaction;
    QVector<Required> m_required;
    QVector<QPushButton*> m_leftButtons;
    QVector<QPushButton*> m_rightButtons;
    QWidget* m_band = nullptr;
    bool m_postedUnsaved = false; // a refused "Kaydet" posted the row
    bool m_rolledBack = false;
    bool m_iptalAsks = true;
    bool m_escDiscards = false;
    bool m_checksBeforePost = false;
    bool m_userChanged = false;
    QPushButton* m_kaydet;
    QPushButton* m_iptal;
};

} // namespace screens

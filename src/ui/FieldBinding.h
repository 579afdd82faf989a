#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include "db/Dataset.h"

class QWidget;

namespace ui {

class FieldBinding;

// What an editor bound to a dataset field does for its binding.
class BoundEditor
{
public:
    // Lets go of the binding first: the widget part of the editor, destroyed after
    // this, may still lose the focus, and its binding must not ask it for a value then.
    virtual ~BoundEditor();
    FieldBinding* binding() const { return m_binding; }

protected:
    friend class FieldBinding;
    // Shows a value of the field (an invalid QVariant: NULL, or no current row).
    virtual void showValue(const QVariant& value) = 0;
    // The value the user has put into the editor, as it is to be stored; false when
    // what is typed is no value at all.
    virtual bool editedValue(QVariant* value) const = 0;
    // Why editedValue() gave false, as a sentence for the user: the editor keeps what
    // was typed, nothing is written and the focus goes back to it. Empty (the default):
    // the editor quietly shows the stored value again.
    virtual QString refusal() const { return QString(); }

    FieldBinding* m_binding = nullptr;
};

// Ties an editor to one field of a dataset's current row. The editor shows the field
// whenever the row moves, is re-read, or the field is set by the program; what the
// user enters is written into the row (setValue, which puts the row into edit) when
// the editor accepts it: on leaving the field, Enter, a choice, a tick.
//
// Two signals for the screen's computations: valueChanged() after the user's value
// was written and differs from what the row held (values the program writes into
// the dataset never give it), and left() when the user leaves the editor after being
// in it, after its value was accepted: the focus moves out, or the window moves the
// user on without taking the focus (a button, a shortcut: leave()). A stay in the
// editor is left once: left() comes again only after the user entered it again or
// wrote another value there.
//
// Nothing thrown while a value is written leaves the binding: a database error is
// shown in the program's error box (the Turkish sentence over the engine's text) and
// the editor shows the stored value again.
class FieldBinding : public QObject
{
    Q_OBJECT
public:
    FieldBinding(QWidget* editor, BoundEditor* boundEditor);

    void bind(db::Dataset* dataset, const QString& field);
    db::Dataset* dataset() const { return m_dataset; }
    const QString& field() const { return m_field; }
    // -1 while unbound or the dataset has no such field.
    int column() const;
    // The field's type as the dataset reads it (Text while unbound).
    db::FieldType fieldType() const;
    // The field of the current row; invalid for NULL and when there is no row.
    QVariant value() const;
    // True when there is a row to write into.
    bool canWrite() const;

    // Writes a value the user gave; emits valueChanged() when it differs from the
    // stored one. False when nothing changed, there is no row, or the dataset refused
    // the value (the error has been shown).
    bool write(const QVariant& value);
    // Takes what the editor holds (editedValue) and writes it, or shows the stored
    // value again when it is no value. False when the value was refused: by the
    // editor (its sentence is shown, the text stays) or by the dataset.
    bool accept();
    // The editor holds what the user typed and nothing has written yet: a value other
    // than the stored one, or text the editor refuses.
    bool holdsTypedText() const;
    // Shows the field's value again.
    void reload();
    bool isLoading() const { return m_loading; }
    // The editor is going away: no more events, values or dataset signals.
    void detachEditor();

    // The user moves on from the editor while the focus stays (a button that takes no
    // focus, a shortcut): what it holds is accepted and left() is given, as leaving it
    // would. False when the value was refused: whatever moved the user on then stops.
    bool leave();

    // Accepts what the focused editor under root holds, so a button that takes no
    // focus (Kaydet) works on the typed value. False when it was refused: the button
    // then stops.
    static bool commitFocused(QWidget* root);
    // The same, and the focused editor is left (leave()): its computations have run
    // when this returns true.
    static bool leaveFocused(QWidget* root);
    // Whether an editor under root refused its value when the focus left it and the
    // focus has not come back to it yet: whatever took the focus (a button that takes
    // the focus on a click) must not act on the row.
    static bool refusedOnLeaving(const QWidget* root);
    // Whether the focused editor under root holds typed text (holdsTypedText), so a
    // window about to close counts it among its unsaved changes.
    static bool focusedHoldsTypedText(const QWidget* root);

signals:
    void valueChanged();
    void left();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void connectDataset();
    // Shows what a failed write threw; the stored value shows again.
    void showWriteError(const QString& text);
    // left(), unless it was given for this stay with nothing written since.
    void emitLeft();

    QWidget* m_editor;
    BoundEditor* m_boundEditor;
    QPointer<db::Dataset> m_dataset;
    QString m_field;
    QList<QMetaObject::Connection> m_connections;
    bool m_loading = false;
    bool m_entered = false;
    bool m_leftAlready = false;      // left() was given for this stay and nothing written since
    bool m_refusedOnLeaving = false; // the focus left with a refused value, not yet back
    bool m_writeFailed = false;      // the last write threw
};

} // namespace ui

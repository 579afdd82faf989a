#pragma once

#include <QObject>

class QAbstractButton;
class QEvent;
class QWidget;

namespace ui {

// The keys every entry window shares: Enter and Down move to the next field in
// tab order, Up to the previous one, Esc closes the window (no commit, no rollback).
// Install once on the window; fields that need a key themselves (a multi-line box,
// an open drop-down list) keep it.
//
// Whatever moves the user on leaves the field being typed in first, so its
// computations have run before anything acts on the row: the keys above move the
// focus, and a button of the window, clicked with the mouse or pressed through its
// shortcut (Alt+K), leaves the focused field before the button acts, though the button
// takes no focus (FieldBinding::leaveFocused). A value the field refuses stops the
// button: its message is shown and the focus stays in the field. A button that throws
// the work away ("İptal") sets leavesFieldProperty to false: it acts on what is typed
// as it stands.
//
// A field decides about Enter through the boolean property keepsEnterProperty: true
// keeps Enter for the field itself (a memo starting a new line), false hands it to
// the window's movement even in a multi-line box. Without the property, multi-line
// boxes keep Enter and all other fields pass it on.
class EntryKeys : public QObject
{
    Q_OBJECT
public:
    static constexpr const char* keepsEnterProperty = "vekKeepsEnter";
    static constexpr const char* leavesFieldProperty = "vekLeavesField";

    static EntryKeys* install(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit EntryKeys(QWidget* window);
    // Whether the event makes the button act: a click's release, its shortcut.
    static bool buttonActs(QAbstractButton* button, QEvent* event);
    static bool leavesField(const QAbstractButton* button);
    QWidget* m_window;
};

} // namespace ui

#pragma once

#include <QObject>

class QWidget;

namespace ui {

// The keys every entry window shares: Enter and Down move to the next field in
// tab order, Up to the previous one, Esc closes the window (no commit, no rollback).
// Install once on the window; fields that need a key themselves (a multi-line box,
// an open drop-down list) keep it.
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

    static EntryKeys* install(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit EntryKeys(QWidget* window);
    QWidget* m_window;
};

} // namespace ui

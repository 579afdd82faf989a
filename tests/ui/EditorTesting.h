#pragma once

// Typing and leaving fields as a user does, for the editor tests.

#include <QApplication>

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QWidget>
#include <algorithm>

#include "db/Dataset.h"

namespace edtest {

// Keys go where the application would send them: an open list first.
inline QWidget* keyTarget()
{
    if (QWidget* popup = QApplication::activePopupWidget())
        return popup->focusWidget() ? popup->focusWidget() : popup;
    return QApplication::focusWidget();
}

inline void key(int code, const QString& text = QString(),
                Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget* target = keyTarget();
    QKeyEvent press(QEvent::KeyPress, code, modifiers, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, code, modifiers, text);
    QApplication::sendEvent(keyTarget(), &release);
}

// QTest::keyClicks cannot send Turkish letters: each key event carries its text.
inline void type(const QString& text)
{
    for (const QChar c : text) {
        const QChar upper = c.toUpper();
        const int code = upper.unicode() < 0x80 ? upper.unicode() : int(Qt::Key_unknown);
        key(code, QString(c));
    }
}

// Leaves the focused field for another, as a click there does: an open list closes first.
inline void leaveTo(QWidget* other)
{
    if (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
    other->setFocus(Qt::TabFocusReason);
}

// Selects all the field holds, so typing replaces it.
inline void selectAll(QWidget* w)
{
    if (auto* line = qobject_cast<QLineEdit*>(w))
        line->selectAll();
    else if (auto* combo = qobject_cast<QComboBox*>(w))
        combo->lineEdit()->selectAll();
    else if (auto* memo = qobject_cast<QPlainTextEdit*>(w))
        memo->selectAll();
}

inline QString shown(QWidget* w)
{
    if (auto* line = qobject_cast<QLineEdit*>(w)) {
        // A masked box holding only its separators ("..", ":") is empty.
        const QString text = line->text();
        if (!line->inputMask().isEmpty() &&
            std::none_of(text.cbegin(), text.cend(), [](QChar c) { return c.isLetterOrNumber(); }))
            return QString();
        return text;
    }
    if (auto* combo = qobject_cast<QComboBox*>(w))
        return combo->currentText();
    if (auto* memo = qobject_cast<QPlainTextEdit*>(w))
        return memo->toPlainText();
    return QString();
}

inline db::FieldInfo field(const char* name, db::FieldType type, int scale = 0, int length = 0)
{
    db::FieldInfo f;
    f.name = QString::fromLatin1(name);
    f.type = type;
    f.scale = scale;
    f.length = length;
    return f;
}

} // namespace edtest

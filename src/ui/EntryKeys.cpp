#include "ui/EntryKeys.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

#include "ui/FieldBinding.h"

namespace ui {

namespace {

// The next (or previous) field of the window in tab order that can take the focus.
void moveFocus(QWidget* window, QWidget* from, bool next)
{
    QWidget* w = from;
    for (;;) {
        w = next ? w->nextInFocusChain() : w->previousInFocusChain();
        if (!w || w == from)
            return;
        if (w->window() == window && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() &&
            w->isVisibleTo(window) && !w->focusProxy())
            break;
    }
    w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

} // namespace

EntryKeys::EntryKeys(QWidget* window) : QObject(window), m_window(window)
{
}

EntryKeys* EntryKeys::install(QWidget* window)
{
    auto* keys = new EntryKeys(window);
    // Application-wide, filtered down to this window: child widgets see keys first otherwise.
    qApp->installEventFilter(keys);
    return keys;
}

bool EntryKeys::leavesField(const QAbstractButton* button)
{
    const QVariant leaves = button->property(leavesFieldProperty);
    return !leaves.isValid() || leaves.toBool();
}

bool EntryKeys::buttonActs(QAbstractButton* button, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonRelease: {
        // The release over a pressed button is the click.
        const auto* mouse = static_cast<QMouseEvent*>(event);
        return mouse->button() == Qt::LeftButton && button->isDown() &&
               button->rect().contains(mouse->pos());
    }
    case QEvent::Shortcut:
        return true;
    default:
        return false;
    }
}

bool EntryKeys::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::Shortcut) {
        auto* button = qobject_cast<QAbstractButton*>(watched);
        if (!button || button->window() != m_window || !button->isEnabled() ||
            !leavesField(button) || !buttonActs(button, event))
            return false;
        QWidget* focus = QApplication::focusWidget();
        bool acts;
        if (FieldBinding::refusedOnLeaving(m_window))
            acts = false; // a button that took the focus at the press: the field refused then
        else if (focus && focus != button && !focus->isAncestorOf(button))
            acts = FieldBinding::leaveFocused(m_window);
        else
            acts = true;
        if (acts)
            return false;
        // Refused: the field keeps (or gets back) the focus and the button does not act.
        button->setDown(false);
        return event->type() == QEvent::Shortcut;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w || w->window() != m_window || !m_window->isActiveWindow())
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    // Fields that use these keys themselves.
    const bool multiLine = qobject_cast<QTextEdit*>(w) || qobject_cast<QPlainTextEdit*>(w);
    if (auto* combo = qobject_cast<QComboBox*>(w); combo && combo->view()->isVisible())
        return false;
    // A grid, and the editor of one of its cells, move and close with the grid's own
    // keys (Enter to the next cell, Esc ends the cell's edit).
    for (QWidget* p = w; p && p != m_window; p = p->parentWidget()) {
        if (qobject_cast<QAbstractItemView*>(p))
            return false;
    }
    const QVariant keeps = w->property(keepsEnterProperty);
    const bool keepsEnter = keeps.isValid() ? keeps.toBool() : multiLine;
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (keepsEnter)
            return false;
        moveFocus(m_window, w, true);
        return true;
    case Qt::Key_Down:
        if (multiLine || qobject_cast<QAbstractSpinBox*>(w))
            return false;
        moveFocus(m_window, w, true);
        return true;
    case Qt::Key_Up:
        if (multiLine || qobject_cast<QAbstractSpinBox*>(w))
            return false;
        moveFocus(m_window, w, false);
        return true;
    case Qt::Key_Escape:
        m_window->close();
        return true;
    default:
        return false;
    }
}

} // namespace ui

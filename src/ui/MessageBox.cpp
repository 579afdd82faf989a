/*
 * Every box passes through show, which either runs a QMessageBox or, in test mode, records the
 * request and answers it without showing anything; only ask builds its own box outside test mode,
 * to rename its buttons, and databaseError may hand a lost connection to ConnectionWatch instead.
 * The test state lives in one function-local Hooks shared by all callers. setTestMode switches it
 * and clears the queued answers and the record, enqueueAnswer supplies replies in order, and
 * takeShown hands back and empties what was asked.
 */
#include "ui/MessageBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QQueue>

#include "db/DbError.h"
#include "ui/ConnectionWatch.h"

namespace ui {

namespace {

struct Hooks
{
    bool testMode = false;
    QQueue<QMessageBox::StandardButton> answers;
    QList<MessageBox::Shown> shown;
};

Hooks& hooks()
{
    static Hooks h;
    return h;
}

// Error becomes Qt's Critical; None, or any value not listed, becomes NoIcon.
QMessageBox::Icon qtIcon(MessageBox::Icon icon)
{
    switch (icon) {
    case MessageBox::Icon::Information:
        return QMessageBox::Information;
    case MessageBox::Icon::Warning:
        return QMessageBox::Warning;
    case MessageBox::Icon::Error:
        return QMessageBox::Critical;
    case MessageBox::Icon::Question:
        return QMessageBox::Question;
    case MessageBox::Icon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

} // namespace

QMessageBox::StandardButton MessageBox::show(QWidget* parent, const QString& caption,
                                             const QString& text, Icon icon,
                                             QMessageBox::StandardButtons buttons,
                                             QMessageBox::StandardButton defaultButton)
{
    Hooks& h = hooks();
    if (h.testMode) {
        // Recorded before answering, so a test sees the call whatever supplies the answer.
        h.shown.append({caption, text, icon, buttons});
        // The answer is taken in this order: a queued answer, even one not among the buttons; then
        // the default button; then Yes if offered; else Ok. confirm with an empty queue gets Yes
        // from its default; warning gets Ok.
        if (!h.answers.isEmpty())
            return h.answers.dequeue();
        if (defaultButton != QMessageBox::NoButton)
            return defaultButton;
        if (buttons & QMessageBox::Yes)
            return QMessageBox::Yes;
        return QMessageBox::Ok;
    }
    QMessageBox box(qtIcon(icon), caption, text, buttons, parent);
    if (defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(defaultButton);
    // For standard buttons exec() returns the pressed button's value.
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

void MessageBox::warning(QWidget* parent, const QString& text)
{
    show(parent, QStringLiteral("Uyarı"), text, Icon::Warning);
}

void MessageBox::error(QWidget* parent, const QString& text)
{
    show(parent, QStringLiteral("Uyarı"), text, Icon::Error);
}

void MessageBox::information(QWidget* parent, const QString& text)
{
    show(parent, QStringLiteral("Bilgi"), text, Icon::Information);
}

bool MessageBox::confirm(QWidget* parent, const QString& text, const QString& caption, Icon icon)
{
    // Any other answer, including a queued Cancel in a test, counts as No.
    return show(parent, caption, text, icon, QMessageBox::Yes | QMessageBox::No,
                QMessageBox::Yes) == QMessageBox::Yes;
}

QMessageBox::StandardButton MessageBox::ask(QWidget* parent, const QString& text,
                                            const QString& caption)
{
    const QMessageBox::StandardButtons buttons =
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    // Tests get the record and Yes as default without the renamed buttons.
    if (hooks().testMode)
        return show(parent, caption, text, Icon::Question, buttons, QMessageBox::Yes);
    // The three answers in the program's words, whatever translation Qt has loaded.
    QMessageBox box(QMessageBox::Question, caption, text, buttons, parent);
    box.setDefaultButton(QMessageBox::Yes);
    // Escape answers Cancel rather than closing with no button.
    box.setEscapeButton(QMessageBox::Cancel);
    // button() finds each of the three because all were asked for in buttons.
    box.button(QMessageBox::Yes)->setText(QStringLiteral("Evet"));
    box.button(QMessageBox::No)->setText(QStringLiteral("Hayır"));
    box.button(QMessageBox::Cancel)->setText(QStringLiteral("Vazgeç"));
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

void MessageBox::plain(QWidget* parent, const QString& text)
{
    show(parent, QApplication::applicationDisplayName(), text, Icon::None);
}

void MessageBox::databaseError(QWidget* parent, const db::DbError& error)
{
    // A lost connection goes to ConnectionWatch, and no "Uyarı" box is shown here.
    if (error.connectionLost()) {
        ConnectionWatch::report(parent, error);
        return;
    }
    show(parent, QStringLiteral("Uyarı"), db::describeError(error), Icon::Error);
}

void MessageBox::setTestMode(bool on)
{
    hooks().testMode = on;
    hooks().answers.clear();
    hooks().shown.clear();
}

bool MessageBox::testMode()
{
    return hooks().testMode;
}

void MessageBox::enqueueAnswer(QMessageBox::StandardButton answer)
{
    hooks().answers.enqueue(answer);
}

QList<MessageBox::Shown> MessageBox::takeShown()
{
    // A copy is returned and the record cleared, so each call sees only the boxes since the
    // previous one.
    QList<Shown> r = hooks().shown;
    hooks().shown.clear();
    return r;
}

} // namespace ui

#pragma once

// Driving windows as a user does, for the screen tests.

#include <QApplication>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace testsupport {

// One key event per letter with its text: QTest::keyClicks cannot send Turkish letters.
inline void typeText(QWidget* target, const QString& text)
{
    for (const QChar c : text) {
        QTest::sendKeyEvent(QTest::Press, target, Qt::Key_unknown, QString(c), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, target, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// Empties the box and types the text into it.
inline void retype(QWidget* box, const QString& text)
{
    box->setFocus();
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_Delete);
    typeText(box, text);
}

// Runs `step` on the window of type W once something has opened it modally; `reached`
// tells whether it came. The window is closed afterwards if the step left it open, so a
// failing step cannot hang the test.
template <class W> void onModal(std::function<void(W*)> step, bool* reached)
{
    *reached = false;
    QTimer::singleShot(0, [step, reached] {
        auto* window = qobject_cast<W*>(QApplication::activeModalWidget());
        *reached = window != nullptr;
        if (!window)
            return;
        QApplication::setActiveWindow(window);
        step(window);
        if (window->isVisible())
            window->reject();
    });
}

} // namespace testsupport

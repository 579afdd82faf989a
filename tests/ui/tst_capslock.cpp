// Caps Lock, which the program keeps on for data entry, never reaches a file name: while
// a file dialog or a path box has the focus it is off, and the user's own state comes
// back when the focus leaves. Offscreen, over a keyboard the test keeps.

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

#include "ui/CapsLock.h"

class TestCapsLock : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void offWhereFileNamesAreTyped_data();
    void offWhereFileNamesAreTyped();
    void notSwitchedOnInAPathBox();

private:
    bool m_on = false;
    int m_switches = 0;
};

void TestCapsLock::init()
{
    m_on = false;
    m_switches = 0;
    ui::setCapsLockKeyboard({[this] { return m_on; },
                             [this] {
                                 m_on = true;
                                 ++m_switches;
                             },
                             [this] {
                                 m_on = false;
                                 ++m_switches;
                             }});
}

void TestCapsLock::cleanup()
{
    ui::setCapsLockKeyboard({});
}

void TestCapsLock::offWhereFileNamesAreTyped_data()
{
    QTest::addColumn<bool>("fileDialog"); // else the path box of the window
    QTest::addColumn<bool>("userTurnsItOff");
    QTest::newRow("path box") << false << false;
    QTest::newRow("file dialog") << true << false;
    QTest::newRow("path box, Caps Lock off by the user") << false << true;
    QTest::newRow("file dialog, Caps Lock off by the user") << true << true;
}

void TestCapsLock::offWhereFileNamesAreTyped()
{
    QFETCH(bool, fileDialog);
    QFETCH(bool, userTurnsItOff);
    QWidget window;
    auto* name = new QLineEdit(&window);
    auto* path = new QLineEdit(&window);
    ui::markPathBox(path);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(name);
    layout->addWidget(path);
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    name->setFocus();
    QVERIFY(name->hasFocus());

    ui::ensureCapsLockOn(); // as the main window does when it is made
    QVERIFY(m_on);
    if (userTurnsItOff)
        m_on = false;
    const bool before = m_on;

    std::unique_ptr<QFileDialog> dialog;
    if (fileDialog) {
        dialog = std::make_unique<QFileDialog>(&window, QStringLiteral("Kaydet"));
        dialog->setOption(QFileDialog::DontUseNativeDialog);
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        dialog->show();
        QApplication::setActiveWindow(dialog.get());
        QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
        auto* fileName = dialog->findChild<QLineEdit*>();
        QVERIFY(fileName);
        fileName->setFocus();
        QVERIFY(ui::isPathInput(fileName));
    } else {
        path->setFocus();
    }
    QVERIFY2(!m_on, "Caps Lock is off while a file name is typed");

    if (fileDialog) {
        dialog->reject();
        dialog.reset();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
    }
    name->setFocus();
    QVERIFY(name->hasFocus());
    QCOMPARE(m_on, before);
}

// Caps Lock asked for while a path box has the focus waits until the focus leaves it.
void TestCapsLock::notSwitchedOnInAPathBox()
{
    QWidget window;
    auto* name = new QLineEdit(&window);
    auto* path = new QLineEdit(&window);
    ui::markPathBox(path);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(name);
    layout->addWidget(path);
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    path->setFocus();
    QVERIFY(path->hasFocus());
    ui::ensureCapsLockOn();
    QVERIFY(!m_on);
    name->setFocus();
    QVERIFY(m_on);
}

QTEST_MAIN(TestCapsLock)
#include "tst_capslock.moc"

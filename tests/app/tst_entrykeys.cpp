// The keys every entry window shares.

#include <QtTest>

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "ui/EntryKeys.h"

// Each row builds a dialog with three line edits, a combo box and a plain text edit, and disables
// the third line edit. It installs EntryKeys on the dialog, focuses field from and presses key. It
// then expects focus on field to or, for -1, a hidden dialog.
class TstEntryKeys : public QObject
{
    Q_OBJECT

private slots:
    void keysMoveAndClose_data();
    void keysMoveAndClose();
};

void TstEntryKeys::keysMoveAndClose_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("to"); // -1: the window closed
    QTest::newRow("enter to next") << 0 << int(Qt::Key_Return) << 1;
    QTest::newRow("down to next") << 0 << int(Qt::Key_Down) << 1;
    QTest::newRow("up to previous") << 1 << int(Qt::Key_Up) << 0;
    // From field 1, Return passes over disabled field 2 and lands on the combo box at index 3.
    QTest::newRow("disabled field skipped") << 1 << int(Qt::Key_Return) << 3;
    QTest::newRow("combo: down to next") << 3 << int(Qt::Key_Down) << 4;
    // The plain text edit keeps Return for itself, so focus stays on field 4.
    QTest::newRow("memo keeps enter") << 4 << int(Qt::Key_Return) << 4;
    QTest::newRow("escape closes") << 1 << int(Qt::Key_Escape) << -1;
}

void TstEntryKeys::keysMoveAndClose()
{
    QFETCH(int, from);
    QFETCH(int, key);
    QFETCH(int, to);
    QDialog window;
    auto* layout = new QVBoxLayout(&window);
    QList<QWidget*> fields{new QLineEdit, new QLineEdit, new QLineEdit, new QComboBox,
                           new QPlainTextEdit};
    for (QWidget* f : fields)
        layout->addWidget(f);
    fields[2]->setEnabled(false);
    ui::EntryKeys::install(&window);
    window.show();
    window.activateWindow();
    // Focus and key clicks reach the fields only once the dialog is the active window.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    fields[from]->setFocus();
    QTest::keyClick(fields[from], Qt::Key(key));
    if (to < 0) {
        QVERIFY(!window.isVisible());
    } else {
        QVERIFY(window.isVisible());
        QCOMPARE(QApplication::focusWidget(), fields[to]);
    }
}

QTEST_MAIN(TstEntryKeys)
#include "tst_entrykeys.moc"

// Editors bound to a field of a dataset's current row: what they show, what they
// write, their keys, the number formats and the stored values of a check box.

#include <QtTest>

#include <QDialog>
#include <QFormLayout>
#include <QLabel>

#include "EditorTesting.h"
#include "data/FormatItem.h"
#include "ui/CheckBox.h"
#include "ui/DateBox.h"
#include "ui/EntryKeys.h"
#include "ui/LookupCombo.h"
#include "ui/MessageBox.h"
#include "ui/MruCombo.h"
#include "ui/NumberBox.h"
#include "ui/TextBox.h"

using db::FieldType;
using namespace edtest;

// Lets a QVariant, and so a QtTest data column, hold a db::FieldType value.
Q_DECLARE_METATYPE(db::FieldType)

class TstEditors : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs this before each test function, so every test starts from the same two-row
    // dataset and an empty window.
    void init();
    // Runs after each test function: it tears down what init built and fails the test if a message
    // box was recorded and never checked.
    void cleanup();

    void binding_data();
    void binding();
    void deleteEmpties_data();
    void deleteEmpties();
    void maskedBoxTypesFromTheStart();
    void numberPictures_data();
    void numberPictures();
    void numberFollowsFormatItem();
    void untouchedNumberKeepsStoredDecimals();
    void refusedWriteIsShownAndWorkGoesOn();
    void checkBoxStoredValues_data();
    void checkBoxStoredValues();
    void memoEnter_data();
    void memoEnter();
    void formPicture();

private:
    // A window with the editor and a plain field after it to leave to.
    void showWithNext(QWidget* editor);

    // Holds a filled first row and an all-NULL second row; each test starts on the first.
    db::Dataset* m_ds = nullptr;
    // Owns every editor a test adds to its layout, so deleting it in cleanup frees them.
    QDialog* m_window = nullptr;
    // The field each test moves the focus to, so that the editor under test loses the focus and
    // writes its value.
    QLineEdit* m_next = nullptr;
};

void TstEditors::init()
{
    // In test mode message boxes are recorded for takeShown instead of waiting for a user, so a
    // refused entry cannot block the test.
    ui::MessageBox::setTestMode(true);
    m_ds = new db::Dataset;
    // Field lengths and scales matter to the tests: BELGENO takes at most 10 characters and
    // ALINANLITRE keeps 4 decimals.
    m_ds->createFields(
        {field("TARIH", FieldType::Date), field("SAAT", FieldType::Time),
         field("KAYITTARIHI", FieldType::Timestamp), field("BELGENO", FieldType::Text, 0, 10),
         field("ACIKLAMALAR", FieldType::Memo), field("ALINANLITRE", FieldType::Decimal, 4),
         field("SEFER_SAYISI", FieldType::Integer), field("SOFOR", FieldType::Text, 0, 150),
         field("DEPO_FULL", FieldType::Boolean), field("PERIYODIK", FieldType::Integer),
         field("DURUM", FieldType::Text, 0, 5), field("ALINANCARI", FieldType::Integer)});
    m_ds->append();
    m_ds->setValue("TARIH", QDate(2024, 3, 12));
    m_ds->setValue("SAAT", QTime(14, 30));
    m_ds->setValue("KAYITTARIHI", QDateTime(QDate(2024, 3, 12), QTime(8, 15)));
    m_ds->setValue("BELGENO", "A-1");
    m_ds->setValue("ACIKLAMALAR", QStringLiteral("satır 1\nsatır 2"));
    m_ds->setValue("ALINANLITRE", 1234.5);
    m_ds->setValue("SEFER_SAYISI", 3);
    m_ds->setValue("SOFOR", QStringLiteral("Şükrü Işık"));
    m_ds->post();
    m_ds->append(); // a second row, every field NULL
    m_ds->post();
    // Editors bound after this show the filled first row.
    m_ds->first();
    m_window = new QDialog;
    new QVBoxLayout(m_window);
    // Has no parent until showWithNext adds it to the layout.
    m_next = new QLineEdit;
}

void TstEditors::cleanup()
{
    // The window, and with it every bound editor, goes before the dataset, so no editor outlives
    // the dataset it is bound to.
    delete m_window;
    delete m_ds;
    QVERIFY2(ui::MessageBox::takeShown().isEmpty(), "a message nobody looked at");
    ui::MessageBox::setTestMode(false);
}

void TstEditors::showWithNext(QWidget* editor)
{
    // Adding the editor before m_next puts m_next after it in the focus chain, so Tab from the
    // editor lands on m_next.
    m_window->layout()->addWidget(editor);
    m_window->layout()->addWidget(m_next);
    m_window->show();
    m_window->activateWindow();
    // Focus changes only reach widgets of an active window; without this wait the focus steps that
    // follow would do nothing.
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    // The editor starts without the focus; each test gives it the focus itself, with the reason it
    // needs.
    m_next->setFocus();
}

namespace {

// Any kind not listed, "mru" among them, gives a remembered-entry box.
QWidget* makeEditor(const QString& kind)
{
    if (kind == "date")
        return new ui::DateBox;
    if (kind == "time")
        return new ui::TimeBox;
    if (kind == "number") {
        auto* n = new ui::NumberBox;
        // Before the semicolon is the picture for positive values, after it the one for negatives;
        // both group thousands and show two decimals.
        n->setPictures(",0.00;-,0.00");
        return n;
    }
    if (kind == "text")
        return new ui::TextBox;
    if (kind == "memo")
        return new ui::MemoBox;
    return new ui::MruCombo;
}

void bindEditor(QWidget* w, db::Dataset* ds, const QString& field)
{
    // Each editor keeps its binding in a FieldBinding child object, which is what ties it to the
    // dataset and field.
    w->findChild<ui::FieldBinding*>()->bind(ds, field);
}

} // namespace

void TstEditors::binding_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("field");
    // Typing goes into the first row; the move to the second row and back checks that the editor
    // follows the current row.
    QTest::addColumn<QString>("shownFirst"); // row 1 as read; row 2 is NULL and shows empty
    QTest::addColumn<QVariant>("byCode");    // set by the program: shows, no valueChanged
    QTest::addColumn<QString>("shownByCode");
    QTest::addColumn<QString>("typed"); // replaces what the field holds, then Tab
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<bool>("changed");
    // Refused with a message: the typed text stays, the editor keeps the focus.
    QTest::addColumn<bool>("refused");

    const QVariant null;
    // The eight digits fill the day, month and year slots of the mask in that order; the
    // separators come from the mask.
    QTest::newRow("date") << "date"
                          << "TARIH"
                          << "12.03.2024" << QVariant(QDate(2024, 1, 2)) << "02.01.2024"
                          << "05032024" << QVariant(QDate(2024, 3, 5)) << true << false;
    // Six digits leave the year two digits long; the stored column gives the full year it must
    // become.
    QTest::newRow("date, two-digit year")
        << "date"
        << "TARIH"
        << "12.03.2024" << QVariant(QDate(2024, 1, 2)) << "02.01.2024"
        << "050325" << QVariant(QDate(2025, 3, 5)) << true << false;
    // The day does not exist in that month, so the value set by code stays and no valueChanged is
    // sent.
    QTest::newRow("date, no such day: refused")
        << "date"
        << "TARIH"
        << "12.03.2024" << QVariant(QDate(2024, 1, 2)) << "02.01.2024"
        << "31022024" << QVariant(QDate(2024, 1, 2)) << false << true;
    // A date box writing into a timestamp sets the time of day to midnight, unlike the time box
    // row below, which keeps the date.
    QTest::newRow("date into a timestamp")
        << "date"
        << "KAYITTARIHI"
        << "12.03.2024" << QVariant(QDateTime(QDate(2024, 1, 2), QTime(9, 0))) << "02.01.2024"
        << "01012025" << QVariant(QDateTime(QDate(2025, 1, 1), QTime(0, 0))) << true << false;
    QTest::newRow("time") << "time"
                          << "SAAT"
                          << "14:30" << QVariant(QTime(7, 5)) << "07:05"
                          << "0905" << QVariant(QTime(9, 5)) << true << false;
    QTest::newRow("time into a timestamp keeps the date")
        << "time"
        << "KAYITTARIHI"
        << "08:15" << QVariant(QDateTime(QDate(2024, 1, 2), QTime(9, 0))) << "09:00"
        << "1745" << QVariant(QDateTime(QDate(2024, 1, 2), QTime(17, 45))) << true << false;
    // Hour 28 is no hour, so the entry is refused.
    QTest::newRow("time, no such hour") << "time"
                                        << "SAAT"
                                        << "14:30" << QVariant(QTime(7, 5)) << "07:05"
                                        << "2899" << QVariant(QTime(7, 5)) << false << true;
    // The picture shows two decimals, the field keeps four.
    QTest::newRow("number keeps the field's decimals")
        << "number"
        << "ALINANLITRE"
        << "1.234,50" << QVariant(-2.5) << "-2,50"
        << "12,34567" << QVariant(12.3457) << true << false;
    // The dot is read as a group separator even with four digits after it, so 1.5000 becomes
    // 15000.
    QTest::newRow("number, a digit typed into a group")
        << "number"
        << "ALINANLITRE"
        << "1.234,50" << QVariant(7.0) << "7,00"
        << "1.5000" << QVariant(15000.0) << true << false;
    // The typed value is one more than the largest 32-bit signed integer, so the whole-number
    // field refuses it and keeps 4.
    QTest::newRow("number too big for a whole-number field")
        << "number"
        << "SEFER_SAYISI"
        << "3,00" << QVariant(4) << "4,00"
        << "2.147.483.648" << QVariant(4) << false << true;
    QTest::newRow("number with thousands") << "number"
                                           << "ALINANLITRE"
                                           << "1.234,50" << QVariant(7.0) << "7,00"
                                           << "1.500,25" << QVariant(1500.25) << true << false;
    QTest::newRow("number into a whole-number field") << "number"
                                                      << "SEFER_SAYISI"
                                                      << "3,00" << QVariant(4) << "4,00"
                                                      << "12" << QVariant(12) << true << false;
    // Backspace over the full selection leaves the box empty, which stores NULL and still counts
    // as a change.
    QTest::newRow("number emptied") << "number"
                                    << "ALINANLITRE"
                                    << "1.234,50" << QVariant(7.0) << "7,00"
                                    << "" << null << true << false;
    // Two decimal commas make no number, so the entry is refused.
    QTest::newRow("number, no number") << "number"
                                       << "ALINANLITRE"
                                       << "1.234,50" << QVariant(7.0) << "7,00"
                                       << "1,2,3" << QVariant(7.0) << false << true;
    QTest::newRow("text, Turkish letters") << "text"
                                           << "BELGENO"
                                           << "A-1" << QVariant("B-2") << "B-2"
                                           << "Çığ-Ünlü" << QVariant("Çığ-Ünlü") << true << false;
    // The field takes 10 characters and 13 are typed; the entry is refused as a whole instead of
    // being cut to 10.
    QTest::newRow("text longer than the field: refused, never cut")
        << "text"
        << "BELGENO"
        << "A-1" << QVariant("B-2") << "B-2"
        << "0123456789ABC" << QVariant("B-2") << false << true;
    QTest::newRow("text emptied") << "text"
                                  << "BELGENO"
                                  << "A-1" << QVariant("B-2") << "B-2"
                                  << "" << null << true << false;
    QTest::newRow("memo") << "memo"
                          << "ACIKLAMALAR"
                          << "satır 1\nsatır 2" << QVariant("not") << "not"
                          << "yağ değişti" << QVariant("yağ değişti") << true << false;
    QTest::newRow("remembered-entry box")
        << "mru"
        << "SOFOR"
        << "Şükrü Işık" << QVariant("Ali") << "Ali"
        << "İsmail Öztürk" << QVariant("İsmail Öztürk") << true << false;
}

void TstEditors::binding()
{
    QFETCH(QString, kind);
    QFETCH(QString, field);
    QFETCH(QString, shownFirst);
    QFETCH(QVariant, byCode);
    QFETCH(QString, shownByCode);
    QFETCH(QString, typed);
    QFETCH(QVariant, stored);
    QFETCH(bool, changed);
    QFETCH(bool, refused);

    QWidget* editor = makeEditor(kind);
    bindEditor(editor, m_ds, field);
    showWithNext(editor);
    // String-based signal names work for every editor class, as long as each declares
    // valueChanged() and left().
    QSignalSpy changes(editor, SIGNAL(valueChanged()));
    QSignalSpy leaving(editor, SIGNAL(left()));

    QCOMPARE(shown(editor), shownFirst);
    m_ds->next();
    // The second row is all NULL; shown() treats a masked box holding only its separators as
    // empty.
    QCOMPARE(shown(editor), QString());
    m_ds->first();
    QCOMPARE(shown(editor), shownFirst);
    // A value set by the program must show at once but must not look like a user's change.
    m_ds->setValue(field, byCode);
    QCOMPARE(shown(editor), shownByCode);
    QCOMPARE(changes.count(), 0);

    // The tab reason is what a user's Tab gives, so the editor treats the focus as a user's.
    editor->setFocus(Qt::TabFocusReason);
    selectAll(editor);
    if (typed.isEmpty())
        key(Qt::Key_Backspace);
    else
        type(typed);
    // Editors write only when they lose the focus, never on each key.
    QCOMPARE(m_ds->value(field), byCode); // nothing written while typing
    // Losing the focus makes the editor check and write its text, or refuse it with a message.
    m_next->setFocus(Qt::TabFocusReason);

    QCOMPARE(m_ds->value(field), stored);
    QCOMPARE(changes.count(), changed ? 1 : 0);
    const QList<ui::MessageBox::Shown> boxes = ui::MessageBox::takeShown();
    QCOMPARE(boxes.size(), refused ? 1 : 0);
    if (refused) {
        QCOMPARE(boxes[0].caption, QStringLiteral("Uyarı"));
        // The message quotes the refused entry; its first two characters are enough to find it in
        // the text.
        QVERIFY(boxes[0].text.contains(typed.left(2)));
        // A refused entry never counts as leaving the field.
        QCOMPARE(leaving.count(), 0);
        // The focus comes back to the editor after the message, so this waits for it instead of
        // checking once.
        QTRY_VERIFY(editor->hasFocus());
        // The box still holds the rejected text for the user to correct, not the old value.
        QVERIFY(shown(editor) != shownByCode); // what was typed stays to be corrected
    } else {
        QCOMPARE(leaving.count(), 1);
    }
}

void TstEditors::deleteEmpties_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("field");
    QTest::addColumn<bool>("empties");
    // Typed after the Delete, then Tab: what the field then holds.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QVariant>("stored");
    QTest::newRow("date") << "date"
                          << "TARIH" << true << "01022026" << QVariant(QDate(2026, 2, 1));
    QTest::newRow("time") << "time"
                          << "SAAT" << true << "0730" << QVariant(QTime(7, 30));
    // "memo-delete" is not a kind makeEditor knows: it stands for a memo box with setDeleteEmpties
    // switched on.
    QTest::newRow("memo where asked") << "memo-delete"
                                      << "ACIKLAMALAR" << true << QString() << QVariant();
    // A plain memo box's Delete removes one character, as in any text box.
    QTest::newRow("memo: one character") << "memo"
                                         << "ACIKLAMALAR" << false << QString() << QVariant();
}

void TstEditors::deleteEmpties()
{
    QFETCH(QString, kind);
    QFETCH(QString, field);
    QFETCH(bool, empties);
    QFETCH(QString, typed);
    QFETCH(QVariant, stored);
    QWidget* editor = makeEditor(kind == "memo-delete" ? QStringLiteral("memo") : kind);
    if (kind == "memo-delete")
        static_cast<ui::MemoBox*>(editor)->setDeleteEmpties(true);
    bindEditor(editor, m_ds, field);
    // The spy starts before the window is shown, so a change sent while showing would also be
    // counted.
    QSignalSpy changes(editor, SIGNAL(valueChanged()));
    showWithNext(editor);
    editor->setFocus(Qt::TabFocusReason);
    if (auto* line = qobject_cast<QLineEdit*>(editor))
        line->end(false); // wherever the cursor stood
    else
        static_cast<QPlainTextEdit*>(editor)->moveCursor(QTextCursor::Start);
    key(Qt::Key_Delete);
    if (empties) {
        QCOMPARE(shown(editor), QString());
        // An emptying Delete writes NULL at once, without waiting for the focus to leave, and
        // sends valueChanged once.
        QVERIFY(m_ds->value(field).isNull());
        QCOMPARE(changes.count(), 1);
        if (!typed.isEmpty()) {
            // Typing starts again at the first digit.
            QTest::keyClicks(editor, typed);
            // Tab moves the focus to m_next, which writes the typed value.
            QTest::keyClick(editor, Qt::Key_Tab);
            QCOMPARE(m_ds->value(field), stored);
        }
    } else {
        // The first character is gone from the box, but nothing is written until the focus leaves,
        // so no change is counted.
        QCOMPARE(shown(editor), QStringLiteral("atır 1\nsatır 2"));
        QCOMPARE(changes.count(), 0);
    }
}

// A filled date box given the focus by the window (not by a click) takes typing over
// its digits from the first one.
void TstEditors::maskedBoxTypesFromTheStart()
{
    auto* box = new ui::DateBox;
    box->bind(m_ds, "TARIH");
    showWithNext(box);
    QCOMPARE(box->text(), QStringLiteral("12.03.2024"));
    // A focus given by the program, not by a click, must still put the cursor on the first digit.
    box->setFocus(Qt::OtherFocusReason);
    QCOMPARE(box->cursorPosition(), 0);
    // With the cursor on the first slot the eight digits replace day, month and year; started
    // anywhere else they would land in later slots.
    QTest::keyClicks(box, QStringLiteral("05042025"));
    QTest::keyClick(box, Qt::Key_Tab);
    QCOMPARE(m_ds->value("TARIH"), QVariant(QDate(2025, 4, 5)));
}

void TstEditors::numberPictures_data()
{
    QTest::addColumn<QString>("displayPicture");
    QTest::addColumn<QString>("editPicture");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("shownIdle");
    QTest::addColumn<QString>("shownEditing");
    // Shown idle without decimals and with a unit, 1234.5 rounds to 1.235 LT; while edited, the
    // plain picture shows 1.234,50.
    QTest::newRow("litres with unit, edited plain") << ",0 LT ;-,0 "
                                                    << ",0.00" << 1234.5 << "1.235 LT"
                                                    << "1.234,50";
    // With an empty edit picture the box shows the same text while it is edited as while it is
    // idle.
    QTest::newRow("negative part") << ",0.00;-,0.00"
                                   << "" << -1234.5 << "-1.234,50"
                                   << "-1.234,50";
    // The edit picture "0" has no grouping, so 15000 is edited without a thousands separator.
    QTest::newRow("kilometres") << ",0 Km;-,0"
                                << "0" << 15000.0 << "15.000 Km"
                                << "15000";
}

void TstEditors::numberPictures()
{
    QFETCH(QString, displayPicture);
    QFETCH(QString, editPicture);
    QFETCH(double, value);
    QFETCH(QString, shownIdle);
    QFETCH(QString, shownEditing);
    auto* box = new ui::NumberBox;
    box->setPictures(displayPicture, editPicture);
    box->bind(m_ds, "ALINANLITRE");
    // The value set after binding must still reach the box.
    m_ds->setValue("ALINANLITRE", value);
    showWithNext(box);
    QCOMPARE(box->text(), shownIdle);
    box->setFocus(Qt::TabFocusReason);
    QCOMPARE(box->text(), shownEditing);
    m_next->setFocus(Qt::TabFocusReason);
    QCOMPARE(box->text(), shownIdle);
    // Entering and leaving without typing leaves the stored value as it was, though the idle text
    // was rounded.
    QCOMPARE(m_ds->value("ALINANLITRE").toDouble(), value);
}

void TstEditors::numberFollowsFormatItem()
{
    // decimalFormats is dereferenced, so it returns something that may hold no formats; it holds
    // them for 0, 2 and 3 decimals here.
    data::FormatItem item(data::FormatItem::Kind::Editor, 2);
    const auto two = *data::decimalFormats(2);
    // Setting the item changes the box's text at once; the box follows the item without being
    // bound again.
    item.set(two.decimals, two.displayFormat, two.editFormat);
    auto* box = new ui::NumberBox;
    box->setFormatItem(&item);
    box->bind(m_ds, "ALINANLITRE");
    showWithNext(box);
    QCOMPARE(box->text(), QStringLiteral("1.234,50"));

    const auto none = *data::decimalFormats(0);
    item.set(none.decimals, none.displayFormat, none.editFormat);
    // With no decimals 1234.5 shows as 1.235.
    QCOMPARE(box->text(), QStringLiteral("1.235"));

    // Typed values keep the field's four decimals; the item shows three.
    const auto three = *data::decimalFormats(3);
    item.set(three.decimals, three.displayFormat, three.editFormat);
    QCOMPARE(box->text(), QStringLiteral("1.234,500"));
    box->setFocus(Qt::TabFocusReason);
    box->selectAll();
    // The comma makes this text a decimal number.
    type("2,71828");
    m_next->setFocus(Qt::TabFocusReason);
    // The field keeps four decimals, so 2.71828 is stored as 2.7183; the item's three decimals
    // limit only the display.
    QCOMPARE(m_ds->value("ALINANLITRE").toDouble(), 2.7183);
    // Idle, the box shows the stored 2.7183 with the item's three decimals.
    QCOMPARE(box->text(), QStringLiteral("2,718"));
}

void TstEditors::untouchedNumberKeepsStoredDecimals()
{
    m_ds->setValue("ALINANLITRE", 1.2345);
    auto* box = new ui::NumberBox;
    box->setPictures(",0.00;-,0.00");
    box->bind(m_ds, "ALINANLITRE");
    QSignalSpy changes(box, &ui::NumberBox::valueChanged);
    showWithNext(box);
    // The picture has two decimals, so 1.2345 shows as 1,23.
    QCOMPARE(box->text(), QStringLiteral("1,23")); // shown rounded while not edited
    box->setFocus(Qt::TabFocusReason);
    // While edited, every stored decimal is shown, whatever the picture holds.
    QCOMPARE(box->text(), QStringLiteral("1,2345")); // edited in full
    m_next->setFocus(Qt::TabFocusReason);
    // Leaving without a keystroke writes nothing back, so the value keeps its four decimals and
    // valueChanged stays silent.
    QCOMPARE(m_ds->value("ALINANLITRE").toDouble(), 1.2345);
    QCOMPARE(changes.count(), 0);
    QCOMPARE(box->text(), QStringLiteral("1,23"));
}

// The dataset throws for a value its field cannot take; the error reaches the user as
// the program's error box and never the event loop, and the editor goes on working.
void TstEditors::refusedWriteIsShownAndWorkGoesOn()
{
    auto* box = new ui::TextBox;
    // A text box does no number check of its own, so "12a" reaches the integer field, and the
    // dataset throws.
    box->bind(m_ds, "SEFER_SAYISI");
    showWithNext(box);
    QSignalSpy leaving(box, &ui::TextBox::left);
    box->setFocus(Qt::TabFocusReason);
    box->selectAll();
    type("12a");
    m_next->setFocus(Qt::TabFocusReason);

    const QList<ui::MessageBox::Shown> boxes = ui::MessageBox::takeShown();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].caption, QStringLiteral("Uyarı"));
    // Unlike the refused entries in binding, this is an error box raised by the dataset's throw.
    QCOMPARE(boxes[0].icon, ui::MessageBox::Icon::Error);
    QVERIFY2(boxes[0].text.contains(QStringLiteral("12a")), qPrintable(boxes[0].text));
    QCOMPARE(m_ds->value("SEFER_SAYISI"), QVariant(3));
    // The box goes back to the stored value instead of keeping the refused text.
    QCOMPARE(box->text(), QStringLiteral("3"));
    // The focus does leave here, so left() fires once, unlike an entry the editor refuses itself.
    QCOMPARE(leaving.count(), 1);

    box->setFocus(Qt::TabFocusReason);
    box->selectAll();
    // A second entry after the error is written normally, showing the editor was not left broken.
    type("15");
    m_next->setFocus(Qt::TabFocusReason);
    QCOMPARE(m_ds->value("SEFER_SAYISI"), QVariant(15));
}

void TstEditors::checkBoxStoredValues_data()
{
    QTest::addColumn<QString>("field");
    // An invalid value means the box uses the column's own pair: true/false, 1/0, or "1"/"0" for
    // text.
    QTest::addColumn<QVariant>("checkedValue"); // invalid: the column's own
    QTest::addColumn<QVariant>("uncheckedValue");
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<bool>("ticked");
    QTest::addColumn<QVariant>("afterClick");

    const QVariant own;
    QTest::newRow("BOOLEAN true") << "DEPO_FULL" << own << own << QVariant(true) << true
                                  << QVariant(false);
    // NULL counts as unticked, and a click then stores the column's own ticked value.
    QTest::newRow("BOOLEAN NULL") << "DEPO_FULL" << own << own << QVariant() << false
                                  << QVariant(true);
    QTest::newRow("number 1") << "PERIYODIK" << own << own << QVariant(1) << true << QVariant(0);
    QTest::newRow("number 0") << "PERIYODIK" << own << own << QVariant(0) << false << QVariant(1);
    QTest::newRow("number NULL") << "PERIYODIK" << own << own << QVariant() << false << QVariant(1);
    QTest::newRow("text \"1\"/\"0\"")
        << "DURUM" << own << own << QVariant("0") << false << QVariant("1");
    // "true" ticks a box whose checked value is "True", so the match ignores case; a click then
    // stores "False" exactly as given.
    QTest::newRow("text \"True\"/\"False\"") << "DURUM" << QVariant("True") << QVariant("False")
                                             << QVariant("true") << true << QVariant("False");
    // A value that is neither stored value shows as unticked; a click stores the checked value.
    QTest::newRow("text, other value") << "DURUM" << QVariant("True") << QVariant("False")
                                       << QVariant("E") << false << QVariant("True");
}

void TstEditors::checkBoxStoredValues()
{
    QFETCH(QString, field);
    QFETCH(QVariant, checkedValue);
    QFETCH(QVariant, uncheckedValue);
    QFETCH(QVariant, stored);
    QFETCH(bool, ticked);
    QFETCH(QVariant, afterClick);
    // The value is set before binding, so the first thing the box shows is what the dataset holds.
    m_ds->setValue(field, stored);
    auto* box = new ui::CheckBox(QStringLiteral("Depo Full"));
    box->setStoredValues(checkedValue, uncheckedValue);
    box->bind(m_ds, field);
    QSignalSpy changes(box, &ui::CheckBox::valueChanged);
    showWithNext(box);
    QCOMPARE(box->isChecked(), ticked);
    box->setChecked(!ticked); // the program's tick stores nothing
    QCOMPARE(m_ds->value(field), stored);
    box->setChecked(ticked);
    // A real mouse click, unlike setChecked, is a user's change and stores a value at once.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
    QCOMPARE(m_ds->value(field), afterClick);
    // The click is the only change counted; the two setChecked calls sent none.
    QCOMPARE(changes.count(), 1);
    m_ds->next();
    // The second row is all NULL, which shows unticked.
    QVERIFY(!box->isChecked());
}

void TstEditors::memoEnter_data()
{
    QTest::addColumn<bool>("keepsEnter");
    QTest::newRow("memo keeps Enter for a new line") << true;
    QTest::newRow("memo handing Enter to the window") << false;
}

void TstEditors::memoEnter()
{
    QFETCH(bool, keepsEnter);
    auto* text = new ui::TextBox;
    auto* memo = new ui::MemoBox;
    text->bind(m_ds, "BELGENO");
    memo->bind(m_ds, "ACIKLAMALAR");
    memo->setKeepsEnter(keepsEnter);
    m_window->layout()->addWidget(text);
    // Entry keys on the window make Return move the focus as Tab does.
    ui::EntryKeys::install(m_window);
    // The text box was added first, so the focus chain runs text box, memo, m_next.
    showWithNext(memo);
    text->setFocus(Qt::TabFocusReason);
    // Return in the text box goes to the next field, the memo.
    key(Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), memo);
    // With the cursor at the end a new line is added after the existing text.
    memo->moveCursor(QTextCursor::End);
    // The key carries "\r" so the memo receives text as a real Return would send.
    key(Qt::Key_Return, QStringLiteral("\r"));
    type("3");
    if (keepsEnter) {
        QCOMPARE(QApplication::focusWidget(), memo);
        QCOMPARE(memo->toPlainText(), QStringLiteral("satır 1\nsatır 2\n3"));
    } else {
        QCOMPARE(QApplication::focusWidget(), m_next);
        // The memo was never edited, so leaving it wrote nothing and the field keeps its text.
        QCOMPARE(m_ds->value("ACIKLAMALAR").toString(), QStringLiteral("satır 1\nsatır 2"));
    }
}

// Every editor on one small form, for a look at how they sit together.
void TstEditors::formPicture()
{
    db::Dataset stations;
    // A list of three rows whose IDs 1 to 3 the lookup box shows by name.
    stations.createFields({field("ID", FieldType::Integer), field("ADI", FieldType::Text)});
    const QStringList names{"Opet Kuzey", "Shell Merkez", "Petrol Ofisi"};
    for (int i = 0; i < names.size(); ++i) {
        stations.append();
        stations.setValue("ID", i + 1);
        stations.setValue("ADI", names[i]);
        stations.post();
    }
    // Key 2 must make the lookup box show the second row's name.
    m_ds->setValue("ALINANCARI", 2);
    m_ds->setValue("DEPO_FULL", true);
    // The filled first row is posted before the editors are bound.
    m_ds->post();

    QWidget form;
    form.setWindowTitle(QStringLiteral("Akaryakıt Çıkış"));
    auto* layout = new QFormLayout(&form);
    auto* dateRow = new QHBoxLayout;
    auto* date = new ui::DateBox;
    auto* time = new ui::TimeBox;
    date->bind(m_ds, "TARIH");
    time->bind(m_ds, "SAAT");
    dateRow->addWidget(date);
    dateRow->addWidget(time);
    layout->addRow(QStringLiteral("Tarih / Saat"), dateRow);
    auto* doc = new ui::TextBox;
    doc->bind(m_ds, "BELGENO");
    layout->addRow(QStringLiteral("Belge No"), doc);
    auto* driver = new ui::MruCombo;
    driver->remember(QStringLiteral("Ahmet Yılmaz"));
    driver->bind(m_ds, "SOFOR");
    layout->addRow(QStringLiteral("Şöför Adı"), driver);
    auto* litres = new ui::NumberBox;
    litres->setPictures(",0.00 LT ;-,0.00 ", ",0.00");
    litres->bind(m_ds, "ALINANLITRE");
    layout->addRow(QStringLiteral("Alınan Litre"), litres);
    auto* full = new ui::CheckBox(QStringLiteral("Depo Full"));
    full->bind(m_ds, "DEPO_FULL");
    layout->addRow(QString(), full);
    auto* station = new ui::LookupCombo;
    // The lookup box shows the ADI of the row whose ID equals the bound field's value.
    station->setList(&stations, "ADI", "ID");
    station->bind(m_ds, "ALINANCARI");
    layout->addRow(QStringLiteral("Akaryakıt İstasyonu"), station);
    auto* memo = new ui::MemoBox;
    memo->setFixedHeight(60);
    memo->bind(m_ds, "ACIKLAMALAR");
    layout->addRow(QStringLiteral("Açıklamalar"), memo);
    form.resize(420, 300);
    form.show();
    // Only a drawn window is needed for a picture; no focus, so no wait for an active window.
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(station->currentText(), QStringLiteral("Shell Merkez"));
    // Saves a picture of the form to a PNG file; the test fails if it cannot be written.
    QVERIFY(form.grab().save(QStringLiteral("/tmp/editors.png")));
}

// Creates the application object and runs each private slot as a test, with init before and
// cleanup after it.
QTEST_MAIN(TstEditors)
#include "tst_editors.moc"

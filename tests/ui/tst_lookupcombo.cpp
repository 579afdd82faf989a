// The choice list over rows of a real embedded database: what it shows and stores,
// narrowing as the user types (Turkish letters), Tab, Delete, a list re-read.

#include <QtTest>

#include <QAbstractItemView>
#include <QDialog>
#include <QVBoxLayout>

#include "EditorTesting.h"
#include "db/Database.h"
#include "db/Query.h"
#include "db/ScriptRunner.h"
#include "db/Transaction.h"
#include "support/TempDb.h"
#include "ui/EntryKeys.h"
#include "ui/LookupCombo.h"
#include "ui/TypingList.h"

using namespace edtest;

// The database lives for the whole run. init builds a fresh transaction, the two datasets and the
// window for each test, and cleanup tears them down again. m_list supplies the station texts and
// keys, and m_issue holds the ALINANCARI column that the combo reads and writes.
class TstLookupCombo : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void showsTheListTextOfTheStoredKey();
    void typingNarrows_data();
    void typingNarrows();
    void keys_data();
    void keys();
    void followsTheListWhenReRead();
    void longNamesReadWholeInTheList();

private:
    void showWindow();

    testsupport::TempFolder* m_dir = nullptr;
    db::Database* m_db = nullptr;
    db::Transaction* m_tr = nullptr;
    db::Dataset* m_list = nullptr;
    db::Dataset* m_issue = nullptr;
    QDialog* m_window = nullptr;
    ui::LookupCombo* m_combo = nullptr;
    QLineEdit* m_next = nullptr;
};

void TstLookupCombo::initTestCase()
{
    m_dir = new testsupport::TempFolder;
    m_db = new db::Database;
    m_db->create(testsupport::embeddedParams(m_dir->path("liste.fdb")));
    db::runScript(*m_db, QStringLiteral(R"(
        CREATE TABLE AKARYAKIT_CARI (ID INTEGER NOT NULL PRIMARY KEY, ADI VARCHAR(100));
        CREATE TABLE AKARYAKIT_CIKIS (ID INTEGER NOT NULL PRIMARY KEY, ALINANCARI INTEGER);
        INSERT INTO AKARYAKIT_CARI VALUES (1, 'Shell Merkez');
        INSERT INTO AKARYAKIT_CARI VALUES (2, 'Opet Kuzey');
        INSERT INTO AKARYAKIT_CARI VALUES (3, 'Petrol Ofisi');
        INSERT INTO AKARYAKIT_CARI VALUES (4, 'İpek Petrol');
        INSERT INTO AKARYAKIT_CARI VALUES (5, 'Işık Akaryakıt');
        INSERT INTO AKARYAKIT_CARI VALUES (6, 'ipsala Petrol');
        INSERT INTO AKARYAKIT_CIKIS VALUES (1, 2);
        INSERT INTO AKARYAKIT_CIKIS VALUES (2, NULL);
    )"));
}

void TstLookupCombo::cleanupTestCase()
{
    delete m_db;
    delete m_dir;
}

void TstLookupCombo::init()
{
    // Both datasets share m_tr, so a value set on m_issue and a reopen of m_list happen in the
    // same transaction.
    m_tr = new db::Transaction(*m_db, db::Transaction::EndAction::Rollback);
    m_list = new db::Dataset(m_tr);
    m_list->setSelectSql("SELECT ID, ADI FROM AKARYAKIT_CARI ORDER BY ID");
    m_list->open();
    m_issue = new db::Dataset(m_tr);
    m_issue->setSelectSql("SELECT * FROM AKARYAKIT_CIKIS ORDER BY ID");
    m_issue->setUpdateTable("AKARYAKIT_CIKIS");
    m_issue->open();
    m_window = new QDialog;
    auto* layout = new QVBoxLayout(m_window);
    m_combo = new ui::LookupCombo;
    // m_next sits after the combo as the focus target for Tab, Enter and leaving.
    m_next = new QLineEdit;
    layout->addWidget(m_combo);
    layout->addWidget(m_next);
    // ADI is the shown column and ID the key. bind follows the current m_issue row, whose
    // ALINANCARI is 2, so the combo starts on "Opet Kuzey".
    m_combo->setList(m_list, "ADI", "ID");
    m_combo->bind(m_issue, "ALINANCARI");
}

void TstLookupCombo::cleanup()
{
    // Deleting the window also deletes the combo and the line edit, which the layout made its
    // children. The datasets go before the transaction they use.
    delete m_window;
    delete m_issue;
    delete m_list;
    delete m_tr;
}

void TstLookupCombo::showWindow()
{
    // Keys and focus matter only in tests that call this. Focus is set with TabFocusReason once
    // the window is active, as if the user had tabbed in.
    ui::EntryKeys::install(m_window);
    m_window->show();
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    m_combo->setFocus(Qt::TabFocusReason);
}

void TstLookupCombo::showsTheListTextOfTheStoredKey()
{
    QCOMPARE(m_combo->count(), 6);
    // Read in key order, offered in the Turkish alphabet (ı before i, İ and i alike).
    QStringList texts;
    for (int i = 0; i < m_combo->count(); ++i)
        texts << m_combo->itemText(i);
    QCOMPARE(texts, (QStringList{"Işık Akaryakıt", "İpek Petrol", "ipsala Petrol", "Opet Kuzey",
                                 "Petrol Ofisi", "Shell Merkez"}));
    QCOMPARE(m_combo->maxVisibleItems(), 15);
    QCOMPARE(m_combo->currentText(), QStringLiteral("Opet Kuzey"));
    // The second issue row has a null ALINANCARI, so the text is empty. Setting key 5 and then a
    // key that is not in the list shows the text follows the stored value both ways.
    m_issue->next();
    QCOMPARE(m_combo->currentText(), QString());
    m_issue->setValue("ALINANCARI", 5);
    QCOMPARE(m_combo->currentText(), QStringLiteral("Işık Akaryakıt"));
    m_issue->setValue("ALINANCARI", 99); // no such station
    QCOMPARE(m_combo->currentText(), QString());
}

void TstLookupCombo::typingNarrows_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("offered");
    QTest::newRow("one letter") << "p" << QStringList{"Petrol Ofisi"};
    QTest::newRow("dotless ı finds I") << "ı" << QStringList{"Işık Akaryakıt"};
    QTest::newRow("capital I is dotless") << "IŞ" << QStringList{"Işık Akaryakıt"};
    QTest::newRow("dotted i finds İ and i") << "ip" << QStringList{"İpek Petrol", "ipsala Petrol"};
    QTest::newRow("capital İ is dotted") << "İPS" << QStringList{"ipsala Petrol"};
    QTest::newRow("nothing") << "x" << QStringList{};
}

void TstLookupCombo::typingNarrows()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, offered);
    showWindow();
    // selectAll makes the typed text replace "Opet Kuzey" instead of being appended to it.
    m_combo->lineEdit()->selectAll();
    type(typed);
    QCOMPARE(m_combo->typingList()->isShown(), !offered.isEmpty());
    QStringList texts;
    // matches returns indexes into the combo's own rows, which are sorted alphabetically rather
    // than by key, so they are turned back into texts before comparing.
    for (int i : m_combo->typingList()->matches(typed))
        texts << m_combo->itemText(i);
    QCOMPARE(texts, offered);
    QCOMPARE(m_issue->value("ALINANCARI"), QVariant(2)); // nothing stored while typing
}

void TstLookupCombo::keys_data()
{
    // Steps: "type:<text>", "down", "tab", "enter", "delete", "drop:<row>" (the
    // drop-down open with that row highlighted), "leave".
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<int>("changes");
    QTest::addColumn<bool>("focusMovedOn");
    QTest::addColumn<bool>("deleteEmpties");
    const QVariant null;
    // "ip" offers İpek Petrol (key 4) first and ipsala Petrol (key 6) second. Down moves the
    // highlight to the second, so Tab stores 6, while Enter stores the first, 4.
    QTest::newRow("Tab takes the highlighted row")
        << QStringList{"type:ip", "down", "tab"} << QVariant(6) << 1 << true << true;
    QTest::newRow("Enter takes it and moves on")
        << QStringList{"type:ip", "enter"} << QVariant(4) << 1 << true << true;
    // Row 4 of the sorted list is "Petrol Ofisi", whose key is 3.
    QTest::newRow("Tab in the drop-down")
        << QStringList{"drop:4", "tab"} << QVariant(3) << 1 << true << true;
    QTest::newRow("whole text typed and left")
        << QStringList{"type:shell merkez", "leave"} << QVariant(1) << 1 << true << true;
    // "Total" matches no station, so leaving puts back the stored 2 and emits no valueChanged.
    QTest::newRow("text of no row brings the choice back")
        << QStringList{"type:Total", "leave"} << QVariant(2) << 0 << true << true;
    // Delete alone, with the focus still on the combo, stores null.
    QTest::newRow("Delete empties") << QStringList{"delete"} << null << 1 << false << true;
    QTest::newRow("Delete switched off")
        << QStringList{"delete", "leave"} << QVariant(2) << 0 << true << false;
    // Opet is already stored as 2, so taking it again emits no valueChanged.
    QTest::newRow("same row again changes nothing")
        << QStringList{"type:opet", "tab"} << QVariant(2) << 0 << true << true;
}

void TstLookupCombo::keys()
{
    QFETCH(QStringList, steps);
    QFETCH(QVariant, stored);
    QFETCH(int, changes);
    QFETCH(bool, focusMovedOn);
    QFETCH(bool, deleteEmpties);
    m_combo->setDeleteEmpties(deleteEmpties);
    // The spy starts before any step, so the expected counts cover exactly what the steps cause.
    QSignalSpy changed(m_combo, &ui::LookupCombo::valueChanged);
    showWindow();
    for (const QString& step : steps) {
        if (step.startsWith("type:")) {
            m_combo->lineEdit()->selectAll();
            type(step.mid(5));
        } else if (step == "down") {
            key(Qt::Key_Down);
        } else if (step == "tab") {
            key(Qt::Key_Tab);
        } else if (step == "enter") {
            key(Qt::Key_Return);
        } else if (step == "delete") {
            key(Qt::Key_Delete);
        } else if (step.startsWith("drop:")) {
            m_combo->showPopup();
            QTRY_VERIFY(m_combo->view()->isVisible());
            // The row is highlighted in the open drop-down without being taken; the following Tab
            // decides.
            m_combo->view()->setCurrentIndex(m_combo->model()->index(step.mid(5).toInt(), 0));
        } else if (step == "leave") {
            leaveTo(m_next);
        }
    }
    QCOMPARE(m_issue->value("ALINANCARI"), stored);
    QCOMPARE(changed.count(), changes);
    QCOMPARE(QApplication::focusWidget() == m_next, focusMovedOn);
    // A negative index means no row for the stored key, and then an empty text is expected.
    const int index = m_combo->indexOfKey(stored);
    QCOMPARE(m_combo->currentText(), index >= 0 ? m_combo->itemText(index) : QString());
}

void TstLookupCombo::followsTheListWhenReRead()
{
    {
        // The row is committed by a separate transaction when this scope ends. Setting key 7
        // before the reopen gives an empty text because m_list does not hold that row yet.
        db::Transaction other(*m_db, db::Transaction::EndAction::Commit);
        db::Query q(other, "INSERT INTO AKARYAKIT_CARI VALUES (7, 'Total Güney')");
        q.execute();
    }
    m_issue->setValue("ALINANCARI", 7);
    QCOMPARE(m_combo->currentText(), QString());
    // The test relies on commitRetaining so that the reopen, still on m_tr, sees the row committed
    // by the other transaction.
    m_tr->commitRetaining();
    m_list->reopen();
    QCOMPARE(m_combo->count(), 7);
    QCOMPARE(m_combo->currentText(), QStringLiteral("Total Güney"));
    // A choice reaches the database when the row is posted.
    m_issue->post();
    db::Query check(*m_tr, "SELECT ALINANCARI FROM AKARYAKIT_CIKIS WHERE ID = 1");
    check.execute();
    QVERIFY(check.next());
    QCOMPARE(check.value(0).toInt(), 7);
}

void TstLookupCombo::longNamesReadWholeInTheList()
{
    const QString longName =
        QStringLiteral("KUZEY PETROL ÜRÜNLERİ AKARYAKIT NAKLİYE İNŞAAT TİCARET LTD. ŞTİ.");
    // The long name goes in as a bound parameter, not spliced into the SQL text.
    db::Query::exec(*m_tr, QStringLiteral("INSERT INTO AKARYAKIT_CARI VALUES (70, :ADI)"),
                    {{QStringLiteral("ADI"), longName}});
    // Closing and reopening the list is what makes the combo show the new row.
    m_list->close();
    m_list->open();
    // A fixed 120 px box is far narrower than the name, so the width checks below show the popups
    // size to the text rather than to the box.
    m_combo->setFixedWidth(120);
    showWindow();
    // The list that drops down while the user types, and the combo's own drop-down.
    m_combo->lineEdit()->selectAll();
    type(QStringLiteral("KUZ"));
    QWidget* typing = m_combo->typingList()->popup();
    QVERIFY(m_combo->typingList()->isShown());
    QVERIFY(typing->width() >= typing->fontMetrics().horizontalAdvance(longName));
    // Taken, the name shows from its beginning in the narrow box.
    QTest::keyClick(typing, Qt::Key_Return);
    QCOMPARE(m_issue->value("ALINANCARI"), QVariant(70));
    QCOMPARE(m_combo->lineEdit()->cursorPosition(), 0);
    m_combo->showPopup();
    QAbstractItemView* list = m_combo->view();
    QTRY_VERIFY(list->isVisible());
    QVERIFY(list->width() >= list->fontMetrics().horizontalAdvance(longName));
    m_combo->hidePopup();
}

QTEST_MAIN(TstLookupCombo)
#include "tst_lookupcombo.moc"

// The data grid over a real embedded database: the model under the model tester
// while the dataset changes, the filter row the Turkish way, footer sums, sorting,
// grouping, editing in place, and number formats that change while shown.

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableView>
#include <QtTest>

#include "data/FormatItem.h"
#include "db/Database.h"
#include "db/Dataset.h"
#include "db/Query.h"
#include "db/ScriptRunner.h"
#include "db/Transaction.h"
#include "grid/DataGrid.h"
#include "grid/DatasetModel.h"
#include "support/TempDb.h"
#include "support/TempInstallation.h"
#include "ui/MessageBox.h"

using namespace grid;

namespace {

// Types text into the focused widget as a keyboard would, Turkish letters included.
void type(const QString& text)
{
    // Each character goes to whatever has the focus at that moment, so a focus change in the
    // middle of the text is followed.
    for (const QChar ch : text) {
        QWidget* w = QApplication::focusWidget();
        // ASCII characters get the Qt key of their capital, which matches the ASCII code ("a"
        // gives Qt::Key_A, "1" gives Qt::Key_1); other characters such as "ı" or "ş" get key 0 and
        // travel as text alone.
        const int key = ch.unicode() < 0x80 ? ch.toUpper().unicode() : 0;
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(ch));
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(ch));
        QCoreApplication::sendEvent(w, &press);
        QCoreApplication::sendEvent(w, &release);
    }
}

} // namespace

// Every test gets a fresh database, dataset and grid from init, and cleanup deletes them and fails
// the test when a recorded message was left unread.
class TstGrid : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void modelFollowsTheDatasetUnderTheTester();
    void filterRow_data();
    void filterRow();
    void filterMovesTheFocusOffAHiddenRow_data();
    void filterMovesTheFocusOffAHiddenRow();
    void footerSumsFollowTheFilter_data();
    void footerSumsFollowTheFilter();
    void sorting_data();
    void sorting();
    void grouping();
    void editingPostsTheRowOnLeaving();
    void newRowIsFocusedInItsFirstCell();
    void enterInTheLastCellKeepsWhatWasTyped();
    void formatChangeShowsAtOnce();
    void fillWidthKeepsProportions();
    void untouchedCellWritesNothing_data();
    void untouchedCellWritesNothing();
    void typedNumbers_data();
    void typedNumbers();
    void databaseErrorsReachTheUser();
    void issueListOverDemoData();

private:
    // Puts the cursor on the cell and opens its editor as F2 does.
    QLineEdit* openEditor(int datasetRow, int logical);
    QVector<int> shownIds() const;
    // Column 0 of the dataset is ID, the first column of ISLEM under "select *".
    int idAt(int datasetRow) const { return m_ds->value(datasetRow, 0).toInt(); }

    // Built in init and deleted in cleanup; the grid and the columns point into the dataset and
    // the money format, so those are deleted after the grid.
    testsupport::TempFolder* m_dir = nullptr;
    db::Database* m_db = nullptr;
    db::Transaction* m_tr = nullptr;
    db::Dataset* m_ds = nullptr;
    data::FormatItem* m_money = nullptr;
    DataGrid* m_grid = nullptr;
};

void TstGrid::init()
{
    ui::MessageBox::setTestMode(true);
    m_dir = new testsupport::TempFolder;
    m_db = new db::Database;
    // A new embedded database file in a temporary folder for each test, so no change carries over
    // between tests.
    m_db->create(testsupport::embeddedParams(m_dir->path("grid.fdb")));
    // Five rows with the Turkish letter pairs the filter and sort tests need; row 5 has NULL
    // amount, date and flag; the CHECK serves databaseErrorsReachTheUser; KAYIT defaults to a
    // moment with seconds; the generator starts at 100, so the first appended row gets ID 101.
    db::runScript(*m_db, QStringLiteral(R"(
        CREATE TABLE ISLEM (ID INTEGER NOT NULL PRIMARY KEY, AD VARCHAR(40),
            SEHIR VARCHAR(40), GRUP VARCHAR(10), TUTAR NUMERIC(18,2), TARIH DATE,
            DOLU SMALLINT, KAYIT TIMESTAMP DEFAULT '2024-03-05 08:15:42',
            CONSTRAINT TUTAR_SINIR CHECK (TUTAR < 1000000));
        CREATE GENERATOR GEN_ISLEM_ID;
        SET GENERATOR GEN_ISLEM_ID TO 100;
        INSERT INTO ISLEM (ID, AD, SEHIR, GRUP, TUTAR, TARIH, DOLU) VALUES (1, 'ışık', 'İSTANBUL', 'A', 1234.5, '2024-03-05', 1);
        INSERT INTO ISLEM (ID, AD, SEHIR, GRUP, TUTAR, TARIH, DOLU) VALUES (2, 'IŞIK', 'istanbul', 'B', 10, '2024-03-15', 0);
        INSERT INTO ISLEM (ID, AD, SEHIR, GRUP, TUTAR, TARIH, DOLU) VALUES (3, 'Ilgaz', 'Ankara', 'A', 2500, '2023-12-31', 1);
        INSERT INTO ISLEM (ID, AD, SEHIR, GRUP, TUTAR, TARIH, DOLU) VALUES (4, 'ilik', 'İzmir', 'B', 0.5, '2024-01-05', 0);
        INSERT INTO ISLEM (ID, AD, SEHIR, GRUP, TUTAR, TARIH, DOLU) VALUES (5, 'Çağrı', 'Bursa', 'A', NULL, NULL, NULL);
    )"));
    m_tr = new db::Transaction(*m_db);
    m_ds = new db::Dataset(m_tr);
    // Ordered by ID, so dataset row i starts with ID i + 1.
    m_ds->setSelectSql(QStringLiteral("select * from ISLEM order by ID"));
    // Generator and update table are what append and post use to number and write new and changed
    // rows.
    m_ds->setGenerator(QStringLiteral("GEN_ISLEM_ID"));
    m_ds->setUpdateTable(QStringLiteral("ISLEM"));
    m_ds->open();

    m_money = new data::FormatItem(data::FormatItem::Kind::ListDisplay, 2);
    // Two decimals; the display format ends with a space and the edit format does not. The five
    // amounts sum to 1234.5 + 10 + 2500 + 0.5 = 3745, shown as "3.745,00 ".
    m_money->set(2, QStringLiteral(",0.00 ;-,0.00 "), QStringLiteral(",0.00;-,0.00"));

    // Logical column numbers used throughout the tests: 0 is ID, counted in the footer in the left
    // band; 1 is AD; 6 is TUTAR, summed in the right band.
    QVector<GridColumn> columns(7);
    columns[0].field = "ID";
    columns[0].caption = "No";
    columns[0].kind = ColumnKind::Number;
    columns[0].band = Band::Left;
    columns[0].footer = FooterKind::Count;
    columns[1].field = "AD";
    columns[1].caption = "Adı";
    columns[2].field = "SEHIR";
    columns[2].caption = "Şehir";
    columns[3].field = "GRUP";
    columns[3].caption = "Grup";
    columns[4].field = "TARIH";
    columns[4].caption = "İşlem\nTarihi";
    columns[4].kind = ColumnKind::Date;
    columns[5].field = "DOLU";
    columns[5].caption = "Dolu";
    columns[5].kind = ColumnKind::Check;
    columns[6].field = "TUTAR";
    columns[6].caption = "Tutarı";
    columns[6].kind = ColumnKind::Number;
    columns[6].format = m_money;
    columns[6].band = Band::Right;
    columns[6].footer = FooterKind::Sum;
    m_grid = new DataGrid;
    m_grid->setColumns(columns);
    m_grid->setDataset(m_ds);
    m_grid->resize(700, 300);
    m_grid->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_grid));
}

void TstGrid::cleanup()
{
    // Deleted in reverse order of building: the grid before the dataset it shows, the dataset
    // before its transaction, the transaction before the database.
    delete m_grid;
    delete m_money;
    delete m_ds;
    delete m_tr;
    delete m_db;
    delete m_dir;
    QVERIFY2(ui::MessageBox::takeShown().isEmpty(), "a message nobody looked at");
    ui::MessageBox::setTestMode(false);
}

QLineEdit* TstGrid::openEditor(int datasetRow, int logical)
{
    // The banded grid is made of several table views, each hiding the columns of the other bands;
    // the last view that shows the column is used.
    QTableView* view = nullptr;
    for (QTableView* v : m_grid->findChildren<QTableView*>())
        if (!v->isColumnHidden(logical))
            view = v;
    if (!view)
        return nullptr;
    view->setFocus();
    // viewRow maps the dataset row to its row in the view, which differs once the grid is sorted,
    // filtered or grouped.
    view->setCurrentIndex(m_grid->model()->index(m_grid->model()->viewRow(datasetRow), logical));
    QTest::keyClick(view, Qt::Key_F2);
    // Null when F2 opened no line editor.
    return qobject_cast<QLineEdit*>(QApplication::focusWidget());
}

QVector<int> TstGrid::shownIds() const
{
    QVector<int> ids;
    // rowsInViewOrder gives dataset rows, turned here into IDs in the order the grid shows them.
    for (int row : m_grid->rowsInViewOrder())
        ids.append(idAt(row));
    return ids;
}

void TstGrid::modelFollowsTheDatasetUnderTheTester()
{
    // The tester checks every signal the model sends while the dataset below it gains, loses and
    // changes rows and the grid filters, sorts, groups and closes.
    QAbstractItemModelTester tester(m_grid->model(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(m_grid->model()->rowCount(), 5);
    // Posted, the appended row takes 101 from the generator and shows last.
    m_ds->append();
    m_ds->setValue("AD", "yeni");
    m_ds->post();
    QCOMPARE(m_grid->model()->rowCount(), 6);
    QCOMPARE(m_grid->model()->index(5, 1).data().toString(), QStringLiteral("yeni"));
    // Dataset row 1 is ID 2, so removing it leaves 1, 3, 4, 5 and 101.
    m_ds->setCurrentRow(1);
    m_ds->remove();
    QCOMPARE(shownIds(), (QVector<int>{1, 3, 4, 5, 101}));
    m_grid->setFilterText(1, "i");
    m_ds->setCurrentRow(0);
    // Row 0 is edited and posted while the filter on AD is active, before sorting, grouping and a
    // reopen shake the model further.
    m_ds->setValue("AD", "Ankara");
    m_ds->post();
    m_grid->sortBy(6, Qt::DescendingOrder);
    m_grid->groupBy("GRUP");
    m_grid->collapseAll();
    m_ds->reopen();
    m_grid->ungroup();
    m_grid->clearFilter();
    m_ds->close();
    // A closed dataset leaves the model empty.
    QCOMPARE(m_grid->model()->rowCount(), 0);
}

void TstGrid::filterRow_data()
{
    QTest::addColumn<QStringList>("typed"); // "FIELD=text", typed into the filter row
    QTest::addColumn<QVector<int>>("ids");

    QTest::newRow("dotless small") << QStringList{"AD=ışık"} << QVector<int>{1, 2};
    QTest::newRow("dotless capital") << QStringList{"AD=IŞIK"} << QVector<int>{1, 2};
    QTest::newRow("dotted capital finds small")
        << QStringList{"SEHIR=istanbul"} << QVector<int>{1, 2};
    QTest::newRow("small finds dotted capital")
        << QStringList{"SEHIR=İSTANBUL"} << QVector<int>{1, 2};
    QTest::newRow("I is not İ") << QStringList{"SEHIR=ISTANBUL"} << QVector<int>{};
    QTest::newRow("mixed case") << QStringList{"AD=iLİ"} << QVector<int>{4};
    QTest::newRow("dotless inside") << QStringList{"AD=ıl"} << QVector<int>{3};
    QTest::newRow("other Turkish letters") << QStringList{"AD=ÇAĞ"} << QVector<int>{5};
    // Numbers match the text the list shows: 1234.5 shows as "1.234,50 ", and "0,5" is found only
    // in "0,50 " of ID 4.
    QTest::newRow("number as shown") << QStringList{"TUTAR=1.234,50"} << QVector<int>{1};
    QTest::newRow("number part") << QStringList{"TUTAR=0,5"} << QVector<int>{4};
    // Dates match as shown, day.month.year: ".03.2024" finds 05.03 and 15.03; two filtered columns
    // together must both match, leaving only ID 2.
    QTest::newRow("date month") << QStringList{"TARIH=.03.2024"} << QVector<int>{1, 2};
    QTest::newRow("two columns") << QStringList{"AD=ışık", "TARIH=15."} << QVector<int>{2};
    QTest::newRow("nothing") << QStringList{"AD=xyz"} << QVector<int>{};
}

void TstGrid::filterRow()
{
    QFETCH(QStringList, typed);
    QFETCH(QVector<int>, ids);
    for (const QString& t : typed) {
        // Each "FIELD=text" entry is split at its first "="; the field name picks the column and
        // the text is typed into that column's filter box.
        const int column = m_grid->columnIndex(t.section('=', 0, 0));
        m_grid->editFilter(column);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(editor);
        type(t.section('=', 1));
        // The filter holds exactly the typed text, Turkish letters included.
        QCOMPARE(m_grid->filterText(column), t.section('=', 1));
    }
    QCOMPARE(shownIds(), ids);
    QCOMPARE(m_grid->model()->rowCount(), ids.size());
    m_grid->clearFilter();
    QCOMPARE(m_grid->model()->rowCount(), 5);
}

void TstGrid::filterMovesTheFocusOffAHiddenRow_data()
{
    QTest::addColumn<int>("current");    // dataset row focused before typing
    QTest::addColumn<QString>("change"); // "", "edit" (TUTAR of the row), "append"
    QTest::addColumn<QString>("typed");  // into the filter row under AD
    QTest::addColumn<int>("focusedId");  // 0: no row focused

    // Row 0 (ışık) is hidden by "ıl", so the focus goes to the first row shown, ID 3; row 1 (IŞIK)
    // still matches "ışık" and keeps it.
    QTest::newRow("hidden row: first shown") << 0 << ""
                                             << "ıl" << 3;
    QTest::newRow("shown row stays") << 1 << ""
                                     << "ışık" << 2;
    QTest::newRow("nothing shown") << 0 << ""
                                   << "xyz" << 0;
    // Leaving the row through the filter posts the edited amount of ID 1 to the database; an
    // appended row nobody touched is dropped, leaving 5 rows.
    QTest::newRow("edited row is posted") << 0 << "edit"
                                          << "ıl" << 3;
    QTest::newRow("untouched new row dropped") << 0 << "append"
                                               << "ıl" << 3;
}

void TstGrid::filterMovesTheFocusOffAHiddenRow()
{
    QFETCH(int, current);
    QFETCH(QString, change);
    QFETCH(QString, typed);
    QFETCH(int, focusedId);
    m_ds->setCurrentRow(current);
    QCOMPARE(idAt(m_grid->currentRow()), idAt(current));
    if (change == "edit")
        m_ds->setValue("TUTAR", 7);
    else if (change == "append")
        m_ds->append();

    m_grid->editFilter(m_grid->columnIndex("AD"));
    QVERIFY(qobject_cast<QLineEdit*>(QApplication::focusWidget()));
    type(typed);
    QCOMPARE(m_grid->filterText(m_grid->columnIndex("AD")), typed);

    // Focus id 0 means no row is shown: the grid has no current row and the dataset stays where it
    // was.
    if (focusedId == 0) {
        QCOMPARE(m_grid->currentRow(), -1);
        QCOMPARE(m_ds->currentRow(), current); // nowhere to go: the dataset stays
        return;
    }
    QVERIFY(m_grid->currentRow() >= 0);
    QCOMPARE(idAt(m_grid->currentRow()), focusedId);
    QCOMPARE(m_ds->currentRow(), m_grid->currentRow());
    // Browse and 5 rows: the edit was posted and the empty appended row was dropped.
    QCOMPARE(m_ds->state(), db::Dataset::State::Browse);
    QCOMPARE(m_ds->rowCount(), 5);
    // The filter box keeps the keyboard.
    QVERIFY(qobject_cast<QLineEdit*>(QApplication::focusWidget()));
    if (change == "edit")
        QCOMPARE(db::Query::scalar(*m_tr, "select TUTAR from ISLEM where ID = 1").toDouble(), 7.0);
}

void TstGrid::footerSumsFollowTheFilter_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("count");
    QTest::addColumn<QString>("sum");

    // Footers follow the filter: ışık rows give 1234.5 + 10 = 1244.5; group B, matched by "b",
    // gives 10 + 0.5 = 10.5; the single NULL amount sums to 0,00, as does an empty result.
    QTest::newRow("all") << "AD"
                         << ""
                         << "5"
                         << "3.745,00 ";
    QTest::newRow("ışık") << "AD"
                          << "IŞIK"
                          << "2"
                          << "1.244,50 ";
    QTest::newRow("group B") << "GRUP"
                             << "b"
                             << "2"
                             << "10,50 ";
    QTest::newRow("only null") << "AD"
                               << "çağ"
                               << "1"
                               << "0,00 ";
    QTest::newRow("none") << "AD"
                          << "xyz"
                          << "0"
                          << "0,00 ";
}

void TstGrid::footerSumsFollowTheFilter()
{
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QString, count);
    QFETCH(QString, sum);
    m_grid->setFilterText(m_grid->columnIndex(field), text);
    // The count footer shows a plain number; column 1 has no footer and shows an empty text.
    QCOMPARE(m_grid->footerText(0), count);
    QCOMPARE(m_grid->footerText(6), sum);
    QCOMPARE(m_grid->footerText(1), QString());
}

void TstGrid::sorting_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("clicks");
    QTest::addColumn<QVector<int>>("ids");

    // Turkish order: Ç after C, dotless ı before i, Ilgaz before ışık because l comes before ş;
    // ışık and IŞIK tie and keep ID order in both directions.
    QTest::newRow("Turkish alphabet") << "AD" << 1 << QVector<int>{5, 3, 1, 2, 4};
    QTest::newRow("Turkish alphabet, descending") << "AD" << 2 << QVector<int>{4, 1, 2, 3, 5};
    // NULL sorts lowest: first in ascending amounts and last in descending dates (15.03.2024,
    // 05.03.2024, 05.01.2024, 31.12.2023, then the empty one).
    QTest::newRow("numbers, empty first") << "TUTAR" << 1 << QVector<int>{5, 4, 2, 1, 3};
    QTest::newRow("dates, descending") << "TARIH" << 2 << QVector<int>{2, 1, 4, 3, 5};
    // Each click on the same header flips the direction, so three clicks end ascending.
    QTest::newRow("back to ascending") << "ID" << 3 << QVector<int>{1, 2, 3, 4, 5};
}

void TstGrid::sorting()
{
    QFETCH(QString, field);
    QFETCH(int, clicks);
    QFETCH(QVector<int>, ids);
    const int column = m_grid->columnIndex(field);
    QHeaderView* header = nullptr;
    for (QTableView* view : m_grid->findChildren<QTableView*>())
        if (!view->horizontalHeader()->isSectionHidden(column))
            header = view->horizontalHeader();
    QVERIFY(header);
    // The click lands five pixels into the column's section, in the view whose header shows it.
    const QPoint at(header->sectionViewportPosition(column) + 5, 5);
    for (int i = 0; i < clicks; ++i)
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    QCOMPARE(m_grid->sortColumn(), column);
    QCOMPARE(shownIds(), ids);
}

void TstGrid::grouping()
{
    m_grid->setGroupPanelVisible(true);
    m_grid->sortBy(m_grid->columnIndex("ID"), Qt::DescendingOrder);
    m_grid->groupBy("GRUP");
    QCOMPARE(m_grid->groupedFields(), QStringList{"GRUP"});
    // Grouped by GRUP and sorted by ID descending within each group: A holds 5, 3, 1 and B holds
    // 4, 2.
    QCOMPARE(shownIds(), (QVector<int>{5, 3, 1, 4, 2})); // by group, sorted within
    DatasetModel* model = m_grid->model();
    // Seven model rows: two group rows plus five data rows, with group B's caption row at index 4,
    // after A's caption and its three rows.
    QCOMPARE(model->rowCount(), 7);
    QVERIFY(model->isGroupRow(0));
    QCOMPARE(model->index(0, 0).data(DatasetModel::GroupCaptionRole).toString(),
             QStringLiteral("Grup : A (3)"));
    QCOMPARE(model->index(4, 0).data(DatasetModel::GroupCaptionRole).toString(),
             QStringLiteral("Grup : B (2)"));

    model->setGroupExpanded(0, false);
    // Collapsing A leaves its caption, B's caption and B's two rows, four in all.
    QCOMPARE(model->rowCount(), 4);
    QCOMPARE(shownIds().size(), 5); // the rows of a collapsed group are still the grid's

    m_grid->setFilterText(1, "ışık");
    QCOMPARE(shownIds(), (QVector<int>{1, 2}));
    // The filter works through the groups: ID 1 in A and ID 2 in B remain, summing 1244.5.
    QCOMPARE(m_grid->footerText(6), QStringLiteral("1.244,50 "));
    m_grid->clearFilter();
    m_grid->ungroup();
    QCOMPARE(model->rowCount(), 5);
}

void TstGrid::editingPostsTheRowOnLeaving()
{
    m_grid->setReadOnly(false);
    m_ds->setCurrentRow(0);
    m_grid->focusFirstCell();
    QTableView* view = qobject_cast<QTableView*>(QApplication::focusWidget());
    QVERIFY(view);
    // Enter moves on cell by cell, over into the middle band.
    QTest::keyClick(view, Qt::Key_Return);
    QWidget* middle = QApplication::focusWidget();
    QCOMPARE(m_grid->model()->index(0, 1), qobject_cast<QTableView*>(middle)->currentIndex());
    type("Yeni Ad");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // One cell on, also once the editor's queued close has run.
    QCoreApplication::processEvents();
    QCOMPARE(qobject_cast<QTableView*>(middle)->currentIndex(), m_grid->model()->index(0, 2));
    // The changed name stays in the dataset only; the database still holds the old name while the
    // cursor is on the row.
    QCOMPARE(m_ds->state(), db::Dataset::State::Edit); // still on the row: not posted
    QCOMPARE(db::Query::scalar(*m_tr, "select AD from ISLEM where ID = 1").toString(),
             QStringLiteral("ışık"));

    // Tab from the last cell of the row goes to the first cell of the next row.
    m_grid->model()->setData(m_grid->model()->index(0, 6), 99.5);
    // From column 2, five Tabs pass columns 3 to 6 and then go to column 0 of the next row.
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    view = qobject_cast<QTableView*>(QApplication::focusWidget());
    QVERIFY(view);
    QCOMPARE(view->currentIndex().row(), 1);
    QCOMPARE(view->currentIndex().column(), 0);
    QCOMPARE(m_ds->currentRow(), 1);
    QCOMPARE(m_ds->state(), db::Dataset::State::Browse);
    // Leaving the row posted both changes: the database has the new name and 99.5, and the footer
    // sums 99.5 + 10 + 2500 + 0.5 = 2610.
    QCOMPARE(db::Query::scalar(*m_tr, "select AD from ISLEM where ID = 1").toString(),
             QStringLiteral("Yeni Ad"));
    QCOMPARE(db::Query::scalar(*m_tr, "select TUTAR from ISLEM where ID = 1").toDouble(), 99.5);
    QCOMPARE(m_grid->footerText(6), QStringLiteral("2.610,00 "));

    // Insert and Delete are left to the screen.
    QTest::keyClick(view, Qt::Key_Delete);
    QTest::keyClick(view, Qt::Key_Insert);
    // Neither key removes or adds a row here; the count stays 5.
    QCOMPARE(m_ds->rowCount(), 5);
}

void TstGrid::newRowIsFocusedInItsFirstCell()
{
    m_grid->setReadOnly(false);
    m_ds->setCurrentRow(2);
    m_grid->focusFirstCell();
    // The focused grid follows the append to the new row, dataset row 5, in its first cell.
    m_ds->append();
    auto* view = qobject_cast<QTableView*>(QApplication::focusWidget());
    QVERIFY(view);
    QCOMPARE(view->currentIndex().row(), 5);
    QCOMPARE(view->currentIndex().column(), 0);
}

void TstGrid::enterInTheLastCellKeepsWhatWasTyped()
{
    // The last cell of the last row has nowhere to go on Enter; what is typed there
    // still reaches the row, so "Kaydet" saves it.
    m_grid->setReadOnly(false);
    m_grid->focusFirstCell();
    m_ds->append();
    // Six Tabs from column 0 of the appended row reach column 6, the last cell of the last row.
    for (int i = 0; i < 6; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    auto* view = qobject_cast<QTableView*>(QApplication::focusWidget());
    QVERIFY(view);
    QCOMPARE(view->currentIndex().row(), 5);
    QCOMPARE(view->currentIndex().column(), 6);
    type("12,5");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // The comma is read as the decimal mark, so "12,5" reaches the row as 12.5.
    QCOMPARE(m_ds->value("TUTAR").toDouble(), 12.5);
}

void TstGrid::formatChangeShowsAtOnce()
{
    DatasetModel* model = m_grid->model();
    const int row = model->viewRow(0);
    QCOMPARE(model->index(row, 6).data().toString(), QStringLiteral("1.234,50 "));
    // Changing the format must emit dataChanged, so the shown cells repaint without any change to
    // the data.
    QSignalSpy repaint(model, &QAbstractItemModel::dataChanged);
    m_money->set(3, QStringLiteral(",0.000 ;-,0.000 "), QStringLiteral(",0.000;-,0.000"));
    QVERIFY(!repaint.isEmpty());
    QCOMPARE(model->index(row, 6).data().toString(), QStringLiteral("1.234,500 "));
    // Three decimals now reach both the cell and the footer: 3745 shows as "3.745,000 ".
    QCOMPARE(m_grid->footerText(6), QStringLiteral("3.745,000 "));
}

// A grid that fills its width gives each column its designed share of the room, before
// and after the window changes size.
void TstGrid::fillWidthKeepsProportions()
{
    QVector<GridColumn> columns(4);
    const char* fields[] = {"AD", "SEHIR", "GRUP", "ID"};
    // Designed widths 100, 200 and 100 for the shown columns; the hidden ID column's 50 takes no
    // share of the room.
    const int widths[] = {100, 200, 100, 50};
    for (int c = 0; c < 4; ++c) {
        columns[c].field = QString::fromLatin1(fields[c]);
        columns[c].caption = columns[c].field;
        columns[c].width = widths[c];
    }
    columns[3].visible = false;
    DataGrid grid;
    grid.setBanded(false);
    grid.setFillWidth(true);
    grid.setColumns(columns);
    grid.setDataset(m_ds);
    for (int width : {800, 500}) {
        grid.resize(width, 200);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        QCoreApplication::processEvents();
        QTableView* view = nullptr;
        for (QTableView* v : grid.findChildren<QTableView*>())
            if (v->isVisible())
                view = v;
        QVERIFY(view);
        QHeaderView* header = view->horizontalHeader();
        const int room = view->viewport()->width();
        QVERIFY(room > 300);
        // The three shown sections fill the viewport exactly, and the second stays twice the first
        // within 2 pixels of rounding, at 800 as well as at 500 pixels.
        QCOMPARE(header->sectionSize(0) + header->sectionSize(1) + header->sectionSize(2), room);
        QVERIFY2(
            qAbs(header->sectionSize(1) - 2 * header->sectionSize(0)) <= 2,
            qPrintable(
                QStringLiteral("%1 %2").arg(header->sectionSize(0)).arg(header->sectionSize(1))));
        QVERIFY(qAbs(header->sectionSize(2) - header->sectionSize(0)) <= 2);
    }
}

// Opening a cell's editor and leaving it without typing writes nothing: not the number
// rounded to the decimals shown, not the moment without its seconds. A number the list
// shows rounded opens in full, so changing one digit keeps the rest.
void TstGrid::untouchedCellWritesNothing_data()
{
    QTest::addColumn<int>("logical");
    QTest::addColumn<QString>("shown");
    // The row number names the column: TUTAR with a zero-decimal format still opens its full
    // 1234.5; KAYIT opens without the 42 seconds of its default value; TARIH opens as a plain
    // date.
    QTest::newRow("number shown without its decimals") << 1 << "1.234,5";
    QTest::newRow("moment shown without its seconds") << 2 << "05.03.2024 08:15";
    QTest::newRow("date") << 3 << "05.03.2024";
}

void TstGrid::untouchedCellWritesNothing()
{
    QFETCH(int, logical);
    data::FormatItem whole(data::FormatItem::Kind::ListDisplay, 0);
    // A zero-decimal format built from decimalFormats(0), so the list shows the amount rounded.
    const auto zero = *data::decimalFormats(0);
    whole.set(zero.decimals, zero.displayFormat, zero.editFormat);
    QVector<GridColumn> columns(4);
    const char* fields[] = {"AD", "TUTAR", "KAYIT", "TARIH"};
    const ColumnKind kinds[] = {ColumnKind::Text, ColumnKind::Number, ColumnKind::DateTime,
                                ColumnKind::Date};
    for (int c = 0; c < 4; ++c) {
        columns[c].field = fields[c];
        columns[c].caption = fields[c];
        columns[c].kind = kinds[c];
    }
    columns[1].format = &whole;
    m_grid->setColumns(columns);
    m_grid->setReadOnly(false);
    m_ds->setCurrentRow(0);
    const QVariant before = m_ds->value(fields[logical]);

    QLineEdit* editor = openEditor(0, logical);
    QVERIFY(editor);
    QTEST(editor->text(), "shown");
    // Tab leaves the editor without typing; processEvents lets the queued close run before the
    // value is compared.
    QTest::keyClick(editor, Qt::Key_Tab);
    QCoreApplication::processEvents();
    QCOMPARE(m_ds->value(0, m_ds->fieldIndex(fields[logical])), before);
    // Tab from the last of the four cells can carry the cursor to the next row, so the state is
    // checked only while the cursor is still on row 0.
    if (m_ds->currentRow() == 0)
        QCOMPARE(m_ds->state(), db::Dataset::State::Browse);
}

// Dots typed into a number cell are thousands separators; what cannot be read, or
// does not fit the column, is refused with a message and the editor stays open.
void TstGrid::typedNumbers_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<double>("stored");
    // Dots are thousands separators wherever they fall, so "1.5000" gives 15000; extra decimals
    // round to the column's two, so 12.345 becomes 12.35.
    QTest::newRow("a digit typed into a group") << "1.5000" << false << 15000.0;
    QTest::newRow("grouped with decimals") << "1.234,56" << false << 1234.56;
    QTest::newRow("the column's two decimals") << "12,345" << false << 12.35;
    // Refused entries leave the stored 1234.5 as it was; 10^20 has more integer digits than
    // NUMERIC(18,2) can hold.
    QTest::newRow("two commas") << "1,2,3" << true << 1234.5;
    QTest::newRow("letters") << "12a" << true << 1234.5;
    QTest::newRow("beyond NUMERIC(18,2)") << "100.000.000.000.000.000" << true << 1234.5;
}

void TstGrid::typedNumbers()
{
    QFETCH(QString, typed);
    QFETCH(bool, refused);
    QFETCH(double, stored);
    m_grid->setReadOnly(false);
    m_ds->setCurrentRow(0);
    QLineEdit* editor = openEditor(0, 6);
    QVERIFY(editor);
    // Selected first so that typing replaces the shown amount.
    editor->selectAll();
    type(typed);
    // Enter in the last cell of a row posts it and moves on to the next.
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    QCOMPARE(m_ds->value(0, m_ds->fieldIndex("TUTAR")).toDouble(), stored);
    const QList<ui::MessageBox::Shown> shown = ui::MessageBox::takeShown();
    QCOMPARE(shown.size(), refused ? 1 : 0);
    if (refused) {
        QCOMPARE(shown[0].caption, QStringLiteral("Uyarı"));
        QVERIFY2(shown[0].text.contains(typed), qPrintable(shown[0].text));
        // A refusal keeps the same editor focused, with the typed text unchanged and quoted in the
        // message.
        QCOMPARE(QApplication::focusWidget(), editor);
        QCOMPARE(editor->text(), typed);
    }
}

// A value the database refuses when the row is posted, and one the dataset cannot
// take, reach the user as the error box with the engine's text beneath the Turkish
// sentence; the row stays where it was and work goes on.
void TstGrid::databaseErrorsReachTheUser()
{
    m_grid->setReadOnly(false);
    m_ds->setCurrentRow(0);
    QLineEdit* editor = openEditor(0, 6);
    QVERIFY(editor);
    editor->selectAll();
    // Read as 2000000, which fails the TUTAR < 1000000 CHECK once the row is posted.
    type("2.000.000");
    // Enter in the row's last cell leaves the row, which posts it: the CHECK refuses.
    QTest::keyClick(editor, Qt::Key_Return);
    QList<ui::MessageBox::Shown> shown;
    // QTRY waits for the message, which may come after the key event, and collects it as it
    // arrives.
    QTRY_VERIFY((shown += ui::MessageBox::takeShown()).size() == 1);
    QCOMPARE(shown[0].icon, ui::MessageBox::Icon::Error);
    const QStringList parts = shown[0].text.split(QStringLiteral("\n\n"));
    // The text has at least two parts split by a blank line; the first part does not name the
    // constraint, while the whole text does, so the name comes from the engine's text below.
    QVERIFY2(parts.size() >= 2 && !parts[0].contains(QStringLiteral("TUTAR_SINIR")),
             qPrintable(shown[0].text));
    QVERIFY2(shown[0].text.contains(QStringLiteral("TUTAR_SINIR")), qPrintable(shown[0].text));
    // The refused row stays current and in edit, still holding 2000000.
    QCOMPARE(m_ds->currentRow(), 0);
    QCOMPARE(m_ds->state(), db::Dataset::State::Edit);
    QCOMPARE(m_ds->value("TUTAR").toDouble(), 2000000.0);

    // Corrected, the row goes.
    editor = openEditor(0, 6);
    QVERIFY(editor);
    editor->selectAll();
    type("5");
    QTest::keyClick(editor, Qt::Key_Return);
    // Moving to row 1 leaves the corrected row, which posts it, and the database reads 5.
    m_ds->setCurrentRow(1);
    QCOMPARE(db::Query::scalar(*m_tr, "select TUTAR from ISLEM where ID = 1").toDouble(), 5.0);

    // A value the key field cannot take: the model says so instead of keeping quiet.
    QVERIFY(!m_grid->model()->setData(m_grid->model()->index(m_grid->model()->viewRow(1), 0),
                                      QStringLiteral("on iki")));
    shown.clear();
    QTRY_VERIFY((shown += ui::MessageBox::takeShown()).size() == 1);
    QVERIFY2(shown[0].text.contains(QStringLiteral("on iki")), qPrintable(shown[0].text));
    QCOMPARE(m_ds->value("ID").toInt(), 2);
}

// The issue list's grid over the demo company: every issue, and the footer's litres
// the same as the database's own sum.
void TstGrid::issueListOverDemoData()
{
    testsupport::TempInstallation inst(true);
    QVERIFY(inst.isValid());
    db::Database database;
    // The company database of an installation set up with its demo data, attached instead of
    // created.
    database.attach(testsupport::embeddedParams(inst.companyDatabase()));
    db::Transaction tr(database);
    db::Dataset issues(&tr);
    // The names come from left joins, so issues without a tanker, station, site or subcontractor
    // still show; ISLEM_YERI = 0 is the same condition as in the sum query below.
    issues.setSelectSql(QStringLiteral(
        "select c.*, t.TANKERADI, s.SANTIYE_ADI, ta.TASERON_ADI, a.ADI from AKARYAKIT_CIKIS c "
        "left join AKARYAKIT_TANKERLER t on c.CIKISYAPILANTANKER = t.ID "
        "left join AKARYAKIT_CARI a on c.ALINANCARI = a.ID "
        "left join SANTIYE s on c.SANTIYE_ID = s.ID "
        "left join TASERON ta on c.TASERON_ID = ta.ID where c.ISLEM_YERI = 0 "
        "order by c.TARIH desc"));
    issues.open();

    data::FormatItem litres(data::FormatItem::Kind::ListDisplay, 2);
    auto col = [](const char* field, const char* caption, ColumnKind kind, Band band) {
        GridColumn c;
        c.field = field;
        c.caption = QString::fromUtf8(caption);
        c.kind = kind;
        c.band = band;
        return c;
    };
    QVector<GridColumn> columns{
        col("TARIH", "İşlem Tarihi", ColumnKind::Date, Band::Left),
        col("ARACPLAKANO", "Araç Plaka", ColumnKind::Text, Band::Middle),
        col("SOFOR", "Şöför Adı", ColumnKind::Text, Band::Middle),
        col("KMFARK", "Araç Km\nFarkı", ColumnKind::Number, Band::Middle),
        col("DEPO_FULL", "Depo Full", ColumnKind::Check, Band::Middle),
        col("ADI", "Akaryakıt İstasyonu", ColumnKind::Text, Band::Middle),
        col("SANTIYE_ADI", "Şantiye", ColumnKind::Text, Band::Middle),
        col("KAYITTARIHI", "Kayıt Tarihi", ColumnKind::DateTime, Band::Middle),
        col("ALINANLITRE", "Alınan Litre", ColumnKind::Number, Band::Right),
        col("TUTARI", "Tutarı", ColumnKind::Number, Band::Right)};
    columns[0].footer = FooterKind::Count;
    // Pictures give those columns their own number formats instead of a shared format item.
    columns[3].picture = QStringLiteral(",0 Km;-,0");
    columns[8].format = &litres;
    columns[8].footer = FooterKind::Sum;
    columns[9].picture = QStringLiteral(",0.00 ;-,0.00 ");
    columns[9].footer = FooterKind::Sum;
    for (GridColumn& c : columns)
        c.width = 95;

    DataGrid grid;
    grid.setColumns(columns);
    grid.setFillWidth(false);
    grid.setHeaderHeight(40);
    grid.setDataset(&issues);
    grid.resize(1000, 420);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    // The count footer equals the number of rows the dataset loaded.
    QCOMPARE(grid.footerText(0), QString::number(issues.rowCount()));
    const double sum = db::Query::scalar(tr, "select sum(ALINANLITRE) from AKARYAKIT_CIKIS "
                                             "where ISLEM_YERI = 0")
                           .toDouble();
    // The raw footer value is compared with the database's own sum, so the display format does not
    // affect the check.
    QCOMPARE(grid.footerValue(8).toDouble(), sum);
    const QString grab = qEnvironmentVariable("VEK_GRID_GRAB");
    if (!grab.isEmpty()) {
        QCoreApplication::processEvents();
        // The picture is saved only when VEK_GRID_GRAB names a file.
        grid.grab().save(grab);
    }
}

QTEST_MAIN(TstGrid)
#include "tst_grid.moc"

// Saved grid layouts, the column chooser and the spreadsheet export, over a data grid
// on a real embedded database, offscreen.

#include <QtTest>

#include <QListWidget>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QXmlStreamReader>

#include <cmath>

#include "db/Database.h"
#include "db/Dataset.h"
#include "db/ScriptRunner.h"
#include "db/Transaction.h"
#include "grid/DataGrid.h"
#include "grid/DataGridTarget.h"
#include "grid/DisVeri.h"
#include "grid/LayoutStore.h"
#include "grid/TFrm_Kolon_Ayarla.h"
#include "support/TempDb.h"
#include "support/XlsxReading.h"
#include "ui/FileDialog.h"
#include "ui/MessageBox.h"

using namespace grid;
using testsupport::Cell;
using testsupport::readSheet;
using testsupport::zipPart;

namespace {

// Checks, against a real embedded database and with no screen, how a data grid's column layout is
// written to a file and read back, how the column chooser edits the grid, and how the grid is
// exported to a spreadsheet. Before each test, init builds a fresh temporary folder, a database
// whose YAKIT table holds five rows, and a dataset opened in a transaction that ends by rolling
// back. Grids come from designedColumns and are indexed by Col, whose order matches the column
// vector. The Shift key is faked through m_shift, and file dialogs and message boxes take scripted
// answers that cleanup clears.
enum Col
{
    Plaka,
    Tarih,
    Litre,
    Tutar,
    Aciklama,
    Resim // no field, no caption
};

// Builds the six designed columns in Col order. A picture holds a positive and a negative section
// split by ';'. Resim has only a width, which makes it the column with no field and an empty
// caption in the chooser and the export header.
QVector<GridColumn> designedColumns()
{
    QVector<GridColumn> cols(6);
    cols[Plaka].field = "PLAKA";
    cols[Plaka].caption = "Plaka";
    cols[Plaka].width = 90;
    cols[Tarih].field = "TARIH";
    cols[Tarih].caption = "Tarih";
    cols[Tarih].kind = ColumnKind::Date;
    cols[Tarih].width = 80;
    cols[Litre].field = "LITRE";
    cols[Litre].caption = "Litre";
    cols[Litre].kind = ColumnKind::Number;
    cols[Litre].picture = ",0.00 LT ;-,0.00 ";
    cols[Litre].width = 70;
    cols[Tutar].field = "TUTAR";
    cols[Tutar].caption = "Tutar";
    cols[Tutar].kind = ColumnKind::Number;
    cols[Tutar].picture = ",0.00 ;-,0.00 ";
    cols[Tutar].width = 70;
    cols[Aciklama].field = "ACIKLAMA";
    cols[Aciklama].caption = "Açıklama";
    cols[Aciklama].width = 120;
    cols[Resim].width = 20;
    return cols;
}

} // namespace

// Each slot named with _data supplies the rows for the slot of the same name without the suffix.
// The m_ pointers are recreated for every test by init and deleted by cleanup.
class TstGridIo : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void layoutRoundTrip();
    void restoreKeepsTheGridsOwnColumns();
    void shiftSkipsRestoreOrStore_data();
    void shiftSkipsRestoreOrStore();
    void unreadableFileIgnored_data();
    void unreadableFileIgnored();

    void chooserListsAndTicksAtOnce();

    void excelNumberFormat_data();
    void excelNumberFormat();
    void exportReadBack();
    void wholeNumberFormat_data();
    void wholeNumberFormat();
    void wholeNumbersAndFooterSums();
    void failedExportSaysWhyInTurkish();
    void cancelWritesNothing();
    void oldExtensionAsksBeforeOverwriting_data();
    void oldExtensionAsksBeforeOverwriting();
    void longExportShowsProgress();

private:
    // The default argument lets most tests build a grid from designedColumns, while others pass
    // edited or reduced column sets.
    DataGrid* makeGrid(QWidget* parent = nullptr,
                       const QVector<GridColumn>& columns = designedColumns());
    // Hidden, moved, resized, sorted, grouped and filtered, as a user leaves it.
    void arrange(DataGrid* grid);
    // Every LayoutStore in one test uses this same path, so a store built later reads what an
    // earlier one wrote. unreadableFileIgnored creates the Ayarlar folder itself before writing
    // here.
    QString layoutFile() const { return m_dir->path("Ayarlar/CikisListe"); }

    testsupport::TempFolder* m_dir = nullptr;
    db::Database* m_db = nullptr;
    db::Transaction* m_tr = nullptr;
    db::Dataset* m_ds = nullptr;
    // Read by the modifiers query installed in initTestCase. init resets it, so Shift counts as
    // held only where a test sets it.
    bool m_shift = false;
};

void TstGridIo::initTestCase()
{
    // Test mode turns message boxes into records that takeShown returns, and lets enqueueAnswer
    // supply the button a box returns.
    ui::MessageBox::setTestMode(true);
    // LayoutStore asks this lambda which modifiers are held. Because the lambda reads m_shift at
    // call time, a test can change the answer between restore and store.
    LayoutStore::setModifiersQuery([this] { return m_shift ? Qt::ShiftModifier : Qt::NoModifier; });
}

void TstGridIo::init()
{
    m_dir = new testsupport::TempFolder;
    m_db = new db::Database;
    m_db->create(testsupport::embeddedParams(m_dir->path("gridio.fdb")));
    // Five rows with both positive and negative values, one NULL description, and two plates that
    // appear twice, so grouping by PLAKA gives groups of more than one row.
    db::runScript(*m_db, R"(
        CREATE TABLE YAKIT (ID INTEGER NOT NULL PRIMARY KEY, PLAKA VARCHAR(20),
            TARIH DATE, LITRE NUMERIC(18,2), TUTAR NUMERIC(18,2), ACIKLAMA VARCHAR(50));
        INSERT INTO YAKIT VALUES (1, '34 ABC 12', '2024-03-01', 40.5, 1620.25, 'Şantiye');
        INSERT INTO YAKIT VALUES (2, '06 KL 345', '2024-03-02', 55, 2200, 'Yol');
        INSERT INTO YAKIT VALUES (3, '34 ABC 12', '2024-03-03', 12.25, 490, NULL);
        INSERT INTO YAKIT VALUES (4, '06 KL 345', '2024-03-04', -5, -200, 'İade');
        INSERT INTO YAKIT VALUES (5, '35 IZ 999', '2024-03-05', 100, 4000, 'Depo');
    )");
    // The dataset reads through this transaction. longExportShowsProgress commits it so that rows
    // added by a script become visible.
    m_tr = new db::Transaction(*m_db, db::Transaction::EndAction::Rollback);
    m_ds = new db::Dataset(m_tr, this);
    m_ds->setSelectSql("select * from YAKIT order by ID");
    m_ds->open();
    m_shift = false;
}

void TstGridIo::cleanup()
{
    // Clears the scripted dialog answer, the recorded message boxes and the export hook, so
    // nothing carries over into the next test.
    ui::FileDialog::clearAnswer();
    ui::MessageBox::takeShown();
    setExportProgressHook(nullptr);
    // Deleted in dependency order: the dataset before the transaction it reads through, the
    // transaction before its database, and the database before the folder holding its file.
    delete m_ds;
    delete m_tr;
    delete m_db;
    delete m_dir;
}

DataGrid* TstGridIo::makeGrid(QWidget* parent, const QVector<GridColumn>& columns)
{
    auto* grid = new DataGrid(parent);
    grid->setColumns(columns);
    grid->setDataset(m_ds);
    grid->setBanded(false);
    grid->setGroupPanelVisible(true);
    grid->setFillWidth(false);
    // A fixed size gives every test the same geometry.
    grid->resize(700, 300);
    return grid;
}

void TstGridIo::arrange(DataGrid* grid)
{
    // Sets every kind of state a layout can hold. The filter goes on Aciklama, a hidden column,
    // and layoutRoundTrip expects that filter to be left out of the file.
    grid->setColumnVisible(Aciklama, false);
    grid->moveColumn(Tutar, 0);
    grid->setColumnWidth(Plaka, 157);
    grid->sortBy(Tarih, Qt::DescendingOrder);
    grid->setGroupedFields({"PLAKA"});
    grid->setFilterText(Aciklama, "yol");
}

void TstGridIo::layoutRoundTrip()
{
    std::unique_ptr<DataGrid> before(makeGrid());
    DataGridTarget beforeTarget(before.get());
    // store() is the closing path. The test expects it to write the file and to clear the live
    // filter.
    LayoutStore closing(layoutFile());
    closing.addView("Liste", &beforeTarget);
    arrange(before.get());
    QVERIFY(closing.store());
    QVERIFY(before->filterText(Aciklama).isEmpty()); // cleared on closing
    QFile file(layoutFile());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(!file.readAll().contains("yol"));

    std::unique_ptr<DataGrid> after(makeGrid());
    DataGridTarget afterTarget(after.get());
    LayoutStore opening(layoutFile());
    opening.addView("Liste", &afterTarget);
    // Taken before restore, so the later comparison shows that restoreDesigned returns to the
    // design and not to the state read from the file.
    const QVector<ColumnLayout> designed = opening.designedLayout("Liste");
    QVERIFY(opening.restore());

    // The new grid must match the old one column by column in every layout property, not just in
    // the spot checks that follow.
    for (int c = 0; c < after->columnCount(); ++c)
        QCOMPARE(afterTarget.columnLayout(c), beforeTarget.columnLayout(c));
    QVERIFY(!after->isColumnVisible(Aciklama));
    QCOMPARE(after->visualIndex(Tutar), 0);
    QCOMPARE(after->columnWidth(Plaka), 157);
    QCOMPARE(after->sortColumn(), int(Tarih));
    QCOMPARE(after->sortOrder(), Qt::DescendingOrder);
    QCOMPARE(after->groupedFields(), QStringList{"PLAKA"});
    // The filter was neither saved nor restored, so the reopened grid shows every row.
    QVERIFY(after->filterText(Aciklama).isEmpty());

    // The design is still at hand after the restore.
    opening.restoreDesigned();
    for (int c = 0; c < after->columnCount(); ++c)
        QCOMPARE(afterTarget.columnLayout(c), designed[c]);
}

void TstGridIo::restoreKeepsTheGridsOwnColumns()
{
    {
        std::unique_ptr<DataGrid> saved(makeGrid());
        DataGridTarget target(saved.get());
        LayoutStore store(layoutFile());
        store.addView("Liste", &target);
        arrange(saved.get());
        // The inner scope destroys this grid and store before the reduced screen opens the same
        // file.
        QVERIFY(store.save());
    }
    // A later version of the screen: ACIKLAMA and LITRE gone, ID new.
    const QVector<GridColumn> all = designedColumns();
    GridColumn id;
    id.field = "ID";
    id.caption = "No";
    id.width = 44;
    id.visible = false;
    // The new screen has four columns: ID at 0, Plaka at 1, Tutar at 2 and Tarih at 3. The saved
    // file uses six indices, so the checks below only pass if entries are matched by field and not
    // by position.
    const QVector<GridColumn> columns{id, all[Plaka], all[Tutar], all[Tarih]};
    std::unique_ptr<DataGrid> grid(makeGrid(nullptr, columns));
    DataGridTarget target(grid.get());
    LayoutStore store(layoutFile());
    store.addView("Liste", &target);
    QVERIFY(store.restore());

    QCOMPARE(grid->columnCount(), 4);
    // ID has no entry in the file, so it keeps its designed state: hidden and 44 wide.
    QVERIFY(!grid->isColumnVisible(0)); // ID keeps its design
    QCOMPARE(grid->columnWidth(0), 44);
    QCOMPARE(grid->columnWidth(1), 157);
    // Tutar (2) was moved to the front, then come ID (0), Plaka (1) and Tarih (3). Sorting and
    // grouping follow Tarih and PLAKA into their new indices.
    QCOMPARE(grid->columnsInViewOrder(), (QVector<int>{2, 0, 1, 3}));
    QCOMPARE(grid->sortColumn(), 3);
    QCOMPARE(grid->groupedFields(), QStringList{"PLAKA"});
}

void TstGridIo::shiftSkipsRestoreOrStore_data()
{
    QTest::addColumn<bool>("shiftOpening");
    QTest::addColumn<bool>("shiftClosing");
    QTest::addColumn<bool>("restored");
    // restored is what restore() should return. fileKept says whether the closing store() should
    // leave the file byte for byte as before.
    QTest::addColumn<bool>("fileKept");

    // Shift while opening: restore returns false and the design stays. The closing store then
    // writes the Litre width, so the file changes.
    QTest::newRow("Shift açılışta: tasarım düzeni") << true << false << false << false;
    // Shift while closing: restore applies the file, and store returns false and leaves the file
    // untouched.
    QTest::newRow("Shift kapanışta: dosya olduğu gibi") << false << true << true << true;
}

void TstGridIo::shiftSkipsRestoreOrStore()
{
    QFETCH(bool, shiftOpening);
    QFETCH(bool, shiftClosing);
    QFETCH(bool, restored);
    QFETCH(bool, fileKept);

    {
        std::unique_ptr<DataGrid> grid(makeGrid());
        DataGridTarget target(grid.get());
        LayoutStore store(layoutFile());
        store.addView("Liste", &target);
        arrange(grid.get());
        QVERIFY(store.store());
    }
    QFile file(layoutFile());
    QVERIFY(file.open(QIODevice::ReadOnly));
    // These bytes are what the second phase compares against.
    const QByteArray savedText = file.readAll();
    file.close();

    std::unique_ptr<DataGrid> grid(makeGrid());
    DataGridTarget target(grid.get());
    LayoutStore store(layoutFile());
    store.addView("Liste", &target);
    m_shift = shiftOpening;
    QCOMPARE(store.restore(), restored);
    // With the layout applied, Aciklama is hidden and Plaka is 157 wide. With the design, Aciklama
    // is visible and Plaka is 90.
    QCOMPARE(grid->isColumnVisible(Aciklama), !restored);
    QCOMPARE(grid->columnWidth(Plaka), restored ? 157 : 90);

    // A change that a real store would have to write, so an unchanged file proves the store was
    // skipped.
    grid->setColumnWidth(Litre, 99);
    m_shift = shiftClosing;
    QCOMPARE(store.store(), !fileKept);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll() == savedText, fileKept);
}

void TstGridIo::unreadableFileIgnored_data()
{
    // Each row is content the reader must reject, which leaves the grid on its design.
    QTest::addColumn<QByteArray>("content"); // empty: a folder stands in the file's place

    // A single column entry that would hide ACIKLAMA and move it if it were applied. Every row
    // reuses it with a different header.
    QByteArray column = "[Liste.ACIKLAMA]\nGorunur=0\nSira=0\nGenislik=300\n"
                        "Siralama=Yok\nGrup=-1\n";
    QTest::newRow("klasör") << QByteArray();
    // The length of 16 is passed explicitly, so the embedded zero bytes stay in the array.
    QTest::newRow("ikili veri") << QByteArray("PK\x03\x04\x00\xff\xfe garbage\n", 16);
    QTest::newRow("başka sürüm") << "[Duzen]\nSurum=2\n" + column;
    QTest::newRow("sürüm yok") << column;
    QTest::newRow("bölümsüz satır") << "Gorunur=0\n[Duzen]\nSurum=1\n" + column;
    // This is the last use of column, so replacing it in place affects no other row.
    QTest::newRow("bozuk değer") << "[Duzen]\nSurum=1\n" +
                                        column.replace("Gorunur=0", "Gorunur=evet");
}

void TstGridIo::unreadableFileIgnored()
{
    QFETCH(QByteArray, content);
    // The parent folder must exist for both the file and the folder case.
    QDir().mkpath(m_dir->path("Ayarlar"));
    if (content.isEmpty()) {
        QVERIFY(QDir().mkpath(layoutFile()));
    } else {
        QFile file(layoutFile());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    std::unique_ptr<DataGrid> grid(makeGrid());
    DataGridTarget target(grid.get());
    LayoutStore store(layoutFile());
    store.addView("Liste", &target);
    // Besides returning false, restore must not have applied any part of the bad content, as the
    // loop below checks.
    QVERIFY(!store.restore());
    for (int c = 0; c < grid->columnCount(); ++c)
        QCOMPARE(target.columnLayout(c), store.designedLayout("Liste")[c]);
}

void TstGridIo::chooserListsAndTicksAtOnce()
{
    QWidget screen;
    screen.resize(800, 500);
    DataGrid* grid = makeGrid(&screen);
    DataGridTarget target(grid);
    grid->setColumnVisible(Aciklama, false);
    grid->moveColumn(Tutar, 0);
    screen.show();
    const int number = 1; // the fuel issue list's chooser
    // The chooser picks its grid through this static registry by number. Here both registration
    // and selection happen before the chooser is constructed.
    TFrm_Kolon_Ayarla::registerGrid(number, &target);
    TFrm_Kolon_Ayarla::setTarget(number);

    TFrm_Kolon_Ayarla chooser(&screen);
    chooser.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chooser));
    QCOMPARE(chooser.windowTitle(), QString("Kolon Gizle/Göster"));
    QListWidget* list = chooser.checkList();
    QCOMPARE(list->count(), grid->columnCount());
    // Captions come in view order, so Tutar is first after its move. Resim's empty caption is
    // last. Only the hidden Açıklama is unticked.
    const QStringList captions{"Tutar", "Plaka", "Tarih", "Litre", "Açıklama", ""};
    for (int i = 0; i < list->count(); ++i) {
        QCOMPARE(list->item(i)->text(), captions[i]);
        QCOMPARE(list->item(i)->checkState() == Qt::Checked, captions[i] != "Açıklama");
    }
    // The list has keyboard focus as soon as the chooser is shown, so Space works without a click.
    QCOMPARE(QApplication::focusWidget(), list);
    chooser.grab().save("/tmp/kolon.png");

    // Space ticks the current item, as a user does with the keyboard.
    list->setCurrentRow(0);
    // Unticking a row hides its grid column at once, with no apply step. The two lines after check
    // the same thing for ticking and for the caption-less column.
    QTest::keyClick(list, Qt::Key_Space);
    QVERIFY(!grid->isColumnVisible(Tutar));
    list->item(4)->setCheckState(Qt::Checked);
    QVERIFY(grid->isColumnVisible(Aciklama));
    list->item(5)->setCheckState(Qt::Unchecked); // the column without a caption
    QVERIFY(!grid->isColumnVisible(Resim));

    QTest::mouseClick(chooser.kapatButton(), Qt::LeftButton);
    QVERIFY(!chooser.isVisible());
    // target is a local, so it is removed from the static registry before it goes out of scope.
    TFrm_Kolon_Ayarla::unregisterGrid(number, &target);
}

void TstGridIo::excelNumberFormat_data()
{
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QString>("format");

    // A leading comma turns into grouping, #,##0. Literal text such as a trailing space is quoted,
    // and the minus sign of the second section is quoted as well.
    QTest::newRow("para") << ",0.00 ;-,0.00 "
                          << R"(#,##0.00" ";"-"#,##0.00" ")";
    QTest::newRow("litre") << ",0 LT ;-,0 "
                           << R"(#,##0" LT ";"-"#,##0" ")";
    QTest::newRow("km") << ",0 Km;-,0"
                        << R"(#,##0" Km";"-"#,##0)";
    QTest::newRow("gruplamasız") << "0.###"
                                 << "0.###";
    // A double quote inside the picture is written as two double quotes within a quoted run.
    QTest::newRow("tırnaklı metin") << "0\"x"
                                    << R"(0"""x")";
    // An empty picture falls back to the General format.
    QTest::newRow("boş") << ""
                         << "General";
}

void TstGridIo::excelNumberFormat()
{
    QFETCH(QString, picture);
    QFETCH(QString, format);
    QCOMPARE(grid::excelNumberFormat(picture), format);
}

void TstGridIo::exportReadBack()
{
    std::unique_ptr<DataGrid> grid(makeGrid());
    DataGridTarget target(grid.get());
    grid->setColumnVisible(Aciklama, false);
    grid->moveColumn(Tutar, 0);
    grid->setGroupedFields({"PLAKA"});
    // Collapsed groups still export every row, so the sheet has one header row plus five data
    // rows.
    grid->collapseAll(); // grouped rows go out expanded all the same
    m_ds->setCurrentRow(2);

    const QString folder = QDir::currentPath();
    // The answer has no extension. The dialog's default suffix adds xlsx, which makes the written
    // file liste.xlsx.
    ui::FileDialog::setAnswer(m_dir->path("liste"));
    QVERIFY(DisVeri(nullptr, target));
    QCOMPARE(ui::FileDialog::takeAskedCount(), 1);
    // The dialog adds the extension, so its overwrite question covers the real name.
    QCOMPARE(ui::FileDialog::lastDefaultSuffix(), QStringLiteral("xlsx"));
    // The export must leave the process's current directory as it found it.
    QCOMPARE(QDir::currentPath(), folder);
    QVERIFY(ui::MessageBox::takeShown().isEmpty());

    const QString file = m_dir->path("liste.xlsx");
    const QVector<QVector<Cell>> rows = readSheet(file);
    QCOMPARE(rows.size(), 1 + m_ds->rowCount());
    QStringList header;
    for (const Cell& c : rows[0])
        header << c.text;
    // The header includes Resim's empty caption even though its cells stay empty, and hidden
    // Açıklama is absent.
    QCOMPARE(header, (QStringList{"Tutar", "Plaka", "Tarih", "Litre", ""}));

    // Grouping reorders the rows, so sheet row r is compared with the dataset row shown at
    // position r-1.
    const QVector<int> order = grid->rowsInViewOrder();
    for (int r = 1; r < rows.size(); ++r) {
        const QVector<Cell>& row = rows[r];
        QCOMPARE(row.size(), 4); // nothing under the picture column
        const int dsRow = order[r - 1];
        // An empty type means the cell has no type attribute, which is how the sheet stores a
        // plain number.
        QVERIFY2(row[0].type.isEmpty() && row[3].type.isEmpty(), "numbers as numbers");
        QCOMPARE(row[0].text.toDouble(), m_ds->value(dsRow, m_ds->fieldIndex("TUTAR")).toDouble());
        QCOMPARE(row[1].text, m_ds->value(dsRow, m_ds->fieldIndex("PLAKA")).toString());
        QVERIFY2(row[2].type.isEmpty(), "dates as date serials");
        const QDate date = m_ds->value(dsRow, m_ds->fieldIndex("TARIH")).toDate();
        // Dates are stored as day counts from 1899-12-30. For example, 2024-03-01 gives 45292 + 60
        // = 45352.
        QCOMPARE(row[2].text.toInt(), int(QDate(1899, 12, 30).daysTo(date)));
    }
    const QByteArray styles = zipPart(file, "xl/styles.xml");
    // Litre's picture, converted to a format code, as it appears inside the XML attribute with its
    // quotes escaped.
    QVERIFY(styles.contains(
        R"(formatCode="#,##0.00&quot; LT &quot;;&quot;-&quot;#,##0.00&quot; &quot;")"));
    QVERIFY(styles.contains(R"(formatCode="dd.mm.yyyy")"));
}

void TstGridIo::wholeNumberFormat_data()
{
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QString>("format");

    // Optional decimals (#) are dropped for a whole number: 0.#### becomes 0, and ,0.## becomes
    // #,##0.
    QTest::newRow("sade") << "0.####"
                          << "0";
    QTest::newRow("gruplu") << ",0.##"
                            << "#,##0";
    // Fixed decimals (.00) stay, because they are shown even for whole numbers.
    QTest::newRow("para kalır") << ",0.00 ;-,0.00 "
                                << R"(#,##0.00" ";"-"#,##0.00" ")";
    QTest::newRow("metinli") << ",0.## LT;-,0.##"
                             << R"(#,##0" LT";"-"#,##0)";
    QTest::newRow("boş") << ""
                         << "General";
}

void TstGridIo::wholeNumberFormat()
{
    QFETCH(QString, picture);
    QFETCH(QString, format);
    QCOMPARE(grid::excelWholeNumberFormat(picture), format);
}

namespace {

// The number format of each cell style of a workbook, by style index ("0" and "#,##0"
// are the spreadsheet's own, numbered 1 and 3).
QStringList styleFormats(const QString& file)
{
    // Format ids 0 to 4 are the spreadsheet's built-in formats and never appear as numFmt entries,
    // so they are filled in here. numFmt entries read from the file add to them.
    QHash<int, QString> codes{{0, "General"}, {1, "0"}, {2, "0.00"}, {3, "#,##0"}, {4, "#,##0.00"}};
    QStringList styles;
    QXmlStreamReader xml(zipPart(file, "xl/styles.xml"));
    bool inXfs = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("numFmt"))
            codes.insert(xml.attributes().value("numFmtId").toInt(),
                         xml.attributes().value("formatCode").toString());
        // Only xf entries inside cellXfs are styles that cells point at. The flag turns off again
        // at the end element.
        if (xml.name() == QLatin1String("cellXfs"))
            inXfs = xml.isStartElement();
        if (inXfs && xml.isStartElement() && xml.name() == QLatin1String("xf"))
            styles << codes.value(xml.attributes().value("numFmtId").toInt());
    }
    return styles;
}

} // namespace

// A whole number shows without a separator behind it, whatever optional decimals its
// column allows; the footer's sums and counts come as a last row of formulas.
void TstGridIo::wholeNumbersAndFooterSums()
{
    QVector<GridColumn> cols = designedColumns();
    // The empty picture lets each value pick its own format. Of 40.5, 55, 12.25, -5 and 100, the
    // whole values 55, -5 and 100 should get "0" and the others "0.####".
    cols[Litre].picture.clear(); // plain number text: up to four decimals, none when whole
    cols[Tutar].footer = FooterKind::Sum;
    cols[Plaka].footer = FooterKind::Count;
    std::unique_ptr<DataGrid> grid(makeGrid(nullptr, cols));
    grid->setFooterVisible(true);
    DataGridTarget target(grid.get());
    grid->setColumnVisible(Aciklama, false);
    // With Aciklama and Resim hidden, the sheet's columns are Plaka A, Tarih B, Litre C and Tutar
    // D.
    grid->setColumnVisible(Resim, false);

    const QString file = m_dir->path("toplam.xlsx");
    QString error;
    // exportXlsx writes directly to the given path, with no file dialog, and returns the reason
    // for a failure through error.
    QVERIFY2(exportXlsx(nullptr, target, file, &error), qPrintable(error));
    const QVector<QVector<Cell>> rows = readSheet(file);
    const int n = m_ds->rowCount();
    QCOMPARE(rows.size(), 1 + n + 1);
    const QStringList formats = styleFormats(file);
    const QVector<int> order = grid->rowsInViewOrder();
    for (int r = 1; r <= n; ++r) {
        const double litres = m_ds->value(order[r - 1], m_ds->fieldIndex("LITRE")).toDouble();
        // No column was moved, so Litre's Col index (2) is also its position in the sheet row.
        const QString format = formats.value(rows[r][Litre].style.toInt());
        QCOMPARE(format,
                 litres == std::floor(litres) ? QStringLiteral("0") : QStringLiteral("0.####"));
    }
    // Under Plaka the count, under Tutar the sum: formulas over the rows, with the grid's
    // figures as their results.
    const QVector<Cell>& footer = rows.last();
    // Only the two footer cells hold anything, so the row has two entries.
    QCOMPARE(footer.size(), 2);
    QCOMPARE(footer[0].text.toInt(), n);
    QCOMPARE(footer[1].text.toDouble(), grid->footerValue(Tutar).toDouble());
    // 1620.25 + 2200 + 490 - 200 + 4000 = 8110.25.
    QCOMPARE(footer[1].text.toDouble(), 8110.25);
    const QByteArray sheet = zipPart(file, "xl/worksheets/sheet1.xml");
    // Rows 2 to 6 are the five data rows under the header in row 1. The count covers column A
    // (Plaka) and the sum covers column D (Tutar).
    QVERIFY2(sheet.contains("<f>ROWS(A2:A6)</f>"), sheet.constData());
    QVERIFY2(sheet.contains("<f>SUM(D2:D6)</f>"), sheet.constData());
}

// The library's English stands under a Turkish sentence, never instead of it.
void TstGridIo::failedExportSaysWhyInTurkish()
{
    std::unique_ptr<DataGrid> grid(makeGrid());
    DataGridTarget target(grid.get());
    // The two folders on this path do not exist, so the write must fail.
    ui::FileDialog::setAnswer(m_dir->path("yok/klasor/liste"));
    QVERIFY(!DisVeri(nullptr, target));
    const auto shown = ui::MessageBox::takeShown();
    QCOMPARE(shown.size(), 1);
    // Only the first line is checked, since that is where the Turkish sentence must stand.
    const QStringList lines = shown.first().text.split('\n');
    QVERIFY2(lines.first().contains(QStringLiteral("dosyası yazılamadı. Klasör bulunamadı ya da "
                                                   "bu klasöre yazma izniniz yok.")),
             qPrintable(shown.first().text));
    QVERIFY(!lines.first().contains(QStringLiteral("Error")));
}

void TstGridIo::cancelWritesNothing()
{
    std::unique_ptr<DataGrid> grid(makeGrid());
    DataGridTarget target(grid.get());
    // An empty answer is the dialog being cancelled.
    ui::FileDialog::setAnswer(QString());
    QVERIFY(!DisVeri(nullptr, target));
    // No .xls or .xlsx file of any kind may appear after a cancel.
    QCOMPARE(QDir(m_dir->root()).entryList({"*.xls*"}, QDir::Files), QStringList());
}

// A name typed with the old extension is written as .xlsx; a file already there under
// that name is overwritten only when the user says so.
void TstGridIo::oldExtensionAsksBeforeOverwriting_data()
{
    QTest::addColumn<bool>("overwrite");
    QTest::newRow("kept") << false;
    QTest::newRow("overwritten") << true;
}

void TstGridIo::oldExtensionAsksBeforeOverwriting()
{
    QFETCH(bool, overwrite);
    std::unique_ptr<DataGrid> grid(makeGrid());
    DataGridTarget target(grid.get());
    const QString file = m_dir->path("liste.xlsx");
    {
        QFile old(file);
        QVERIFY(old.open(QIODevice::WriteOnly));
        // Four bytes, so the size check below can tell whether this file was left in place.
        old.write("eski");
    }
    ui::FileDialog::setAnswer(m_dir->path("liste.xls"));
    // The scripted answer goes to the overwrite question, which must name the .xlsx file that
    // would really be replaced.
    ui::MessageBox::enqueueAnswer(overwrite ? QMessageBox::Yes : QMessageBox::No);
    QCOMPARE(DisVeri(nullptr, target), overwrite);
    const QList<ui::MessageBox::Shown> shown = ui::MessageBox::takeShown();
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown[0].text.contains(QStringLiteral("liste.xlsx")), qPrintable(shown[0].text));
    // When the user answers No, the old four-byte file stays, and DisVeri returns false.
    QCOMPARE(QFileInfo(file).size() == 4, !overwrite);
    QVERIFY(!QFileInfo::exists(m_dir->path("liste.xls")));
}

void TstGridIo::longExportShowsProgress()
{
    // The five seed rows plus the script's ids 6 to 25000 make exactly 25000 rows.
    const int rows = 25000;
    db::runScript(*m_db, QString(R"(
        SET TERM ^ ;
        EXECUTE BLOCK AS DECLARE I INTEGER = 6; BEGIN
          WHILE (I <= %1) DO BEGIN
            INSERT INTO YAKIT VALUES (:I, 'P' || MOD(:I, 7), '2024-01-01', :I, :I * 2, NULL);
            I = I + 1;
          END
        END^
        SET TERM ; ^
    )")
                             .arg(rows));
    // Closing the dataset and committing its transaction lets the reopened dataset see the rows
    // the script inserted.
    m_ds->close();
    m_tr->commit();
    m_ds->open();
    QCOMPARE(m_ds->rowCount(), rows);

    QWidget screen;
    DataGrid* grid = makeGrid(&screen);
    DataGridTarget target(grid);
    screen.show();
    QPointer<QProgressDialog> progress;
    int maximum = 0;
    // The hook receives the export's progress dialog. A minimum duration of zero keeps it from
    // waiting before it shows, and its maximum is recorded for the check below.
    setExportProgressHook([&](QProgressDialog* dialog) {
        progress = dialog;
        dialog->setMinimumDuration(0);
        maximum = dialog->maximum();
    });
    ui::FileDialog::setAnswer(m_dir->path("buyuk.xlsx"));
    QVERIFY(DisVeri(&screen, target));

    // Progress is counted in dataset rows.
    QCOMPARE(maximum, rows);
    // The QPointer goes null once the export has destroyed its dialog.
    QVERIFY(progress.isNull()); // gone with the export
    QVERIFY(!QApplication::activeModalWidget());
    // After the export, no modal window remains and the parent screen is usable again.
    QVERIFY(screen.isEnabled());
    QCOMPARE(readSheet(m_dir->path("buyuk.xlsx")).size(), rows + 1);
}

QTEST_MAIN(TstGridIo)
#include "tst_gridio.moc"

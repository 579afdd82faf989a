// The pivot grid over a small hand-made book of fuel issues in a real embedded database:
// the monthly and the vehicle distribution declared on it, their cells and totals worked
// out by hand, the grouped query with its parameters, the model under the model tester,
// the nested headers, the spreadsheet export read back, the table for printing and the
// saved layout.

#include <QAbstractItemModelTester>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <QtTest>

#include <stdexcept>

#include "data/FormatItem.h"
#include "data/InstallPaths.h"
#include "data/NumberFormat.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "db/RowStore.h"
#include "db/ScriptRunner.h"
#include "db/Transaction.h"
#include "grid/GridLayoutTarget.h"
#include "grid/LayoutStore.h"
#include "grid/PivotGenerator.h"
#include "grid/PivotGrid.h"
#include "grid/PivotHeader.h"
#include "grid/PivotModel.h"
#include "support/TempDb.h"
#include "support/XlsxReading.h"
#include "ui/FileDialog.h"
#include "ui/MessageBox.h"

using namespace grid;

Q_DECLARE_METATYPE(PivotModel::Key)

namespace {

// The book: seven issues over December 2024, January and March 2025; none in February.
//   id  date        plate      litres   amount
//   1   10.12.2024  34 ABC 12  100.50   3000
//   2   20.12.2024  06 DEF 34   50.00   1500
//   3   05.01.2025  34 ABC 12   40.00   1400
//   4   15.01.2025  34 ABC 12   60.25   2100
//   5   20.01.2025  06 DEF 34   30.00   1050
//   6   02.03.2025  06 DEF 34   70.50   2500
//   7   31.03.2025  35 ÇAĞ 01   20.00   (none)
const char* const kFixture = R"(
    CREATE COLLATION TR_UNICODE FOR UTF8 FROM UNICODE 'LOCALE=tr_TR';
    CREATE TABLE AKARYAKIT_CIKIS (ID INTEGER NOT NULL PRIMARY KEY, TARIH DATE,
        ARACPLAKANO VARCHAR(100) COLLATE TR_UNICODE, ALINANLITRE NUMERIC(18,4),
        TUTARI NUMERIC(18,4));
    INSERT INTO AKARYAKIT_CIKIS VALUES (1, '2024-12-10', '34 ABC 12', 100.5, 3000);
    INSERT INTO AKARYAKIT_CIKIS VALUES (2, '2024-12-20', '06 DEF 34', 50, 1500);
    INSERT INTO AKARYAKIT_CIKIS VALUES (3, '2025-01-05', '34 ABC 12', 40, 1400);
    INSERT INTO AKARYAKIT_CIKIS VALUES (4, '2025-01-15', '34 ABC 12', 60.25, 2100);
    INSERT INTO AKARYAKIT_CIKIS VALUES (5, '2025-01-20', '06 DEF 34', 30, 1050);
    INSERT INTO AKARYAKIT_CIKIS VALUES (6, '2025-03-02', '06 DEF 34', 70.5, 2500);
    INSERT INTO AKARYAKIT_CIKIS VALUES (7, '2025-03-31', '35 ÇAĞ 01', 20, NULL);
)";

// The expressions both distributions group by.
QHash<QString, QString> monthExpressions()
{
    return {{"YIL", "extract(year from TARIH)"},
            {"AYSAYISAL", "extract(month from TARIH)"},
            {"AYLAR", PivotGenerator::monthNameExpression("TARIH")},
            {"LITRE", "ALINANLITRE"},
            {"TUTAR", "TUTARI"}};
}

// The monthly distribution: years down, months across (the number over its name),
// litres summed, over every issue.
PivotDeclaration monthlyDistribution(const data::FormatItem* litres)
{
    PivotDeclaration d;
    d.rowFields = QStringList{"YIL"};
    d.columnFields = QStringList{"AYSAYISAL", "AYLAR"};
    d.values = {{"LITRE", "Litre", QString(), litres}};
    d.captions = {{"YIL", "Yıl"}};
    d.expressions = monthExpressions();
    d.layoutName = "AylikDagilim";
    return d;
}

// The vehicle distribution: plates down, year › month number › month name across, for
// the year asked.
PivotDeclaration vehicleDistribution()
{
    PivotDeclaration d;
    d.rowFields = QStringList{"ARACPLAKANO"};
    d.columnFields = QStringList{"YIL", "AYSAYISAL", "AYLAR"};
    d.values = {{"LITRE", "Litre", data::pictures::TwoDecimals}};
    d.captions = {{"ARACPLAKANO", "Plaka"}};
    d.expressions = monthExpressions();
    d.layoutName = "AracDagilim";
    return d;
}

// The vehicle distribution with the month's name read by the declaration instead of
// grouped as a level of its own.
PivotDeclaration vehicleDistributionNamedMonths()
{
    PivotDeclaration d = vehicleDistribution();
    d.columnFields = QStringList{"YIL", "AYSAYISAL"};
    d.keyText = [](const QString& field, const QVariant& key) {
        return field == "AYSAYISAL" ? monthName(key.toInt()) : QString();
    };
    return d;
}

PivotSource everyIssue()
{
    return {"AKARYAKIT_CIKIS", {}, {}};
}

PivotSource issuesOfYear(int year)
{
    return {"AKARYAKIT_CIKIS", {"extract(year from TARIH) = :YILI"}, {{"YILI", year}}};
}

using Key = PivotModel::Key;

QStringList rowTexts(const PivotModel& m, int row)
{
    QStringList texts;
    for (int c = 0; c < m.columnCount(); ++c)
        texts << m.text(row, c);
    return texts;
}

QStringList headerLine(const PivotModel& m)
{
    QStringList texts;
    for (int c = 0; c < m.columnCount(); ++c)
        texts << m.headerData(c, Qt::Horizontal).toString();
    return texts;
}

} // namespace

class TstPivot : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void figures_data();
    void figures();
    void table_data();
    void table();
    void keysInTheirOrder();
    void keysWithoutRowsHaveNoPlace();
    void withoutColumnFieldsOnlyTheTotalsRow();
    void queryBindsDatesAndParameters_data();
    void queryBindsDatesAndParameters();
    void queryOverASelect();
    void rowsReadElsewhere();
    void queryRefusesWhatItCannotMake();
    void twoValuesNestUnderTheKeys();
    void numbersFollowTheSharedFormat();
    void modelPassesTheTester();
    void headersNestTheLevels();
    void exportReadsBack();
    void exportOfAnEmptyPivot();
    void tableForPrinting();
    void layoutIsKeptForColumnsThatComeLater();

private:
    PivotRows read(const PivotDeclaration& d, const PivotSource& s)
    {
        return PivotGenerator(d).read(*m_tr, s);
    }
    void fill(PivotModel& m, const PivotSource& s)
    {
        const PivotRows rows = read(m.declaration(), s);
        m.setRows(rows.fields, rows.rows);
    }
    void fill(PivotGrid& g, const PivotSource& s)
    {
        const PivotRows rows = read(g.declaration(), s);
        g.setRows(rows.fields, rows.rows);
    }

    testsupport::TempFolder* m_dir = nullptr;
    db::Database* m_db = nullptr;
    db::Transaction* m_tr = nullptr;
    data::FormatItem* m_litres = nullptr;
};

void TstPivot::initTestCase()
{
    ui::MessageBox::setTestMode(true);
    m_dir = new testsupport::TempFolder;
    m_db = new db::Database;
    m_db->create(testsupport::embeddedParams(m_dir->path("pivot.fdb")));
    db::runScript(*m_db, QString::fromUtf8(kFixture));
    m_tr = new db::Transaction(*m_db);
    // The quantity format as the settings give it for two decimals.
    m_litres = new data::FormatItem(data::FormatItem::Kind::ListDisplay, 2);
    m_litres->set(2, QStringLiteral(",0.00 LT ;-,0.00 "), QStringLiteral(",0.00;-,0.00"));
}

void TstPivot::cleanupTestCase()
{
    QVERIFY2(ui::MessageBox::takeShown().isEmpty(), "a message nobody looked at");
    ui::MessageBox::setTestMode(false);
    delete m_litres;
    delete m_tr;
    delete m_db;
    delete m_dir;
}

void TstPivot::figures_data()
{
    QTest::addColumn<bool>("monthly"); // else the vehicles of 2025
    QTest::addColumn<QString>("kind");
    QTest::addColumn<Key>("rowKey");
    QTest::addColumn<Key>("columnKey");
    QTest::addColumn<QVariant>("expected"); // invalid: an empty cell

    const Key dec24{2024, 12, "Aralık"};
    const Key jan{1, "Ocak"};
    const Key mar{3, "Mart"};
    const Key dec{12, "Aralık"};
    QTest::newRow("2024 Aralık = 100,50 + 50")
        << true << "cell" << Key{2024} << dec << QVariant(150.5);
    QTest::newRow("2024 Ocak: none") << true << "cell" << Key{2024} << jan << QVariant();
    QTest::newRow("2024 Mart: none") << true << "cell" << Key{2024} << mar << QVariant();
    QTest::newRow("2025 Ocak = 40 + 60,25 + 30")
        << true << "cell" << Key{2025} << jan << QVariant(130.25);
    QTest::newRow("2025 Mart = 70,50 + 20") << true << "cell" << Key{2025} << mar << QVariant(90.5);
    QTest::newRow("2025 Aralık: none") << true << "cell" << Key{2025} << dec << QVariant();
    QTest::newRow("2024 total = 150,50") << true << "row" << Key{2024} << Key{} << QVariant(150.5);
    QTest::newRow("2025 total = 130,25 + 90,50")
        << true << "row" << Key{2025} << Key{} << QVariant(220.75);
    QTest::newRow("Ocak total = 130,25") << true << "column" << Key{} << jan << QVariant(130.25);
    QTest::newRow("Mart total = 90,50") << true << "column" << Key{} << mar << QVariant(90.5);
    QTest::newRow("Aralık total = 150,50") << true << "column" << Key{} << dec << QVariant(150.5);
    QTest::newRow("grand = 150,50 + 220,75 = 130,25 + 90,50 + 150,50")
        << true << "grand" << Key{} << Key{} << QVariant(371.25);

    const Key jan25{2025, 1, "Ocak"};
    const Key mar25{2025, 3, "Mart"};
    QTest::newRow("06 DEF 34 Ocak = 30")
        << false << "cell" << Key{"06 DEF 34"} << jan25 << QVariant(30.0);
    QTest::newRow("06 DEF 34 Mart = 70,50")
        << false << "cell" << Key{"06 DEF 34"} << mar25 << QVariant(70.5);
    QTest::newRow("34 ABC 12 Ocak = 40 + 60,25")
        << false << "cell" << Key{"34 ABC 12"} << jan25 << QVariant(100.25);
    QTest::newRow("34 ABC 12 Mart: none")
        << false << "cell" << Key{"34 ABC 12"} << mar25 << QVariant();
    QTest::newRow("35 ÇAĞ 01 Ocak: none")
        << false << "cell" << Key{"35 ÇAĞ 01"} << jan25 << QVariant();
    QTest::newRow("35 ÇAĞ 01 Mart = 20")
        << false << "cell" << Key{"35 ÇAĞ 01"} << mar25 << QVariant(20.0);
    QTest::newRow("2024 is not asked for")
        << false << "cell" << Key{"34 ABC 12"} << dec24 << QVariant();
    QTest::newRow("06 DEF 34 total = 30 + 70,50")
        << false << "row" << Key{"06 DEF 34"} << Key{} << QVariant(100.5);
    QTest::newRow("34 ABC 12 total = 100,25")
        << false << "row" << Key{"34 ABC 12"} << Key{} << QVariant(100.25);
    QTest::newRow("35 ÇAĞ 01 total = 20")
        << false << "row" << Key{"35 ÇAĞ 01"} << Key{} << QVariant(20.0);
    QTest::newRow("Ocak 2025 total = 30 + 100,25")
        << false << "column" << Key{} << jan25 << QVariant(130.25);
    QTest::newRow("Mart 2025 total = 70,50 + 20")
        << false << "column" << Key{} << mar25 << QVariant(90.5);
    QTest::newRow("grand 2025 = 100,50 + 100,25 + 20 = 130,25 + 90,50")
        << false << "grand" << Key{} << Key{} << QVariant(220.75);
}

void TstPivot::figures()
{
    QFETCH(bool, monthly);
    QFETCH(QString, kind);
    QFETCH(Key, rowKey);
    QFETCH(Key, columnKey);
    QFETCH(QVariant, expected);

    PivotModel m(monthly ? monthlyDistribution(m_litres) : vehicleDistribution());
    fill(m, monthly ? everyIssue() : issuesOfYear(2025));
    QVariant figure;
    if (kind == "cell")
        figure = m.cell(rowKey, columnKey);
    else if (kind == "row")
        figure = m.rowTotal(rowKey);
    else if (kind == "column")
        figure = m.columnTotal(columnKey);
    else
        figure = m.grandTotal();
    QCOMPARE(figure.isValid(), expected.isValid());
    if (expected.isValid())
        QCOMPARE(figure.toDouble(), expected.toDouble());
}

void TstPivot::table_data()
{
    QTest::addColumn<QString>("pivot");
    QTest::addColumn<QStringList>("header");
    QTest::addColumn<QVector<QStringList>>("rows");

    // Months in calendar order, keys in order, the totals row and column last, an empty
    // cell empty (not "0").
    QTest::newRow("monthly")
        << "monthly" << QStringList{"Yıl", "1 Ocak", "3 Mart", "12 Aralık", "Toplam"}
        << QVector<QStringList>{{"2024", "", "", "150,50 LT ", "150,50 LT "},
                                {"2025", "130,25 LT ", "90,50 LT ", "", "220,75 LT "},
                                {"Toplam", "130,25 LT ", "90,50 LT ", "150,50 LT ", "371,25 LT "}};
    const QVector<QStringList> vehicles{{"06 DEF 34", "30,00", "70,50", "100,50"},
                                        {"34 ABC 12", "100,25", "", "100,25"},
                                        {"35 ÇAĞ 01", "", "20,00", "20,00"},
                                        {"Toplam", "130,25", "90,50", "220,75"}};
    QTest::newRow("vehicles of 2025")
        << "vehicles" << QStringList{"Plaka", "2025 1 Ocak", "2025 3 Mart", "Toplam"} << vehicles;
    QTest::newRow("vehicles, months named by the declaration")
        << "named months" << QStringList{"Plaka", "2025 Ocak", "2025 Mart", "Toplam"} << vehicles;
}

void TstPivot::table()
{
    QFETCH(QString, pivot);
    QFETCH(QStringList, header);
    QFETCH(QVector<QStringList>, rows);

    const bool monthly = pivot == "monthly";
    PivotModel m(monthly                   ? monthlyDistribution(m_litres)
                 : pivot == "named months" ? vehicleDistributionNamedMonths()
                                           : vehicleDistribution());
    fill(m, monthly ? everyIssue() : issuesOfYear(2025));
    QCOMPARE(headerLine(m), header);
    QCOMPARE(m.rowCount(), rows.size());
    for (int r = 0; r < rows.size(); ++r)
        QCOMPARE(rowTexts(m, r), rows[r]);
    QVERIFY(m.isTotalRow(rows.size() - 1));
    QVERIFY(m.isTotalColumn(header.size() - 1));
    QVERIFY(!m.isTotalColumn(header.size() - 2));
}

void TstPivot::keysInTheirOrder()
{
    // Rows as a reader hands them over, in no order: text keys the Turkish way, empty
    // keys first and read empty, numbers by value; a whole number read as an integer
    // and as a decimal is one key.
    PivotDeclaration d;
    d.rowFields = QStringList{"PLAKA"};
    d.columnFields = QStringList{"AY"};
    d.values = {{"LITRE", "Litre", data::pictures::Whole}};
    PivotModel m(d);
    const QVector<QVector<QVariant>> rows{{"Şile 1", 10, 1},         {"Sinop 2", 2, 2},
                                          {"Çorum 3", 10.0, 4},      {"Ceyhan 4", 9, 8},
                                          {QVariant(), 2, 16},       {"Tokat 5", QVariant(), 32},
                                          {"Sinop 2", qint64(2), 64}};
    m.setRows({"plaka", "ay", "litre"}, rows);
    QCOMPARE(m.rowKeys(),
             (QVector<Key>{
                 {QVariant()}, {"Ceyhan 4"}, {"Çorum 3"}, {"Sinop 2"}, {"Şile 1"}, {"Tokat 5"}}));
    QCOMPARE(m.columnKeys(), (QVector<Key>{{QVariant()}, {2}, {9}, {10}}));
    QCOMPARE(headerLine(m), (QStringList{"PLAKA", "", "2", "9", "10", "Toplam"}));
    QCOMPARE(rowTexts(m, 0), (QStringList{"", "", "16", "", "", "16"}));
    QCOMPARE(m.cell({"Sinop 2"}, {2}).toDouble(), 66.0); // 2 + 64
    QCOMPARE(m.cell({"Çorum 3"}, {10}).toDouble(), 4.0);
    QCOMPARE(m.columnTotal({10}).toDouble(), 5.0); // 1 + 4
    QCOMPARE(m.grandTotal().toDouble(), 127.0);    // 1 + 2 + 4 + 8 + 16 + 32 + 64
}

void TstPivot::keysWithoutRowsHaveNoPlace()
{
    // February has no issue: no column. A year without issues: no key at all, and the
    // pivot is empty (no totals row either).
    PivotModel m(vehicleDistribution());
    fill(m, issuesOfYear(2025));
    QCOMPARE(m.columnKeys(), (QVector<Key>{{2025, 1, "Ocak"}, {2025, 3, "Mart"}}));
    QCOMPARE(m.rowKeys(), (QVector<Key>{{"06 DEF 34"}, {"34 ABC 12"}, {"35 ÇAĞ 01"}}));

    fill(m, issuesOfYear(2023));
    QVERIFY(m.rowKeys().isEmpty());
    QVERIFY(m.columnKeys().isEmpty());
    QCOMPARE(m.rowCount(), 0);
    QCOMPARE(headerLine(m), (QStringList{"Plaka", "Toplam"}));
    QVERIFY(!m.grandTotal().isValid());
    QVERIFY(!m.cell({"34 ABC 12"}, {2025, 1, "Ocak"}).isValid());
}

void TstPivot::withoutColumnFieldsOnlyTheTotalsRow()
{
    // Plates and their litres: the value's column is already the row's total, so there
    // is no totals column; the totals row stays.
    PivotDeclaration d = vehicleDistribution();
    d.columnFields.clear();
    PivotModel m(d);
    fill(m, issuesOfYear(2025));
    QCOMPARE(headerLine(m), (QStringList{"Plaka", "Litre"}));
    QCOMPARE(m.headerLevels(), 1);
    QCOMPARE(rowTexts(m, 0), (QStringList{"06 DEF 34", "100,50"}));
    QCOMPARE(rowTexts(m, 3), (QStringList{"Toplam", "220,75"}));
    QVERIFY(!m.isTotalColumn(1));
}

void TstPivot::queryBindsDatesAndParameters_data()
{
    QTest::addColumn<QStringList>("conditions");
    QTest::addColumn<QVariantMap>("parameters");
    QTest::addColumn<QVector<QStringList>>("rows");

    // Both ends of a period count: 20.12.2024 (50) and 05.01.2025 (40).
    QTest::newRow("period as dates")
        << QStringList{"TARIH between :BAS and :BIT"}
        << QVariantMap{{"BAS", QDate(2024, 12, 20)}, {"BIT", QDate(2025, 1, 5)}}
        // Columns: 2024 12 Aralık, 2025 1 Ocak.
        << QVector<QStringList>{{"06 DEF 34", "50,00", "", "50,00"},
                                {"34 ABC 12", "", "40,00", "40,00"},
                                {"Toplam", "50,00", "40,00", "90,00"}};
    // Two conditions, both must hold; the plate is a value, never statement text.
    QTest::newRow("period and plate")
        << QStringList{"TARIH between :BAS and :BIT", "ARACPLAKANO = :PLAKA"}
        << QVariantMap{{"BAS", QDate(2025, 1, 1)},
                       {"BIT", QDate(2025, 12, 31)},
                       {"PLAKA", "06 DEF 34"},
                       {"KULLANILMAYAN", 1}}
        << QVector<QStringList>{{"06 DEF 34", "30,00", "70,50", "100,50"},
                                {"Toplam", "30,00", "70,50", "100,50"}};
    QTest::newRow("a plate that would be SQL as text")
        << QStringList{"ARACPLAKANO = :PLAKA"} << QVariantMap{{"PLAKA", "x' or '1'='1"}}
        << QVector<QStringList>{};
}

void TstPivot::queryBindsDatesAndParameters()
{
    QFETCH(QStringList, conditions);
    QFETCH(QVariantMap, parameters);
    QFETCH(QVector<QStringList>, rows);

    const PivotSource source{"AKARYAKIT_CIKIS", conditions, parameters};
    const QString sql = PivotGenerator(vehicleDistribution()).statement(source);
    for (const QVariant& v : parameters)
        if (v.type() == QVariant::String)
            QVERIFY2(!sql.contains(v.toString()), qPrintable(sql));
    PivotModel m(vehicleDistribution());
    fill(m, source);
    QCOMPARE(m.rowCount(), rows.size());
    for (int r = 0; r < rows.size(); ++r)
        QCOMPARE(rowTexts(m, r), rows[r]);
}

void TstPivot::queryOverASelect()
{
    // A select is the source as a table would be; its own parameters are bound too.
    // Issues of at least 50 litres: 100,50 and 50 in December, 60,25 in January, 70,50
    // in March.
    const PivotSource source{"select TARIH, ARACPLAKANO, ALINANLITRE, TUTARI from AKARYAKIT_CIKIS "
                             "where ALINANLITRE >= :EN_AZ",
                             {},
                             {{"EN_AZ", 50}}};
    PivotModel m(monthlyDistribution(m_litres));
    fill(m, source);
    QCOMPARE(rowTexts(m, 0), (QStringList{"2024", "", "", "150,50 LT ", "150,50 LT "}));
    QCOMPARE(rowTexts(m, 1), (QStringList{"2025", "60,25 LT ", "70,50 LT ", "", "130,75 LT "}));
    QCOMPARE(m.grandTotal().toDouble(), 281.25); // 150,50 + 130,75

    // The statement: the declared expressions, grouped by them, ordered by the keys.
    const QString sql = PivotGenerator(monthlyDistribution(m_litres)).statement(issuesOfYear(2025));
    QVERIFY2(sql.startsWith("select extract(year from TARIH) as YIL, extract(month from TARIH) "
                            "as AYSAYISAL, case extract(month from TARIH) when 1 then 'Ocak'"),
             qPrintable(sql));
    QVERIFY2(sql.contains("sum(ALINANLITRE) as LITRE\nfrom AKARYAKIT_CIKIS\n"
                          "where (extract(year from TARIH) = :YILI)\ngroup by extract(year from "
                          "TARIH), extract(month from TARIH), case"),
             qPrintable(sql));
    QVERIFY2(sql.endsWith("\norder by 1, 2, 3"), qPrintable(sql));
}

void TstPivot::rowsReadElsewhere()
{
    // A reader of its own runs the statement into a row store; the grid takes the same
    // rows from it as from the generator's own read.
    const PivotGenerator generator(vehicleDistribution());
    const PivotSource source = issuesOfYear(2025);
    db::Query q(*m_tr, generator.statement(source));
    q.setParams(source.parameters);
    q.execute();
    db::RowStore store;
    store.setFields(q.fields());
    while (q.next())
        store.appendFromQuery(q);
    const PivotRows elsewhere = PivotGenerator::rowsOf(store);
    const PivotRows own = generator.read(*m_tr, source);
    QCOMPARE(elsewhere.fields, (QStringList{"ARACPLAKANO", "YIL", "AYSAYISAL", "AYLAR", "LITRE"}));
    QCOMPARE(elsewhere.fields, own.fields);
    QCOMPARE(elsewhere.rows, own.rows);
    PivotGrid grid(vehicleDistribution());
    grid.setRows(elsewhere);
    QCOMPARE(grid.model()->grandTotal().toDouble(), 220.75);
}

void TstPivot::queryRefusesWhatItCannotMake()
{
    PivotDeclaration noValue = vehicleDistribution();
    noValue.values.clear();
    QVERIFY_EXCEPTION_THROWN(PivotGenerator(noValue).statement(everyIssue()),
                             std::invalid_argument);
    PivotDeclaration badField = vehicleDistribution();
    badField.rowFields = QStringList{"PLAKA; delete from AKARYAKIT_CIKIS"};
    QVERIFY_EXCEPTION_THROWN(PivotGenerator(badField).statement(everyIssue()),
                             std::invalid_argument);
    QVERIFY_EXCEPTION_THROWN(
        PivotGenerator(vehicleDistribution()).statement({"AKARYAKIT_CIKIS x", {}, {}}),
        std::invalid_argument);
    // A parameter the statement uses and nobody gave is an error, not an empty value.
    QVERIFY_EXCEPTION_THROWN(
        read(vehicleDistribution(), {"AKARYAKIT_CIKIS", {"extract(year from TARIH) = :YILI"}, {}}),
        db::DbError);
}

void TstPivot::twoValuesNestUnderTheKeys()
{
    // Litres and amounts: each month gets a column of each, the value captions as the
    // lowest header line, and the totals one per value under one "Toplam".
    PivotDeclaration d = monthlyDistribution(m_litres);
    d.values << PivotValue{"TUTAR", "Tutar", data::pictures::TwoDecimals};
    PivotModel m(d);
    fill(m, everyIssue());
    QCOMPARE(m.headerLevels(), 3);
    QCOMPARE(m.columnCount(), 1 + 3 * 2 + 2);
    QCOMPARE(m.headerPath(1), (QStringList{"1", "Ocak", "Litre"}));
    QCOMPARE(m.headerPath(2), (QStringList{"1", "Ocak", "Tutar"}));
    QCOMPARE(m.headerPath(7), (QStringList{"Toplam", "Litre"}));
    QCOMPARE(m.headerPath(8), (QStringList{"Toplam", "Tutar"}));
    QVERIFY(m.sharesHeaderCell(1, 2, 0));
    QVERIFY(m.sharesHeaderCell(1, 2, 1));
    QVERIFY(!m.sharesHeaderCell(1, 2, 2));
    QVERIFY(!m.sharesHeaderCell(2, 3, 0)); // Ocak's amount, Mart's litres
    QVERIFY(m.sharesHeaderCell(7, 8, 0));
    QVERIFY(!m.sharesHeaderCell(7, 8, 1));
    // Amounts: December 3000 + 1500; January 1400 + 2100 + 1050; March 2500 and one
    // issue without an amount, which adds nothing.
    QCOMPARE(rowTexts(m, 0), (QStringList{"2024", "", "", "", "", "150,50 LT ", "4.500,00",
                                          "150,50 LT ", "4.500,00"}));
    QCOMPARE(rowTexts(m, 1), (QStringList{"2025", "130,25 LT ", "4.550,00", "90,50 LT ", "2.500,00",
                                          "", "", "220,75 LT ", "7.050,00"}));
    QCOMPARE(rowTexts(m, 2),
             (QStringList{"Toplam", "130,25 LT ", "4.550,00", "90,50 LT ", "2.500,00", "150,50 LT ",
                          "4.500,00", "371,25 LT ", "11.550,00"}));
}

void TstPivot::numbersFollowTheSharedFormat()
{
    data::FormatItem litres(data::FormatItem::Kind::ListDisplay, 2);
    litres.set(2, QStringLiteral(",0.00 LT ;-,0.00 "), QStringLiteral(",0.00;-,0.00"));
    PivotModel m(monthlyDistribution(&litres));
    fill(m, everyIssue());
    QSignalSpy changed(&m, &QAbstractItemModel::dataChanged);
    QCOMPARE(m.text(1, 1), QStringLiteral("130,25 LT "));
    litres.set(0, QStringLiteral(",0 LT ;-,0 "), QStringLiteral(",0;-,0"));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(m.text(1, 1), QStringLiteral("130 LT "));
    QCOMPARE(m.picture(0), QStringLiteral(",0 LT ;-,0 "));
    QCOMPARE(m.data(m.index(1, 1), Qt::EditRole).toDouble(), 130.25);
}

void TstPivot::modelPassesTheTester()
{
    PivotDeclaration d = monthlyDistribution(m_litres);
    d.values << PivotValue{"TUTAR", "Tutar", data::pictures::TwoDecimals};
    PivotModel m(d);
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
    fill(m, everyIssue());
    QCOMPARE(m.rowCount(), 3);
    fill(m, issuesOfYear(2023));
    QCOMPARE(m.rowCount(), 0);
    fill(m, issuesOfYear(2025));
    QCOMPARE(m.rowCount(), 2);
    m.clear();
    QCOMPARE(m.columnCount(), 1 + 2);
}

void TstPivot::headersNestTheLevels()
{
    PivotGrid grid(vehicleDistribution());
    grid.resize(640, 220);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    fill(grid, issuesOfYear(2025));
    QCoreApplication::processEvents();

    PivotHeader* h = grid.header();
    QCOMPARE(grid.model()->headerLevels(), 3);
    QVERIFY(h->height() >= 3 * h->fontMetrics().height());
    // Columns: Plaka | 2025 1 Ocak | 2025 3 Mart | Toplam. The year stands over both
    // months, each month number over its name; Plaka and Toplam over all three lines.
    const QRect year = h->cellRect(1, 0);
    QCOMPARE(h->cellRect(2, 0), year);
    QCOMPARE(year.left(), h->sectionViewportPosition(1));
    QCOMPARE(year.width(), h->sectionSize(1) + h->sectionSize(2));
    QCOMPARE(h->cellText(2, 0), QStringLiteral("2025"));
    QVERIFY(h->cellRect(1, 1) != h->cellRect(2, 1));
    QCOMPARE(h->cellRect(1, 1).width(), h->sectionSize(1));
    QCOMPARE(h->cellText(1, 1), QStringLiteral("1"));
    QCOMPARE(h->cellText(1, 2), QStringLiteral("Ocak"));
    QCOMPARE(h->cellText(2, 2), QStringLiteral("Mart"));
    QCOMPARE(h->cellRect(0, 0).height(), h->height());
    QCOMPARE(h->cellRect(0, 2), h->cellRect(0, 0));
    QCOMPARE(h->cellText(0, 2), QStringLiteral("Plaka"));
    QCOMPARE(h->cellRect(3, 0).height(), h->height());
    QCOMPARE(h->cellText(3, 1), QStringLiteral("Toplam"));
    QCOMPARE(h->cellRect(1, 2).bottom(), h->height() - 1);

    // A hidden month leaves the year over the other one only.
    grid.view()->setColumnHidden(2, true);
    QCOMPARE(h->cellRect(1, 0).width(), h->sectionSize(1));
    grid.view()->setColumnHidden(2, false);

    const QString dir = qEnvironmentVariable("VEK_PIVOT_GRAB");
    const QImage picture = grid.grab().toImage();
    QVERIFY(!picture.isNull());
    if (!dir.isEmpty())
        picture.save(QDir(dir).filePath("pivot-arac.png"));

    // Both years in a narrow window, scrolled to the right: the plates stay at the left,
    // over the months that pass beneath them.
    fill(grid, everyIssue());
    grid.resize(360, 220);
    QCoreApplication::processEvents();
    QTableView* fixed = grid.fixedView();
    QVERIFY(fixed->isVisible());
    QCOMPARE(fixed->width(), grid.view()->columnWidth(0));
    QVERIFY(!fixed->isColumnHidden(0));
    QVERIFY(fixed->isColumnHidden(1));
    grid.view()->horizontalScrollBar()->setValue(grid.view()->horizontalScrollBar()->maximum());
    QCoreApplication::processEvents();
    QVERIFY(grid.view()->horizontalScrollBar()->value() > 0);
    const QPoint firstPlate(5, h->height() + grid.view()->rowHeight(0) / 2);
    QCOMPARE(grid.view()->childAt(firstPlate), fixed->viewport());
    QCOMPARE(fixed->indexAt(fixed->viewport()->mapFrom(grid.view(), firstPlate)),
             grid.model()->index(0, 0));
    // The same rows at the same heights: scrolling down moves both.
    grid.resize(360, 150);
    QCoreApplication::processEvents();
    grid.view()->verticalScrollBar()->setValue(1);
    QCOMPARE(fixed->verticalScrollBar()->value(), 1);
    QCOMPARE(fixed->rowViewportPosition(2), grid.view()->rowViewportPosition(2));
    grid.resize(360, 220);
    grid.view()->verticalScrollBar()->setValue(0);
    QCoreApplication::processEvents();
    if (!dir.isEmpty())
        grid.grab().toImage().save(QDir(dir).filePath("pivot-arac-kaydirilmis.png"));
}

void TstPivot::exportReadsBack()
{
    // The monthly distribution, fully expanded: a caption row, a row per year with the
    // months as numbers (an empty cell written as no cell), the totals as sums.
    PivotGrid grid(monthlyDistribution(m_litres));
    fill(grid, everyIssue());
    // "Excel'e Aktar" asks for the name; cancelled, nothing is written.
    ui::FileDialog::setAnswer(QString());
    QVERIFY(!grid.exportToExcel());
    ui::FileDialog::setAnswer(m_dir->path("aylik"));
    QVERIFY(grid.exportToExcel());
    ui::FileDialog::clearAnswer();
    QCOMPARE(ui::FileDialog::takeAskedCount(), 2);
    const QString file = m_dir->path("aylik.xlsx");
    QVERIFY(QFile::exists(file));

    const QVector<QVector<testsupport::Cell>> sheet = testsupport::readSheet(file);
    QCOMPARE(sheet.size(), 4);
    const auto cells = [&sheet](int row) {
        QStringList list;
        for (const testsupport::Cell& c : sheet[row])
            list << c.ref + "=" + c.text;
        return list;
    };
    QCOMPARE(cells(0),
             (QStringList{"A1=Yıl", "B1=1 Ocak", "C1=3 Mart", "D1=12 Aralık", "E1=Toplam"}));
    QCOMPARE(cells(1), (QStringList{"A2=2024", "D2=150.5", "E2=150.5"}));
    QCOMPARE(cells(2), (QStringList{"A3=2025", "B3=130.25", "C3=90.5", "E3=220.75"}));
    QCOMPARE(cells(3), (QStringList{"B4=130.25", "C4=90.5", "D4=150.5", "E4=371.25"}));
    // Numbers as numbers, the footer as formulas over the rows above.
    QCOMPARE(sheet[1][1].type, QString());
    const QByteArray xml = testsupport::zipPart(file, "xl/worksheets/sheet1.xml");
    QVERIFY(xml.contains("<f>SUM(E2:E3)</f>"));
    // The litre picture in the spreadsheet's own words.
    const QByteArray styles = testsupport::zipPart(file, "xl/styles.xml");
    QVERIFY2(styles.contains("#,##0.00&quot; LT &quot;"), styles.constData());
}

void TstPivot::exportOfAnEmptyPivot()
{
    PivotGrid grid(vehicleDistribution());
    fill(grid, issuesOfYear(2023));
    QVERIFY(grid.isEmpty());
    const QString file = m_dir->path("bos.xlsx");
    QString error;
    QVERIFY2(grid.exportXlsx(file, &error), qPrintable(error));
    const QVector<QVector<testsupport::Cell>> sheet = testsupport::readSheet(file);
    QCOMPARE(sheet.size(), 1);
    QCOMPARE(sheet[0].size(), 2);
    QCOMPARE(sheet[0][1].text, QStringLiteral("Toplam"));
}

void TstPivot::tableForPrinting()
{
    PivotGrid grid(vehicleDistribution());
    fill(grid, issuesOfYear(2025));
    grid.view()->setColumnWidth(0, 120);
    const PivotTable t = grid.table();
    QCOMPARE(t.captions(), (QStringList{"Plaka", "2025 1 Ocak", "2025 3 Mart", "Toplam"}));
    QCOMPARE(t.columns[0].field, QStringLiteral("ARACPLAKANO"));
    QCOMPARE(t.columns[1].field, QStringLiteral("LITRE@2025.1.Ocak"));
    QCOMPARE(t.columns[3].field, QStringLiteral("LITRE@Toplam"));
    QCOMPARE(t.columns[0].width, 120);
    QCOMPARE(t.columns[0].summed, false);
    QCOMPARE(t.columns[1].summed, true);
    QCOMPARE(t.columns[1].alignment, Qt::Alignment(Qt::AlignRight));
    QCOMPARE(t.columns[1].picture, data::pictures::TwoDecimals);
    QCOMPARE(t.columns[0].picture, QString());
    QCOMPARE(t.rows.size(), 3);
    QCOMPARE(t.rows[1], (QVector<QVariant>{"34 ABC 12", 100.25, QVariant(), 100.25}));
    QCOMPARE(t.rows[2], (QVector<QVariant>{"35 ÇAĞ 01", QVariant(), 20.0, 20.0}));
    QCOMPARE(t.footers, (QVector<QVariant>{"Toplam", 130.25, 90.5, 220.75}));

    // A hidden column is not printed.
    grid.view()->setColumnHidden(2, true);
    QCOMPARE(grid.table().captions(), (QStringList{"Plaka", "2025 1 Ocak", "Toplam"}));
}

void TstPivot::layoutIsKeptForColumnsThatComeLater()
{
    LayoutStore::setModifiersQuery([] { return Qt::NoModifier; });
    testsupport::TempFolder program;
    const data::InstallPaths paths(program.root());
    {
        PivotGrid grid(vehicleDistribution());
        fill(grid, issuesOfYear(2025));
        QCOMPARE(grid.layoutFile(paths), QDir(program.root()).filePath("Ayarlar/AracDagilim"));
        // Widening one month widens every month: the width belongs to the value.
        grid.header()->resizeSection(1, 137);
        QCOMPARE(grid.header()->sectionSize(2), 137);
        grid.header()->resizeSection(0, 150);
        QVERIFY(grid.storeLayout(paths));
    }
    QFile file(QDir(program.root()).filePath("Ayarlar/AracDagilim"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    QVERIFY2(text.contains("[Pivot.LITRE]\nGorunur=1\nSira=1\nGenislik=137"), qPrintable(text));
    QVERIFY2(text.contains("[Pivot.ARACPLAKANO]\nGorunur=1\nSira=0\nGenislik=150"),
             qPrintable(text));

    // Shown again: the layout is restored before any row came; the months that come
    // later take the saved width, the total keeps its design.
    PivotGrid again(vehicleDistribution());
    QVERIFY(again.restoreLayout(paths));
    fill(again, issuesOfYear(2025));
    QCOMPARE(again.view()->columnWidth(0), 150);
    QCOMPARE(again.view()->columnWidth(1), 137);
    QCOMPARE(again.view()->columnWidth(2), 137);
    QCOMPARE(again.view()->columnWidth(3), 100);
    LayoutStore::setModifiersQuery({});

    // A declaration without a layout name keeps none.
    PivotDeclaration unnamed = vehicleDistribution();
    unnamed.layoutName.clear();
    PivotGrid plain(unnamed);
    QVERIFY(!plain.storeLayout(paths));
    QVERIFY(plain.layoutFile(paths).isEmpty());
}

QTEST_MAIN(TstPivot)
#include "tst_pivot.moc"

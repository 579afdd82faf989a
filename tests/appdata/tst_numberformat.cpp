// The picture-format formatter, the parser of typed numbers, dates and times,
// and the shared format items that editors and grid columns listen to.

#include <QSignalSpy>
#include <QtTest>

#include "data/FormatItem.h"
#include "data/NumberFormat.h"

using namespace data;

// Checks formatNumber (picture formats), parseNumber (typed numbers), editableNumber,
// formatDate/formatTime, decimalFormats and FormatItem, all in Turkish notation: '.' groups
// thousands and ',' marks decimals.
class TestNumberFormat : public QObject
{
    Q_OBJECT

private slots:
    void pictures_data();
    void pictures();
    void parse_data();
    void parse();
    void typedBackAsShown_data();
    void typedBackAsShown();
    void editorNeverShowsARoundedNumber_data();
    void editorNeverShowsARoundedNumber();
    void datesAndTimes();
    void settingTable_data();
    void settingTable();
    void itemChangeSignal();
};

void TestNumberFormat::pictures_data()
{
    // In the picture ',' asks for grouping and '.' for the decimal point, while the shown text
    // uses '.' for groups and ',' for decimals, so ",0.00 " turns 1234.5 into "1.234,50 ".
    QTest::addColumn<QString>("picture");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("shown");

    // The negative section is literal text: its "-" is the only sign shown.
    QTest::newRow("money") << ",0.00 ;-,0.00 " << 1234.5 << "1.234,50 ";
    // The section after ';' is for negatives, and its trailing blank is kept like the first one's.
    QTest::newRow("money negative") << ",0.00 ;-,0.00 " << -1234.5 << "-1.234,50 ";
    QTest::newRow("whole") << ",0 ;-,0 " << 1234.0 << "1.234 ";
    QTest::newRow("whole, edit form") << ",0;-,0" << 1234.0 << "1.234";
    QTest::newRow("millions negative") << ",0;-,0" << -1234567.0 << "-1.234.567";
    // Literal text in a section, here " LT ", is copied after the digits as it stands.
    QTest::newRow("litres") << ",0 LT ;-,0 " << 1500.0 << "1.500 LT ";
    // The negative section has no unit, so a negative shows none.
    QTest::newRow("litres negative: no unit") << ",0 LT ;-,0 " << -1500.0 << "-1.500 ";
    QTest::newRow("km") << ",0 Km;-,0" << 12345.0 << "12.345 Km";
    QTest::newRow("km negative") << ",0 Km;-,0" << -5.0 << "-5";
    // The value's magnitude goes into the section, and the parentheses stand where a minus would.
    QTest::newRow("negative section without sign") << ",0.00;(,0.00)" << -3.5 << "(3,50)";
    // One section: a negative gets a leading minus.
    QTest::newRow("one section negative") << ",0.00" << -1234.5 << "-1.234,50";
    // An empty negative section falls back to the first one with a leading minus.
    QTest::newRow("empty negative section") << ",0;;" << -7.0 << "-7";
    // A third section is for zero; its quoted text replaces the number entirely.
    QTest::newRow("zero section") << ",0;-,0;\"yok\"" << 0.0 << "yok";
    // Without a zero section, zero uses the first one.
    QTest::newRow("zero") << ",0.00 ;-,0.00 " << 0.0 << "0,00 ";
    // Rounding: half away from zero, on the decimal digits a reader sees.
    QTest::newRow("half up") << ",0.00" << 1.005 << "1,01";
    // As doubles, 1.005 and 2.675 lie a little below their halves, yet they round up, so the
    // rounding works on decimal digits rather than on the binary value.
    QTest::newRow("half up 2.675") << ",0.00" << 2.675 << "2,68";
    // -0.5 rounds away from zero to -1 and takes the leading minus of a one-section picture.
    QTest::newRow("half away negative") << ",0" << -0.5 << "-1";
    // 0.0004999 is below half of the third decimal, so it rounds down.
    QTest::newRow("below half") << ",0.000" << 0.0004999 << "0,000";
    // 999.996 rounds to 1000.00; the carry adds a digit and with it a group separator.
    QTest::newRow("carry into a group") << ",0.00" << 999.996 << "1.000,00";
    // -0.004 rounds to zero and takes the positive section, so no "-0,00" is shown.
    QTest::newRow("negative rounding to zero") << ",0.00 ;-,0.00 " << -0.004 << "0,00 ";
    QTest::newRow("large") << ",0.000" << 1234567890.123 << "1.234.567.890,123";
    // Optional digits, fixed digits, literals.
    QTest::newRow("optional decimals") << "0.####" << 1234.5 << "1234,5";
    // With all '#' decimals zero, the decimal comma goes too.
    QTest::newRow("optional decimals, whole") << "0.####" << 2.0 << "2";
    // 0.12345 rounds half up at the fourth decimal to 0,1235.
    QTest::newRow("optional decimals, rounded") << "0.####" << 0.12345 << "0,1235";
    // Only the final '0' integer digit is fixed; a single digit gets no group separator.
    QTest::newRow("optional integer digits") << "#,##0" << 5.0 << "5";
    // Each '0' is a fixed digit, padded with zeros on the left.
    QTest::newRow("leading zeros") << "000" << 7.0 << "007";
    // Quoted text is copied as it stands before the number.
    QTest::newRow("quoted prefix") << "\"TL \",0.00" << 12.0 << "TL 12,00";
    // With no picture the value shows in full, with a decimal comma and no grouping.
    QTest::newRow("no picture") << "" << 1234.5 << "1234,5";
}

void TestNumberFormat::pictures()
{
    QFETCH(QString, picture);
    QFETCH(double, value);
    QFETCH(QString, shown);
    QCOMPARE(formatNumber(value, picture), shown);
}

void TestNumberFormat::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<double>("value");

    // Dots group and one comma marks the decimals; the value is compared exactly.
    QTest::newRow("grouped with decimals") << "1.234,5" << true << 1234.5;
    QTest::newRow("decimals") << "1234,5" << true << 1234.5;
    QTest::newRow("negative") << "-12" << true << -12.0;
    QTest::newRow("blanks around") << " 3 " << true << 3.0;
    // The trailing blank of a display picture is taken, so a shown value reads back.
    QTest::newRow("as shown, with blank") << "-1.234,50 " << true << -1234.5;
    QTest::newRow("grouped whole") << "1.234" << true << 1234.0;
    QTest::newRow("two groups") << "1.234.567" << true << 1234567.0;
    // A dot only groups, also where typing has left groups of another size.
    QTest::newRow("digit typed into a group") << "1.5000" << true << 15000.0;
    QTest::newRow("digit taken out of a group") << "1.50" << true << 150.0;
    QTest::newRow("dot is no decimal point") << "12.5" << true << 125.0;
    // Group sizes are not checked, so 12.34 before the comma reads as 1234.
    QTest::newRow("irregular groups before comma") << "12.34,5" << true << 1234.5;
    QTest::newRow("irregular groups") << "1.23.4" << true << 1234.0;
    // A leading comma reads as a zero whole part; a leading dot is refused, as the ".5" row below
    // shows.
    QTest::newRow("comma first") << ",5" << true << 0.5;
    QTest::newRow("plus sign") << "+7" << true << 7.0;
    QTest::newRow("empty") << "" << false << 0.0;
    QTest::newRow("blank") << "  " << false << 0.0;
    QTest::newRow("sign only") << "-" << false << 0.0;
    // More than one comma is refused, as is any dot after the comma.
    QTest::newRow("two commas") << "1,2,3" << false << 0.0;
    QTest::newRow("dot after comma") << "1,5.3" << false << 0.0;
    QTest::newRow("dot first") << ".5" << false << 0.0;
    // A dot must have digits on both sides.
    QTest::newRow("dot last") << "15." << false << 0.0;
    QTest::newRow("dot before comma") << "15.,3" << false << 0.0;
    QTest::newRow("two dots together") << "1..500" << false << 0.0;
    QTest::newRow("letters") << "12a" << false << 0.0;
    // Unit text left in the box makes the whole entry fail.
    QTest::newRow("unit") << "1.500 LT" << false << 0.0;
}

void TestNumberFormat::parse()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(double, value);
    // got starts at -999 so a failed parse's output is never taken for a result; the value is
    // checked only when ok.
    double got = -999;
    QCOMPARE(parseNumber(text, &got), ok);
    if (ok)
        QCOMPARE(got, value);
}

void TestNumberFormat::typedBackAsShown_data()
{
    QTest::addColumn<QString>("picture");
    QTest::addColumn<double>("value");
    // Each row is an edit picture with a value its decimals hold exactly, so nothing is rounded on
    // the way.
    QTest::newRow("n=0 edit") << ",0;-,0" << -1234567.0;
    QTest::newRow("n=2") << ",0.00 ;-,0.00 " << -1234.25;
    QTest::newRow("n=6") << ",0.000000 ;-,0.000000 " << 98765.432101;
    // 0.0625 needs all four decimals the picture gives.
    QTest::newRow("small") << ",0.0000 ;-,0.0000 " << 0.0625;
}

// What an editor shows in its edit format reads back as the same number.
void TestNumberFormat::typedBackAsShown()
{
    QFETCH(QString, picture);
    QFETCH(double, value);
    double got = 0;
    // The formatted text, trailing blank included, must parse, and the value read back must equal
    // the original exactly.
    QVERIFY(parseNumber(formatNumber(value, picture), &got));
    QCOMPARE(got, value);
}

void TestNumberFormat::editorNeverShowsARoundedNumber_data()
{
    QTest::addColumn<QString>("picture");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("opensWith");
    // When the picture shows every decimal, the trimmed text is what the editor opens with.
    QTest::newRow("fits the picture") << ",0.00 ;-,0.00 " << 1234.5 << "1.234,50";
    // Under ",0" 0.35 would show as "0", which would read back as 0; the editor opens with "0,35"
    // instead.
    QTest::newRow("L/km under 0 decimals") << ",0;-,0" << 0.35 << "0,35";
    // Four decimals stored under a two-decimal picture open in full, grouping kept.
    QTest::newRow("more decimals stored") << ",0.00 ;-,0.00 " << -1234.5678 << "-1.234,5678";
    QTest::newRow("whole number") << ",0;-,0" << 1500.0 << "1.500";
}

// A stored value the edit picture would round opens in full: changing one digit of
// what the editor shows must not drop the decimals it did not show.
void TestNumberFormat::editorNeverShowsARoundedNumber()
{
    QFETCH(QString, picture);
    QFETCH(double, value);
    QFETCH(QString, opensWith);
    // The display text is trimmed first because the edit form carries no trailing blank.
    const QString text = editableNumber(value, formatNumber(value, picture).trimmed());
    QCOMPARE(text, opensWith);
    double back = 0;
    QVERIFY(parseNumber(text, &back));
    // Whatever the editor opens with must read back as the exact stored value.
    QCOMPARE(back, value);
}

void TestNumberFormat::datesAndTimes()
{
    const QDateTime moment(QDate(2024, 3, 7), QTime(9, 5, 59));
    // Dates show as dd.MM.yyyy; a date-time gives its date part.
    QCOMPARE(formatDate(QVariant(moment.date())), QStringLiteral("07.03.2024"));
    QCOMPARE(formatDate(QVariant(moment)), QStringLiteral("07.03.2024"));
    // Times show as HH:mm; the 59 seconds are dropped, not rounded into the minute.
    QCOMPARE(formatTime(QVariant(moment.time())), QStringLiteral("09:05"));
    QCOMPARE(formatTime(QVariant(moment)), QStringLiteral("09:05"));
    // A null QVariant shows as an empty string.
    QCOMPARE(formatDate(QVariant()), QString());
    QCOMPARE(formatTime(QVariant()), QString());
}

void TestNumberFormat::settingTable_data()
{
    QTest::addColumn<int>("setting");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("edit");

    // Setting 0: the display picture has a trailing blank, the edit picture none.
    QTest::newRow("0") << 0 << 1234.0 << "1.234 "
                       << "1.234";
    // -1234.4 rounds to -1234 under 0 decimals.
    QTest::newRow("0 negative") << 0 << -1234.4 << "-1.234 "
                                << "-1.234";
    // From setting 1 on, the edit form equals the display form, trailing blank included; 1234.56
    // rounds to 1.234,6.
    QTest::newRow("1") << 1 << 1234.56 << "1.234,6 "
                       << "1.234,6 ";
    QTest::newRow("2") << 2 << 1234.5 << "1.234,50 "
                       << "1.234,50 ";
    QTest::newRow("2 negative") << 2 << -1234.5 << "-1.234,50 "
                                << "-1.234,50 ";
    // 0.0005 is exactly half of the third decimal and rounds up to 0,001.
    QTest::newRow("3 half up") << 3 << 0.0005 << "0,001 "
                               << "0,001 ";
    // Fixed decimals pad -12.3 to four places.
    QTest::newRow("4") << 4 << -12.3 << "-12,3000 "
                       << "-12,3000 ";
    // 1.234567 rounds half up at the fifth decimal.
    QTest::newRow("5") << 5 << 1.234567 << "1,23457 "
                       << "1,23457 ";
    QTest::newRow("6") << 6 << 1234567.1234567 << "1.234.567,123457 "
                       << "1.234.567,123457 ";
}

// The formats a setting of 0 to 6 stands for, as an item shows a value under them.
void TestNumberFormat::settingTable()
{
    QFETCH(int, setting);
    QFETCH(double, value);
    QFETCH(QString, display);
    QFETCH(QString, edit);
    // decimalFormats gives an empty result for settings outside 0..6, as itemChangeSignal checks
    // with 7 and -1.
    const auto f = decimalFormats(setting);
    QVERIFY(f);
    QCOMPARE(f->decimals, setting);
    // The 3 is the item's own decimals, used before any setting arrives.
    FormatItem item(FormatItem::Kind::Editor, 3);
    // set takes the decimals and both pictures; display and edit then use them.
    item.set(f->decimals, f->displayFormat, f->editFormat);
    QCOMPARE(item.display(value), display);
    QCOMPARE(item.edit(value), edit);
}

void TestNumberFormat::itemChangeSignal()
{
    FormatItem item(FormatItem::Kind::Editor, 3);
    QSignalSpy spy(&item, &FormatItem::changed);
    // Before any setting: grouping and the item's own decimals.
    QCOMPARE(item.display(1234.5), QStringLiteral("1.234,500"));
    QCOMPARE(item.display(QVariant()), QString());

    const auto two = decimalFormats(2);
    // A first setting that changes the formats emits changed once.
    item.set(two->decimals, two->displayFormat, two->editFormat);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(item.display(1234.5), QStringLiteral("1.234,50 "));
    // Setting the same three values again emits nothing, so listeners are not told of a change
    // that did not happen.
    item.set(two->decimals, two->displayFormat, two->editFormat); // nothing new
    QCOMPARE(spy.count(), 1);

    // 7 and -1 are outside the table of settings.
    QVERIFY(!decimalFormats(7));
    QVERIFY(!decimalFormats(-1));
}

QTEST_GUILESS_MAIN(TestNumberFormat)
#include "tst_numberformat.moc"

// The general settings window over a real company database, driven offscreen.

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <memory>

#include "app/TFrm_Tanimlar.h"
#include "data/AppContext.h"
#include "db/Database.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "fuel/FigureBounds.h"
#include "support/TempDb.h"
#include "support/TempInstallation.h"
#include "ui/MessageBox.h"

using testsupport::TempInstallation;

namespace {

// One TANIMLAR row, kept as QVariant so a NULL column stays distinct from 0.
struct SettingsRow
{
    QVariant id, para, miktar, kmSaat, tanker;
};

// The TANIMLAR rows as another connection sees them: only committed work shows.
QVector<SettingsRow> storedRows(const QString& database)
{
    QVector<SettingsRow> rows;
    for (const QVariantList& r : testsupport::committedRows(
             testsupport::embeddedParams(database),
             QStringLiteral("SELECT ID, PARA_ONDALIK, MIKTAR_ONDALIK, KM_SAAT_UYARI, "
                            "TANKER_UYARI FROM TANIMLAR ORDER BY ID")))
        rows.append({r[0], r[1], r[2], r[3], r[4]});
    return rows;
}

// Clears a box and types into it as a user does, then leaves it with Tab.
void typeInto(QWidget* box, const QString& text)
{
    // The focus is set first so the key events go where a user's would.
    box->setFocus();
    // A combo box is edited through its line edit; any other box passed in has to be a QLineEdit.
    if (auto* combo = qobject_cast<QComboBox*>(box))
        combo->lineEdit()->selectAll();
    else
        static_cast<QLineEdit*>(box)->selectAll();
    // With everything selected, Delete empties the box, so an empty text leaves it blank (the
    // "emptied" rows).
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClicks(box, text);
    // Tab leaves the box, so whatever the window does when a box is left has happened before the
    // test checks.
    QTest::keyClick(box, Qt::Key_Tab);
}

} // namespace

// Each test builds its own TempInstallation and AppContext, so no data row inherits what an
// earlier one saved.
class TestTanimlar : public QObject
{
    Q_OBJECT

private slots:
    void init() { ui::MessageBox::setTestMode(true); }
    // Test mode is turned off again after each test, as init turns it on before each one.
    void cleanup() { ui::MessageBox::setTestMode(false); }

    void saveAndCancel_data();
    void saveAndCancel();
    void thresholds_data();
    void thresholds();
    void bounds_data();
    void bounds();
    void hourMargin_data();
    void hourMargin();
};

// Each row: the table as found, what is typed (null: left alone), the button, then the
// row as stored and the money and quantity formats afterwards. The installed row is
// 2 / 2 decimals, 500 km or hours, 1000 litres.
void TestTanimlar::saveAndCancel_data()
{
    QTest::addColumn<bool>("emptyTable");
    QTest::addColumn<QString>("miktar");
    QTest::addColumn<QString>("para");
    QTest::addColumn<QString>("kmSaat");
    QTest::addColumn<bool>("kaydet");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QVariant>("storedMiktar");
    QTest::addColumn<QVariant>("storedPara");
    QTest::addColumn<QVariant>("storedKmSaat");
    QTest::addColumn<QString>("kmSaatShown");
    QTest::addColumn<QString>("paraFormat");
    QTest::addColumn<QString>("miktarFormat");

    // The display formats expected for 0, 2, 3 and 4 decimals.
    const QString d0 = QStringLiteral(",0 ;-,0 ");
    const QString d2 = QStringLiteral(",0.00 ;-,0.00 ");
    const QString d3 = QStringLiteral(",0.000 ;-,0.000 ");
    const QString d4 = QStringLiteral(",0.0000 ;-,0.0000 ");
    // A default-constructed QString is null, which saveAndCancel reads as "leave the box alone";
    // an empty literal would clear the box instead.
    const QString none;

    // Only the money decimals change here: the money formats switch to 4 decimals at once while
    // quantity stays at 2.
    QTest::newRow("price decimals 2 to 4 apply at once")
        << false << none << "4" << none << true << 1 << QVariant(2) << QVariant(4) << QVariant(500)
        << "500 " << d4 << d2;
    // 7 is stored in both columns, yet both formats stay at 2 decimals.
    QTest::newRow("7 is saved, the formats keep their settings")
        << false << "7"
        << "7" << none << true << 1 << QVariant(7) << QVariant(7) << QVariant(500) << "500 " << d2
        << d2;
    QTest::newRow("0 decimals") << false << "0" << none << none << true << 1 << QVariant(0)
                                << QVariant(2) << QVariant(500) << "500 " << d2 << d0;
    // 12500 typed is shown as "12.500 " after leaving the box and stored as 12500.
    QTest::newRow("threshold typed without grouping, shown with it")
        << false << none << none << "12500" << true << 1 << QVariant(2) << QVariant(2)
        << QVariant(12500) << "12.500 " << d2 << d2;
    QTest::newRow("threshold typed with grouping")
        << false << none << none << "1.250.000" << true << 1 << QVariant(2) << QVariant(2)
        << QVariant(1250000) << "1.250.000 " << d2 << d2;
    // Before İptal the box already shows "9 ", but the row keeps 2, 2 and 500 and the formats stay
    // at 2.
    QTest::newRow("İptal after changing both leaves row and formats")
        << false << "4"
        << "0"
        << "9" << false << 1 << QVariant(2) << QVariant(2) << QVariant(500) << "9 " << d2 << d2;
    // The save inserts a row holding only what was typed: quantity 3 (format d3), money decimals
    // and the threshold NULL, and the money format then uses 0 decimals.
    QTest::newRow("first save on an empty table creates the row")
        << true << "3" << none << none << true << 1 << QVariant(3) << QVariant() << QVariant() << ""
        << d0 << d3;
    QTest::newRow("İptal on an empty table leaves it empty")
        << true << "3"
        << "4"
        << "100" << false << 0 << QVariant() << QVariant() << QVariant() << "100 " << d0 << d0;
}

void TestTanimlar::saveAndCancel()
{
    QFETCH(bool, emptyTable);
    QFETCH(QString, miktar);
    QFETCH(QString, para);
    QFETCH(QString, kmSaat);
    QFETCH(bool, kaydet);

    TempInstallation inst;
    QVERIFY(inst.isValid());
    data::AppContext ctx(inst.programDir());
    ctx.loadDbSettings();
    const QString database = ctx.paths.companyDatabase(inst.dataYol());
    ctx.dm.connect(database, ctx.dbSettings);
    // Emptied and committed before the table is opened, so the window starts with no row at all.
    if (emptyTable) {
        db::Query q(ctx.dm.Tr_Edit1, QStringLiteral("DELETE FROM TANIMLAR"));
        q.execute();
        ctx.dm.Tr_Edit1.commitRetaining();
    }
    // As the main window does when it is shown.
    ctx.dm.Tbl_Tanimlar.open();
    // Formats are applied before the window opens, so the values after closing show what the
    // window itself changed.
    ctx.dm.applyFormats();

    {
        // The window lives only in this block; it is destroyed before the dataset state and stored
        // rows are checked.
        app::TFrm_Tanimlar window(ctx);
        window.show();
        QApplication::setActiveWindow(&window);
        QWidget* focus = window.focusWidget();
        // The first focus is on the quantity box, or on its inner line edit when it is an editable
        // combo.
        QVERIFY(focus == window.miktarOndalik() || focus == window.miktarOndalik()->lineEdit());

        if (!miktar.isNull())
            typeInto(window.miktarOndalik(), miktar);
        if (!para.isNull())
            typeInto(window.paraOndalik(), para);
        if (!kmSaat.isNull())
            typeInto(window.kmSaatUyari(), kmSaat);
        QTEST(window.kmSaatUyari()->text(), "kmSaatShown");

        QTest::mouseClick(kaydet ? window.kaydetButton() : window.iptalButton(), Qt::LeftButton);
        QVERIFY(!window.isVisible());
        QCOMPARE(window.result(), kaydet ? int(QDialog::Accepted) : int(QDialog::Rejected));
    }
    QVERIFY(ui::MessageBox::takeShown().isEmpty());
    // Both buttons leave the dataset out of edit, back in Browse.
    QCOMPARE(ctx.dm.Tbl_Tanimlar.state(), db::Dataset::State::Browse);

    const QVector<SettingsRow> rows = storedRows(database);
    QTEST(rows.size(), "rows");
    // The window's dataset holds as many rows as were committed, 0 or 1.
    QCOMPARE(ctx.dm.Tbl_Tanimlar.rowCount(), rows.size());
    if (!rows.isEmpty()) {
        QVERIFY(rows[0].id.toInt() > 0);
        QTEST(rows[0].miktar, "storedMiktar");
        QTEST(rows[0].para, "storedPara");
        QTEST(rows[0].kmSaat, "storedKmSaat");
    }
    QFETCH(QString, paraFormat);
    QFETCH(QString, miktarFormat);
    QCOMPARE(ctx.dm.para_ondalik_format.displayFormat(), paraFormat);
    QCOMPARE(ctx.dm.para_liste_format.displayFormat(), paraFormat);
    QCOMPARE(ctx.dm.miktar_ondalik_format.displayFormat(), miktarFormat);
    QCOMPARE(ctx.dm.miktar_liste_format.displayFormat(), miktarFormat);
}

// What is typed into a threshold box: dots group thousands wherever they stand; what
// is no whole number or lies beyond the INTEGER column is refused with a message, the
// box keeps the focus and "Kaydet" stays refused until it is corrected.
void TestTanimlar::thresholds_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QVariant>("stored"); // null: refused
    QTest::addColumn<QString>("says");    // part of the refusal
    const QString range = QStringLiteral("-2.147.483.648 ile 2.147.483.647");
    const QString unreadable = QStringLiteral("okunamadı");
    // Dots are dropped wherever they stand: "1.5000" is read as 15000.
    QTest::newRow("a digit typed into a group") << "1.5000" << QVariant(15000) << "";
    QTest::newRow("the largest INTEGER") << "2.147.483.647" << QVariant(2147483647) << "";
    // Written as -2147483647 - 1 because 2147483648 does not fit in an int literal.
    QTest::newRow("the smallest INTEGER") << "-2147483648" << QVariant(-2147483647 - 1) << "";
    QTest::newRow("one more than the column holds") << "2.147.483.648" << QVariant() << range;
    QTest::newRow("one less than the column holds") << "-2.147.483.649" << QVariant() << range;
    QTest::newRow("a dot at the end") << "15." << QVariant() << unreadable;
    QTest::newRow("a sign alone") << "-" << QVariant() << unreadable;
}

void TestTanimlar::thresholds()
{
    QFETCH(QString, typed);
    QFETCH(QVariant, stored);
    QFETCH(QString, says);

    TempInstallation inst;
    QVERIFY(inst.isValid());
    data::AppContext ctx(inst.programDir());
    ctx.loadDbSettings();
    const QString database = ctx.paths.companyDatabase(inst.dataYol());
    ctx.dm.connect(database, ctx.dbSettings);
    ctx.dm.Tbl_Tanimlar.open();

    app::TFrm_Tanimlar window(ctx);
    window.show();
    QApplication::setActiveWindow(&window);
    typeInto(window.tankerUyari(), typed);
    QList<ui::MessageBox::Shown> shown = ui::MessageBox::takeShown();
    // A null stored value marks a row the window must refuse.
    if (stored.isNull()) {
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown[0].text.contains(typed) && shown[0].text.contains(says),
                 qPrintable(shown[0].text));
        // QTRY_COMPARE keeps retrying, so a focus change that happens only once the event loop
        // runs is still seen.
        QTRY_COMPARE(QApplication::focusWidget(), window.tankerUyari());
        QCOMPARE(window.tankerUyari()->text(), typed);
        // Kaydet is refused again, with one more box, and the window stays open.
        QTest::mouseClick(window.kaydetButton(), Qt::LeftButton);
        QVERIFY(window.isVisible());
        QCOMPARE(ui::MessageBox::takeShown().size(), 1);
        QTest::mouseClick(window.iptalButton(), Qt::LeftButton);
        QVERIFY(!window.isVisible());
        // After İptal the installed 1000 litres are still stored.
        QCOMPARE(storedRows(database).value(0).tanker, QVariant(1000));
    } else {
        QVERIFY(shown.isEmpty());
        QTest::mouseClick(window.kaydetButton(), Qt::LeftButton);
        QVERIFY(!window.isVisible());
        // value(0) gives a default row if none was read, so a missing row fails the comparison
        // instead of crashing.
        QCOMPARE(storedRows(database).value(0).tanker, stored);
    }
}

void TestTanimlar::bounds_data()
{
    QTest::addColumn<bool>("price"); // the price bound, else the litres bound
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("taken");
    QTest::addColumn<QVariant>("stored"); // null: no bound (its default)
    QTest::addColumn<QString>("shown");   // the box afterwards, or part of the refusal
    QTest::newRow("litres, with grouping")
        << false << "250.000" << true << QVariant(250000.0) << "250.000,00";
    QTest::newRow("price with decimals")
        << true << "12500,5" << true << QVariant(12500.5) << "12.500,50";
    // An emptied box stores NULL and is shown as the default again.
    QTest::newRow("emptied: the default") << false << "" << true << QVariant() << "100.000,00";
    QTest::newRow("0 refused") << false << "0" << false << QVariant() << "sıfırdan büyük";
    QTest::newRow("below 0 refused") << true << "-5" << false << QVariant() << "sıfırdan büyük";
    QTest::newRow("beyond the column")
        << false << "999.999.999.999.999" << false << QVariant() << "bu alana sığmıyor";
    QTest::newRow("no number") << true << "1,2,3" << false << QVariant() << "okunamadı";
}

// The two bounds of one movement are shown (an empty one as its default) and edited;
// what is saved is the bound the entries apply.
void TestTanimlar::bounds()
{
    QFETCH(bool, price);
    QFETCH(QString, typed);
    QFETCH(bool, taken);
    QFETCH(QVariant, stored);
    QFETCH(QString, shown);

    TempInstallation inst;
    QVERIFY(inst.isValid());
    data::AppContext ctx(inst.programDir());
    ctx.loadDbSettings();
    const QString database = ctx.paths.companyDatabase(inst.dataYol());
    ctx.dm.connect(database, ctx.dbSettings);
    ctx.dm.Tbl_Tanimlar.open();

    app::TFrm_Tanimlar window(ctx);
    window.show();
    QApplication::setActiveWindow(&window);
    // On opening, the empty bounds of the installation are shown as their defaults, 100.000,00
    // litres and 10.000,00 for the price.
    QCOMPARE(window.azamiLitre()->text(), QStringLiteral("100.000,00"));
    QCOMPARE(window.azamiFiyat()->text(), QStringLiteral("10.000,00"));
    QLineEdit* box = price ? window.azamiFiyat() : window.azamiLitre();
    typeInto(box, typed);
    const QList<ui::MessageBox::Shown> said = ui::MessageBox::takeShown();
    if (!taken) {
        QCOMPARE(said.size(), 1);
        QVERIFY2(said[0].text.contains(shown), qPrintable(said[0].text));
        QTRY_COMPARE(QApplication::focusWidget(), box);
        QTest::mouseClick(window.iptalButton(), Qt::LeftButton);
        QVERIFY(!window.isVisible());
        // After a refusal and İptal nothing is saved, so the entries still read both defaults.
        const fuel::FigureBounds bounds = fuel::figureBounds(ctx.dm);
        QCOMPARE(bounds.litres, 100000.0);
        QCOMPARE(bounds.price, 10000.0);
        return;
    }
    QVERIFY2(said.isEmpty(), qPrintable(said.value(0).text));
    QCOMPARE(box->text(), shown);
    QTest::mouseClick(window.kaydetButton(), Qt::LeftButton);
    QVERIFY(!window.isVisible());
    const QString column = price ? QStringLiteral("AZAMI_FIYAT") : QStringLiteral("AZAMI_LITRE");
    // Only the edited column is read back, from a connection of its own.
    const auto rows = testsupport::committedRows(
        testsupport::embeddedParams(database),
        QStringLiteral("SELECT %1 FROM TANIMLAR ORDER BY ID").arg(column));
    QCOMPARE(rows.size(), 1);
    if (stored.isNull())
        QVERIFY(rows[0][0].isNull());
    else
        QCOMPARE(rows[0][0].toDouble(), stored.toDouble());
    // The entries read the bound saved: an empty one as its default.
    const fuel::FigureBounds bounds = fuel::figureBounds(ctx.dm);
    // A NULL bound is read as the default constant of its kind; otherwise the value saved.
    const double expected = stored.isNull() ? (price ? fuel::FigureBounds::kDefaultPrice
                                                     : fuel::FigureBounds::kDefaultLitres)
                                            : stored.toDouble();
    QCOMPARE(price ? bounds.price : bounds.litres, expected);
}

// The warning margin of hour machines, under the km margin: typed as the km one and saved by
// "Kaydet" only; an empty one (as in a database from before it) is shown as the 50 hours the
// maintenance follow-up counts it as.
void TestTanimlar::hourMargin_data()
{
    QTest::addColumn<QVariant>("before"); // SAAT_UYARI as found
    QTest::addColumn<QString>("shownFirst");
    QTest::addColumn<QString>("typed"); // null: left alone
    QTest::addColumn<bool>("kaydet");
    QTest::addColumn<QString>("shownAfter");
    QTest::addColumn<QVariant>("stored");
    QTest::newRow("120 saved") << QVariant(50) << "50 "
                               << "120" << true << "120 " << QVariant(120);
    QTest::newRow("with grouping") << QVariant(50) << "50 "
                                   << "1.500" << true << "1.500 " << QVariant(1500);
    QTest::newRow("İptal keeps it") << QVariant(50) << "50 "
                                    << "120" << false << "120 " << QVariant(50);
    QTest::newRow("empty shown as 50")
        << QVariant() << "50 " << QString() << true << "50 " << QVariant();
    QTest::newRow("emptied: shown and counted as 50") << QVariant(80) << "80 "
                                                      << "" << true << "50 " << QVariant();
}

void TestTanimlar::hourMargin()
{
    QFETCH(QVariant, before);
    QFETCH(QString, typed);
    QFETCH(bool, kaydet);
    QFETCH(QVariant, stored);

    TempInstallation inst;
    QVERIFY(inst.isValid());
    data::AppContext ctx(inst.programDir());
    ctx.loadDbSettings();
    const QString database = ctx.paths.companyDatabase(inst.dataYol());
    ctx.dm.connect(database, ctx.dbSettings);
    {
        // Every row gets the starting value, committed before the table is opened so the window
        // reads it.
        db::Query q(ctx.dm.Tr_Edit1, QStringLiteral("UPDATE TANIMLAR SET SAAT_UYARI = :S"));
        q.setParam(QStringLiteral("S"), before);
        q.execute();
        ctx.dm.Tr_Edit1.commitRetaining();
    }
    ctx.dm.Tbl_Tanimlar.open();

    app::TFrm_Tanimlar window(ctx);
    window.show();
    QApplication::setActiveWindow(&window);
    QLineEdit* box = window.saatUyari();
    QTEST(box->text(), "shownFirst");
    // Under the km margin, and next to it in tab order.
    QVERIFY(box->mapTo(&window, QPoint()).y() > window.kmSaatUyari()->mapTo(&window, QPoint()).y());
    window.kmSaatUyari()->setFocus();
    // A Tab from the km box must land on the hour box.
    QTest::keyClick(window.kmSaatUyari(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), box);
    if (!typed.isNull())
        typeInto(box, typed);
    QTEST(box->text(), "shownAfter");
    // No value typed here is refused.
    QVERIFY(ui::MessageBox::takeShown().isEmpty());
    QTest::mouseClick(kaydet ? window.kaydetButton() : window.iptalButton(), Qt::LeftButton);
    QVERIFY(!window.isVisible());

    const auto rows = testsupport::committedRows(
        testsupport::embeddedParams(database),
        QStringLiteral("SELECT SAAT_UYARI, KM_SAAT_UYARI FROM TANIMLAR ORDER BY ID"));
    QCOMPARE(rows.size(), 1);
    // Whether the column is NULL is compared first, since toInt() would turn NULL into 0.
    QCOMPARE(rows[0][0].isNull(), stored.isNull());
    if (!stored.isNull())
        QCOMPARE(rows[0][0].toInt(), stored.toInt());
    // Only SAAT_UYARI may change; the installed km margin of 500 stays as it was.
    QCOMPARE(rows[0][1].toInt(), 500); // the km margin is its own
}

// QTEST_MAIN provides main(); the moc include builds the Q_OBJECT class declared in this file.
QTEST_MAIN(TestTanimlar)
#include "tst_tanimlar.moc"

// The shipped report templates over the demo company: each is prepared and printed to
// PDF the way its screen binds it (the tanker list over the stock procedure, the
// receipt over the issue being entered, the vehicle analysis over the one-row table its
// screen fills), and the prepared text holds the figures in the program's formats.

#include <QApplication>
#include <QDate>
#include <QListWidget>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include "data/AppContext.h"
#include "data/FormatItem.h"
#include "data/NumberFormat.h"
#include "db/Dataset.h"
#include "db/Query.h"
#include "fuel/IssueReceipt.h"
#include "printing/Printing.h"
#include "printing/ReportDesigner.h"
#include "printing/ReportEngine.h"
#include "printing/ReportFiles.h"
#include "printing/ReportPreview.h"
#include "printing/ReportTesting.h"
#include "printing/TableSource.h"
#include "reports/TankerStatusList.h"
#include "support/TempInstallation.h"
#include "ui/MessageBox.h"

using namespace printing;
using namespace reports;
using fuel::issueReceipt;
using namespace printingtest;

namespace {

// Whether a line of the prepared text holds the cells one after another
// ("Alınan Litre", ":", "1.250"), whole cells only; space around a cell does not count
// (the money pictures end in one, wrapped text keeps the space it broke at).
bool hasCells(const QStringList& lines, const QString& cells)
{
    // The lambda splits a line on tabs, trims each cell and puts a tab at both ends, so a match
    // must cover whole cells: "Alınan Litre\t:\t1.250 " becomes "\tAlınan Litre\t:\t1.250\t",
    // which contains the wanted "\t:\t1.250\t" but not "\t:\t1.2\t".
    auto trimmed = [](const QString& line) {
        QStringList parts = line.split(QLatin1Char('\t'));
        for (QString& p : parts)
            p = p.trimmed();
        return QLatin1Char('\t') + parts.join(QLatin1Char('\t')) + QLatin1Char('\t');
    };
    // The wanted cells pass through the same trimming, so spaces the caller writes around a cell
    // make no difference to the match.
    const QString wanted = trimmed(cells);
    for (const QString& line : lines)
        if (trimmed(line).contains(wanted))
            return true;
    // No single line held the cells in that order; cells split across two lines never count.
    return false;
}

// Gives the three cells label, colon, value that a label row of the templates is expected to hold;
// the receipt's document number line rewrites the middle cell afterwards.
QString pair(const QString& label, const QString& value)
{
    return label + QStringLiteral("\t:\t") + value;
}

} // namespace

// Data-driven test over the shipped templates plus a direct test of TableSource;
// shippedTemplate_data builds each row's expected text and stores the tanker and analysis sources
// in m_sources, which shippedTemplate looks up by the row's source key, while receipt sources are
// rebuilt inside the test from the live issue dataset.
class TstTemplates : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    // Runs once before shippedTemplate and needs the context initTestCase opened; besides adding
    // rows it fills m_sources as a side effect.
    void shippedTemplate_data();
    void shippedTemplate();
    void tableSource();

private:
    // The receipt's dataset: three issues with a document number, the second current.
    void openIssues();
    // The receipt of the issue dataset's current row, as the fuel issue entry prints it.
    PrintJob receipt() const { return issueReceipt(*m_ctx, m_ctx->dm.Tbl_Cikis); }
    // The vehicle analysis print table as its screen fills it, and the figures it shows.
    TableSource::Row analysisRow(const QString& plate, const QDate& from, const QDate& to,
                                 QStringList* expected);

    // Declared before m_ctx, so by default it is destroyed after the context; cleanupTestCase
    // resets them in that same order.
    std::unique_ptr<testsupport::TempInstallation> m_inst;
    std::unique_ptr<data::AppContext> m_ctx;
    // Holds the PDFs and the designer's template copies; it goes away with the test object.
    QTemporaryDir m_dir;
    // The analysis screen's own pictures for its amounts and hours.
    data::FormatItem m_tutar{data::FormatItem::Kind::Editor, 2};
    data::FormatItem m_saat{data::FormatItem::Kind::Editor, 0};
    // Factories keyed by the data column "source"; their Formats hold pointers to m_tutar, m_saat
    // and the dm format items, so they are cleared before anything they point at.
    QHash<QString, ReportEngine::SourceFactory> m_sources;
};

void TstTemplates::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Message boxes go through test mode here; the end of shippedTemplate asks takeShown that none
    // were shown.
    ui::MessageBox::setTestMode(true);
    m_inst = std::make_unique<testsupport::TempInstallation>(true);
    QVERIFY(m_inst->isValid());
    // openCompany yields null when the company cannot be opened, and the verify stops every later
    // test from running on it.
    m_ctx = m_inst->openCompany();
    QVERIFY(m_ctx);
    // Logged in as the application does: the directory tells the company's title.
    m_ctx->firma.connect(m_ctx->paths, m_ctx->dbSettings);
    m_ctx->companyCode = testsupport::TempInstallation::companyCode();
    m_ctx->dm.Tbl_Tanimlar.open();
    // The definitions table is opened before applyFormats, and the dm format items used below to
    // build expected text are only read after both steps.
    m_ctx->dm.applyFormats();
    // The first picture of each item ends in a space or in " Saat", so printed cells carry it;
    // hasCells trims the space away, while " Saat" stays part of the expected hour text.
    m_tutar.set(2, QStringLiteral(",0.00 ;-,0.00"), QStringLiteral(",0.00;-,0.00"));
    m_saat.set(0, QStringLiteral(",0 Saat;-,0"), QStringLiteral(",0;-,0"));
}

void TstTemplates::cleanupTestCase()
{
    // Cleared first: the stored factories point at format items owned by the context and by this
    // object.
    m_sources.clear();
    if (m_ctx) {
        // The edit transaction is rolled back rather than committed, so values set while a receipt
        // was being changed never stay in the demo company.
        m_ctx->dm.Tr_Edit.rollback();
        m_ctx->dm.disconnect();
        m_ctx->firma.disconnect();
    }
    // The context goes before the installation it was opened from.
    m_ctx.reset();
    m_inst.reset();
}

void TstTemplates::openIssues()
{
    // Both the data function and the receipt rows call this; reopening also resets the cursor and
    // any state an earlier row left behind.
    db::Dataset& d = m_ctx->dm.Tbl_Cikis;
    // The dataset is closed before its SQL changes, because the new select only takes effect on
    // the next open.
    d.close();
    d.setSelectSql(QStringLiteral("select first 3 * from akaryakit_cikis where belgeno is not null "
                                  "and cikisyapilantanker is not null and arackm > 0 order by id"));
    d.open();
}

// Runs SP_RAPOR1 for one plate and date range, derives the daily averages the screen shows, and
// returns the row in the order of the names list in shippedTemplate_data while writing the lines
// the print should hold into expected.
TableSource::Row TstTemplates::analysisRow(const QString& plate, const QDate& from, const QDate& to,
                                           QStringList* expected)
{
    db::Dataset r(&m_ctx->dm.tr);
    r.setSelectSql(QStringLiteral("select * from SP_RAPOR1(:plaka, :p1, :p2)"));
    r.setParam(QStringLiteral("plaka"), plate);
    r.setParam(QStringLiteral("p1"), from);
    r.setParam(QStringLiteral("p2"), to);
    r.open();
    // At least one day, in either date order: from today minus 30 to today gives 30, so 600 litres
    // averages 20 a day; equal dates give 0 and are raised to 1, which avoids dividing by zero.
    const int days = qMax<qint64>(1, qAbs(from.daysTo(to)));
    const double litres = r.value(QStringLiteral("TOPLAMMIKTAR")).toDouble();
    const double amount = r.value(QStringLiteral("TOPLAMTUTAR")).toDouble();
    const QVariant hours = r.value(QStringLiteral("TOPLAMSAAT"));
    // Km is turned into text here with its own picture, so the Formats list never has to touch the
    // KM column.
    const QString km =
        data::formatNumber(r.value(QStringLiteral("TOPLAMKM")), QStringLiteral(",0 Km;-,0"));
    const QString gun = QStringLiteral("%1 GÜN").arg(days);
    const auto& q = m_ctx->dm.miktar_ondalik_format;
    auto figure = [&](const QString& column) { return r.value(column); };
    // Fifteen values matching PLAKA … TOPLAM_SAAT in order; the averages are 0.0 when the total is
    // zero, and indexes 8 and 9 are reused below as the printed dates.
    const TableSource::Row row = {
        plate,
        litres,
        litres == 0 ? 0.0 : litres / days,
        amount,
        amount == 0 ? 0.0 : amount / days,
        figure(QStringLiteral("KMHARCAMA")),
        gun,
        km,
        from.toString(QStringLiteral("dd.MM.yyyy")),
        to.toString(QStringLiteral("dd.MM.yyyy")),
        figure(QStringLiteral("KM_LT")),
        figure(QStringLiteral("LT_KM")),
        figure(QStringLiteral("SAAT_LT")),
        figure(QStringLiteral("LT_SAAT")),
        hours,
    };
    *expected = QStringList{
        pair(QStringLiteral("Araç Plaka No"), plate),
        pair(QStringLiteral("Rapor Tarihleri"),
             row[8].toString() + QStringLiteral("\t-\t") + row[9].toString()),
        pair(QStringLiteral("Rapor Gün"), gun),
        QStringLiteral("Toplam Miktar (LT)\t") + q.display(litres),
        QStringLiteral("Günlük Ort. Miktar (LT)\t") + q.display(litres / days),
        QStringLiteral("Toplam Tutar\t") + m_tutar.display(amount),
        QStringLiteral("Günlük Ort. Tutar\t") + m_tutar.display(amount / days),
        QStringLiteral("Toplam Km\t") + km,
        QStringLiteral("Km Harcama (Tutar / Km)\t") +
            m_ctx->dm.para_ondalik_format.display(figure(QStringLiteral("KMHARCAMA"))),
        QStringLiteral("Toplam Saat\t") + m_saat.display(hours),
        QStringLiteral("KM / LT\t") + q.display(figure(QStringLiteral("KM_LT"))),
        QStringLiteral("LT / KM\t") + q.display(figure(QStringLiteral("LT_KM"))),
        QStringLiteral("SAAT / LT\t") + q.display(figure(QStringLiteral("SAAT_LT"))),
        QStringLiteral("LT / SAAT\t") + q.display(figure(QStringLiteral("LT_SAAT"))),
    };
    return row;
}

// Columns per row: the template file, the m_sources key, the page count, cells some line must
// hold, and text that must appear nowhere.
void TstTemplates::shippedTemplate_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("source"); // key of m_sources
    QTest::addColumn<int>("pages");
    QTest::addColumn<QStringList>("expected"); // cells some line holds
    QTest::addColumn<QStringList>("absent");   // text no line holds

    const QString today = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
    // List format of the dm, used for every tanker figure and total.
    const auto& ql = m_ctx->dm.miktar_liste_format;

    // The demo company's title, expected on the tanker list and on each receipt.
    const QString title = QStringLiteral("TEST İNŞAAT A.Ş.");

    // The tankers with their stock over every date, as the tanker status screen prints
    // them: a threshold that one tanker's stock equals marks it and those under it.
    {
        auto tankers = std::make_shared<db::Dataset>(&m_ctx->dm.Tr_List);
        tankers->setSelectSql(
            QStringLiteral("select * from SP_RAPOR4(null, null) order by tankeradi"));
        tankers->open();
        // More than one tanker is needed so a middle threshold can mark some rows and leave
        // others.
        QVERIFY(tankers->rowCount() > 1);
        auto figure = [&](int r, const char* c) {
            return tankers->value(r, tankers->fieldIndex(QLatin1String(c)));
        };
        QVector<double> stocks;
        for (int r = 0; r < tankers->rowCount(); ++r)
            stocks << figure(r, "MEVCUTLT").toDouble();
        std::sort(stocks.begin(), stocks.end());
        // Upper median of the sorted stocks: for 100, 250, 400 the index is 3/2 = 1, giving 250,
        // so the 100 and 250 tankers are marked and 400 is not.
        const double threshold = stocks[stocks.size() / 2];
        const PrintJob job = tankerStatusList(*m_ctx, *tankers, threshold);
        QCOMPARE(job.templateName, QStringLiteral("1.fr3"));

        QStringList expected{QStringLiteral("TANKER DURUM RAPORU"), QStringLiteral("Sayfa 1 / 1"),
                             title};
        QStringList absent;
        // Running totals of the five figure columns in their printed order; sums[0] is capacity
        // and sums[4] current stock.
        double sums[5] = {0, 0, 0, 0, 0};
        int marked = 0;
        for (int r = 0; r < tankers->rowCount(); ++r) {
            QStringList cells{figure(r, "TANKERADI").toString()};
            int i = 0;
            for (const char* c :
                 {"KAPASITESI", "BASLANGICMIKTARI", "GIRIS_LT", "CIKIS_LT", "MEVCUTLT"}) {
                cells << ql.display(figure(r, c));
                sums[i++] += figure(r, c).toDouble();
            }
            // The remaining share prints with a leading "%" and the one-decimal picture "0.0".
            cells << QStringLiteral("%") +
                         data::formatNumber(figure(r, "KALANLT"), QStringLiteral("0.0"));
            const QString line = cells.join(QLatin1Char('\t'));
            // A tanker at or under the threshold must print "AZ !" after its cells; for any other
            // tanker that same line is listed as absent, since its plain line is also a prefix of
            // the marked one.
            if (figure(r, "MEVCUTLT").toDouble() <= threshold) {
                expected << line + QStringLiteral("\tAZ !");
                ++marked;
            } else {
                expected << line;
                absent << line + QStringLiteral("\tAZ !");
            }
        }
        // Guards the median choice: equal stocks could otherwise mark every tanker.
        QVERIFY(marked > 0 && marked < tankers->rowCount());
        // Total row: label, tanker count, word, the five sums, then current stock over capacity,
        // e.g. 3000 of 12000 litres gives 25 in the "0.0" picture.
        QStringList total{QStringLiteral("TOPLAM"), QString::number(tankers->rowCount()),
                          QStringLiteral("tanker")};
        for (double sum : sums)
            total << ql.display(sum);
        total << QStringLiteral("%") +
                     data::formatNumber(sums[4] * 100 / sums[0], QStringLiteral("0.0"));
        // The threshold is expected in the printed text, formatted like the other figures.
        expected << total.join(QLatin1Char('\t')) << ql.display(threshold);
        // The job's names, rows and formats are handed to the factory here; shippedTemplate only
        // looks the source up by its key.
        m_sources.insert(QStringLiteral("tankers"),
                         TableSource::factory(job.names, job.rows, job.formats));
        QTest::newRow("1.fr3 tankers") << "1.fr3"
                                       << "tankers" << 1 << expected << absent;
    }

    // The receipt over the issue being entered: only the current row, as it stands, each
    // figure as the entry window shows it, with the names its keys stand for.
    openIssues();
    // Three issues with a number, tanker and km; row 1 is the one the single receipts print.
    db::Dataset& issues = m_ctx->dm.Tbl_Cikis;
    QCOMPARE(issues.rowCount(), 3);
    auto value = [&](int row, const char* column) {
        return issues.value(row, issues.fieldIndex(QLatin1String(column)));
    };
    // Looks up the name behind a key with one parameter k on the list transaction.
    auto name = [&](const QString& sql, const QVariant& key) {
        return db::Query::scalar(m_ctx->dm.Tr_List, sql, {{QStringLiteral("k"), key}}).toString();
    };
    const auto& qe = m_ctx->dm.miktar_ondalik_format;
    const auto& pe = m_ctx->dm.para_ondalik_format;
    // Km and pump counters use the whole picture and Tutarı uses money, rather than the dm format
    // items.
    const QString whole = QStringLiteral(",0 ;-,0");
    const QString money = QStringLiteral(",0.00;-,0.00");
    // All lines expected for one row's receipt; Belge No, Tarih and Saat keep the colon inside the
    // label cell, so pair's "\t:\t" is rewritten to " :\t" on the number line.
    auto receiptCells = [&](int row) {
        return QStringList{
            title,
            pair(QStringLiteral("Belge No"), value(row, "BELGENO").toString())
                .replace(QStringLiteral("\t:\t"), QStringLiteral(" :\t")),
            QStringLiteral("Tarih :\t") + value(row, "TARIH").toDate().toString("dd.MM.yyyy"),
            QStringLiteral("Saat :\t") + value(row, "SAAT").toTime().toString("HH:mm"),
            pair(QStringLiteral("Araç Plaka No"), value(row, "ARACPLAKANO").toString()),
            pair(QStringLiteral("Alınan Litre"), qe.display(value(row, "ALINANLITRE"))),
            pair(QStringLiteral("Litre Fiyatı"), pe.display(value(row, "LITREFIYATI"))),
            pair(QStringLiteral("Tutarı"), data::formatNumber(value(row, "TUTARI"), money)),
            pair(QStringLiteral("Tanker"),
                 name(QStringLiteral("select tankeradi from akaryakit_tankerler where id = :k"),
                      value(row, "CIKISYAPILANTANKER"))),
            pair(QStringLiteral("Şantiye"),
                 name(QStringLiteral("select santiye_adi from santiye where id = :k"),
                      value(row, "SANTIYE_ID"))),
            QStringLiteral("Araç Km\t") + data::formatNumber(value(row, "ONCEKIKM"), whole) +
                QLatin1Char('\t') + data::formatNumber(value(row, "ARACKM"), whole) +
                QLatin1Char('\t') + data::formatNumber(value(row, "KMFARK"), whole),
            QStringLiteral("Pompa Sayaç\t") + data::formatNumber(value(row, "SAYAC_ILK"), whole) +
                QLatin1Char('\t') + data::formatNumber(value(row, "SAYAC_SON"), whole),
            pair(QStringLiteral("Tanker Kalan"), qe.display(value(row, "TANKER_KALAN"))),
            pair(QStringLiteral("Depo Full"), value(row, "DEPO_FULL").toBool()
                                                  ? QStringLiteral("Evet")
                                                  : QStringLiteral("Hayır")),
            QStringLiteral("Teslim Eden\tTeslim Alan"),
        };
    };
    // The other rows' document numbers must not appear on a receipt printed for row 1 alone.
    const QStringList belge{value(0, "BELGENO").toString(), value(1, "BELGENO").toString(),
                            value(2, "BELGENO").toString()};
    // Index 5 is the Alınan Litre line; 987 and the two-line note mirror what shippedTemplate
    // enters before printing the changed receipt.
    QStringList edited = receiptCells(1);
    edited[5] = pair(QStringLiteral("Alınan Litre"), qe.display(987));
    edited << QStringLiteral("Açıklamalar\t:")
           << QStringLiteral("Depo dolduruldu.\nPompa arızalı, elle verildi.");
    // The receipt has no page footer, so "Sayfa" is expected nowhere on it.
    QTest::newRow("Fis.fr3 current issue")
        << "Fis.fr3"
        << "receipt" << 1 << receiptCells(1)
        << QStringList{belge[0], belge[2], QStringLiteral("Sayfa")};
    QTest::newRow("Fis.fr3 issue being changed")
        << "Fis.fr3"
        << "changed receipt" << 1 << edited << QStringList{belge[0], belge[2]};
    // Three pages for three issues; rows 0 and 2 are checked here, since row 1 is already covered
    // by the current issue row.
    QTest::newRow("Fis.fr3 every issue")
        << "Fis.fr3"
        << "every receipt" << 3 << (receiptCells(0) + receiptCells(2)) << QStringList();

    // The vehicle analysis: the busiest plate of the demo's last 30 days (the issues of
    // tanker transfers have none).
    {
        const QDate to = QDate::currentDate();
        const QDate from = to.addDays(-30);
        db::Dataset busiest(&m_ctx->dm.tr);
        // The plate with most issues in the range; rows without a plate are left out.
        busiest.setSelectSql(QStringLiteral(
            "select first 1 aracplakano from akaryakit_cikis where tarih between :p1 and :p2 "
            "and aracplakano is not null group by aracplakano order by count(*) desc"));
        busiest.setParam(QStringLiteral("p1"), from);
        busiest.setParam(QStringLiteral("p2"), to);
        busiest.open();
        QCOMPARE(busiest.rowCount(), 1);
        const QString plate = busiest.value(0, 0).toString();
        QStringList expected;
        const TableSource::Row row = analysisRow(plate, from, to, &expected);
        // A positive total is needed so the printed averages are not all zero; the message names
        // the plate.
        QVERIFY2(row[1].toDouble() > 0, qPrintable(plate));
        expected << QStringLiteral("ARAÇ ANALİZ RAPORU") << QStringLiteral("Sayfa 1 / 1")
                 << QStringLiteral("Yazdırma Tarihi :\t") + today;
        // Must list the columns in the same order analysisRow fills its row.
        const QStringList names{"PLAKA",      "MIKTAR", "ORT_MIKTAR", "TUTAR",   "ORT_TUTAR",
                                "KM_HARCAMA", "GUN",    "KM",         "BTARIH",  "STARIH",
                                "KM_LT",      "LT_KM",  "SAAT_LT",    "LT_SAAT", "TOPLAM_SAAT"};
        // Only the numeric columns get items; GUN, KM and the dates are already text and print as
        // given.
        Formats options;
        options
            .format({QStringLiteral("MIKTAR"), QStringLiteral("ORT_MIKTAR"),
                     QStringLiteral("KM_LT"), QStringLiteral("LT_KM"), QStringLiteral("SAAT_LT"),
                     QStringLiteral("LT_SAAT")},
                    &m_ctx->dm.miktar_ondalik_format)
            .format({QStringLiteral("TUTAR"), QStringLiteral("ORT_TUTAR")}, &m_tutar)
            .format({QStringLiteral("KM_HARCAMA")}, &m_ctx->dm.para_ondalik_format)
            .format({QStringLiteral("TOPLAM_SAAT")}, &m_saat);
        m_sources.insert(QStringLiteral("analysis"), TableSource::factory(names, {row}, options));
        QTest::newRow("2.fr3 one vehicle") << "2.fr3"
                                           << "analysis" << 1 << expected << QStringList();

        // Before any query the designer opens over a row of empty fields.
        m_sources.insert(QStringLiteral("empty analysis"),
                         TableSource::factory(names, {TableSource::Row()}, options));
        QTest::newRow("2.fr3 empty row")
            << "2.fr3"
            << "empty analysis" << 1
            << QStringList{QStringLiteral("Toplam Miktar (LT)"), QStringLiteral("LT / SAAT")}
            << QStringList{QStringLiteral("GÜN")};
    }
}

void TstTemplates::shippedTemplate()
{
    QFETCH(QString, name);
    QFETCH(QString, source);
    QFETCH(int, pages);
    QFETCH(QStringList, expected);
    QFETCH(QStringList, absent);

    // An installation made before the template shipped has none in Rapor: it is
    // written there when first needed.
    QFile::remove(m_ctx->paths.reportDir() + QLatin1Char('/') + name);
    const QString file = ReportFiles::templatePath(m_ctx->paths, name);
    QFile written(file);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), ReportFiles::shipped(name));

    db::Dataset& issues = m_ctx->dm.Tbl_Cikis;
    // Cancels an unposted edit on any exit, including a failing verify, so the next data row does
    // not find the issue dataset still in edit mode.
    struct CancelEdit
    {
        db::Dataset& d;
        ~CancelEdit()
        {
            if (d.isEditing())
                d.cancel();
        }
    } cancelEdit{issues};
    ReportEngine::SourceFactory factory;
    // The three receipt keys all end in "receipt" and are built from the live dataset instead of
    // m_sources.
    if (source.endsWith(QLatin1String("receipt"))) {
        // What the fuel issue entry binds: its issue dataset on the issue, as it stands.
        openIssues();
        // Set explicitly because the every-receipt row leaves the cursor on the last issue.
        issues.setCurrentRow(1);
        if (source == QLatin1String("changed receipt")) {
            // The edit is never posted: the receipt has to print the values as they stand in the
            // edit buffer.
            issues.edit();
            issues.setValue(QStringLiteral("ALINANLITRE"), 987);
            issues.setValue(QStringLiteral("ACIKLAMALAR"),
                            QStringLiteral("Depo dolduruldu.\nPompa arızalı, elle verildi."));
        }
        // The fuel issue entry's own binding; every receipt one after another.
        PrintJob job = receipt();
        // Replaces the single row with each issue's receipt rows in dataset order, moving the
        // cursor across all three.
        if (source == QLatin1String("every receipt")) {
            job.rows.clear();
            for (int r = 0; r < issues.rowCount(); ++r) {
                issues.setCurrentRow(r);
                job.rows += receipt().rows;
            }
        }
        // The binding must name the very template this row loads.
        QCOMPARE(job.templateName, name);
        factory = TableSource::factory(job.names, job.rows, job.formats);
    } else {
        // Every non-receipt key must have been stored by shippedTemplate_data.
        QVERIFY(m_sources.contains(source));
        factory = m_sources.value(source);
    }
    ReportEngine engine;
    QVERIFY2(engine.load(file), qPrintable(engine.error()));
    engine.setSource(factory);

    // A null result comes with the engine's error text, which the verify message prints.
    std::unique_ptr<PreparedReport> prepared = engine.prepare();
    QVERIFY2(prepared, qPrintable(engine.error()));
    QCOMPARE(prepared->pageCount(), pages);
    const QStringList lines = prepared->lines();
    for (const QString& cells : expected)
        QVERIFY2(hasCells(lines, cells),
                 qPrintable(cells + QStringLiteral("\n--\n") + lines.join(QLatin1Char('\n'))));
    for (const QString& text : absent)
        QVERIFY2(!lines.join(QLatin1Char('\n')).contains(text), qPrintable(text));

    // When VEK_GRAB_DIR is set, the PDFs and preview images land there instead of the temporary
    // directory.
    const QString grabs = qEnvironmentVariable("VEK_GRAB_DIR");
    // The data tag names the file, with spaces turned to underscores: "1.fr3 tankers" becomes
    // 1.fr3_tankers.pdf.
    const QString pdf = (grabs.isEmpty() ? m_dir.path() : grabs) + QLatin1Char('/') +
                        QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_') +
                        QStringLiteral(".pdf");
    QVERIFY2(engine.writePdf(pdf), qPrintable(engine.error()));
    QVERIFY(QFileInfo(pdf).size() > 0);
    // The written file must have the same page count as the prepared report.
    QCOMPARE(pdfPages(pdf), pages);
    if (!grabs.isEmpty()) {
        // The preview as the user sees it, for looking at by hand.
        ReportPreview preview(engine);
        QVERIFY(preview.prepare());
        preview.resize(1000, 900);
        preview.show();
        QVERIFY(QTest::qWaitForWindowExposed(&preview));
        // The image is saved beside its PDF, named with "-onizleme.png" in place of ".pdf".
        QVERIFY(preview.grab().save(
            QString(pdf).replace(QStringLiteral(".pdf"), QStringLiteral("-onizleme.png"))));
    }

    // Opened in the designer over the same data and saved as it is, the template
    // prints the same text.
    const QString copy = m_dir.filePath(name);
    // Any copy left by an earlier row is removed first, so the designer always opens a fresh copy
    // of the template.
    QFile::remove(copy);
    QVERIFY(QFile::copy(file, copy));
    {
        // A fresh source from the same factory; the designer's field list must show exactly its
        // fields.
        KReportDataSource* designerSource = factory();
        const int fields = designerSource->fieldNames().size();
        ReportDesigner designer(copy, designerSource);
        QVERIFY(designer.load());
        QCOMPARE(designer.fieldList()->count(), fields);
        QVERIFY(designer.save());
    }
    // A second engine loads the saved copy over the same factory, and its text must equal the
    // first print line for line.
    ReportEngine again;
    QVERIFY2(again.load(copy), qPrintable(again.error()));
    again.setSource(factory);
    std::unique_ptr<PreparedReport> reprinted = again.prepare();
    QVERIFY2(reprinted, qPrintable(again.error()));
    QCOMPARE(reprinted->pageCount(), pages);
    QCOMPARE(reprinted->lines(), lines);

    // No message box may have been shown through ui::MessageBox, and no plain QMessageBox may
    // still be visible.
    QVERIFY(ui::MessageBox::takeShown().isEmpty());
    for (QWidget* w : QApplication::topLevelWidgets())
        QVERIFY(!qobject_cast<QMessageBox*>(w) || !w->isVisible());
}

// A screen's own table: names in its order, numbers through their items, text as
// given, a short row padded with empty fields, every row printed.
void TstTemplates::tableSource()
{
    data::FormatItem litres(data::FormatItem::Kind::ListDisplay, 0);
    // Zero decimals with a " LT" unit in the first picture, so 12345.6 shows as "12.346 LT".
    litres.set(0, QStringLiteral(",0 LT;-,0 LT"), QStringLiteral(",0;-,0"));
    Formats options;
    // Given in lower case while the column is MIKTAR: names match regardless of case, as
    // fieldNumber("oran") returning 4 also shows.
    options.format({QStringLiteral("miktar")}, &litres);
    options.currentRowOnly = true; // a table has no current row: every row prints
    // The second row gives four values and the third one, so their remaining fields are padded
    // empty.
    TableSource t({"PLAKA", "MIKTAR", "TARIH", "DOLU", "ORAN"},
                  {{QStringLiteral("34 AB 12"), 12345.6, QDate(2026, 3, 5), true, 0.125},
                   {QStringLiteral("06 CD 34"), QVariant(), QVariant(), false},
                   {QStringLiteral("35 EF 56")}},
                  options);
    QVERIFY(t.open());
    QCOMPARE(t.recordCount(), qint64(3));
    QCOMPARE(t.fieldNames(), QStringList({"PLAKA", "MIKTAR", "TARIH", "DOLU", "ORAN"}));
    QCOMPARE(t.fieldNumber(QStringLiteral("oran")), 4);
    QVERIFY(t.moveFirst());
    // Moving before the first row fails.
    QVERIFY(!t.movePrevious());
    QCOMPARE(t.value(QStringLiteral("MIKTAR")).toString(), QStringLiteral("12.346 LT"));
    // Dates print as dd.MM.yyyy, true as "Evet", and 0.125 with a decimal comma.
    QCOMPARE(t.value(QStringLiteral("TARIH")).toString(), QStringLiteral("05.03.2026"));
    QCOMPARE(t.value(QStringLiteral("DOLU")).toString(), QStringLiteral("Evet"));
    QCOMPARE(t.value(QStringLiteral("ORAN")).toString(), QStringLiteral("0,125"));
    QVERIFY(t.moveNext());
    // A null quantity prints as empty text rather than "0 LT".
    QCOMPARE(t.value(QStringLiteral("MIKTAR")).toString(), QString());
    QCOMPARE(t.value(QStringLiteral("DOLU")).toString(), QStringLiteral("Hayır"));
    QVERIFY(t.moveNext());
    // Moving past the last row fails, and the cursor stays on the third row.
    QVERIFY(!t.moveNext());
    QCOMPARE(t.value(0).toString(), QStringLiteral("35 EF 56"));
    QCOMPARE(t.value(QStringLiteral("ORAN")).toString(), QString());
    // An unknown field name yields an invalid value.
    QVERIFY(!t.value(QStringLiteral("YOK")).isValid());

    // The factory copies the table: each run gets a source of its own.
    auto factory = TableSource::factory({"A"}, {{1}, {2}});
    // Two calls return two distinct sources, both with the table's two rows.
    std::unique_ptr<KReportDataSource> first(factory());
    std::unique_ptr<KReportDataSource> second(factory());
    QVERIFY(first.get() != second.get());
    QCOMPARE(second->recordCount(), qint64(2));

    // An empty table: both moves fail and the count is zero.
    TableSource none({"A"}, {});
    QVERIFY(!none.moveFirst());
    QVERIFY(!none.moveLast());
    QCOMPARE(none.recordCount(), qint64(0));
}

// The widget application this creates is what the preview and designer windows need.
QTEST_MAIN(TstTemplates)
#include "tst_templates.moc"

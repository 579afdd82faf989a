// The fuel issue receipt as the entry window prints it: "Yazdır" on an issue of the demo
// company opens the preview of "Fis.fr3", and every figure reads on the slip as the
// window shows it, with the company's title and the names of tanker, station and site.

#include <QApplication>
#include <QPushButton>
#include <QtTest>

#include <memory>

#include "data/AppContext.h"
#include "db/Dataset.h"
#include "db/Query.h"
#include "fuel/TFrmAkaryakit_CikisGiris.h"
#include "printing/ReportEngine.h"
#include "printing/ReportPreview.h"
#include "support/TempInstallation.h"
#include "support/Typing.h"
#include "ui/LookupCombo.h"
#include "ui/MessageBox.h"
#include "ui/NumberBox.h"

using fuel::TFrmAkaryakit_CikisGiris;

namespace {

// Whether a line of the slip holds the cells one after another, whole cells only,
// space around a cell aside.
bool hasCells(const QStringList& lines, const QStringList& cells)
{
    auto trimmed = [](const QStringList& parts) {
        QStringList t;
        for (const QString& p : parts)
            t << p.trimmed();
        return QLatin1Char('\t') + t.join(QLatin1Char('\t')) + QLatin1Char('\t');
    };
    const QString wanted = trimmed(cells);
    for (const QString& line : lines)
        if (trimmed(line.split(QLatin1Char('\t'))).contains(wanted))
            return true;
    return false;
}

} // namespace

class TestFis : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void slipReadsAsTheScreen();

private:
    std::unique_ptr<testsupport::TempInstallation> m_inst;
    std::unique_ptr<data::AppContext> m_ctx;
};

void TestFis::initTestCase()
{
    ui::MessageBox::setTestMode(true);
    m_inst = std::make_unique<testsupport::TempInstallation>(true);
    QVERIFY(m_inst->isValid());
    m_ctx = m_inst->openCompany();
    // Logged in as the program does: the directory knows the company's title.
    m_ctx->firma.connect(m_ctx->paths, m_ctx->dbSettings);
    m_ctx->companyCode = testsupport::TempInstallation::companyCode();
    data::CompanyModule& dm = m_ctx->dm;
    for (db::Transaction* t : {&dm.Tr_Edit, &dm.Tr_Edit1, &dm.Tr_List, &dm.tr_Alim})
        t->start();
    dm.Tbl_Tanimlar.open();
    dm.applyFormats();
}

void TestFis::cleanupTestCase()
{
    if (m_ctx) {
        m_ctx->dm.Tbl_Cikis.close();
        m_ctx->dm.Tr_Edit.rollback();
        m_ctx->dm.disconnect();
        m_ctx->firma.disconnect();
    }
    m_ctx.reset();
    m_inst.reset();
}

void TestFis::slipReadsAsTheScreen()
{
    data::CompanyModule& dm = m_ctx->dm;
    // A large issue out of a tanker, at a site, with a reading: thousands to separate.
    const QVariant id = db::Query::scalar(
        dm.Tr_List, QStringLiteral("SELECT FIRST 1 ID FROM AKARYAKIT_CIKIS WHERE ISLEM_YERI = 0 "
                                   "AND CIKISYAPILANTANKER IS NOT NULL AND SANTIYE_ID IS NOT NULL "
                                   "AND ARACKM > 1000 AND BELGENO IS NOT NULL "
                                   "ORDER BY TUTARI DESC"));
    QVERIFY(id.isValid() && !id.isNull());
    db::Dataset& issue = dm.Tbl_Cikis;
    issue.setSelectSql(QStringLiteral("select * from akaryakit_cikis order by id"));
    issue.open();
    QVERIFY(issue.locate(QStringLiteral("ID"), id));
    // A station too, so that every name has something to show.
    const QVariant station = db::Query::scalar(
        dm.Tr_List, QStringLiteral("SELECT FIRST 1 ID FROM AKARYAKIT_CARI ORDER BY ID"));
    issue.edit();
    issue.setValue(QStringLiteral("ALINANCARI"), station);

    TFrmAkaryakit_CikisGiris w(*m_ctx);
    w.show();
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));

    QStringList lines;
    bool reached = false;
    testsupport::onModal<printing::ReportPreview>(
        [&](printing::ReportPreview* p) {
            QVERIFY(p->prepared());
            lines = p->prepared()->lines();
            const QString out = qEnvironmentVariable("VEK_GRAB_DIR");
            if (!out.isEmpty())
                p->grab().save(out + QStringLiteral("/fis-onizleme.png"));
        },
        &reached);
    QTest::mouseClick(w.yazdirButton(), Qt::LeftButton);
    QVERIFY(reached);
    const QString slip = lines.join(QLatin1Char('\n'));

    auto shown = [](QLineEdit* box) { return box->text().trimmed(); };
    QVERIFY2(shown(w.tutar()).contains(QLatin1Char('.')), qPrintable(shown(w.tutar())));
    QVERIFY2(shown(w.aracKm()).contains(QLatin1Char('.')), qPrintable(shown(w.aracKm())));
    const QVector<QStringList> expected{
        {QStringLiteral("TEST İNŞAAT A.Ş.")},
        {QStringLiteral("Araç Plaka No"), QStringLiteral(":"), w.plaka()->currentText()},
        {QStringLiteral("Alınan Litre"), QStringLiteral(":"), shown(w.litre())},
        {QStringLiteral("Litre Fiyatı"), QStringLiteral(":"), shown(w.fiyat())},
        {QStringLiteral("İskonto %"), QStringLiteral(":"), shown(w.iskonto())},
        {QStringLiteral("Tutarı"), QStringLiteral(":"), shown(w.tutar())},
        {QStringLiteral("Tanker"), QStringLiteral(":"), w.tanker()->currentText()},
        {QStringLiteral("İstasyon"), QStringLiteral(":"), w.istasyon()->currentText()},
        {QStringLiteral("Şantiye"), QStringLiteral(":"), w.santiye()->currentText()},
        {QStringLiteral("Araç Km"), shown(w.oncekiKm()), shown(w.aracKm()), shown(w.kmFark())},
        {QStringLiteral("Pompa Sayaç"), shown(w.sayacIlk()), shown(w.sayacSon())},
        {QStringLiteral("Tanker Mevcut"), QStringLiteral(":"), shown(w.tankerMevcut())},
        {QStringLiteral("Tanker Kalan"), QStringLiteral(":"), shown(w.tankerKalan())},
        {QStringLiteral("Sefer Sayısı"), QStringLiteral(":"), shown(w.sefer())},
    };
    for (const QStringList& cells : expected) {
        QVERIFY2(!cells.last().isEmpty(), qPrintable(cells.first()));
        QVERIFY2(hasCells(lines, cells),
                 qPrintable(cells.join(QLatin1Char('|')) + QStringLiteral("\n--\n") + slip));
    }
    QVERIFY(ui::MessageBox::takeShown().isEmpty());
    issue.cancel();
}

QTEST_MAIN(TestFis)
#include "tst_fis.moc"

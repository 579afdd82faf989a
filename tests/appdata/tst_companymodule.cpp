// The company and directory data modules over a temporary installation: the
// shared datasets open, write and re-read their rows, the number formats follow
// the settings row, and each transaction ends open work as it should.

#include <QSignalSpy>
#include <QtTest>

#include <memory>

#include "data/AppContext.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "support/TempInstallation.h"

using namespace data;
using db::Dataset;
using db::Query;
using db::Transaction;

namespace {

// Looks up a dataset member of the module by the name used in the data rows. The 19 entries here
// are the count that sharedDatasets expects from datasets().
Dataset* datasetOf(CompanyModule& m, const QString& name)
{
    const QHash<QString, Dataset*> all = {
        {"tblTankerler", &m.tblTankerler},
        {"tblAraclar", &m.tblAraclar},
        {"tblCariler", &m.tblCariler},
        {"Tbl_Akaryakit_Turu", &m.Tbl_Akaryakit_Turu},
        {"Tbl_Santiye", &m.Tbl_Santiye},
        {"Tbl_Taseron", &m.Tbl_Taseron},
        {"Tbl_Parcalar", &m.Tbl_Parcalar},
        {"Tbl_BakimTanim", &m.Tbl_BakimTanim},
        {"Tbl_Tanimlar", &m.Tbl_Tanimlar},
        {"tblAkaryakit_Alim", &m.tblAkaryakit_Alim},
        {"tblAkaryakit_Cikis", &m.tblAkaryakit_Cikis},
        {"Tbl_Giris", &m.Tbl_Giris},
        {"Tbl_Cikis", &m.Tbl_Cikis},
        {"Tbl_Tanker_Aktar", &m.Tbl_Tanker_Aktar},
        {"Tbl_BakimEkle", &m.Tbl_BakimEkle},
        {"Tbl_Bakim_Parca", &m.Tbl_Bakim_Parca},
        {"Tbl_BakimListesi", &m.Tbl_BakimListesi},
        {"Tbl_BakimUyari", &m.Tbl_BakimUyari},
        {"Tbl_Sorgu", &m.Tbl_Sorgu},
    };
    // QHash::value returns a null pointer for a name not in the table. Callers check for that
    // before they use the result.
    return all.value(name);
}

// Looks up the module's transactions by name, in the same way as datasetOf. An unknown name gives
// a null pointer.
Transaction* transactionOf(CompanyModule& m, const QString& name)
{
    const QHash<QString, Transaction*> all = {{"Tr_Edit", &m.Tr_Edit},
                                              {"Tr_List", &m.Tr_List},
                                              {"Tr_Edit1", &m.Tr_Edit1},
                                              {"tr", &m.tr},
                                              {"tr_Alim", &m.tr_Alim}};
    return all.value(name);
}

// Numbers within a millionth, everything else as text.
bool sameValue(const QVariant& got, const QVariant& want)
{
    // The numeric flag alone is not enough. A QString such as "1000" converts to a double, but the
    // type check below still compares it as text.
    bool numeric = false;
    const double w = want.toDouble(&numeric);
    // Numeric expectations compare within a millionth, so a stored 125.75 or a computed 0.1 passes
    // despite floating-point rounding. A date or a plate number fails the conversion and is
    // compared as text.
    if (numeric && want.type() != QVariant::String)
        return qAbs(got.toDouble() - w) < 1e-6;
    return got.toString() == want.toString();
}

// Checks only the fields named in want, against the dataset's current row. Any other field of the
// row is ignored.
void compareRow(const Dataset& d, const QVariantMap& want)
{
    for (auto it = want.begin(); it != want.end(); ++it) {
        // The failure message names the field and shows both values as text, so a failing data row
        // shows which column differed.
        const QVariant got = d.value(it.key());
        QVERIFY2(sameValue(got, it.value()),
                 qPrintable(QStringLiteral("%1: got %2, expected %3")
                                .arg(it.key(), got.toString(), it.value().toString())));
    }
}

// Runs the statements in list order inside the given transaction and commits nothing. Fixture rows
// stay visible to that transaction until the test rolls it back. An empty list does nothing.
void run(Transaction& t, const QStringList& statements)
{
    for (const QString& sql : statements)
        Query::exec(t, sql);
}

// A snapshot of the three visible properties of a FormatItem. The formats test uses it to prove
// that rejected settings leave an item exactly as it was.
struct FormatState
{
    int decimals;
    QString display, edit;
    bool operator==(const FormatState& o) const
    {
        // Two states are equal only when the decimals, the display format and the edit format all
        // match.
        return decimals == o.decimals && display == o.display && edit == o.edit;
    }
};

FormatState stateOf(const FormatItem& item)
{
    return {item.decimals(), item.displayFormat(), item.editFormat()};
}

} // namespace

// Most tests share one AppContext whose directory and company modules are connected once for the
// run. The formats, unreachableDatabase and openWorkAtTheEnd tests build their own CompanyModule
// so they start from a fresh module or open a separate connection.
class TestCompanyModule : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void contextAndDirectory();
    void directoryKeysShareOneSequence();
    void sharedDatasets_data();
    void sharedDatasets();
    void appendPostRefresh_data();
    void appendPostRefresh();
    void listsReReadOneRowWithNames_data();
    void listsReReadOneRowWithNames();
    void partsFollowTheRecord();
    void formats_data();
    void formats();
    void unreachableDatabase();
    void openWorkAtTheEnd_data();
    void openWorkAtTheEnd();

private:
    // Owns the temporary installation whose files the context points at. It must outlive m_ctx.
    std::unique_ptr<testsupport::TempInstallation> m_inst;
    std::unique_ptr<AppContext> m_ctx;
};

// The order matters here. The installation must exist and be valid before the context is built on
// its program directory, and the database settings must be loaded before either module connects,
// because both connect calls read dbSettings.
void TestCompanyModule::initTestCase()
{
    m_inst = std::make_unique<testsupport::TempInstallation>();
    QVERIFY(m_inst->isValid());
    m_ctx = std::make_unique<AppContext>(m_inst->programDir());
    m_ctx->loadDbSettings();
    // The directory module finds its database through the installation paths, while the company
    // module is pointed at the installation's company database directly.
    m_ctx->firma.connect(m_ctx->paths, m_ctx->dbSettings);
    m_ctx->dm.connect(m_inst->companyDatabase(), m_ctx->dbSettings);
}

void TestCompanyModule::cleanupTestCase()
{
    // The context is released first, so its modules are torn down while the installation's
    // database files still exist.
    m_ctx.reset();
    m_inst.reset();
}

// Checks that the context resolved the installation's data directory and attached both databases,
// then that the directory lists contain the installation's company and user.
void TestCompanyModule::contextAndDirectory()
{
    // Canonical paths are compared so that a symlinked temporary directory or a trailing separator
    // does not make equal paths differ.
    QCOMPARE(QDir(m_ctx->paths.dataDir()).canonicalPath(), QDir(m_inst->dataDir()).canonicalPath());
    QVERIFY(m_ctx->firma.IBDatabase.isAttached());
    QVERIFY(m_ctx->dm.IBDatabase.isAttached());

    DirectoryModule& f = m_ctx->firma;
    f.Tbl_Firmalar.open();
    QVERIFY(f.Tbl_Firmalar.locate(QStringLiteral("FIRMA_KODU"), m_inst->companyCode()));
    // The company row's data path must equal the one the installation wrote.
    QCOMPARE(f.Tbl_Firmalar.value(QStringLiteral("DATA_YOL")).toString(), m_inst->dataYol());
    f.Tbl_Kullanicilar.open();
    QVERIFY(f.Tbl_Kullanicilar.locate(QStringLiteral("KULLANICI_ADI"), m_inst->user()));
    // The directory lists are read-only: neither has an insert statement.
    QVERIFY(f.Tbl_Firmalar.insertSql().isEmpty() && f.Tbl_Kullanicilar.insertSql().isEmpty());
    f.Tbl_Firmalar.close();
    f.Tbl_Kullanicilar.close();
}

// Keys are taken at append, before post. Appending a user, then a company, then a user must
// therefore give three consecutive IDs; for example, 41, 42 and 43. That only holds if both tables
// draw from one generator.
void TestCompanyModule::directoryKeysShareOneSequence()
{
    DirectoryModule& f = m_ctx->firma;
    f.Tbl_Kullanici.open();
    f.Tbl_Firma_Tanim.open();
    f.Tbl_Kullanici.append();
    // The ID is read straight after append, while the row is still unposted.
    const qlonglong user1 = f.Tbl_Kullanici.value(QStringLiteral("ID")).toLongLong();
    f.Tbl_Kullanici.setValue(QStringLiteral("KULLANICI_ADI"), QStringLiteral("Gülşen"));
    f.Tbl_Kullanici.post();
    f.Tbl_Firma_Tanim.append();
    const qlonglong company = f.Tbl_Firma_Tanim.value(QStringLiteral("ID")).toLongLong();
    f.Tbl_Firma_Tanim.post(); // a company row is posted before any field is filled
    f.Tbl_Kullanici.append();
    const qlonglong user2 = f.Tbl_Kullanici.value(QStringLiteral("ID")).toLongLong();
    f.Tbl_Kullanici.post();
    QCOMPARE(company, user1 + 1);
    QCOMPARE(user2, company + 1);
    // The query runs in the directory module's own transaction, so it sees the posted but
    // uncommitted user row.
    QCOMPARE(Query::scalar(f.IBTransaction,
                           QStringLiteral("select kullanici_adi from kullanici where id = :id"),
                           {{QStringLiteral("id"), user1}})
                 .toString(),
             QStringLiteral("Gülşen"));
    // Undoes the three rows but keeps the transaction open for later tests. The datasets are
    // closed afterwards.
    f.IBTransaction.rollbackRetaining();
    f.Tbl_Kullanici.close();
    f.Tbl_Firma_Tanim.close();
}

// Describes every shared dataset of the company module. The writes column reads as follows: "all"
// means insert, update, delete and refresh statements; "delete" means only delete and refresh;
// "none" means no modifying statement. An empty generator goes with the list datasets.
void TestCompanyModule::sharedDatasets_data()
{
    QTest::addColumn<QString>("dataset");
    QTest::addColumn<QString>("transaction");
    QTest::addColumn<QString>("generator");
    QTest::addColumn<QString>("writes"); // all, delete (lists), none

    QTest::newRow("tblTankerler") << "tblTankerler"
                                  << "Tr_Edit1"
                                  << "GEN_AKARYAKIT_TANKERLER_ID"
                                  << "all";
    QTest::newRow("tblAraclar") << "tblAraclar"
                                << "Tr_Edit1"
                                << "GEN_AKARYAKIT_ARACLAR_ID"
                                << "all";
    QTest::newRow("tblCariler") << "tblCariler"
                                << "Tr_Edit1"
                                << "GEN_AKARYAKIT_CARI_ID"
                                << "all";
    QTest::newRow("Tbl_Akaryakit_Turu") << "Tbl_Akaryakit_Turu"
                                        << "Tr_Edit1"
                                        << "GEN_AKARYAKIT_TURU_ID"
                                        << "all";
    QTest::newRow("Tbl_Santiye") << "Tbl_Santiye"
                                 << "Tr_Edit1"
                                 << "GEN_SANTIYE_ID"
                                 << "all";
    QTest::newRow("Tbl_Taseron") << "Tbl_Taseron"
                                 << "Tr_Edit1"
                                 << "GEN_TASERON_ID"
                                 << "all";
    QTest::newRow("Tbl_Parcalar") << "Tbl_Parcalar"
                                  << "Tr_Edit1"
                                  << "GEN_PARCALAR_ID"
                                  << "all";
    QTest::newRow("Tbl_BakimTanim") << "Tbl_BakimTanim"
                                    << "Tr_Edit1"
                                    << "GEN_SERVIS_TANIM_ID"
                                    << "all";
    QTest::newRow("Tbl_Tanimlar") << "Tbl_Tanimlar"
                                  << "Tr_Edit1"
                                  << "GEN_TANIMLAR_ID"
                                  << "all";
    // The purchase and issue lists run in Tr_List, have no generator and may only delete and
    // refresh.
    QTest::newRow("tblAkaryakit_Alim") << "tblAkaryakit_Alim"
                                       << "Tr_List"
                                       << ""
                                       << "delete";
    QTest::newRow("tblAkaryakit_Cikis") << "tblAkaryakit_Cikis"
                                        << "Tr_List"
                                        << ""
                                        << "delete";
    QTest::newRow("Tbl_Giris") << "Tbl_Giris"
                               << "Tr_Edit"
                               << "GEN_AKARYAKIT_ALIM_ID"
                               << "all";
    QTest::newRow("Tbl_Cikis") << "Tbl_Cikis"
                               << "Tr_Edit"
                               << "GEN_AKARYAKIT_CIKIS_ID"
                               << "all";
    QTest::newRow("Tbl_Tanker_Aktar") << "Tbl_Tanker_Aktar"
                                      << "Tr_Edit"
                                      << "GEN_TANKER_AKTARIM_ID"
                                      << "all";
    QTest::newRow("Tbl_BakimEkle") << "Tbl_BakimEkle"
                                   << "Tr_Edit"
                                   << "GEN_SERVIS_ID"
                                   << "all";
    QTest::newRow("Tbl_Bakim_Parca") << "Tbl_Bakim_Parca"
                                     << "Tr_Edit"
                                     << "GEN_SERVIS_PARCA_ID"
                                     << "all";
    QTest::newRow("Tbl_BakimListesi") << "Tbl_BakimListesi"
                                      << "Tr_List"
                                      << ""
                                      << "delete";
    // Tbl_BakimUyari and Tbl_Sorgu take no write statements at all.
    QTest::newRow("Tbl_BakimUyari") << "Tbl_BakimUyari"
                                    << "Tr_List"
                                    << ""
                                    << "none";
    QTest::newRow("Tbl_Sorgu") << "Tbl_Sorgu"
                               << "Tr_List"
                               << ""
                               << "none";
}

void TestCompanyModule::sharedDatasets()
{
    QFETCH(QString, dataset);
    QFETCH(QString, transaction);
    QFETCH(QString, generator);
    QFETCH(QString, writes);
    CompanyModule& m = m_ctx->dm;
    // The module must report exactly the datasets that datasetOf knows about.
    QCOMPARE(m.datasets().size(), 19);
    Dataset* d = datasetOf(m, dataset);
    // The dataset must be a member both by name and through datasets(), so a renamed or dropped
    // member fails here.
    QVERIFY(d && m.datasets().contains(d));
    // Every dataset starts closed. Each test closes what it opens, so this also catches a test
    // that leaves one open.
    QVERIFY(!d->isOpen());
    QCOMPARE(d->transaction(), transactionOf(m, transaction));
    QCOMPARE(d->generator(), generator);
    QCOMPARE(d->keyField(), QStringLiteral("ID"));

    // Tbl_Sorgu has no statement of its own, so it gets a simple one to open with. It is cleared
    // again below, so later tests see it as designed.
    if (d == &m.Tbl_Sorgu) // the screens give it a statement before each use
        d->setSelectSql(QStringLiteral("select * from tanimlar"));
    // Datasets whose statement filters by a record need the :id parameter before open. Giving it
    // to every row keeps the loop uniform.
    d->setParam(QStringLiteral("id"), 0); // the parts of a record
    d->open();
    // Every dataset but Tbl_BakimUyari must return an ID column.
    QVERIFY(d->fieldIndex(QStringLiteral("ID")) >= 0 || d == &m.Tbl_BakimUyari);
    // With writes "delete", this gives no insert, no update, but a delete and a refresh statement.
    // With "none", all four are empty.
    QCOMPARE(!d->insertSql().isEmpty(), writes == QLatin1String("all"));
    QCOMPARE(!d->updateSql().isEmpty(), writes == QLatin1String("all"));
    QCOMPARE(!d->deleteSql().isEmpty(), writes != QLatin1String("none"));
    QCOMPARE(!d->refreshSql().isEmpty(), writes != QLatin1String("none"));
    d->close();
    if (d == &m.Tbl_Sorgu)
        d->setSelectSql(QString());
}

// Each row appends to one dataset, sets values, posts, and checks readBack. readBack may name
// fields the row never set: the database or the refresh statement fills them in.
void TestCompanyModule::appendPostRefresh_data()
{
    QTest::addColumn<QString>("dataset");
    QTest::addColumn<QStringList>("fixture"); // run first, in the dataset's transaction
    QTest::addColumn<QVariantMap>("values");
    QTest::addColumn<QVariantMap>("readBack");

    // All dated rows use one fixed day, so computed fields do not depend on the date the test
    // runs.
    const QDate day(2024, 5, 14);
    QTest::newRow("tblTankerler") << "tblTankerler" << QStringList()
                                  << QVariantMap{{"TANKERADI", "Tanker 1"}, {"KAPASITESI", 10000.5}}
                                  << QVariantMap{{"TANKERADI", "Tanker 1"},
                                                 {"KAPASITESI", 10000.5}};
    QTest::newRow("tblAraclar") << "tblAraclar" << QStringList()
                                << QVariantMap{{"PLAKANO", "34 ABC 12"}, {"KM_SAAT", 1}}
                                << QVariantMap{{"PLAKANO", "34 ABC 12"}, {"KM_SAAT", 1}};
    QTest::newRow("tblCariler") << "tblCariler" << QStringList()
                                << QVariantMap{{"ADI", "Petrol A.Ş."}, {"ADRES", "Cadde\nNo 1"}}
                                << QVariantMap{{"ADI", "Petrol A.Ş."}, {"ADRES", "Cadde\nNo 1"}};
    QTest::newRow("Tbl_Akaryakit_Turu")
        << "Tbl_Akaryakit_Turu" << QStringList() << QVariantMap{{"AKARYAKIT_TURU", "ADBLUE"}}
        << QVariantMap{{"AKARYAKIT_TURU", "ADBLUE"}};
    QTest::newRow("Tbl_Santiye") << "Tbl_Santiye" << QStringList()
                                 << QVariantMap{{"SANTIYE_ADI", "Köprü İnşaatı"}}
                                 << QVariantMap{{"SANTIYE_ADI", "Köprü İnşaatı"}};
    QTest::newRow("Tbl_Taseron") << "Tbl_Taseron" << QStringList()
                                 << QVariantMap{{"TASERON_ADI", "Hafriyat Ltd."}}
                                 << QVariantMap{{"TASERON_ADI", "Hafriyat Ltd."}};
    QTest::newRow("Tbl_Parcalar") << "Tbl_Parcalar" << QStringList()
                                  << QVariantMap{{"PARCA_ADI", "Yağ filtresi"}, {"TUTAR", 125.75}}
                                  << QVariantMap{{"PARCA_ADI", "Yağ filtresi"}, {"TUTAR", 125.75}};
    QTest::newRow("Tbl_BakimTanim")
        << "Tbl_BakimTanim" << QStringList()
        << QVariantMap{{"BAKIM_ONARIM", "Yağ değişimi"}, {"PERIYODIK", 1}, {"KM_SAAT", 10000}}
        << QVariantMap{{"BAKIM_ONARIM", "Yağ değişimi"}, {"PERIYODIK", 1}, {"KM_SAAT", 10000}};
    // For Tbl_Cikis below, 50 litres over a 500 km difference should read back as LT_KM 50/500 =
    // 0.1 and KM_LT 500/50 = 10.
    QTest::newRow("Tbl_Tanimlar") << "Tbl_Tanimlar" << QStringList()
                                  << QVariantMap{{"PARA_ONDALIK", 4}, {"MIKTAR_ONDALIK", 1}}
                                  << QVariantMap{{"PARA_ONDALIK", 4}, {"MIKTAR_ONDALIK", 1}};
    // The database marks a purchase entered on a screen.
    QTest::newRow("Tbl_Giris") << "Tbl_Giris" << QStringList()
                               << QVariantMap{{"TARIH", day}, {"ALINANLITRE", 1000}}
                               << QVariantMap{{"ALINANLITRE", 1000}, {"ISLEM_YERI", 0}};
    // The consumption figures come from the database: 50 litres over 500 km.
    QTest::newRow("Tbl_Cikis") << "Tbl_Cikis" << QStringList()
                               << QVariantMap{{"TARIH", day},      {"ARACPLAKANO", "06 XYZ 01"},
                                              {"ALINANLITRE", 50}, {"ONCEKIKM", 1000},
                                              {"ARACKM", 1500},    {"KMFARK", 500}}
                               << QVariantMap{{"LT_KM", 0.1}, {"KM_LT", 10}, {"ISLEM_YERI", 0}};
    // The tanker names come back through the joins of the refresh.
    QTest::newRow("Tbl_Tanker_Aktar")
        << "Tbl_Tanker_Aktar"
        << QStringList{"insert into akaryakit_tankerler (id, tankeradi) values (900001, 'Kaynak')",
                       "insert into akaryakit_tankerler (id, tankeradi) values (900002, 'Hedef')"}
        << QVariantMap{{"TARIH", day},
                       {"BELGENO", "TR-1"},
                       {"KAYNAK_TANKER", 900001},
                       {"HEDEF_TANKER", 900002},
                       {"MIKTAR", 300}}
        << QVariantMap{{"KAYNAK", "Kaynak"}, {"HEDEF", "Hedef"}, {"MIKTAR", 300}};
    // The next due reading is computed on the database side: 10000 + a period of 5000 = 15000.
    QTest::newRow("Tbl_BakimEkle") << "Tbl_BakimEkle" << QStringList()
                                   << QVariantMap{{"TARIH", day},
                                                  {"PLAKA", "34 P 1"},
                                                  {"KM_SAAT", 10000},
                                                  {"PERIYOD_KM_SAAT", 5000}}
                                   << QVariantMap{{"SONRAKI_KM_SAAT", 15000}};
    // The part's name through the join, its change count through the procedure.
    QTest::newRow("Tbl_Bakim_Parca")
        << "Tbl_Bakim_Parca"
        << QStringList{"insert into parcalar (id, parca_adi) values (900001, 'Filtre')",
                       "insert into servis (id, plaka) values (900001, '34 P 1')"}
        << QVariantMap{{"SERVIS_ID", 900001},
                       {"PARCA_ID", 900001},
                       {"PLAKA", "34 P 1"},
                       {"MIKTAR", 2}}
        << QVariantMap{{"PARCA_ADI", "Filtre"}, {"OP_DEGISIM", 1}, {"MIKTAR", 2}};
}

// Takes one row from insert through update, re-read and delete, all inside the dataset's own
// transaction. The rollback at the end then removes both the row and the fixture.
void TestCompanyModule::appendPostRefresh()
{
    QFETCH(QString, dataset);
    QFETCH(QStringList, fixture);
    QFETCH(QVariantMap, values);
    QFETCH(QVariantMap, readBack);
    CompanyModule& m = m_ctx->dm;
    Dataset* d = datasetOf(m, dataset);
    // The fixture runs in the dataset's own transaction, so the refresh joins can see fixture rows
    // such as the tankers and the parts.
    Transaction& t = *d->transaction();
    run(t, fixture);
    // 900001 is the service record the Tbl_Bakim_Parca fixture inserts, so a part appended there
    // belongs to an existing record.
    d->setParam(QStringLiteral("id"), 900001);
    d->open();

    d->append();
    // The key is taken here, before post, so it can be used to count and find the row afterwards.
    const QVariant id = d->value(QStringLiteral("ID"));
    QVERIFY(id.toLongLong() > 0); // drawn from the generator at once
    for (auto it = values.begin(); it != values.end(); ++it)
        d->setValue(it.key(), it.value());
    d->post();
    compareRow(*d, readBack);

    // updateTable names the table the dataset writes to. After post exactly one row with the new
    // key must exist there.
    const QString count =
        QStringLiteral("select count(*) from %1 where id = :id").arg(d->updateTable());
    QCOMPARE(Query::scalar(t, count, {{QStringLiteral("id"), id}}).toInt(), 1);
    // An unchanged edit and post must still find the row by its key.
    d->edit();
    d->post(); // an update by the key finds its row
    // After reopen the row is read through the select statement rather than the refresh. The
    // database-filled values must match both ways.
    d->reopen();
    QVERIFY(d->locate(QStringLiteral("ID"), id));
    compareRow(*d, readBack);
    // Delete must really remove the row, so the same count drops to 0.
    d->remove();
    QCOMPARE(Query::scalar(t, count, {{QStringLiteral("id"), id}}).toInt(), 0);

    d->close();
    // Rolls back the fixture too, so the next data row can insert the same 900001 keys again.
    t.rollbackRetaining();
}

// Each row inserts a named row and a list row that joins to it. It then renames the joined row
// with the rename statement, so a re-read can show the new name.
void TestCompanyModule::listsReReadOneRowWithNames_data()
{
    QTest::addColumn<QString>("dataset");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QStringList>("fixture");
    QTest::addColumn<QString>("nameField");
    QTest::addColumn<QString>("rename");

    QTest::newRow("tblAkaryakit_Alim")
        << "tblAkaryakit_Alim"
        << "akaryakit_alim"
        << QStringList{"insert into akaryakit_tankerler (id, tankeradi) values (900001, 'Eski')",
                       "insert into akaryakit_alim (id, tarih, dokulentanker) "
                       "values (900001, current_date, 900001)"}
        << "TANKERADI"
        << "update akaryakit_tankerler set tankeradi = 'Yeni' where id = 900001";
    QTest::newRow("tblAkaryakit_Cikis")
        << "tblAkaryakit_Cikis"
        << "akaryakit_cikis"
        << QStringList{"insert into santiye (id, santiye_adi) values (900001, 'Eski')",
                       "insert into akaryakit_cikis (id, tarih, santiye_id) "
                       "values (900001, current_date, 900001)"}
        << "SANTIYE_ADI"
        << "update santiye set santiye_adi = 'Yeni' where id = 900001";
    QTest::newRow("Tbl_BakimListesi")
        << "Tbl_BakimListesi"
        << "servis"
        << QStringList{"insert into servis_tanim (id, bakim_onarim) values (900001, 'Eski')",
                       "insert into servis (id, servis_tanim_id) values (900001, 900001)"}
        << "BAKIM_ONARIM"
        << "update servis_tanim set bakim_onarim = 'Yeni' where id = 900001";
}

// Lists are only read and deleted from; one row is read again with its joined names.
void TestCompanyModule::listsReReadOneRowWithNames()
{
    QFETCH(QString, dataset);
    QFETCH(QString, table);
    QFETCH(QStringList, fixture);
    QFETCH(QString, nameField);
    QFETCH(QString, rename);
    CompanyModule& m = m_ctx->dm;
    Dataset* d = datasetOf(m, dataset);
    Transaction& t = *d->transaction();
    run(t, fixture);
    // The list is opened after the fixture, in the same transaction, so the fixture row is among
    // its rows.
    d->open();
    QVERIFY(d->locate(QStringLiteral("ID"), 900001));
    QCOMPARE(d->value(nameField).toString(), QStringLiteral("Eski"));
    Query::exec(t, rename);
    // Only the current row is re-read. It must keep its key and pick up the renamed join value.
    d->refreshRow();
    QCOMPARE(d->value(QStringLiteral("ID")).toInt(), 900001);
    QCOMPARE(d->value(nameField).toString(), QStringLiteral("Yeni"));
    // Deleting from a list removes the row from the underlying table that the table column names.
    d->remove();
    QCOMPARE(
        Query::scalar(t, QStringLiteral("select count(*) from %1 where id = 900001").arg(table))
            .toInt(),
        0);
    d->close();
    t.rollbackRetaining();
}

// Tbl_Bakim_Parca follows the current Tbl_BakimEkle row through its :id parameter. In the fixture,
// record 900001 has parts 900001 and 900002, and record 900002 has part 900003.
void TestCompanyModule::partsFollowTheRecord()
{
    CompanyModule& m = m_ctx->dm;
    run(m.Tr_Edit, {"insert into parcalar (id, parca_adi) values (900001, 'Filtre')",
                    "insert into servis (id, plaka) values (900001, '34 P 1')",
                    "insert into servis (id, plaka) values (900002, '34 P 1')",
                    "insert into servis_parca (id, servis_id, parca_id, plaka) "
                    "values (900001, 900001, 900001, '34 P 1')",
                    "insert into servis_parca (id, servis_id, parca_id, plaka) "
                    "values (900002, 900001, 900001, '34 P 1')",
                    "insert into servis_parca (id, servis_id, parca_id, plaka) "
                    "values (900003, 900002, 900001, '34 P 1')"});
    // The designed statement is kept and restored at the end. Meanwhile only the fixture records
    // are shown, ordered so that 900001 is current after open.
    const QString designed = m.Tbl_BakimEkle.selectSql();
    m.Tbl_BakimEkle.setSelectSql(
        QStringLiteral("select * from servis where id >= 900001 order by id"));
    m.Tbl_BakimEkle.open();
    // The parts are opened after the records, so the first read already follows record 900001.
    m.Tbl_Bakim_Parca.open();
    QCOMPARE(m.Tbl_Bakim_Parca.rowCount(), 2);
    // Both records list the part: it has been changed twice on this vehicle.
    QCOMPARE(m.Tbl_Bakim_Parca.value(QStringLiteral("OP_DEGISIM")).toInt(), 2);
    // Moving to record 900002 re-reads the parts, leaving only part 900003.
    m.Tbl_BakimEkle.next();
    QCOMPARE(m.Tbl_Bakim_Parca.rowCount(), 1);
    QCOMPARE(m.Tbl_Bakim_Parca.value(QStringLiteral("ID")).toInt(), 900003);
    // The appended record's new key becomes the parts parameter, and no part carries that key.
    m.Tbl_BakimEkle.append(); // a new record has no parts yet
    QCOMPARE(m.Tbl_Bakim_Parca.param(QStringLiteral("id")),
             m.Tbl_BakimEkle.value(QStringLiteral("ID")));
    QCOMPARE(m.Tbl_Bakim_Parca.rowCount(), 0);
    // The unposted record is dropped before both datasets close.
    m.Tbl_BakimEkle.cancel();

    m.Tbl_Bakim_Parca.close();
    m.Tbl_BakimEkle.close();
    m.Tbl_BakimEkle.setSelectSql(designed);
    m.Tr_Edit.rollbackRetaining();
}

// money and quantity hold the expected "display|edit" text of the formatted values. For example, 2
// decimals give "1.234,50 " on both sides. A 7 is not taken: at the first show the start-up
// formats stay, and after 2 the 2-decimal formats stay, so changes is false for those rows.
void TestCompanyModule::formats_data()
{
    QTest::addColumn<QString>("before"); // settings applied first, if any
    QTest::addColumn<QString>("settings");
    QTest::addColumn<bool>("changes");
    QTest::addColumn<QString>("money");    // 1234.5 in para_ondalik_format: display | edit
    QTest::addColumn<QString>("quantity"); // -1234.5 in miktar_ondalik_format

    // At the first show: 3 decimals for money, whole quantities, no display format.
    QTest::newRow("7 at the first show")
        << ""
        << "update tanimlar set para_ondalik = 7, miktar_ondalik = 7" << false
        << "1.234,500|1.234,500"
        << "-1.235|-1.235";
    QTest::newRow("2") << ""
                       << "update tanimlar set para_ondalik = 2, miktar_ondalik = 2" << true
                       << "1.234,50 |1.234,50 "
                       << "-1.234,50 |-1.234,50 ";
    QTest::newRow("7 after 2") << "update tanimlar set para_ondalik = 2, miktar_ondalik = 2"
                               << "update tanimlar set para_ondalik = 7, miktar_ondalik = 7"
                               << false << "1.234,50 |1.234,50 "
                               << "-1.234,50 |-1.234,50 ";
    QTest::newRow("-1 and 3") << ""
                              << "update tanimlar set para_ondalik = -1, miktar_ondalik = 3" << true
                              << "1.234,500|1.234,500"
                              << "-1.234,500 |-1.234,500 ";
    QTest::newRow("quantities 0") << ""
                                  << "update tanimlar set para_ondalik = 6, miktar_ondalik = 0"
                                  << true << "1.234,500000 |1.234,500000 "
                                  << "-1.235 |-1.235";
    QTest::newRow("1") << ""
                       << "update tanimlar set para_ondalik = 1, miktar_ondalik = 1" << true
                       << "1.234,5 |1.234,5 "
                       << "-1.234,5 |-1.234,5 ";
    // A null value and a missing settings row behave like 0: the numbers round to "1.235", with a
    // trailing space only on the display side.
    QTest::newRow("empty values read as 0")
        << ""
        << "update tanimlar set para_ondalik = null, miktar_ondalik = null" << true
        << "1.235 |1.235"
        << "-1.235 |-1.235";
    QTest::newRow("no TANIMLAR row") << ""
                                     << "delete from tanimlar" << true << "1.235 |1.235"
                                     << "-1.235 |-1.235";
}

// Each row builds its own module, so the start-up formats are what the first apply changes. The
// optional before settings set up a prior state.
void TestCompanyModule::formats()
{
    QFETCH(QString, before);
    QFETCH(QString, settings);
    QFETCH(bool, changes);
    QFETCH(QString, money);
    QFETCH(QString, quantity);

    CompanyModule m; // a module as start-up makes it
    m.connect(m_inst->companyDatabase(), m_ctx->dbSettings);
    // Tbl_Tanimlar is closed before the update and reopened after it, so applyFormats reads the
    // new row rather than the values read earlier.
    auto apply = [&m](const QString& sql) {
        m.Tbl_Tanimlar.close();
        Query::exec(m.Tr_Edit1, sql);
        m.Tbl_Tanimlar.open();
        m.applyFormats();
    };
    if (!before.isEmpty())
        apply(before);
    // Snapshots are taken after any before settings, so they describe the state that the settings
    // under test must keep or change.
    const FormatState paraBefore = stateOf(m.para_ondalik_format);
    const FormatState miktarBefore = stateOf(m.miktar_ondalik_format);
    const FormatState paraListBefore = stateOf(m.para_liste_format);
    const FormatState miktarListBefore = stateOf(m.miktar_liste_format);
    // The spies start only now, so signals caused by the before settings are not counted.
    QSignalSpy paraChanged(&m.para_ondalik_format, &FormatItem::changed);
    QSignalSpy listChanged(&m.miktar_liste_format, &FormatItem::changed);
    apply(settings);

    QCOMPARE(m.para_ondalik_format.display(1234.5) + "|" + m.para_ondalik_format.edit(1234.5),
             money);
    QCOMPARE(m.miktar_ondalik_format.display(-1234.5) + "|" + m.miktar_ondalik_format.edit(-1234.5),
             quantity);
    // The list items take the display and edit formats, never the decimals.
    QCOMPARE(m.para_liste_format.display(1234.5) + "|" + m.para_liste_format.edit(1234.5), money);
    QCOMPARE(m.miktar_liste_format.display(-1234.5) + "|" + m.miktar_liste_format.edit(-1234.5),
             quantity);
    // The list items keep their own decimals whatever the settings say.
    QCOMPARE(m.para_liste_format.decimals(), paraListBefore.decimals);
    QCOMPARE(m.miktar_liste_format.decimals(), miktarListBefore.decimals);
    // Rejected settings must leave both items untouched and silent. Accepted settings must make
    // the quantity list item signal exactly once.
    if (!changes) {
        QVERIFY(stateOf(m.para_ondalik_format) == paraBefore);
        QVERIFY(stateOf(m.miktar_ondalik_format) == miktarBefore);
        QCOMPARE(paraChanged.count(), 0);
        QCOMPARE(listChanged.count(), 0);
    } else {
        QCOMPARE(listChanged.count(), 1);
    }
    // Undoes the settings update, including the deleted row, so the next data row and later tests
    // read the installation's original settings row.
    m.Tr_Edit1.rollback(); // its open work would be committed at the end
    m.disconnect();
}

// A failed connect must throw DbError and leave the module detached. The same module must then
// connect normally once it is given the right file.
void TestCompanyModule::unreachableDatabase()
{
    CompanyModule m;
    QVERIFY_EXCEPTION_THROWN(
        m.connect(InstallPaths::join(m_inst->dataDir(), QStringLiteral("YOK.FDB")),
                  m_ctx->dbSettings),
        db::DbError);
    QVERIFY(!m.IBDatabase.isAttached());
    m.connect(m_inst->companyDatabase(), m_ctx->dbSettings); // corrected, tried again
    QVERIFY(m.IBDatabase.isAttached());
}

// Work left open in Tr_Edit, Tr_List or Tr_Edit1 must be committed when the module ends, and work
// in tr or tr_Alim rolled back. byDestruction checks the same through the destructor alone.
void TestCompanyModule::openWorkAtTheEnd_data()
{
    QTest::addColumn<QString>("transaction");
    QTest::addColumn<bool>("byDestruction"); // the end of the program rather than disconnect()
    QTest::addColumn<bool>("kept");

    QTest::newRow("Tr_Edit commits") << "Tr_Edit" << false << true;
    QTest::newRow("Tr_List commits") << "Tr_List" << false << true;
    QTest::newRow("Tr_Edit1 commits") << "Tr_Edit1" << false << true;
    QTest::newRow("tr rolls back") << "tr" << false << false;
    QTest::newRow("tr_Alim rolls back") << "tr_Alim" << false << false;
    QTest::newRow("Tr_Edit commits at the end") << "Tr_Edit" << true << true;
    QTest::newRow("tr rolls back at the end") << "tr" << true << false;
}

void TestCompanyModule::openWorkAtTheEnd()
{
    QFETCH(QString, transaction);
    QFETCH(bool, byDestruction);
    QFETCH(bool, kept);

    // The data tag makes the name unique to the row. Rows committed by earlier data rows therefore
    // never enter this row's count.
    const QString name = QStringLiteral("Açık iş %1").arg(QTest::currentDataTag());
    {
        // The module lives only in this block. Its end, through disconnect or through destruction,
        // comes before the reader connects.
        auto m = std::make_unique<CompanyModule>();
        m->connect(m_inst->companyDatabase(), m_ctx->dbSettings);
        // Posted through a shared dataset of that transaction, never committed.
        Dataset& d = m->Tbl_Santiye;
        // Tbl_Santiye is moved to the transaction under test. The module is discarded afterwards,
        // so it is not moved back.
        d.setTransaction(transactionOf(*m, transaction));
        d.open();
        d.append();
        d.setValue(QStringLiteral("SANTIYE_ADI"), name);
        d.post();
        if (!byDestruction)
            m->disconnect();
    }
    // A separate module and connection, so it sees only work that the first module committed.
    CompanyModule reader;
    reader.connect(m_inst->companyDatabase(), m_ctx->dbSettings);
    const int rows = Query::scalar(reader.tr_Alim,
                                   QStringLiteral("select count(*) from santiye "
                                                  "where santiye_adi = :n"),
                                   {{QStringLiteral("n"), name}})
                         .toInt();
    // One row if the transaction committed its open work, none if it rolled it back.
    QCOMPARE(rows, kept ? 1 : 0);
}

QTEST_GUILESS_MAIN(TestCompanyModule)
#include "tst_companymodule.moc"

/*
 * Builds the shared datasets of the company database, binds each to one of five transactions and
 * gives each its statements, then ties the maintenance parts list to the current maintenance
 * record. connect and disconnect frame a session: disconnect closes every dataset that datasets()
 * returns before detaching, and connect always disconnects first. The four format items start with
 * fixed decimals. applyFormats resets them from the current Tbl_Tanimlar row, which is read only
 * when that dataset is open and has a current row.
 */
#include "data/CompanyModule.h"

#include "db/DbError.h"

namespace data {

namespace {

using End = db::Transaction::EndAction;

// An editable dataset over one table: its insert, update, delete and refresh
// statements are built at open from the select's columns of that table.
void editable(db::Dataset& d, const QString& select, const QString& table, const QString& generator)
{
    // The generator names the sequence that new rows take their key from; each table here has its
    // own.
    d.setSelectSql(select);
    d.setUpdateTable(table);
    d.setGenerator(generator);
}

// Purchases with the station and tanker names.
const char* const kAlimSelect = "select\n"
                                "    akaryakit_alim.*,\n"
                                "    akaryakit_cari.adi,\n"
                                "    akaryakit_tankerler.tankeradi\n"
                                "from akaryakit_alim\n"
                                "   left join akaryakit_cari on (akaryakit_alim.alindigiyer = "
                                "akaryakit_cari.id)\n"
                                "   left join akaryakit_tankerler on (akaryakit_alim.dokulentanker "
                                "= akaryakit_tankerler.id)\n";

// Issues with the tanker, site, subcontractor and station names and the vehicle's owner.
const char* const kCikisSelect =
    "select\n"
    "    akaryakit_cikis.*,\n"
    "    akaryakit_tankerler.tankeradi,\n"
    "    santiye.santiye_adi,\n"
    "    taseron.taseron_adi,\n"
    "    AKARYAKIT_ARACLAR.ARACSAHIBI,\n"
    "    akaryakit_cari.adi\n"
    "from akaryakit_cikis\n"
    "   LEFT join akaryakit_tankerler on (akaryakit_cikis.cikisyapilantanker = "
    "akaryakit_tankerler.id)\n"
    "   LEFT join akaryakit_cari on (akaryakit_cikis.alinancari = akaryakit_cari.id)\n"
    "   LEFT join santiye on (akaryakit_cikis.santiye_id = santiye.id)\n"
    "   LEFT join taseron on (akaryakit_cikis.taseron_id = taseron.id)\n"
    "   LEFT join AKARYAKIT_ARACLAR on (akaryakit_cikis.ARACPLAKANO = AKARYAKIT_ARACLAR.PLAKANO)\n";

// Transfers with the source and target tanker names.
const char* const kAktarSelect =
    "select\n"
    "    tanker_aktarim.*,\n"
    "    akaryakit_tankerler.tankeradi as kaynak,\n"
    "    akaryakit_tankerler1.tankeradi as hedef\n"
    "from tanker_aktarim\n"
    "   left join akaryakit_tankerler on (tanker_aktarim.kaynak_tanker = "
    "akaryakit_tankerler.id)\n"
    "   left join akaryakit_tankerler akaryakit_tankerler1 on (tanker_aktarim.hedef_tanker = "
    "akaryakit_tankerler1.id)\n";

// Unlike the selects above, this text and the next end without a newline, so the clauses added to
// them begin with a space.
const char* const kBakimListeSelect = "SELECT SERVIS.*, servis_tanim.bakim_onarim FROM SERVIS "
                                      "LEFT join servis_tanim on (servis.servis_tanim_id = "
                                      "servis_tanim.id)";

// A part row whose part is not chosen yet is listed too, with an empty name: what the
// record saves is what its window shows.
const char* const kBakimParcaSelect =
    "SELECT SERVIS_PARCA.*,parcalar.parca_adi, (SELECT * FROM "
    "sp_parca_degisim(SERVIS_PARCA.plaka,SERVIS_PARCA.parca_id)) FROM SERVIS_PARCA left join "
    "parcalar on (servis_parca.parca_id = parcalar.id)";

// Turns one of the texts above into a QString, read as UTF-8.
QString sql(const char* text)
{
    return QString::fromUtf8(text);
}

} // namespace

// The three Commit transactions hold the datasets that write: Tr_Edit1 holds master data and
// settings, Tr_List the lists, and Tr_Edit the entry windows. tr and tr_Alim, which roll back, get
// no dataset here. Each dataset is bound to its transaction by pointer, so the transactions,
// declared earlier, are built first. Money formats start at 3 decimals and quantity formats at 0
// until applyFormats reads the settings.
CompanyModule::CompanyModule()
    : Tr_Edit(IBDatabase, End::Commit), Tr_List(IBDatabase, End::Commit),
      Tr_Edit1(IBDatabase, End::Commit), tr(IBDatabase, End::Rollback),
      tr_Alim(IBDatabase, End::Rollback), tblTankerler(&Tr_Edit1), tblAraclar(&Tr_Edit1),
      tblCariler(&Tr_Edit1), Tbl_Akaryakit_Turu(&Tr_Edit1), Tbl_Santiye(&Tr_Edit1),
      Tbl_Taseron(&Tr_Edit1), Tbl_Parcalar(&Tr_Edit1), Tbl_BakimTanim(&Tr_Edit1),
      Tbl_Tanimlar(&Tr_Edit1), tblAkaryakit_Alim(&Tr_List), tblAkaryakit_Cikis(&Tr_List),
      Tbl_Giris(&Tr_Edit), Tbl_Cikis(&Tr_Edit), Tbl_Tanker_Aktar(&Tr_Edit), Tbl_BakimEkle(&Tr_Edit),
      Tbl_Bakim_Parca(&Tr_Edit), Tbl_BakimListesi(&Tr_List), Tbl_BakimUyari(&Tr_List),
      Tbl_Sorgu(&Tr_List), para_ondalik_format(FormatItem::Kind::Editor, 3),
      miktar_ondalik_format(FormatItem::Kind::Editor, 0),
      para_liste_format(FormatItem::Kind::ListDisplay, 3),
      miktar_liste_format(FormatItem::Kind::ListDisplay, 0)
{
    // Master data and settings (Tr_Edit1).
    editable(tblTankerler, QStringLiteral("SELECT * FROM AKARYAKIT_TANKERLER order by tankeradi"),
             QStringLiteral("AKARYAKIT_TANKERLER"), QStringLiteral("GEN_AKARYAKIT_TANKERLER_ID"));
    editable(tblAraclar, QStringLiteral("SELECT * FROM AKARYAKIT_ARACLAR"),
             QStringLiteral("AKARYAKIT_ARACLAR"), QStringLiteral("GEN_AKARYAKIT_ARACLAR_ID"));
    editable(tblCariler, QStringLiteral("SELECT * FROM AKARYAKIT_CARI"),
             QStringLiteral("AKARYAKIT_CARI"), QStringLiteral("GEN_AKARYAKIT_CARI_ID"));
    editable(Tbl_Akaryakit_Turu, QStringLiteral("SELECT * FROM AKARYAKIT_TURU"),
             QStringLiteral("AKARYAKIT_TURU"), QStringLiteral("GEN_AKARYAKIT_TURU_ID"));
    editable(Tbl_Santiye, QStringLiteral("SELECT * FROM santiye"), QStringLiteral("SANTIYE"),
             QStringLiteral("GEN_SANTIYE_ID"));
    editable(Tbl_Taseron, QStringLiteral("SELECT * FROM taseron"), QStringLiteral("TASERON"),
             QStringLiteral("GEN_TASERON_ID"));
    editable(Tbl_Parcalar, QStringLiteral("SELECT * FROM parcalar"), QStringLiteral("PARCALAR"),
             QStringLiteral("GEN_PARCALAR_ID"));
    editable(
        Tbl_BakimTanim,
        QStringLiteral("SELECT ID, BAKIM_ONARIM, PERIYODIK, KM_SAAT, ACIKLAMA FROM SERVIS_TANIM"),
        QStringLiteral("SERVIS_TANIM"), QStringLiteral("GEN_SERVIS_TANIM_ID"));
    // Tbl_Tanimlar also feeds setting(), which reads its current row for the decimal places.
    editable(Tbl_Tanimlar, QStringLiteral("select * from tanimlar"), QStringLiteral("TANIMLAR"),
             QStringLiteral("GEN_TANIMLAR_ID"));

    // Lists (Tr_List): read, re-read one row with its names, and deleted from.
    tblAkaryakit_Alim.setSelectSql(sql(kAlimSelect) +
                                   QStringLiteral("order by akaryakit_alim.tarih"));
    // The refresh re-reads one row by the key it had before (:OLD_ID), using the same joins, so a
    // re-read row brings its station and tanker names again.
    tblAkaryakit_Alim.setRefreshSql(sql(kAlimSelect) +
                                    QStringLiteral("where akaryakit_alim.id = :OLD_ID"));
    // Only a delete statement is given, so this list writes nothing but deletions; Tbl_Giris is
    // the editable dataset over the same table.
    tblAkaryakit_Alim.setDeleteSql(QStringLiteral("DELETE FROM AKARYAKIT_ALIM WHERE ID = :OLD_ID"));

    tblAkaryakit_Cikis.setSelectSql(sql(kCikisSelect) +
                                    QStringLiteral("order by akaryakit_cikis.tarih"));
    tblAkaryakit_Cikis.setRefreshSql(sql(kCikisSelect) +
                                     QStringLiteral("where akaryakit_cikis.id = :OLD_ID"));
    tblAkaryakit_Cikis.setDeleteSql(
        QStringLiteral("DELETE FROM AKARYAKIT_CIKIS WHERE ID = :OLD_ID"));

    Tbl_BakimListesi.setSelectSql(sql(kBakimListeSelect) + QStringLiteral(" ORDER BY ID"));
    Tbl_BakimListesi.setRefreshSql(sql(kBakimListeSelect) +
                                   QStringLiteral(" WHERE SERVIS.ID = :OLD_ID"));
    Tbl_BakimListesi.setDeleteSql(QStringLiteral("DELETE FROM SERVIS WHERE ID = :OLD_ID"));

    // SP_SERVIS is selected from like a table, and this dataset is given no write statements.
    Tbl_BakimUyari.setSelectSql(QStringLiteral("select * from SP_SERVIS"));
    // Tbl_Sorgu: the screens set its select before each use.

    // Entry windows (Tr_Edit).
    editable(Tbl_Giris, QStringLiteral("select * from akaryakit_alim"),
             QStringLiteral("AKARYAKIT_ALIM"), QStringLiteral("GEN_AKARYAKIT_ALIM_ID"));
    editable(Tbl_Cikis, QStringLiteral("select * from akaryakit_cikis"),
             QStringLiteral("AKARYAKIT_CIKIS"), QStringLiteral("GEN_AKARYAKIT_CIKIS_ID"));

    // The transfer window is editable over TANKER_AKTARIM yet selects the joined source and target
    // names as kaynak and hedef. The second join needs its own table alias because both names come
    // from AKARYAKIT_TANKERLER.
    editable(Tbl_Tanker_Aktar, sql(kAktarSelect) + QStringLiteral("order by tanker_aktarim.tarih"),
             QStringLiteral("TANKER_AKTARIM"), QStringLiteral("GEN_TANKER_AKTARIM_ID"));
    Tbl_Tanker_Aktar.setRefreshSql(sql(kAktarSelect) +
                                   QStringLiteral("where TANKER_AKTARIM.ID = :OLD_ID"));

    editable(Tbl_BakimEkle, QStringLiteral("SELECT * FROM SERVIS"), QStringLiteral("SERVIS"),
             QStringLiteral("GEN_SERVIS_ID"));
    Tbl_BakimEkle.setRefreshSql(QStringLiteral("SELECT * FROM SERVIS WHERE SERVIS.ID = :OLD_ID"));

    // The parts of the current maintenance record. Its refresh finds the row by its
    // own key alone: in a refresh ":id" would name the row's ID field, not the record.
    editable(Tbl_Bakim_Parca,
             sql(kBakimParcaSelect) + QStringLiteral(" where SERVIS_PARCA.servis_id=:id"),
             QStringLiteral("SERVIS_PARCA"), QStringLiteral("GEN_SERVIS_PARCA_ID"));
    Tbl_Bakim_Parca.setRefreshSql(sql(kBakimParcaSelect) +
                                  QStringLiteral(" where SERVIS_PARCA.ID = :OLD_ID"));

    // The parts list follows the current record: its parameter id is the record's
    // ID, and an open parts list is read again when the record changes.
    QObject::connect(&Tbl_BakimEkle, &db::Dataset::currentRowChanged, &Tbl_Bakim_Parca,
                     [this] { followBakimEkle(); });
}

CompanyModule::~CompanyModule() = default;

// Takes the record's ID, or an invalid QVariant when Tbl_BakimEkle has no current row, and returns
// early only when the parameter is alike in validity and equal to it. A change from no row to a
// row, or back, therefore always passes on. Example: moving from record 7 to record 9 sets id to 9
// and, if the parts list is open, closes and reopens it so it reads record 9's parts. Moving from
// 9 to 9 does nothing.
void CompanyModule::followBakimEkle()
{
    const QVariant id =
        Tbl_BakimEkle.currentRow() >= 0 ? Tbl_BakimEkle.value(QStringLiteral("ID")) : QVariant();
    const QVariant before = Tbl_Bakim_Parca.param(QStringLiteral("id"));
    if (before.isValid() == id.isValid() && before == id)
        return;
    Tbl_Bakim_Parca.setParam(QStringLiteral("id"), id);
    if (Tbl_Bakim_Parca.isOpen()) {
        Tbl_Bakim_Parca.close();
        Tbl_Bakim_Parca.open();
    }
}

// The order matches the member declarations. disconnect closes only what this list holds, so a new
// dataset member must be added here too, or disconnect will not close it.
QVector<db::Dataset*> CompanyModule::datasets()
{
    return {&tblTankerler,     &tblAraclar,        &tblCariler,         &Tbl_Akaryakit_Turu,
            &Tbl_Santiye,      &Tbl_Taseron,       &Tbl_Parcalar,       &Tbl_BakimTanim,
            &Tbl_Tanimlar,     &tblAkaryakit_Alim, &tblAkaryakit_Cikis, &Tbl_Giris,
            &Tbl_Cikis,        &Tbl_Tanker_Aktar,  &Tbl_BakimEkle,      &Tbl_Bakim_Parca,
            &Tbl_BakimListesi, &Tbl_BakimUyari,    &Tbl_Sorgu};
}

// Disconnecting first closes every dataset, so none is left open while attach switches the
// connection to the new database.
void CompanyModule::connect(const QString& databaseName, const DbSettings& settings)
{
    disconnect();
    db::ConnectionParams p;
    p.databaseName = databaseName;
    p.user = settings.dbUser();
    p.password = settings.dbPassword();
    IBDatabase.attach(p);
}

void CompanyModule::disconnect()
{
    // Closing drops rows still being edited; what was posted ends with its transaction.
    for (db::Dataset* d : datasets())
        d->close();
    // Checked so that a disconnect with nothing attached, such as on connect's first call, does
    // not call detach.
    if (IBDatabase.isAttached())
        IBDatabase.detach();
}

// Example: a PARA_ONDALIK of 2 returns 2; an empty PARA_ONDALIK, or a closed Tbl_Tanimlar, returns
// 0.
int CompanyModule::setting(const QString& column) const
{
    if (!Tbl_Tanimlar.isOpen() || Tbl_Tanimlar.currentRow() < 0)
        return 0;
    const QVariant v = Tbl_Tanimlar.value(column);
    return v.isNull() ? 0 : v.toInt();
}

// Editor items take the decimals and both format strings from decimalFormats. When it yields
// nothing for the setting, the item keeps what it had, such as its starting 3 or 0 decimals.
void CompanyModule::applyEditor(FormatItem& item, int setting)
{
    if (const auto f = decimalFormats(setting))
        item.set(f->decimals, f->displayFormat, f->editFormat);
}

// Unlike applyEditor, list items keep their own decimals and take only the display and edit
// formats.
void CompanyModule::applyList(FormatItem& item, int setting)
{
    if (const auto f = decimalFormats(setting))
        item.set(item.decimals(), f->displayFormat, f->editFormat);
}

void CompanyModule::Para_Ondalik()
{
    applyEditor(para_ondalik_format, setting(QStringLiteral("PARA_ONDALIK")));
}

void CompanyModule::Miktar_Ondalik()
{
    applyEditor(miktar_ondalik_format, setting(QStringLiteral("MIKTAR_ONDALIK")));
}

void CompanyModule::para_liste()
{
    applyList(para_liste_format, setting(QStringLiteral("PARA_ONDALIK")));
}

void CompanyModule::miktar_liste()
{
    applyList(miktar_liste_format, setting(QStringLiteral("MIKTAR_ONDALIK")));
}

// Needs Tbl_Tanimlar open with a current row; otherwise every setting reads 0 and the items get
// whatever decimalFormats gives for 0.
void CompanyModule::applyFormats()
{
    Para_Ondalik();
    Miktar_Ondalik();
    para_liste();
    miktar_liste();
}

} // namespace data

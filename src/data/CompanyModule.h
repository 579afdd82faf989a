#pragma once

#include <QString>
#include <QVector>

#include "data/DbSettings.h"
#include "data/FormatItem.h"
#include "db/Database.h"
#include "db/Dataset.h"
#include "db/Transaction.h"

namespace data {

// TFrm_DataModule: everything more than one screen needs of the open company:
// the connection, the five transactions, the shared datasets and the four number
// format items. Members carry the names the rest of the program knows them by and
// are declared in the order they are built (datasets end before their transaction,
// transactions before the connection). Not a QObject, so that its transaction `tr`
// never meets Qt's translation function of the same name.
class CompanyModule
{
public:
    CompanyModule();
    ~CompanyModule();
    CompanyModule(const CompanyModule&) = delete;
    CompanyModule& operator=(const CompanyModule&) = delete;

    // Closes the connection and opens the company database under the given name
    // (a path or "host:/path") with the user and password of Db_Ayar.ini. Throws db::DbError.
    void connect(const QString& databaseName, const DbSettings& settings);
    // Closes every dataset and the connection; open work ends as each transaction says.
    void disconnect();

    // Every shared dataset, in the order of the members below.
    QVector<db::Dataset*> datasets();

    // Apply the settings row of Tbl_Tanimlar (current row; none reads as 0) to the items.
    void Para_Ondalik();
    void Miktar_Ondalik();
    void para_liste();
    void miktar_liste();
    // The four above, in this order.
    void applyFormats();

    db::Database IBDatabase;

    db::Transaction Tr_Edit;  // entry windows; open work committed at the end
    db::Transaction Tr_List;  // lists and look-ups; committed
    db::Transaction Tr_Edit1; // master data and settings; committed
    db::Transaction tr;       // report screens; rolled back
    db::Transaction tr_Alim;  // the screens' own choice lists; rolled back

    db::Dataset tblTankerler;
    db::Dataset tblAraclar;
    db::Dataset tblCariler;
    db::Dataset Tbl_Akaryakit_Turu;
    db::Dataset Tbl_Santiye;
    db::Dataset Tbl_Taseron;
    db::Dataset Tbl_Parcalar;
    db::Dataset Tbl_BakimTanim;
    db::Dataset Tbl_Tanimlar;
    db::Dataset tblAkaryakit_Alim;
    db::Dataset tblAkaryakit_Cikis;
    db::Dataset Tbl_Giris;
    db::Dataset Tbl_Cikis;
    db::Dataset Tbl_Tanker_Aktar;
    db::Dataset Tbl_BakimEkle;
    // The parts of the current Tbl_BakimEkle record: its parameter id follows the
    // record's ID, and an open parts list is read again when the current record changes.
    db::Dataset Tbl_Bakim_Parca;
    db::Dataset Tbl_BakimListesi;
    db::Dataset Tbl_BakimUyari;
    db::Dataset Tbl_Sorgu;

    FormatItem para_ondalik_format;   // money editors: 3 decimals until the settings apply
    FormatItem miktar_ondalik_format; // quantity editors: 0 decimals
    FormatItem para_liste_format;     // money list display
    FormatItem miktar_liste_format;   // quantity list display

private:
    void followBakimEkle();
    // A column of the current Tbl_Tanimlar row as a whole number; 0 when there is
    // no row or the value is empty.
    int setting(const QString& column) const;
    static void applyEditor(FormatItem& item, int setting);
    static void applyList(FormatItem& item, int setting);
};

} // namespace data

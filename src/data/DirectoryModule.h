#pragma once

#include "data/DbSettings.h"
#include "data/InstallPaths.h"
#include "db/Database.h"
#include "db/Dataset.h"
#include "db/Transaction.h"

namespace data {

// TFrm_DataModule_Firma: the directory database FIRMA.FDB (companies and users).
// Members carry the names the rest of the program knows them by. Declared in the
// order they are built; they end in reverse, datasets before their transaction.
class DirectoryModule
{
public:
    DirectoryModule();
    ~DirectoryModule();
    DirectoryModule(const DirectoryModule&) = delete;
    DirectoryModule& operator=(const DirectoryModule&) = delete;

    // Closes the connection, sets it to <database folder>/FIRMA.FDB and opens it
    // with the user and password of Db_Ayar.ini. Throws db::DbError.
    void connect(const InstallPaths& paths, const DbSettings& settings);
    void disconnect();

    db::Database IBDatabase;
    // write, nowait, read committed, rec_version; open work is committed at its end.
    db::Transaction IBTransaction;
    db::Dataset Tbl_Firma_Tanim;  // editable, GEN_FIRMA_TANIM_ID (company screen)
    db::Dataset Tbl_Kullanici;    // editable, GEN_FIRMA_TANIM_ID (user screen)
    db::Dataset Tbl_Firmalar;     // read-only company list of the login
    db::Dataset Tbl_Kullanicilar; // read-only user list of the login
};

} // namespace data

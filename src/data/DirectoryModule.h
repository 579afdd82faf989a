#pragma once

#include <QVariant>

#include "data/DbSettings.h"
#include "data/InstallPaths.h"
#include "db/Database.h"
#include "db/Dataset.h"
#include "db/Transaction.h"

namespace data {

// What a user may do, from the flags of the user's KULLANICI row ("True" or "False").
// Rows from before the flags were read carry them empty, and such users could do
// everything: an empty EKLE, SIL, DEGISTIR or INCELE allows. Only "True" makes an
// administrator, and an administrator may do everything.
struct UserRights
{
    enum Right
    {
        Ekle,     // add records
        Sil,      // delete records
        Degistir, // change records
        Incele,   // open the lists and reports
        Yonetici  // users, companies; everything else too
    };

    bool ekle = true;
    bool sil = true;
    bool degistir = true;
    bool incele = true;
    bool yonetici = true;

    bool may(Right right) const;

    // The rights of a KULLANICI row by its flag values.
    static UserRights fromFlags(const QVariant& ekle, const QVariant& sil, const QVariant& degistir,
                                const QVariant& incele, const QVariant& yonetici);
    // Of the current row of a dataset over KULLANICI.
    static UserRights ofCurrentRow(const db::Dataset& users);
    // An empty flag allows; "False" (in any letter case) does not.
    static bool allows(const QVariant& flag);
    // Only "True" (in any letter case) is set.
    static bool isSet(const QVariant& flag);
    static QString flagText(bool on)
    {
        return on ? QStringLiteral("True") : QStringLiteral("False");
    }
};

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

    // The user of this run, set at login. Until a login sets it everything is allowed:
    // the set-up tool and tests build screens without one.
    const UserRights& rights() const { return m_rights; }
    QVariant userId() const { return m_userId; }
    // Takes userId as the user of the run: when no user of the installation is an
    // administrator (an installation from before the flags were read), the first user
    // becomes one and that is committed; then the user's rights are read. Throws db::DbError.
    void logIn(const QVariant& userId);
    // Reads the logged-in user's rights again (after the user screen changed them).
    void reloadRights();
    // The administrators other than the user with key exceptId, as the directory
    // transaction sees KULLANICI (its own work not yet committed included).
    int otherAdministrators(const QVariant& exceptId);

    db::Database IBDatabase;
    // write, nowait, read committed, rec_version; open work is committed at its end.
    db::Transaction IBTransaction;
    db::Dataset Tbl_Firma_Tanim;  // editable, GEN_FIRMA_TANIM_ID (company screen)
    db::Dataset Tbl_Kullanici;    // editable, GEN_FIRMA_TANIM_ID (user screen)
    db::Dataset Tbl_Firmalar;     // read-only company list of the login
    db::Dataset Tbl_Kullanicilar; // read-only user list of the login

private:
    UserRights readRights(const QVariant& userId);

    UserRights m_rights;
    QVariant m_userId;
};

} // namespace data

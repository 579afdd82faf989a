/*
 * Connects to the directory database, sets up its four datasets on one commit transaction, and
 * keeps the logged-in user's rights. logIn first promotes a user to administrator when none
 * exists, then reads the user's rights. reloadRights repeats that read for the same user, and
 * disconnect resets both the rights and the user. UserRights turns KULLANICI's text flags into
 * booleans, allowing unless a flag says otherwise.
 */
#include "data/DirectoryModule.h"

#include "db/Query.h"

namespace data {

DirectoryModule::DirectoryModule()
    : IBTransaction(IBDatabase, db::Transaction::EndAction::Commit),
      Tbl_Firma_Tanim(&IBTransaction), Tbl_Kullanici(&IBTransaction), Tbl_Firmalar(&IBTransaction),
      Tbl_Kullanicilar(&IBTransaction)
{
    // Companies and users draw their keys from one shared generator.
    Tbl_Firma_Tanim.setSelectSql(QStringLiteral("SELECT * FROM FIRMA_TANIM"));
    Tbl_Firma_Tanim.setUpdateTable(QStringLiteral("FIRMA_TANIM"));
    Tbl_Firma_Tanim.setGenerator(QStringLiteral("GEN_FIRMA_TANIM_ID"));

    Tbl_Kullanici.setSelectSql(QStringLiteral("select * from kullanici"));
    Tbl_Kullanici.setUpdateTable(QStringLiteral("KULLANICI"));
    Tbl_Kullanici.setGenerator(QStringLiteral("GEN_FIRMA_TANIM_ID"));

    // These two get no update table or generator, unlike the two above.
    Tbl_Firmalar.setSelectSql(QStringLiteral("SELECT * FROM FIRMA_TANIM"));
    Tbl_Kullanicilar.setSelectSql(QStringLiteral("select * from kullanici"));
}

DirectoryModule::~DirectoryModule() = default;

void DirectoryModule::connect(const InstallPaths& paths, const DbSettings& settings)
{
    // Always disconnects first, which also forgets the logged-in user.
    disconnect();
    db::ConnectionParams p;
    p.databaseName = paths.directoryDatabase();
    p.user = settings.dbUser();
    p.password = settings.dbPassword();
    IBDatabase.attach(p);
}

bool UserRights::allows(const QVariant& flag)
{
    // Compared after trimming, without regard to letter case. Example: "" and "True" allow, while
    // " FALSE " does not.
    return flag.toString().trimmed().compare(QLatin1String("False"), Qt::CaseInsensitive) != 0;
}

bool UserRights::isSet(const QVariant& flag)
{
    return flag.toString().trimmed().compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
}

bool UserRights::may(Right right) const
{
    // An administrator passes every right. Otherwise Yonetici is refused, since only the yonetici
    // flag grants it, and the return after the switch covers values outside the enum.
    if (yonetici)
        return true;
    switch (right) {
    case Ekle:
        return ekle;
    case Sil:
        return sil;
    case Degistir:
        return degistir;
    case Incele:
        return incele;
    case Yonetici:
        return false;
    }
    return false;
}

UserRights UserRights::fromFlags(const QVariant& ekle, const QVariant& sil,
                                 const QVariant& degistir, const QVariant& incele,
                                 const QVariant& yonetici)
{
    UserRights r;
    r.ekle = allows(ekle);
    r.sil = allows(sil);
    r.degistir = allows(degistir);
    r.incele = allows(incele);
    r.yonetici = isSet(yonetici);
    return r;
}

UserRights UserRights::ofCurrentRow(const db::Dataset& users)
{
    return fromFlags(users.value(QStringLiteral("EKLE")), users.value(QStringLiteral("SIL")),
                     users.value(QStringLiteral("DEGISTIR")), users.value(QStringLiteral("INCELE")),
                     users.value(QStringLiteral("YONETICI")));
}

void DirectoryModule::logIn(const QVariant& userId)
{
    // An installation that has never had an administrator gets one: its first user.
    if (otherAdministrators(QVariant()) == 0) {
        // Both steps run in IBTransaction; commitRetaining makes the promotion lasting while the
        // transaction stays in use.
        db::Query first(IBTransaction,
                        QStringLiteral("UPDATE KULLANICI SET YONETICI = 'True' "
                                       "WHERE ID = (SELECT MIN(ID) FROM KULLANICI)"));
        first.execute();
        IBTransaction.commitRetaining();
    }
    m_rights = readRights(userId);
    // The user is stored only after the rights were read, so a failing read leaves the earlier
    // user and rights in place.
    m_userId = userId;
}

void DirectoryModule::reloadRights()
{
    // Does nothing before a login, when no user is stored.
    if (!m_userId.isNull())
        m_rights = readRights(m_userId);
}

UserRights DirectoryModule::readRights(const QVariant& userId)
{
    db::Query q(IBTransaction,
                QStringLiteral("SELECT EKLE, SIL, DEGISTIR, INCELE, YONETICI FROM KULLANICI "
                               "WHERE ID = :ID"));
    q.setParam(QStringLiteral("ID"), userId);
    q.execute();
    UserRights rights;
    if (q.next()) {
        rights = UserRights::fromFlags(q.value(0), q.value(1), q.value(2), q.value(3), q.value(4));
    } else {
        // A user deleted under the run keeps nothing.
        rights.ekle = rights.sil = rights.degistir = rights.incele = rights.yonetici = false;
    }
    q.close();
    return rights;
}

int DirectoryModule::otherAdministrators(const QVariant& exceptId)
{
    db::Query q(IBTransaction, QStringLiteral("SELECT COUNT(*) FROM KULLANICI "
                                              "WHERE UPPER(TRIM(YONETICI)) = 'TRUE' "
                                              "AND ID <> :ID"));
    // Keys come from the generator and are positive.
    q.setParam(QStringLiteral("ID"), exceptId.isNull() ? QVariant(-1) : exceptId);
    q.execute();
    const int count = q.next() ? q.value(0).toInt() : 0;
    q.close();
    return count;
}

void DirectoryModule::disconnect()
{
    for (db::Dataset* d : {&Tbl_Firma_Tanim, &Tbl_Kullanici, &Tbl_Firmalar, &Tbl_Kullanicilar})
        d->close();
    if (IBDatabase.isAttached())
        IBDatabase.detach();
    // A default UserRights allows everything, so after disconnect the module is back to its state
    // before a login.
    m_rights = UserRights();
    m_userId = QVariant();
}

} // namespace data

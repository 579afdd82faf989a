#include "data/DirectoryModule.h"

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

    Tbl_Firmalar.setSelectSql(QStringLiteral("SELECT * FROM FIRMA_TANIM"));
    Tbl_Kullanicilar.setSelectSql(QStringLiteral("select * from kullanici"));
}

DirectoryModule::~DirectoryModule() = default;

void DirectoryModule::connect(const InstallPaths& paths, const DbSettings& settings)
{
    disconnect();
    db::ConnectionParams p;
    p.databaseName = paths.directoryDatabase();
    p.user = settings.dbUser();
    p.password = settings.dbPassword();
    IBDatabase.attach(p);
}

void DirectoryModule::disconnect()
{
    for (db::Dataset* d : {&Tbl_Firma_Tanim, &Tbl_Kullanici, &Tbl_Firmalar, &Tbl_Kullanicilar})
        d->close();
    if (IBDatabase.isAttached())
        IBDatabase.detach();
}

} // namespace data

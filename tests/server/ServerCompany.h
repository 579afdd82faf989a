#pragma once

// A company database made on the test server (CTest starts it), in a temporary folder
// the server process may open, and the settings file that holds the server's password:
// what the tests of several office PCs on one company share.

#include <QFile>
#include <QString>

#include <memory>

#include "data/DbSettings.h"
#include "data/Schema.h"
#include "db/Database.h"
#include "support/TempDb.h"

namespace servertest {

struct ServerCompany
{
    testsupport::TempFolder dir;
    QString name; // the database as the program names it: server:path
    std::unique_ptr<data::DbSettings> settings;

    // Makes the database under fileName; an empty text, or why it could not.
    QString make(const QString& fileName)
    {
        const QString server = qEnvironmentVariable("VEK_FB_SERVER");
        if (server.isEmpty())
            return QStringLiteral("VEK_FB_SERVER is not set: run through CTest, which starts "
                                  "the server");
        // The server process opens the file itself: the folder must be open to it.
        QFile::setPermissions(dir.root(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                              QFile::ReadOther | QFile::WriteOther |
                                              QFile::ExeOther);
        name = server + QLatin1Char(':') + dir.path(fileName);
        settings = std::make_unique<data::DbSettings>(dir.path(QStringLiteral("Db_Ayar.ini")));
        settings->setValue(data::DbSetting::DbPassword, qEnvironmentVariable("VEK_FB_PASSWORD"));
        db::Database db;
        data::createCompanyDatabase(db, params());
        return QString();
    }

    db::ConnectionParams params() const
    {
        db::ConnectionParams p;
        p.databaseName = name;
        p.password = settings->dbPassword();
        return p;
    }
};

} // namespace servertest

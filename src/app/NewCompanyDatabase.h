#pragma once

#include <QDateTime>
#include <QSet>
#include <QString>

#include "data/DbSettings.h"
#include "data/InstallPaths.h"

namespace app {

// The database of a new company, named after the moment it is added
// ("2025_09_07_05.FDB"). In a local database folder it is a copy of the empty
// template Bos_Data/DATA.FDB; on a Firebird server, whose files cannot be copied
// from here, the server creates it from the same schema the template was made of.
// An existing database is never overwritten: when the name is taken, "_2", "_3",
// ... is added to it.
class NewCompanyDatabase
{
public:
    NewCompanyDatabase(const data::InstallPaths& paths, const data::DbSettings& settings);

    // Names (DATA_YOL) already given to companies; they are not given again even
    // where no file of that name exists.
    void setTakenNames(const QStringList& names);

    // Makes the database. False with a Turkish reason in error() when it could not be
    // made; nothing is left behind then.
    bool create(const QDateTime& moment);
    // Removes the database create() made, for a company that could not be saved after all.
    void discard();

    const QString& dataYol() const { return m_dataYol; }
    const QString& file() const { return m_file; }
    const QString& error() const { return m_error; }

private:
    QString target(const QString& name) const; // <folder>/<name>.FDB
    bool isTaken(const QString& name);
    bool templateIsWhole(); // upgrades an older template; false with the reason in m_error
    bool copyTemplate(const QString& name);
    bool createOnServer(const QString& name);

    data::InstallPaths m_paths;
    data::DbSettings m_settings;
    QSet<QString> m_taken; // upper case
    QString m_dataYol;
    QString m_file;
    QString m_error;
};

} // namespace app

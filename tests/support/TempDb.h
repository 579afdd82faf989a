#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantList>
#include <QVector>

#include "db/Database.h"

namespace testsupport {

// A temporary folder for embedded databases; removed with the object.
class TempFolder
{
public:
    TempFolder();
    QString path(const QString& fileName) const;
    QString root() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
};

// Every file below root (hidden ones too), as paths relative to it, sorted.
QStringList filesUnder(const QString& root);

// Connection parameters for an embedded database file in the folder.
db::ConnectionParams embeddedParams(const QString& file);

// The rows of a select as a connection of its own sees them: committed work only.
QVector<QVariantList> committedRows(const db::ConnectionParams& params, const QString& sql);

// Runs a statement on a connection of its own and commits it, as another user's program
// would.
void commitElsewhere(const db::ConnectionParams& params, const QString& sql);

} // namespace testsupport

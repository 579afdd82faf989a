/*
 * Helpers for tests that use real embedded databases: a temporary folder removed with its object,
 * connection parameters for a database file, and a recursive listing of files. committedRows and
 * commitElsewhere each attach a separate connection, run one statement in a transaction of their
 * own, commit and detach. Because of that, they see or leave only committed work, as a second
 * program would, whatever the caller's own connection holds open.
 */
#include "support/TempDb.h"

#include <QDir>
#include <QDirIterator>

#include "db/Query.h"
#include "db/Transaction.h"

namespace testsupport {

QStringList filesUnder(const QString& root)
{
    QStringList out;
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        out << QDir(root).relativeFilePath(it.next());
    // Sorting makes the list independent of the order the iterator walks the tree in, so two
    // listings of equal folders compare equal.
    out.sort();
    return out;
}

TempFolder::TempFolder() : m_dir(QDir::tempPath() + QStringLiteral("/vek-test-XXXXXX"))
{
}

QString TempFolder::path(const QString& fileName) const
{
    return m_dir.filePath(fileName);
}

db::ConnectionParams embeddedParams(const QString& file)
{
    db::ConnectionParams p;
    p.databaseName = file;
    p.user = QStringLiteral("SYSDBA");
    p.password = QStringLiteral("masterkey");
    return p;
}

QVector<QVariantList> committedRows(const db::ConnectionParams& params, const QString& sql)
{
    db::Database other;
    other.attach(params);
    QVector<QVariantList> rows;
    {
        // The inner scope ends the query and transaction before detach, so nothing still uses the
        // connection when it goes.
        db::Transaction t(other);
        db::Query q(t, sql);
        q.execute();
        while (q.next()) {
            QVariantList row;
            for (int c = 0; c < q.fieldCount(); ++c)
                row << q.value(c);
            rows << row;
        }
        q.close();
        t.commit();
    }
    other.detach();
    return rows;
}

void commitElsewhere(const db::ConnectionParams& params, const QString& sql)
{
    db::Database other;
    other.attach(params);
    {
        db::Transaction t(other);
        db::Query q(t, sql);
        q.execute();
        t.commit();
    }
    other.detach();
}

} // namespace testsupport

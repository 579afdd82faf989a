/*
 * Keeps the report folder stocked with the templates compiled into the program's resources.
 * shipped() reads a resource copy. writeIfMissing() writes it into the folder when the file is
 * absent or, on request, when the file's SHA-256 matches a sum listed for that name.
 * templatePath() does this before handing back a path, and writeMissing() does it for every
 * shipped name.
 */
#include "printing/ReportFiles.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>

#include "data/InstallPaths.h"

// Q_INIT_RESOURCE has to be called outside any namespace.
static void initTemplateResources()
{
    // The static local runs the lambda only on the first call, so the resources are registered
    // once however often shipped() is called.
    static const bool done = [] {
        Q_INIT_RESOURCE(templates);
        return true;
    }();
    Q_UNUSED(done);
}

namespace printing {

namespace {

// SHA-256 of the copies earlier versions of the program shipped, by name: a file in the
// report folder equal to one of them is the program's own copy, never changed by the
// user, and the newer copy replaces it.
const QHash<QString, QStringList>& earlierCopies()
{
    static const QHash<QString, QStringList> sums{
        {QStringLiteral("1.fr3"),
         {QStringLiteral("70b0e279959ffa895c0810a4816f563bbc047de6ed5cd33e399944b0fa271ad8")}},
        {QStringLiteral("Fis.fr3"),
         {QStringLiteral("36ebaf159b6f64fcfe1077c3277f3961ee0a4b8f8c65aa337a24a34823025812")}},
        {QStringLiteral("2.fr3"),
         {QStringLiteral("a335b0b32bb38c9055ab45623b8d6cfa656c0423dd36347320f211bb3b26eb4a")}},
    };
    return sums;
}

} // namespace

bool ReportFiles::isEarlierShippedCopy(const QString& path, const QString& name)
{
    // A name with no listed sums is never an earlier copy, and the file is not even opened.
    const QStringList sums = earlierCopies().value(name);
    if (sums.isEmpty())
        return false;
    QFile file(path);
    // An unreadable file counts as one the user changed, so it is kept.
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        return false;
    // toHex() gives lowercase hex, the same form as the listed sums.
    return sums.contains(QString::fromLatin1(hash.result().toHex()));
}

QStringList ReportFiles::shippedNames()
{
    return {QStringLiteral("1.fr3"), QStringLiteral("2.fr3"), QStringLiteral("Fis.fr3")};
}

QByteArray ReportFiles::shipped(const QString& name)
{
    initTemplateResources();
    // Only listed names reach the resource path, so no other resource can be read through this
    // call.
    if (!shippedNames().contains(name))
        return {};
    QFile file(QStringLiteral(":/rapor/") + name);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

QString ReportFiles::templatePath(const data::InstallPaths& paths, const QString& name)
{
    // Errors are dropped here because the path comes back either way; an unchanged earlier copy is
    // replaced.
    writeIfMissing(paths.reportDir(), name, nullptr, true);
    return data::InstallPaths::join(paths.reportDir(), name);
}

bool ReportFiles::writeIfMissing(const QString& reportDir, const QString& name, QString* error,
                                 bool replaceEarlierCopy)
{
    const QString path = data::InstallPaths::join(reportDir, name);
    // An existing file is kept unless the caller asked for replacement and its bytes match an
    // earlier shipped copy.
    if (QFileInfo::exists(path) && !(replaceEarlierCopy && isEarlierShippedCopy(path, name)))
        return true;
    const QByteArray bytes = shipped(name);
    if (bytes.isEmpty())
        return true; // nothing shipped under that name: the engine reports the missing file
    auto fail = [&](const QString& reason) {
        if (error)
            *error = QStringLiteral("Rapor şablonu yazılamadı: %1\n%2").arg(path, reason);
        return false;
    };
    // The folder is created first, since QSaveFile cannot open a file in a directory that does not
    // exist.
    if (!QDir().mkpath(reportDir))
        return fail(QStringLiteral("Klasör oluşturulamadı."));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString());
    file.write(bytes);
    // commit() replaces the target only after the whole copy has been written, so a failed write
    // leaves the old file as it was.
    if (!file.commit())
        return fail(file.errorString());
    return true;
}

bool ReportFiles::writeMissing(const QString& reportDir, QString* error)
{
    // Stops at the first template that cannot be written. Earlier copies are not replaced here,
    // because replaceEarlierCopy keeps its default.
    for (const QString& name : shippedNames()) {
        if (!writeIfMissing(reportDir, name, error))
            return false;
    }
    return true;
}

} // namespace printing

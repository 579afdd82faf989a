/*
 * Supplies the report templates built into the program as Qt resources under :/rapor/, and copies
 * them into the report folder when no file of that name is there yet. templatePath makes sure a
 * built-in template exists on disk before returning its path. A file already on disk is never
 * overwritten, so edits to it stay.
 */
#include "reports/ReportFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>

#include "data/InstallPaths.h"

// Q_INIT_RESOURCE has to be called outside any namespace.
static void initTemplateResources()
{
    // The static local runs the resource registration once, however many calls come in.
    static const bool done = [] {
        Q_INIT_RESOURCE(templates);
        return true;
    }();
    Q_UNUSED(done);
}

namespace reports {

QStringList ReportFiles::shippedNames()
{
    return {QStringLiteral("1.fr3"), QStringLiteral("2.fr3"), QStringLiteral("Fis.fr3")};
}

QByteArray ReportFiles::shipped(const QString& name)
{
    initTemplateResources();
    // Only the listed names are read, so any other name gives empty bytes.
    if (!shippedNames().contains(name))
        return {};
    QFile file(QStringLiteral(":/rapor/") + name);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

QString ReportFiles::templatePath(const data::InstallPaths& paths, const QString& name)
{
    // The write result is ignored: the path comes back either way, and a missing file shows up
    // when the engine loads it.
    writeIfMissing(paths.reportDir(), name);
    return data::InstallPaths::join(paths.reportDir(), name);
}

bool ReportFiles::writeIfMissing(const QString& reportDir, const QString& name, QString* error)
{
    const QString path = data::InstallPaths::join(reportDir, name);
    if (QFileInfo::exists(path))
        return true;
    const QByteArray bytes = shipped(name);
    if (bytes.isEmpty())
        return true; // nothing shipped under that name: the engine reports the missing file
    auto fail = [&](const QString& reason) {
        if (error)
            *error = QStringLiteral("Rapor şablonu yazılamadı: %1\n%2").arg(path, reason);
        return false;
    };
    if (!QDir().mkpath(reportDir))
        return fail(QStringLiteral("Klasör oluşturulamadı."));
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves no half-written template.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString());
    file.write(bytes);
    if (!file.commit())
        return fail(file.errorString());
    return true;
}

bool ReportFiles::writeMissing(const QString& reportDir, QString* error)
{
    for (const QString& name : shippedNames()) {
        // Stops at the first template that cannot be written, leaving its reason in error.
        if (!writeIfMissing(reportDir, name, error))
            return false;
    }
    return true;
}

} // namespace reports

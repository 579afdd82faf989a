/*
 * Prepares a per-user folder that the embedded Firebird engine uses as its root. Every entry of
 * the installed Firebird folder is mirrored there as a symbolic link, except firebird.conf. That
 * file is written as the installation's own with its ServerMode line replaced by sharedModeLine,
 * and FIREBIRD is then pointed at the folder. prepareRoot() does this once per process under a
 * mutex. shutdown() stops the engine's provider once, and isShutDown() reports whether that has
 * been asked for.
 */
#include "db/Engine.h"

#include <ibase.h>
#include <unistd.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRegularExpression>
#include <QSaveFile>

#include "db/FbApi.h"

#ifndef VEK_FIREBIRD_SYSTEM_ROOT
// This path is used when the build sets none. systemRoot() falls back to it even when it does not
// look like an installation.
#define VEK_FIREBIRD_SYSTEM_ROOT "/usr/lib/x86_64-linux-gnu/firebird/3.0"
#endif

namespace db::engine {

namespace {

QMutex& rootMutex()
{
    static QMutex m;
    return m;
}

// FIREBIRD as the process found it, read once before we set it ourselves.
const QByteArray& inheritedFirebirdVariable()
{
    // The static is set on the first call only. prepareRoot() calls this before qputenv, so it
    // keeps the value the process inherited rather than our own.
    static const QByteArray value = qgetenv("FIREBIRD");
    return value;
}

bool looksLikeRoot(const QString& dir)
{
    return !dir.isEmpty() && QFileInfo::exists(dir + QStringLiteral("/firebird.msg")) &&
           QFileInfo(dir + QStringLiteral("/plugins")).isDir();
}

// The installation's firebird.conf without its ServerMode line, then ours.
QByteArray configText(const QString& system)
{
    QByteArray text;
    QFile conf(system + QStringLiteral("/firebird.conf"));
    if (conf.open(QIODevice::ReadOnly)) {
        // ServerMode lines are matched case-insensitively, even after leading spaces, and dropped,
        // so only the appended line sets the mode. An unreadable firebird.conf leaves only the
        // appended lines.
        static const QRegularExpression serverMode(QStringLiteral("^\\s*ServerMode\\s*="),
                                                   QRegularExpression::CaseInsensitiveOption);
        for (const QByteArray& line : conf.readAll().split('\n')) {
            if (!serverMode.match(QString::fromUtf8(line)).hasMatch())
                text += line + '\n';
        }
    }
    text += QByteArray("\n# Added by VEK Akaryakıt: embedded processes share database files.\n");
    text += QByteArray(sharedModeLine) + '\n';
    return text;
}

void writeIfChanged(const QString& path, const QByteArray& text)
{
    QFile current(path);
    // An identical file is left alone, so processes starting again and again do not rewrite it.
    if (current.open(QIODevice::ReadOnly) && current.readAll() == text)
        return;
    current.close();
    // Written beside and renamed over, so a process starting at the same moment reads
    // either the old file or the new one, never half of it.
    QSaveFile file(path);
    // QSaveFile replaces the file only on commit, so a short write leaves the old file in place.
    if (file.open(QIODevice::WriteOnly) && file.write(text) == text.size())
        file.commit();
}

void linkEntries(const QString& system, const QString& root)
{
    const QDir from(system);
    const auto entries = from.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
    for (const QFileInfo& entry : entries) {
        if (entry.fileName() == QLatin1String("firebird.conf"))
            continue;
        const QString link = root + QLatin1Char('/') + entry.fileName();
        const QFileInfo existing(link);
        // A link that already points at the right entry is kept. A stale link or a plain file is
        // removed before linking, while a real folder of the same name is not removed.
        if (existing.isSymLink() && existing.symLinkTarget() == entry.absoluteFilePath())
            continue;
        if (existing.isSymLink() || existing.isFile())
            QFile::remove(link);
        // Another process may have made it meanwhile; either link is the same.
        QFile::link(entry.absoluteFilePath(), link);
    }
}

bool g_shutDown = false;

} // namespace

QString rootFolder()
{
    // The cache folder is XDG_CACHE_HOME, else HOME's .cache, else a temp folder named after the
    // user id. The program's subfolder path is then appended.
    QString cache = QString::fromLocal8Bit(qgetenv("XDG_CACHE_HOME"));
    if (cache.isEmpty() && !qgetenv("HOME").isEmpty())
        cache = QString::fromLocal8Bit(qgetenv("HOME")) + QStringLiteral("/.cache");
    if (cache.isEmpty())
        cache = QDir::tempPath() + QStringLiteral("/vek-%1").arg(getuid());
    return QDir::cleanPath(cache + QStringLiteral("/vek-akaryakit/firebird"));
}

QString systemRoot()
{
    const QString inherited = QString::fromLocal8Bit(inheritedFirebirdVariable());
    // A process started by one that already ran prepareRoot() inherits FIREBIRD pointing at our
    // root folder. Taking it as the installation would link the folder to itself.
    if (!inherited.isEmpty() && QDir::cleanPath(inherited) != rootFolder() &&
        looksLikeRoot(inherited))
        return QDir::cleanPath(inherited);
    const QString built = QStringLiteral(VEK_FIREBIRD_SYSTEM_ROOT);
    if (looksLikeRoot(built))
        return built;
    for (const QString& candidate :
         {QStringLiteral("/usr/lib/x86_64-linux-gnu/firebird/3.0"),
          QStringLiteral("/usr/lib/firebird/3.0"), QStringLiteral("/opt/firebird")}) {
        if (looksLikeRoot(candidate))
            return candidate;
    }
    return built;
}

QString prepareRoot()
{
    QMutexLocker lock(&rootMutex());
    static QString prepared;
    // rootFolder() never returns an empty path, so after the first call every later call returns
    // the cached root.
    if (!prepared.isEmpty())
        return prepared;
    inheritedFirebirdVariable();
    const QString root = rootFolder();
    const QString system = systemRoot();
    // If the folder cannot be made, nothing is linked or written. FIREBIRD is then only set when
    // an earlier run left a firebird.conf behind.
    if (QDir().mkpath(root)) {
        linkEntries(system, root);
        writeIfChanged(root + QStringLiteral("/firebird.conf"), configText(system));
    }
    // Without our folder the engine would run in its default mode: say so by leaving
    // FIREBIRD as it was, so the failure is the engine's own "already opened" text.
    if (QFileInfo::exists(root + QStringLiteral("/firebird.conf")))
        qputenv("FIREBIRD", QFile::encodeName(root));
    prepared = root;
    return prepared;
}

bool shutdown(int timeoutMs) noexcept
{
    if (g_shutDown)
        return true;
    // The flag is set before the attempt, so a shutdown that fails is not tried again, and later
    // calls return true.
    g_shutDown = true;
    if (!fb::masterStarted())
        return true;
    try {
        Firebird::IStatus* st = fb::master()->getStatus();
        Firebird::CheckStatusWrapper status(st);
        fb::provider()->shutdown(&status, static_cast<unsigned>(timeoutMs), fb_shutrsn_app_stopped);
        // Errors in the status, or any exception from the engine, make the result false. The
        // function is noexcept, so nothing may escape it.
        const bool ok = !(status.getState() & Firebird::IStatus::STATE_ERRORS);
        st->dispose();
        return ok;
    } catch (...) {
        return false;
    }
}

bool isShutDown()
{
    return g_shutDown;
}

} // namespace db::engine

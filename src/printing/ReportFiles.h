#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace data {
class InstallPaths;
}

namespace printing {

// The report templates of an installation lie in <program>/Rapor. The program ships
// its own copies of the templates it prints; a template missing from the folder is
// written there from the shipped copy. When the program prints, a template that is
// still, byte for byte, the copy an earlier version shipped is replaced by the newer
// one; a template the user changed is left as it is.
class ReportFiles
{
public:
    // The shipped templates' names: the tanker list "1.fr3", the vehicle analysis
    // "2.fr3" and the fuel issue receipt "Fis.fr3".
    static QStringList shippedNames();
    // The shipped copy's contents, empty for a name that is not shipped.
    static QByteArray shipped(const QString& name);

    // The path of a template in the report folder, written there first from the
    // shipped copy when it is missing or an earlier version's unchanged copy. The path comes back
    // even when writing failed (the engine then names the file it could not read).
    static QString templatePath(const data::InstallPaths& paths, const QString& name);

    // Whether the file is, byte for byte, a copy of the template an earlier version of
    // the program shipped under that name.
    static bool isEarlierShippedCopy(const QString& path, const QString& name);

    // Writes every shipped template that is missing from the folder (creating it);
    // false with a Turkish message when one could not be written.
    static bool writeMissing(const QString& reportDir, QString* error = nullptr);
    // The same for one template; with replaceEarlierCopy also over an earlier version's
    // unchanged copy.
    static bool writeIfMissing(const QString& reportDir, const QString& name,
                               QString* error = nullptr, bool replaceEarlierCopy = false);
};

} // namespace printing

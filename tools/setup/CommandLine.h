#pragma once

#include <QString>
#include <QStringList>

#include "Installer.h"

namespace setup {

struct CommandLine
{
    enum class Status
    {
        Run,
        Help,
        Error
    };
    Status status = Status::Run;
    InstallOptions options;
    QString error; // Turkish, for Status::Error
};

// Reads the arguments of vek-kurulum (the first one is the program itself).
// programDir is the default of --program-klasoru: the folder of the executable.
CommandLine parseCommandLine(const QStringList& arguments, const QString& programDir);

// The Turkish text of --help.
QString helpText();

} // namespace setup

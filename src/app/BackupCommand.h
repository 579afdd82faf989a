#pragma once

#include <QString>

class QWidget;

namespace data {
class AppContext;
}

namespace app {

// "Yedek Al": a backup of the open company database while the program keeps it
// open. Asks where to write it (a save dialog, "<DATA_YOL>_<date>.fbk" beside the
// databases by default), writes it with the engine's own backup and tells the result.
// Returns the file written, or the empty text (cancelled or failed; a failure is shown).
QString takeBackup(data::AppContext& ctx, QWidget* parent);

// The command's class name in the command table; it opens no window of its own.
inline const QString backupCommandName = QStringLiteral("TFrm_Yedek_Al");

// Puts the command in the registry of screens (its "screen" runs the backup and
// returns no window).
void registerBackupCommand();

} // namespace app

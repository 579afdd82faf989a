#pragma once

#include <QString>

class QWidget;

namespace ui {

// The program's save dialog, with a hook through which tests give the answer.
class FileDialog
{
public:
    // The chosen file, or the empty text when the user cancels.
    static QString getSaveFileName(QWidget* parent, const QString& caption,
                                   const QString& directory, const QString& filter);

    // Test hook: while set, no dialog is shown and this answer is returned
    // (the empty text answers "cancel"). Cleared with clearAnswer().
    static void setAnswer(const QString& fileName);
    static void clearAnswer();
    // How many save dialogs were asked for since the last call.
    static int takeAskedCount();
};

} // namespace ui

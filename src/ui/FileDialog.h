#pragma once

#include <QString>

class QWidget;

namespace ui {

// The program's save dialog, with a hook through which tests give the answer.
class FileDialog
{
public:
    // The chosen file, or the empty text when the user cancels. A default suffix
    // ("xlsx", without the dot) is added by the dialog itself to a name typed without
    // one, before it asks whether an existing file is to be overwritten, so the
    // question is about the file that will be written.
    static QString getSaveFileName(QWidget* parent, const QString& caption,
                                   const QString& directory, const QString& filter,
                                   const QString& defaultSuffix = QString());

    // Test hook: while set, no dialog is shown and this answer is returned as the
    // dialog would return it (with the default suffix added to a name without one;
    // the empty text answers "cancel"). Cleared with clearAnswer().
    static void setAnswer(const QString& fileName);
    static void clearAnswer();
    // How many save dialogs were asked for since the last call.
    static int takeAskedCount();
    // The default suffix the last dialog was asked with.
    static QString lastDefaultSuffix();
};

} // namespace ui

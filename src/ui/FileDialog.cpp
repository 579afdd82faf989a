#include "ui/FileDialog.h"

#include <QFileDialog>
#include <QFileInfo>

namespace ui {

namespace {

struct Hook
{
    bool set = false;
    QString answer;
    int asked = 0;
    QString suffix;
};

Hook& hook()
{
    static Hook h;
    return h;
}

} // namespace

QString FileDialog::getSaveFileName(QWidget* parent, const QString& caption,
                                    const QString& directory, const QString& filter,
                                    const QString& defaultSuffix)
{
    Hook& h = hook();
    ++h.asked;
    h.suffix = defaultSuffix;
    if (h.set) {
        if (h.answer.isEmpty() || defaultSuffix.isEmpty() ||
            !QFileInfo(h.answer).suffix().isEmpty())
            return h.answer;
        return h.answer + QLatin1Char('.') + defaultSuffix;
    }
    QFileDialog dialog(parent, caption, directory, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(defaultSuffix);
    // The program's own dialog, not the desktop's: Caps Lock is kept off while a name
    // is typed into it (ui/CapsLock), which a dialog of another toolkit would escape.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().first();
}

void FileDialog::setAnswer(const QString& fileName)
{
    hook().set = true;
    hook().answer = fileName;
}

void FileDialog::clearAnswer()
{
    hook().set = false;
    hook().answer.clear();
}

int FileDialog::takeAskedCount()
{
    const int n = hook().asked;
    hook().asked = 0;
    return n;
}

QString FileDialog::lastDefaultSuffix()
{
    return hook().suffix;
}

} // namespace ui

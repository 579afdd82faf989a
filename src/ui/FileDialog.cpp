#include "ui/FileDialog.h"

#include <QFileDialog>

namespace ui {

namespace {

struct Hook
{
    bool set = false;
    QString answer;
    int asked = 0;
};

Hook& hook()
{
    static Hook h;
    return h;
}

} // namespace

QString FileDialog::getSaveFileName(QWidget* parent, const QString& caption,
                                    const QString& directory, const QString& filter)
{
    Hook& h = hook();
    ++h.asked;
    if (h.set)
        return h.answer;
    return QFileDialog::getSaveFileName(parent, caption, directory, filter);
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

} // namespace ui

#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QString>

class QProgressDialog;
class QWidget;

namespace db {
class Dataset;
}

namespace ui {

// Reading a long list (half a million issues) takes seconds. While it lasts the
// window shows a busy cursor and, past a short wait, a progress box with the rows
// read so far; the window keeps painting, while the user's keys and clicks wait
// until the list is there.
class LoadProgress
{
public:
    LoadProgress(QWidget* parent, db::Dataset& dataset,
                 const QString& label = QStringLiteral("Kayıtlar okunuyor..."));
    ~LoadProgress();
    LoadProgress(const LoadProgress&) = delete;
    LoadProgress& operator=(const LoadProgress&) = delete;

    // How long a read may take before the progress box shows (default 400 ms).
    void setShowAfter(int msecs) { m_showAfter = msecs; }
    // Whether the progress box was shown during this read.
    bool wasShown() const { return m_shown; }

    // Open or re-read the dataset with the progress in place.
    static void open(QWidget* parent, db::Dataset& dataset);
    static void reopen(QWidget* parent, db::Dataset& dataset);

private:
    void step(int rowsRead);

    QPointer<QWidget> m_parent;
    db::Dataset& m_dataset;
    QString m_label;
    QElapsedTimer m_clock;
    QProgressDialog* m_dialog = nullptr;
    int m_showAfter = 400;
    bool m_shown = false;
};

} // namespace ui

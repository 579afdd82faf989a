/*
 * Shows a wait cursor and, once a read has run longer than m_showAfter milliseconds, a
 * window-modal busy box with the count of rows the dataset reports through its fetch-progress
 * callback. The constructor installs that callback and the destructor removes it, so the object
 * must live exactly as long as the read; open() and reopen() do this by keeping it on the stack
 * around the dataset call.
 */
#include "ui/LoadProgress.h"

#include <QApplication>
#include <QProgressDialog>

#include "data/NumberFormat.h"
#include "db/Dataset.h"

namespace ui {

LoadProgress::LoadProgress(QWidget* parent, db::Dataset& dataset, const QString& label)
    : m_parent(parent), m_dataset(dataset), m_label(label)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_clock.start();
    // The callback captures this, so the destructor clears it before the object goes away.
    m_dataset.setFetchProgress([this](int rowsRead) { step(rowsRead); });
}

LoadProgress::~LoadProgress()
{
    m_dataset.setFetchProgress({});
    delete m_dialog;
    QApplication::restoreOverrideCursor();
}

void LoadProgress::step(int rowsRead)
{
    if (!m_dialog) {
        if (m_clock.elapsed() < m_showAfter)
            return;
        // Busy style (no known end); no cancel button: a half-read list would mislead.
        m_dialog = new QProgressDialog(m_label, QString(), 0, 0, m_parent);
        m_dialog->setWindowTitle(QStringLiteral("Bilgi"));
        m_dialog->setWindowModality(Qt::WindowModal);
        m_dialog->setMinimumDuration(0);
        m_dialog->show();
        m_shown = true;
    }
    m_dialog->setLabelText(
        QStringLiteral("%1 (%2 kayıt)")
            .arg(m_label, data::formatNumber(rowsRead, data::pictures::Grouped)));
    m_dialog->setValue(0);
    // Lets the window and the box repaint while keys and clicks stay queued until the read ends.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void LoadProgress::open(QWidget* parent, db::Dataset& dataset)
{
    LoadProgress progress(parent, dataset);
    dataset.open();
}

void LoadProgress::reopen(QWidget* parent, db::Dataset& dataset)
{
    LoadProgress progress(parent, dataset);
    dataset.reopen();
}

} // namespace ui

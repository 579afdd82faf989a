#pragma once

#include <QFrame>

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

namespace screens {

// The strip a report screen shows while its rows are read off the window's thread:
// "Rapor hazırlanıyor..." with a moving bar and "İptal". It appears only when a read
// lasts past a short wait, so a quick read does not flash it.
class ReportBusy : public QFrame
{
    Q_OBJECT
public:
    explicit ReportBusy(QWidget* parent);

    void begin(); // a read started
    void end();   // it ended, however

    QPushButton* iptalButton() const { return m_iptal; }
    // How long a read runs before the strip shows (default 300 ms).
    void setShowAfter(int msecs);

signals:
    void cancelRequested();

private:
    QLabel* m_label;
    QProgressBar* m_bar;
    QPushButton* m_iptal;
    QTimer* m_delay;
};

} // namespace screens

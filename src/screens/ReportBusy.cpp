/*
 * Shows a framed strip with a label, an endless progress bar and an "İptal" button, hidden until a
 * read has lasted long enough. begin() starts a single-shot timer whose timeout shows the strip,
 * and end() stops that timer and hides the strip. A read that ends before the wait runs out never
 * shows it. The button only emits cancelRequested, and the receiver must stop the read itself.
 */
#include "screens/ReportBusy.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTimer>

namespace screens {

ReportBusy::ReportBusy(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("reportBusy"));
    setFrameShape(QFrame::StyledPanel);
    m_label = new QLabel(QStringLiteral("Rapor hazırlanıyor..."), this);
    m_bar = new QProgressBar(this);
    // A range of 0 to 0 makes the bar show busy motion without a percentage.
    m_bar->setRange(0, 0); // no end known: the bar moves
    m_bar->setTextVisible(false);
    m_bar->setMaximumWidth(240);
    m_iptal = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton),
                              QStringLiteral("İptal"), this);
    m_iptal->setAutoDefault(false);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 3, 8, 3);
    row->addWidget(m_label);
    row->addWidget(m_bar);
    row->addWidget(m_iptal);
    row->addStretch();
    m_delay = new QTimer(this);
    m_delay->setSingleShot(true);
    m_delay->setInterval(300);
    connect(m_delay, &QTimer::timeout, this, &QWidget::show);
    connect(m_iptal, &QPushButton::clicked, this, &ReportBusy::cancelRequested);
    // The strip starts hidden, and only the delay timer's timeout shows it.
    hide();
}

void ReportBusy::setShowAfter(int msecs)
{
    m_delay->setInterval(msecs);
}

void ReportBusy::begin()
{
    // Calling begin again while the timer runs restarts the wait from zero.
    m_delay->start();
}

void ReportBusy::end()
{
    m_delay->stop();
    hide();
}

} // namespace screens

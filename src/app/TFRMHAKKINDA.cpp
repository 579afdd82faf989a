/*
 * Builds the borderless About dialog: a framed box holding a painted banner, a read-only
 * two-column list of product and maker details, and a footer with the single close button. The
 * static banner() paints a gradient, the logo and two lines of text into a pixmap, which the
 * constructor sets on a label. showEvent() recentres the box over its parent's top-level window
 * each time it is shown. The box has a fixed 460 by 300 size, and the banner is drawn two pixels
 * narrower to fit inside the framed edge.
 */
#include "app/TFRMHAKKINDA.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QShowEvent>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/Icons.h"
#include "app/MakerInfo.h"

namespace app {

namespace {

constexpr int BoxWidth = 460;
constexpr int BannerHeight = 96;

} // namespace

TFRMHAKKINDA::TFRMHAKKINDA(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("TFRMHAKKINDA"));

    // Without a title bar the box needs an edge of its own to stand out.
    auto* edge = new QFrame(this);
    edge->setFrameShape(QFrame::Box);
    edge->setFrameShadow(QFrame::Plain);
    // The selector names the object, so the border lands on this frame only and not on the footer,
    // which is also a QFrame inside it.
    edge->setStyleSheet(QStringLiteral("QFrame#edge { border: 1px solid #7a8a99; }"));
    edge->setObjectName(QStringLiteral("edge"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(edge);

    auto* bannerLabel = new QLabel(edge);
    // BoxWidth - 2 matches the 1 px inner margins on each side of the edge, so the 458 px banner
    // spans the box exactly.
    bannerLabel->setPixmap(banner(BoxWidth - 2));
    bannerLabel->setFixedHeight(BannerHeight);

    m_list = new QTreeWidget(edge);
    m_list->setColumnCount(2);
    m_list->setHeaderHidden(true);
    m_list->setRootIsDecorated(false);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setStyleSheet(QStringLiteral("QTreeWidget::item { padding: 2px 0px; }"));
    QPalette palette = m_list->palette();
    // Painting the list's base in the window colour makes the rows read as plain text on the
    // dialog rather than as a white list box.
    palette.setColor(QPalette::Base, palette.color(QPalette::Window));
    m_list->setPalette(palette);
    const QList<QStringList> rows = {
        {QStringLiteral("Ürün Adı"), QStringLiteral(": VEK Akaryakıt Programı")},
        {QStringLiteral("Ürün Sürümü"), QStringLiteral(": 1.1.0")},
        {QStringLiteral("Firma"), QStringLiteral(": ") + maker::name()},
        {QStringLiteral("Web"), QStringLiteral(": ") + maker::webShown()},
        {QStringLiteral("E-Posta"), QStringLiteral(": ") + maker::mail()},
    };
    for (const QStringList& row : rows) {
        auto* item = new QTreeWidgetItem(m_list, row);
        QFont bold = item->font(0);
        bold.setBold(true);
        item->setFont(0, bold);
    }
    m_list->resizeColumnToContents(0);
    // Sizes the label column to its widest bold label, then adds 16 px so the ": " values do not
    // sit against it.
    m_list->setColumnWidth(0, m_list->columnWidth(0) + 16);

    m_kapat = new QPushButton(QStringLiteral("Kapat"), edge);
    m_kapat->setDefault(true);
    connect(m_kapat, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_kapat);

    auto* inner = new QVBoxLayout(edge);
    inner->setContentsMargins(1, 1, 1, 1);
    inner->setSpacing(0);
    inner->addWidget(bannerLabel);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(14, 10, 14, 4);
    body->addWidget(m_list);
    inner->addLayout(body, 1);
    auto* footer = new QFrame(edge);
    footer->setLayout(buttons);
    buttons->setContentsMargins(8, 6, 8, 8);
    inner->addWidget(footer);

    setFixedSize(BoxWidth, 300);
}

QPixmap TFRMHAKKINDA::banner(int width)
{
    QPixmap pixmap(width, BannerHeight);
    QPainter painter(&pixmap);
    QLinearGradient band(0, 0, width, 0);
    band.setColorAt(0.0, QColor(0x1f, 0x4e, 0x79));
    band.setColorAt(1.0, QColor(0x4f, 0x8f, 0xc8));
    painter.fillRect(pixmap.rect(), band);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);

    const QPixmap logo = picture(QStringLiteral("logo"));
    const int logoSize = 64;
    // Centres the 64 px logo vertically: (96 - 64) / 2 = 16, so it spans y 16 to 79, 16 px in from
    // the left.
    const QRect logoRect(16, (BannerHeight - logoSize) / 2, logoSize, logoSize);
    painter.drawPixmap(logoRect, logo);

    painter.setPen(Qt::white);
    QFont title(QStringLiteral("Tahoma"));
    title.setPixelSize(22);
    title.setBold(true);
    painter.setFont(title);
    // Starts 16 px after the logo: logoRect.right() is 79, so x is 95; for the 458 px banner the
    // width is 458 - 79 - 32 = 347, leaving 16 px clear at the right.
    const QRect textRect(logoRect.right() + 16, 16, width - logoRect.right() - 32, 32);
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("VEK Akaryakıt"));
    QFont subtitle(QStringLiteral("Tahoma"));
    subtitle.setPixelSize(13);
    painter.setFont(subtitle);
    // The maker's name goes 34 px below the title, in the same column.
    painter.drawText(textRect.translated(0, 34), Qt::AlignLeft | Qt::AlignVCenter, maker::name());
    return pixmap;
}

void TFRMHAKKINDA::showEvent(QShowEvent* event)
{
    if (QWidget* over = parentWidget()) {
        QWidget* window = over->window();
        const QRect area = window->frameGeometry();
        // Uses the parent's top-level window rather than the parent itself, so a box opened from a
        // child widget still centres over the whole window frame; rect() is in local coordinates,
        // so subtracting its centre gives the top-left that puts both centres together.
        move(area.center() - rect().center());
    }
    QDialog::showEvent(event);
}

} // namespace app

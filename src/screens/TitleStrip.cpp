/*
 * Builds the white heading strip as one horizontal layout: the icon at 32 pixels, the heading in
 * bold six points larger, a stretch, then the close button. The layout is kept so that later
 * buttons can be inserted into it, and clicks on the close button are only passed on as
 * closeClicked.
 */
#include "screens/TitleStrip.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

#include "screens/ListLook.h"

namespace screens {

TitleStrip::TitleStrip(const QString& heading, const QIcon& icon, QWidget* parent) : QFrame(parent)
{
    // The object name limits the style sheet to this frame, so the child labels and buttons do not
    // get the border.
    setObjectName(QStringLiteral("listTitle"));
    setStyleSheet(QStringLiteral("#listTitle { background: white; border-bottom: "
                                 "1px solid #b0b0b0; }"));
    auto* picture = new QLabel(this);
    picture->setPixmap(icon.pixmap(32, 32));
    m_heading = new QLabel(heading, this);
    QFont headingFont = m_heading->font();
    headingFont.setBold(true);
    headingFont.setPointSize(headingFont.pointSize() + 6);
    m_heading->setFont(headingFont);
    m_close = new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton),
                              QStringLiteral("KAPAT"), this);
    // Not auto-default, so it does not become the dialog's default button when it takes the focus.
    m_close->setAutoDefault(false);
    m_close->setMinimumHeight(28);
    listlook::makeBold(m_close);
    m_layout = new QHBoxLayout(this);
    m_layout->setContentsMargins(8, 4, 8, 4);
    m_layout->addWidget(picture);
    m_layout->addWidget(m_heading);
    m_layout->addStretch();
    m_layout->addWidget(m_close);
    connect(m_close, &QPushButton::clicked, this, &TitleStrip::closeClicked);
}

void TitleStrip::setHeading(const QString& heading)
{
    m_heading->setText(heading);
}

void TitleStrip::setCloseText(const QString& text)
{
    m_close->setText(text);
}

QPushButton* TitleStrip::addButton(const QString& text, const QIcon& icon)
{
    auto* button = new QPushButton(icon, text, this);
    button->setAutoDefault(false);
    button->setMinimumHeight(28);
    // Inserted at the close button's current index, so each new button lands just before it and
    // after those added earlier.
    m_layout->insertWidget(m_layout->indexOf(m_close), button);
    return button;
}

} // namespace screens

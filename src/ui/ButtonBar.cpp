/*
 * Builds the dark button strip: a horizontal layout that ends in a stretch, with each button or
 * note inserted just before that stretch. Items therefore line up from the left in the order they
 * were added. Buttons get a light face with black text, and grey text when disabled.
 */
#include "ui/ButtonBar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace ui {

ButtonBar::ButtonBar(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("ButtonBar"));
    // Without autofill, the palette's Window colour would not paint the frame's background.
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(0x3C, 0x41, 0x4B));
    p.setColor(QPalette::WindowText, Qt::white);
    setPalette(p);
    m_layout = new QHBoxLayout(this);
    m_layout->setContentsMargins(4, 3, 4, 3);
    m_layout->setSpacing(4);
    m_layout->addStretch();
}

QPushButton* ButtonBar::addButton(const QString& text, const QIcon& icon)
{
    auto* button = new QPushButton(icon, text, this);
    // Enter in a field of the window must never press a button of the bar.
    button->setAutoDefault(false);
    button->setMinimumHeight(24);
    // Eight pixels of slack beyond the size hint, measured once the text and icon are set.
    button->setMinimumWidth(button->sizeHint().width() + 8);
    QPalette p = button->palette();
    const QColor face(0xE8, 0xEA, 0xEE);
    // Active and Inactive share one face, so the buttons keep their look when the window loses the
    // focus.
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(g, QPalette::Button, face);
        p.setColor(g, QPalette::ButtonText, Qt::black);
    }
    // A button the user may not use (no right to it) looks it: its text greyed.
    p.setColor(QPalette::Disabled, QPalette::Button, face);
    p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x9A, 0x9E, 0xA6));
    button->setPalette(p);
    // count() - 1 is the stretch's index, so inserting there keeps the stretch last.
    m_layout->insertWidget(m_layout->count() - 1, button);
    return button;
}

QLabel* ButtonBar::addNote(const QString& text)
{
    auto* label = new QLabel(text, this);
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(p);
    // A 12-pixel gap before each note sets it apart from what came before.
    m_layout->insertSpacing(m_layout->count() - 1, 12);
    m_layout->insertWidget(m_layout->count() - 1, label);
    return label;
}

} // namespace ui

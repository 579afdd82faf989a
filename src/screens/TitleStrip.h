#pragma once

#include <QFrame>
#include <QIcon>
#include <QString>

class QHBoxLayout;
class QLabel;
class QPushButton;

namespace screens {

// The white strip across the top of a list or report screen: its picture, its heading in
// large bold capitals and, at the right, the close button ("KAPAT"). A screen may put
// buttons of its own ("Yazdır") just before the close button. The strip only says that
// the close button was clicked; the screen decides what closing means.
class TitleStrip : public QFrame
{
    Q_OBJECT
public:
    TitleStrip(const QString& heading, const QIcon& icon, QWidget* parent);

    QLabel* headingLabel() const { return m_heading; }
    QPushButton* closeButton() const { return m_close; }
    void setHeading(const QString& heading);
    // The close button's text, "KAPAT" unless a screen names it otherwise.
    void setCloseText(const QString& text);
    // A button of the screen's, placed before the close button (and after any added
    // before it).
    QPushButton* addButton(const QString& text, const QIcon& icon = QIcon());

signals:
    void closeClicked();

private:
    QLabel* m_heading;
    QPushButton* m_close;
    QHBoxLayout* m_layout;
};

} // namespace screens

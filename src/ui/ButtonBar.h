#pragma once

#include <QFrame>
#include <QIcon>
#include <QString>

class QHBoxLayout;
class QLabel;
class QPushButton;

namespace ui {

// The dark strip of buttons over a screen's page: flat light buttons from the left,
// and bold white notes after them.
class ButtonBar : public QFrame
{
    Q_OBJECT
public:
    explicit ButtonBar(QWidget* parent = nullptr);

    QPushButton* addButton(const QString& text, const QIcon& icon = QIcon());
    QLabel* addNote(const QString& text);

private:
    QHBoxLayout* m_layout;
};

} // namespace ui

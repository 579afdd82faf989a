#pragma once

#include <QDialog>

class QPushButton;
class QTreeWidget;

namespace app {

// The About box: a borderless box without title bar over the main window, with a
// picture banner, the product and the maker's contact details, and "Kapat".
// "Kapat" and Esc close it. Created for each showing.
class TFRMHAKKINDA : public QDialog
{
    Q_OBJECT
public:
    explicit TFRMHAKKINDA(QWidget* parent = nullptr);

    QTreeWidget* list() const { return m_list; }
    QPushButton* kapatButton() const { return m_kapat; }

    // The banner across the top, drawn at the given width.
    static QPixmap banner(int width);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QTreeWidget* m_list = nullptr;
    QPushButton* m_kapat = nullptr;
};

} // namespace app

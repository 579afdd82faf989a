#pragma once

#include <QDialog>

class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace grid {

class GridLayoutTarget;

// "Kolon Gizle/Göster": the column chooser of the list and report screens. A screen
// registers its grid under its target number (the screen declares it), sets the target number
// and calls Run(); every tick shows or hides the column at once.
class TFrm_Kolon_Ayarla : public QDialog
{
    Q_OBJECT
public:
    explicit TFrm_Kolon_Ayarla(QWidget* parent = nullptr);

    // The grid the chooser works on; read when it is shown and on every tick.
    static void setTarget(int target);
    static int target();
    // The grid behind a target number; a screen removes its own when it goes.
    static void registerGrid(int target, GridLayoutTarget* grid);
    static void unregisterGrid(int target, GridLayoutTarget* grid);
    static GridLayoutTarget* gridFor(int target);

    // Creates the chooser, shows it modally over the parent and destroys it.
    static void Run(QWidget* parent);

    QListWidget* checkList() const { return m_list; }
    QPushButton* kapatButton() const { return m_kapat; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void fill();
    void ticked(QListWidgetItem* item);

    QListWidget* m_list;
    QPushButton* m_kapat;
    QVector<int> m_columns; // column of each item, in the grid's view order
    bool m_filling = false;
};

} // namespace grid

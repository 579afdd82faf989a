#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace data {
class AppContext;
}

namespace app {

// "Yedek Al": a backup of the open company database while the program (and anyone
// else) keeps working in it, in the engine's own backup format. Shows the database,
// a file box ("<DATA_YOL>_<date>.fbk" beside the databases at first, "..." for the
// save dialog), "Yedek Al" and "Kapat". For a database on a server the server writes
// the file, so the name is one on the server's machine.
class TFrm_Yedek_Al : public QDialog
{
    Q_OBJECT
public:
    explicit TFrm_Yedek_Al(data::AppContext& ctx, QWidget* parent = nullptr);

    QLineEdit* dosya() const { return m_file; }
    QPushButton* gozatButton() const { return m_browse; }
    QPushButton* yedekAlButton() const { return m_backup; }
    QPushButton* kapatButton() const { return m_close; }

    // Writes the backup to the file of the box (".fbk" added when it has no suffix) and
    // tells the result; the window closes after a good backup. Returns the file
    // written, or the empty text when it failed (the message says why).
    QString yedekAl();
    // "...": the save dialog; its answer goes into the file box.
    void gozat();

private:
    data::AppContext& m_ctx;
    QLabel* m_database = nullptr;
    QLineEdit* m_file = nullptr;
    QPushButton* m_browse = nullptr;
    QPushButton* m_backup = nullptr;
    QPushButton* m_close = nullptr;
};

} // namespace app

#pragma once

#include <QDialog>

class QPushButton;
class QTabWidget;

namespace data {
class AppContext;
}
namespace db {
class Dataset;
}
namespace grid {
class DatasetTableView;
}
namespace ui {
class PropertyGrid;
}

namespace app {

// The users who may log in (KULLANICI of the directory database): a list page and
// an edit page over Tbl_Kullanici, saved on the directory transaction. Passwords are
// stored as salted hashes: the password row takes a new password and is otherwise
// left empty, which keeps the stored one.
class TFrm_Kullanici : public QDialog
{
    Q_OBJECT
public:
    TFrm_Kullanici(data::AppContext& ctx, QWidget* parent = nullptr);
    ~TFrm_Kullanici() override;

    void done(int result) override;
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    enum class Mode
    {
        Add,
        Change
    };

    void kullaniciEkle();
    void kullaniciDegistir();
    void kullaniciSil();
    void kaydet();
    void vazgec();
    void setEditing(bool editing);
    void startEditPage();
    void updatePasswordHint();

    data::AppContext& m_ctx;
    db::Dataset& m_tbl;
    Mode m_mode = Mode::Add;
    bool m_editing = false;

    QTabWidget* m_pages = nullptr;
    grid::DatasetTableView* m_list = nullptr;
    ui::PropertyGrid* m_props = nullptr;
    QPushButton* m_ekle = nullptr;
    QPushButton* m_degistir = nullptr;
    QPushButton* m_sil = nullptr;
    QPushButton* m_kaydet = nullptr;
    QPushButton* m_vazgec = nullptr;
    QPushButton* m_kapat = nullptr;
};

} // namespace app

#pragma once

#include <QDialog>

class QPushButton;

namespace data {
class AppContext;
}
namespace db {
class Dataset;
}
namespace grid {
class DataGrid;
}

namespace maintenance {

// "Servis Bakım Onarım Tanımları": the list of maintenance and repair kinds over the
// shared Tbl_BakimTanim (Tr_Edit1). Rows are added, changed and copied in
// TFrm_BakimTanim_Ekle; deletions are committed at once.
class TFrm_BakimTanim : public QDialog
{
    Q_OBJECT
public:
    explicit TFrm_BakimTanim(data::AppContext& ctx, QWidget* parent = nullptr);

    grid::DataGrid* grid() const { return m_grid; }
    QPushButton* ekleButton() const { return m_ekle; }
    QPushButton* duzenleButton() const { return m_duzenle; }
    QPushButton* silButton() const { return m_sil; }
    QPushButton* kopyalaButton() const { return m_kopyala; }
    QPushButton* araButton() const { return m_ara; }
    QPushButton* excelButton() const { return m_excel; }
    QPushButton* kapatButton() const { return m_kapat; }

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void kayitEkle();
    void duzenle();
    void kopyala();
    void sil();
    void kayitAra();
    void excelAktar();
    void openEntry();

    data::AppContext& m_ctx;
    db::Dataset& m_tbl;
    grid::DataGrid* m_grid;
    QPushButton* m_ekle;
    QPushButton* m_duzenle;
    QPushButton* m_sil;
    QPushButton* m_kopyala;
    QPushButton* m_ara;
    QPushButton* m_excel;
    QPushButton* m_kapat;
};

} // namespace maintenance

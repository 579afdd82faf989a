#pragma once

#include <QDialog>

#include "db/Dataset.h"

class QPushButton;

namespace data {
class AppContext;
}
namespace grid {
class DataGrid;
}

namespace masterdata {

// "Cari Hesap Listesi": the stations, over a station dataset of the window's own in
// tr_Alim. Stations are inserted without a key; the database gives them one and the
// insert hands it back. Rows are added, changed and copied in TFrmAkaryakit_CariGiris;
// deletions are committed at once.
class TFrmAkaryakit_Cari : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmAkaryakit_Cari(data::AppContext& ctx, QWidget* parent = nullptr);

    db::Dataset& dataset() { return m_tbl; }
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
    db::Dataset m_tbl;
    grid::DataGrid* m_grid;
    QPushButton* m_ekle;
    QPushButton* m_duzenle;
    QPushButton* m_sil;
    QPushButton* m_kopyala;
    QPushButton* m_ara;
    QPushButton* m_excel;
    QPushButton* m_kapat;
};

} // namespace masterdata

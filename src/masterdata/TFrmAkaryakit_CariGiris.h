#pragma once

#include <QDialog>

class QPushButton;

namespace data {
class AppContext;
}
namespace db {
class Dataset;
}
namespace ui {
class MemoBox;
class TextBox;
} // namespace ui

namespace masterdata {

// "Cari Hesap Girişi": one station, its fields bound to the current row of the
// station list's own dataset (tr_Alim) as the list left it (new, in edit or a copy).
class TFrmAkaryakit_CariGiris : public QDialog
{
    Q_OBJECT
public:
    TFrmAkaryakit_CariGiris(data::AppContext& ctx, db::Dataset& cari, QWidget* parent = nullptr);
    ~TFrmAkaryakit_CariGiris() override;

    ui::TextBox* adi() const { return m_adi; }
    ui::TextBox* ozelAlan() const { return m_ozelAlan; }
    ui::TextBox* isTel() const { return m_isTel; }
    ui::TextBox* cepTel() const { return m_cepTel; }
    ui::MemoBox* adres() const { return m_adres; }
    QPushButton* kaydetButton() const { return m_kaydet; }
    QPushButton* iptalButton() const { return m_iptal; }

private:
    void kaydet();
    void iptal();

    data::AppContext& m_ctx;
    db::Dataset& m_tbl;
    ui::TextBox* m_adi;
    ui::TextBox* m_ozelAlan;
    ui::TextBox* m_isTel;
    ui::TextBox* m_cepTel;
    ui::MemoBox* m_adres;
    ui::TextBox* m_cariKodu;
    QPushButton* m_kaydet;
    QPushButton* m_iptal;
};

} // namespace masterdata

#pragma once

#include "screens/EntryWindow.h"

namespace data {
class AppContext;
}
namespace ui {
class MemoBox;
class TextBox;
} // namespace ui

namespace masterdata {

// "Cari Hesap Girişi": one station, its fields bound to the current row of the
// station list's own dataset (tr_Alim) as the list left it (new, in edit or a copy).
class TFrmAkaryakit_CariGiris : public screens::EntryWindow
{
    Q_OBJECT
public:
    TFrmAkaryakit_CariGiris(data::AppContext& ctx, db::Dataset& cari, QWidget* parent = nullptr);

    ui::TextBox* adi() const { return m_adi; }
    ui::TextBox* ozelAlan() const { return m_ozelAlan; }
    ui::TextBox* isTel() const { return m_isTel; }
    ui::TextBox* cepTel() const { return m_cepTel; }
    ui::MemoBox* adres() const { return m_adres; }

private:
    ui::TextBox* m_adi;
    ui::TextBox* m_ozelAlan;
    ui::TextBox* m_isTel;
    ui::TextBox* m_cepTel;
    ui::MemoBox* m_adres;
    ui::TextBox* m_cariKodu;
};

} // namespace masterdata

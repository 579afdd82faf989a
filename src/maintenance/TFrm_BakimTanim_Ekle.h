#pragma once

#include "screens/EntryWindow.h"

namespace data {
class AppContext;
}
namespace ui {
class CheckBox;
class MemoBox;
class NumberBox;
class TextBox;
} // namespace ui

namespace maintenance {

// "Bakım Onarım Tanım": one maintenance definition, its fields bound to the current
// row of Tbl_BakimTanim as the list left it (new, in edit or a copy).
class TFrm_BakimTanim_Ekle : public screens::EntryWindow
{
    Q_OBJECT
public:
    explicit TFrm_BakimTanim_Ekle(data::AppContext& ctx, QWidget* parent = nullptr);

    ui::TextBox* bakimOnarim() const { return m_bakimOnarim; }
    ui::CheckBox* periyodik() const { return m_periyodik; }
    ui::NumberBox* kmSaat() const { return m_kmSaat; }
    ui::MemoBox* aciklama() const { return m_aciklama; }

private:
    ui::TextBox* m_bakimOnarim;
    ui::CheckBox* m_periyodik;
    ui::NumberBox* m_kmSaat;
    ui::MemoBox* m_aciklama;
};

} // namespace maintenance

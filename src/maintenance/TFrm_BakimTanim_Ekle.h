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
class CheckBox;
class MemoBox;
class NumberBox;
class TextBox;
} // namespace ui

namespace maintenance {

// "Bakım Onarım Tanım": one maintenance definition, its fields bound to the current
// row of Tbl_BakimTanim as the list left it (new, in edit or a copy).
class TFrm_BakimTanim_Ekle : public QDialog
{
    Q_OBJECT
public:
    explicit TFrm_BakimTanim_Ekle(data::AppContext& ctx, QWidget* parent = nullptr);
    ~TFrm_BakimTanim_Ekle() override;

    ui::TextBox* bakimOnarim() const { return m_bakimOnarim; }
    ui::CheckBox* periyodik() const { return m_periyodik; }
    ui::NumberBox* kmSaat() const { return m_kmSaat; }
    ui::MemoBox* aciklama() const { return m_aciklama; }
    QPushButton* kaydetButton() const { return m_kaydet; }
    QPushButton* iptalButton() const { return m_iptal; }

private:
    void kaydet();
    void iptal();

    data::AppContext& m_ctx;
    db::Dataset& m_tbl;
    ui::TextBox* m_bakimOnarim;
    ui::CheckBox* m_periyodik;
    ui::NumberBox* m_kmSaat;
    ui::MemoBox* m_aciklama;
    QPushButton* m_kaydet;
    QPushButton* m_iptal;
};

} // namespace maintenance

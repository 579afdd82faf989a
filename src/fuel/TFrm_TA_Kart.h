#pragma once

#include <QVariant>
#include <QVector>

#include "db/Dataset.h"
#include "screens/EntryWindow.h"

namespace data {
class AppContext;
}

namespace ui {
class DateBox;
class LookupCombo;
class NumberBox;
class TextBox;
} // namespace ui

namespace fuel {

// "Tanker Transfer": one transfer, the current row of Tbl_Tanker_Aktar as the transfer
// list prepared it (a new row, a transfer in edit, or a copy), none of it posted yet.
// "Kaydet" refuses a missing target or source tanker, a missing amount and one of 0 or
// below (saying what is wrong with the figure) before anything is written, then posts the
// row and commits Tr_Edit (the database keeps the transfer's purchase and issue rows);
// "İptal" and Esc roll back, both asking first when something typed or posted would be
// lost, and read the transfer's row again.
class TFrm_TA_Kart : public screens::EntryWindow
{
    Q_OBJECT
public:
    explicit TFrm_TA_Kart(data::AppContext& ctx, QWidget* parent = nullptr);
    ~TFrm_TA_Kart() override;

    // The transfer "Kaydet" committed (empty until then).
    const QVector<QVariant>& committedIds() const { return m_committed; }

    ui::DateBox* tarih() const { return m_tarih; }
    ui::TextBox* belgeNo() const { return m_belgeNo; }
    ui::LookupCombo* kaynak() const { return m_kaynak; }
    ui::LookupCombo* hedef() const { return m_hedef; }
    ui::NumberBox* miktar() const { return m_miktar; }

protected:
    void showEvent(QShowEvent* event) override;
    // A transfer from a tanker to itself and an amount of 0 or below or beyond the bound
    // are refused; one that takes the source below zero on the books is asked about.
    bool validate() override;
    void saved() override;
    void reread() override;

private:
    void build();

    data::AppContext& m_ctx;
    db::Dataset& m_transfer;
    db::Dataset m_tankerler; // the window's own tanker list (tr_Alim)
    QVariant m_key;          // the transfer the window opened on
    QVector<QVariant> m_committed;
    bool m_prepared = false;

    ui::DateBox* m_tarih;
    ui::TextBox* m_belgeNo;
    ui::LookupCombo* m_kaynak;
    ui::LookupCombo* m_hedef;
    ui::NumberBox* m_miktar;
};

} // namespace fuel

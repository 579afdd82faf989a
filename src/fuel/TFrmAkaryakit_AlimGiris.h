#pragma once

#include <QVariant>
#include <QVector>

#include "db/Dataset.h"
#include "screens/EntryWindow.h"

class QPushButton;

namespace data {
class AppContext;
}

namespace ui {
class DateBox;
class LookupCombo;
class MemoBox;
class NumberBox;
class TextBox;
} // namespace ui

namespace fuel {

// "Akaryakıt Alış": one fuel purchase, the current row of Tbl_Giris as the purchase list
// prepared it (a new row posted and in edit, a purchase in edit, or an unposted copy),
// in one column of fields. Nothing is posted while the user types; leaving the litres,
// the price or the discount recomputes the amount (tutarhesapla). "Kaydet" posts, refuses
// a document number another purchase holds, the missing station, litres and tanker, and
// litres of 0 or below (saying what is wrong with the figure), and commits Tr_Edit;
// "İptal" and Esc roll it back, both asking first when something typed or posted would
// be lost.
class TFrmAkaryakit_AlimGiris : public screens::EntryWindow
{
    Q_OBJECT
public:
    explicit TFrmAkaryakit_AlimGiris(data::AppContext& ctx, QWidget* parent = nullptr);
    ~TFrmAkaryakit_AlimGiris() override;

    // The purchase "Kaydet" committed (empty until then).
    const QVector<QVariant>& committedIds() const { return m_committed; }

    // "..." beside the station: the station list, then the stations read again; a station
    // added there is the one the fuel came from.
    void istasyonlar();

    ui::DateBox* tarih() const { return m_tarih; }
    ui::TextBox* belgeNo() const { return m_belgeNo; }
    ui::LookupCombo* istasyon() const { return m_istasyon; }
    ui::LookupCombo* yakit() const { return m_yakit; }
    ui::NumberBox* litre() const { return m_litre; }
    ui::NumberBox* fiyat() const { return m_fiyat; }
    ui::NumberBox* iskonto() const { return m_iskonto; }
    ui::NumberBox* tutar() const { return m_tutar; }
    ui::LookupCombo* tanker() const { return m_tanker; }
    ui::MemoBox* aciklama() const { return m_aciklama; }
    QPushButton* istasyonButton() const { return m_istasyonlar; }

protected:
    void showEvent(QShowEvent* event) override;
    bool validate() override;
    void saved() override;

private:
    void build();
    void prepare();
    // `tutarhesapla`; false when it was refused (the message has been shown).
    bool amount();

    data::AppContext& m_ctx;
    db::Dataset& m_purchase;
    db::Dataset m_tankerler; // the window's own tanker list (tr_Alim)
    QVector<QVariant> m_committed;
    bool m_prepared = false;
    bool m_amountRefused = false; // the last amount computed did not fit its column

    ui::DateBox* m_tarih;
    ui::TextBox* m_belgeNo;
    ui::LookupCombo* m_istasyon;
    QPushButton* m_istasyonlar;
    ui::LookupCombo* m_yakit;
    ui::NumberBox* m_litre;
    ui::NumberBox* m_fiyat;
    ui::NumberBox* m_iskonto;
    ui::NumberBox* m_tutar;
    ui::LookupCombo* m_tanker;
    ui::MemoBox* m_aciklama;
};

} // namespace fuel

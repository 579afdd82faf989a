#pragma once

#include <QVariant>
#include <QVector>

#include <functional>

#include "db/Dataset.h"
#include "fuel/IssueComputations.h"
#include "screens/EntryWindow.h"

class QLabel;
class QPushButton;

namespace data {
class AppContext;
}

namespace ui {
class CheckBox;
class DateBox;
class LookupCombo;
class MemoBox;
class MruCombo;
class NumberBox;
class TextBox;
class TimeBox;
} // namespace ui

namespace fuel {

// "Akaryakıt Çıkış": one fuel issue, the current row of Tbl_Cikis as the issue list
// prepared it (a new row posted and in edit, an issue in edit, or an unposted copy),
// in three columns of fields over a help band and the buttons. The window wires its
// fields to IssueComputations; it posts the row as the user works, and "Kaydet"
// commits Tr_Edit, "İptal" and Esc roll it back (Esc asks first when a field was
// changed). Form_Giris (IssueEntry.h) decides whether the remembered defaults of
// Ayarlar/Yeni.ini are applied when the window shows and remembered on "Kaydet".
class TFrmAkaryakit_CikisGiris : public screens::EntryWindow
{
    Q_OBJECT
public:
    explicit TFrmAkaryakit_CikisGiris(data::AppContext& ctx, QWidget* parent = nullptr);
    ~TFrmAkaryakit_CikisGiris() override;

    // The issues "Kaydet" committed (empty until then).
    const QVector<QVariant>& committedIds() const { return m_committed; }

    // "Yeni": the issue on the screen is checked as "Kaydet" checks it (a refused one
    // stays on the screen) and stays posted, and a new one is started with the
    // remembered defaults. Only for a user who may add issues.
    void yeni();
    void yazdir();
    void ciktiTasarla();
    void aracEkle();
    void istasyonEkle();
    // "Tanker Durum": the screen the program handed in through setTankerStatusOpener(),
    // modal over this window (the report screens sit beside the fuel screens).
    void tankerDurum();
    using ScreenOpener = std::function<void(data::AppContext& ctx, QWidget* parent)>;
    static void setTankerStatusOpener(ScreenOpener opener);

    // Applies Ayarlar/Yeni.ini to the fields / remembers the fields there.
    void applyDefaults();
    void rememberDefaults();

    // Fields and buttons, for tests.
    ui::DateBox* tarih() const { return m_tarih; }
    ui::TimeBox* saat() const { return m_saat; }
    ui::TextBox* belgeNo() const { return m_belgeNo; }
    ui::LookupCombo* plaka() const { return m_plaka; }
    ui::MruCombo* sofor() const { return m_sofor; }
    ui::MruCombo* guzergah() const { return m_guzergah; }
    ui::NumberBox* oncekiKm() const { return m_oncekiKm; }
    ui::NumberBox* aracKm() const { return m_aracKm; }
    ui::NumberBox* kmFark() const { return m_kmFark; }
    ui::NumberBox* ilkSaat() const { return m_ilkSaat; }
    ui::NumberBox* sonSaat() const { return m_sonSaat; }
    ui::NumberBox* farkSaat() const { return m_farkSaat; }
    ui::NumberBox* litre() const { return m_litre; }
    ui::NumberBox* fiyat() const { return m_fiyat; }
    ui::NumberBox* iskonto() const { return m_iskonto; }
    ui::NumberBox* tutar() const { return m_tutar; }
    ui::LookupCombo* yakit() const { return m_yakit; }
    ui::LookupCombo* istasyon() const { return m_istasyon; }
    ui::LookupCombo* tanker() const { return m_tanker; }
    ui::NumberBox* sayacIlk() const { return m_sayacIlk; }
    ui::NumberBox* sayacSon() const { return m_sayacSon; }
    ui::NumberBox* tankerMevcut() const { return m_tankerMevcut; }
    ui::NumberBox* tankerKalan() const { return m_tankerKalan; }
    ui::NumberBox* sefer() const { return m_sefer; }
    ui::LookupCombo* santiye() const { return m_santiye; }
    ui::LookupCombo* taseron() const { return m_taseron; }
    ui::MemoBox* aciklama() const { return m_aciklama; }
    ui::CheckBox* depoFull() const { return m_depoFull; }
    QLabel* kapasiteLabel() const { return m_kapasite; }
    QPushButton* yeniButton() const { return m_yeni; }
    QPushButton* yazdirButton() const { return m_yazdir; }
    QPushButton* tasarlaButton() const { return m_tasarla; }
    QPushButton* aracEkleButton() const { return m_aracEkle; }
    QPushButton* istasyonEkleButton() const { return m_istasyonEkle; }
    QPushButton* oncekiKmButton() const { return m_oncekiKmDegistir; }
    QPushButton* oncekiSaatButton() const { return m_oncekiSaatDegistir; }
    QPushButton* sayacButton() const { return m_sayacDegistir; }
    QPushButton* tankerDurumButton() const { return m_tankerDurum; }

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    void beforeSave() override;
    bool validate() override;
    void saved() override;

private:
    void build();
    void wire();
    // Opens the window's lists and reads the remembered lists; once, on the first show.
    void prepare();
    // Runs a computation; a database error is shown and stops it.
    template <typename F> bool run(F&& step);
    void plateChosen();
    void tankerChosen();
    void toggle(ui::NumberBox* previous, ui::NumberBox* current);
    // The issue on the screen, posted; its ID among those "Kaydet" commits.
    bool postCurrent();
    // The user may add issues (the Ekle right): "Yeni" needs it.
    bool mayAdd() const;
    void noteCurrentId();
    // The figures of the issue at "Kaydet": litres above 0 and within the bounds of the
    // general settings, the tanker's figures looked up again, and the questions about a
    // tanker going below zero and a reading below the previous one.
    bool figuresHold();

    data::AppContext& m_ctx;
    db::Dataset& m_issue;
    IssueComputations m_comp;
    db::Dataset m_araclar;   // the window's own vehicle list (tr_Alim)
    db::Dataset m_tankerler; // the window's own tanker list (tr_Alim)
    QVector<QVariant> m_ids;
    QVector<QVariant> m_committed;
    bool m_prepared = false;

    ui::DateBox* m_tarih;
    ui::TimeBox* m_saat;
    ui::TextBox* m_belgeNo;
    ui::LookupCombo* m_plaka;
    ui::MruCombo* m_sofor;
    ui::MruCombo* m_guzergah;
    ui::NumberBox* m_oncekiKm;
    ui::NumberBox* m_aracKm;
    ui::NumberBox* m_kmFark;
    ui::NumberBox* m_ilkSaat;
    ui::NumberBox* m_sonSaat;
    ui::NumberBox* m_farkSaat;
    ui::NumberBox* m_litre;
    ui::NumberBox* m_fiyat;
    ui::NumberBox* m_iskonto;
    ui::NumberBox* m_tutar;
    ui::NumberBox* m_ltKm;
    ui::NumberBox* m_kmLt;
    ui::NumberBox* m_ltSaat;
    ui::NumberBox* m_saatLt;
    ui::LookupCombo* m_yakit;
    ui::LookupCombo* m_istasyon;
    ui::LookupCombo* m_tanker;
    ui::NumberBox* m_sayacIlk;
    ui::NumberBox* m_sayacSon;
    ui::NumberBox* m_tankerMevcut;
    ui::NumberBox* m_tankerKalan;
    ui::NumberBox* m_sefer;
    ui::LookupCombo* m_santiye;
    ui::LookupCombo* m_taseron;
    ui::MemoBox* m_aciklama;
    ui::CheckBox* m_depoFull;
    QLabel* m_kapasite;
    QPushButton* m_aracEkle;
    QPushButton* m_istasyonEkle;
    QPushButton* m_oncekiKmDegistir;
    QPushButton* m_oncekiSaatDegistir;
    QPushButton* m_sayacDegistir;
    QPushButton* m_tankerDurum;
    QPushButton* m_yeni;
    QPushButton* m_yazdir;
    QPushButton* m_tasarla;
};

} // namespace fuel

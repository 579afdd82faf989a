#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace data {
class AppContext;
}

namespace app {

// General settings: the company's one TANIMLAR row (decimals of money and
// quantities, the maintenance warning margins of km vehicles and of hour machines, the
// tanker warning threshold, the bounds of the litres
// and the price of one movement), edited on the
// shared Tbl_Tanimlar inside Tr_Edit1. Created for each visit.
class TFrm_Tanimlar : public QDialog
{
    Q_OBJECT
public:
    explicit TFrm_Tanimlar(data::AppContext& ctx, QWidget* parent = nullptr);

    // "Kaydet": post, commit, re-read, apply the four formats, close. False when the
    // database refused (the message is shown and the window stays open).
    bool kaydet();
    // "İptal": cancel, roll back, re-read, close.
    bool iptal();

    QComboBox* miktarOndalik() const { return m_miktar; }
    QComboBox* paraOndalik() const { return m_para; }
    QLineEdit* kmSaatUyari() const { return m_kmSaat; }
    // The warning margin of hour machines (SAAT_UYARI); an empty one counts as
    // kDefaultSaatUyari and is shown as that.
    QLineEdit* saatUyari() const { return m_saat; }
    static constexpr int kDefaultSaatUyari = 50;
    QLineEdit* tankerUyari() const { return m_tanker; }
    // The bounds of one movement: its litres and a litre's price.
    QLineEdit* azamiLitre() const { return m_azamiLitre; }
    QLineEdit* azamiFiyat() const { return m_azamiFiyat; }
    QPushButton* kaydetButton() const { return m_kaydet; }
    QPushButton* iptalButton() const { return m_iptal; }

    // Closing the window by other means (the window manager's close) ends as "İptal" does,
    // so no edit stays pending in Tr_Edit1.
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildWindow();
    void loadRow();
    // Writes a typed value into the settings row; the first edit of an empty table
    // starts the row (its key comes from GEN_TANIMLAR_ID).
    void store(const char* field, const QVariant& value);
    // Reads a threshold box the user typed into and stores it. Dots are thousands
    // separators; text that is no whole number, or one beyond the INTEGER column, is
    // refused with a message, nothing is stored and the box gets the focus back.
    bool takeThreshold(QLineEdit* box, const char* field);
    // The hour margin the same way; an emptied box shows the default it counts as.
    bool takeHourMargin();
    // The same for a bound: a number above 0 that its column holds, decimals allowed; an
    // emptied box stores no bound, which counts as the default.
    bool takeBound(QLineEdit* box, const char* field);
    // Shows why the typed figure is refused and puts the cursor back into the box; false.
    bool refuse(QLineEdit* box, const QString& refusal);

    data::AppContext& m_ctx;
    bool m_loading = false;
    bool m_refusing = false;
    QComboBox* m_miktar = nullptr;
    QComboBox* m_para = nullptr;
    QLineEdit* m_kmSaat = nullptr;
    QLineEdit* m_saat = nullptr;
    QLineEdit* m_tanker = nullptr;
    QLineEdit* m_azamiLitre = nullptr;
    QLineEdit* m_azamiFiyat = nullptr;
    QPushButton* m_kaydet = nullptr;
    QPushButton* m_iptal = nullptr;
};

} // namespace app

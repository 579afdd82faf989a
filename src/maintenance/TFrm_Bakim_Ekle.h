#pragma once

#include <QHash>
#include <QVariant>
#include <QVector>

#include "db/Dataset.h"
#include "screens/EntryWindow.h"

class QPushButton;

namespace data {
class AppContext;
}
namespace db {
class Transaction;
}
namespace grid {
class DataGrid;
}
namespace ui {
class CheckBox;
class DateBox;
class LookupCombo;
class MemoBox;
class NumberBox;
class TextBox;
} // namespace ui

namespace maintenance {

// "Bakım Onarım": one maintenance or repair record (the current row of Tbl_BakimEkle, as
// openMaintenanceRecord prepared it) with the parts changed (Tbl_Bakim_Parca), both written
// in the entry's own transaction. The fields of the left half post the record as soon as a
// kind, a reading, a period or a complaint count is accepted, so the next due reading the
// database derives shows at once. The parts are edited in place in the grid on the right:
// a row is added by "Parça Ekle" (once a plate is chosen) and deleted by "Parça Sil"; a part
// chosen offers its price as the line's amount, and the footer counts the rows and sums
// their amounts. A row without a part is shown with an empty name, as it is saved.
//
// A periodic kind chosen while the period is empty offers the kind's period (and, on a new
// record, ticks "Periyodik Bakım"). "Kaydet" posts what is still being typed, the part row
// being edited included, refuses an empty plate and commits; "İptal" and Esc roll back,
// asking first when something was typed. Read-only, nothing can be changed.
class TFrm_Bakim_Ekle : public screens::EntryWindow
{
    Q_OBJECT
public:
    TFrm_Bakim_Ekle(data::AppContext& ctx, db::Transaction& transaction, bool isNew, bool readOnly,
                    QWidget* parent = nullptr);
    ~TFrm_Bakim_Ekle() override;

    // The record "Kaydet" committed (empty until then).
    const QVector<QVariant>& committedIds() const { return m_committed; }

    // "Ekle" beside the plate: the vehicle list (not in select mode), then the plates read
    // again; a vehicle added there is put into the record.
    void araclar();
    // "Ekle" beside the kind: the maintenance definitions, then the kinds read again.
    void tanimlar();
    // "Yeni Parça Tanımla": the parts, then the parts offered read again.
    void parcalar();
    void parcaEkle();
    void parcaSil();

    ui::DateBox* tarih() const { return m_tarih; }
    ui::LookupCombo* plaka() const { return m_plaka; }
    ui::LookupCombo* tanim() const { return m_tanim; }
    ui::NumberBox* kmSaat() const { return m_kmSaat; }
    ui::CheckBox* periyodik() const { return m_periyodik; }
    ui::NumberBox* periyod() const { return m_periyod; }
    ui::NumberBox* sonraki() const { return m_sonraki; }
    ui::TextBox* islemYeri() const { return m_islemYeri; }
    ui::MemoBox* aciklama() const { return m_aciklama; }
    ui::TextBox* gelisNedeni() const { return m_gelisNedeni; }
    ui::TextBox* ariza() const { return m_ariza; }
    ui::NumberBox* sikayet() const { return m_sikayet; }
    ui::NumberBox* ucret() const { return m_ucret; }
    ui::DateBox* odemeTarihi() const { return m_odemeTarihi; }
    ui::CheckBox* odendi() const { return m_odendi; }
    grid::DataGrid* parts() const { return m_grid; }
    QPushButton* aracEkleButton() const { return m_aracEkle; }
    QPushButton* tanimEkleButton() const { return m_tanimEkle; }
    QPushButton* parcaEkleButton() const { return m_parcaEkle; }
    QPushButton* parcaSilButton() const { return m_parcaSil; }
    QPushButton* yeniParcaButton() const { return m_yeniParca; }

protected:
    void showEvent(QShowEvent* event) override;
    void beforeSave() override;
    void saved() override;
    void reread() override;

private:
    void build();
    void prepare();
    void applyReadOnly();
    // The part columns, their part choice made of the parts list as read now.
    void setPartColumns();
    // A cell still being typed in hands its text to the part row.
    void finishCellEdit();
    // What is typed in the focused field or cell goes into its row; false when refused.
    bool leaveTyping();
    // The part row being edited is posted; an added row nobody filled is dropped.
    void postParts();
    // The record posted and read back (the pending part row first), then in edit again.
    bool postRecord();
    void kindChosen();
    void plateChanged();
    // The part chosen in the row being edited offers its price as the line's amount.
    void offerPrice(int column);
    QVariant priceOf(const QVariant& part) const;

    data::AppContext& m_ctx;
    db::Dataset& m_record;
    db::Dataset& m_parts;
    db::Dataset m_araclar; // the window's own choice lists (tr_Alim)
    db::Dataset m_tanimlar;
    db::Dataset m_parcalar;
    QVector<QVariant> m_committed;
    bool m_isNew;
    bool m_readOnly;
    bool m_prepared = false;
    bool m_postingPart = false;
    QHash<qlonglong, double> m_offered; // the amount offered to each part row, by its key

    ui::DateBox* m_tarih;
    ui::LookupCombo* m_plaka;
    QPushButton* m_aracEkle;
    ui::LookupCombo* m_tanim;
    QPushButton* m_tanimEkle;
    ui::NumberBox* m_kmSaat;
    ui::CheckBox* m_periyodik;
    ui::NumberBox* m_periyod;
    ui::NumberBox* m_sonraki;
    ui::TextBox* m_islemYeri;
    ui::MemoBox* m_aciklama;
    ui::TextBox* m_gelisNedeni;
    ui::TextBox* m_ariza;
    ui::NumberBox* m_sikayet;
    ui::NumberBox* m_ucret;
    ui::DateBox* m_odemeTarihi;
    ui::CheckBox* m_odendi;
    QPushButton* m_parcaEkle;
    QPushButton* m_parcaSil;
    QPushButton* m_yeniParca;
    grid::DataGrid* m_grid;
};

} // namespace maintenance

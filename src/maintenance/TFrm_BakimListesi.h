#pragma once

#include <QVariant>
#include <QVector>

#include "db/Dataset.h"
#include "screens/MovementListScreen.h"

namespace data {
class AppContext;
}

namespace maintenance {

// "Servis Bakım Onarım": the maintenance and repair records with their kind, readings,
// period, next due reading, place, description, fee and payment, on Tbl_BakimListesi
// (Tr_List), oldest first. Every record shows unless the panel narrows them by period,
// vehicle, kind or periodic work. Records are added and changed in the maintenance
// record entry, and only the record it saved is read again; a user who may not change
// records opens one read-only by a double click. A deletion is committed at once.
class TFrm_BakimListesi : public screens::MovementListScreen
{
    Q_OBJECT
public:
    explicit TFrm_BakimListesi(data::AppContext& ctx, QWidget* parent = nullptr);
    ~TFrm_BakimListesi() override;

    // The panel's own lists, read in tr_Alim.
    db::Dataset& vehicles() { return *m_vehicles; }
    db::Dataset& kinds() { return *m_kinds; }

protected:
    QVector<QVariant> addRow() override;
    QVector<QVariant> editRow(const QVariant& key) override;

private:
    TFrm_BakimListesi(data::AppContext& ctx, db::Dataset* vehicles, db::Dataset* kinds,
                      QWidget* parent);
    static screens::MovementListSetup setup(data::AppContext& ctx, db::Dataset* vehicles,
                                            db::Dataset* kinds);
    // A double click of a user who may not change records: the record, read-only.
    void inspect();

    data::AppContext& m_ctx;
    db::Dataset* m_vehicles;
    db::Dataset* m_kinds;
};

} // namespace maintenance

#include "maintenance/MaintenanceRecordEntry.h"

#include <QDate>

#include "data/AppContext.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/Transaction.h"
#include "maintenance/TFrm_Bakim_Ekle.h"
#include "ui/MessageBox.h"

namespace maintenance {

namespace {

// The record and its parts in a transaction of their own while the entry is open: its
// commit is this record's alone, whatever another screen left pending in Tr_Edit. Work
// still open when it ends is rolled back; the datasets go back to Tr_Edit closed.
class RecordTransaction
{
public:
    explicit RecordTransaction(data::CompanyModule& dm)
        : m_dm(dm), m_transaction(dm.IBDatabase, db::Transaction::EndAction::Rollback)
    {
        m_dm.Tbl_Bakim_Parca.close();
        m_dm.Tbl_BakimEkle.close();
        m_dm.Tbl_BakimEkle.setTransaction(&m_transaction);
        m_dm.Tbl_Bakim_Parca.setTransaction(&m_transaction);
    }
    ~RecordTransaction()
    {
        m_dm.Tbl_Bakim_Parca.close();
        m_dm.Tbl_BakimEkle.close();
        m_dm.Tbl_Bakim_Parca.setTransaction(&m_dm.Tr_Edit);
        m_dm.Tbl_BakimEkle.setTransaction(&m_dm.Tr_Edit);
        try {
            m_transaction.finish();
        } catch (const db::DbError&) {
            // The connection is gone: nothing of this record was committed.
            m_transaction.abandon();
        }
    }
    RecordTransaction(const RecordTransaction&) = delete;
    RecordTransaction& operator=(const RecordTransaction&) = delete;

    db::Transaction& transaction() { return m_transaction; }

private:
    data::CompanyModule& m_dm;
    db::Transaction m_transaction;
};

const QString kOneRecord = QStringLiteral("select SERVIS.* from SERVIS where ID = :P1");

} // namespace

bool openMaintenanceRecord(data::AppContext& ctx, QWidget* parent, const QVariant& recordKey,
                           bool readOnly)
{
    return !runMaintenanceRecord(ctx, parent, recordKey, readOnly).isEmpty();
}

QVector<QVariant> runMaintenanceRecord(data::AppContext& ctx, QWidget* parent,
                                       const QVariant& recordKey, bool readOnly)
{
    data::CompanyModule& dm = ctx.dm;
    db::Dataset& record = dm.Tbl_BakimEkle;
    const bool isNew = !recordKey.isValid() || recordKey.isNull();
    if (isNew && readOnly)
        return {};
    RecordTransaction work(dm);
    try {
        if (!dm.tr_Alim.isActive())
            dm.tr_Alim.start();
        // The record alone, by its key; a new one reads none.
        record.openWith(kOneRecord,
                        {{QStringLiteral("P1"), isNew ? QVariant(QVariant::Int) : recordKey}});
        if (isNew) {
            record.append();
            record.setValue(QStringLiteral("TARIH"), QDate::currentDate());
            record.post();
        } else if (record.isEmpty()) {
            // Another user deleted it since it was listed.
            ui::MessageBox::information(parent, QStringLiteral("Kayıt Bulunamadı !"));
            return {};
        }
        dm.Tbl_Bakim_Parca.setParam(QStringLiteral("id"), record.value(QStringLiteral("ID")));
        dm.Tbl_Bakim_Parca.open();
        if (!readOnly)
            record.edit();
    } catch (const db::DbError& e) {
        ui::MessageBox::databaseError(parent, e);
        return {};
    }
    TFrm_Bakim_Ekle window(ctx, work.transaction(), isNew, readOnly, parent);
    window.exec();
    return window.committedIds();
}

} // namespace maintenance

#pragma once

#include <QVariant>
#include <QVector>

#include <functional>

#include "db/Dataset.h"
#include "screens/MovementListScreen.h"

namespace data {
class AppContext;
}

namespace fuel {

// "Tanker Transfer Listesi": the fuel moved from one tanker into another over a period,
// oldest first, filtered by the document number as typed. Transfers are added, changed
// and copied (a copy keeps its source's date) in the transfer entry, and what it
// commits is read again alone; deleting a transfer takes its purchase and issue rows
// with it in the database.
class TFrm_Tanker_Aktar : public screens::MovementListScreen
{
    Q_OBJECT
public:
    TFrm_Tanker_Aktar(data::AppContext& ctx, QWidget* parent = nullptr);
    ~TFrm_Tanker_Aktar() override;

private:
    // The list's rows are made before the screen, which then owns them.
    TFrm_Tanker_Aktar(data::AppContext& ctx, db::Dataset* rows, QWidget* parent);
    static screens::MovementListSetup setup(data::AppContext& ctx);

    data::AppContext& m_ctx;
};

// The transfer dataset (Tbl_Tanker_Aktar) read again over the transfer of the key alone,
// with its tankers' names; a null key reads none, ready for a new transfer.
void readTransferRow(db::Dataset& transfers, const QVariant& key);
// A new transfer as "Kayıt Ekle" starts it: dated today, not posted, untouched.
void startNewTransfer(db::Dataset& transfers);

} // namespace fuel

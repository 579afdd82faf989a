#include "fuel/TransferEntry.h"

#include "data/AppContext.h"
#include "fuel/TFrm_TA_Kart.h"

namespace fuel {

QVector<QVariant> openTransferEntry(data::AppContext& ctx, QWidget* parent)
{
    TFrm_TA_Kart window(ctx, parent);
    window.exec();
    return window.committedIds();
}

} // namespace fuel

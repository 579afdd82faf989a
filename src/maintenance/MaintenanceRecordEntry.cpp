#include "maintenance/MaintenanceRecordEntry.h"

namespace maintenance {

bool openMaintenanceRecord(data::AppContext& ctx, QWidget* parent, const QVariant& recordKey,
                           bool readOnly)
{
    return !runMaintenanceRecord(ctx, parent, recordKey, readOnly).isEmpty();
}

QVector<QVariant> runMaintenanceRecord(data::AppContext&, QWidget*, const QVariant&, bool)
{
    return {};
}

} // namespace maintenance

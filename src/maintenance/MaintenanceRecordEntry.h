#pragma once

#include <QVariant>
#include <QVector>

class QWidget;

namespace data {
class AppContext;
}

namespace maintenance {

// Opens the maintenance record entry modally over the record of the key, or over a new
// record (dated today) for a null key. The record and its parts are written in a
// transaction of the entry's own, so "Kaydet" commits this record's rows and nothing
// another screen left pending. Read-only shows the record without letting it change.
// True when "Kaydet" committed the record.
bool openMaintenanceRecord(data::AppContext& ctx, QWidget* parent, const QVariant& recordKey,
                           bool readOnly);

// The same, giving back the keys of the records committed (empty when nothing was saved).
QVector<QVariant> runMaintenanceRecord(data::AppContext& ctx, QWidget* parent,
                                       const QVariant& recordKey, bool readOnly);

} // namespace maintenance

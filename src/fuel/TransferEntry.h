#pragma once

#include <QVariant>
#include <QVector>

class QWidget;

namespace data {
class AppContext;
}

namespace fuel {

// Opens the transfer entry modally over the current row of ctx.dm.Tbl_Tanker_Aktar as the
// list prepared it (a new row, a transfer in edit, or a copy) and returns the IDs of the
// transfers "Kaydet" committed. Empty after "İptal" or Esc.
QVector<QVariant> openTransferEntry(data::AppContext& ctx, QWidget* parent);

} // namespace fuel

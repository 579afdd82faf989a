#pragma once

#include <QString>
#include <QVariant>
#include <QVector>

class QWidget;

namespace data {
class AppContext;
class CompanyModule;
} // namespace data
namespace db {
class Dataset;
}

namespace fuel {

// Opens the transfer entry modally over the current row of ctx.dm.Tbl_Tanker_Aktar as the
// list prepared it (a new row, a transfer in edit, or a copy) and returns the IDs of the
// transfers "Kaydet" committed. Empty after "İptal" or Esc.
QVector<QVariant> openTransferEntry(data::AppContext& ctx, QWidget* parent);

// The refusal of a transfer whose source and target are one tanker (it would count the
// litres as bought and issued by that tanker), or an empty text.
QString selfTransferRefusal(const db::Dataset& transfer);

// Whether the transfer on the current row of `transfer` (not posted yet) takes its source
// tanker below zero on the books, moving more out of it than its saved version did;
// *stock is what the books hold in the source before the transfer. Read in Tr_Edit;
// the saved version of the transfer as committed (Tr_List).
bool transferTakesSourceBelowZero(data::CompanyModule& dm, const db::Dataset& transfer,
                                  double* stock);

} // namespace fuel

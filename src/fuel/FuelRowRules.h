#pragma once

#include <QString>
#include <QVariant>

class QWidget;

namespace db {
class Dataset;
class Transaction;
} // namespace db

namespace fuel {

// The rules the fuel lists and entries hand to the screen kits.

// "Tanker Transfer İşlemi !" for a row a tanker transfer made (ISLEM_YERI = 1, or its
// transfer's key set): such a row stands for the transfer and is changed or deleted
// there alone. The refusal of the fuel movement lists.
QString transferRowRefusal(const db::Dataset& rows);

// Whether another row of `table` entered on its own screen (ISLEM_YERI 0 or empty),
// not the row of `key`, holds the document number, as the transaction sees the rows.
// An empty number is never taken.
bool documentNumberTaken(db::Transaction& transaction, const QString& table, const QVariant& number,
                         const QVariant& key);

// The check of the document number of the entry's current row (BELGENO) on "Kaydet":
// false, after "Belge No Mevcut !" with the focus in `box`, when it is taken.
bool documentNumberFree(QWidget* window, db::Transaction& transaction, const db::Dataset& rows,
                        const QString& table, QWidget* box);

} // namespace fuel

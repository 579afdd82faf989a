#pragma once

#include <QVariant>
#include <QVector>

class QWidget;

namespace data {
class AppContext;
}
namespace db {
class Dataset;
}

namespace fuel {

// Opens the purchase entry modally over the current row of ctx.dm.Tbl_Giris as the list
// prepared it (a new row posted and back in edit, a purchase in edit, or an unposted copy)
// and returns the IDs of the purchases "Kaydet" committed. Empty after "İptal" or Esc.
QVector<QVariant> openPurchaseEntry(data::AppContext& ctx, QWidget* parent);

// The purchase dataset (Tbl_Giris) read again over the purchase of the key alone; a null
// key reads no purchase, ready for a new one.
void readPurchaseRow(db::Dataset& purchases, const QVariant& key);
// "Kopyala": a new purchase holding every value of the current one but the key, and
// started now (KAYITTARIHI) as any new purchase is; not posted, and untouched until the user
// changes it.
void copyPurchase(db::Dataset& purchases);
// A new purchase as "Kayıt Ekle" starts it: started now (KAYITTARIHI), dated today,
// posted inside the edit transaction and put back into edit.
void startNewPurchase(db::Dataset& purchases);

} // namespace fuel

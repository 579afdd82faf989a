/*
 * Handles the list-side steps of the purchase entry over Tbl_Giris: reading one purchase back,
 * starting or copying one, and running the modal window that returns the committed IDs.
 */
#include "fuel/PurchaseEntry.h"

#include <QDateTime>

#include "data/AppContext.h"
#include "db/Dataset.h"
#include "fuel/TFrmAkaryakit_AlimGiris.h"

namespace fuel {

QVector<QVariant> openPurchaseEntry(data::AppContext& ctx, QWidget* parent)
{
    TFrmAkaryakit_AlimGiris window(ctx, parent);
    window.exec();
    return window.committedIds();
}

void readPurchaseRow(db::Dataset& purchases, const QVariant& key)
{
    purchases.openWith(QStringLiteral("select akaryakit_alim.* from akaryakit_alim where ID = :P1"),
                       {{QStringLiteral("P1"), key}});
}

void startNewPurchase(db::Dataset& purchases)
{
    const QDateTime now = QDateTime::currentDateTime();
    purchases.append();
    purchases.setValue(QStringLiteral("KAYITTARIHI"), now);
    purchases.setValue(QStringLiteral("TARIH"), now.date());
    // Posted and put back into edit, as the entry window expects a new row; unlike a new issue, no
    // SAAT is set.
    purchases.post();
    purchases.edit();
}

void copyPurchase(db::Dataset& purchases)
{
    purchases.appendCopy();
    purchases.setValue(QStringLiteral("KAYITTARIHI"), QDateTime::currentDateTime());
    // Clearing the modified state keeps the fresh KAYITTARIHI from counting as a change by the
    // user.
    purchases.clearModified();
}

} // namespace fuel

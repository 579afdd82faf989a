/*
 * Supports the tanker transfer entry: it opens the entry window modally and returns what it
 * committed, and it checks a transfer before it is saved. The self-transfer check compares the
 * source and target keys as integers. The stock check reads the transfer's saved version in
 * Tr_List and the source tanker's book stock from SP_RAPOR4 in Tr_Edit, then adds back what the
 * saved version already took out.
 */
#include "fuel/TransferEntry.h"

#include "data/AppContext.h"
#include "db/Dataset.h"
#include "db/Query.h"
#include "fuel/TFrm_TA_Kart.h"

namespace fuel {

QVector<QVariant> openTransferEntry(data::AppContext& ctx, QWidget* parent)
{
    TFrm_TA_Kart window(ctx, parent);
    window.exec();
    return window.committedIds();
}

QString selfTransferRefusal(const db::Dataset& transfer)
{
    const QVariant source = transfer.value(QStringLiteral("KAYNAK_TANKER"));
    const QVariant target = transfer.value(QStringLiteral("HEDEF_TANKER"));
    // A transfer whose source or target is still empty is not refused here; only two equal keys
    // are.
    if (source.isNull() || target.isNull() || source.toLongLong() != target.toLongLong())
        return QString();
    return QStringLiteral("Kaynak ve hedef tanker aynı olamaz: bir tanker kendine transfer "
                          "yapamaz !");
}

bool transferTakesSourceBelowZero(data::CompanyModule& dm, const db::Dataset& transfer,
                                  double* stock)
{
    const QVariant source = transfer.value(QStringLiteral("KAYNAK_TANKER"));
    const QVariant amount = transfer.value(QStringLiteral("MIKTAR"));
    // *stock is written only when the books are read, and every earlier return leaves it as it
    // was.
    if (source.isNull() || amount.isNull() || amount.toDouble() <= 0)
        return false;
    // What the saved version of the transfer already moved out of this tanker is on the
    // books.
    double moved = 0;
    db::Query saved(dm.Tr_List, QStringLiteral("SELECT T.KAYNAK_TANKER, T.MIKTAR FROM "
                                               "TANKER_AKTARIM T WHERE T.ID = :ID"));
    saved.setParam(QStringLiteral("ID"), transfer.value(QStringLiteral("ID")));
    saved.execute();
    // The saved amount counts only when the saved row took from this same source, so a transfer
    // whose source was changed gets no credit.
    if (saved.next() && !saved.isNull(0) && saved.value(0).toLongLong() == source.toLongLong() &&
        !saved.isNull(1))
        moved = saved.value(1).toDouble();
    saved.close();
    // Moving no more than the saved version did cannot lower the books any further, so no stock is
    // read.
    if (amount.toDouble() <= moved)
        return false;
    const QVariant books = db::Query::scalar(
        dm.Tr_Edit, QStringLiteral("SELECT S.MEVCUTLT FROM SP_RAPOR4(NULL, NULL, :TANKER) S"),
        {{QStringLiteral("TANKER"), source}});
    *stock = (books.isNull() ? 0.0 : books.toDouble()) + moved;
    return *stock - amount.toDouble() < 0;
}

} // namespace fuel

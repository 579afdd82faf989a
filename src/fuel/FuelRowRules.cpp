/*
 * Holds the checks that fuel movement lists and entries use before changing or saving a row:
 * whether a row belongs to a tanker transfer, and whether a document number is already in use.
 * documentNumberFree reads the current row's BELGENO and key, then asks documentNumberTaken to
 * count clashing rows in the same transaction.
 */
#include "fuel/FuelRowRules.h"

#include <QWidget>

#include "db/Dataset.h"
#include "db/Query.h"
#include "ui/MessageBox.h"

namespace fuel {

QString transferRowRefusal(const db::Dataset& rows)
{
    if (rows.value(QStringLiteral("ISLEM_YERI")).toInt() == 1 ||
        !rows.value(QStringLiteral("TA_ID")).isNull())
        return QStringLiteral("Tanker Transfer İşlemi !");
    return QString();
}

bool documentNumberTaken(db::Transaction& transaction, const QString& table, const QVariant& number,
                         const QVariant& key)
{
    // A blank or whitespace-only number skips the query, so any number of rows may be saved
    // without one.
    if (number.isNull() || number.toString().trimmed().isEmpty())
        return false;
    // COALESCE counts rows with an empty ISLEM_YERI as entered on their own screen, and ID <> :id
    // keeps the row being saved from matching its own stored number.
    const QVariant count =
        db::Query::scalar(transaction,
                          QStringLiteral("SELECT COUNT(*) FROM %1 WHERE BELGENO = :belge "
                                         "AND COALESCE(ISLEM_YERI, 0) = 0 AND ID <> :id")
                              .arg(table),
                          {{QStringLiteral("belge"), number}, {QStringLiteral("id"), key}});
    return count.toLongLong() != 0;
}

bool documentNumberFree(QWidget* window, db::Transaction& transaction, const db::Dataset& rows,
                        const QString& table, QWidget* box)
{
    if (!documentNumberTaken(transaction, table, rows.value(QStringLiteral("BELGENO")),
                             rows.value(rows.keyField())))
        return true;
    ui::MessageBox::information(window, QStringLiteral("Belge No Mevcut !"));
    // Focus goes to the number's box so the user can change the number and press "Kaydet" again.
    box->setFocus();
    return false;
}

} // namespace fuel

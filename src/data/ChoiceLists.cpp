/*
 * Each choice list is a function-local constant, built on its first call and shared by every later
 * caller. declare hands a dataset only the list's statement, so the caller that fills the choice
 * control keeps the shown and key fields.
 */
#include "data/ChoiceLists.h"

#include "db/Dataset.h"

namespace data::choicelists {

const ChoiceList& tankers()
{
    static const ChoiceList list{
        QStringLiteral("SELECT ID, TANKERADI, KAPASITESI FROM AKARYAKIT_TANKERLER"),
        QStringLiteral("TANKERADI"), QStringLiteral("ID")};
    return list;
}

const ChoiceList& stations()
{
    static const ChoiceList list{QStringLiteral("SELECT * FROM AKARYAKIT_CARI"),
                                 QStringLiteral("ADI"), QStringLiteral("ID")};
    return list;
}

const ChoiceList& vehicles()
{
    // Both fields are PLAKANO, so the plate text itself is what the row stores.
    static const ChoiceList list{QStringLiteral("SELECT * FROM AKARYAKIT_ARACLAR"),
                                 QStringLiteral("PLAKANO"), QStringLiteral("PLAKANO")};
    return list;
}

const ChoiceList& sites()
{
    static const ChoiceList list{QStringLiteral("SELECT * FROM santiye"),
                                 QStringLiteral("SANTIYE_ADI"), QStringLiteral("ID")};
    return list;
}

const ChoiceList& subcontractors()
{
    static const ChoiceList list{QStringLiteral("SELECT * FROM taseron"),
                                 QStringLiteral("TASERON_ADI"), QStringLiteral("ID")};
    return list;
}

void declare(db::Dataset& list, const ChoiceList& choice)
{
    // The dataset is not opened here.
    list.setSelectSql(choice.select);
}

} // namespace data::choicelists

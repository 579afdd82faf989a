#pragma once

#include <QVariant>
#include <QVector>

#include <functional>

#include "db/Dataset.h"
#include "screens/MovementListScreen.h"

namespace data {
class AppContext;
}

namespace fuel {

// "Akaryakıt Çıkış Listesi": the fuel issues of a period, filtered by tanker, site,
// station, plate and subcontractor, newest first. Issues a tanker transfer made are
// never listed. Issues are added, changed and copied in the issue entry; what it
// commits is read again alone, the rest of the list stays as it was read.
class TFrmAkaryakit_Cikis : public screens::MovementListScreen
{
    Q_OBJECT
public:
    // The list's statement without its period, filters and order: the select list with
    // its joins, and the fixed conditions after "where 1=1" (each starting " and").
    static QString selectList();
    static QString fixedConditions();

    TFrmAkaryakit_Cikis(data::AppContext& ctx, QWidget* parent = nullptr);
    ~TFrmAkaryakit_Cikis() override;

    // The panel's own choice lists, read in tr_Alim.
    db::Dataset& tankers() { return *m_lists.tankers; }
    db::Dataset& sites() { return *m_lists.sites; }
    db::Dataset& subcontractors() { return *m_lists.subcontractors; }

protected:
    // The issue entry (openIssueEntry unless a test puts another in) over the row
    // prepared in Tbl_Cikis; a new issue takes the remembered defaults.
    QVector<QVariant> openEntry(screens::OpenMode mode) override;

private:
    struct Lists
    {
        db::Dataset* tankers;
        db::Dataset* sites;
        db::Dataset* subcontractors;
    };
    // The lists are made before the screen, which then owns them.
    TFrmAkaryakit_Cikis(data::AppContext& ctx, const Lists& lists, QWidget* parent);
    static Lists makeLists(data::AppContext& ctx);
    static screens::MovementListSetup setup(data::AppContext& ctx, const Lists& lists);

    data::AppContext& m_ctx;
    Lists m_lists;
};

} // namespace fuel

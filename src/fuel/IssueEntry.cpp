#include "fuel/IssueEntry.h"

#include "data/AppContext.h"
#include "fuel/TFrmAkaryakit_CikisGiris.h"

namespace fuel {

QVector<QVariant> openIssueEntry(data::AppContext& ctx, QWidget* parent)
{
    TFrmAkaryakit_CikisGiris window(ctx, parent);
    window.exec();
    Form_Giris = 0;
    return window.committedIds();
}

} // namespace fuel

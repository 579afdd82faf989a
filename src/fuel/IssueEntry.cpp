#include "fuel/IssueEntry.h"

#include "data/AppContext.h"

namespace fuel {

QVector<QVariant> openIssueEntry(data::AppContext& ctx, QWidget* parent)
{
    Q_UNUSED(ctx);
    Q_UNUSED(parent);
    Form_Giris = 0;
    return {};
}

} // namespace fuel

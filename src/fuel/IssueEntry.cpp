/*
 * Prepares the issue dataset's current row for the entry window, reading one issue back, starting
 * a new one or copying the current one, and runs the window modally.
 */
#include "fuel/IssueEntry.h"

#include <QDateTime>

#include "data/AppContext.h"
#include "db/Dataset.h"
#include "fuel/TFrmAkaryakit_CikisGiris.h"

namespace fuel {

QVector<QVariant> openIssueEntry(data::AppContext& ctx, QWidget* parent)
{
    TFrmAkaryakit_CikisGiris window(ctx, parent);
    window.exec();
    // Reset after exec returns, whichever way the window was closed, so the new-issue flag never
    // outlives the entry.
    Form_Giris = 0;
    return window.committedIds();
}

void readIssueRow(db::Dataset& issues, const QVariant& key)
{
    issues.openWith(QStringLiteral("select akaryakit_cikis.* from akaryakit_cikis where ID = :P1"),
                    {{QStringLiteral("P1"), key}});
}

void startNewIssue(db::Dataset& issues)
{
    const QDateTime now = QDateTime::currentDateTime();
    issues.append();
    issues.setValue(QStringLiteral("KAYITTARIHI"), now);
    issues.setValue(QStringLiteral("TARIH"), now.date());
    // Seconds are dropped, so the time is kept to the minute.
    issues.setValue(QStringLiteral("SAAT"), QTime(now.time().hour(), now.time().minute()));
    issues.post();
    issues.edit();
}

void copyIssue(db::Dataset& issues)
{
    issues.appendCopy();
    issues.setValue(QStringLiteral("KAYITTARIHI"), QDateTime::currentDateTime());
    issues.clearModified();
}

} // namespace fuel

#include "app/Reconnect.h"

#include <QApplication>
#include <QPointer>

#include "data/AppContext.h"
#include "db/DbError.h"
#include "ui/ConnectionWatch.h"
#include "ui/MessageBox.h"

namespace app {

namespace {

// Drops a connection that may already be dead, then opens it again under the same name.
void reattach(db::Database& database)
{
    const db::ConnectionParams params = database.params();
    try {
        database.detach();
    } catch (const db::DbError&) {
        // The server is gone or dropped us: the handle is released all the same.
    }
    database.attach(params);
}

} // namespace

bool reconnect(data::AppContext& ctx, QString* error)
{
    try {
        // The company module closes its datasets; the screens read them again on opening.
        for (db::Dataset* d : ctx.dm.datasets())
            d->close();
        reattach(ctx.dm.IBDatabase);
        if (ctx.firma.IBDatabase.isAttached() ||
            !ctx.firma.IBDatabase.params().databaseName.isEmpty())
            reattach(ctx.firma.IBDatabase);
    } catch (const db::DbError& e) {
        if (error)
            *error = db::describeError(e);
        return false;
    }
    return true;
}

void installReconnect(data::AppContext& ctx, QWidget* mainWindow)
{
    QPointer<QWidget> window = mainWindow;
    ui::ConnectionWatch::setHandler([&ctx, window] {
        for (;;) {
            if (!ui::MessageBox::confirm(window,
                                         QStringLiteral("Veri tabanı ile bağlantı koptu. Yeniden "
                                                        "bağlanmak istiyor musunuz ?\n(Hayır: "
                                                        "program kapanır.)"))) {
                QApplication::quit();
                return;
            }
            QString why;
            if (reconnect(ctx, &why)) {
                ui::ConnectionWatch::reset();
                ui::MessageBox::information(window, QStringLiteral("Bağlantı yeniden kuruldu."));
                return;
            }
            ui::MessageBox::error(window, QStringLiteral("Bağlantı kurulamadı.\n\n") + why);
        }
    });
}

} // namespace app

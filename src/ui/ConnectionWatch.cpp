#include "ui/ConnectionWatch.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>

#include "db/DbError.h"
#include "ui/MessageBox.h"

namespace ui {

namespace {

struct State
{
    bool lost = false;
    ConnectionWatch::Handler handler;
};

State& state()
{
    static State s;
    return s;
}

} // namespace

bool ConnectionWatch::lost()
{
    return state().lost;
}

void ConnectionWatch::reset()
{
    state().lost = false;
}

void ConnectionWatch::setHandler(Handler handler)
{
    state().handler = std::move(handler);
}

void ConnectionWatch::report(QWidget* parent, const db::DbError& error)
{
    if (state().lost)
        return; // said once; the windows are already closing
    state().lost = true;
    MessageBox::show(parent, QStringLiteral("Uyarı"),
                     QStringLiteral("Veri tabanı ile bağlantı koptu. Kaydedilmemiş "
                                    "değişiklikler kayboldu; açık pencereler kapatılıyor.") +
                         QStringLiteral("\n\n") + error.engineText(),
                     MessageBox::Icon::Error);
    // Hiding a dialog ends its exec() without its reject() or close handling, which
    // would ask the dead connection again. The innermost goes first.
    const QList<QWidget*> windows = QApplication::topLevelWidgets();
    for (auto it = windows.crbegin(); it != windows.crend(); ++it) {
        auto* dialog = qobject_cast<QDialog*>(*it);
        if (dialog && dialog->isVisible() && dialog->isModal())
            dialog->hide();
    }
    if (state().handler)
        QTimer::singleShot(0, qApp, [] {
            if (state().lost && state().handler)
                state().handler();
        });
}

} // namespace ui

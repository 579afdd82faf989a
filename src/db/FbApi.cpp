#include "db/FbApi.h"

#include <ibase.h>

#include <QStringList>
#include <QVector>

#include <atomic>

#include "db/Engine.h"

namespace db::fb {

namespace {
std::atomic<bool> g_masterStarted{false};
}

Firebird::IMaster* master()
{
    // The engine's root folder (and so its mode) is read when the library is first
    // used: it is prepared before the first call.
    static Firebird::IMaster* m = [] {
        engine::prepareRoot();
        Firebird::IMaster* im = Firebird::fb_get_master_interface();
        g_masterStarted = true;
        return im;
    }();
    return m;
}

bool masterStarted()
{
    return g_masterStarted;
}

Firebird::IUtil* util()
{
    return master()->getUtilInterface();
}

Firebird::IProvider* provider()
{
    static Firebird::IProvider* p = master()->getDispatcher();
    return p;
}

DbError errorFromStatus(Firebird::IStatus* status)
{
    char buf[4096];
    util()->formatStatus(buf, sizeof(buf), status);
    const QString text = QString::fromUtf8(buf).trimmed();

    int osError = 0; // errno of a failed file operation
    QVector<qint64> codes;
    const intptr_t* v = status->getErrors();
    while (v && *v != isc_arg_end) {
        const intptr_t arg = *v++;
        if (arg == isc_arg_cstring)
            ++v; // length, then the text
        const intptr_t value = *v++;
        if (arg == isc_arg_gds)
            codes.append(static_cast<qint64>(value));
        else if (arg == isc_arg_unix)
            osError = static_cast<int>(value);
    }
    const int sqlCode =
        static_cast<int>(isc_sqlcode(reinterpret_cast<const ISC_STATUS*>(status->getErrors())));
    DbError error(text, codes, sqlCode);
    error.setOsError(osError);
    return error;
}

} // namespace db::fb

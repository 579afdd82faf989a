#include "app/CapsLock.h"

#include <QGuiApplication>

#ifdef VEK_HAVE_XKB
#include <X11/XKBlib.h>
// Xlib's macros collide with Qt's names further on.
#undef Bool
#undef None
#undef Status
#undef KeyPress
#undef KeyRelease
#endif

namespace app {

namespace {

#ifdef VEK_HAVE_XKB
bool onX11()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

// A display connection of our own, closed when it goes out of scope.
class Display_
{
public:
    Display_() : m_display(XOpenDisplay(nullptr)) {}
    ~Display_()
    {
        if (m_display)
            XCloseDisplay(m_display);
    }
    Display_(const Display_&) = delete;
    Display_& operator=(const Display_&) = delete;
    Display* get() const { return m_display; }

private:
    Display* m_display;
};
#endif

} // namespace

bool capsLockOn()
{
#ifdef VEK_HAVE_XKB
    if (!onX11())
        return false;
    Display_ display;
    if (!display.get())
        return false;
    XkbStateRec state;
    if (XkbGetState(display.get(), XkbUseCoreKbd, &state) != 0)
        return false;
    // Either locked (toggled) or held down: the effective modifiers carry both.
    return (state.mods & LockMask) != 0;
#else
    return false;
#endif
}

void ensureCapsLockOn()
{
#ifdef VEK_HAVE_XKB
    if (!onX11() || capsLockOn())
        return;
    Display_ display;
    if (!display.get())
        return;
    XkbLockModifiers(display.get(), XkbUseCoreKbd, LockMask, LockMask);
    XFlush(display.get());
#endif
}

} // namespace app

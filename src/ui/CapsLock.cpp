#include "ui/CapsLock.h"

#include <QApplication>
#include <QEvent>
#include <QFileDialog>
#include <QLineEdit>

#ifdef VEK_HAVE_XKB
#include <X11/XKBlib.h>
// Xlib's macros collide with Qt's names further on.
#undef Bool
#undef None
#undef Status
#undef KeyPress
#undef KeyRelease
#undef FocusIn
#undef FocusOut
#endif

namespace ui {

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

CapsLockKeyboard& keyboard()
{
    static CapsLockKeyboard k;
    return k;
}

// A switch asked for while a password box had the focus, waiting for it to leave.
QMetaObject::Connection& pendingSwitch()
{
    static QMetaObject::Connection c;
    return c;
}

bool realCapsLockOn()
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

void realSwitch(bool on)
{
#ifdef VEK_HAVE_XKB
    if (!onX11())
        return;
    Display_ display;
    if (!display.get())
        return;
    XkbLockModifiers(display.get(), XkbUseCoreKbd, LockMask, on ? LockMask : 0);
    XFlush(display.get());
#else
    Q_UNUSED(on);
#endif
}

void switchCapsLock(bool on)
{
    const std::function<void()>& f = on ? keyboard().switchOn : keyboard().switchOff;
    if (f)
        f();
    else
        realSwitch(on);
}

// Where Caps Lock is to wait: in a password box, and where a file name is typed.
bool holdsCapsLock(const QWidget* w)
{
    return isPasswordBox(w) || isPathInput(w);
}

// Keeps Caps Lock off while the focus is where a file name is typed, giving back the
// user's own state when the focus leaves.
class PathGuard : public QObject
{
public:
    PathGuard()
    {
        QObject::connect(qApp, &QApplication::focusChanged, this,
                         [this](QWidget*, QWidget* now) { follow(now); });
        follow(QApplication::focusWidget());
    }

private:
    void follow(QWidget* now)
    {
        const bool path = isPathInput(now);
        if (path && !m_inPath) {
            m_inPath = true;
            m_wasOn = capsLockOn();
            if (m_wasOn)
                switchCapsLock(false);
        } else if (!path && m_inPath) {
            // Left for another box of the program, or for no box at all (the dialog
            // closed): the user's own state comes back.
            m_inPath = false;
            if (m_wasOn && !capsLockOn())
                switchCapsLock(true);
        }
    }

    bool m_inPath = false;
    bool m_wasOn = false;
};

void guardPaths()
{
    static PathGuard* guard = nullptr;
    if (!guard && qApp)
        guard = new PathGuard;
}

} // namespace

void setCapsLockKeyboard(CapsLockKeyboard k)
{
    keyboard() = std::move(k);
}

bool capsLockOn()
{
    return keyboard().isOn ? keyboard().isOn() : realCapsLockOn();
}

bool isPasswordBox(const QWidget* w)
{
    const auto* edit = qobject_cast<const QLineEdit*>(w);
    return edit && edit->echoMode() != QLineEdit::Normal;
}

void markPathBox(QWidget* box)
{
    box->setProperty("vekPathBox", true);
}

bool isPathInput(const QWidget* w)
{
    if (!w)
        return false;
    if (w->property("vekPathBox").toBool())
        return true;
    for (const QWidget* p = w; p; p = p->parentWidget())
        if (qobject_cast<const QFileDialog*>(p))
            return true;
    return false;
}

void ensureCapsLockOn()
{
    guardPaths();
    if (holdsCapsLock(QApplication::focusWidget())) {
        if (pendingSwitch())
            return;
        pendingSwitch() =
            QObject::connect(qApp, &QApplication::focusChanged, [](QWidget*, QWidget* now) {
                if (holdsCapsLock(now))
                    return;
                QObject::disconnect(pendingSwitch());
                pendingSwitch() = QMetaObject::Connection();
                ensureCapsLockOn();
            });
        return;
    }
    if (capsLockOn())
        return;
    switchCapsLock(true);
}

CapsLockNote::CapsLockNote(QWidget* parent)
    : QLabel(QStringLiteral("Büyük harf kilidi (Caps Lock) açık"), parent)
{
    setObjectName(QStringLiteral("CapsLockNote"));
    QPalette p = palette();
    p.setColor(QPalette::WindowText, Qt::red);
    setPalette(p);
    QFont f = font();
    f.setBold(true);
    setFont(f);
    QSizePolicy policy = sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    setSizePolicy(policy);
    hide();
    // Caps Lock may be pressed anywhere, even in another program: looked at while a
    // watched box has the focus.
    m_poll.setInterval(400);
    connect(&m_poll, &QTimer::timeout, this, &CapsLockNote::refresh);
}

void CapsLockNote::watch(QWidget* box)
{
    m_boxes.append(box);
    box->installEventFilter(this);
    refresh();
}

bool CapsLockNote::boxFocused() const
{
    for (const QPointer<QWidget>& box : m_boxes)
        if (box && box->hasFocus())
            return true;
    return false;
}

void CapsLockNote::refresh()
{
    const bool focused = boxFocused();
    if (focused && !m_poll.isActive())
        m_poll.start();
    else if (!focused)
        m_poll.stop();
    setVisible(focused && capsLockOn());
}

bool CapsLockNote::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::FocusIn:
    case QEvent::FocusOut:
    case QEvent::KeyRelease:
        refresh();
        break;
    default:
        break;
    }
    return QLabel::eventFilter(watched, event);
}

} // namespace ui

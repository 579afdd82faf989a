#pragma once

#include <functional>

#include <QLabel>
#include <QList>
#include <QPointer>
#include <QTimer>

namespace ui {

// The keyboard's Caps Lock. On X11 it is read and set through XKB; elsewhere
// (offscreen, Wayland) these are no-ops: capsLockOn() says false and nothing is set.
bool capsLockOn();
// Switches Caps Lock on when it is off; leaves it on when it is on. Never while a
// password box, a file dialog or a path box has the focus: a password is typed as the
// user means it, and names of files and folders are case-sensitive, so the switch waits
// until the focus has left them. From the first call on, the program keeps Caps Lock
// away from file names: while a file dialog or a path box has the focus Caps Lock is
// off, and the state the user had is given back when the focus leaves it.
void ensureCapsLockOn();
// Whether w is a box whose characters are masked.
bool isPasswordBox(const QWidget* w);
// Marks a box into which a path or a file name is typed (the backup file, say).
void markPathBox(QWidget* box);
// Whether w is a marked path box, or lies in a file dialog.
bool isPathInput(const QWidget* w);

// The keyboard as the program sees it, for tests: isOn reads Caps Lock, switchOn puts
// it on, switchOff puts it off. An empty function gives back the real keyboard's.
struct CapsLockKeyboard
{
    CapsLockKeyboard() = default;
    CapsLockKeyboard(std::function<bool()> on, std::function<void()> putOn,
                     std::function<void()> putOff = {})
        : isOn(std::move(on)), switchOn(std::move(putOn)), switchOff(std::move(putOff))
    {
    }

    std::function<bool()> isOn;
    std::function<void()> switchOn;
    std::function<void()> switchOff;
};
void setCapsLockKeyboard(CapsLockKeyboard keyboard);

// A red line "Büyük harf kilidi (Caps Lock) açık" beside password boxes: shown while one
// of the watched boxes has the focus and Caps Lock is on, so that what is typed into a
// masked box is not upper case unseen. Its room in the layout is kept when hidden.
class CapsLockNote : public QLabel
{
    Q_OBJECT
public:
    explicit CapsLockNote(QWidget* parent = nullptr);

    void watch(QWidget* box);
    // Reads the keyboard again and shows or hides the line.
    void refresh();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool boxFocused() const;

    QList<QPointer<QWidget>> m_boxes;
    QTimer m_poll;
};

} // namespace ui

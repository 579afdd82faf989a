#pragma once

namespace app {

// The keyboard's Caps Lock. On X11 it is read and set through XKB; elsewhere
// (offscreen, Wayland) these are no-ops: capsLockOn() says false and nothing is set.
bool capsLockOn();
// Switches Caps Lock on when it is off; leaves it on when it is on.
void ensureCapsLockOn();

} // namespace app

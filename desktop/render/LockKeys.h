#pragma once
// Caps Lock and Num Lock as the windowing system reports them.

namespace desktop {

struct LockState {
    bool known = false;  // false where the platform does not tell
    bool caps = false;
    bool num = false;
};

LockState ReadLockState();

}  // namespace desktop

/*
 * Reads Caps Lock and Num Lock from the X server's keyboard indicators over Qt's own connection;
 * without X11 the state stays unknown.
 */
#include "desktop/render/LockKeys.h"

#include <QGuiApplication>

#ifdef KV_HAVE_X11
#include <X11/XKBlib.h>
#endif

namespace desktop {

LockState ReadLockState() {
    LockState state;
#ifdef KV_HAVE_X11
    auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* display = x11 ? x11->display() : nullptr;
    if (!display) return state;
    unsigned int indicators = 0;
    if (XkbGetIndicatorState(display, XkbUseCoreKbd, &indicators) != Success) return state;
    // The indicators are found by name: their bit positions differ between keymaps.
    auto lit = [&](const char* name) {
        // True looks the name up without creating it, so a name the server lacks gives None and
        // counts as unlit.
        Atom atom = XInternAtom(display, name, True);
        if (atom == None) return false;
        int index = -1;
        if (!XkbGetNamedIndicator(display, atom, &index, nullptr, nullptr, nullptr) || index < 0)
            return false;
        // Index 1 tests mask 2, so indicators of 3 count as lit.
        return (indicators & (1u << index)) != 0;
    };
    state.known = true;
    state.caps = lit("Caps Lock");
    state.num = lit("Num Lock");
#endif
    return state;
}

}  // namespace desktop

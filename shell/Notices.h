#pragma once
// What a unit tells the user on its way and then goes on with its work: the
// text, the buttons and icon of its box (platform/ui/Constants.h) and the
// title, "" for the program's own. A unit takes a Tell from its caller and
// shows nothing itself; a window hands it the box (ShowNotice in
// shell/UnitBoxes.h), a test may keep the notices.
#include <functional>
#include <string>

struct Notice {
    std::string text;
    int buttons = 0;
    std::string title;
};

using Tell = std::function<void(const Notice&)>;

// Tells the notice when there is someone to tell.
inline void TellTo(const Tell& tell, Notice notice) {
    if (tell) tell(notice);
}

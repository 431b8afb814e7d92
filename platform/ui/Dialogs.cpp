/*
 * Turns each box call into a request struct and hands it to the platform kept in the shared
 * Runtime, which also holds the application title and the ended flag. The boxes reach the platform
 * through Need, so SetPlatform has to come first or they throw.
 */
#include "platform/ui/Dialogs.h"

#include "platform/ui/Control.h"
#include "platform/ui/Runtime.h"

namespace ui {

void SetPlatform(Platform* platform) { Runtime::Get().platform = platform; }
Platform* CurrentPlatform() { return Runtime::Get().platform; }

void End() {
    Runtime& rt = Runtime::Get();
    // The flag is set first, so a platform that asks Ended inside EndProgram already gets true.
    rt.ended = true;
    if (rt.platform) rt.platform->EndProgram();
}

bool Ended() { return Runtime::Get().ended; }

void SetAppTitle(std::string title) { Runtime::Get().appTitle = std::move(title); }
const std::string& AppTitle() { return Runtime::Get().appTitle; }

namespace {

Platform& Need() {
    Platform* p = Runtime::Get().platform;
    if (!p) throw Error(errInvalidProcedureCall, "No user interface to show a dialog");
    return *p;
}

}  // namespace

int MsgBox(const std::string& prompt, int buttons) { return MsgBox(prompt, buttons, AppTitle()); }

int MsgBox(const std::string& prompt, int buttons, const std::string& title) {
    MsgBoxRequest r;
    r.Prompt = prompt;
    r.Title = title;
    r.Buttons = buttons & 0x0F;
    r.Icon = buttons & 0x70;
    // Bits 8 and 9 count from zero, the request from one: 0x124 splits into buttons 4, icon 0x20
    // and default button 2.
    r.DefaultButton = ((buttons & 0x300) >> 8) + 1;
    return Need().MsgBox(r);
}

std::string InputBox(const std::string& prompt, const std::string& title, const std::string& defaultText) {
    InputBoxRequest r{prompt, title.empty() ? AppTitle() : title, defaultText};
    std::string answer;
    if (!Need().InputBox(r, answer)) return {};
    return answer;
}

std::string BrowseForFolder(const std::string& title, const std::string& initialFolder) {
    CommonDialogRequest r;
    r.Kind = CommonDialogKind::Folder;
    r.DialogTitle = title;
    r.InitDir = initialFolder;
    if (!Need().CommonDialog(r)) return {};
    return r.FileName;
}

}  // namespace ui

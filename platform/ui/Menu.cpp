/*
 * Implements menu items as controls that form a tree: an item built from a parent takes its form
 * from that parent and adds itself to the parent's list. The caption and check setters store the
 * value and then notify which property changed. A shortcut stays as text and is parsed at each
 * comparison, while effective visibility and enabling are worked out by walking up to the top
 * menu.
 */
#include "platform/ui/Menu.h"

#include "platform/base/Text.h"

namespace ui {

MenuItem::MenuItem(Form* form, std::string name, std::string caption, std::string shortcut)
    : Control(form, ControlKind::Menu, std::move(name)),
      caption_(std::move(caption)),
      shortcut_(std::move(shortcut)) {
    SetTabStop(false);
}

MenuItem::MenuItem(MenuItem& parent, std::string name, std::string caption, std::string shortcut)
    : Control(parent.Parent(), ControlKind::Menu, std::move(name)),
      parent_(&parent),
      caption_(std::move(caption)),
      shortcut_(std::move(shortcut)) {
    SetTabStop(false);
    // The list holds plain pointers in construction order, so an item must stay at its address
    // while its parent is in use.
    parent.items_.push_back(this);
}

const std::string& MenuItem::Caption() const {
    touch();
    return caption_;
}

void MenuItem::SetCaption(std::string caption) {
    touch();
    caption_ = std::move(caption);
    notify(Prop::Text);
}

std::string MenuItem::DisplayCaption() const { return ui::DisplayCaption(caption_); }

char MenuItem::AccessKey() const { return AccessKeyOf(caption_); }

bool MenuItem::MatchesShortcut(int keyCode, int shift) const {
    if (shortcut_.empty()) return false;
    int wantShift = 0;
    std::string rest = shortcut_;
    for (;;) {
        size_t plus = rest.find('+');
        // A plus sign at the very end is the key itself, so "Ctrl++" leaves "+" as the key.
        if (plus == std::string::npos || plus + 1 == rest.size()) break;
        std::string mod = rest.substr(0, plus);
        if (kv::IEquals(mod, "Ctrl"))
            wantShift |= vbCtrlMask;
        else if (kv::IEquals(mod, "Shift"))
            wantShift |= vbShiftMask;
        else if (kv::IEquals(mod, "Alt"))
            wantShift |= vbAltMask;
        rest = rest.substr(plus + 1);
    }
    int wantKey = 0;
    if (rest.size() == 1) {
        wantKey = std::toupper(static_cast<unsigned char>(rest[0]));
    } else if (rest.size() >= 2 && (rest[0] == 'F' || rest[0] == 'f')) {
        // "F5" gives vbKeyF1 + 5 - 1; a lone "F" was taken as the letter above.
        wantKey = vbKeyF1 + static_cast<int>(kv::Val(rest.substr(1))) - 1;
    } else if (kv::IEquals(rest, "Del")) {
        wantKey = vbKeyDelete;
    } else if (kv::IEquals(rest, "Ins")) {
        wantKey = vbKeyInsert;
    }
    // Modifiers must match exactly: "Ctrl+I" does not answer Ctrl+Shift+I. Other bits in shift are
    // masked out.
    return wantKey == keyCode && wantShift == (shift & (vbCtrlMask | vbShiftMask | vbAltMask));
}

bool MenuItem::Checked() const {
    touch();
    return checked_;
}

void MenuItem::SetChecked(bool checked) {
    touch();
    checked_ = checked;
    notify(Prop::Value);
}

void MenuItem::SetWindowList(bool on) { windowList_ = on; }

bool MenuItem::EffectiveVisible() const {
    for (const MenuItem* m = this; m; m = m->parent_)
        if (!m->Visible()) return false;
    return true;
}

bool MenuItem::EffectiveEnabled() const {
    for (const MenuItem* m = this; m; m = m->parent_)
        if (!m->Enabled()) return false;
    return true;
}

}  // namespace ui

#pragma once
// Menu items: the menu bar of a form and the submenus under it.
#include <string>
#include <vector>

#include "platform/ui/Caption.h"
#include "platform/ui/Control.h"

namespace ui {

class MenuItem : public Control {
public:
    // A menu of the form's menu bar.
    MenuItem(Form* form, std::string name, std::string caption, std::string shortcut = {});
    // An item of the submenu of parent. Caption "-" makes a separator.
    MenuItem(MenuItem& parent, std::string name, std::string caption, std::string shortcut = {});

    // "&" marks the access key, "&&" shows one "&".
    const std::string& Caption() const;
    void SetCaption(std::string caption);
    std::string DisplayCaption() const;  // as shown: without the markers
    char AccessKey() const;              // 0 when none
    // "Ctrl+I", "F5", "Shift+F2"; empty for none.
    const std::string& Shortcut() const { return shortcut_; }
    bool MatchesShortcut(int keyCode, int shift) const;
    bool Checked() const;
    void SetChecked(bool checked);
    bool IsSeparator() const { return caption_ == "-"; }
    // The window-list menu lists the open child windows under its own items.
    bool WindowList() const { return windowList_; }
    void SetWindowList(bool on);

    MenuItem* ParentMenu() const { return parent_; }
    const std::vector<MenuItem*>& Items() const { return items_; }
    // A hidden or disabled parent takes its submenu with it.
    bool EffectiveVisible() const;
    bool EffectiveEnabled() const;

private:
    MenuItem* parent_ = nullptr;
    std::vector<MenuItem*> items_;
    std::string caption_;
    std::string shortcut_;
    bool checked_ = false;
    bool windowList_ = false;
};

}  // namespace ui

#pragma once
// Menu items: the menu bar of a form and the submenus under it.
#include <string>
#include <vector>

#include "platform/ui/Control.h"

namespace ui {

// A caption as shown: "&" marks the access key and goes, "&&" shows one "&".
// An "&" before a blank or at the end marks nothing and shows as itself
// ("Profit & Loss Account").
std::string DisplayCaption(const std::string& caption);
// The letter after the single "&" of a caption, upper case; 0 when none.
char AccessKeyOf(const std::string& caption);
// The caption for a toolkit that reads every single "&" as an access mark:
// an "&" that marks nothing is doubled, so it shows as itself.
std::string ToolkitCaption(const std::string& caption);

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

#pragma once
// Switching the main window's rights-controlled items.
#include <string>

namespace db {
class Connection;
}
namespace ui {
class Control;
class Form;
}  // namespace ui
// A window with its own part in the switching: the main window, whose toolbar
// buttons follow its menu items and whose status bar names the user.
class RightsWindow {
public:
    virtual void SyncToolbarButtons() = 0;
    virtual void ShowUserPanel(const std::string& text) = 0;

protected:
    ~RightsWindow() = default;
};

// A menu item or toolbar whose name makes it rights-controlled.
bool IsRightsItem(const ui::Control& control);

// Every rights-controlled item visible and disabled; on the main window also
// "User: Not log in".
void DisableRightsMenus(ui::Form& window);
// Every menu item and the toolbar visible and enabled.
void EnableAllMenus(ui::Form& window);
// Each rights-controlled item of the window from the user's UserRights rows of
// the section: shown and usable as its row says, visible and disabled without
// one; every item visible and disabled when the user has no row at all.
// Query failures propagate as db::Error.
void ApplyUserRights(int userId, const std::string& securityCode, const db::Connection& cn, ui::Form& window,
                     int companyId);

#pragma once
// Switching the main window's rights-controlled items.
namespace ui {
class Form;
}

// Every rights-controlled item visible and disabled; "User: Not log in".
void DisableRightsMenus(ui::Form& window);
// Every menu item and the toolbar visible and enabled.
void EnableAllMenus(ui::Form& window);

#pragma once
// The main window: the menu tree, the toolbar and the status bar; its load
// finishes the start of the program.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Text.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/Menu.h"
#include "shell/ZQChkRgt.h"

struct MenuEntry;

class MDIKest : public ui::Form, public RightsWindow {
public:
    MDIKest();
    ~MDIKest() override;

    KV_CONTROL(ui::Toolbar, Toolbar1);
    KV_CONTROL(ui::StatusBar, StatusBar2);
    KV_CONTROL(ui::StatusBar, StatusBar1);

    // The menu items by name; null for an item left out of the menu bar.
    ui::MenuItem* Menu(std::string_view name) const;

    // Lists the loaded windows other than exceptName and asks to close them;
    // true when there was any.
    bool CheckOpenForms(const std::string& exceptName);

    // Each toolbar button shown and usable as the menu item it stands for.
    void SyncToolbarButtons() override;
    // Panel 3 of the status bar.
    void ShowUserPanel(const std::string& text) override;

    // The one returnable dispatch note window, which no menu item opens.
    void ShowGDNReturn();

    // What a menu item does when chosen, in place of opening the window its
    // entry in the menu table names; the main window's commands are bound here too.
    static void SetMenuAction(std::string name, std::function<void(MDIKest&)> action);

protected:
    void Form_Load() override;

private:
    void BuildMenus();
    void MenuClick(const MenuEntry& e);
    bool CopySetupFiles();
    bool OpenInstallationDatabase();
    void BuildToolbar();
    void Toolbar1_ButtonClick();

    std::vector<std::unique_ptr<ui::MenuItem>> menus_;
    std::map<std::string, ui::MenuItem*, kv::ILess> byName_;
};

// The one main window.
MDIKest& MainWindow();
// The log out proper. False, after the open-windows message, when another
// window is still open; nothing is changed then.
bool LogOffUser(MDIKest& main);
// No company or year chosen any more: their ids 0, status panels 1 and 2 empty.
void ForgetOpenCompany(MDIKest& main);
// Writes panel 1 to 3 of the main window's status bar.
void SetMainStatus(int panel, const std::string& text);
// True when NewMst has no company.
bool NoCompanyDefined();
// The company form when there is no company yet, else the chooser.
void ShowCompanyOrChooser();
// Before another company or year is chosen: lists the loaded windows that work
// in the chosen one (all but the main window, the chooser, the login window,
// the company form and the asking window) and asks to close them; true when
// there was any.
bool CheckCompanyWindows(const ui::Form* asking = nullptr);

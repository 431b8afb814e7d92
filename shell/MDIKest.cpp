/*
 * Builds the main window's menu bar, toolbar and status bar from the menu table and takes the
 * program from its start to the choice of a company. The constructor makes the menu items first,
 * because the toolbar looks them up by name. On load the setup files are put in place, the
 * installation and definitions databases are opened, and the company form or the chooser is shown;
 * a failing step stops that chain. Menu clicks run through one shared table of actions that can be
 * rebound. The functions at the end change user or company through the ids in Ctx() and the status
 * panels.
 */
#include "shell/MDIKest.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include "platform/db/Files.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"
#include "shell/EntryFormChoice.h"
#include "shell/LibFun01.h"
#include "shell/MenuDispatch.h"
#include "shell/MenuTable.h"
#include "shell/ProgramEnd.h"
#include "shell/UnitBoxes.h"
#include "shell/WorkingContext.h"

namespace {

// Callers return straight after this, so the load goes no further even where EndAfterFailure comes
// back.
void EndWithCriticalMessage(const std::string& text) {
    ui::MsgBox(text, ui::vbCritical, "Critical message");
    EndAfterFailure();
}

// With a company open (intNewId above 0) the login window comes up at once. Without one, or when
// no login window is registered, the way leads through the company choice, so windows working in a
// company have to be closed first.
void mnuLogIn_Click(MDIKest&) {
    if (Ctx().intNewId > 0 && ui::IsFormRegistered("frmLoginKest")) {
        ui::GetForm("frmLoginKest").Show();
        return;
    }
    if (CheckCompanyWindows()) return;
    ShowCompanyOrChooser();
}

// A window left open on one company would save into the next.
void mnuSelComp_Click(MDIKest&) {
    if (CheckCompanyWindows()) return;
    ShowCompanyOrChooser();
}

// The main documents and masters: each button stands for its menu item.
struct ToolButton {
    const char* item;  // "" for a separator
    const char* caption;
};
// A button whose item is not in the menu bar is still added, but SyncToolbarButtons hides it
// because Menu finds nothing for its key.
const ToolButton kToolButtons[] = {
    {"mnuSI2", "Sales Invoice"},
    {"mnuPurBill2", "Purchase Bill"},
    {"mnuGDNSal2", "GDN - Sales"},
    {"mnuGRN1NonRet2", "GRN"},
    {"", ""},
    {"mnuRctVchr2", "Receipt"},
    {"mnuPmtVchr2", "Payment"},
    {"mnuJV2", "Journal"},
    {"", ""},
    {"mnuActMst2", "Accounts"},
    {"mnuPrdMst2", "Products"},
};

// The texts of a set of windows with the request to close them; true when there was any.
bool AskToClose(const std::string& captions) {
    // With no captions there is nothing to close: no box appears and the caller may go on. True
    // tells the caller to stop.
    if (captions.empty()) return false;
    ui::MsgBox(captions + "\n" +
                   "Dorvane Detector has detected that the Entry Window(s) or Report(s) listed " + "\n" +
                   "above is/are opened. Please close all these opened Window(s)/Report(s) then select " +
                   "\n" + "the year you want to work.",
               ui::vbInformation, "Some forms are opened.");
    return true;
}

void mnuExit_Click(MDIKest& main) {
    if (ui::MsgBox("Are you sure you want to Exit?", ui::vbYesNo + ui::vbQuestion,
                   "Confirmation question.") != ui::vbYes)
        return;
    // The program ends even when a child window refuses to close.
    main.Unload();
    ui::End();
}

using ActionMap = std::map<std::string, std::function<void(MDIKest&)>, kv::ILess>;

// Every item's action: the main window's commands, and for every other item
// the opening its entry in the menu table describes, until a window binds its own.
ActionMap& Actions() {
    // Filled on the first call and kept for the whole run, so MenuClick and SetMenuAction work on
    // the same map.
    static ActionMap actions = [] {
        ActionMap map = {
            {"mnuLogIn", mnuLogIn_Click},
            {"mnuSelComp", mnuSelComp_Click},
            {"mnuExit", mnuExit_Click},
        };
        // try_emplace leaves the three commands above in place should the table also give them a
        // window. The lambda keeps a reference to its entry, which stays valid because MenuTree
        // returns a static vector.
        for (const MenuEntry& e : MenuTree())
            if (!e.window.empty() || !e.steps.empty())
                map.try_emplace(std::string(e.name), [&e](MDIKest&) { RunMenuAction(e); });
        return map;
    }();
    return actions;
}

}  // namespace

MDIKest::MDIKest() : ui::Form("MDIKest") {
    SetMDIForm(true);
    SetCaption("Kestravon 2.3.2");
    // Panels count from 1. These three are the ones SetMainStatus and ShowUserPanel write, so the
    // Num and Caps panels have to be added after them.
    for (int i = 1; i <= 3; ++i) StatusBar2.AddPanel({}, 3000);
    StatusBar2.AddPanel({}, 1000, ui::sbrNum);
    StatusBar2.AddPanel("CAPS", 1000, ui::sbrCaps);
    StatusBar1.AddPanel();
    StatusBar1.SetVisible(false);
    Toolbar1.ButtonClick = [this](const ui::Toolbar::Button&) { Toolbar1_ButtonClick(); };
    BuildMenus();
    BuildToolbar();
}

MDIKest::~MDIKest() = default;

// Replaces an earlier binding of that name. MenuClick looks the action up at each click, so a
// binding made after the menus were built takes effect as well.
void MDIKest::SetMenuAction(std::string name, std::function<void(MDIKest&)> action) {
    Actions()[std::move(name)] = std::move(action);
}

namespace {

bool IsSeparator(const MenuEntry& e) { return e.caption == "-"; }

// An item opens its window, or one of the entry forms that may serve its
// menu, only when that window is registered; a command opens none.
bool HasItsWindow(const MenuEntry& e) {
    if (!e.window.empty()) return ui::IsFormRegistered(e.window);
    // The first ShowForms step decides, and one registered form among its candidates is enough. An
    // entry with neither a window nor such a step, like mnuExit, falls through to true.
    for (const MenuStep& s : e.steps) {
        if (s.kind != MenuStep::ShowForms) continue;
        const auto windows = EntryFormWindows(s.text);
        return std::any_of(windows.begin(), windows.end(),
                           [](std::string_view w) { return ui::IsFormRegistered(w); });
    }
    return true;
}

// Which items the menu bar shows: an item whose window is registered (or that
// opens none), a submenu that keeps at least one such item, and a separator
// only between two shown items of its submenu.
std::set<std::string_view> ShownItems() {
    const auto& tree = MenuTree();
    std::set<std::string_view> parents, shown;
    for (const MenuEntry& e : tree)
        if (!e.under.empty()) parents.insert(e.under);
    // Children follow their parent, so walking backwards settles them first.
    for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
        const MenuEntry& e = *it;
        if (IsSeparator(e)) continue;
        bool present;
        // A submenu is judged by its children alone, not by a window of its own: mnuMain0 stays
        // because mnuExit, a command, is already in shown when the walk reaches it.
        if (parents.count(e.name)) {
            present = std::any_of(tree.begin(), tree.end(), [&](const MenuEntry& c) {
                return c.under == e.name && !IsSeparator(c) && shown.count(c.name);
            });
        } else {
            present = HasItsWindow(e);
        }
        if (present) shown.insert(e.name);
    }
    for (size_t i = 0; i < tree.size(); ++i) {
        if (!IsSeparator(tree[i])) continue;
        const auto sibling = [&](size_t j) { return tree[j].under == tree[i].under; };
        bool before = false, after = false;
        // Skips siblings that are left out and stops at the nearest shown one. If that is a
        // separator, accepted in an earlier round of this loop, before stays false; so when all
        // items between two separators are left out, the first may stay and the second goes.
        for (size_t j = i; j-- > 0;) {
            if (!sibling(j) || !(shown.count(tree[j].name))) continue;
            before = !IsSeparator(tree[j]);
            break;
        }
        // Looks past later separators for a shown item, so a separator at the end of a submenu is
        // dropped.
        for (size_t j = i + 1; j < tree.size() && !after; ++j)
            after = sibling(j) && !IsSeparator(tree[j]) && shown.count(tree[j].name);
        if (before && after) shown.insert(tree[i].name);
    }
    return shown;
}

}  // namespace

// Items are made in table order, so a submenu has to stand before its children in MenuTree: Menu
// finds a parent only once it is in byName_, and a child without its parent is skipped.
void MDIKest::BuildMenus() {
    const auto shown = ShownItems();
    for (const MenuEntry& e : MenuTree()) {
        if (!shown.count(e.name)) continue;
        std::unique_ptr<ui::MenuItem> item;
        if (e.under.empty()) {
            item = std::make_unique<ui::MenuItem>(this, std::string(e.name), std::string(e.caption),
                                                  std::string(e.shortcut));
        } else {
            ui::MenuItem* parent = Menu(e.under);
            if (!parent) continue;
            item = std::make_unique<ui::MenuItem>(*parent, std::string(e.name), std::string(e.caption),
                                                  std::string(e.shortcut));
        }
        if (e.name == "mnuWind") item->SetWindowList(true);
        // The click handler keeps this pointer for as long as the item lives, which holds because
        // the table is static.
        const MenuEntry* entry = &e;
        item->Click = [this, entry] { MenuClick(*entry); };
        // byName_ only points at the item and menus_ owns it. The pointer has to be taken before
        // the move below empties item.
        byName_[std::string(e.name)] = item.get();
        menus_.push_back(std::move(item));
    }
}

// A submenu heading such as mnuMain0 has no action, and clicking it does nothing here.
void MDIKest::MenuClick(const MenuEntry& e) {
    auto it = Actions().find(e.name);
    if (it != Actions().end()) it->second(*this);
}

void MDIKest::BuildToolbar() {
    for (const ToolButton& b : kToolButtons) {
        if (!*b.item) {
            Toolbar1.AddSeparator();
            continue;
        }
        const ui::MenuItem* item = Menu(b.item);
        // The tip follows the menu item's caption; without an item the button's own caption
        // serves.
        Toolbar1.AddButton(b.item, b.caption, {}, item ? RightsCaption(item->Caption()) : b.caption);
    }
    SyncToolbarButtons();
}

void MDIKest::SyncToolbarButtons() {
    const int count = Toolbar1.ButtonCount();
    // Buttons count from 1, so slot 0 stays unused and shown[i] belongs to button i.
    std::vector<bool> shown(count + 1, false);
    for (int i = 1; i <= count; ++i) {
        const auto& b = Toolbar1.Buttons(i);
        if (b.Separator) continue;
        const ui::MenuItem* item = Menu(b.Key);
        shown[i] = item && item->EffectiveVisible();
        Toolbar1.SetButtonVisible(i, shown[i]);
        Toolbar1.SetButtonEnabled(i, item && item->EffectiveEnabled());
    }
    // A separator only between two shown buttons.
    for (int i = 1; i <= count; ++i) {
        if (!Toolbar1.Buttons(i).Separator) continue;
        bool before = false, after = false;
        // Both scans stop at the neighbouring separator. In kToolButtons the separators are
        // buttons 5 and 9; with 10 and 11 hidden, the scan to the right of 9 finds nothing shown
        // and 9 is hidden too.
        for (int j = i - 1; j >= 1 && !Toolbar1.Buttons(j).Separator; --j) before = before || shown[j];
        for (int j = i + 1; j <= count && !Toolbar1.Buttons(j).Separator; ++j) after = after || shown[j];
        Toolbar1.SetButtonVisible(i, before && after);
    }
}

ui::MenuItem* MDIKest::Menu(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

// The order matters: CopySetupFiles can supply databases that are missing, so it runs before any
// of them is opened, and the company choice comes last because it reads the installation database.
// The two bool steps have already told the user when they return false.
void MDIKest::Form_Load() {
    auto& c = Ctx();
    c.lngTallyPath = {};
    if (!CopySetupFiles()) return;
    DisableRightsMenus(*this);
    if (!OpenInstallationDatabase()) return;
    try {
        c.cnDatSet.Open(c.strDatSetPath);
    } catch (const db::Error& e) {
        EndWithCriticalMessage("The definitions database cannot be read.\n" + e.description());
        return;
    }
    ShowCompanyOrChooser();
}

bool MDIKest::OpenInstallationDatabase() {
    auto& c = Ctx();
    try {
        // An empty file would be taken for a new database and made one.
        if (db::ReadDatabaseVersion(c.strSysPath) < 0)
            throw db::Error(db::ErrorKind::CannotOpen, "The file is empty or is not a database.");
        c.cnSys2.Open(c.strSysPath);
        c.cnSys = c.cnSys2;
        // Without its tables it is as unreadable as a damaged file.
        for (const char* sql :
             {"Select NewId from NewMst where 0 = 1", "Select OldId from OldMst where 0 = 1",
              "Select UsPass from ZQCompSettings where 0 = 1"}) {
            // The condition 0 = 1 yields no rows, so opening the query tests only that the table
            // and its column exist. A failure lands in the catch below, which closes cnSys2 again.
            db::Recordset rs;
            rs.Open(c.cnSys2, sql);
        }
    } catch (const db::Error& e) {
        c.cnSys2.Close();
        EndWithCriticalMessage("The installation database cannot be read.\n" + e.description());
        return false;
    }
    return true;
}

// Copies the databases listed in the setup database to their places when they are not there yet.
// Failures of reading, of a file name or of copying all reach the one catch, which ends with a
// message and gives false; files copied before that stay and are passed over at the next start.
bool MDIKest::CopySetupFiles() {
    try {
        db::Connection cn;
        cn.Open(Ctx().strSetupPath);
        db::Recordset rs;
        rs.Open(cn, "select * from Files where MdlId=16 and FileType = '1'", {}, db::Cursor::Static);
        if (rs.Eof()) {
            EndWithCriticalMessage(
                "Either you install the software once more or contact the vendor of software.\n"
                "Software has encountered a sever error of settings!");
            return false;
        }
        for (; !rs.Eof(); rs.MoveNext()) {
            if (rs["Ext1"].ToString() != "0") continue;
            const auto from = ResolveProgramFile(kv::Trim(rs["FrFile"].ToString()));
            const auto to = ResolveProgramFile(kv::Trim(rs["ToFile"].ToString()));
            if (!from || !to)
                throw db::Error(db::ErrorKind::CannotOpen, "A setup file is not a bare file name.");
            // An existing database is left alone; copying over it would replace the data it holds
            // with the setup copy.
            if (db::DatabaseExists(*to)) continue;
            db::CopyDatabase(*from, *to);
        }
        return true;
    } catch (const std::exception& e) {
        EndWithCriticalMessage("The setup database cannot be read.\n" + std::string(e.what()));
        return false;
    }
}

void MDIKest::ShowGDNReturn() { ui::GetForm("frmGDNReturn").Show(); }

// Exempts one window by name and counts every other loaded one, the login and company windows
// included.
bool MDIKest::CheckOpenForms(const std::string& exceptName) {
    std::string captions;
    for (ui::Form* f : ui::LoadedForms())
        if (!kv::IEquals(f->Name(), exceptName)) captions += f->Caption() + "\n";
    return AskToClose(captions);
}

// Windows are exempted by name, except the asking one, which is compared by address so that
// another window of the same name still counts. With only frmLoginKest and MDIKest loaded the list
// stays empty and the result is false.
bool CheckCompanyWindows(const ui::Form* asking) {
    static const char* const kOfTheChoice[] = {"MDIKest", "frmSelAccKest", "frmLoginKest", "frmCompInfo"};
    std::string captions;
    for (ui::Form* f : ui::LoadedForms()) {
        const bool ofTheChoice = std::any_of(std::begin(kOfTheChoice), std::end(kOfTheChoice),
                                             [&](const char* name) { return kv::IEquals(f->Name(), name); });
        if (!ofTheChoice && f != asking) captions += f->Caption() + "\n";
    }
    return AskToClose(captions);
}

void MDIKest::Toolbar1_ButtonClick() {
    if (Ctx().intNewId == 0)
        ui::MsgBox("Please select the company then proceed.", ui::vbInformation, "Informative message.");
}

void MDIKest::ShowUserPanel(const std::string& text) { StatusBar2.SetPanelText(3, text); }

MDIKest& MainWindow() { return ui::Get<MDIKest>("MDIKest"); }

// The check comes before any change, so a refused log out leaves the user id and the menus as they
// were.
bool LogOffUser(MDIKest& main) {
    if (main.CheckOpenForms("MDIKest")) return false;
    Ctx().intUserId = 0;
    DisableRightsMenus(main);
    ReInitGlobals();
    main.ShowUserPanel("User: Not log in.");
    return true;
}

// With intNewId at 0, mnuLogIn_Click leads to the company choice again and a toolbar click asks
// for a company.
void ForgetOpenCompany(MDIKest& main) {
    Ctx().intNewId = 0;
    Ctx().intOldId = 0;
    main.StatusBar2.SetPanelText(1, "");
    main.StatusBar2.SetPanelText(2, "");
}

void SetMainStatus(int panel, const std::string& text) { MainWindow().StatusBar2.SetPanelText(panel, text); }

// Opens its own connection to the installation database rather than using the shared one. A
// db::Error passes to the caller; ShowCompanyOrChooser turns it into a box.
bool NoCompanyDefined() {
    db::Connection cn;
    cn.Open(Ctx().strSysPath);
    db::Recordset rs;
    rs.Open(cn, "Select * from NewMst");
    return rs.Eof();
}

// When the companies cannot be read, neither window opens, since an unreadable list must not pass
// for an empty one.
void ShowCompanyOrChooser() {
    bool none = true;
    try {
        none = NoCompanyDefined();
    } catch (const db::Error& e) {
        ShowLibraryErrorBox("Dorvane library detected following error.", e, false, "Critical message");
        return;
    }
    ui::GetForm(none ? "frmCompInfo" : "frmSelAccKest").Show();
}

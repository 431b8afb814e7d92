/*
 * Shows, hides and enables the menu items and toolbars of a window, either all at once or by the
 * user's rights rows. The functions take a plain Form, and a dynamic_cast finds out whether it is
 * also a RightsWindow with toolbar buttons and a user panel to update. The toolbar is synchronised
 * after the items are switched, since its buttons follow them.
 */
#include "shell/ZQChkRgt.h"

#include <map>

#include "platform/db/Recordset.h"
#include "platform/ui/Form.h"
#include "platform/ui/Menu.h"
#include "shell/MenuTable.h"

bool IsRightsItem(const ui::Control& control) {
    const auto kind = control.Kind();
    return (kind == ui::ControlKind::Menu || kind == ui::ControlKind::Toolbar) &&
           IsRightsControlled(control.Name());
}

namespace {

// The main window's toolbar buttons follow their menu items.
void SyncToolbar(ui::Form& window) {
    if (auto* main = dynamic_cast<RightsWindow*>(&window)) main->SyncToolbarButtons();
}

void DisableRightsItems(ui::Form& window) {
    for (ui::Control* c : window.Controls()) {
        if (!IsRightsItem(*c)) continue;
        c->SetVisible(true);
        c->SetEnabled(false);
    }
    SyncToolbar(window);
}

}  // namespace

void DisableRightsMenus(ui::Form& window) {
    DisableRightsItems(window);
    if (auto* main = dynamic_cast<RightsWindow*>(&window)) main->ShowUserPanel("User: Not log in");
}

void EnableAllMenus(ui::Form& window) {
    for (ui::Control* c : window.Controls()) {
        // Unlike the other switches this one leaves out the name test, so items that are not
        // rights-controlled are switched on too.
        if (c->Kind() != ui::ControlKind::Menu && c->Kind() != ui::ControlKind::Toolbar) continue;
        c->SetVisible(true);
        c->SetEnabled(true);
    }
    SyncToolbar(window);
}

void ApplyUserRights(int userId, const std::string& securityCode, const db::Connection& cn, ui::Form& window,
                     int companyId) {
    db::Recordset rs;
    rs.Open(cn, "select MenuName, Rights from UserRights Where UserId = ? and SecCd = ? and NewId = ?",
            {userId, securityCode, companyId});
    if (rs.Eof()) {
        DisableRightsMenus(window);
        return;
    }
    // Names compare exactly; the last row naming an item wins.
    std::map<std::string, bool> rights;
    for (; !rs.Eof(); rs.MoveNext()) rights[rs["MenuName"].ToString()] = rs["Rights"].value().ToBool();
    for (ui::Control* c : window.Controls()) {
        if (!IsRightsItem(*c)) continue;
        const auto it = rights.find(c->Name());
        // Three outcomes: a granting row shows and enables the item, a refusing row hides it, and
        // no row leaves it visible but disabled.
        const bool granted = it != rights.end() && it->second;
        c->SetVisible(it == rights.end() || granted);
        c->SetEnabled(granted);
    }
    SyncToolbar(window);
}

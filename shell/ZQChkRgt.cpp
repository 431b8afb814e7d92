#include "shell/ZQChkRgt.h"

#include "platform/ui/Form.h"
#include "platform/ui/Menu.h"
#include "shell/MDIKest.h"
#include "shell/MenuTable.h"

void DisableRightsMenus(ui::Form& window) {
    for (ui::Control* c : window.Controls()) {
        if (!IsRightsControlled(c->Name())) continue;
        c->SetVisible(true);
        c->SetEnabled(false);
    }
    SetMainStatus(3, "User: Not log in");
}

void EnableAllMenus(ui::Form& window) {
    for (ui::Control* c : window.Controls()) {
        if (c->Kind() != ui::ControlKind::Menu && c->Kind() != ui::ControlKind::Toolbar) continue;
        c->SetVisible(true);
        c->SetEnabled(true);
    }
}

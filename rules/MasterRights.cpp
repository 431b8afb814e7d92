#include "rules/MasterRights.h"

#include <string>

#include "platform/db/Recordset.h"
#include "platform/ui/Constants.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"
#include "shell/MenuTable.h"
#include "shell/WorkingContext.h"

namespace {

bool MayAdd(std::string_view caption, const std::string& refusal) {
    if (HasMenuRight(caption)) return true;
    ui::MsgBox(refusal, ui::vbExclamation, "Validation Message");
    return false;
}

}  // namespace

bool HasMenuRight(std::string_view caption) {
    const auto& c = Ctx();
    if (c.intUserId == -1) return true;
    if (c.intUserId == 0) return false;
    // Rights rows carry the main window's caption as their section, as the login reads them.
    const ui::Form* main = ui::MDIForm();
    if (!main) return false;
    bool granted = false;
    try {
        for (const MenuEntry& e : MenuTree()) {
            if (e.caption != caption) continue;
            db::Recordset rs;
            rs.Open(
                c.cnSec,
                "SELECT Rights FROM UserRights WHERE UserId = ? AND NewId = ? AND SecCd = ? AND MenuName = ?",
                {c.intUserId, c.intNewId, main->Caption(), std::string(e.name)});
            // The last row naming the item wins, as at login.
            for (; !rs.Eof(); rs.MoveNext()) granted = rs[0].value().ToBool();
        }
    } catch (const db::Error&) {
        return false;  // rights that cannot be read are not held
    }
    return granted;
}

bool MayAddProduct() {
    return MayAdd("&Product Master",
                  "You have no rights for Product Master, so the product can not be added.");
}

bool MayAddParty() {
    return MayAdd("&Accounts Master",
                  "You have no rights for Accounts Master, so the party can not be added.");
}

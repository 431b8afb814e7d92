/*
 * Turns the name typed in a combo box into the id of an excisable good as the box is left, adding
 * the good if the user agrees, and leaves that id in the box's tag as decimal text. Lookup and
 * insertion both use the text as typed; trimming serves only to recognise an empty box.
 */
#include "masters/ExGoodBox.h"

#include <exception>
#include <string>

#include "masters/Lookups.h"
#include "platform/base/Text.h"
#include "platform/db/Error.h"
#include "platform/ui/Dialogs.h"
#include "rules/SaveFailure.h"
#include "shell/LibFun01.h"
#include "shell/LibProc01.h"
#include "shell/UnitBoxes.h"

namespace masters {

void ValidateExGoodBox(ui::ComboBox& box, db::Connection& cnMst, bool& Cancel) {
    const std::string typed = box.Text();
    if (kv::Trim(typed).empty()) {
        box.SetTag("");
        return;
    }
    try {
        if (const long id = masters::FindExGood(cnMst, typed); id > 0) {
            box.SetTag(std::to_string(id));
            return;
        }
    } catch (const db::Error& e) {
        ShowLibraryInfoBox("(Excisable goods) ", e);
        Cancel = true;
        return;
    }
    if (ui::MsgBox("Excisable Goods Name not found.\nDo you want add new one? ",
                   ui::vbQuestion | ui::vbYesNo) != ui::vbYes) {
        Cancel = true;
        return;
    }
    long id = 0;
    try {
        id = masters::AddExGood(cnMst, typed);
    } catch (const std::exception& e) {
        ShowSaveFailure("(Adding excisable goods) ", e, std::nullopt, LibraryBox("Information message"));
        Cancel = true;
        return;
    }
    // Reached only once the row exists, so a failed insertion puts neither an id in the tag nor an
    // item in the list.
    box.SetTag(std::to_string(id));
    AddComboItem(box, typed, id);
    box.SetText(typed);
}

}  // namespace masters

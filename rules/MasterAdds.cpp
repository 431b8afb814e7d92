/*
 * Adds a unit or a party to the masters from within a document window. A unit is written at once
 * through InsertUnit, and a failure becomes a box and a 0. A party is not written here: after the
 * rights check the account master is loaded, filled in, put into New and left open for the user.
 */
#include "rules/MasterAdds.h"

#include "platform/base/Text.h"
#include "platform/db/Connection.h"
#include "platform/ui/Constants.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "rules/MasterHelpers.h"
#include "rules/MasterRights.h"
#include "rules/SaveFailure.h"
#include "shell/LibFun01.h"
#include "shell/UnitBoxes.h"
#include "shell/WorkingContext.h"

namespace {

// The control of that name and kind in a window known only by its name.
template <class T>
T& ControlOf(ui::Form& form, std::string_view name) {
    // A missing control and one of another kind both give null from the cast, so both end in the
    // throw below.
    if (auto* c = dynamic_cast<T*>(form.FindControl(name))) return *c;
    throw ui::Error(ui::errInvalidProcedureCall, form.Name() + " has no control " + std::string(name));
}

}  // namespace

std::int64_t AddUnit(db::Connection& cnMst, const std::string& unitName) {
    try {
        return InsertUnit(cnMst, unitName);
    } catch (const std::exception& e) {
        ShowSaveFailure("(Adding unit in master) ", e, std::nullopt, LibraryBox("Informaiton message"));
        return 0;
    }
}

bool AddNewParty(const std::string& partyName, std::int64_t actGrpId) {
    if (!MayAddParty()) return false;
    ui::Form& master = ui::GetForm("frmActMst");
    master.Load();
    auto& name = ControlOf<ui::TextBox>(master, "txtActName");
    auto& group = ControlOf<ui::ComboBox>(master, "cmbGrp");
    name.SetText(kv::ToUpper(partyName));
    name.SetLocked(true);
    const std::string groupName =
        GetFieldValue(Ctx().cnMst, "Select ActGrpName from ActGrpMst where ActGrpId = ?",
                      {static_cast<long long>(actGrpId)})
            .ToString();
    // The group's name selects it, and the selection runs the window's group choice.
    bool listed = false;
    for (int i = 0; i < group.ListCount() && !listed; ++i)
        if (group.List(i) == groupName) {
            group.SetListIndex(i);
            listed = true;
        }
    // A plain drop-down list accepts only its own entries, so an unlisted name is typed in only
    // for the other styles.
    if (!listed && group.Style() != ui::vbComboDropdownList) group.SetText(groupName);
    // Setting the button's value presses it, after name and group are filled in.
    ControlOf<ui::CommandButton>(master, "CmdNew").SetValue(true);
    master.Show(ui::vbModeless);
    return true;
}

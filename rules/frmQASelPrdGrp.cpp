#include "rules/frmQASelPrdGrp.h"

#include <memory>

#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Layout.h"
#include "rules/AddProduct.h"
#include "shell/LibFun01.h"
#include "shell/LibProc01.h"
#include "shell/UnitBoxes.h"
#include "shell/WorkingContext.h"

using namespace ui;

namespace {

// The last choice, kept for the next product of the same company. The window
// itself does not stay loaded: a loaded window, even hidden, would keep the
// user from logging out or choosing another year.
struct LastChoice {
    std::int16_t newId = 0;
    long prdGrpId = 0;
};
LastChoice& Last() {
    static LastChoice last;
    return last;
}

}  // namespace

frmQASelPrdGrp::frmQASelPrdGrp() : Form("frmQASelPrdGrp") {
    SetCaption("Form1");
    Move(3000, 3000, 5040, 1800);
    CboGroup.SetStyle(vbComboDropdownList);
    SetLayout(layout::Column(
        {layout::Item(lblGroup), layout::Item(CboGroup), layout::Buttons({layout::Item(cmdOk)})}));
    CboGroup.GotFocus = [this] { CboGroup.SetDroppedDown(true); };
    // Hidden, not unloaded: the caller reads the choice.
    cmdOk.Click = [this] { Hide(); };
}

void frmQASelPrdGrp::Form_Load() {
    SetKeyPreview(true);
    try {
        db::Recordset rs;
        rs.Open(Ctx().cnMst351,
                "select PrdGrpId, PrdGrpName from PrdGrpMst where NewId = ? order by PrdGrpName",
                {Ctx().intNewId});
        for (; !rs.Eof(); rs.MoveNext()) {
            CboGroup.AddItem(rs["PrdGrpName"].ToString());
            CboGroup.SetItemData(CboGroup.NewIndex(), static_cast<long>(rs["PrdGrpId"].ToLong()));
        }
    } catch (const db::Error& e) {
        ShowLibraryInfoBox("Adding product in master: ", e, "Informtive message");
    }
    if (CboGroup.ListCount() == 0) return;
    int choice = 0;
    if (Last().newId == Ctx().intNewId)
        for (int i = 0; i < CboGroup.ListCount(); ++i)
            if (CboGroup.ItemData(i) == Last().prdGrpId) choice = i;
    CboGroup.SetListIndex(choice);
}

void frmQASelPrdGrp::Form_KeyPress(int& KeyAscii) { EnterAsTab(ActiveControl(), KeyAscii); }

void frmQASelPrdGrp::Form_KeyDown(int& KeyCode, int) { EnterAsTabDate(ActiveControl(), KeyCode); }

std::int64_t frmQASelPrdGrp::Pick() {
    auto& picker = Get<frmQASelPrdGrp>("frmQASelPrdGrp");
    // Held past its unloading, which the close box does while it is shown.
    const std::shared_ptr<Form> held = picker.shared_from_this();
    picker.Load();
    if (picker.CboGroup.ListCount() == 0) {
        picker.Unload();
        SayNoPrdSubGroup();
        return 0;
    }
    picker.Show(vbModal);
    // Closed by its close box: no choice.
    if (!picker.Loaded() || picker.CboGroup.ListIndex() < 0) {
        picker.Unload();
        MsgBox("No product sub group was chosen, so the product is not added.", vbInformation,
               "Informtive message");
        return 0;
    }
    const long chosen = picker.CboGroup.ItemData(picker.CboGroup.ListIndex());
    Last() = {Ctx().intNewId, chosen};
    picker.Unload();
    return chosen;
}

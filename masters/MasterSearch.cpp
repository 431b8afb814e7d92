/*
 * Lists a company's accounts or account groups and writes the chosen key, as text, into a label of
 * the calling window. SetTarget comes before showing; Form_Load then fills the list from the
 * kind's SQL, and Choose or Dismiss gives the answer. A set target_ means the answer is still
 * open: both clear it, so a later Dismiss cannot wipe a choice already made.
 */
#include "masters/MasterSearch.h"

#include "platform/base/Text.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Layout.h"
#include "rules/DocPicker.h"
#include "shell/LibFun01.h"
#include "shell/UnitBoxes.h"
#include "shell/WorkingContext.h"

using namespace ui;

namespace {

constexpr int kKeyColumn = 2;  // the hidden sub-item

const MasterSearchKind kAccounts{
    .name = "frmSrchAct",
    .caption = "Search Accounts",
    .left = 2500,
    .top = 1500,
    .nameColumn = "Act Name",
    .codeColumn = "Code",
    .keyColumn = "ActId",
    // Accounts without a group are nobody's to pick.
    .sql =
        "select ActName, ActUsrCode1, ActId from ActMst where NewId = ? And ActGrpId <> 0 order by ActName",
    .nameField = "ActName",
    .codeField = "ActUsrCode1",
    .keyField = "ActId",
};

const MasterSearchKind kGroups{
    .name = "frmSrchActGrp",
    .caption = "Search Account Group",
    .left = 2500,
    .top = 1000,
    .nameColumn = "Act Group Name",
    .codeColumn = "Code",
    .keyColumn = "GrpId",
    .sql = "select ActGrpName, ActGrpCode, ActGrpId from ActGrpMst where NewId = ? order by ActGrpName",
    .nameField = "ActGrpName",
    .codeField = "ActGrpCode",
    .keyField = "ActGrpId",
};

}  // namespace

// kind_ keeps a reference, so the kind must outlive the window, as the constants above do.
MasterSearch::MasterSearch(const MasterSearchKind& kind) : Form(kind.name), kind_(kind) {
    lvS.SetView(lvwReport);
    lvS.SetFullRowSelect(true);
    lvS.SetGridLines(true);
    lvS.SetHideSelection(false);
    cmdSelect.SetDefault(true);
    cmdClose.SetCancel(true);
    SetLayout(layout::Column(
        {layout::Fill(lvS), layout::Buttons({layout::Item(cmdSelect), layout::Item(cmdClose)})}));
    SortOnHeading(lvS);
    lvS.DblClick = [this] { Choose(); };
    cmdSelect.Click = [this] { Choose(); };
    cmdClose.Click = [this] {
        Dismiss();
        Unload();
    };
}

void MasterSearch::SetTarget(Label& id, std::vector<EditBase*> emptiedOnClose) {
    target_ = &id;
    emptied_ = std::move(emptiedOnClose);
}

void MasterSearch::Form_Load() {
    Move(kind_.left, kind_.top, 6300, 5000);
    SetCaption(kind_.caption);
    lvS.ColumnHeaders.Add(kind_.nameColumn, 4000);
    lvS.ColumnHeaders.Add(kind_.codeColumn, 1500);
    lvS.ColumnHeaders.Add(kind_.keyColumn, 0);
    try {
        db::Recordset rs;
        rs.Open(Ctx().cnMst, kind_.sql, {Ctx().intNewId});
        for (; !rs.Eof(); rs.MoveNext()) {
            ListItem& item = lvS.ListItems.Add(kv::Trim(rs[kind_.nameField].ToString()));
            item.SetSubItems(1, rs[kind_.codeField].ToString());
            item.SetSubItems(kKeyColumn, rs[kind_.keyField].ToString());
        }
    } catch (const db::Error& e) {
        ShowLibraryInfoBox("(Search) ", e);
    }
    // With no rows, which a failed read can also leave, only Close stays usable.
    if (lvS.ListItems.Count() == 0) {
        cmdSelect.SetEnabled(false);
        lvS.SetEnabled(false);
        return;
    }
    // Choose works on the selected item, so with the first row selected the default button has
    // something to take at once.
    lvS.SetSelectedItem(&lvS.ListItems(1));
}

void MasterSearch::Choose() {
    ListItem* item = lvS.SelectedItem();
    if (!item) return;
    if (target_) target_->SetCaption(item->SubItems(kKeyColumn));
    // Cleared before Unload, so that a Dismiss during unloading would leave the new caption alone.
    target_ = nullptr;
    Unload();
}

// The empty caption tells the caller that nothing was chosen.
void MasterSearch::Dismiss() {
    if (!target_) return;
    target_->SetCaption("");
    for (EditBase* box : emptied_) box->SetText("");
    target_ = nullptr;
}

// The close box closes as Close does, so no caller acts on an earlier choice.
void MasterSearch::Form_QueryUnload(int&, int UnloadMode) {
    // Choose and Close have settled the target before they unload, so only the close box needs
    // this.
    if (UnloadMode == vbFormControlMenu) Dismiss();
}

frmSrchAct::frmSrchAct() : MasterSearch(kAccounts) {}

frmSrchActGrp::frmSrchActGrp() : MasterSearch(kGroups) {}

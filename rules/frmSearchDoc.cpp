#include "rules/frmSearchDoc.h"

#include <map>

#include "platform/base/Text.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Layout.h"
#include "shell/LibFun01.h"
#include "shell/LibProc01.h"
#include "shell/WorkingContext.h"

using namespace ui;

namespace {
constexpr int kDocIdColumn = 3;    // sub-item of the hidden key
constexpr int kDateAscColumn = 4;  // sub-item of the hidden sortable date
}  // namespace

frmSearchDoc::frmSearchDoc() : Form("frmSearchDoc") {
    SetCaption("Search for Document");
    Move(2000, 2000, 7500, 4500);
    SetKeyPreview(true);
    cmdCancel.SetCancel(true);  // Esc gives up the search
    lvwDoc.SetView(lvwReport);
    lvwDoc.SetFullRowSelect(true);
    lvwDoc.SetGridLines(true);
    lvwDoc.SetHideSelection(false);
    lvwDoc.SetLabelEdit(false);
    lvwDoc.ColumnHeaders.Add("Doc No", 1200);
    lvwDoc.ColumnHeaders.Add("Doc Date", 1500);
    lvwDoc.ColumnHeaders.Add("Party name", 4000);
    lvwDoc.ColumnHeaders.Add("Doc Id", 0);
    lvwDoc.ColumnHeaders.Add("DateAsc", 0);
    SetLayout(layout::Column(
        {layout::Fill(lvwDoc), layout::Buttons({layout::Item(cmdOk), layout::Item(cmdCancel)})}));

    lvwDoc.ItemClick = [this](ListItem& item) { Choose(&item); };
    // Only the moving keys choose; a letter that moves the selection does not.
    lvwDoc.KeyUp = [this](int& KeyCode, int) {
        if (KeyCode >= vbKeyPageUp && KeyCode <= vbKeyDown) Choose(lvwDoc.SelectedItem());
    };
    lvwDoc.ColumnClick = [this](const ColumnHeader& h) {
        lvwDoc.SetSortKey(h.Text == "Doc Date" ? kDateAscColumn : h.Index - 1);
        lvwDoc.SetSortOrder(lvwAscending);
        lvwDoc.SetSorted(true);
    };
    cmdOk.Click = [this] {
        Ctx().lngSelId = chosen_;
        Unload();
    };
    cmdCancel.Click = [this] {
        Ctx().lngSelId = 0;
        Unload();
    };
}

void frmSearchDoc::Form_Activate() {
    if (filled_) return;
    filled_ = true;
    try {
        FillList();
    } catch (const db::Error& e) {
        ShowLibraryInfoBox("(Search for Document) ", e);
    }
    if (lvwDoc.ListItems.Count() == 0) {
        MsgBox("There is no Document.", vbInformation, "Search for Document");
        lvwDoc.SetEnabled(false);
        cmdOk.SetEnabled(false);
    }
}

namespace {
constexpr int kTradingPurchaseKind = 1;
}  // namespace

void frmSearchDoc::FillList() {
    const auto& c = Ctx();
    // The trading purchase voucher keeps its supplier second, the purchase account first.
    const char* partyColumn = c.intCurDocId == kTradingPurchaseKind ? "Act2Id" : "Act1Id";
    std::map<long long, std::string> names;
    db::Recordset rs;
    rs.Open(c.cnMst, "select ActId, ActName from ActMst");
    for (; !rs.Eof(); rs.MoveNext()) names[rs[0].ToLong()] = rs[1].ToString();
    rs.Close();
    rs.Open(c.cnTrn, "select * from Sp where NewId = ? And OldId = ? And DocId = ? order by DocPref, DocNo",
            {c.intNewId, c.intOldId, c.intCurDocId});
    for (; !rs.Eof(); rs.MoveNext()) {
        const kv::Date date = rs["DocDate"].ToDate();
        ListItem& item = lvwDoc.ListItems.Add(rs["DocPref"].ToString() + "  " + rs["DocNo"].ToString());
        item.SetSubItems(1, date.Format("dd/mmm/yyyy"));
        const auto name = names.find(rs[partyColumn].ToLong());
        item.SetSubItems(2, name == names.end() ? std::string() : name->second);
        item.SetSubItems(kDocIdColumn, rs["SPId"].ToString());
        item.SetSubItems(kDateAscColumn, date.Format("yyyy/mm/dd"));
    }
    lvwDoc.SetSortOrder(lvwAscending);
    if (lvwDoc.ListItems.Count() > 0) Choose(&lvwDoc.ListItems(1));
}

void frmSearchDoc::Choose(const ListItem* item) {
    if (item) chosen_ = static_cast<std::int32_t>(kv::Val(item->SubItems(kDocIdColumn)));
}

void frmSearchDoc::Form_KeyPress(int& KeyAscii) { EnterAsTab(ActiveControl(), KeyAscii); }

void frmSearchDoc::Form_KeyDown(int& KeyCode, int) { EnterAsTabDate(ActiveControl(), KeyCode); }

void frmSearchDoc::Form_QueryUnload(int&, int UnloadMode) {
    // The close box cancels, as "&Cancel" does: no caller acts on an earlier choice.
    if (UnloadMode == vbFormControlMenu) Ctx().lngSelId = 0;
}

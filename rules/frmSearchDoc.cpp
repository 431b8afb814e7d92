/*
 * Lists the saved documents of the current kind in the open company and year, and keeps the key of
 * the picked row in chosen_. The constructor gives the base picker a callback that stores the key,
 * and the first activation fills the list. The key travels as text in a hidden column, so the
 * column constants, the headings and the SetSubItems calls must keep one order.
 */
#include "rules/frmSearchDoc.h"

#include <map>

#include "platform/base/Text.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Layout.h"
#include "shell/LibFun01.h"
#include "shell/LibProc01.h"
#include "shell/UnitBoxes.h"
#include "shell/WorkingContext.h"

using namespace ui;

namespace {
constexpr int kDocIdColumn = 3;    // sub-item of the hidden key
constexpr int kDateAscColumn = 4;  // sub-item of the hidden sortable date
}  // namespace

frmSearchDoc::frmSearchDoc() : DocPicker("frmSearchDoc") {
    SetCaption("Search for Document");
    Move(2000, 2000, 7500, 4500);
    // Lets the form see keys before its controls do, which the two key handlers at the end rely
    // on.
    SetKeyPreview(true);
    cmdCancel.SetCancel(true);  // Esc gives up the search
    lvwDoc.SetGridLines(true);
    SetUpPicker(lvwDoc,
                {{"Doc No", 1200}, {"Doc Date", 1500}, {"Party name", 4000}, {"Doc Id", 0}, {"DateAsc", 0}},
                kDocIdColumn, kDateAscColumn, [this](long key) { chosen_ = static_cast<std::int32_t>(key); });
    SetLayout(layout::Column(
        {layout::Fill(lvwDoc), layout::Buttons({layout::Item(cmdOk), layout::Item(cmdCancel)})}));
    SetUpButtons(cmdOk, cmdCancel);
}

void frmSearchDoc::Form_Activate() {
    // A later activation must not add the rows again. The flag is set before the read, so a failed
    // read is not retried either.
    if (filled_) return;
    filled_ = true;
    try {
        FillList();
    } catch (const db::Error& e) {
        ShowLibraryInfoBox("(Search for Document) ", e);
    }
    NoneToPick(lvwDoc, cmdOk, "There is no Document.", "Search for Document");
}

namespace {
constexpr int kTradingPurchaseKind = 1;
}  // namespace

void frmSearchDoc::FillList() {
    const auto& c = Ctx();
    // The trading purchase voucher keeps its supplier second, the purchase account first.
    const char* partyColumn = c.intCurDocId == kTradingPurchaseKind ? "Act2Id" : "Act1Id";
    // Names come from the master connection and documents from the year's, so they are matched
    // here, with one read of the accounts for all rows.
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
        // A party without an account row still gets its line, with the name blank.
        item.SetSubItems(2, name == names.end() ? std::string() : name->second);
        item.SetSubItems(kDocIdColumn, rs["SPId"].ToString());
        // Year first makes text order equal date order: 2024/02/01 sorts before 2024/11/05, while
        // the shown form would sort by day.
        item.SetSubItems(kDateAscColumn, date.Format("yyyy/mm/dd"));
    }
    lvwDoc.SetSortOrder(lvwAscending);
    // Gives a choice before any row is clicked. Items count from 1, and an empty list leaves
    // chosen_ as it was.
    if (lvwDoc.ListItems.Count() > 0)
        chosen_ = static_cast<std::int32_t>(kv::Val(lvwDoc.ListItems(1).SubItems(kDocIdColumn)));
}

void frmSearchDoc::Form_KeyPress(int& KeyAscii) { EnterAsTab(ActiveControl(), KeyAscii); }

void frmSearchDoc::Form_KeyDown(int& KeyCode, int) { EnterAsTabDate(ActiveControl(), KeyCode); }

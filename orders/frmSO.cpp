/*
 * Fits the shared order frame to sales orders, adding a second party, the customer, along with an
 * old order number, a chapter heading and an excise goods box. The constructor wires the boxes and
 * the layout, FillKindLists loads the choices, and ShowKindHeader and ReadKindHeader carry the
 * header between screen and order record. The customer and the excise goods are saved from ids
 * held in the tags of their boxes, not from the visible text, so tag and text have to change
 * together. Typing an old order number brings that order up on the form.
 */
#include "orders/frmSO.h"

#include "masters/ExGoodBox.h"
#include "masters/Lookups.h"
#include "platform/base/Text.h"
#include "shell/FormValues.h"
#include "shell/LibFun01.h"
#include "shell/LibProc01.h"
#include "shell/QAUtil01.h"
#include "shell/UnitBoxes.h"
#include "shell/WorkingContext.h"

using namespace ui;

namespace {

// A key code of 0 drops the keystroke. The signature is that of a KeyPress handler, so the
// function is assigned to the boxes directly.
void DropOrderApostrophe(int& KeyAscii) {
    if (KeyAscii == '\'') KeyAscii = 0;
}

// The captions and the kind list describe the same 25 columns, 0 to 24, by position. Column 17,
// the total, is the last one in view; the hidden ones start at 18.
OrderSetup SalesOrderSetup() {
    return {
        .docId = orders::kSalesOrder,
        .caption = "Sales Order",
        .linkedCaption = "Sales Order  (Linked)",
        .newQuestion = "Do you want to add new Sales Order?",
        .searchTitle = "Search Sales Order",
        .gridFormat =
            "Sr.No|Item Code                |Descrprion                                                    "
            "|Unit         |>Qty        |>Rate          |>Add Rate      |>Add Val       |>Amount   "
            "     |>Disc Rate   |>DiscVal   "
            "|>E.D.%     |>ED Val   |>SubTotal      |Tax Type   |>Tax%    |>Tax Val   "
            "|>Total Amount    |   |   |   |   |   |   |   ",
        //            0  1  2  3  4  5  6  7  8  9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24
        .colKinds = {3, 0, 2, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 3, 2, 1, 1, 3, 3, 3, 3, 3, 3, 3, 3},
        .firstHiddenCol = 18,
        .deleteQuestion = "Are you sure to delete the Sales Order?",
        .noPartyText = "Select name of customer."};
}

}  // namespace

frmSO::frmSO() : OrderFrame("frmSO", SalesOrderSetup()) {
    // The customer boxes join the frame's as a further pair, which ShowKindHeader fetches as
    // Boxes(1). Adding another pair ahead of this one would shift that index.
    AddPartyBoxes(TxtCustomer, CboCustomer, "customer", false);
    SetGridColumns();
    SetHeaderFields({&TxtCustomer, &CboCustomer, &CboType, &DTPEffective, &TxtOldSoNo, &TxtJW, &TxtColor,
                     &CboExGood, &cmbChptNo});
    SetNotInEdit({&TxtOldSoNo, &CmdLink});
    TxtJW.SetMaxLength(30);
    TxtColor.SetMaxLength(30);
    for (TextBox* t : {&TxtOldSoNo, &TxtJW, &TxtColor}) {
        t->GotFocus = [t] { SelectAllText(*t); };
        t->KeyPress = DropOrderApostrophe;
    }
    for (ComboBox* c : {&CboType, &cmbChptNo, &CboExGood}) c->GotFocus = [c] { c->SetDroppedDown(true); };
    CboExGood.KeyPress = DropOrderApostrophe;
    // If the check throws, a message is shown and Cancel keeps the value it had by then.
    CboExGood.Validate = [this](bool& Cancel) {
        try {
            masters::ValidateExGoodBox(CboExGood, Ctx().cnMst, Cancel);
        } catch (const std::exception& e) {
            ShowLibraryInfoBox("(CboExGood Validate) ", e);
        }
    };
    TxtOldSoNo.Validate = [this](bool& Cancel) { OldSoNo_Validate(Cancel); };

    using namespace layout;
    SetLayout(Column(
        {NumberRow(),
         Row({Field(lblParty, TxtParty), Item(CboParty), Field(lblCustomer, TxtCustomer), Item(CboCustomer)}),
         Row({Field(lblType, CboType), Field(lblEffective, DTPEffective), Field(lblOldSoNo, TxtOldSoNo),
              Item(ChOpen), Item(CmdLink)}),
         Row({Field(lblJW, TxtJW), Field(lblColor, TxtColor), Field(lblExGood, CboExGood),
              Field(lblChptNo, cmbChptNo)}),
         Fill(fg), Row({Column({Item(lblTerm), Item(fgTerm)}), Item(fgExtra)}),
         Row({Field(lblRemarks, txtRemarks), Field(lblET, TxtETRate), Item(TxtETVal)}), FooterRow(),
         ButtonRow()}));
}

void frmSO::FillKindLists() {
    const auto& cnMst = Files().cnMst;
    CboCustomer.Clear();
    for (const auto& [name, id] :
         masters::AccountNames(cnMst, Scope().newId, masters::Only(masters::kPartyKinds)))
        CboCustomer.AddItem(name);
    // ClearKind and ShowKindHeader choose by index, so BO has to stay at 0 and SC at 1.
    CboType.Clear();
    CboType.AddItem("BO");
    CboType.AddItem("SC");
    cmbChptNo.Clear();
    for (const std::string& heading : orders::ChapterHeadings(Files(), Scope())) cmbChptNo.AddItem(heading);
    CboExGood.Clear();
    AddComboItems(CboExGood, masters::ExGoodList(cnMst));
}

void frmSO::ClearKind() {
    CboType.SetListIndex(0);
    cmbChptNo.SetText("");
    // ReadKindHeader takes the id from this tag, so one left over from the last order would be
    // saved with the next.
    CboExGood.SetTag("");
}

void frmSO::ShowKindHeader(const orders::SalesOrder& o) {
    TxtJW.SetText(o.jobWork);
    TxtColor.SetText(o.colour);
    ShowParty(Boxes(1), o.customerId);
    cmbChptNo.SetText(o.chapter);
    SetComboValue(CboExGood, o.exGoodsId, "");
    // The tag is written in both cases: an order without excise goods empties it instead of
    // keeping the id of the order shown before.
    CboExGood.SetTag(o.exGoodsId > 0 ? std::to_string(o.exGoodsId) : "");
    if (o.ordType == "1")
        CboType.SetListIndex(0);
    else if (o.ordType == "2")
        CboType.SetListIndex(1);
    // Without an effective date the date box keeps its value.
    if (o.effDate) DTPEffective.SetValue(*o.effDate);
}

void frmSO::ReadKindHeader(orders::SalesOrder& o) const {
    o.customerId = static_cast<long>(kv::Val(TxtCustomer.Tag()));
    o.jobWork = TxtJW.Text();
    o.colour = TxtColor.Text();
    // Only SC is kept as "2"; anything else in the box, even no choice, is kept as "1".
    o.ordType = CboType.Text() == "SC" ? "2" : "1";
    o.effDate = DTPEffective.Value();
    o.exGoodsId = static_cast<long>(kv::Val(CboExGood.Tag()));
    o.chapter = cmbChptNo.Text();
}

void frmSO::OldSoNo_Validate(bool& Cancel) {
    try {
        // An empty box is left without a search, so the user can pass through it freely.
        if (kv::Trim(TxtOldSoNo.Text()).empty()) return;
        const long key = orders::FindOrderByText(Files(), Scope(), orders::kSalesOrder, TxtOldSoNo.Text());
        // A key of zero or less counts as not found; Cancel then refuses the entry, and the order
        // on screen stays.
        if (key <= 0) {
            MsgBox("Order not found.", vbInformation, "Validation Message");
            Cancel = true;
            return;
        }
        ShowDocOf(key);
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(TxtOldSoNo Validate) ", e);
    }
}

/*
 * Lets the user pick one purchase invoice line and hands its keys and duty rates to the sales bill
 * window. Activating the form fills the list and selects the first row, Choose copies the selected
 * row into members, and Hand writes those members to frmParent and closes. Cancel and the close
 * box write zeros instead, which the sales window takes as no purchase bill. The caller must set
 * frmParent before showing the form.
 */
#include "sales/frmSelPurBill.h"

#include "platform/base/Text.h"
#include "rules/DocPicker.h"
#include "sales/TradingBill.h"
#include "sales/frmSales165.h"
#include "shell/LibFun01.h"
#include "shell/LibProc01.h"
#include "shell/WorkingContext.h"

using namespace ui;

frmSelPurBill::frmSelPurBill() : Form("frmSelPurBill") {
    SetCaption("Select Purchase Bill");
    SetKeyPreview(true);
    cmdDoc(0).SetCaption("&Ok");
    cmdDoc(1).SetCaption("&Cancel");
    // The item passed in is ignored, because Choose reads the list's own selection. That lets
    // Form_Activate call it as well.
    SetUpPickList(lvwDoc, [this](const ListItem*) { Choose(); });
    SortOnHeading(lvwDoc);
    cmdDoc(0).Click = [this] { Hand(true); };
    cmdDoc(1).Click = [this] { Hand(false); };
    SetLayout(layout::Column(
        {layout::Fill(lvwDoc), layout::Buttons({layout::Item(cmdDoc(0)), layout::Item(cmdDoc(1))})}));
}

void frmSelPurBill::Form_Load() {
    SetIcon(Ctx().strIconPath);
    Move(3500, 1500, 8100, 5940);
    lvwDoc.ColumnHeaders.Clear();
    // Columns of width 0 are hidden but carry the keys and rates. The position here is the
    // sub-item index used in Form_Activate and Choose: "Doc Id" is 2 and "PrdId" is 7. Moving a
    // column means changing all three places.
    const std::pair<const char*, int> columns[] = {
        {"Doc No", 800},   {"Doc Date", 1200},  {"Doc Id", 0},          {"Party", 2500},
        {"Bill No", 1200}, {"Bill Date", 1200}, {"Product Name", 2500}, {"PrdId", 0},
        {"ExPerUnit", 0},  {"ExRate", 0},       {"EcessRate", 0},       {"HEcessRate", 0}};
    for (const auto& [heading, width] : columns) lvwDoc.ColumnHeaders.Add(heading, width);
}

void frmSelPurBill::Form_Activate() {
    auto& ctx = Ctx();
    // Stays empty if the query fails, so the error box is then followed by the branch for an empty
    // list.
    std::vector<sales::PurchaseLine> lines;
    try {
        lines = sales::PurchaseInvoiceLines(ctx.cnTrn, ctx.cnMst, ctx.intNewId, ctx.intOldId);
    } catch (const db::Error& e) {
        MsgBox("Form_Activate " + std::to_string(e.number()) + " " + e.description(), vbInformation,
               "Information");
    }
    // Activation can happen more than once, and without this the rows would be added again.
    lvwDoc.ListItems.Clear();
    if (lines.empty()) {
        MsgBox("There is no Document.", vbInformation, "Search for Document");
        lvwDoc.SetEnabled(false);
        cmdDoc(0).SetEnabled(false);
        cmdDoc(1).SetFocus();  // the one way out stays in reach of the keys
        return;
    }
    const auto date = [](const std::optional<kv::Date>& d, const char* pattern) {
        return d ? d->Format(pattern) : std::string();
    };
    for (const sales::PurchaseLine& l : lines) {
        ListItem& item = lvwDoc.ListItems.Add(l.docNo);
        item.SetSubItems(1, date(l.docDate, "dd/MMM/yyyy"));
        item.SetSubItems(2, std::to_string(l.spId));
        item.SetSubItems(3, l.party);
        item.SetSubItems(4, l.billNo);
        item.SetSubItems(5, date(l.billDate, "dd/MM/yyyy"));
        item.SetSubItems(6, l.product);
        item.SetSubItems(7, std::to_string(l.prdId));
        // Choose parses these texts back into numbers, so the four decimals written here limit the
        // precision of what is handed over.
        item.SetSubItems(8, FormatDec(l.exPUnit, 4));
        item.SetSubItems(9, FormatDec(l.exRate, 4));
        item.SetSubItems(10, FormatDec(l.eCessRate, 4));
        item.SetSubItems(11, FormatDec(l.heCessRate, 4));
    }
    lvwDoc.SetSelectedItem(&lvwDoc.ListItems(1));
    // Called directly so that the members match the selected first row even if the user presses Ok
    // at once.
    Choose();
}

void frmSelPurBill::Form_KeyPress(int& KeyAscii) { EnterAsTab(ActiveControl(), KeyAscii); }

void frmSelPurBill::Choose() {
    ListItem* item = lvwDoc.SelectedItem();
    // With no selection the values of the last chosen row are kept.
    if (!item) return;
    const auto num = [item](int c) { return kv::Val(item->SubItems(c)); };
    spId_ = static_cast<long>(num(2));
    prdId_ = static_cast<long>(num(7));
    exPUnit_ = num(8);
    exRate_ = num(9);
    eCessRate_ = num(10);
    heCessRate_ = num(11);
}

// The single exit for both buttons. handed_ is set before Unload, so Form_QueryUnload does not
// overwrite the values just written.
void frmSelPurBill::Hand(bool chosen) {
    handed_ = true;
    if (frmParent) {
        frmParent->lngPurBillId = chosen ? spId_ : 0;
        frmParent->lngPurPrdId = chosen ? prdId_ : 0;
        frmParent->dblExPurUnit = chosen ? exPUnit_ : 0;
        frmParent->dblExPurRate = chosen ? exRate_ : 0;
        frmParent->dblECessPurRate = chosen ? eCessRate_ : 0;
        frmParent->dblHECessPurRate = chosen ? heCessRate_ : 0;
    }
    Unload();
}

// Hand does not run when the close box is used, so the zeros are written here; otherwise the
// parent would keep the purchase bill it had before.
void frmSelPurBill::Form_QueryUnload(int&, int UnloadMode) {
    // Closed by its close box: as Cancel.
    if (UnloadMode == vbFormControlMenu && !handed_) {
        handed_ = true;
        if (frmParent) {
            frmParent->lngPurBillId = 0;
            frmParent->lngPurPrdId = 0;
            frmParent->dblExPurUnit = frmParent->dblExPurRate = 0;
            frmParent->dblECessPurRate = frmParent->dblHECessPurRate = 0;
        }
    }
}

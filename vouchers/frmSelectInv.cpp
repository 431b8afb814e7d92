/*
 * Shows a party's free bills in a list with tick boxes for the hundi window. The caller sets
 * partyId before showing the form, because activation clears the list and queries the bills for
 * that party. Ok merely hides the form, so the rows and their ticks stay readable, while Cancel
 * unloads it.
 */
#include "vouchers/frmSelectInv.h"

#include <utility>

#include "document/core/DocContext.h"
#include "shell/LibFun01.h"
#include "shell/UnitBoxes.h"
#include "vouchers/Hundi.h"

using namespace ui;

frmSelectInv::frmSelectInv() : Form("frmSelectInv") {
    SetCaption("Form1");
    LvwPrty.SetView(lvwReport);
    LvwPrty.SetCheckboxes(true);
    LvwPrty.SetFullRowSelect(true);
    LvwPrty.SetGridLines(true);
    LvwPrty.SetLabelEdit(false);
    LvwPrty.SetHideSelection(false);
    cmdOk.SetDefault(true);
    cmdCancel.SetCancel(true);
    cmdOk.Click = [this] { Hide(); };
    cmdCancel.Click = [this] { Unload(); };
    SetLayout(layout::Column(
        {layout::Fill(LvwPrty), layout::Buttons({layout::Item(cmdOk), layout::Item(cmdCancel)})}));
}

void frmSelectInv::Form_Load() { Move(2500, 1500, 7000, 5000); }

void frmSelectInv::Form_Activate() {
    // Rebuilding on activation also discards ticks made earlier.
    LvwPrty.ListItems.Clear();
    LvwPrty.ColumnHeaders.Clear();
    // The order must match the lvDate to lvNo enum: Doc No is the item's text, Doc Date is
    // sub-item 1 and DocNo is 6. Width 0 hides the last three.
    const std::pair<const char*, int> columns[] = {{"Doc No", 1000}, {"Doc Date", 1200}, {"Amount", 1500},
                                                   {"PO No.", 1500}, {"SPId", 0},        {"DocPref", 0},
                                                   {"DocNo", 0}};
    for (const auto& [heading, width] : columns)
        LvwPrty.ColumnHeaders.Add(heading, width,
                                  heading == std::string("Amount") || heading == std::string("PO No.")
                                      ? lvwColumnRight
                                      : lvwColumnLeft);
    ListPartyInv();
}

void frmSelectInv::ListPartyInv() {
    try {
        for (const vouchers::FreeBill& b :
             vouchers::FreeBills(document::CurrentDocFiles(), document::CurrentDocScope(), partyId)) {
            // Prefix "A" and number 12 show as "A12"; the hidden columns keep both parts
            // separately, so nobody has to split that text again.
            ListItem& item = LvwPrty.ListItems.Add(b.DocPref + std::to_string(b.DocNo));
            item.SetSubItems(lvDate, b.DocDate ? b.DocDate->Format("dd-mm-yyyy") : "");
            item.SetSubItems(lvAmount, FormatDec(b.amount, 2));
            item.SetSubItems(lvPONo, b.PONo);
            item.SetSubItems(lvSPId, std::to_string(b.SPId));
            item.SetSubItems(lvPref, b.DocPref);
            item.SetSubItems(lvNo, std::to_string(b.DocNo));
        }
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(Popup list) ", e, "Information");
    }
}

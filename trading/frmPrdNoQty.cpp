/*
 * Shows the register batches of one product and passes the chosen one to the window that asked.
 * The opener sets taker and stock, then calls showPrdNoQty, which fills batches_ and the list in
 * the same order. OK looks the selected row up in batches_ and closes only if the taker accepts
 * it; Cancel tells the taker and closes.
 */
#include "trading/frmPrdNoQty.h"

#include <exception>

#include "document/core/RefusalBox.h"
#include "masters/Lookups.h"
#include "platform/ui/Layout.h"
#include "shell/LibFun01.h"
#include "shell/LibProc01.h"
#include "shell/UnitBoxes.h"
#include "shell/WorkingContext.h"
#include "shell/mdlTextPrint.h"

using namespace ui;

frmPrdNoQty::frmPrdNoQty() : Form("frmPrdNoQty") {
    SetCaption("Quantity of Selected Product");
    SetWidth(8565);
    SetHeight(5115);
    // Key preview lets the form see keys before the focused control does, which Form_KeyPress
    // relies on for Enter.
    SetKeyPreview(true);
    lvwClrQty.SetView(lvwReport);
    lvwClrQty.SetFullRowSelect(true);
    lvwClrQty.SetLabelEdit(false);
    lvwClrQty.SetHideSelection(false);
    lvwClrQty.SetGridLines(true);
    // The last four columns have zero width: they hold keys and the cess rate without showing
    // them.
    const std::pair<const char*, int> columns[] = {{"Entry No", 1200},
                                                   {"Page No", 1200},
                                                   {"Supplier Name", 3700},
                                                   {"Excise Purchase Qty", 1700},
                                                   {"PrdEntId", 0},
                                                   {"PurId", 0},
                                                   {"DetId", 0},
                                                   {"ECRate", 0}};
    for (const auto& [heading, width] : columns) lvwClrQty.ColumnHeaders.Add(heading, width);
    cmdOk.Click = [this] { cmdOk_Click(); };
    cmdCancel.Click = [this] { cmdCancel_Click(); };
    using namespace layout;
    SetLayout(Column({Row({Field(lblPrdNameCap, lblPrdName), Field(lblStockCap, lblStock)}), Fill(lvwClrQty),
                      Buttons({Item(cmdOk), Item(cmdCancel)})}));
}

void frmPrdNoQty::Form_KeyPress(int& KeyAscii) { EnterAsTab(ActiveControl(), KeyAscii); }

// Reads stock for the caption, so the opener has to set it before this call.
void frmPrdNoQty::showPrdNoQty(long lngPrdId) {
    auto& ctx = Ctx();
    lblStock.SetCaption(FormatDec(stock, 2));
    lvwClrQty.ListItems.Clear();
    batches_.clear();
    try {
        const auto p = masters::ProductById(ctx.cnMst, lngPrdId);
        lblPrdName.SetCaption(p ? p->name : "");
        // Assigned last, so a failure in either lookup leaves batches_ empty as cleared above, and
        // the list and OK end up disabled.
        batches_ = trading::BatchesOfProduct(ctx.cnTrn, ctx.cnMst, lngPrdId);
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(showPrdNoQty) ", e);
    }
    for (const trading::BatchChoice& b : batches_) {
        ListItem& item = lvwClrQty.ListItems.Add(b.entryNo);
        item.SetSubItems(1, b.pageNo);
        item.SetSubItems(2, b.supplier);
        item.SetSubItems(3, PlainNumber(b.purchaseQty));
        item.SetSubItems(4, std::to_string(b.prdEntId));
        item.SetSubItems(5, std::to_string(b.purSPId));
        item.SetSubItems(6, std::to_string(b.purSPDetId));
        item.SetSubItems(7, PlainNumber(b.eCessRate));
    }
    const bool any = !batches_.empty();
    lvwClrQty.SetEnabled(any);
    cmdOk.SetEnabled(any);
    if (any) lvwClrQty.SetSelectedItem(&lvwClrQty.ListItems(1));
}

void frmPrdNoQty::cmdOk_Click() {
    const ListItem* item = lvwClrQty.SelectedItem();
    if (!item || !taker) return;
    // List rows count from 1 and the vector from 0: the third row has Index 3 and is batches_[2].
    // This holds only while the list is left unsorted.
    const auto at = static_cast<std::size_t>(item->Index() - 1);
    // On a refusal the picker stays open, so another batch can be chosen.
    if (!Passes(*this, taker->TakeBatchChoice(batches_.at(at), stock))) return;
    Unload();
}

void frmPrdNoQty::cmdCancel_Click() {
    if (taker) taker->BatchCancelled();
    Unload();
}

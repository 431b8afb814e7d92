/*
 * Runs the FrmRecalc dialog with another layout, group table and recalculation call. The base
 * constructor wires the buttons, and the base click handler calls the Groups() and Recompute()
 * overridden here, so progress, error boxes and closing messages stay in the base.
 */
#include "admin/FrmRecalWIP.h"

#include "admin/RecalcWIP.h"
#include "document/core/DocContext.h"
#include "platform/ui/Layout.h"
#include "shell/WorkingContext.h"

using namespace ui;

FrmRecalWIP::FrmRecalWIP() : FrmRecalc("FrmRecalWIP") {
    Frame1.SetCaption("Recalculate for accounts");
    namespace L = layout;
    SetLayout(L::Column({L::Framed(Frame1, {L::Row({L::Item(ChkSales), L::Item(chkSalEx)}),
                                            L::Row({L::Item(ChkPur), L::Item(ChkPurExc)}),
                                            L::Row({L::Item(ChkSalRet), L::Item(ChkPurRet)}),
                                            L::Row({L::Item(ChkGRN), L::Item(ChkDc)})}),
                         L::Framed(Frame2, {L::Item(chkITP), L::Item(chkRFP)}), L::Fill(ProgressBar1),
                         L::Fill(ProgressBar2), L::Buttons({L::Item(CmdReCalc), L::Item(cmdClose)})}));
}

std::vector<FrmRecalc::Group> FrmRecalWIP::Groups() {
    using admin::WipGroup;
    // The base runs the entries in this order and asks its question before purchases only if sales
    // ran first, so ChkSales must stay ahead of ChkPur. The WipGroup travels as a plain int and is
    // cast back in Recompute.
    return {{&ChkSales, admin::kWipSalesKinds, static_cast<int>(WipGroup::Sales)},
            {&ChkPur, admin::kWipPurchaseKinds, static_cast<int>(WipGroup::Purchase)},
            {&chkSalEx, admin::kRecalcSalesExciseKinds, static_cast<int>(WipGroup::SalesExcise),
             admin::kTradingSalesKind},
            {&ChkPurExc, admin::kRecalcPurchaseExciseKinds, static_cast<int>(WipGroup::PurchaseExcise),
             admin::kTradingPurchaseKind}};
}

admin::RecalcRun FrmRecalWIP::Recompute(const Group& g, const admin::RecalcProgress& progress) {
    auto& c = Ctx();
    return admin::RecalcDocsWIP({{c.cnTrn, c.cnMst, c.cnSet, c.cnWork, 0}, c.cnSys},
                                document::CurrentDocScope(), g.kinds, static_cast<admin::WipGroup>(g.code),
                                progress);
}

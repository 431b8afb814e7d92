// An order built from pending lines of earlier documents.
#include "links/frmPrdOrdSel.h"
#include "orders/OrderFrame.h"
#include "orders/OrderFromLinks.h"
#include "platform/base/Text.h"
#include "shell/LibFun01.h"
#include "shell/LibProc01.h"
#include "shell/QAUtil01.h"
#include "shell/UnitBoxes.h"

using namespace ui;

namespace {

constexpr int kOrderClassNo = 2;

}  // namespace

void OrderFrame::LoadFromLink() {
    try {
        // The party's id travels in the Tag of its text box; 0 or less means no party is chosen,
        // and there is nothing to look for.
        const long party = static_cast<long>(kv::Val(TxtParty.Tag()));
        if (party <= 0) {
            MsgBox(setup_.noPartyText, vbInformation, "Validation Message");
            TxtParty.SetFocus();
            return;
        }
        // ShowGrid raises this flag for each line it fills, so clearing it first shows whether
        // this run brought in a line at all.
        blnLinkLoaded = false;
        // The leading :: calls the free function; without it the name would mean this method.
        const long link = ::LoadFromLink(*this, kOrderClassNo, setup_.docId, party, DTPOrder.Value());
        if (link > 0 && blnLinkLoaded) {
            // Unticked without its click: the balances just loaded stay.
            auto click = std::move(ChOpen.Click);
            ChOpen.SetValue(vbUnchecked);
            ChOpen.Click = std::move(click);
            ChOpen.SetEnabled(false);
            SetLinked(link);
            if (setup_.gridFocusAfterLink) fg.SetFocus();
            // The lines were picked for this party and date, so neither may change under them.
            SetEnabled({&DTPOrder, &TxtParty, &CboParty}, false);
        }
        AfterLinkFocus().SetFocus();
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(CmdLink Click) ", e);
    }
}

void OrderFrame::ShowGrid(ProgressBar&) {
    const FlexGrid& sel = Get<frmPrdOrdSel>("frmPrdOrdSel").ArrSelPrd;
    HideEditors();
    fg.SetRows(1);
    int row = 0;
    for (int r = 1; r < sel.Rows(); ++r) {
        if (sel.TextMatrix(r, frmPrdOrdSel::selTicked) != "1") continue;
        try {
            const auto key = [&](int c) { return static_cast<long>(kv::Val(sel.TextMatrix(r, c))); };
            const std::string qtyText = sel.TextMatrix(r, frmPrdOrdSel::selQty);
            const orders::LinkPick pick{.prdId = key(frmPrdOrdSel::selPrdId),
                                        .qty = kv::Val(qtyText),
                                        .rate = kv::Val(sel.TextMatrix(r, frmPrdOrdSel::selRate)),
                                        .lnkNew2Id = key(frmPrdOrdSel::selLnkNew2Id),
                                        .lnkNew1Id = key(frmPrdOrdSel::selLnkNew1Id)};
            // The line is worked out before the row count goes up, so a pick that throws here
            // leaves no gap in the grid and the next pick takes its place.
            const orders::OrderLine line = PickedLine(pick);
            ++row;
            fg.SetRows(row + 1);
            fg.SetTextMatrix(row, cSr, std::to_string(row));
            ShowLine(row, line);
            // The quantity as the picker wrote it.
            fg.SetTextMatrix(row, cQty, qtyText);
            // Matches LineFromPick, which works a rate of 0 as 1. It comes after ShowLine, which
            // would otherwise overwrite it.
            if (pick.rate == 0) fg.SetTextMatrix(row, cRate, "1");
            PickedCells(row, qtyText);
            blnLinkLoaded = true;
            blnLinked = true;
        } catch (const std::exception& e) {
            ShowLibraryInfoBox("(ShowGrid) ", e);
        }
    }
    // Heading, lines and one empty entry row: 3 lines make 5 rows, with the entry row numbered 4.
    fg.SetRows(row + 2);
    fg.SetTextMatrix(row + 1, cSr, std::to_string(row + 1));
    CalNet();
    if (row > 0) LinesPicked();
}

/*
 * Lists vouchers with two amounts side by side, the voucher's own and the net of its lines, and
 * marks those that disagree. Form_Load sets up the report columns, and the Show button runs
 * TallyVoucherAmts, which takes the comparison from the books library and adds a row per voucher
 * and a closing total. The column enum ties the two together: its order must match the headings.
 */
#include "books/FrmTallyActAmt.h"

#include <exception>
#include <string>

#include "books/Diagnosis.h"
#include "shell/LibFun01.h"
#include "shell/UnitBoxes.h"
#include "shell/WorkingContext.h"
#include "shell/mdlTextPrint.h"

using namespace ui;

namespace {

// Colours hold red in the lowest byte, so this is pure red.
constexpr long kMismatchRed = 0x0000FF;
// kTDate is 0, the item's own text; the rest serve as subitem indexes from 1 on. A column put in
// here needs its heading at the same place in Form_Load.
enum DiagnosisColumn { kTDate, kTDocNo, kTType, kTParticulars, kTFile1, kTFile2, kTRemark, kTTrnId, kTDiff };

}  // namespace

FrmTallyActAmt::FrmTallyActAmt() : Form("FrmTallyActAmt") {
    SetCaption("Tally Account's Amount");
    SetMDIChild(true);
    SetLayout(layout::Column({layout::Fill(LVWActT), layout::Fill(pg),
                              layout::Buttons({layout::Item(cmdShow), layout::Item(CmdOk)})}));
    cmdShow.Click = [this] { TallyVoucherAmts(); };
    CmdOk.Click = [this] { Unload(); };
}

void FrmTallyActAmt::Form_Load() {
    Move(0, 1000, 11910, 7020);
    LVWActT.SetView(lvwReport);
    LVWActT.SetMultiSelect(false);
    LVWActT.SetHideSelection(false);
    LVWActT.SetLabelEdit(false);
    LVWActT.ColumnHeaders.Clear();
    struct Col {
        const char* title;
        int width, alignment;
    };
    const Col cols[] = {{"Date", 1100, lvwColumnLeft},       {"Doc No", 1200, lvwColumnLeft},
                        {"Type", 750, lvwColumnLeft},        {"Particulars", 3000, lvwColumnLeft},
                        {"File1.Amt", 1400, lvwColumnRight}, {"File2.Amt", 1400, lvwColumnRight},
                        {"Remark", 1700, lvwColumnLeft},     {"TrnId", 1000, lvwColumnLeft},
                        {"Diff Amt", 1500, lvwColumnLeft}};
    for (const Col& c : cols) LVWActT.ColumnHeaders.Add(c.title, c.width, c.alignment);
}

void FrmTallyActAmt::TallyVoucherAmts() {
    // Emptied before the read, so a failed run doesn't leave the previous result on show.
    LVWActT.ListItems.Clear();
    try {
        const auto& c = Ctx();
        const books::TallyResult t = books::TallyVoucherAmts(c.cnTrn, c.cnMst, c.intNewId, c.intOldId);
        // With no vouchers the bar keeps its old range instead of getting one of zero width.
        if (!t.vouchers.empty()) {
            pg.SetMin(0);
            pg.SetMax(static_cast<double>(t.vouchers.size()));
        }
        // Counting from 1 brings the bar exactly to its maximum on the last voucher.
        long line = 1;
        for (const books::VoucherTally& v : t.vouchers) {
            pg.SetValue(static_cast<double>(line++));
            ListItem& item = LVWActT.ListItems.Add(v.docDate.Format("dd/MM/yyyy"));
            item.SetSubItems(kTDocNo, v.docNo);
            item.SetSubItems(kTType, v.docType);
            item.SetSubItems(kTParticulars, v.accountName);
            item.SetSubItems(kTFile1, FormatDec(v.docAmt, 0));
            item.SetSubItems(kTFile2, FormatDec(v.lineNet, 0));
            item.SetSubItems(kTRemark, v.agrees ? " " : "Amount not matching");
            item.SetSubItems(kTTrnId, std::to_string(v.f1Id));
            item.SetSubItems(kTDiff, v.agrees ? " " : PlainNumber(v.difference));
            // Only the line-side amount turns red; the remark and difference columns are blank for
            // a voucher that agrees.
            if (!v.agrees) item.SetSubItemForeColor(kTFile2, kMismatchRed);
        }
        // Added even when there are no vouchers. Its verdict comes from the result's own totals
        // flag, not from the rows above.
        ListItem& total = LVWActT.ListItems.Add(" ");
        total.SetSubItems(kTDocNo, " ");
        total.SetSubItems(kTType, " ");
        total.SetSubItems(kTParticulars, "Total ");
        total.SetSubItems(kTFile1, FormatDec(t.voucherTotal, 0));
        total.SetSubItems(kTFile2, FormatDec(t.lineTotal, 0));
        total.SetSubItems(kTRemark, t.totalsAgree ? " " : "Total Amount not matching");
        total.SetSubItems(kTTrnId, " ");
        total.SetSubItems(kTDiff, t.totalsAgree ? " " : PlainNumber(t.differences));
        if (!t.totalsAgree) total.SetSubItemForeColor(kTFile2, kMismatchRed);
        // The first column holds a blank: bold shows from the second on.
        for (int k = kTDocNo; k <= kTRemark; ++k) total.SetSubItemBold(k, true);
    } catch (const std::exception& e) {
        // A failure part way through leaves the rows added so far in the list, without the total
        // row.
        ShowLibraryInfoBox("(Showing) ", e, "Informatino message");
    }
}

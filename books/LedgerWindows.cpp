/*
 * Holds the window that asks for a ledger and the window that lists it. Ok checks the options, has
 * RunLedger write the rows under the window's run, and then either shows frmLedger or lets Print
 * send the same run to a preview, a printer or a text file. frmLedger receives no arguments: it
 * reads intCurDocId to learn which window asked, looks that window up among the loaded forms, and
 * takes the run id, dates and account through the LedgerSource interface. The asking window must
 * therefore stay loaded until the list has been filled, and it deletes its run when it unloads.
 */
#include "books/LedgerWindows.h"

#include <exception>
#include <optional>
#include <string>

#include "books/BookPrints.h"
#include "books/LedgerList.h"
#include "masters/Lookups.h"
#include "platform/base/Text.h"
#include "platform/db/Error.h"
#include "platform/print/PrintSystem.h"
#include "platform/print/TextPageWriter.h"
#include "shell/LibFun01.h"
#include "shell/LibProc01.h"
#include "shell/LibProc02.h"
#include "shell/PrintLookups.h"
#include "shell/ReportWindow.h"
#include "shell/UnitBoxes.h"
#include "shell/WorkingContext.h"
#include "shell/YearNotices.h"

using namespace ui;

namespace {

constexpr int kLedgerSource = 1;  // intCurDocId of the ledger; the bank book sets 2

void Warn(const std::string& tag, const std::exception& e) {
    MsgBox(tag + ErrorText(e), vbExclamation, "Informative message");
}

// Comparing as year, month, day text makes text order the same as date order and leaves out any
// time of day: "20240401" is after "20240331", and two values on the same day are not after each
// other.
bool After(const kv::Date& a, const kv::Date& b) { return a.Format("yyyyMMdd") > b.Format("yyyyMMdd"); }

}  // namespace

// ---- the ledger ----

rptLedger::rptLedger()
    : BookOptionWindow("rptLedger", {.caption = "Ledger", .preview = BookOptionLook::Preview::Last}) {
    Arrange({layout::Row({layout::Item(chkInt), layout::Item(txtIntRate), layout::Item(lblRate)}),
             layout::Row({layout::Item(chkActFilt), layout::Item(cmbActFilt)})});
    txtIntRate.GotFocus = [this] { SelectAllText(txtIntRate); };
    cmbActFilt.GotFocus = [this] { cmbActFilt.SetDroppedDown(true); };
    chkActFilt.Click = [this] {
        const bool on = chkActFilt.Value() == vbChecked;
        // Switching the filter off also drops the chosen account, so switching it on again starts
        // without a choice and Ok asks for one.
        if (!on) {
            cmbActFilt.SetListIndex(-1);
            cmbActFilt.SetText("");
        }
        cmbActFilt.SetEnabled(on);
    };
}

void rptLedger::Form_Load() {
    BookOptionWindow::Form_Load();
    chkInt.SetValue(vbUnchecked);
    chkActFilt.SetValue(vbUnchecked);
    cmbActFilt.Clear();
    const auto& c = Ctx();
    for (const masters::AccountRef& a : masters::Accounts(c.cnMst, c.intNewId, masters::kAnyKind)) {
        cmbActFilt.AddItem(a.name);
        // The account id travels as item data next to the name; Ok reads the filter from there, so
        // names need not be unique.
        cmbActFilt.SetItemData(cmbActFilt.NewIndex(), a.actId);
    }
    // The box starts enabled although the filter starts off; a choice made in it counts only once
    // chkActFilt is checked, since Ok looks at that first.
    cmbActFilt.SetEnabled(true);
}

void rptLedger::Form_Unload(int&) {
    // A failed delete is reported but not passed on, so the window still unloads.
    try {
        run_.Delete(Ctx().cnWork);
    } catch (const std::exception& e) {
        Warn("", e);
    }
}

void rptLedger::Ok() {
    auto& ctx = Ctx();
    // The fitted dates are written back to the pickers before they are compared, because the
    // criteria here and the heading in Print read them from there again.
    DTPFrDt.SetValue(FitDateToYear(ctx.dtYrFr, ctx.dtYrTo, DTPFrDt.Value()));
    DTPToDt.SetValue(FitDateToYear(ctx.dtYrFr, ctx.dtYrTo, DTPToDt.Value()));
    if (After(DTPFrDt.Value(), DTPToDt.Value())) {
        MsgBox("ToDate Should be Greater than From Date");
        return;
    }
    const bool interest = chkInt.Value() == vbChecked;
    // The rate matters only when interest is asked for; a rate of zero or less stops here, before
    // anything is written.
    if (interest && kv::Val(txtIntRate.Text()) <= 0) {
        MsgBox("Please enter rate of interest.", vbInformation, "Help message");
        txtIntRate.SetFocus();
        return;
    }
    // Stays 0, which the criteria take as no filter, unless the checks below find a chosen
    // account.
    long filter = 0;
    if (chkActFilt.Value() == vbChecked) {
        if (cmbActFilt.ListIndex() < 0) {
            MsgBox("You had selected account filter. Please select account to filter.", vbExclamation,
                   "Validation message");
            cmbActFilt.SetFocus();
            return;
        }
        if (cmbActFilt.Text().empty()) {
            cmbActFilt.SetFocus();
            return;
        }
        filter = cmbActFilt.ItemData(cmbActFilt.ListIndex());
    }

    books::LedgerCriteria c{.from = DTPFrDt.Value(), .to = DTPToDt.Value(), .actId = AccountId()};
    // Without interest the rate stays empty, which is different from a rate of 0.
    if (interest) c.rate = kv::Val(txtIntRate.Text());
    c.filterActId = filter;
    try {
        // The run and the group counter are members of the window, so a second Ok renews the same
        // run and goes on numbering where the last one stopped.
        books::RunLedger(c, run_, docGroup_, ctx.cnTrn, ctx.cnMst, ctx.cnWork, ctx.intNewId, ctx.intOldId,
                         [this](long value, long max) { Progress(value, max); });
    } catch (const std::exception& e) {
        Warn("(Processing ledger) ", e);
    }
    // Placed after the try block so that the progress bar disappears after a failure too.
    pg.SetVisible(false);

    if (optScreen.Value()) {
        // Must be set before the list is shown: frmLedger::Form_Load reads it to tell this window
        // from rptLedgerBank.
        ctx.intCurDocId = kLedgerSource;
        GetForm("frmLedger").Show();
        return;
    }
    if (!DestinationChecks()) return;
    Print();
}

void rptLedger::Print() {
    const auto& ctx = Ctx();
    const books::BookHeading h{
        .accountName = cmbActName.Text(), .from = DTPFrDt.Value(), .to = DTPToDt.Value()};
    if (optPreview.Value()) {
        try {
            // The preview gets only the run id and the heading, so no rows are read here for it.
            RunReport(Cr, Caption(), "rptLedger.rpt", books::LedgerReportSettings(h, run_.Id()));
        } catch (const std::exception& e) {
            Warn("", e);
        }
        return;
    }
    try {
        const auto rows = books::ReadLedgerRun(ctx.cnWork, run_.Id());
        if (optPrinter.Value() && optWinMode.Value()) {
            // Caught here rather than by the outer handler so that a printing failure gets its own
            // message, apart from one in reading the rows.
            try {
                books::PrintLedgerWindow(*print::OpenPrinter(), rows, h, FirstPage(), ShowNotice);
            } catch (const std::exception& e) {
                MsgBox("(Printnig ) " + ErrorText(e), vbInformation, "Information message");
            }
            return;
        }
        const bool printer = optPrinter.Value();
        // Text for the printer goes through Ledger.txt in the application's folder; otherwise the
        // file named in the window is used, and without a usable target nothing is written.
        const auto target =
            printer ? std::optional(ctx.strAppPath / "Ledger.txt") : ResolveOutputFile(txtFileName.Text());
        if (!target) return;
        try {
            PrintText(*target, printer, [&](print::TextPageWriter& out) {
                books::WriteLedgerText(out, rows, h, PageLength());
            });
        } catch (const print::Error& e) {
            // The file stays; the user learns the printer did not take it.
            ShowCopyErrorBox(e.number(), e.description());
        }
    } catch (const std::exception& e) {
        Warn("", e);
    }
}

// ---- the list ----

frmLedger::frmLedger() : BookListWindow("frmLedger", "Ledger", books::kColTrnId, books::kColDocId) {}

void frmLedger::Form_Load() {
    // The order must match LedgerColumn, because AddLine below fills the columns by number from 0
    // to kLedgerColumns - 1. TrnId, DocId and MdlId have width 0 and so do not show; the
    // constructor names the first two to the base window.
    SetUpList({{"Date", 1100, lvwColumnLeft},
               {"Doc No", 900, lvwColumnLeft},
               {"Type", 750, lvwColumnLeft},
               {"Particulars", 2500, lvwColumnLeft},
               {"Inner Col", 1300, lvwColumnRight},
               {"Debit Amt", 1400, lvwColumnRight},
               {"Credit Amt", 1400, lvwColumnRight},
               {"Balance Amt", 1600, lvwColumnRight},
               {"TrnId", 0, lvwColumnLeft},
               {"DocId", 0, lvwColumnLeft},
               {"MdlId", 0, lvwColumnLeft},
               {"Interest", 1400, lvwColumnRight},
               {"Days", 900, lvwColumnRight}});

    const char* sourceName = Ctx().intCurDocId == kLedgerSource ? "rptLedger" : "rptLedgerBank";
    const LedgerSource* source = nullptr;
    // The loop does not stop at a match, so the last loaded form of that name decides. The cast
    // gives null for a form that is not a LedgerSource, and the list then stays empty under its
    // column headings.
    for (Form* f : LoadedForms())
        if (f->Name() == sourceName) source = dynamic_cast<const LedgerSource*>(f);
    if (!source) return;
    try {
        const auto& ctx = Ctx();
        const std::string name = GetFieldValue(ctx.cnMst, "SELECT ActName FROM ActMst WHERE ActId = ?",
                                               {static_cast<long long>(source->LedgerAccount())})
                                     .ToString();
        lblHdng.SetCaption(books::LedgerHeading(name, source->LedgerFrom(), source->LedgerTo()));
        // Static because the list is handed a span over it, and the lambda can then use it without
        // a capture.
        static constexpr int kRed[] = {books::kColBalance};
        // Whether interest was asked for also decides whether the Days column is filled. Each line
        // is put into the grid within the callback, since its row and sums are not valid
        // afterwards.
        books::ListLedgerRun(
            ctx.cnWork, source->LedgerRunId(), source->LedgerTo(), source->LedgerInterest(),
            [&](const books::LedgerListLine& line) {
                AddLine(
                    books::kLedgerColumns, [&](int k) { return line.cells[k]; }, line.boldCells,
                    line.creditBalance ? std::span<const int>(kRed) : std::span<const int>());
            });
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(Working) ", e);
    }
}

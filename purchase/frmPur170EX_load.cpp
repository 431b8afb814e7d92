// Showing saved purchase invoices in their window (by number, series and
// search), editing and deleting them, loading lines from a link, and the
// print buttons. The reading and writing live in purchase/PurLoad and
// purchase/PurLinks; this maps them onto the controls.
#include <exception>

#include "document/core/DocContext.h"
#include "document/core/DocNumbers.h"
#include "document/print/BillPrint.h"
#include "links/LinkBoxes.h"
#include "links/LinkRows.h"
#include "links/frmPrdOrdSel.h"
#include "platform/base/Text.h"
#include "platform/db/Error.h"
#include "platform/ui/Dialogs.h"
#include "purchase/PurDelete.h"
#include "purchase/PurLinks.h"
#include "purchase/frmPur170EX.h"
#include "rules/LastValues.h"
#include "rules/LinkSteps.h"
#include "rules/Rates.h"
#include "rules/SaveFailure.h"
#include "shell/LibFun01.h"
#include "shell/LibProc01.h"
#include "shell/UnitBoxes.h"
#include "shell/WorkingContext.h"
#include "shell/frmEdtDelPass.h"
#include "shell/mdlTextPrint.h"

using namespace ui;
using namespace purchase;

namespace {

constexpr const char* kValidationCap = "Validation Message";
constexpr const char* kDocumentPrint = document::kDocumentPrintDialog;

}  // namespace

std::vector<series::SeriesRow> frmPur170EX::SeriesRows() const {
    auto& ctx = Ctx();
    return PurSeries(ctx.cnTrn, ctx.intNewId, ctx.intOldId, TxtDocPrefix.Text());
}

bool frmPur170EX::ShowSaved(long key) { return LoadPurInv(key); }

void frmPur170EX::SetLoadEvents() {
    CmdSearch.Click = [this] { CmdSearch_Click(); };
    CmdEdit.Click = [this] { CmdEdit_Click(); };
    CmdDelete.Click = [this] { CmdDelete_Click(); };
    CmdLink.Click = [this] { CmdLink_Click(); };
    CmdPrint.Click = [this] { CmdPrint_Click(); };
    CmdsavePrint.Click = [this] { CmdsavePrint_Click(); };
}

// ---- showing a saved invoice -------------------------------------------------------

bool frmPur170EX::LoadPurInv(long spId) {
    // The record is read into a local value before any control is touched. A failed read shows its
    // box, and both that and an unknown id return false with the window still showing what it had.
    auto& ctx = Ctx();
    std::optional<LoadedPurInv> loaded;
    try {
        loaded = purchase::LoadPurInv(ctx.cnTrn, ctx.cnMst, spId);
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(Displaying data) ", e, "Informative message");
    }
    if (!loaded) return false;
    // The state changes before ShowDoc, so the enabling ShowDoc does for the grid and the print
    // button comes on top of it and is not undone.
    SetState(State::Viewing);
    ShowDoc(*loaded);
    return true;
}

// Puts a loaded invoice on the window in two passes: first the stored values go into the boxes and
// the grid, then CalcFooter works out the totals from them. Doc() is the reverse mapping, so a
// field added here needs its counterpart there or an edit will not save it.
void frmPur170EX::ShowDoc(const LoadedPurInv& loaded) {
    const PurDoc& d = loaded.doc;
    // Stays up until the last grid cell is written and comes down before CalcFooter, so the fill
    // is marked as loading and not as typing.
    calculating_ = true;
    LblGross.SetCaption("");
    LblNet.SetCaption("");
    lngTrnId = d.head.key;
    // The keys and the stamp have no box on the window. They are kept in members because Doc()
    // must hand them back with the next save.
    keys_ = d.keys;
    stamp_ = d.stamp;
    // Kept apart from the party box, whose party the user may change while editing. SavePurInv
    // gives the bill-wise plan both the party on record and the one now chosen.
    savedParty_ = d.head.partyId;
    TxtDocPrefix.SetText(d.head.docPref);
    txtDocNo.SetText(std::to_string(d.head.docNo));
    dtpDate.SetValue(d.head.docDate);
    TxtDueDays.SetText(d.dueDays);
    DTPDueDate.SetValue(d.dueDate);
    TxtParty.SetText(loaded.partyCode);
    CboParty.SetText(loaded.partyName);
    // The tag carries the party id and the text is for reading. Doc() and CmdLink_Click take the
    // party from the tag, so a change of text without its tag would save the old party.
    TxtParty.SetTag(std::to_string(d.head.partyId));
    SetPartyKind(d.head.partyId);
    // Matched by item data and not by list position, because item data is also what Doc() reads
    // back as purActId.
    for (int i = 0; i < cmbPurAct.ListCount(); ++i)
        if (cmbPurAct.ItemData(i) == d.purActId) cmbPurAct.SetListIndex(i);
    CboExGood.SetText(loaded.exGoodName);
    CboExGood.SetTag(std::to_string(d.exGoodId));
    TxtJW.SetText(d.jobName);
    TxtColor.SetText(d.colour);
    cmbChptNo.SetText(d.chapterHead);
    TxtTnpt.SetText(d.transport);
    TxtDestination.SetText(d.destination);
    // This tag holds a stored number of its own, dcGrn, not the number shown in the box; Doc()
    // reads the two separately.
    TxtGRNNo.SetTag(std::to_string(d.dcGrn));
    TxtGRNNo.SetText(d.grnNo);
    DTPGRNDate.SetValue(d.grnDate);
    TxtBillNo.SetText(d.billNo);
    DTPBillDate.SetValue(d.billDate);
    TxtOrderNo.SetText(d.orderNo);
    DTPOrderDate.SetValue(d.orderDate);
    txtLRNo.SetText(d.lrNo);
    DTPLRDate.SetValue(d.lrDate);
    txtVehNo.SetText(d.vehNo);
    for (int i = 0; i < cmbBillType.ListCount(); ++i)
        if (cmbBillType.ItemData(i) == d.billType) cmbBillType.SetListIndex(i);
    for (int i = 0; i < CmbSTaxType.ListCount(); ++i)
        if (CmbSTaxType.ItemData(i) == d.sTaxType) {
            CmbSTaxType.SetListIndex(i);
            break;
        }
    for (int code = 0; code < box::kCount; ++code)
        Box(code).SetText(loaded.box[static_cast<std::size_t>(code)]);
    txtDutyRate.SetText(loaded.dutyRate);
    txtRmk.SetText(d.remark);
    txtTransIns.SetText(loaded.transIns);
    ChkUpStk.SetValue(d.dontUpdateStock ? vbChecked : vbUnchecked);
    // Status "2" marks an invoice whose lines came from a link. CmdLink_Click sets it, Doc() saves
    // it, and CmdEdit_Click refuses to edit an invoice that has it.
    strDocStts = d.head.status;
    blnLinkedLines = strDocStts == "2";
    SetCaption(blnLinkedLines ? "Purchase Invoice   (Linked)" : "Purchase Invoice");
    LnkTrn1Id = loaded.lnkTrn1Id;

    const int lines = static_cast<int>(d.lines.size());
    // The grid shrinks to its heading row first, so that the rows added next do not carry cells of
    // the invoice shown before.
    Fg.SetRows(1);
    // One row for the heading and one empty row for the next entry. With 3 lines the grid has 5
    // rows: 0 is the heading, 1 to 3 hold the lines, and row 4 is blank with serial 4.
    // InvoiceLines counts on this layout.
    Fg.SetRows(lines + 2);
    for (int r = 1; r <= lines; ++r) {
        PutLine(r, d.lines[static_cast<std::size_t>(r - 1)]);
        Fg.SetTextMatrix(r, col::kSr, std::to_string(r));
    }
    Fg.SetTextMatrix(lines + 1, col::kSr, std::to_string(lines + 1));
    calculating_ = false;

    // The boxes stand as saved; only what follows from the lines and the
    // boxes (gross, sub-totals, net, round-off) is worked out.
    footer_.last = d.footer;
    footer_.lastEdit = box::kAsStored;
    CalcFooter();
    // The as-stored mode is meant for this one calculation. Back at -1, the value ShowGrid also
    // uses, later calculations no longer hold the boxes to the saved figures.
    footer_.lastEdit = -1;
    // When the invoice has no stored TDS, an empty record is written so that the figures of the
    // invoice shown before do not stay in the boxes.
    TdsToBoxes(loaded.tdsStored ? d.tds : Tds{});
    lngTemp = lngTrnId;
    SetEnabled({&CmdPrint, &Fg}, true);
    // Must follow the enabling above, because it takes the print button away again when the print
    // dialog is not registered.
    GatePrintButtons();
    // The option the invoice was saved under is shown, not applied.
    if (loaded.cst)
        optCST.SetValue(true);
    else
        optSTax.SetValue(true);
}

void frmPur170EX::PutBackNumber() {
    // The invoice is known by lngTrnId, while the number and prefix boxes can be typed over.
    // Before an action on the open invoice they are set back to what is stored. Without an open
    // invoice nothing changes, and neither does a stored number of 0; a database error is shown
    // and the caller carries on.
    if (lngTrnId <= 0) return;
    try {
        const document::SavedNumber n = document::SavedDocNumber(Ctx().cnTrn, document::kSP, lngTrnId);
        if (n.docNo > 0) {
            txtDocNo.SetText(std::to_string(n.docNo));
            TxtDocPrefix.SetText(n.prefix);
        }
    } catch (const db::Error& e) {
        ShowLibraryInfoBox("(Doc number) ", e);
    }
}

// ---- search ------------------------------------------------------------------------

void frmPur170EX::CmdSearch_Click() {
    auto& ctx = Ctx();
    PutBackNumber();
    ctx.intCurDocId = kPurInvoice;
    // Cleared before the dialog opens, so that closing it without a choice is not taken for the
    // pick of an earlier search.
    ctx.lngSelId = 0;
    GetForm("frmSearchDoc").Show(vbModal);
    // Without a pick the open invoice keeps its id and is read again below: with invoice 12 on the
    // window, a cancelled search shows 12 afresh. The lines after the if are reached when nothing
    // was open or the load failed.
    if (ctx.lngSelId > 0) lngTrnId = ctx.lngSelId;
    if (lngTrnId > 0 && LoadPurInv(lngTrnId)) {
        walk_.Close();
        GatePrintButtons();
        return;
    }
    txtDocNo.SetText("");
    TxtDocPrefix.SetFocus();
}

// ---- edit and delete --------------------------------------------------------------

bool frmPur170EX::DrawnOn() const { return links::IsBaseDrawn(Ctx().cnTrn, "1", lngTrnId); }

// The tests run before StartEdit, so a refusal leaves the window in viewing. Status comes first
// because a linked invoice is refused outright, while one that later documents draw on may still
// be edited if CheckBaseChange agrees.
void frmPur170EX::CmdEdit_Click() {
    auto& ctx = Ctx();
    if (strDocStts == "2") {
        MsgBox(
            "This document has  adjusted against some other document. Hence can't Edit.\nInstead Delete & "
            "Add "
            "New document.",
            vbInformation, kValidationCap);
        return;
    }
    bool drawn = false;
    try {
        drawn = DrawnOn();
        if (drawn && !links::CheckBaseChange(ctx.cnTrn, ctx.cnMst, ctx.intNewId, "1", kPurInvoice, lngTrnId,
                                             links::BaseChange::Edit))
            return;
    } catch (const db::Error& e) {
        // If the database cannot tell whether the invoice is drawn on, editing does not start.
        ShowLibraryInfoBox("", e);
        return;
    }
    // The party boxes are locked after this call, so that the change to editing cannot open them
    // again.
    if (!StartEdit()) return;
    GatePrintButtons();
    if (TxtDueDays.Visible()) TxtDueDays.SetFocus();
    // Later documents drew on it under this party.
    if (drawn) SetEnabled({&TxtParty, &CboParty}, false);
    PutBackNumber();
}

// Asks for the password, checks the links and asks for confirmation before anything is written.
// Status "2" is not a bar here as it is in CmdEdit_Click, whose message tells the user to delete a
// linked invoice and enter a new one.
void frmPur170EX::CmdDelete_Click() {
    auto& ctx = Ctx();
    if (!AskEditDelPassword(ctx.intUserId)) return;
    // The user should confirm with the stored number in view and not one typed over it. The delete
    // itself goes by lngTrnId.
    PutBackNumber();
    try {
        if (DrawnOn() && !links::CheckBaseChange(ctx.cnTrn, ctx.cnMst, ctx.intNewId, "1", kPurInvoice,
                                                 lngTrnId, links::BaseChange::Delete))
            return;
    } catch (const db::Error& e) {
        ShowLibraryInfoBox("", e);
        return;
    }
    if (MsgBox("Are you sure to delete the bill?", vbQuestion | vbYesNo) != vbYes) return;
    try {
        purchase::DeletePurInv(ctx.cnTrn, ctx.cnMst, document::CurrentDocScope(), lngTrnId);
    } catch (const std::exception& e) {
        ShowSaveFailure("(Saving): ", e);
        return;
    }
    // Reached after a successful delete. On a failure the handler above returns early and the
    // invoice stays on the window.
    ShowIdle();
    TxtDocPrefix.SetFocus();
    walk_.Reread();
}

// ---- lines from a link -------------------------------------------------------------

void frmPur170EX::CmdLink_Click() {
    // The id comes from the tag, so a name typed without a party behind it counts as no party.
    const long party = static_cast<long>(kv::Val(TxtParty.Tag()));
    if (party <= 0) {
        MsgBox("Select name of Party.", vbInformation, kValidationCap);
        TxtParty.SetFocus();
        return;
    }
    // ShowGrid raises this flag for a ticked line it takes. Lowering it before the picker opens
    // makes its value afterwards tell whether this link brought lines.
    blnLinkAdded = false;
    const long link = LoadFromLink(*this, 1, kPurInvoice, party, dtpDate.Value());
    // A picker closed without lines leaves the lines, and so the link, as they were.
    if (link != 0 && blnLinkAdded) lngAgQDefId = link;
    if (blnLinkAdded) {
        SetCaption("Purchase Invoice  (Linked)");
        // From here Doc() saves the invoice as linked. The party is locked as well, because the
        // lines were picked from that party's documents.
        strDocStts = "2";
        blnLinkedLines = true;
        SetEnabled({&TxtParty, &CboParty}, false);
    }
    if (TxtBillNo.Visible() && TxtBillNo.Enabled()) TxtBillNo.SetFocus();
}

// Turns the ticked rows of the picker into invoice lines, prices them from the source document,
// writes grid and footer, and last fills the reference boxes. An error in one stage is shown and
// the next goes on with what has been gathered, so lines already taken still reach the grid.
void frmPur170EX::ShowGrid(ProgressBar&) {
    auto& ctx = Ctx();
    auto& picker = Get<frmPrdOrdSel>("frmPrdOrdSel");
    FlexGrid& sel = picker.ArrSelPrd;
    std::vector<PurLine> lines;
    // Positions are kept and not copies, because ApplyLinkPrices may change the rates in lines
    // before they are looked at again below.
    std::vector<std::size_t> rateless;  // lines whose offer had no rate
    try {
        double duty = 0;
        for (int r = 1; r < sel.Rows(); ++r) {
            if (kv::Val(sel.TextMatrix(r, frmPrdOrdSel::selTicked)) != 1) continue;
            LinkPick p{.prdId = static_cast<long>(kv::Val(sel.TextMatrix(r, frmPrdOrdSel::selPrdId))),
                       .qty = sel.TextMatrix(r, frmPrdOrdSel::selQty),
                       .rate = sel.TextMatrix(r, frmPrdOrdSel::selRate),
                       .lnkNew2Id = static_cast<long>(kv::Val(sel.TextMatrix(r, frmPrdOrdSel::selLnkNew2Id))),
                       .lnkNew1Id = static_cast<long>(kv::Val(sel.TextMatrix(r, frmPrdOrdSel::selLnkNew1Id))),
                       .srNo = sel.TextMatrix(r, frmPrdOrdSel::selSrNo)};
            // Each line takes its own product's duty rate.
            const double value = kv::Val(FormatDec(kv::Val(p.qty) * kv::Val(p.rate), 0));
            duty = kv::Val(FormatDec(GetPrdTax(p.prdId, static_cast<std::int16_t>(ctx.intNewId),
                                               dtpDate.Value(), value, 1, kTaxAsRate, ShowNotice),
                                     0));
            // Runs before the line is added, when the size is still the position the line will
            // get: 0 for the first, 1 for the second.
            if (RoundDec(kv::Val(p.rate), 0) == 0) rateless.push_back(lines.size());
            lines.push_back(LinkedLine(ctx.cnMst, static_cast<int>(lines.size()) + 1, p, duty));
            // Set as soon as a line is in, so an error on a later row still leaves the invoice
            // marked as linked.
            blnLinkedLines = blnLinkAdded = true;
        }
        // The window has one duty rate box for the whole invoice, so the first line supplies it. A
        // rate found in the source document replaces it further down.
        if (!lines.empty()) txtDutyRate.SetText(PurLineColumns().Text(lines.front(), col::kExRate));
        intLinkSteps = PurLinkSteps(ctx.cnSet, ctx.intNewId);
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(Displaying body) ", e, "Informative message");
    }

    LinkPrices prices;
    if (blnLinkAdded && !lines.empty()) {
        try {
            // The first line stands for them all: its source decides where the prices and the
            // source document kind come from.
            const long first = lines.front().lnkNew1Id;
            LinkSource src = SourceOfOffer(ctx.cnTrn, first);
            intLinkSrcDocId = src.docId;
            // With more than one step the prices come from further back than the document just
            // picked. intLinkSrcDocId was set before this and keeps the nearer document, which the
            // stock test at the end needs. If no earlier document is found, the source is left
            // empty and not at the nearer one.
            if (intLinkSteps > 1) {
                const long back = static_cast<long>(GetLinkSrc(intLinkSteps, src.trnId, src.docType));
                if (back > 0) {
                    src = SourceOfOffer(ctx.cnTrn, back);
                } else {
                    src = {};
                }
            }
            // Stays up through the writing of grid and boxes and comes down after CalcFooter.
            blnLinkLoading = true;
            prices = ApplyLinkPrices(ctx.cnTrn, src, lines);
        } catch (const std::exception& e) {
            ShowLibraryInfoBox("(Displaying body) ", e, "Informative message");
        }
    }
    calculating_ = true;
    Fg.SetRows(1);
    Fg.SetRows(static_cast<int>(lines.size()) + 2);
    // What the link did not write stays empty.
    const std::vector<int> written{col::kSr,      col::kPrdId,  col::kPrdCode, col::kPrdName, col::kUnitId,
                                   col::kUnit,    col::kQty,    col::kPending, col::kRate,    col::kLoadRate,
                                   col::kAssVal,  col::kAmount, col::kExRate,  col::kDuty,    col::kLnkNew2,
                                   col::kLnkNew1, col::kSrcSrNo};
    for (std::size_t i = 0; i < lines.size(); ++i) PutLine(static_cast<int>(i) + 1, lines[i], written);
    // An offer without a rate enters with the text "1" unless its order priced it.
    for (const std::size_t i : rateless)
        if (lines[i].rate == 1) Fg.SetTextMatrix(static_cast<int>(i) + 1, col::kRate, "1");
    Fg.SetTextMatrix(static_cast<int>(lines.size()) + 1, col::kSr, std::to_string(lines.size() + 1));
    if (prices.dutyRate) txtDutyRate.SetText(*prices.dutyRate);
    // Written while calculating_ is still up, so that the footer is worked out once from the
    // finished boxes.
    for (const auto& [code, text] : prices.boxes) Box(code).SetText(text);
    calculating_ = false;
    for (const std::string& name : prices.missing)
        MsgBox("Information of " + name + " not found in PO!", vbExclamation, "Informative message");
    if (blnLinkAdded) {
        if (prices.selectVat) optSTax.SetValue(true);
        // No footer is stored for a new link, so the boxes are worked out in the ordinary way and
        // not held as in ShowDoc.
        footer_.lastEdit = -1;
        CalcFooter();
    }
    blnLinkLoading = false;

    // The references are looked up through the first line, and front() on an empty vector is
    // undefined.
    if (lines.empty()) return;
    try {
        // Asks again with the first line's own link, because src above may have moved to an
        // earlier document or been emptied.
        const LinkRefs refs = SourceRefs(ctx.cnTrn, ctx.cnDatSet, lines.front().lnkNew1Id);
        PutText(TxtGRNNo, refs.grnNo);
        PutText(TxtOrderNo, refs.orderNo);
        PutText(txtLRNo, refs.lrNo);
        PutText(txtVehNo, refs.vehNo);
        PutText(TxtJW, refs.jobName);
        PutText(TxtColor, refs.colour);
        PutDate(DTPGRNDate, refs.grnDate);
        PutDate(DTPOrderDate, refs.orderDate);
        PutDate(DTPLRDate, refs.lrDate);
        // A receipt that already brought the goods in leaves the stock alone.
        const bool stockIn = IsPurStkDoc(static_cast<std::int16_t>(intLinkSrcDocId));
        // A tick means that the stock is not updated, which is how Doc() reads it. The box is also
        // disabled in that case, so the user cannot count the same goods twice.
        ChkUpStk.SetValue(stockIn ? vbChecked : vbUnchecked);
        ChkUpStk.SetEnabled(!stockIn);
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(Displaying data) ", e, "Informative message");
    }
}

// ---- print -------------------------------------------------------------------------

void frmPur170EX::GatePrintButtons() {
    // Takes the buttons away but does not give them back, so it has to run after whatever enables
    // them.
    if (!IsFormRegistered(kDocumentPrint)) SetEnabled({&CmdPrint, &CmdsavePrint}, false);
}

void frmPur170EX::ShowDocumentPrint() {
    if (!IsFormRegistered(kDocumentPrint)) return;
    Form& dialog = GetForm(kDocumentPrint);
    // A dialog of another type fails the cast and is still shown, without the net, gross and
    // remark texts.
    if (auto* print = dynamic_cast<document::DocumentPrintDialog*>(&dialog))
        print->TakeShown({LblNet.Caption(), LblGross.Caption(), txtRmk.Text()});
    dialog.Show(vbModal);
}

void frmPur170EX::CmdPrint_Click() {
    auto& ctx = Ctx();
    PutBackNumber();
    // The context is filled before the dialog opens: document kind, invoice key and the net amount
    // in words. The words are made from the net caption, so they match what the window shows.
    ctx.intCurDocId = kPurInvoice;
    ctx.lngCurSpId = static_cast<std::int32_t>(lngTrnId);
    ctx.strAmtWords = AmtInWords(kv::Val(LblNet.Caption()), 0);
    ShowDocumentPrint();
}

void frmPur170EX::CmdsavePrint_Click() {
    SavePurInv();
    // SavePurInv clears this flag at its start, so a refused check or a failed save prints
    // nothing. A successful save has already put the key and the amount in words into the context,
    // which leaves the document kind to set here.
    if (!blnSaved) return;
    Ctx().intCurDocId = kPurInvoice;
    ShowDocumentPrint();
}

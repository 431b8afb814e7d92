// The sales bill built from earlier documents: Load from Link with the lines
// the pending-line picker hands over, and an order or a challan typed by number.
#include "document/core/DocNumbers.h"
#include "links/frmPrdOrdSel.h"
#include "masters/Lookups.h"
#include "platform/base/Text.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"
#include "rules/LastValues.h"
#include "rules/LinkSteps.h"
#include "sales/BillFromLinks.h"
#include "sales/LineDefaults.h"
#include "sales/frmSales165.h"
#include "shell/FormValues.h"
#include "shell/LibFun01.h"
#include "shell/LibProc01.h"
#include "shell/QAUtil01.h"
#include "shell/UnitBoxes.h"
#include "shell/WorkingContext.h"

using namespace ui;
using namespace sales::col;

namespace {

constexpr const char* kLinkStep = "(Loading from link) ";

void ShowLinkStepError(const std::exception& e) { ShowLibraryInfoBox(kLinkStep, e); }

// Runs one step of the build; a failure is shown and the build goes on.
template <class Step>
void Guarded(Step&& step) {
    // What a step did before it failed is not undone, so later steps must test the values they
    // depend on and not assume that the earlier ones succeeded.
    try {
        step();
    } catch (const std::exception& e) {
        ShowLinkStepError(e);
    }
}

// The account's code and name; empty texts for none.
std::pair<std::string, std::string> AccountTexts(long actId) {
    const auto a = masters::AccountById(Ctx().cnMst, actId);
    if (!a) return {};
    return {a->code, a->name};
}

}  // namespace

// Connects the link button and the two number boxes. Each lambda in the loop copies the pointer
// box, because the loop variable is gone by the time an event arrives.
void frmSales165::SetLinkEvents() {
    CmdLink.Click = [this] { CmdLink_Click(); };
    TxtOrderNo.Validate = [this](bool& Cancel) { TxtOrderNo_Validate(Cancel); };
    TxtDcNo.Validate = [this](bool& Cancel) { TxtDcNo_Validate(Cancel); };
    for (TextBox* box : {&TxtOrderNo, &TxtDcNo}) {
        box->GotFocus = [box] { SelectAllText(*box); };
        box->KeyPress = [](int& KeyAscii) {
            if (KeyAscii == '\'') KeyAscii = 0;
        };
    }
}

void frmSales165::SetAccount(TextBox& code, ComboBox* name, long actId) {
    // The lookup comes first, so if it throws, neither the key nor the texts have changed.
    const auto [usrCode, actName] = AccountTexts(actId);
    // The Tag is what the rest of the form reads as the account's key, PartyKey among them. Key
    // and visible texts are therefore set together here; name may be null for a code box without a
    // combo.
    code.SetTag(std::to_string(actId));
    code.SetText(usrCode);
    if (name) name->SetText(actName);
}

// ---- Load from Link --------------------------------------------------------------

void frmSales165::CmdLink_Click() {
    // The picker is called for one party, so there is nothing to offer before one is chosen.
    if (PartyKey() <= 0) {
        MsgBox("Select name of Party.", vbInformation, "Validation Message");
        TxtParty.SetFocus();
        return;
    }
    // Cleared before the picker runs. ShowGrid sets it, so afterwards it tells whether lines were
    // handed over or the picker was left without doing so.
    showGridCalled_ = false;
    const long link = LoadFromLink(*this, 1, docId_, PartyKey(), dtpDate.Value());
    if (link > 0 && showGridCalled_) agQDefId_ = link;
    if (showGridCalled_ && linesTaken_) {
        if (docId_ == sales::kSalesInvoice) SetCaption("Sales Invoice  (Linked)");
        if (docId_ == sales::kLabourCharges) SetCaption("Sales Invoice Labour charges (Linked)");
        // Status "2" marks a bill loaded from a link; the order and challan boxes then refuse to
        // load their own details over it. linked_ closes the product cells in Fg_KeyPress.
        status_ = "2";
        linked_ = true;
        Fg.SetFocus();
        // The lines were picked for this date and party, so neither may change under them.
        SetEnabled({&dtpDate, &TxtParty, &CboParty}, false);
    }
    if (TxtCnge.Visible()) TxtCnge.SetFocus();
}

// Replaces the grid's lines with the ticked rows of the picker, then lets AfterLinkLines bring
// over the rates and references of the source. Each row is built in its own guarded step, so one
// bad pick does not stop the others.
void frmSales165::ShowGrid(ProgressBar&) {
    auto& ctx = Ctx();
    showGridCalled_ = true;
    const FlexGrid& sel = Get<frmPrdOrdSel>("frmPrdOrdSel").ArrSelPrd;
    sales::LinkScope scope{.cnMst = ctx.cnMst,
                           .cnTrn = ctx.cnTrn,
                           .newId = ctx.intNewId,
                           .oldId = ctx.intOldId,
                           .date = dtpDate.Value(),
                           .partyId = PartyKey(),
                           .tell = ShowNotice};
    // Another year's file is open only while this build runs.
    sales::SourceYears years(ctx.cnSys2, ctx.cnTrn, ctx.intNewId, ctx.intOldId);
    // The lines are worked out with the party's abatement, as typed lines are.
    Guarded([&] {
        mrpPercent_ = sales::PartyMrpPercent(ctx.cnMst, ctx.intNewId, ctx.intLocId, PartyKey(),
                                             dtpDate.Value(), settings_.mrpPercent);
    });
    // Stays set from here until AfterLinkLines has finished, marking that the lines are being
    // filled by code and not typed.
    fillingFromLinks_ = true;
    // The cell editor is hidden before its row disappears. Setting one row then leaves only the
    // heading.
    txtGrid.SetVisible(false);
    Fg.SetRows(1);
    int row = 1;
    for (int r = 1; r < sel.Rows(); ++r) {
        if (sel.TextMatrix(r, frmPrdOrdSel::selTicked) != "1") continue;
        Guarded([&] {
            sales::LinkPick pick;
            pick.prdId = static_cast<long>(kv::Val(sel.TextMatrix(r, frmPrdOrdSel::selPrdId)));
            pick.qtyText = sel.TextMatrix(r, frmPrdOrdSel::selQty);
            pick.qty = kv::Val(pick.qtyText);
            pick.rate = kv::Val(sel.TextMatrix(r, frmPrdOrdSel::selRate));
            pick.lnkNew2Id = static_cast<long>(kv::Val(sel.TextMatrix(r, frmPrdOrdSel::selLnkNew2Id)));
            pick.lnkNew1Id = static_cast<long>(kv::Val(sel.TextMatrix(r, frmPrdOrdSel::selLnkNew1Id)));
            pick.srNo = sel.TextMatrix(r, frmPrdOrdSel::selSrNo);
            pick.add1Rate = kv::Val(sel.TextMatrix(r, frmPrdOrdSel::selAdd1Rate));
            // row moves on only at the end of the step. If the second of three picks fails, the
            // third is written to row 2 and the serial numbers stay without a gap.
            Fg.SetRows(row + 1);
            Fg.SetTextMatrix(row, kSrNo, std::to_string(row));
            // Set before the line is worked out, so a later failure in this step does not clear
            // the fact that a pick was taken.
            linesTaken_ = true;
            linked_ = true;

            std::optional<sales::OfferSource> source;
            const db::Connection* src = nullptr;
            // The source document is looked up per line only when this setting is 1; otherwise
            // LineFromLink gets null for both the source and its connection.
            if (settings_.taxesFromMaster == 1) {
                source = sales::ReadOfferSource(ctx.cnTrn, pick.lnkNew1Id);
                if (source) {
                    try {
                        // Opening the source's year has its own handler: on failure src stays null
                        // and the line is still built. The pointer comes from years, which
                        // therefore has to outlive its use.
                        src = &years.Of(source->oldId);
                    } catch (const std::exception& e) {
                        ShowLinkStepError(e);
                    }
                }
            }
            double duty = 0;
            sales::SalesLine line = sales::LineFromLink(pick, scope, settings_, LineRulesNow(),
                                                        source ? &*source : nullptr, src, duty);
            line.srNo = row;
            PutLine(row, line, SalesLineFormats{.addRate = -1});
            // The box holds one rate for the bill, so each line overwrites it and the last one
            // built remains, unless ApplySourceRates replaces it later.
            txtDutyRate.SetText(FormatDec(duty, 2));
            ++row;
        });
    }
    // Needs the finished lines, and years still open, because it reads the source document again.
    AfterLinkLines(years);
    fillingFromLinks_ = false;
}

// Completes a linked bill in a fixed order: blank row, source document, rates, footer, references,
// stock box. The rates change the lines, so they must be in before the footer is totalled.
void frmSales165::AfterLinkLines(sales::SourceYears& years) {
    auto& ctx = Ctx();
    // Stays 0 when the query fails, and the rates then come from the direct source.
    int steps = 0;
    Guarded([&] {
        steps = static_cast<int>(
            kv::Val(GetFieldValue(ctx.cnSet,
                                  "Select Steps from LinkStepSN where NewId = ? and DocId = ? "
                                  "and DocType = '1' order by LSSNId",
                                  {ctx.intNewId, docId_})
                        .ToString()));
    });
    // The row count is also the index of the row about to be added. With three lines the count is
    // 4, so row 4 becomes the blank one and lastLine is 3.
    const int emptyRow = Fg.Rows();
    Fg.SetRows(emptyRow + 1);
    Fg.SetTextMatrix(emptyRow, kSrNo, std::to_string(emptyRow));
    const int lastLine = emptyRow - 1;

    std::optional<sales::OfferSource> direct;
    const db::Connection* src = nullptr;
    // The first line speaks for the whole bill: its link key alone decides which document supplies
    // the rates and references.
    if (linesTaken_ && lastLine >= 1) {
        Guarded([&] {
            direct =
                sales::ReadOfferSource(ctx.cnTrn, static_cast<long>(kv::Val(Fg.TextMatrix(1, kLnkNew1Id))));
            if (!direct) return;
            // Stored before the year is opened, since the stock step at the end needs it even when
            // that opening fails. In that case src stays null and the steps for rates and
            // references are skipped.
            sourceDocId_ = direct->docId;
            src = &years.Of(direct->oldId);
        });
    }
    if (direct && src) {
        Guarded([&] {
            std::string docType = direct->docType;
            long trnId = direct->trnId;
            // One step or fewer means the direct source. If the walk back finds nothing, docType
            // and trnId keep the values of the direct source.
            if (steps > 1) {
                // The rates come from the document that many steps back.
                const long back = static_cast<long>(GetLinkSrc(steps, trnId, docType));
                if (const auto far = back > 0 ? sales::ReadOfferSource(ctx.cnTrn, back) : std::nullopt) {
                    docType = far->docType;
                    trnId = far->trnId;
                }
            }
            const auto rates = sales::ReadSourceRates(*src, docType, trnId,
                                                      static_cast<long>(kv::Val(Fg.TextMatrix(1, kPrdId))),
                                                      settings_.taxesFromMaster == 1);
            if (rates) ApplySourceRates(*rates, lastLine);
        });
    }
    Guarded([&] {
        // Gives CalcFooter the same state as after an edit in the lines.
        intFootEdit = -1;
        CalcFooter();
    });
    if (direct && src && lastLine >= 1) {
        Guarded([&] {
            // The document class is looked up just for type "1"; other types pass an empty class.
            const std::string cls =
                direct->docType == "1" ? sales::StockDocClass(ctx.cnDatSet, direct->docId) : "";
            ApplySourceRefs(sales::ReadSourceRefs(*src, *direct, cls));
        });
    }
    Guarded([&] {
        // For a source document that IsSalStkDoc accepts, the box is ticked and locked. Otherwise
        // it is cleared and left to the user.
        const bool moved = IsSalStkDoc(static_cast<std::int16_t>(sourceDocId_));
        ChkUpStk.SetValue(moved ? vbChecked : vbUnchecked);
        ChkUpStk.SetEnabled(!moved);
    });
}

// Takes over what the source has and leaves the rest: an absent rate does not overwrite its box,
// and without a VAT or CST option neither button is touched.
void frmSales165::ApplySourceRates(const sales::SourceRates& r, int lastLine) {
    if (r.duty) {
        txtDutyRate.SetText(FormatDec(*r.duty, 2));
        // Each line worked out again from the source's duty, as a typed duty rate is.
        std::vector<sales::SalesLine> lines;
        for (int row = 1; row <= lastLine; ++row) lines.push_back(LineAt(row));
        // The duty is read back from its two-decimal text, so the lines use exactly what the box
        // shows: 12.346 counts as 12.35. All the lines are read first and then changed together;
        // lines[row - 1] belongs to grid row row.
        sales::SetDutyRate(lines, kv::Val(FormatDec(*r.duty, 2)), LineRulesNow());
        std::vector<int> written = sales::CalcWrites(kExRate, LineRulesNow());
        // The duty rate is the changed column itself, so it is added to the columns that follow
        // from it.
        written.push_back(kExRate);
        for (int row = 1; row <= lastLine; ++row)
            PutLine(row, lines[static_cast<std::size_t>(row - 1)], written);
    }
    if (r.pack) txtPackRate.SetText(*r.pack);
    const auto put = [](TextBox& box, const std::optional<double>& v) {
        if (v) box.SetText(FormatDec(*v, 2));
    };
    put(TxtETRate, r.et);
    put(TxtSTaxRate, r.sTax);
    put(TxtAORate, r.ao);
    put(txtSurRate, r.sur);
    put(txtTOTRate, r.tot);
    if (r.option == sales::SourceRates::Option::Vat) optSTax.SetValue(true);
    if (r.option == sales::SourceRates::Option::Cst) optCST.SetValue(true);
}

void frmSales165::ApplySourceRefs(const sales::SourceRefs& refs) {
    PutText(TxtOrderNo, refs.orderNo);
    PutDate(DTPOrderDate, refs.orderDate);
    PutText(TxtDcNo, refs.dcNo);
    PutDate(DTPDCDate, refs.dcDate);
    PutText(txtLRNo, refs.lrNo);
    PutDate(DTPLRDate, refs.lrDate);
    PutText(txtVehNo, refs.vehNo);
    PutText(TxtJW, refs.jobName);
    PutText(TxtColor, refs.colour);
    // An account the source does not name leaves the customer already on the form.
    if (refs.customerId) SetAccount(TxtCustCode, &CboCustName, *refs.customerId);
    if (refs.chapter) cmbChptNo.SetText(*refs.chapter);
    if (refs.exGoodId) SetComboValue(CboExGood, *refs.exGoodId, "");
}

// ---- an order or a challan by number --------------------------------------------

void frmSales165::TxtOrderNo_Validate(bool&) {
    // The cancel flag is not used, so a number that is not found never holds the user in the box.
    // It stays as typed, with 0 in the Tag.
    auto& ctx = Ctx();
    long order = 0;
    try {
        order = document::FindOrderByNumber(ctx.cnTrn, ctx.intNewId, ctx.intOldId, TxtOrderNo.Text());
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(Order number) ", e);
    }
    TxtOrderNo.SetTag(std::to_string(order));
    if (order <= 0) return;
    // A bill loaded from a link already has its lines, so the order is refused and its key
    // withdrawn from the Tag.
    if (status_ == "2") {
        MsgBox("Sales Invoice data is loaded from Link, Sales Order details can not be loaded.",
               vbInformation, "Validation Message");
        TxtOrderNo.SetTag("0");
        return;
    }
    try {
        db::Recordset rs;
        rs.Open(ctx.cnTrn, "SELECT DocDate, IdMark1, IdMark2, ActId, CNTId FROM SPOrd WHERE SPOrdId = ?",
                {order});
        if (rs.Eof()) return;
        if (!rs["DocDate"].IsNull()) DTPOrderDate.SetValue(rs["DocDate"].ToDate());
        TxtJW.SetText(rs["IdMark1"].ToString());
        TxtColor.SetText(rs["IdMark2"].ToString());
        SetAccount(TxtParty, &CboParty, static_cast<long>(rs["ActId"].ToLong()));
        const long cnt = static_cast<long>(rs["CNTId"].ToLong());
        // The same account goes into two pairs of boxes, the customer and TxtCnge.
        SetAccount(TxtCustCode, &CboCustName, cnt);
        SetAccount(TxtCnge, &CboCnge, cnt);

        std::optional<double> duty;
        // The lines are read before the grid is emptied, so if the reading fails the old lines are
        // still there. The header boxes have been changed by then.
        const auto lines =
            sales::OrderLines(ctx.cnMst, ctx.cnTrn, ctx.intNewId, order, dtpDate.Value(), duty);
        txtGrid.SetVisible(false);
        Fg.SetRows(1);
        for (const sales::SalesLine& l : lines) {
            const int row = Fg.Rows();
            Fg.SetRows(row + 1);
            Fg.SetTextMatrix(row, kSrNo, std::to_string(row));
            PutLine(row, l, SalesLineFormats{.qty = 2});
        }
        if (duty) txtDutyRate.SetText(FormatDec(*duty, 2));
        const int emptyRow = Fg.Rows();
        Fg.SetRows(emptyRow + 1);
        Fg.SetTextMatrix(emptyRow, kSrNo, std::to_string(emptyRow));
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(Order number) ", e);
    }
}

void frmSales165::TxtDcNo_Validate(bool& Cancel) {
    auto& ctx = Ctx();
    long challan = 0;
    try {
        challan = sales::FindChallanByNumber(ctx.cnTrn, ctx.intNewId, ctx.intOldId, TxtDcNo.Text());
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(DC number) ", e);
    }
    TxtDcNo.SetTag(std::to_string(challan));
    // An emptied or unknown number, or a failed lookup, takes out the line that stood for an
    // earlier challan. Rows are walked from the bottom up, so a removal does not shift those still
    // to be checked. Typed products have other keys and stay.
    if (challan <= 0) {
        for (int row = Fg.Rows() - 1; row >= 1; --row)
            if (kv::Val(Fg.TextMatrix(row, kPrdId)) == sales::kChallanLineKey)
                RemoveLines(row, Fg.Rows() - 2, Fg.Cols() - 1);
        return;
    }
    if (status_ == "2") {
        MsgBox("Sales Invoice data is loaded from Link, DC details can not be loaded.", vbInformation,
               "Validation Message");
        TxtDcNo.SetTag("0");
        return;
    }
    try {
        // Setting Cancel refuses the number before the header or the lines are touched.
        if (sales::ChallanBilledElsewhere(ctx.cnTrn, ctx.intNewId, ctx.intOldId, docId_, lngTrnId, challan)) {
            MsgBox("For this DC, Sales invoice is already prepared.", vbInformation, "Validation Message");
            Cancel = true;
            return;
        }
        db::Recordset rs;
        rs.Open(ctx.cnTrn, "SELECT * FROM SP WHERE SPId = ?", {challan});
        if (rs.Eof()) return;
        // A missing date leaves its picker as it was, since a picker is given a value only when
        // the field has one.
        const auto date = [&](DatePicker& box, const char* field) {
            if (!rs[field].IsNull() && !rs[field].ToString().empty()) box.SetValue(rs[field].ToDate());
        };
        date(DTPDCDate, "DocDate");
        TxtJW.SetText(rs["IdMark1"].ToString());
        TxtColor.SetText(rs["IdMark2"].ToString());
        SetAccount(TxtParty, &CboParty, static_cast<long>(rs["Act1Id"].ToLong()));
        SetAccount(TxtCustCode, &CboCustName, static_cast<long>(rs["CustId"].ToLong()));
        txtLRNo.SetText(rs["LRNo"].ToString());
        date(DTPLRDate, "LRDate");
        TxtOrderNo.SetText(rs["PONo"].ToString());
        date(DTPOrderDate, "PODate");
        txtVehNo.SetText(rs["VehNo"].ToString());

        txtGrid.SetVisible(false);
        // Going down to the heading first discards the old cells; growing to three then gives a
        // row for the challan and a blank one.
        Fg.SetRows(1);
        Fg.SetRows(3);
        PutLine(1, sales::ChallanSummaryLine(ctx.cnTrn, challan));
        // Written after PutLine, because a full write also fills the serial number from the line.
        Fg.SetTextMatrix(1, kSrNo, "1");
        Fg.SetTextMatrix(2, kSrNo, "2");
        CalcFooter();
        // The bill now rests on the challan, so loading from a link is closed, and the stock box
        // is ticked and locked as for a stock document in AfterLinkLines.
        CmdLink.SetEnabled(false);
        ChkUpStk.SetValue(vbChecked);
        ChkUpStk.SetEnabled(false);
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(DC number) ", e);
    }
}

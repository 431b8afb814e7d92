/*
 * Runs three report dialogs: each fills its boxes from the working context on load, checks the
 * criteria on Ok, has a builder write a run into work tables, then prints a layout restricted to
 * that run. The build has to come before the printing, because the settings handed to RunReport
 * carry the id of the run just written. A failed build is reported and nothing is printed. Two of
 * the windows share a product picker that keeps the chosen key in the tag of its code box, while
 * the third keeps its key in the tag of its own list.
 */
#include "production/PdnReportWindows.h"

#include <algorithm>
#include <exception>
#include <string>
#include <vector>

#include "masters/CriteriaWindow.h"
#include "masters/Lookups.h"
#include "platform/base/Text.h"
#include "platform/db/Error.h"
#include "shell/LibFun01.h"
#include "shell/LibProc01.h"
#include "shell/QAUtil01.h"
#include "shell/UnitBoxes.h"
#include "shell/WorkingContext.h"
#include "shell/YearNotices.h"
#include "shell/mdlDate.h"

using namespace ui;

namespace {

constexpr const char* kValidation = "Validation Message";
// Handed to masters::Only when Form_Load fills the party list, so this decides which accounts can
// be matched by name on Ok.
const std::vector<std::string> kPrdnPartyKinds = {"ASST", "LIAB", "PRTY"};

// The control fresh with the destination kept, and the preview's buttons.
void FreshControl(report::ReportControl& cr) {
    // Both values are copied before Reset and put back after it: output.Apply has already run when
    // this is called, and its choice of target must outlive the reset.
    const auto destination = cr.Destination;
    const auto file = cr.PrintFileName;
    cr.Reset();
    cr.Destination = destination;
    cr.PrintFileName = file;
    SetRptWindow(cr);
}

// Keeps the bar's range and value consistent. A max of 0 or less becomes 1, so a step of 0 of 0
// shows 0 of 1, and a value beyond the end is cut, so 5 of 3 shows 3 of 3.
void ShowProgress(ProgressBar& bar, long value, long max) {
    bar.SetMax(static_cast<double>(max > 0 ? max : 1));
    bar.SetValue(static_cast<double>(std::min(value, max > 0 ? max : 1)));
}

// A failed build or output: the error's description, number and source.
void ShowInformative(const std::exception& e) {
    // The cast gives null for an exception that isn't a database error; such a one has no number
    // or source, so its what() text is shown alone.
    const auto* d = dynamic_cast<const db::Error*>(&e);
    MsgBox(
        d ? d->description() + " " + std::to_string(d->number()) + " " + d->source() : std::string(e.what()),
        vbExclamation, "Informative message");
}

}  // namespace

// ---- the product boxes ----

PdnProductPick::PdnProductPick(Form* host)
    : optAllPrd(host, "optAllPrd", "All Products"),
      OptSelPrd(host, "OptSelPrd", "Selected"),
      txtPrdCode(host, "txtPrdCode"),
      cboProduct(host, "cboProduct") {
    // The handlers capture this, so a picker must keep its address while its boxes live; the
    // windows hold it as a direct member.
    optAllPrd.Click = [this] { AllChosen(); };
    // Only unlocks the boxes. Until a product is found the key stays 0, and Checked refuses Ok.
    OptSelPrd.Click = [this] {
        txtPrdCode.SetEnabled(true);
        cboProduct.SetEnabled(true);
    };
    txtPrdCode.GotFocus = [this] { SelectAllText(txtPrdCode); };
    cboProduct.GotFocus = [this] { cboProduct.SetDroppedDown(true); };
    txtPrdCode.Validate = [this](bool& Cancel) { Code_Validate(Cancel); };
    cboProduct.Validate = [this](bool& Cancel) { Name_Validate(Cancel); };
}

// The names go in without item data, as the key is read from the tag of the code box and not from
// the list.
void PdnProductPick::FillNames() {
    cboProduct.Clear();
    for (const auto& p : masters::Products(Ctx().cnMst, Ctx().intNewId)) cboProduct.AddItem(p.name);
}

// The tag is cleared together with the texts, so ProductId no longer gives the earlier product.
// Otherwise switching back to "Selected" with empty boxes would still pass Checked.
void PdnProductPick::AllChosen() {
    txtPrdCode.SetText("");
    txtPrdCode.SetTag("");
    cboProduct.SetText("");
    txtPrdCode.SetEnabled(false);
    cboProduct.SetEnabled(false);
}

// The tag is text and is turned into a number here; 0 stands for no product, both in Checked and
// in the criteria the builders get.
std::int64_t PdnProductPick::ProductId() const {
    return static_cast<std::int64_t>(kv::Val(txtPrdCode.Tag()));
}

// "All Products" passes at once; the key matters only under "Selected".
bool PdnProductPick::Checked() {
    if (!OptSelPrd.Value() || ProductId() != 0) return true;
    MsgBox("Select Product Name.", vbInformation, kValidation);
    txtPrdCode.SetFocus();
    return false;
}

// Cancel goes by reference into the shared lookup, which gets both boxes so that either one can
// fill the other.
void PdnProductPick::Code_Validate(bool& Cancel) {
    ProductCodeValidate(txtPrdCode, cboProduct, kValidation, Cancel);
}

void PdnProductPick::Name_Validate(bool& Cancel) {
    ProductNameValidate(txtPrdCode, cboProduct, kValidation, Cancel);
}

// ---- "Production Report" ----

RptPrdn::RptPrdn()
    : CriteriaWindow("RptPrdn", production::PrdnWorkRun(), "(Production report) ", "Informative message") {
    SetCaption("Production Report");
    SetKeyPreview(true);
    SetLayout(layout::Column(
        {layout::Row({layout::Field(lblFrom, DTPFrDt), layout::Field(lblTo, DTPToDt)}),
         layout::Framed(fraType, {layout::Row({layout::Item(optSum), layout::Item(optDetail)})}),
         layout::Framed(fraPrd,
                        {layout::Row({layout::Item(product.optAllPrd), layout::Item(product.OptSelPrd)}),
                         layout::Row({layout::Item(product.txtPrdCode), layout::Fill(product.cboProduct)})}),
         layout::Framed(fraParty, {layout::Row({layout::Item(optInHouse), layout::Item(optParty),
                                                layout::Item(txtParty)}),
                                   layout::Fill(cmbParty)}),
         output.Layout(), output.FileField(), layout::Fill(lblpg), layout::Fill(pg),
         layout::Buttons({layout::Item(cmdOk), layout::Item(cmdClose)})}));
    cmbParty.GotFocus = [this] { cmbParty.SetDroppedDown(true); };
    OkAndClose(*this, cmdOk, cmdClose, [this] { cmdOk_Click(); });
}

// Starts with the whole working year, all products and the summary layout, and reads the product
// and party lists afresh on each load.
void RptPrdn::Form_Load() {
    const auto& c = Ctx();
    Move(1500, 500, 6255, 5670);
    DTPFrDt.SetValue(c.dtYrFr);
    DTPToDt.SetValue(c.dtYrTo);
    product.optAllPrd.SetValue(true);
    // Called outright, so the boxes start empty and locked without relying on the option's Click.
    product.AllChosen();
    product.FillNames();
    cmbParty.Clear();
    for (const auto& [name, id] :
         masters::AccountNames(c.cnMst, c.intNewId, masters::Only(kPrdnPartyKinds))) {
        cmbParty.AddItem(name);
        // NewIndex is the place of the entry just added, which ties the account's key to its name
        // wherever the list put it; cmdOk_Click reads the key back through ItemData.
        cmbParty.SetItemData(cmbParty.NewIndex(), id);
    }
    optSum.SetValue(true);
    output.Reset();
    pg.SetVisible(false);
    if (DTPToDt.Enabled() && DTPToDt.Visible()) DTPToDt.SetFocus();
}

void RptPrdn::CriteriaKeyPress(int& KeyAscii) {
    DropApostropheIn(KeyAscii, ActiveControl(), {&product.txtPrdCode, &product.cboProduct});
}

// Works in two guarded stages. A failure while building restores the bar and returns, so no layout
// is opened on a run that wasn't finished; a failure while printing is only shown, as the bar is
// hidden by then.
void RptPrdn::cmdOk_Click() {
    if (!PeriodChecked(DTPFrDt, DTPToDt, false) || !product.Checked()) return;
    // A prdId of 0 means no narrowing by product, so the key is read only when "Selected" is on.
    production::PrdnCriteria c{.from = DTPFrDt.Value().DateOnly(),
                               .to = DTPToDt.Value().DateOnly(),
                               .prdId = product.OptSelPrd.Value() ? product.ProductId() : 0};
    // The party is the list's entry the box shows; none reports in house.
    const std::string typed = kv::ToUpper(kv::Trim(cmbParty.Text()));
    // Both sides are trimmed and upper-cased, so " abc " finds "Abc". The first match wins, and
    // its key and listed spelling are taken together because the report heading prints the name.
    for (int i = 0; i < cmbParty.ListCount() && !typed.empty(); ++i)
        if (kv::ToUpper(kv::Trim(cmbParty.List(i))) == typed) {
            c.partyId = cmbParty.ItemData(i);
            c.partyName = cmbParty.List(i);
            break;
        }
    pg.SetVisible(true);
    try {
        // The builder calls back during its own loops with the stage's name, so the label and the
        // bar change before BuildPrdnRun returns.
        production::BuildPrdnRun(c, run_, [this](const std::string& stage, long value, long max) {
            lblpg.SetCaption(stage);
            ShowProgress(pg, value, max);
        });
    } catch (const std::exception& e) {
        ShowInformative(e);
        // Repeated here because the return below skips the same clearing after a successful build.
        pg.SetVisible(false);
        lblpg.SetCaption("");
        return;
    }
    pg.SetVisible(false);
    lblpg.SetCaption("");
    // Has to come before FreshControl, which saves the destination and file name it finds in the
    // control. On false the click ends without printing, although the run has been built.
    if (!output.Apply(Cr)) return;
    try {
        FreshControl(Cr);
        // The subreport needs its own settings: it selects from Prdn2, while the main selection
        // names Prdn1. Both carry the same run id, and this comes after FreshControl so that the
        // reset can't undo it.
        Cr.Subreport(production::kPrdnSubreport) = production::PrdnConsumeSettings(run_.Id());
        RunReport(Cr, Caption(), production::PrdnLayout(optDetail.Value()),
                  production::PrdnSettings(c, run_.Id()), std::nullopt);
    } catch (const std::exception& e) {
        ShowInformative(e);
    }
}

// ---- "Production Report With Variance" ----

RptPrdVar::RptPrdVar()
    : CriteriaWindow("RptPrdVar", production::PrdVarWorkRun(), "(Production variance) ",
                     "Informative message") {
    SetCaption("Production Report With Variance");
    SetKeyPreview(true);
    SetLayout(layout::Column(
        {layout::Row({layout::Item(optDate), layout::Field(lblFrom, DTPFrDt), layout::Field(lblTo, DTPToDt)}),
         layout::Row({layout::Item(optBatch), layout::Fill(txtBatchNo)}),
         layout::Framed(fraPrd,
                        {layout::Row({layout::Item(product.optAllPrd), layout::Item(product.OptSelPrd)}),
                         layout::Row({layout::Item(product.txtPrdCode), layout::Fill(product.cboProduct)})}),
         output.Layout(), output.FileField(), layout::Fill(PrgBar1),
         layout::Buttons({layout::Item(cmdOk), layout::Item(cmdClose)})}));
    // Both options share one handler that reads optBatch afresh, so it doesn't matter which of
    // them was clicked.
    optDate.Click = [this] { ModeChanged(); };
    optBatch.Click = [this] { ModeChanged(); };
    OkAndClose(*this, cmdOk, cmdClose, [this] { cmdOk_Click(); });
}

void RptPrdVar::Form_Load() {
    const auto& c = Ctx();
    Move(1500, 500, 6255, 4485);
    DTPFrDt.SetValue(c.dtYrFr);
    DTPToDt.SetValue(c.dtYrTo);
    PrgBar1.SetValue(0);
    PrgBar1.SetVisible(false);
    optDate.SetValue(true);
    // Called outright to bring the date and batch boxes in line with the option set above.
    ModeChanged();
    product.optAllPrd.SetValue(true);
    product.AllChosen();
    product.FillNames();
    output.Reset();
    if (DTPToDt.Enabled() && DTPToDt.Visible()) DTPToDt.SetFocus();
}

void RptPrdVar::CriteriaKeyPress(int& KeyAscii) {
    DropApostropheIn(KeyAscii, ActiveControl(), {&product.txtPrdCode, &product.cboProduct, &txtBatchNo});
}

// Locks whichever criterion isn't in use. Leaving batch mode also empties the batch number, while
// entering it leaves the dates as they were, and cmdOk_Click still reads them.
void RptPrdVar::ModeChanged() {
    const bool batch = optBatch.Value();
    if (!batch) txtBatchNo.SetText("");
    txtBatchNo.SetEnabled(batch);
    for (Control* c : std::initializer_list<Control*>{&DTPFrDt, &DTPToDt, &lblFrom, &lblTo})
        c->SetEnabled(!batch);
}

void RptPrdVar::cmdOk_Click() {
    // The dates are checked in batch mode too, on the pickers as they stand.
    if (!PeriodChecked(DTPFrDt, DTPToDt, false) || !product.Checked()) return;
    // Asked in batch mode only, since ModeChanged leaves this box empty and locked in date mode.
    if (optBatch.Value() && txtBatchNo.Text().empty()) {
        MsgBox("Enter Batch No.", vbInformation, kValidation);
        txtBatchNo.SetFocus();
        return;
    }
    // Dates and batch number are both filled in, and byBatch tells the builder which to use. The
    // product doesn't narrow the build; PrdVarSettings applies it when the report is printed, so
    // these criteria go to both calls.
    const production::PrdVarCriteria c{.byBatch = optBatch.Value(),
                                       .from = DTPFrDt.Value().DateOnly(),
                                       .to = DTPToDt.Value().DateOnly(),
                                       .batchNo = txtBatchNo.Text(),
                                       .prdId = product.OptSelPrd.Value() ? product.ProductId() : 0};
    PrgBar1.SetValue(0);
    PrgBar1.SetVisible(true);
    try {
        production::CalcPrdVariance(c, run_,
                                    [this](long value, long max) { ShowProgress(PrgBar1, value, max); });
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(Production variance) ", e, "Informative message");
        PrgBar1.SetVisible(false);
        return;
    }
    // The bar is put away before the output step, which may return early.
    PrgBar1.SetValue(0);
    PrgBar1.SetVisible(false);
    if (!output.Apply(Cr)) return;
    try {
        RunReport(Cr, Caption(), production::kPrdVarLayout, production::PrdVarSettings(c, run_.Id()));
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(Production variance) ", e, "Informative message");
    }
}

// ---- "Consumption Report" ----

RptCons::RptCons()
    : CriteriaWindow("RptCons", production::ConsWorkRun(), "(Consumption report) ", "Informative message") {
    SetCaption("Consumption Report");
    SetKeyPreview(true);
    SetMDIChild(true);
    SetLayout(layout::Column(
        {layout::Row({layout::Field(lblFrom, DTPFrDt), layout::Field(lblTo, DTPToDt)}),
         layout::Framed(fraPrd, {layout::Row({layout::Item(OptAll), layout::Item(OptSelected)}),
                                 layout::Fill(CmbSelected)}),
         layout::Framed(fraType, {layout::Row({layout::Item(optDet), layout::Item(optSum)})}),
         layout::Framed(fraDest, {layout::Row({layout::Item(optScreen), layout::Item(optPrinter)})}),
         layout::Fill(pg), layout::Buttons({layout::Item(cmdOk), layout::Item(cmdClose)})}));
    for (DatePicker* d : {&DTPFrDt, &DTPToDt}) {
        d->SetFormat(dtpCustom);
        d->SetCustomFormat("dd/MM/yyyy");
        // d is captured by value because the loop variable is gone when the handler runs. Cancel
        // is left alone: the date is replaced by the one fitted to the working year, and the focus
        // may move on.
        d->Validate = [d](bool&) { d->SetValue(FitDateToYear(Ctx().dtYrFr, Ctx().dtYrTo, d->Value())); };
    }
    // The options only lock or unlock the list and leave its text and tag, so cmdOk_Click must ask
    // OptSelected before it uses the key.
    OptAll.Click = [this] { CmbSelected.SetEnabled(false); };
    OptSelected.Click = [this] { CmbSelected.SetEnabled(true); };
    CmbSelected.GotFocus = [this] { CmbSelected.SetDroppedDown(true); };
    CmbSelected.Validate = [this](bool& Cancel) { Selected_Validate(Cancel); };
    OkAndClose(*this, cmdOk, cmdClose, [this] { cmdOk_Click(); });
}

void RptCons::Form_Load() {
    const auto& c = Ctx();
    CmbSelected.Clear();
    for (const auto& p : masters::Products(c.cnMst, c.intNewId)) {
        CmbSelected.AddItem(p.name);
        CmbSelected.SetItemData(CmbSelected.NewIndex(), static_cast<long>(p.id));
    }
    CmbSelected.SetEnabled(false);
    Move(2500, 1200, 5835, 5775);
    DTPFrDt.SetValue(c.dtYrFr);
    // The end date starts at today while today lies in the working year; with an older year open
    // it starts at that year's last day.
    DTPToDt.SetValue(IsInYear(kv::Date::Today()) ? kv::Date::Today() : c.dtYrTo);
    OptAll.SetValue(true);
    CmbSelected.SetEnabled(false);
    optDet.SetValue(true);
    optScreen.SetValue(true);
    pg.SetVisible(false);
}

void RptCons::CriteriaKeyPress(int& KeyAscii) { DropApostropheIn(KeyAscii, ActiveControl(), {&CmbSelected}); }

// Leaves one of three tags: empty for a blank box, which may be left; the product's key when the
// name is found; and "0" when it isn't, with a message and the focus held.
void RptCons::Selected_Validate(bool& Cancel) {
    if (kv::Trim(CmbSelected.Text()).empty()) {
        CmbSelected.SetTag("");
        return;
    }
    const auto p = masters::FindProductByName(Ctx().cnMst, Ctx().intNewId, CmbSelected.Text());
    // Written before the refusal, so a failed lookup replaces the key of the product chosen before
    // it and cmdOk_Click can't pick that one up.
    CmbSelected.SetTag(p ? std::to_string(p->id) : std::string("0"));
    if (!p) {
        MsgBox("Product Name doesn't found", vbInformation, kValidation);
        Cancel = true;
    }
}

void RptCons::cmdOk_Click() {
    if (!PeriodChecked(DTPFrDt, DTPToDt, true)) return;
    const auto prdId = static_cast<std::int64_t>(kv::Val(CmbSelected.Tag()));
    // The key may be left over from an earlier choice while "All" is on, so it is checked, and
    // passed on below, only under "Selected".
    if (OptSelected.Value() && prdId == 0) {
        MsgBox("Please Select the product.", vbInformation, kValidation);
        CmbSelected.SetFocus();
        return;
    }
    const production::ConsCriteria c{.from = DTPFrDt.Value().DateOnly(),
                                     .to = DTPToDt.Value().DateOnly(),
                                     .prdId = OptSelected.Value() ? prdId : 0};
    pg.SetVisible(true);
    // One block guards both the build and the output, so a failure in either gives the same
    // message and a failed build skips RunReport.
    try {
        production::BuildConsRun(c, run_, [this](long value, long max) { ShowProgress(pg, value, max); });
        Cr.Destination = optPrinter.Value() ? report::Destination::Printer : report::Destination::Window;
        RunReport(Cr, Caption(), production::ConsLayout(optDet.Value()),
                  production::ConsSettings(c, run_.Id()));
    } catch (const std::exception& e) {
        const auto* d = dynamic_cast<const db::Error*>(&e);
        MsgBox(d ? d->description() + " " + d->source() + " " + std::to_string(d->number())
                 : std::string(e.what()),
               vbInformation, "Error detected");
    }
    // Reached after success and after a caught failure alike, as the handler above doesn't return.
    pg.SetVisible(false);
}

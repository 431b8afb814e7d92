/*
 * Collects the choices of the tax report dialog into a TaxCriteria and hands it to a view on
 * screen or to a workbook. cmdOk_Click drives the run: it first stores the bill kind and tax code
 * in intOptType and strTaxType, then picks the destination by the option buttons. Criteria reads
 * those two members as they stand and the rest straight from the controls, so it has to be called
 * after they are updated. Both workbook writers query the bills, fill the book and end in
 * SaveWorkbook.
 */
#include "tax/rptTaxReportNew.h"

#include <exception>

#include "platform/base/Text.h"
#include "platform/office/Workbook.h"
#include "rules/TaxType.h"
#include "shell/LibProc01.h"
#include "shell/WorkingContext.h"
#include "shell/mdlDate.h"
#include "tax/CustomTax.h"
#include "tax/StdTax.h"
#include "tax/TaxBoxes.h"
#include "tax/TaxColumns.h"
#include "tax/TaxView.h"
#include "tax/TaxWorkbook.h"
#include "tax/frmColOptions.h"

using namespace ui;

namespace {

// Fills the combo box in this order, with the first entry preselected. TaxCodeOf compares these
// exact texts, so a changed caption needs the same change there or in kLineTaxKinds.
constexpr const char* kTaxTypes[] = {"All Tax", "VAT", "CST", "LST", "RST", "URD", "S.T.", "Excise"};
// LST has no line kind of its own; its code is the one the sales tax lists give it.
constexpr long kLstCode = 3;

// The code a tax type hands on; "" for a text that names none.
std::string TaxCodeOf(const std::string& text) {
    // These two go on as text, while the others become a number written as text: "LST" gives "3".
    if (text == "All Tax" || text == "Excise") return text;
    if (text == "LST") return std::to_string(kLstCode);
    for (const auto& [name, code] : kLineTaxKinds)
        if (text == name) return std::to_string(code);
    // An empty result makes cmdOk_Click keep the tax code it had before.
    return {};
}

}  // namespace

rptTaxReportNew::rptTaxReportNew() : Form("rptTaxReportNew") {
    SetCaption("VAT Computation Report");
    // The form sees keys ahead of the focused control, which Form_KeyPress and Form_KeyDown depend
    // on.
    SetKeyPreview(true);
    // The container decides which option buttons exclude one another, so the seven bill kinds
    // share one frame.
    for (Control* c : std::initializer_list<Control*>{&otpSales, &optPurchase, &optSalesR, &optPurchaseR,
                                                      &optCashMemo, &optPurMnuf, &optSalMnuf})
        c->SetContainer(&frameDestination);
    for (Control* c : std::initializer_list<Control*>{&picLayout, &picShape, &lblTaxType, &cmbTaxType,
                                                      &lblTaxPer, &txtTaxPer})
        c->SetContainer(&frTaxOpt);
    optStd.SetContainer(&picLayout);
    optCustom.SetContainer(&picLayout);
    optSummary.SetContainer(&picShape);
    optDetail.SetContainer(&picShape);
    optScreen.SetContainer(&frDest);
    OptXls.SetContainer(&frDest);
    optWinMode.SetContainer(&frPrMode);
    optText.SetContainer(&frPrMode);
    SetLayout(layout::Column(
        {layout::Framed(frameDestination, {layout::Row({layout::Item(otpSales), layout::Item(optPurchase)}),
                                           layout::Row({layout::Item(optSalesR), layout::Item(optPurchaseR)}),
                                           layout::Row({layout::Item(optCashMemo), layout::Item(optPurMnuf)}),
                                           layout::Row({layout::Item(optSalMnuf)})}),
         layout::Framed(
             frTaxOpt,
             {layout::Framed(picLayout, {layout::Row({layout::Item(optStd), layout::Item(optCustom)})}),
              layout::Framed(picShape, {layout::Row({layout::Item(optSummary), layout::Item(optDetail)})}),
              layout::Row({layout::Field(lblTaxType, cmbTaxType), layout::Field(lblTaxPer, txtTaxPer)})}),
         layout::Row({layout::Item(cmdColOpt), layout::Item(Label1)}),
         layout::Row(
             {layout::Framed(frDest, {layout::Row({layout::Item(optScreen), layout::Item(OptXls)})}),
              layout::Framed(frPrMode, {layout::Row({layout::Item(optWinMode), layout::Item(optText)})})}),
         layout::Row({layout::Field(lblFrDt, DTPFrDt), layout::Field(lblToDt, DTPToDt)}), layout::Fill(Pg),
         layout::Buttons({layout::Item(cmdOk), layout::Item(cmdClose)})}));
    optStd.Click = [this] { SetLayoutChoice(false); };
    optCustom.Click = [this] { SetLayoutChoice(true); };
    optScreen.Click = [this] { frPrMode.SetEnabled(false); };
    txtTaxPer.KeyPress = [this](int& KeyAscii) { txtTaxPer_KeyPress(KeyAscii); };
    cmdColOpt.Click = [this] { cmdColOpt_Click(); };
    cmdOk.Click = [this] { cmdOk_Click(); };
    cmdClose.Click = [this] { Unload(); };
}

// Has to run before Form_Load, which reads lngRg1Rpt once to decide what is visible. False tells
// the caller that the name is unknown and nothing was set.
bool rptTaxReportNew::SetMember(std::string_view name, long value) {
    if (name != "lngRg1Rpt") return false;
    lngRg1Rpt = value;
    return true;
}

void rptTaxReportNew::Form_Load() {
    Move(2000, 1500, 5910, 4890);
    Label1.SetCaption("Customize Coloumns in \nReport");
    DTPFrDt.SetFormat(dtpCustom);
    DTPFrDt.SetCustomFormat("dd-MMM-yyyy");
    DTPToDt.SetFormat(dtpCustom);
    DTPToDt.SetCustomFormat("dd-MMM-yyyy");
    // Stays hidden until the progress callback made in Criteria is first called.
    Pg.SetVisible(false);
    frPrMode.SetVisible(false);
    frDest.SetWidth(3135);
    DTPFrDt.SetValue(Ctx().dtYrFr);
    DTPToDt.SetValue(DefEndDate(kv::Date::Today()));
    otpSales.SetValue(true);
    optStd.SetValue(true);
    optSummary.SetValue(true);
    optScreen.SetValue(true);
    optWinMode.SetValue(true);
    // Matches the standard layout preselected above, the same state SetLayoutChoice(false) gives
    // these fields.
    for (Control* c : std::initializer_list<Control*>{&lblTaxType, &lblTaxPer, &cmbTaxType, &txtTaxPer})
        c->SetEnabled(false);
    cmbTaxType.Clear();
    for (const char* type : kTaxTypes) cmbTaxType.AddItem(type);
    cmbTaxType.SetListIndex(0);
    // Fixed for as long as the dialog stays loaded.
    const bool rg1 = lngRg1Rpt == 1;
    // The defaults set above still count while their frames are hidden, so an RG-1 run goes out as
    // option 1 in the standard summary layout.
    frameDestination.SetVisible(!rg1);
    frTaxOpt.SetVisible(!rg1);
    cmdColOpt.SetVisible(!rg1);
}

void rptTaxReportNew::Form_KeyPress(int& KeyAscii) { EnterAsTab(ActiveControl(), KeyAscii); }

void rptTaxReportNew::Form_KeyDown(int& KeyCode, int Shift) {
    (void)Shift;
    EnterAsTabDate(ActiveControl(), KeyCode);
}

// Only switches the controls on and off; what they hold is kept, so going back to a layout finds
// its earlier entries.
void rptTaxReportNew::SetLayoutChoice(bool custom) {
    for (Control* c : std::initializer_list<Control*>{&lblTaxType, &lblTaxPer, &cmbTaxType, &txtTaxPer})
        c->SetEnabled(custom);
    optSummary.SetEnabled(!custom);
    optDetail.SetEnabled(!custom);
}

void rptTaxReportNew::txtTaxPer_KeyPress(int& KeyAscii) {
    const bool allowed = (KeyAscii >= '0' && KeyAscii <= '9') || KeyAscii == '.' || KeyAscii == '/' ||
                         KeyAscii == '*' || KeyAscii == '+' || KeyAscii == '-' || KeyAscii == vbKeyBack ||
                         KeyAscii == vbKeyReturn;
    // A zero code discards the key. Each key is judged alone, so the order of digits and signs is
    // not checked here.
    if (!allowed) KeyAscii = 0;
}

void rptTaxReportNew::cmdColOpt_Click() {
    // Both statics must be set before Show, as the column window reads them while loading. Only
    // Purchase All counts as "Purchase"; a purchase return passes the empty text.
    frmColOptions::strReport = optPurchase.Value() ? "Purchase" : "";
    // 1 hides the line-level columns, 2 shows them. Under the custom layout the value is left as
    // it was.
    if (optStd.Value()) frmColOptions::intDecide = optSummary.Value() ? 1 : 2;
    Get<frmColOptions>().Show(vbModal);
}

tax::TaxCriteria rptTaxReportNew::Criteria() {
    tax::TaxCriteria c;
    c.from = DTPFrDt.Value();
    c.to = DTPToDt.Value();
    c.option = intOptType;
    c.rg1 = lngRg1Rpt == 1;
    c.custom = optCustom.Value();
    c.taxCode = strTaxType;
    c.taxTypeText = cmbTaxType.Text();
    c.taxPerText = txtTaxPer.Text();
    // -1 stands for no rate given, which keeps a blank box apart from a typed 0. Custom with
    // "12.5" gives 12.5; a blank box, or the standard layout whatever the box holds, gives -1.
    c.rate = c.custom && !kv::Trim(txtTaxPer.Text()).empty() ? kv::Val(txtTaxPer.Text()) : -1;
    // The callback holds a pointer to this dialog, so the dialog must still exist whenever a
    // holder of the criteria calls it.
    c.progress = [this](long value, long max) {
        Pg.SetVisible(true);
        Pg.SetMin(0);
        Pg.SetMax(static_cast<double>(max));
        Pg.SetValue(static_cast<double>(value));
    };
    return c;
}

void rptTaxReportNew::cmdOk_Click() {
    // The position in this array is the option number less one: otpSales gives 1, optPurchase 2
    // and optSalMnuf 7. Reordering the entries changes what the queries and writers are asked for.
    const OptionButton* const options[] = {&otpSales,    &optPurchase, &optSalesR, &optPurchaseR,
                                           &optCashMemo, &optPurMnuf,  &optSalMnuf};
    for (int i = 0; i < tax::kOptionCount; ++i)
        if (options[i]->Value()) intOptType = i + 1;
    if (const std::string code = TaxCodeOf(cmbTaxType.Text()); !code.empty()) strTaxType = code;
    if (optScreen.Value()) {
        // Summary and Detail matter only to the standard layout; Custom has a single view.
        const char* view = optCustom.Value()    ? "RptNewTax"
                           : optSummary.Value() ? "RptLvTax"
                                                : "RptLvTaxDetail";
        try {
            const auto form = NewForm(view);
            // The view must get its criteria before it is shown. A form that is no TaxView raises
            // the error below, which ends in the same message box as a failed query.
            auto* target = dynamic_cast<tax::TaxView*>(form.get());
            if (!target) throw std::logic_error(std::string(view) + " takes no criteria");
            target->SetCriteria(Criteria());
            form->Show();
        } catch (const std::exception& e) {
            TaxStepBox("(Populating) ", e);
        }
        return;
    }
    if (optStd.Value())
        ExlPrint();
    else
        WriteCustomTaxExcel();
}

void rptTaxReportNew::ExlPrint() {
    const auto& x = Ctx();
    const tax::TaxCriteria c = Criteria();
    office::Workbook book;
    tax::TaxWorkbookHeading(book, c);
    std::optional<tax::TaxSwitches> switches;
    try {
        switches = tax::LoadTaxDetails(x.cnTrn2);
    } catch (const std::exception& e) {
        TaxStepBox("(ExlPrint) ", e, " - ", "Information");
    }
    // The switches are missing when loading failed or nothing was stored. The lines are then
    // skipped, but the workbook is still saved with its heading.
    if (switches) {
        tax::PartyBook parties;
        try {
            // A failure here is reported and the export goes on with whatever parties holds.
            parties.Load(x.cnMst351);
        } catch (const std::exception& e) {
            TaxStepBox("(CalStdVal) ", e, " - ", "Information");
        }
        try {
            tax::FillStdWorkbook(book, tax::QryBills(x.cnTrn2, c, x.intNewId, x.intOldId), *switches, c,
                                 parties);
        } catch (const std::exception& e) {
            // Without its lines the export ends unsaved.
            TaxStepBox("(GetQry) ", e, " - ", "Information");
            return;
        }
    }
    SaveWorkbook(book);
}

// Unlike ExlPrint this needs no column switches. The bills found by QryBills pass through
// CustomTaxBills, which gets the tax code and the progress callback.
void rptTaxReportNew::WriteCustomTaxExcel() {
    const auto& x = Ctx();
    const tax::TaxCriteria c = Criteria();
    office::Workbook book;
    tax::TaxWorkbookHeading(book, c);
    tax::PartyBook parties;
    try {
        parties.Load(x.cnMst351);
    } catch (const std::exception& e) {
        TaxStepBox("(Populating) ", e);
    }
    tax::CustomBills bills;
    try {
        bills =
            tax::CustomTaxBills(tax::QryBills(x.cnTrn2, c, x.intNewId, x.intOldId), c.taxCode, c.progress);
    } catch (const std::exception& e) {
        // Without its lines the export ends unsaved.
        TaxStepBox("(GetQry) ", e, " - ", "Information");
        return;
    }
    tax::FillCustomWorkbook(book, bills, c.option, parties);
    SaveWorkbook(book);
}

void rptTaxReportNew::SaveWorkbook(const office::Workbook& book) {
    SaveDialog.DialogTitle = "Save File";
    SaveDialog.Filter = "Excel File (*.xlsx)|*.xlsx";
    SaveDialog.Flags = 2054;
    // The dialog object is reused, so the name from an earlier export is cleared first.
    SaveDialog.FileName.clear();
    const bool chosen = SaveDialog.ShowSave();
    // Cancelling does not stop the export: an empty name goes in, and the book is saved under the
    // path TaxWorkbookPath returns for it.
    const auto file = tax::TaxWorkbookPath(chosen ? SaveDialog.FileName : std::string(), Ctx().strAppPath);
    // SaveAs hands back a failure as a value, empty on success, so it is tested here and not
    // caught.
    if (const auto failed = book.SaveAs(file))
        MsgBox("(ExlPrint) " + std::to_string(failed->number) + " - " + failed->description, vbInformation,
               "Information");
}

/*
 * Lets the user choose a day, sub groups, source and filter, builds a stock position run from them
 * and delivers it as a list, a preview or a file. cmdOk_Click takes one snapshot through Criteria,
 * fills run_ and then branches on the chosen output. The list window receives no arguments: it
 * looks up the option window among the loaded forms and takes the day and run id from there. The
 * option window must therefore stay loaded, with its run built, while the list opens.
 */
#include "stock/StockPositionWindows.h"

#include <exception>

#include "platform/base/Text.h"
#include "shell/LibFun01.h"
#include "shell/LibProc01.h"
#include "shell/WorkingContext.h"
#include "shell/YearNotices.h"
#include "shell/mdlDate.h"

using namespace ui;

namespace {

// Finds the option window by name among the loaded forms and gives nullptr if it is not loaded, or
// if the form of that name is of another type. Callers have to test the result.
const RptStkPosTree* PositionOwner() {
    for (Form* f : LoadedForms())
        if (f->Name() == "RptStkPosTree") return dynamic_cast<const RptStkPosTree*>(f);
    return nullptr;
}

}  // namespace

// Accepts "position.txt" but refuses "out/position.txt", an empty name and the two directory names
// "." and "..". Both slash styles are checked, whatever the platform.
bool BareFileName(const std::string& name) {
    return !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name != "." && name != "..";
}

RptStkPosTree::RptStkPosTree() : StockTreeWindow("RptStkPosTree", stock::StkPosWorkRun(), 6) {
    SetCaption("Stock Position Report");
    SetKeyPreview(true);
    SetMDIChild(true);
    // The order is that of PositionFilter, because Criteria casts the button's index straight to
    // the enum. Moving a caption without moving the enum value would apply the wrong filter.
    const char* captions[] = {"Show Products with &Zero Stock", "Show &Non - Zero Stock Products",
                              "Show &All Selected Produtcs",    "Filter Quantity",
                              "Show Minimum Stock Only",        "Show Excess Stock Only"};
    for (int i = 0; i < 6; ++i) optStk(i).SetCaption(captions[i]);
    output.optPrinter.SetCaption("&Print Preview");
    output.lblFile.SetCaption("File Name :");
    // The base window brings a start and an end date. This report is for a single day and uses
    // dtpDate instead, so they are hidden and left out of the layout.
    for (Control* c : std::initializer_list<Control*>{&lblStart, &dtpStartDate, &lblEnd, &dtpEndDate})
        c->SetVisible(false);
    SetLayout(layout::Column(
        {layout::Field(lblDate, dtpDate),
         layout::Row({layout::Column({layout::Fill(TvwPrd), layout::Item(chSel)}),
                      layout::Column(
                          {layout::Field(lblSource, cmbSource),
                           layout::Framed(fraStk, {layout::Item(optStk(0)), layout::Item(optStk(1)),
                                                   layout::Item(optStk(2)),
                                                   layout::Row({layout::Item(optStk(3)),
                                                                layout::Item(CboComp), layout::Item(TxtQty)}),
                                                   layout::Item(optStk(4)), layout::Item(optStk(5))}),
                           output.Layout(), output.FileField()})}),
         layout::Fill(Picture1), layout::Fill(PrgBar),
         layout::Buttons({layout::Item(cmdOk), layout::Item(cmdClose)})}));
    // Replaces the entered date with what FitDateToYear returns for the working year's bounds.
    // cmdOk_Click still checks the range itself before building.
    dtpDate.Validate = [this](bool&) {
        dtpDate.SetValue(FitDateToYear(Ctx().dtYrFr, Ctx().dtYrTo, dtpDate.Value()));
    };
    OkAndClose(*this, cmdOk, cmdClose, [this] { cmdOk_Click(); });
}

void RptStkPosTree::Form_Load() {
    // Index 2 is PositionFilter::All. The comparison and quantity fields start disabled because
    // they matter only to the Quantity filter.
    optStk(2).SetValue(true);
    CboComp.SetEnabled(false);
    TxtQty.SetEnabled(false);
    TxtQty.SetText("0");
    dtpDate.SetValue(DefEndDate(kv::Date::Today()));
    ShowFresh(Picture1, PrgBar, output);
}

stock::StkPosCriteria RptStkPosTree::Criteria() const {
    stock::StkPosCriteria c{
        .asOn = dtpDate.Value().DateOnly(), .groupIds = TickedGroups(), .sourceId = SourceId()};
    // If no button is set, the filter keeps its default, All.
    for (int i = 0; i < 6; ++i)
        if (optStk(i).Value()) c.filter = static_cast<stock::PositionFilter>(i);
    // The comparison comes from the item's data, not its position, so the box may list its entries
    // in another order than the enum. With nothing selected the index is negative and comparison 0
    // is used.
    const int item = CboComp.ListIndex();
    c.comparison = static_cast<stock::Comparison>(item < 0 ? 0 : CboComp.ItemData(item));
    c.quantity = kv::Val(TxtQty.Text());
    return c;
}

void RptStkPosTree::cmdOk_Click() {
    const auto& ctx = Ctx();
    // Held in an optional so that it can be ended early, before the modal list opens. The other
    // ways out end it when the function returns.
    std::optional<ReportProgress> progress(std::in_place, Picture1, PrgBar,
                                           "Generating Report, please Wait.");
    // With the year first and fixed widths, comparing the texts compares the days, and a time of
    // day in either value plays no part. Both ends of the year are allowed.
    const std::string day = dtpDate.Value().Format("yyyyMMdd");
    if (day < ctx.dtYrFr.Format("yyyyMMdd") || day > ctx.dtYrTo.Format("yyyyMMdd")) {
        MsgBox("Out of financial year.", vbInformation, "Validation Message");
        dtpDate.SetFocus();
        return;
    }
    cmdOk.SetEnabled(false);
    // Read once and used for both the run and the report settings, so the printed heading
    // describes the criteria that the rows were built with.
    const stock::StkPosCriteria c = Criteria();
    // When the build reports failure the handler stops here, so nothing is shown or printed from
    // it.
    if (!BuildRun(progress, cmdOk,
                  [&](const stock::RunProgress& step) { stock::BuildStkPos(c, run_, step); }))
        return;
    if (output.optScreen.Value()) {
        progress.reset();
        Get<LVWStkPos>("LVWStkPos").Show(vbModal);
        return;
    }
    if (output.optFile.Value()) {
        const std::string name = kv::Trim(output.txtFileName.Text());
        // A refused name puts the focus back on the field and enables the button again, so the
        // user can correct it and retry.
        if (!BareFileName(name)) {
            MsgBox("Please enter correct file name.", vbInformation, "Validation message");
            output.txtFileName.SetFocus();
            cmdOk.SetEnabled(true);
            return;
        }
        Cr.Destination = report::Destination::File;
        Cr.PrintFileName = name;
    } else {
        Cr.Destination = report::Destination::Window;
    }
    try {
        // The box's text is read only when a source is chosen; otherwise StkPosSettings supplies
        // its own wording.
        const std::string source = c.sourceId > 0 ? kv::Trim(cmbSource.Text()) : std::string();
        RunReport(Cr, Caption(), stock::kStkPosLayout, stock::StkPosSettings(c, run_.Id(), source));
    } catch (const std::exception& e) {
        MsgBox("0 : " + std::string(e.what()), vbInformation, "Error Message");
    }
}

LVWStkPos::LVWStkPos() : StockRunList("LVWStkPos", "Stock Position") {
    cmdClose.SetCancel(true);  // Esc closes the list
}

// The eight columns follow the cell order of StkPosListLines and have to change together with it.
// The product id gets width 0, which keeps it in the row but out of sight.
void LVWStkPos::Form_Load() {
    ClearList();
    auto& cols = lvwLedger.ColumnHeaders;
    cols.Add("Product", 5300);
    cols.Add("Unit", 800);
    cols.Add("Bal Stock", 1100, lvwColumnRight);
    cols.Add("Min level", 900, lvwColumnRight);
    cols.Add("Dificit", 1000, lvwColumnRight);
    cols.Add("Max level", 900, lvwColumnRight);
    cols.Add("Over stock", 1000, lvwColumnRight);
    cols.Add("PrdId", 0);
    // Without the option window the heading is left as it was and the row list is empty, which
    // leaves just the grand total line.
    const RptStkPosTree* owner = PositionOwner();
    if (owner) lblHdng.SetCaption(stock::StkPosHeading(owner->dtpDate.Value()));
    const auto rows =
        owner ? stock::StkPosRows(Ctx().cnWork, owner->lngStkPosId()) : std::vector<stock::StkPosRow>{};
    for (const auto& line : stock::StkPosListLines(rows)) AddStockListLine(lvwLedger, line, 2, 6);
}

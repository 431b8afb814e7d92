/*
 * Prints one bill of material, with its by-products as a subreport, and defines helpers for
 * resetting a report control and for showing a failure. OK applies the chosen output, resets the
 * control around that choice, attaches the subreport and runs the main layout. Both sets of
 * settings select by the same BOM1 key.
 */
#include "production/RptBom.h"

#include "platform/db/Error.h"
#include "platform/report/ReportError.h"
#include "platform/ui/Dialogs.h"
#include "shell/WorkingContext.h"

using namespace ui;

report::ReportSettings BomReportSettings(long bom1Id) {
    const auto& c = Ctx();
    report::ReportSettings s;
    const std::string key = std::to_string(bom1Id);
    s.SelectionFormula = "{BOM1.BOM1Id} = " + key + " and {BOM1.BOM1Id} = {BOM2.BOM1Id}";
    // The heading's values go in as they are; the engine reads a named formula as a value.
    const std::pair<const char*, const std::string*> heading[] = {
        {"CompName= '", &c.strCompName}, {"CompAdd1= '", &c.strCompAdd1}, {"CompAdd2= '", &c.strCompAdd2},
        {"CompCity= '", &c.strCompCity}, {"CompPin= '", &c.strCompZip},   {"CompState= '", &c.strCompState},
        {"CompPhone='", &c.strCompPhone}};
    // Slots 1 to 7 follow the order of the array, so moving an entry moves its formula to another
    // slot. Each name brings the opening quote and the loop adds the closing one: a city of Pune
    // gives CompCity= 'Pune' in slot 4.
    int slot = 1;
    for (auto [name, value] : heading) s.Formulas[slot++] = std::string(name) + *value + "'";
    for (int file = 0; file <= 5; ++file) s.DataFiles[file] = c.strMstPath;
    return s;
}

// Joins the bill to BOM3 where the main report joins it to BOM2, and sets no heading formulas.
report::ReportSettings BomByProductSettings(long bom1Id) {
    report::ReportSettings s;
    s.SelectionFormula = "{BOM1.BOM1Id} = " + std::to_string(bom1Id) + " and {BOM1.BOM1Id} = {BOM3.BOM1Id}";
    for (int file = 0; file <= 3; ++file) s.DataFiles[file] = Ctx().strMstPath;
    return s;
}

// Destination and file name are copied out before the reset and put back after it, so call this
// once the output choice is already on the control.
void ResetKeepingDestination(report::ReportControl& cr) {
    const auto destination = cr.Destination;
    const auto file = cr.PrintFileName;
    cr.Reset();
    cr.Destination = destination;
    cr.PrintFileName = file;
}

// The number shown is 0 unless the exception is a report::Error or a db::Error, which bring their
// own. The casts look at the dynamic type, so callers must catch by reference; a copy as
// std::exception would lose it.
void ShowDisplayingBox(const std::exception& e) {
    std::string text = std::string("Displaying 0 ") + e.what();
    if (const auto* r = dynamic_cast<const report::Error*>(&e))
        text = "Displaying " + std::to_string(r->number()) + " " + r->description();
    else if (const auto* d = dynamic_cast<const db::Error*>(&e))
        text = "Displaying " + std::to_string(d->number()) + " " + d->what();
    MsgBox(text, vbInformation, "Information Message");
}

RptBom::RptBom() : OutputWindow("RptBom") {
    SetCaption("Report View");
    cmdClose.SetCancel(true);
    cmdClose.SetCausesValidation(false);
}

void RptBom::Form_Load() {
    Move(2500, 2500, 5340, 3330);
    output.Reset();
}

void RptBom::cmdOk_Click() {
    if (!output.Apply(Cr)) return;
    // Read once, so that the subreport and the main report are given the same bill.
    const long key = Ctx().lngCurSpId;
    try {
        // The control fresh, then the by-products, which the hand-over keeps.
        ResetKeepingDestination(Cr);
        SetRptWindow(Cr);
        Cr.Subreport(kBomSubreport) = BomByProductSettings(key);
        RunReport(Cr, Caption(), kBomLayout, BomReportSettings(key), std::nullopt);
    } catch (const std::exception& e) {
        ShowDisplayingBox(e);
    }
}

/*
 * Builds one StockPrint from the window's public members and the working context, then runs it as
 * a report. Callers set the members and the context's intCurDocId before the window is shown,
 * since loading already takes its title from that kind. Ok prepares the report control, applies
 * the chosen output to it and then prints.
 */
#include "stock/RptStock.h"

#include <functional>

#include "platform/db/Error.h"
#include "platform/report/ReportError.h"
#include "platform/ui/Dialogs.h"
#include "shell/WorkingContext.h"

using namespace ui;

RptStock::RptStock() : OutputWindow("RptStock") {
    SetCaption("Report View");
    cmdClose.SetCausesValidation(false);
}

// Serves callers that hold the window only as an EntryWindow; strPrdIds is not reachable this way
// and is set directly. An unknown name changes nothing and gives false.
bool RptStock::SetMember(std::string_view name, long value) {
    if (name == "lngPrtyId")
        lngPrtyId = value;
    else if (name == "lngTemp")
        lngTemp = value;
    else
        return false;
    return true;
}

stock::StockPrint RptStock::Print() const {
    const auto& c = Ctx();
    stock::StockPrint p;
    p.kind = c.intCurDocId;
    p.prdIds = strPrdIds;
    p.partyId = lngPrtyId;
    p.docKey = lngTemp;
    p.newId = c.intNewId;
    p.oldId = c.intOldId;
    p.compName = c.strCompName;
    p.compAdd1 = c.strCompAdd1;
    p.compAdd2 = c.strCompAdd2;
    p.compCity = c.strCompCity;
    p.compPin = c.strCompZip;
    p.mstPath = c.strMstPath;
    p.trnPath = c.strTrnPath;
    p.dbPass = c.strDbPass;
    return p;
}

void RptStock::Form_Load() {
    Move(2500, 2500, 5340, 3330);
    SetCaption(stock::StockPrintTitle(Ctx().intCurDocId));
    output.Reset();
}

void RptStock::Form_Activate() {
    const int kind = Ctx().intCurDocId;
    if (kind == 85)
        SetCaption("opening Stock");
    else if (kind == 82 || kind == 83)
        SetCaption(stock::StockPrintTitle(kind));
}

void RptStock::cmdOk_Click() {
    // Each failing step is reported and Ok goes on with the next.
    const auto step = [](const std::function<void()>& fn) {
        // The two errors that carry a number are caught ahead of std::exception, which has none
        // and shows 0.
        try {
            fn();
        } catch (const report::Error& e) {
            MsgBox("Printing " + std::to_string(e.number()) + " " + e.description(), vbInformation,
                   "Information Message");
        } catch (const db::Error& e) {
            MsgBox("Printing " + std::to_string(e.number()) + " " + e.description(), vbInformation,
                   "Information Message");
        } catch (const std::exception& e) {
            MsgBox(std::string("Printing 0 ") + e.what(), vbInformation, "Information Message");
        }
    };
    step([&] { SetRptWindow(Cr); });
    const stock::StockPrint p = Print();
    // A false here ends Ok before anything is printed.
    if (!output.Apply(Cr)) return;
    step([&] { RunReport(Cr, Caption(), stock::StockPrintLayout(p), stock::StockPrintSettings(p)); });
}

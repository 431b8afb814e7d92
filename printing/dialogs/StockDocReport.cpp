/*
 * Prepares a stock document for printing in two independent ways. For the report control,
 * CurrentStockDocCompany copies the company fields out of the working context, and
 * StockDocSettings builds the settings purely from its arguments. For text printing,
 * PrintStockDocText maps a format code to its layout routine, which gets the caller's tell for its
 * messages.
 */
#include "printing/dialogs/StockDocReport.h"

#include "document/print/PrintFormats.h"
#include "printing/textjobs/StockDocLayouts.h"
#include "shell/WorkingContext.h"

namespace printing {

StockDocCompany CurrentStockDocCompany() {
    const auto& c = Ctx();
    return {.name = c.strCompName,
            .add1 = c.strCompAdd1,
            .add2 = c.strCompAdd2,
            .city = c.strCompCity,
            .zip = c.strCompZip,
            .state = c.strCompState,
            .phone = c.strCompPhone,
            .extra2 = c.strCompExtra2,
            .sstNo = c.strCompSSTNo,
            .cstNo = c.strCompCSTNo,
            .trnPath = c.strTrnPath,
            .mstPath = c.strMstPath};
}

report::ReportSettings StockDocSettings(int docKind, long spId, const std::string& heading,
                                        const std::string& amountInWords, const StockDocCompany& c) {
    report::ReportSettings s;
    // The first condition picks the one document, the second ties its detail lines to it.
    s.SelectionFormula = "{Sp.SPId} = " + std::to_string(spId) + " and {SP.SPId} = {SPDet.SPId}";
    // Slot 0 stays unset; the formulas fill slots 1 to 11.
    s.Formulas[1] = "CompName= '" + c.name + "'";
    s.Formulas[2] = "CompAdd1= '" + c.add1 + "'";
    s.Formulas[3] = "CompAdd2= '" + c.add2 + "'";
    s.Formulas[4] = "CompCity= '" + c.city + "'";
    s.Formulas[5] = "CompPin= '" + c.zip + "'";
    s.Formulas[6] = "CompState= '" + c.state + "'";
    s.Formulas[7] = "CompPhone='" + c.phone + " / " + c.extra2 + "'";
    s.Formulas[8] = "LST='" + c.sstNo + "'";
    s.Formulas[9] = "CST='" + c.cstNo + "'";
    s.Formulas[10] = "RIW = '" + amountInWords + " only'";
    s.Formulas[11] = "RptHdng = '" + heading + "'";
    const bool production = docKind == 179 || docKind == 180;
    s.DataFiles[0] = s.DataFiles[1] = c.trnPath;
    // The first two slots always hold the transaction file. Kind 179 then fills slots 2 and 3,
    // kind 10 fills slots 2 to 6.
    for (int slot = 2; slot <= (production ? 3 : 6); ++slot) s.DataFiles[slot] = c.mstPath;
    return s;
}

bool PrintStockDocText(int formatCode, const Tell& tell) {
    switch (formatCode) {
        case document::kJobWorkChallan:
            ::PrintWIPChallan(tell);
            return true;
        case document::kDispatchForProcessing:
            ::PrintGDNFP(tell);
            return true;
        case document::kProcessingChallan:
            ::PrintGDNFPChallan(tell);
            return true;
        // A code without a case prints nothing here, and false lets the caller tell.
        default:
            return false;
    }
}

}  // namespace printing

/*
 * Turns a StockPrint, filled in by the caller, into the title, layout name and report settings of
 * one print. The kind decides between two shapes: 85 lists opening stock from a table filtered by
 * its keys, the others select a single SF1 document. These functions keep no state and touch no
 * database; the result depends on the argument alone.
 */
#include "stock/StockPrint.h"

namespace stock {

namespace {

// Layout, table and party condition are all chosen through this one test, so they cannot disagree.
// A party id on another kind is ignored.
bool PartyPrint(const StockPrint& p) { return p.kind == 85 && p.partyId > 0; }

}  // namespace

std::string StockPrintTitle(int kind) {
    switch (kind) {
        case 85:
            return "Opening Stock";
        case 82:
            return "Shortage Of Stock";
        case 83:
            return "Excess Of Stock";
        default:
            return "Report View";
    }
}

// A kind outside 82, 83 and 85 gets an empty name, while StockPrintTitle still gives it a title.
std::string StockPrintLayout(const StockPrint& p) {
    if (p.kind == 85) return PartyPrint(p) ? kPartyOpeningLayout : kOpeningLayout;
    if (p.kind == 82 || p.kind == 83) return kAdjustmentLayout;
    return "";
}

report::ReportSettings StockPrintSettings(const StockPrint& p) {
    report::ReportSettings s;
    if (p.kind == 85) {
        // A party's lines live in their own table; its print reads them there.
        const std::string t = PartyPrint(p) ? "OpStkPrty" : "OpStk";
        s.SelectionFormula = "{" + t + ".DocId} = 85 And {" + t + ".NewId} = " + std::to_string(p.newId) +
                             " and {" + t + ".OldId} = " + std::to_string(p.oldId) + " and {" + t +
                             ".RefId} = 1";
        // "NOT" is a marker for no product restriction. A list such as "4,9" goes in as written
        // and adds "and {OpStk.PrdId} in [4,9]", so it must already be in comma form.
        if (p.prdIds != "NOT") s.SelectionFormula += " and {" + t + ".PrdId} in [" + p.prdIds + "]";
        if (PartyPrint(p)) s.SelectionFormula += " and {" + t + ".ActId} = " + std::to_string(p.partyId);
        // The keys are table positions in the layout. Opening stock reads position 1 alone from
        // the transaction file, whereas the adjustment layout below reads positions 0 and 1 from
        // it.
        s.DataFiles = {{0, p.mstPath}, {1, p.trnPath}, {2, p.mstPath}, {3, p.mstPath}};
    } else {
        s.SelectionFormula = "{SF1.SF1Id} = " + std::to_string(p.docKey);
        s.DataFiles = {{0, p.trnPath}, {1, p.trnPath}, {2, p.mstPath}, {3, p.mstPath}};
    }
    s.Password = "\n" + p.dbPass;
    // The heading goes in as values: the engine never reads them as formulas.
    const std::pair<const char*, const std::string*> heading[] = {{"CompName= '", &p.compName},
                                                                  {"CompAdd1= '", &p.compAdd1},
                                                                  {"CompAdd2= '", &p.compAdd2},
                                                                  {"CompCity= '", &p.compCity},
                                                                  {"CompPin= '", &p.compPin}};
    // The five company lines fill slots 1 to 5 in array order, so inserting one in the middle
    // shifts those after it and would run into slot 6.
    int slot = 1;
    for (auto [name, value] : heading) s.Formulas[slot++] = std::string(name) + *value + "'";
    // Slot 6 is set for the two adjustment kinds, which share one layout and are told apart by
    // this heading. The wording repeats StockPrintTitle and has to be changed in both places.
    if (p.kind == 82) s.Formulas[6] = "RptHdng='Shortage Of Stock'";
    if (p.kind == 83) s.Formulas[6] = "RptHdng='Excess Of Stock'";
    return s;
}

}  // namespace stock

/*
 * Keeps a table of text print callbacks by name, turns text layout names into those names, and
 * builds the report settings for one voucher. A caller takes a name from TextPrintFor and looks it
 * up with FindVoucherTextPrint. Both can come back empty, so each result needs a test before use.
 */
#include "document/voucher/VoucherPrints.h"

#include <map>

#include "platform/base/Text.h"

namespace vouchers {

namespace {

// Built on the first call, so a registration made during another file's static initialisation
// still finds the map constructed. std::less<> lets find take a string_view without making a
// string.
std::map<std::string, VoucherTextPrint, std::less<>>& Prints() {
    static std::map<std::string, VoucherTextPrint, std::less<>> prints;
    return prints;
}

}  // namespace

void RegisterVoucherTextPrint(std::string name, VoucherTextPrint print) {
    Prints()[std::move(name)] = std::move(print);
}

const VoucherTextPrint* FindVoucherTextPrint(std::string_view name) {
    // A name registered with an empty function counts as missing, so a non-null result can be
    // called.
    const auto it = Prints().find(name);
    return it == Prints().end() || !it->second ? nullptr : &it->second;
}

std::string TextPrintFor(std::string_view layout) {
    const std::string name = kv::Trim(layout);
    if (name == "8" || name == "55") return "PrintVch8X6";
    if (name == "9") return "PrintVch5X6";
    return {};
}

report::ReportSettings VoucherReportSettings(int docKind, long file1Id, const PrintCompany& c,
                                             std::string_view amountInWords) {
    report::ReportSettings s;
    s.SelectionFormula = "{File1.File1Id} = " + std::to_string(file1Id);
    // For kind 62 and id 7 the selection becomes {File1.File1Id} = 7 and {File1.File1Id} =
    // {File4.File1Id}; kind 63 keeps the first condition alone.
    if (docKind == 62)
        s.SelectionFormula += " and {File1.File1Id} = {File4.File1Id}";
    else if (docKind != 63)
        s.SelectionFormula += " and {File1.File1Id} = {File2.File1Id}";
    // The values are data between the outer apostrophes; none is read as a formula.
    s.Formulas[1] = "CompName= '" + c.name + "'";
    s.Formulas[2] = "Address= '" + c.add1 + " " + c.add2 + "'";
    s.Formulas[3] = "City= '" + c.city + " - " + c.zip + "'";
    s.Formulas[4] = "RIW= '" + std::string(amountInWords) + "'";
    s.Formulas[5] = "CompPhone= 'Ph. " + c.phone + "'";
    s.DataFiles[0] = c.trnPath;
    if (docKind == 63) {
        s.DataFiles[1] = c.mstPath;
    } else if (docKind == 62) {
        s.DataFiles[1] = c.trnPath;
        s.DataFiles[2] = c.mstPath;
    } else {
        s.DataFiles[1] = c.trnPath;
        s.DataFiles[2] = c.mstPath;
        s.DataFiles[3] = c.mstPath;
        if (docKind == 67) s.DataFiles[4] = c.mstPath;
    }
    return s;
}

}  // namespace vouchers

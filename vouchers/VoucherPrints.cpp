/*
 * Keeps a process-wide table of text-print functions by name and builds the report settings for a
 * voucher. TextPrintFor turns a layout choice into a print name, the kind of key
 * FindVoucherTextPrint looks up among the registered functions. VoucherReportSettings draws its
 * texts and data paths from the working context, so that context must be filled first, amount in
 * words included.
 */
#include "vouchers/VoucherPrints.h"

#include <map>

#include "platform/base/Text.h"
#include "shell/WorkingContext.h"

namespace vouchers {

namespace {

// The static local is built on first use, so a registration made during static initialisation of
// another unit still finds a live map.
std::map<std::string, VoucherTextPrint, std::less<>>& Prints() {
    static std::map<std::string, VoucherTextPrint, std::less<>> prints;
    return prints;
}

}  // namespace

void RegisterVoucherTextPrint(std::string name, VoucherTextPrint print) {
    Prints()[std::move(name)] = std::move(print);
}

const VoucherTextPrint* FindVoucherTextPrint(std::string_view name) {
    const auto it = Prints().find(name);
    // An entry registered with an empty function counts as absent, so a caller that gets a pointer
    // can call through it.
    return it == Prints().end() || !it->second ? nullptr : &it->second;
}

std::string TextPrintFor(std::string_view layout) {
    const std::string name = kv::Trim(layout);
    if (name == "8" || name == "55") return "PrintVch8X6";
    if (name == "9") return "PrintVch5X6";
    return {};
}

// The kind picks the detail table: 62 joins File4, 63 joins none, the rest join File2. DataFiles
// must follow the same choice; kind 67 fills slots 0 to 4.
report::ReportSettings VoucherReportSettings(int docKind, long file1Id) {
    const WorkingContext& c = Ctx();
    report::ReportSettings s;
    s.SelectionFormula = "{File1.File1Id} = " + std::to_string(file1Id);
    if (docKind == 62)
        s.SelectionFormula += " and {File1.File1Id} = {File4.File1Id}";
    else if (docKind != 63)
        s.SelectionFormula += " and {File1.File1Id} = {File2.File1Id}";
    // The values are data between the outer apostrophes; none is read as a formula.
    s.Formulas[1] = "CompName= '" + c.strCompName + "'";
    s.Formulas[2] = "Address= '" + c.strCompAdd1 + " " + c.strCompAdd2 + "'";
    s.Formulas[3] = "City= '" + c.strCompCity + " - " + c.strCompZip + "'";
    s.Formulas[4] = "RIW= '" + c.strAmtWords + "'";
    s.Formulas[5] = "CompPhone= 'Ph. " + c.strCompPhone + "'";
    s.DataFiles[0] = c.strTrnPath;
    if (docKind == 63) {
        s.DataFiles[1] = c.strMstPath;
    } else if (docKind == 62) {
        s.DataFiles[1] = c.strTrnPath;
        s.DataFiles[2] = c.strMstPath;
    } else {
        s.DataFiles[1] = c.strTrnPath;
        s.DataFiles[2] = c.strMstPath;
        s.DataFiles[3] = c.strMstPath;
        if (docKind == 67) s.DataFiles[4] = c.strMstPath;
    }
    return s;
}

}  // namespace vouchers

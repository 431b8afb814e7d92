/*
 * Supplies a print dialog with what it needs from two sides. Text prints are kept in a
 * process-wide table by name: other code registers them, and a lookup hands back the stored
 * function or null. For the report control, the layout name and part captions are read from the
 * databases and then passed by the caller into the settings builder, which joins them with the
 * company details of the working context. The terms subreport gets separate settings with the same
 * selection.
 */
#include "sales/QuotPrint.h"

#include <map>

#include "platform/base/Text.h"
#include "platform/db/Recordset.h"
#include "shell/PrintLookups.h"
#include "shell/WorkingContext.h"
#include "shell/mdlTextPrint.h"

namespace sales {

namespace {

// Held inside a function so the map exists at the first registration, even one made during static
// initialisation of another file.
std::map<std::string, QuotTextPrint, std::less<>>& QuotTextPrints() {
    static std::map<std::string, QuotTextPrint, std::less<>> prints;
    return prints;
}

bool IsQuotLayout(std::string_view layout, const char* name) { return kv::IEquals(kv::Trim(layout), name); }

}  // namespace

void RegisterQuotTextPrint(std::string name, QuotTextPrint print) {
    QuotTextPrints()[std::move(name)] = std::move(print);
}

// An entry holding an empty function counts as not registered, so a non-null result can be called.
// The pointer leads into the map, where a later registration under the same name replaces the
// function in place.
const QuotTextPrint* FindQuotTextPrint(std::string_view name) {
    const auto& prints = QuotTextPrints();
    const auto it = prints.find(name);
    return it == prints.end() || !it->second ? nullptr : &it->second;
}

std::string QuotPrintFormat(const db::Connection& cnSet, int newId, int docId) {
    return kv::Trim(db::QueryText(
        cnSet,
        std::string("SELECT FrmtName FROM PrnFrmt WHERE NewId = ? AND OldId = 1 AND DocId = ? AND ") +
            FormatClassCondition(FormatClass::Bill) + " ORDER BY PrnFrmtId",
        {newId, docId}));
}

std::optional<QuotPartCaptions> ReadQuotPartCaptions(const db::Connection& cnMst, int newId) {
    db::Recordset rs;
    rs.Open(cnMst, "SELECT Cap1, Cap2, Cap3, Cap4, Cap5 FROM PrdCaption WHERE NewId = ? ORDER BY PrdCapId",
            {newId});
    if (rs.Eof()) return std::nullopt;
    QuotPartCaptions caps;
    for (std::size_t i = 0; i < caps.size(); ++i) caps[i] = rs.Get(static_cast<int>(i)).ToString();
    return caps;
}

report::ReportSettings QuotPrintSettings(std::string_view layout, long spId, double net,
                                         const std::optional<QuotPartCaptions>& captions) {
    const auto& c = Ctx();
    report::ReportSettings s;
    s.SelectionFormula = "{Sp.SPId} = " + std::to_string(spId);
    s.Password = "\n" + c.strDbPass;
    const std::pair<const char*, std::string> heading[] = {
        {"CompName= '", c.strCompName},  {"CompAdd1= '", c.strCompAdd1}, {"CompAdd2= '", c.strCompAdd2},
        {"CompCity= '", c.strCompCity},  {"CompPin= '", c.strCompZip},   {"Compstate= '", c.strCompState},
        {"CompPhone='", c.strCompPhone}, {"LST='", c.strCompSSTNo},      {"CST='", c.strCompCSTNo}};
    // The names carry the opening quote and the loop adds the closing one; slot is raised before
    // use, so the headings fill 1 to 9 and leave 10 free for the layouts below.
    int slot = 0;
    for (const auto& [name, value] : heading) s.Formulas[++slot] = name + value + "'";
    if (IsQuotLayout(layout, kQuotWordsLayout)) s.Formulas[10] = "AmtInWords='" + AmtInWords(net, 0) + "'";
    if (IsQuotLayout(layout, kQuotPartsLayout) && captions)
        for (std::size_t i = 0; i < captions->size(); ++i)
            s.Formulas[10 + static_cast<int>(i)] =
                "Part" + std::to_string(i + 1) + "='" + (*captions)[i] + "'";
    // The work-in-progress layout reads slot 6 from the master file and 14 from the year's.
    const bool wip = IsQuotLayout(layout, kQuotWipLayout);
    // Files 0 and 1 come from the year's path; of the rest, just 6 does on ordinary layouts, or
    // just 14 on the work-in-progress one.
    for (int file = 0; file <= 14; ++file) {
        const bool trn = file <= 1 || (file == 6 && !wip) || (file == 14 && wip);
        s.DataFiles[file] = trn ? c.strTrnPath : c.strMstPath;
    }
    return s;
}

report::ReportSettings QuotTermsSettings(long spId) {
    const auto& c = Ctx();
    report::ReportSettings s;
    s.SelectionFormula = "{Sp.SPId} = " + std::to_string(spId);
    s.Password = "\n" + c.strDbPass;
    s.DataFiles[0] = c.strMstPath;
    s.DataFiles[1] = c.strTrnPath;
    s.DataFiles[2] = c.strTrnPath;
    return s;
}

}  // namespace sales

/*
 * Works out what a document register hands its report control: the layout file, the record
 * selection, the title and the data files. A kind's row in kKinds gives its group, and the group
 * picks the file from the member's list, so a layout is found by way of kind, group and file.
 * RegisterSettings joins the selection and the title to the shared company heading, while LayoutOf
 * is called apart from it. Company, year and paths are read from the working context at the call,
 * so the context must be set before. The registration reports at the end go by a mode instead of a
 * member and build a selection of their own.
 */
#include "printing/registers/Registers.h"

#include <array>
#include <cstdio>
#include <initializer_list>
#include <utility>

#include "masters/CodeLists.h"
#include "shell/LibFun01.h"
#include "shell/WorkingContext.h"
#include "shell/mdlDate.h"

namespace registers {

namespace {

// The order is part of the data: FilesOf keeps one file per group in this order, and LayoutOf
// subtracts 1 to pass over None. A new group needs an entry at the same place in each of those
// lists.
enum class Group { None, Receipt, Dispatch, Sales, Purchase, Production, Departments };

struct KindRow {
    int kind;
    const char* name;
    Group group;
};

// The size must equal the number of rows, since a spare row would be filled with kind 0, a null
// name and Group::None, none of which the readers of this table expect. An empty name still leaves
// the kind its group: 161 has no name for a title but gets the sales layouts.
constexpr std::array<KindRow, 25> kKinds = {{
    {125, "GRN - Non-Returnable", Group::Receipt},
    {126, "GRN - Returnable", Group::Receipt},
    {127, "GRN - Resale", Group::Receipt},
    {128, "GDN - Sales", Group::Dispatch},
    {130, "GDN - Processing", Group::Dispatch},
    {131, "GDN - ReSale", Group::Dispatch},
    {152, "GDN - Line-Rejection", Group::Dispatch},
    {156, "GDN - Rejection", Group::Dispatch},
    {157, "GDN - Chargable", Group::Dispatch},
    {158, "GDN - Returnable", Group::Dispatch},
    {159, "GDN - On Loan", Group::Dispatch},
    {161, "", Group::Sales},
    {164, "Delivery Challan", Group::Dispatch},
    {165, "Sales Invoice", Group::Sales},
    {166, "GRN - Vendor Return", Group::Receipt},
    {167, "GRN - On Loan", Group::Receipt},
    {168, "GRN - Sales Return", Group::Receipt},
    {169, "GRN - Non-Master", Group::Receipt},
    {170, "Purchase Voucher", Group::Purchase},
    {172, "GRN - For process", Group::Receipt},
    {173, "GDN - Process Return", Group::Dispatch},
    {179, "Issue To Production", Group::Production},
    {180, "Receive From Production", Group::Production},
    {209, "", Group::Departments},
    {228, "", Group::Sales},
}};

// Null for a kind that is not listed; KindName and LayoutOf turn that into an empty string.
const KindRow* RowOf(int kind) {
    for (const KindRow& r : kKinds)
        if (r.kind == kind) return &r;
    return nullptr;
}

// The members that go by party and product together. DateCheckOf, LayoutOf and Selection branch on
// this test, so a further member of the sort is added here.
bool TwoFilters(Member m) { return m == Member::PartyProductWise || m == Member::ProductPartyWise; }
// These members filter on the master tables' keys in Selection; date-wise and summary filter on
// the document head instead.
bool PickList(Member m) { return m != Member::DateWise && m != Member::Summary; }

// The file of each group, in the order of Group after None.
using Files = std::array<const char*, 6>;

// An empty entry means that the member has no layout for the group, as party-wise has none for
// Production. The group-wise list is returned after the switch, so a value comes back on every
// path.
const Files& FilesOf(Member m) {
    static const Files dateWise = {"rptGRNReport.rpt",    "rptDCReport164.rpt", "rptSalReport165.rpt",
                                   "rptPurReportVXN.rpt", "RptIRPReport.rpt",   "rptIssuDept.rpt"};
    static const Files summary = {"rptGRNSummary.rpt", "rptSummary.rpt",    "rptSummarySal165.rpt",
                                  "rptSummaryVXN.rpt", "RptIRPSummary.rpt", ""};
    static const Files productWise = {"rptPrdWseGRN.rpt",    "rptPrdWseDC164.rpt", "rptPrdWseSal165New.rpt",
                                      "rptPrdWsePurVXN.rpt", "RptIRPPrdWse.rpt",   ""};
    static const Files partyWise = {
        "rptPrtyWseGRN.rpt", "rptPrtyWseDC164.rpt", "rptPrtyWseSal165.rpt", "RptPurPrtyVXN.rpt", "", ""};
    static const Files groupWise = {"rptPrdWseGRN.rpt",    "rptPrdWseDC164.rpt", "rptPrdWseSal165.rpt",
                                    "rptPrdWsePurVXN.rpt", "RptPrdGrpWse.rpt",   ""};
    static const Files partyProduct = {
        "rptPrtyPrdWseGRN.rpt", "rptPrtyWseDC164.rpt", "rptPrtyWseSal165.rpt", "RptPurPrtyVXN.rpt", "", ""};
    static const Files productParty = {
        "rptPrdPrtyWseGRN.rpt", "rptPrdWseDC164.rpt", "rptPrdWseSal165.rpt", "rptPrdWsePurVXN.rpt", "", ""};
    switch (m) {
        case Member::DateWise:
            return dateWise;
        case Member::Summary:
            return summary;
        case Member::ProductWise:
            return productWise;
        case Member::PartyWise:
            return partyWise;
        case Member::PartyProductWise:
            return partyProduct;
        case Member::ProductPartyWise:
            return productParty;
        case Member::ProductGroupWise:
            break;
    }
    return groupWise;
}

// Date parts as numbers, the month and the day with a leading 0 below 10.
std::string CrDate(const kv::Date& d) {
    // 5 April 2024 becomes date(2024,04,05), which leaves no doubt between day and month. The text
    // is 16 characters long, well inside the buffer.
    char text[32];
    std::snprintf(text, sizeof text, "date(%d,%02d,%02d)", d.Year(), d.Month(), d.Day());
    return text;
}

std::string Num(long n) { return std::to_string(n); }

// The opening of the title, up to the kind's name.
std::string TitleStart(Register r) {
    // The text opens a single quote that Title closes after the dates. The rejection registers use
    // the shorter wording for the two members that go by party and product.
    switch (r.member) {
        case Member::DateWise:
            return "RptTitle = 'Date Wise ";
        case Member::Summary:
            return "RptTitle = ' ";
        case Member::ProductWise:
            return "RptTitle = 'Product Wise ";
        case Member::PartyWise:
            return "RptTitle = 'Party Wise ";
        case Member::PartyProductWise:
            return r.rejection ? "RptTitle = 'Party Wise " : "RptTitle = 'Party wise product wise ";
        case Member::ProductPartyWise:
            return r.rejection ? "RptTitle = 'Product Wise " : "RptTitle = 'Product wise party wise ";
        case Member::ProductGroupWise:
            break;
    }
    return "RptTitle ='";
}

}  // namespace

// The name is split into a prefix of six characters and a suffix that must match in full:
// RptWIPPrdWse gives ProductWise, and PrdPrtyWse is not mistaken for it. The prefix is tested
// first, so substr(6) never starts beyond the end. RptRejPrdGrpWse gives nothing, because the
// rejection registers have no group-wise member.
std::optional<Register> RegisterOfWindow(std::string_view window) {
    static const std::pair<std::string_view, Member> kMembers[] = {
        {"Datewise", Member::DateWise},           {"Summary", Member::Summary},
        {"PrdWse", Member::ProductWise},          {"PrtyWse", Member::PartyWise},
        {"PrtyPrdWse", Member::PartyProductWise}, {"PrdPrtyWse", Member::ProductPartyWise},
        {"PrdGrpWse", Member::ProductGroupWise}};
    const bool rejection = window.starts_with("RptRej");
    if (!rejection && !window.starts_with("RptWIP")) return std::nullopt;
    for (const auto& [suffix, member] : kMembers)
        if (window.substr(6) == suffix && !(rejection && member == Member::ProductGroupWise))
            return Register{member, rejection};
    return std::nullopt;
}

// The exceptions of a member are tried before the table, so the same kind can carry different
// names: 179 is "Issue To Production" date-wise, "Consumption" group-wise and empty party-wise. A
// rejection register ignores the kind altogether.
std::string KindName(Register r, int kind) {
    if (r.rejection) return r.member == Member::PartyProductWise ? "Rejecton" : "Rejection";
    switch (r.member) {
        case Member::PartyWise:
            if (kind == 173) return "DDN - Process Return";
            if (kind == 179 || kind == 180) return "";
            break;
        case Member::ProductGroupWise:
            if (kind == 179) return "Consumption";
            if (kind == 172 || kind == 173) return "";
            break;
        case Member::PartyProductWise:
        case Member::ProductPartyWise:
            // Both ends of the range are included: 170 still takes its name from the table, while
            // 172 and above go without.
            if (kind < 125 || kind > 170) return "";
            break;
        default:
            break;
    }
    const KindRow* row = RowOf(kind);
    return row ? row->name : "";
}

// A rejection register takes its layout from the member alone, and these are the same files that
// the Receipt group has in FilesOf. A layout renamed there has to be renamed here too.
std::string LayoutOf(Register r, int kind, bool byDocNumbers) {
    if (r.rejection) {
        switch (r.member) {
            case Member::DateWise:
                return "rptGRNReport.rpt";
            case Member::Summary:
                return "rptGRNSummary.rpt";
            case Member::ProductWise:
                return "rptPrdWseGRN.rpt";
            case Member::PartyWise:
                return "rptPrtyWseGRN.rpt";
            case Member::ProductPartyWise:
                return "rptPrdPrtyWseGRN.rpt";
            case Member::PartyProductWise:
                return "rptPrtyPrdWseGRN.rpt";
            case Member::ProductGroupWise:
                return "";
        }
    }
    const KindRow* row = RowOf(kind);
    if (!row) return "";
    // The last three members know neither the for-process receipt, the
    // process-return dispatch nor the labour-charge sales.
    const bool narrow = r.member == Member::ProductGroupWise || TwoFilters(r.member);
    if (narrow && (kind == 172 || kind == 173 || kind == 228)) return "";
    // The document-number order has a layout for sales kinds alone: 165 gets
    // rptSummarySal165No.rpt, while 164 ignores the flag and keeps rptSummary.rpt. The test must
    // come before the general lookup, which knows nothing of the flag.
    if (r.member == Member::Summary && row->group == Group::Sales && byDocNumbers)
        return "rptSummarySal165No.rpt";
    // Purchase is 4 in the enum, so kind 170 reads index 3, which is rptPurReportVXN.rpt for the
    // date-wise register. No row of kKinds has Group::None, so the index does not fall below 0.
    return FilesOf(r.member)[static_cast<int>(row->group) - 1];
}

DateCheck DateCheckOf(Register r) {
    // The two-filter test comes first, so it decides for the rejection registers as well. The
    // rejection summary falls through to Refusing.
    if (TwoFilters(r.member)) return DateCheck::InYear;
    if (r.member == Member::Summary && !r.rejection) return DateCheck::Fitting;
    return DateCheck::Refusing;
}

// Builds the record selection as one formula text, from the period, the ids of the working context
// and the kind. A filter whose optional is empty adds no clause, which means all products, parties
// or customers.
std::string Selection(const Criteria& c) {
    const auto& ctx = Ctx();
    const Member m = c.reg.member;
    const std::string company = " and {SP.NewId} = " + Num(ctx.intNewId);
    const std::string year = " and {SP.OldId} = " + Num(ctx.intOldId);
    const std::string rejected = c.reg.rejection ? " And {SpDet.Qty2} > 0" : "";
    std::string s;
    // These two members read the document head, so customer and party are compared with fields of
    // SP. The customer counts for the summary alone, and the date-wise party is dropped unless the
    // kind is 179 or 180.
    if (!PickList(m)) {
        s = "{Sp.docdate} >= " + CrDate(c.from) + " and {Sp.docdate} <= " + CrDate(c.to) + " " + company +
            year + " and {SP.DocId} = " + Num(c.kind) + " and {SP.SPId} = {SPDet.SPId}" + rejected;
        if (m == Member::Summary && c.customer) s += " and {SP.CustId} = " + Num(*c.customer);
        if (m == Member::DateWise && c.party && (c.kind == 179 || c.kind == 180))
            s += " and {SP.Act1Id} = " + Num(*c.party);
        return s;
    }
    const std::string dates = "{Sp.DocDate} >= " + CrDate(c.from);
    // Group-wise consumption takes in three kinds at once, 130, 179 and 181, so c.kind serves here
    // to choose the branch and not as a condition. The two dates and the company bound the
    // records.
    if (m == Member::ProductGroupWise && c.kind == 179) {
        s = dates + " and {Sp.DocDate} <= " + CrDate(c.to) +
            " and {SP.SPId} = {SPDet.SPId} and {SP.DocId} in [130, 179, 181]  and {SP.NewId} = " +
            Num(ctx.intNewId);
    } else if (m == Member::ProductGroupWise) {
        // Without the kind every kind of the year would print under one kind's title.
        s = dates + "and {Sp.DocDate} <= " + CrDate(c.to) + " and {SP.SPId} = {SPDet.SPId}" + year + company +
            year + " and {SP.DocId} = " + Num(c.kind);
    } else {
        s = dates + "and {Sp.DocDate} <= " + CrDate(c.to) +
            " and {SP.SPId} = {SPDet.SPId} and {SP.DocId} = " + Num(c.kind) + company + year + rejected;
    }
    // Product and party are compared with the master tables here. Both clauses may apply together:
    // product 12 and party 40 leave the documents of that party with that product.
    if (c.product) s += " and {PrdMst.PrdId} = " + Num(*c.product);
    if (c.party) s += (TwoFilters(m) ? " And {ActMst.ActId} = " : " and {ActMst.ActId} = ") + Num(*c.party);
    return s;
}

// For kind 165 date-wise over April 2024 the result is RptTitle = 'Date Wise Sales Invoice Report
// - from 01/04/2024 to 30/04/2024'. The whole text is a formula assignment, so the closing quote
// must stay last.
std::string Title(const Criteria& c) {
    std::string t = TitleStart(c.reg) + KindName(c.reg, c.kind) +
                    (c.reg.member == Member::Summary ? " Summary Report - from " : " Report - from ") +
                    c.from.Format("dd/MM/yyyy") + " to " + c.to.Format("dd/MM/yyyy");
    // These are the same two kinds for which Selection filters by party, so the title names a
    // party just when the records are limited to it.
    if (!c.reg.rejection && c.reg.member == Member::DateWise && c.party && (c.kind == 179 || c.kind == 180))
        t += " for the party " + c.partyName;
    return t + "'";
}

report::ReportSettings RegisterSettings(const Criteria& c) {
    const auto& ctx = Ctx();
    // The company heading as every report has it, then the phone and the title.
    report::ReportSettings s = masters::CodeListReportSettings();
    // The heading settings come with data files of their own, so they are cleared before the
    // register's slots are filled.
    s.DataFiles.clear();
    s.SelectionFormula = Selection(c);
    s.Formulas[6] = "CompPhone1= '" + ctx.strCompPhone + "'";
    s.Formulas[7] = Title(c);
    for (int slot : {0, 1}) s.DataFiles[slot] = ctx.strTrnPath;
    for (int slot : {2, 3, 4, 5}) s.DataFiles[slot] = ctx.strMstPath;
    // Slots 6 and 7 depend on member and kind. A summary stops at six files, and so does a
    // date-wise document register unless the kind is 165 or 170. The others do set the two slots,
    // to the master path for 165 and 170 and to an empty path otherwise.
    if (c.reg.member == Member::Summary) return s;
    const bool withMaster = c.kind == 165 || c.kind == 170;
    if (c.reg.member == Member::DateWise && !c.reg.rejection && !withMaster) return s;
    for (int slot : {6, 7}) s.DataFiles[slot] = withMaster ? ctx.strMstPath : "";
    return s;
}

std::optional<RegistrationMode> RegistrationModeOf(int intDecide) {
    switch (intDecide) {
        case 1:
            return RegistrationMode{"Sales register standard", 165, "RptSalReg.rpt"};
        case 2:
            return RegistrationMode{"Sales register labour charges", 228, "RptSalReg.rpt"};
        case 3:
            return RegistrationMode{"Purchase register", 170, "RptPurReg.rpt"};
        default:
            return std::nullopt;
    }
}

// Builds the settings from the mode, the dates and perhaps a party. Slots 6 and 7 carry the state
// and the phone here, where RegisterSettings puts the phone and the title, so the two functions
// are not interchangeable for a layout.
report::ReportSettings RegistrationSettings(const RegistrationCriteria& c) {
    const auto& ctx = Ctx();
    report::ReportSettings s = masters::CodeListReportSettings();
    s.DataFiles.clear();
    if (const auto mode = RegistrationModeOf(c.mode)) {
        s.SelectionFormula = "{SP.DocId} = " + Num(mode->kind) + " and {SP.DocDate} >= " + CrDate(c.from) +
                             " and {SP.DocDate} <= " + CrDate(c.to);
        if (c.party) s.SelectionFormula += " and {SP.Act1Id} = " + Num(*c.party);
        s.SelectionFormula += " and {SP.SPId} = {SPDet.SPId}";
    }
    s.Formulas[6] = "CompState= '" + ctx.strCompState + "'";
    s.Formulas[7] = "CompPhone='" + ctx.strCompPhone + "'";
    for (int slot : {0, 1}) s.DataFiles[slot] = ctx.strTrnPath;
    for (int slot : {2, 3}) s.DataFiles[slot] = ctx.strMstPath;
    return s;
}

}  // namespace registers

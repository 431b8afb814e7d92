/*
 * Turns the working context into report settings: a selection formula that picks the records,
 * numbered formulas with the heading texts, and a database path for each data file. The two
 * settings functions run no report themselves; the caller passes their result on. The list of
 * definitions is the part that queries, on the connection it is given, and it takes the company as
 * a parameter where the register reads it from Ctx().
 */
#include "production/ProductionRegisters.h"

#include "platform/db/Recordset.h"
#include "shell/WorkingContext.h"

namespace production {

namespace {

// A part of a date as the register's selection writes it: "04" below 10, " 12" from 10.
std::string DatePart(int n) { return (n < 10 ? "0" : " ") + std::to_string(n); }

// 5 April 2024 becomes "date( 2024,04,05)": the year, being above 9, gets the leading blank and
// the other parts a zero.
std::string DateLiteral(kv::Date d) {
    return "date(" + DatePart(d.Year()) + "," + DatePart(d.Month()) + "," + DatePart(d.Day()) + ")";
}

}  // namespace

report::ReportSettings BatchRegisterSettings(kv::Date from, kv::Date to, int kind) {
    const auto& c = Ctx();
    report::ReportSettings s;
    // Both ends of the period are included, so equal dates ask for a single day.
    s.SelectionFormula = "{Sp.DocDate} >= " + DateLiteral(from) + "and {Sp.DocDate} <= " + DateLiteral(to) +
                         " and {SP.DocId} = " + std::to_string(kind) +
                         " and {SP.NewId} = " + std::to_string(c.intNewId) +
                         " and {SP.OldId} = " + std::to_string(c.intOldId);
    s.Formulas[1] = "CompName= '" + c.strCompName + "'";
    s.Formulas[2] = "CompAdd= '" + c.strCompAdd1 + c.strCompAdd2 + "'";
    s.Formulas[4] = "CompCity= '" + c.strCompCity + "'";
    // Carries only the closing quote; the opening one stands in the heading text of each kind
    // below.
    const std::string period = from.Format("dd-MMM-yyyy") + " To " + to.Format("dd-MMM-yyyy") + "'";
    if (kind == 181) s.Formulas[5] = "RptHead='Issue to Production (Bom) Report " + period;
    if (kind == 182) s.Formulas[5] = "RptHead='Recive From Production (Bom) Report " + period;
    // Files 0 and 1 take the strTrnPath database and 2 to 4 the strMstPath one; AutoIsueSettings
    // has the two groups the other way round.
    for (int file = 0; file <= 1; ++file) s.DataFiles[file] = c.strTrnPath;
    for (int file = 2; file <= 4; ++file) s.DataFiles[file] = c.strMstPath;
    return s;
}

report::ReportSettings AutoIsueSettings(long aI1Id) {
    const auto& c = Ctx();
    report::ReportSettings s;
    // The second condition ties the lines to their definition; the key alone restricts only
    // AutoIsue1.
    s.SelectionFormula =
        "{AutoIsue1.AI1Id} = " + std::to_string(aI1Id) + " and {AutoIsue1.AI1Id} = {AutoIsue2.AI1Id}";
    s.Formulas[1] = "CompName= '" + c.strCompName + "'";
    s.Formulas[2] = "CompAdd1= '" + c.strCompAdd1 + "'";
    s.Formulas[3] = "CompAdd2= '" + c.strCompAdd2 + "'";
    s.Formulas[4] = "CompCity= '" + c.strCompCity + "'";
    s.Formulas[5] = "CompPin= '" + c.strCompZip + "'";
    s.Formulas[6] = "CompState= '" + c.strCompState + "'";
    s.Formulas[7] = "CompPhone='" + c.strCompPhone + "'";
    for (int file = 0; file <= 3; ++file) s.DataFiles[file] = c.strMstPath;
    for (int file = 4; file <= 5; ++file) s.DataFiles[file] = c.strTrnPath;
    return s;
}

// The left join keeps a definition whose product is not in PrdMst, so it can still be picked.
std::vector<BomListRow> AutoIsueList(const db::Connection& cnMst, int newId) {
    std::vector<BomListRow> list;
    db::Recordset rs;
    for (rs.Open(
             cnMst,
             "SELECT AutoIsue1.AI1Id, AutoIsue1.DocPref, AutoIsue1.DocNo, AutoIsue1.DocDate, PrdMst.PrdCode, "
             "PrdMst.PrdName FROM AutoIsue1 LEFT JOIN PrdMst ON PrdMst.PrdId = AutoIsue1.IsuPrdId WHERE "
             "AutoIsue1.NewId = ? ORDER BY AutoIsue1.AI1Id",
             {newId});
         !rs.Eof(); rs.MoveNext()) {
        BomListRow r{.key = static_cast<long>(rs[0].ToLong()),
                     .prefix = rs[1].ToString(),
                     .docNo = static_cast<long>(rs[2].ToLong()),
                     .prdCode = rs[4].ToString(),
                     .prdName = rs[5].ToString()};
        // Set apart from the initializer because the date may be missing; the row then keeps the
        // default date.
        if (!rs[3].value().IsMissing()) r.date = rs[3].ToDate();
        list.push_back(std::move(r));
    }
    return list;
}

}  // namespace production

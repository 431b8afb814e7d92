/*
 * Turns the lines of a saved sales bill into rows of the work table TblPrintLbl, one row per
 * label. ReadLabelLines supplies the list the user edits; BuildLabelRows takes it back, reads the
 * remaining bill and product details once, and writes the blank labels followed by the copies of
 * each ticked line. The two meet through the line key detId, so it must survive the editing
 * unchanged. The remaining functions keep the last layout used in LabelSet and prepare the
 * report's settings.
 */
#include "printing/labels/Labels.h"

#include <cmath>
#include <map>

#include "platform/base/Text.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"

namespace labels {
namespace {

// Lines and products lie in two files: read over the year file with the
// master attached, on a connection of its own.
db::Connection BillAndMaster(const db::Connection& cnTrn, const db::Connection& cnMst) {
    // An attached database belongs to the connection that attached it, so cnTrn itself stays
    // untouched. Being a separate connection, it normally sees only committed data: a bill must be
    // committed before its labels are read.
    db::Connection cn;
    cn.Open(cnTrn.Path());
    cn.Execute("ATTACH DATABASE ? AS mst", {cnMst.Path()});
    return cn;
}

std::string Text(const db::Value& v) { return v.IsMissing() ? std::string() : v.ToString(); }

// What a label of a line carries beyond the list row, read once per line.
struct LineRow {
    // The db::Value fields carry nulls and types from the bill to the work table as they are; the
    // strings below hold joined names, empty where the master has none.
    db::Value srNo, rate, disc1Rate, remarks, qty, billDate, docPref, docNo, docDate, poNo, poDate;
    std::string unit, names[5], group, mainGroup, tax;
};

std::map<long, LineRow> ReadLineRows(const db::Connection& cnTrn, const db::Connection& cnMst, long spId) {
    db::Connection cn = BillAndMaster(cnTrn, cnMst);
    db::Recordset rs;
    // The master tables are left-joined so that a line without a unit, a group or one of the five
    // name parts still gets its row, with those fields missing. Only the bill header in SP has to
    // exist.
    rs.Open(
        cn,
        "SELECT d.SPDetId, d.SrNo, d.Rate, d.Disc1Rate, d.DRemark, d.Qty, d.STax1Rate, s.BillDate, "
        "s.DocPref, "
        "s.DocNo, s.DocDate, s.PONo, s.PODate, u.UnitSName, p1.PrdName1, p2.PrdName2, p3.PrdName3, "
        "p4.PrdName4, p5.PrdName5, g.PrdGrpName, m.PrdGrpMnName FROM SPDet d JOIN SP s ON s.SPId = d.SPId "
        "LEFT JOIN mst.UnitMst u ON u.UnitId = d.UnitId LEFT JOIN mst.PrdMst p ON p.PrdId = d.PrdId "
        "LEFT JOIN mst.PrdMst1 p1 ON p1.PrdId1 = p.PrdId1 LEFT JOIN mst.PrdMst2 p2 ON p2.PrdId2 = p.PrdId2 "
        "LEFT JOIN mst.PrdMst3 p3 ON p3.PrdId3 = p.PrdId3 LEFT JOIN mst.PrdMst4 p4 ON p4.PrdId4 = p.PrdId4 "
        "LEFT JOIN mst.PrdMst5 p5 ON p5.PrdId5 = p.PrdId5 LEFT JOIN mst.PrdGrpMst g ON g.PrdGrpId = "
        "p.PrdGrpId LEFT JOIN mst.PrdGrpMn m ON m.PrdGrpMnId = g.PrdGrpMnId WHERE d.SPId = ?",
        {static_cast<long long>(spId)});
    std::map<long, LineRow> rows;
    for (; !rs.Eof(); rs.MoveNext()) {
        LineRow r;
        r.srNo = rs["SrNo"];
        r.rate = rs["Rate"];
        r.disc1Rate = rs["Disc1Rate"];
        // Cut to 50 characters; a missing remark becomes an empty text rather than a null.
        r.remarks = db::Value(std::string(kv::LeftChars(Text(rs["DRemark"]), 50)));
        r.qty = rs["Qty"];
        r.billDate = rs["BillDate"];
        r.docPref = rs["DocPref"];
        r.docNo = rs["DocNo"];
        r.docDate = rs["DocDate"];
        r.poNo = rs["PONo"];
        r.poDate = rs["PODate"];
        r.unit = Text(rs["UnitSName"]);
        for (int k = 0; k < 5; ++k) r.names[k] = Text(rs["PrdName" + std::to_string(k + 1)]);
        r.group = Text(rs["PrdGrpName"]);
        r.mainGroup = Text(rs["PrdGrpMnName"]);
        r.tax = LabelTax(rs["STax1Rate"].ToDouble());
        rows.emplace(static_cast<long>(rs["SPDetId"].ToLong()), std::move(r));
    }
    return rows;
}

// The columns stand in the same order as the values list in BuildLabelRows, so a column added here
// needs its value at the same position there.
constexpr const char* kInsert =
    "INSERT INTO TblPrintLbl (PrintId, PrdId, RetlCode, MRPRate, DiscRate, WSQty, WSRate, Remarks, CompName, "
    "CompAdd, CompPhone, Tax, SrNo, BillNo, BillDate, DocPref, DocNo, DocDate, PONo, PODate, Qty, UnitName, "
    "PrdName1, PrdName2, PrdName3, PrdName4, PrdName5, PrdGrpName, PrdMnName) VALUES (?, ?, ?, ?, ?, ?, ?, "
    "?, "
    "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";

}  // namespace

std::vector<LabelLine> ReadLabelLines(const db::Connection& cnTrn, const db::Connection& cnMst, long spId) {
    db::Connection cn = BillAndMaster(cnTrn, cnMst);
    db::Recordset rs;
    // SPDetId settles the order of lines that share a SrNo. The left join keeps a line whose
    // product is not in the master, with an empty name.
    rs.Open(cn,
            "SELECT d.Qty, p.PrdName, d.PrdId, d.SPDetId, d.RetlCode, d.Qty4, d.Rate FROM SPDet d "
            "LEFT JOIN mst.PrdMst p ON p.PrdId = d.PrdId WHERE d.SPId = ? ORDER BY d.SrNo, d.SPDetId",
            {static_cast<long long>(spId)});
    std::vector<LabelLine> lines;
    for (; !rs.Eof(); rs.MoveNext())
        lines.push_back({.count = Text(rs["Qty"]),
                         .prdName = Text(rs["PrdName"]),
                         .prdId = static_cast<long>(rs["PrdId"].ToLong()),
                         .detId = static_cast<long>(rs["SPDetId"].ToLong()),
                         .retlCode = Text(rs["RetlCode"]),
                         .wsQty = Text(rs["Qty4"]),
                         .wsRate = Text(rs["Rate"])});
    return lines;
}

// Halves go to the even neighbour: "2.5" gives 2, "3.5" gives 4 and "0.5" gives 0. Negative
// numbers, and those of 1e9 and above, also give 0, which keeps the cast to long in range.
long LabelCount(std::string_view text) {
    const double n = std::nearbyint(kv::Val(text));  // halves to the even number
    return n > 0 && n < 1e9 ? static_cast<long>(n) : 0;
}

std::string LabelTax(double vatRate) {
    // A line carries VAT when it has a VAT rate.
    std::string tax = vatRate != 0 ? "VAT " : "";
    // The blank is added in both cases, so a text with VAT has two blanks before the rate and one
    // without VAT begins with a blank.
    tax += " " + db::Value(vatRate).ToString() + "%";
    return std::string(kv::LeftChars(tax, 15));
}

long BuildLabelRows(db::Connection& cnWork, const db::Connection& cnTrn, const db::Connection& cnMst,
                    const LabelPrint& p, const std::function<void(int)>& progress) {
    long spId = 0;
    // The bill of the lines: read once for all of them.
    std::map<long, LineRow> rows;
    if (!p.lines.empty()) {
        // The bill is found through the first line alone, so the lines of one print must belong to
        // one bill; a line of another bill has no entry in rows and is passed over below. Without
        // lines only blank labels are written.
        spId = static_cast<long>(
            db::QueryValue(cnTrn, "SELECT SPId FROM SPDet WHERE SPDetId = ?", {p.lines.front().detId})
                .ToLong());
        rows = ReadLineRows(cnTrn, cnMst, spId);
    }
    const LabelHeading& h = p.heading;
    const std::string compName(kv::LeftChars(h.compName, 100));
    const std::string compAdd(kv::LeftChars(h.compAdd1 + " " + h.compAdd2 + " " + h.compCity, 100));
    const std::string compPhone(kv::LeftChars(h.compPhone + " " + h.compExtra2, 50));

    // Begun after the bill has been read, so a failing read never touches the work table. The
    // delete lies inside it too, which is why an error further down brings the previous rows back.
    db::Transaction t(cnWork);
    cnWork.Execute("DELETE FROM TblPrintLbl");
    long printId = 0;
    const db::Value none;
    // Blank labels take the first numbers and the lines carry on from there: 2 blanks and a line
    // with count 3 give PrintId 1 and 2, then 3 to 5, and the function returns 5.
    for (long n = LabelCount(p.blanks); n > 0; --n)
        cnWork.Execute(
            "INSERT INTO TblPrintLbl (PrintId, PrdId, RetlCode, MRPRate, DiscRate) VALUES (?, 0, '0', 0, 0)",
            {++printId});
    int done = 0;
    for (const LabelLine& line : p.lines) {
        const long count = line.ticked ? LabelCount(line.count) : 0;
        const auto found = rows.find(line.detId);
        if (count > 0 && found != rows.end()) {
            const LineRow& r = found->second;
            // Built once per line, as its copies differ only in PrintId; the 0 in front is a
            // placeholder overwritten for each copy. The bill's rate goes to MRPRate, while WSQty
            // and WSRate come from the list row.
            db::Params values = {0,
                                 static_cast<long long>(line.prdId),
                                 std::string(kv::LeftChars(line.retlCode, 20)),
                                 r.rate,
                                 r.disc1Rate,
                                 line.wsQty,
                                 line.wsRate,
                                 r.remarks,
                                 compName,
                                 compAdd,
                                 compPhone,
                                 r.tax,
                                 r.srNo,
                                 p.billNo,
                                 r.billDate,
                                 r.docPref,
                                 r.docNo,
                                 r.docDate,
                                 r.poNo,
                                 r.poDate,
                                 r.qty,
                                 r.unit,
                                 r.names[0],
                                 r.names[1],
                                 r.names[2],
                                 r.names[3],
                                 r.names[4],
                                 r.group,
                                 r.mainGroup};
            for (long k = 0; k < count; ++k) {
                values[0] = db::Value(static_cast<long long>(++printId));
                cnWork.Execute(kInsert, values);
            }
        }
        // Reported for unticked and skipped lines as well, and before the commit.
        if (progress) progress(++done);
    }
    t.Commit();
    return printId;
}

void ClearLabelRows(db::Connection& cnWork) {
    db::Transaction t(cnWork);
    cnWork.Execute("DELETE FROM TblPrintLbl");
    t.Commit();
}

// Built on the first call and kept for the program's run, so the reference stays valid. The codes
// are stored in LabelSet: renumbering them would change what a stored code means, and a new one
// needs the upper bound in RememberedLayout raised.
const std::vector<LabelLayout>& LabelLayouts() {
    static const std::vector<LabelLayout> layouts = {
        {1, "&Normal (3 X 10)", "RptPrdLbl310.rpt"},   {2, "Nor&mal (3 X 12)", "RptPrdLbl.rpt"},
        {3, "&Lasor (3 X 7)", "RptPrdLblLsr.rpt"},     {4, "&Thermal Printer", "RptPrdLblThrml.rpt"},
        {5, "&Lasor (5 X 13)", "RptPrdLblLsr513.rpt"}, {6, "&Lasor (5 X 13) - II", "RptPrdLblLsr5132.rpt"},
        {7, "5 X 13 WS Rate", "RptLbl513WSRate.rpt"},
    };
    return layouts;
}

int RememberedLayout(const db::Connection& cnSet, int newId) {
    const long code =
        db::QueryValue(cnSet, "SELECT PrintSet FROM LabelSet WHERE NewID = ? LIMIT 1", {newId}).ToLong();
    // A stored code outside the list, such as 9, counts as no remembered layout.
    return code >= 1 && code <= 7 ? static_cast<int>(code) : 0;
}

// A code of 0 or less changes only the company and keeps the PrintSet already stored, unless the
// table is empty, when the code is inserted as given. The updates have no WHERE clause because
// they rely on there being a single row.
void RememberLayout(db::Connection& cnSet, int newId, int code) {
    db::Transaction t(cnSet);
    // The table keeps one row: the last print's company and layout.
    if (db::QueryValue(cnSet, "SELECT COUNT(*) FROM LabelSet").ToLong() == 0)
        cnSet.Execute("INSERT INTO LabelSet (NewID, PrintSet) VALUES (?, ?)", {newId, code});
    else if (code > 0)
        cnSet.Execute("UPDATE LabelSet SET NewID = ?, PrintSet = ?", {newId, code});
    else
        cnSet.Execute("UPDATE LabelSet SET NewID = ?", {newId});
    t.Commit();
}

report::ReportSettings LabelSettings(const std::string& compName, const std::string& mstPath,
                                     const std::string& workPath) {
    report::ReportSettings s;
    s.Formulas[0] = "CompName = '" + compName + "'";
    // The position matters: the master file comes first and the work file with the label rows
    // second.
    s.DataFiles[0] = mstPath;
    s.DataFiles[1] = workPath;
    return s;
}

}  // namespace labels

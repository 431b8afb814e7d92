/*
 * Makes the stock documents that follow from a sales bill: the production issue, the production
 * receipt and the automatic issue. Each maker collects lines from the bill and hands them to
 * Write, which passes them on with the bill's source data and its stored key for that kind.
 * MakeProductionDocs runs them in order, after looking up the existing keys of a saved bill. The
 * automatic issue definitions are read beforehand by ReadAutoIssueDefinitions and passed in.
 */
#include "sales/ProductionDocs.h"

#include <map>
#include <set>
#include <span>
#include <tuple>
#include <vector>

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "rules/SqlList.h"

namespace sales {

namespace {

using document::AutoLine;

std::string Day(const kv::Date& d) { return d.DateOnly().ToIso(); }

// The bill line as the line an automatic document makes of it.
AutoLine Made(const SalesLine& l) {
    // The serial number and remark go along, so a document line can be matched to the bill line it
    // came from.
    return {.srNo = l.srNo,
            .prdId = l.prdId,
            .qty = l.qty,
            .unitId = l.unitId,
            .rate = l.rate,
            .remark = l.remark};
}

document::AutoSource Source(const SalesBill& bill) {
    return {.kind = bill.head.docId,
            .key = bill.head.key,
            .isNew = bill.head.isNew,
            .date = bill.head.docDate,
            .partyId = bill.head.partyId,
            .partyGroupId = bill.partyGroupId,
            .remark = bill.remark};
}

// The issues charge production's account (group 6, account 2); the receipt none.
void Write(db::Connection& cnTrn, const document::DocScope& scope, SalesBill& bill, int kind,
           const std::vector<AutoLine>& lines, document::WhenGone gone) {
    const document::AutoHeader head = kind == kProdReceipt
                                          ? document::AutoHeader{.kind = kind}
                                          : document::AutoHeader{.kind = kind, .grp2Id = 6, .act2Id = 2};
    document::WriteAutoDoc(cnTrn, scope, Source(bill), head, lines, {.gone = gone}, bill.keys.Auto(kind));
}

}  // namespace

void MakeProdIssue(db::Connection& cnTrn, const db::Connection& cnMst, const document::DocScope& scope,
                   SalesBill& bill) {
    // The inputs of all the bill lines gather in one list and become one document.
    std::vector<AutoLine> lines;
    for (const SalesLine& l : bill.lines)
        document::AppendBomInputs(cnMst, scope, bill.head.docDate, Made(l), lines);
    Write(cnTrn, scope, bill, kProdIssue, lines, document::WhenGone::MakeNew);
}

// One receipt line per bill line, unchanged. Unlike the two issues it is written with Refuse
// instead of MakeNew.
void MakeProdReceipt(db::Connection& cnTrn, const document::DocScope& scope, SalesBill& bill, int kind) {
    std::vector<AutoLine> lines;
    for (const SalesLine& l : bill.lines) lines.push_back(Made(l));
    Write(cnTrn, scope, bill, kind, lines, document::WhenGone::Refuse);
}

AutoIssueDefinitions ReadAutoIssueDefinitions(const db::Connection& cnMst, const document::DocScope& scope,
                                              const SalesBill& bill) {
    AutoIssueDefinitions out;
    if (bill.IsProforma()) return out;
    // A product sold on several lines is asked for once.
    std::set<long> sold;
    for (const SalesLine& l : bill.lines) sold.insert(l.prdId);
    if (sold.empty()) return out;
    // Every definition in force on the bill's day that names a product sold,
    // with all its lines, in one read; each product then takes the latest.
    std::string sql =
        "SELECT AutoIsue1.AI1Id, substr(AutoIsue1.DocDate, 1, 10), AutoIsue1.IsuQty, AutoIsue2.AI2PrdId, "
        "AutoIsue2.AI2Qty, AutoIsue2.AI2UnitId, AutoIsue2.Rate FROM AutoIsue1 INNER JOIN AutoIsue2 ON "
        "AutoIsue2.AI1Id = AutoIsue1.AI1Id WHERE AutoIsue1.NewId = ? AND AutoIsue1.LocId = ? AND "
        "substr(AutoIsue1.DocDate, 1, 10) <= ? AND AutoIsue1.AI1Id IN (SELECT AI1Id FROM AutoIsue2 WHERE 1 = "
        "1";
    // The placeholders are filled by position: these three come first in the statement, so they
    // must be in place before AddInList appends the product keys.
    db::Params params{scope.newId, scope.locId, Day(bill.head.docDate)};
    const std::vector<long> products(sold.begin(), sold.end());
    AddInList(sql, params, "AI2PrdId", std::span<const long>(products));
    // Closes the subselect that AddInList has just extended. The subselect only picks the
    // definitions; the outer query returns all their lines, including products that are not on the
    // bill.
    sql += ") ORDER BY AutoIsue1.AI1Id, AutoIsue2.SrNo, AutoIsue2.AI2Id";
    struct Read {
        std::string day;
        AutoIssueDefinition def;
    };
    // Complete before the choice below starts, since latest keeps pointers into it.
    std::map<long, Read> read;
    db::Recordset rs;
    for (rs.Open(cnMst, sql, params); !rs.Eof(); rs.MoveNext()) {
        const long key = static_cast<long>(rs[0].ToLong());
        // The join repeats the header on each line's row, so the day and quantity are simply set
        // again while the lines add up.
        Read& r = read[key];
        r.day = rs[1].ToString();
        r.def.key = key;
        r.def.per = rs[2].ToDouble();
        r.def.lines.push_back({.prdId = static_cast<long>(rs[3].ToLong()),
                               .qty = rs[4].ToDouble(),
                               .unitId = static_cast<long>(rs[5].ToLong()),
                               .rate = rs[6].ToDouble()});
    }
    // The latest by day, then by key, as the definitions have always been chosen.
    std::map<long, const Read*> latest;
    for (const auto& [key, r] : read)
        for (const AutoLine& l : r.def.lines) {
            // Lines for products not sold are no candidates. A definition that names several sold
            // products competes for each of them separately.
            if (!sold.count(l.prdId)) continue;
            const Read*& best = latest[l.prdId];
            // The later day wins whatever the keys; on the same day keys 5 and 9 give 9. The days
            // are ISO text, so comparing them as strings is enough.
            if (!best || std::tie(r.day, r.def.key) > std::tie(best->day, best->def.key)) best = &r;
        }
    // Copies the definitions out, as the pointers end with this function. One definition may be
    // entered under several products.
    for (const auto& [prd, r] : latest) out.emplace(prd, r->def);
    return out;
}

void MakeAutoIssue(db::Connection& cnTrn, const document::DocScope& scope, SalesBill& bill,
                   const AutoIssueDefinitions& definitions) {
    std::vector<AutoLine> lines;
    for (const SalesLine& l : bill.lines) {
        const AutoLine made = Made(l);
        const auto def = definitions.find(made.prdId);
        if (def == definitions.end()) continue;
        // Checked before the division and before Write, so no automatic issue is written in this
        // case. When called from MakeProductionDocs, the production issue and receipt may already
        // have been written on the same connection.
        if (def->second.per == 0)
            throw ZeroDefinitionQty("The automatic issue definition " + std::to_string(def->second.key) +
                                    " has no quantity to scale its lines by.");
        // Works on a copy, so the definition stays unscaled for the next bill line with the
        // product. With a definition per 10 that issues 4, a bill line of 5 issues 5 x 4 / 10 = 2.
        for (AutoLine d : def->second.lines) {
            d.srNo = made.srNo;
            d.qty = made.qty * d.qty / def->second.per;
            d.remark = made.remark;
            lines.push_back(d);
        }
    }
    Write(cnTrn, scope, bill, kAutoIssue, lines, document::WhenGone::MakeNew);
}

void MakeProductionDocs(db::Connection& cnTrn, const db::Connection& cnMst, const document::DocScope& scope,
                        SalesBill& bill, const AutoIssueDefinitions& definitions) {
    if (bill.IsProforma()) return;
    // Must come before the makers, which pass these keys to Write. All three kinds are looked up,
    // whatever the production mode.
    if (!bill.head.isNew)
        for (int kind : {kProdReceipt, kProdIssue, kAutoIssue})
            bill.keys.Auto(kind) = document::FindAutoDoc(cnTrn, bill.head.docId, bill.head.key, kind);
    if (bill.productionMode == "2" || bill.productionMode == "3") MakeProdIssue(cnTrn, cnMst, scope, bill);
    if (bill.productionMode == "3") MakeProdReceipt(cnTrn, scope, bill, kProdReceipt);
    // Runs in every production mode. Write is called even if no line has a definition, then with
    // an empty list.
    MakeAutoIssue(cnTrn, scope, bill, definitions);
}

}  // namespace sales

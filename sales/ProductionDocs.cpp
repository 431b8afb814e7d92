#include "sales/ProductionDocs.h"

#include <optional>
#include <vector>

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

namespace sales {

namespace {

using document::AutoLine;

std::string Day(const kv::Date& d) { return d.DateOnly().ToIso(); }

// The bill line as the line an automatic document makes of it.
AutoLine Made(const SalesLine& l) {
    return {.srNo = l.srNo,
            .prdId = l.prdId,
            .qty = l.qty,
            .unitId = l.unitId,
            .rate = l.rate,
            .remark = l.remark};
}

// The latest automatic issue definition of the company and location dated on
// or before the bill that has a line for the product: its issue quantity and lines.
struct Definition {
    long key = 0;
    double per = 0;
    std::vector<AutoLine> lines;
};
std::optional<Definition> AutoIssueDefinition(const db::Connection& cnMst, const document::DocScope& scope,
                                              long prdId, const kv::Date& day) {
    const long key =
        db::QueryKey(cnMst,
                     "SELECT AutoIsue1.AI1Id FROM AutoIsue1 INNER JOIN AutoIsue2 ON AutoIsue2.AI1Id = "
                     "AutoIsue1.AI1Id WHERE "
                     "AutoIsue1.NewId = ? AND AutoIsue1.LocId = ? AND AutoIsue2.AI2PrdId = ? AND "
                     "substr(AutoIsue1.DocDate, 1, 10) <= ? ORDER BY substr(AutoIsue1.DocDate, 1, 10) DESC, "
                     "AutoIsue1.AI1Id "
                     "DESC LIMIT 1",
                     {scope.newId, scope.locId, prdId, Day(day)});
    if (key <= 0) return std::nullopt;
    Definition d{.key = key};
    db::Recordset rs;
    for (rs.Open(cnMst,
                 "SELECT AutoIsue2.AI2PrdId, AutoIsue2.AI2Qty, AutoIsue2.AI2UnitId, AutoIsue2.Rate, "
                 "AutoIsue1.IsuQty FROM AutoIsue1 INNER JOIN AutoIsue2 ON AutoIsue2.AI1Id = AutoIsue1.AI1Id "
                 "WHERE AutoIsue1.AI1Id = ? ORDER BY AutoIsue2.SrNo, AutoIsue2.AI2Id",
                 {key});
         !rs.Eof(); rs.MoveNext()) {
        d.per = rs[4].ToDouble();
        d.lines.push_back({.prdId = static_cast<long>(rs[0].ToLong()),
                           .qty = rs[1].ToDouble(),
                           .unitId = static_cast<long>(rs[2].ToLong()),
                           .rate = rs[3].ToDouble()});
    }
    return d;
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
    std::vector<AutoLine> lines;
    for (const SalesLine& l : bill.lines)
        document::AppendBomInputs(cnMst, scope, bill.head.docDate, Made(l), lines);
    Write(cnTrn, scope, bill, kProdIssue, lines, document::WhenGone::MakeNew);
}

void MakeProdReceipt(db::Connection& cnTrn, const document::DocScope& scope, SalesBill& bill, int kind) {
    std::vector<AutoLine> lines;
    for (const SalesLine& l : bill.lines) lines.push_back(Made(l));
    Write(cnTrn, scope, bill, kind, lines, document::WhenGone::Refuse);
}

void MakeAutoIssue(db::Connection& cnTrn, const db::Connection& cnMst, const document::DocScope& scope,
                   SalesBill& bill) {
    std::vector<AutoLine> lines;
    for (const SalesLine& l : bill.lines) {
        const AutoLine made = Made(l);
        const auto def = AutoIssueDefinition(cnMst, scope, made.prdId, bill.head.docDate);
        if (!def) continue;
        if (def->per == 0)
            throw ZeroDefinitionQty("The automatic issue definition " + std::to_string(def->key) +
                                    " has no quantity to scale its lines by.");
        for (AutoLine d : def->lines) {
            d.srNo = made.srNo;
            d.qty = made.qty * d.qty / def->per;
            d.remark = made.remark;
            lines.push_back(d);
        }
    }
    Write(cnTrn, scope, bill, kAutoIssue, lines, document::WhenGone::MakeNew);
}

void MakeProductionDocs(db::Connection& cnTrn, const db::Connection& cnMst, const document::DocScope& scope,
                        SalesBill& bill) {
    if (bill.IsProforma()) return;
    if (!bill.head.isNew)
        for (int kind : {kProdReceipt, kProdIssue, kAutoIssue})
            bill.keys.Auto(kind) = document::FindAutoDoc(cnTrn, bill.head.docId, bill.head.key, kind);
    if (bill.productionMode == "2" || bill.productionMode == "3") MakeProdIssue(cnTrn, cnMst, scope, bill);
    if (bill.productionMode == "3") MakeProdReceipt(cnTrn, scope, bill, kProdReceipt);
    MakeAutoIssue(cnTrn, cnMst, scope, bill);
}

}  // namespace sales

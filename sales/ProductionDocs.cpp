#include "sales/ProductionDocs.h"

#include <optional>
#include <type_traits>
#include <vector>

#include "docs/PostedRows.h"
#include "platform/db/Connection.h"
#include "platform/db/Keys.h"
#include "platform/db/Recordset.h"
#include "rules/Boms.h"
#include "rules/rows/DocumentRows.h"
#include "rules/rows/Rows.h"
#include "rules/rows/StockRows.h"
#include "sales/BillLoad.h"

namespace sales {

namespace {

using rows::NewKey;

std::string Day(const kv::Date& d) { return d.DateOnly().ToIso(); }

// One line of an automatic document.
struct AutoLine {
    int srNo = 0;
    long prdId = 0;
    double qty = 0;
    long unitId = 0;
    double rate = 0;
    std::string remark;
};

// A definition's lines for the quantity `per` of the product it makes.
struct Definition {
    long key = 0;
    double per = 0;
    struct Line {
        long prdId = 0;
        double qty = 0;
        long unitId = 0;
        double rate = 0;
    };
    std::vector<Line> lines;
};

// The latest automatic issue definition of the company and location dated on
// or before the bill that has a line for the product.
std::optional<Definition> AutoIssueDefinition(const db::Connection& cnMst, const docs::DocScope& scope,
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
        d.lines.push_back({static_cast<long>(rs[0].ToLong()), rs[1].ToDouble(),
                           static_cast<long>(rs[2].ToLong()), rs[3].ToDouble()});
    }
    return d;
}

std::optional<Definition> BomDefinition(const db::Connection& cnMst, const docs::DocScope& scope, long prdId,
                                        const kv::Date& day) {
    auto bom = boms::BomInForce(cnMst, scope.newId, scope.locId, prdId, day);
    if (!bom) return std::nullopt;
    Definition d{.key = bom->head.BOM1Id, .per = bom->head.OpQty};
    for (const rows::BOM2& in : bom->inputs) d.lines.push_back({in.IPPrdId, in.IPQty, in.IPUnitId, in.Rate});
    return d;
}

using FindDefinition = std::optional<Definition> (*)(const db::Connection&, const docs::DocScope&, long,
                                                     const kv::Date&);

// The lines a definition gives each bill line, scaled by the bill's quantity.
std::vector<AutoLine> DefinedLines(const db::Connection& cnMst, const docs::DocScope& scope,
                                   const SalesBill& bill, FindDefinition find, const char* what) {
    std::vector<AutoLine> out;
    for (const SalesLine& l : bill.lines) {
        const auto def = find(cnMst, scope, l.Key(col::kPrdId), bill.head.docDate);
        if (!def) continue;
        for (const Definition::Line& d : def->lines) {
            if (def->per == 0)
                throw ZeroDefinitionQty("The " + std::string(what) + " " + std::to_string(def->key) +
                                        " has no quantity to scale its lines by.");
            out.push_back({.srNo = static_cast<int>(l.Num(col::kSrNo)),
                           .prdId = d.prdId,
                           .qty = l.Num(col::kQty) * d.qty / def->per,
                           .unitId = d.unitId,
                           .rate = d.rate,
                           .remark = l.Text(col::kRemark)});
        }
    }
    return out;
}

std::vector<AutoLine> BillLines(const SalesBill& bill) {
    std::vector<AutoLine> out;
    for (const SalesLine& l : bill.lines)
        out.push_back({.srNo = static_cast<int>(l.Num(col::kSrNo)),
                       .prdId = l.Key(col::kPrdId),
                       .qty = l.Num(col::kQty),
                       .unitId = l.Key(col::kUnitId),
                       .rate = l.Num(col::kRate),
                       .remark = l.Text(col::kRemark)});
    return out;
}

using rows::Put;

// Removes the document's rows, keeping its cross-references and its tie.
void DropDocument(db::Connection& cnTrn, const AutoDocKeys& k) {
    if (k.spId > 0) {
        rows::DeleteOf<rows::SPDet>(cnTrn, k.spId);
        rows::Delete<rows::SP>(cnTrn, k.spId);
    }
    if (k.sf1Id > 0) {
        rows::DeleteOf<rows::SF2>(cnTrn, k.sf1Id);
        rows::Delete<rows::SF1>(cnTrn, k.sf1Id);
    }
    if (k.psf1Id > 0) {
        rows::DeleteOf<rows::PSF2>(cnTrn, k.psf1Id);
        rows::Delete<rows::PSF1>(cnTrn, k.psf1Id);
    }
}

// Writes the document of that kind with those lines under the held keys.
// refuseGone: a tie naming a header that is gone refuses the save.
void WriteDocument(db::Connection& cnTrn, const docs::DocScope& scope, SalesBill& bill, int kind,
                   const std::vector<AutoLine>& lines, bool refuseGone) {
    AutoDocKeys& k = bill.keys.Auto(kind);
    if (bill.head.isNew) k = {};
    if (lines.empty()) {
        DropDocument(cnTrn, k);
        return;
    }
    std::optional<rows::SP> held;
    if (k.spId > 0) held = rows::Load<rows::SP>(cnTrn, k.spId);
    if (!held && refuseGone && k.systemId > 0) throw docs::DocumentGone();
    // Every column but the key, prefix and number is written afresh.
    rows::SP sp;
    if (held) {
        sp.SPId = held->SPId, sp.DocPref = held->DocPref, sp.DocNo = held->DocNo;
    } else {
        sp.SPId = NewKey<rows::SP>(cnTrn);
        sp.DocPref = kAutoPrefix;
        sp.DocNo = NextAutoNo(cnTrn, scope.newId, scope.oldId, kind);
    }
    sp.NewID = scope.newId;
    sp.OldId = scope.oldId;
    sp.LocId = scope.locId;
    sp.DocId = kind;
    sp.DocDate = bill.head.docDate;
    sp.Grp1Id = bill.partyGroupId;
    sp.Act1Id = bill.head.partyId;
    if (kind != kProdReceipt) sp.Grp2Id = 6, sp.Act2Id = 2;
    sp.DCDate = sp.PODate = sp.DispDocDate = sp.BillDate = sp.IssDate = sp.RemvDate = sp.LRDate =
        scope.today.DateOnly();
    sp.IssTime = sp.RemvTime = "00:00";
    sp.DocRmk = bill.remark;
    sp.UpStk = "1";
    sp.UserId = scope.userId;
    sp.Ext1 = sp.Ext3 = " ";
    Put(cnTrn, sp, held.has_value());
    k.spId = sp.SPId;

    const auto header = [&](auto row, long& key) {
        using Row = decltype(row);
        std::optional<Row> was;
        if (key > 0) was = rows::Load<Row>(cnTrn, key);
        if (was) {
            row = *was;
        } else {
            key = NewKey<Row>(cnTrn);
            row = Row{};
            if constexpr (std::is_same_v<Row, rows::SF1>)
                row.SF1Id = key;
            else
                row.PSF1Id = key;
            row.DocPrefix = kAutoPrefix;
            row.DocNo = sp.DocNo;
        }
        row.NewID = scope.newId;
        row.OldId = scope.oldId;
        row.LocId = scope.locId;
        row.SManId = 0;
        row.GdnId = 0;
        row.DocId = kind;
        row.DocDate = bill.head.docDate;
        row.PartyId = bill.head.partyId;
        row.SttsId = "1";
        row.LinkId = 0;
        row.UserId = scope.userId;
        row.CostId = 0;
        Put(cnTrn, row, was.has_value());
    };
    header(rows::SF1{}, k.sf1Id);
    header(rows::PSF1{}, k.psf1Id);

    rows::DeleteOf<rows::SPDet>(cnTrn, k.spId);
    rows::DeleteOf<rows::SF2>(cnTrn, k.sf1Id);
    rows::DeleteOf<rows::PSF2>(cnTrn, k.psf1Id);
    const long n = static_cast<long>(lines.size());
    long detKey = rows::NewKeys<rows::SPDet>(cnTrn, n), stockKey = rows::NewKeys<rows::SF2>(cnTrn, n),
         wipKey = rows::NewKeys<rows::PSF2>(cnTrn, n);
    for (const AutoLine& l : lines) {
        rows::SPDet d;
        d.SPDetId = detKey++;
        d.SPId = k.spId;
        d.SrNo = l.srNo;
        d.PrdId = l.prdId;
        d.Qty = l.qty;
        d.UnitId = l.unitId;
        d.Rate = l.rate;
        d.PrdExt3 = l.remark;
        rows::Insert(cnTrn, d);
        rows::Insert(cnTrn, rows::SF2{.SF2Id = stockKey++,
                                      .SF1Id = k.sf1Id,
                                      .SrNo = l.srNo,
                                      .PrdId = l.prdId,
                                      .Qty = l.qty,
                                      .UnitId = l.unitId,
                                      .Rate = l.rate});
        rows::Insert(cnTrn, rows::PSF2{.PSF2Id = wipKey++,
                                       .PSF1Id = k.psf1Id,
                                       .SrNo = l.srNo,
                                       .PrdId = l.prdId,
                                       .Qty = l.qty,
                                       .UnitId = l.unitId,
                                       .Rate = l.rate});
    }
    k.mdlStockId = docs::WriteCrossRef(cnTrn, k.mdlStockId, k.spId, bill.head.docDate, 2, k.sf1Id);
    k.mdlWipId = docs::WriteCrossRef(cnTrn, k.mdlWipId, k.spId, bill.head.docDate, 3, k.psf1Id);
    k.systemId = docs::WriteAutoDocLink(cnTrn, bill.head.key, bill.head.docId, kind, k.spId);
}

}  // namespace

long NextAutoNo(const db::Connection& cnTrn, int newId, int oldId, int kind) {
    db::Recordset rs;
    rs.Open(cnTrn,
            "SELECT COALESCE(MAX(DocNo), 0) FROM SP WHERE NewID = ? AND OldId = ? AND DocId = ? AND "
            "upper(trim(DocPref)) = upper(?)",
            {newId, oldId, kind, std::string(kAutoPrefix)});
    return static_cast<long>(rs[0].ToLong()) + 1;
}

void MakeProdIssue(db::Connection& cnTrn, const db::Connection& cnMst, const docs::DocScope& scope,
                   SalesBill& bill) {
    WriteDocument(cnTrn, scope, bill, kProdIssue,
                  DefinedLines(cnMst, scope, bill, BomDefinition, "bill of material"), false);
}

void MakeProdReceipt(db::Connection& cnTrn, const docs::DocScope& scope, SalesBill& bill, int kind) {
    WriteDocument(cnTrn, scope, bill, kind, BillLines(bill), true);
}

void MakeAutoIssue(db::Connection& cnTrn, const db::Connection& cnMst, const docs::DocScope& scope,
                   SalesBill& bill) {
    WriteDocument(cnTrn, scope, bill, kAutoIssue,
                  DefinedLines(cnMst, scope, bill, AutoIssueDefinition, "automatic issue definition"), false);
}

void MakeProductionDocs(db::Connection& cnTrn, const db::Connection& cnMst, const docs::DocScope& scope,
                        SalesBill& bill) {
    if (bill.IsProforma()) return;
    if (!bill.head.isNew)
        for (int kind : {kProdReceipt, kProdIssue, kAutoIssue})
            bill.keys.Auto(kind) = FindAutoDoc(cnTrn, bill, kind);
    if (bill.productionMode == "2" || bill.productionMode == "3") MakeProdIssue(cnTrn, cnMst, scope, bill);
    if (bill.productionMode == "3") MakeProdReceipt(cnTrn, scope, bill, kProdReceipt);
    MakeAutoIssue(cnTrn, cnMst, scope, bill);
}

}  // namespace sales

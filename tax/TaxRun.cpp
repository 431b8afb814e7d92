#include "tax/TaxRun.h"

#include <set>

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "rules/TaxType.h"

namespace tax {
namespace {

constexpr int kSalesAll[] = {2,   5,   7,   14,  87,  93,  108, 110, 112, 114, 116, 118, 120,
                             122, 124, 135, 141, 142, 146, 148, 162, 163, 165, 186, 210, 224};
constexpr int kPurchaseAll[] = {1,   6,   8,   13,  86,  92,  107, 109, 111, 113,
                                115, 117, 119, 121, 123, 134, 150, 151, 170, 225};
constexpr int kSalesReturn[] = {11, 80, 90, 96, 142};
constexpr int kPurchaseReturn[] = {12, 81, 91, 97};
constexpr int kCashMemo[] = {5};
constexpr int kPurchaseManufacturing[] = {225};
constexpr int kSalesManufacturing[] = {224};
constexpr int kExciseSale[] = {165};
constexpr int kPurchaseInvoice = 170;

std::string KindList(std::span<const int> kinds) {
    std::string list;
    for (const int k : kinds) list += (list.empty() ? "" : ", ") + std::to_string(k);
    return list;
}

double Num(const db::Recordset& rs, int field) {
    const db::Value v = rs.Get(field);
    return v.IsMissing() ? 0 : v.ToDouble();
}

}  // namespace

std::span<const int> OptionKinds(int option) {
    switch (option) {
        case 2:
            return kPurchaseAll;
        case 3:
            return kSalesReturn;
        case 4:
            return kPurchaseReturn;
        case 5:
            return kCashMemo;
        case 6:
            return kPurchaseManufacturing;
        case 7:
            return kSalesManufacturing;
        default:
            return kSalesAll;
    }
}

const char* OptionName(int option) {
    static const char* const names[] = {"Sales All",          "Purchase All", "Sales Return",
                                        "Purchase Return",    "Cash Memo",    "Purchase Manufacturing",
                                        "Sales Manufacturing"};
    return option >= 1 && option <= kOptionCount ? names[option - 1] : names[0];
}

std::vector<TaxLine> GetQry(const db::Connection& cn, const TaxCriteria& c, int newId, int oldId,
                            bool byBillDate) {
    // The RG-1 report of the sales is the excise invoices' alone.
    const std::span<const int> kinds =
        c.rg1 && c.option == 1 ? std::span<const int>(kExciseSale) : OptionKinds(c.option);
    std::string sql =
        "SELECT S.SPId AS SpId, S.DocId AS DocId, S.DocDate AS DocDate, S.DocPref AS DocPref, S.DocNo AS "
        "DocNo, "
        "S.BillNo AS BillNo, S.BillDate AS BillDate, S.Act1Id AS Act1Id, S.Act2Id AS Act2Id, "
        "S.TOTVal AS TOTVal, S.AddOthVal AS AddOthVal, S.TransIns AS TransIns, S.DiscVal AS DiscVal, "
        "S.LessOthVal AS LessOthVal, S.RoundUp AS RoundUp, S.SurVal AS SurVal, "
        "D.SrNo AS SrNo, D.PrdId AS PrdId, D.Qty AS Qty, D.Qty3 AS Qty3, D.Rate AS Rate, D.Disc1Val AS "
        "Disc1Val, "
        "D.Disc2Val AS Disc2Val, D.EDRate AS EDRate, D.EDVal AS EDVal, D.ECessVal AS ECessVal, "
        "D.HECessVal AS HECessVal, D.STax1Rate AS STax1Rate, D.STax1Val AS STax1Val, D.Add1Val AS Add1Val, "
        "D.PackChrgVal AS LinePackChrgVal, D.PrdExt5 AS PrdExt5 "
        "FROM SP AS S INNER JOIN SPDet AS D ON S.SPId = D.SPId "
        "WHERE S.NewID = ? AND S.OldId = ? AND S.DocId IN (" +
        KindList(kinds) + ")";
    // Purchase All in the bill-wise view goes by the party's bill date.
    const char* const dated = byBillDate && c.option == 2 ? "S.BillDate" : "S.DocDate";
    sql += std::string(" AND ") + dated + " >= ? AND " + dated + " < ?";
    // Dates by the day: a stored time of day still falls on its date.
    db::Params params = {newId, oldId, c.from.DateOnly().ToIso(), c.to.DateOnly().AddDays(1).ToIso()};
    if (c.custom && c.rate >= 0) {
        sql += " AND D.STax1Rate = ?";
        params.push_back(c.rate);
    }
    sql += std::string(" ORDER BY ") + dated + ", S.SPId, D.SrNo, D.SPDetId";
    db::Recordset rs;
    rs.Open(cn, sql, params);
    // The amounts, each read as 0 when it holds none.
    struct Amount {
        const char* field;
        double TaxLine::*value;
    };
    static const Amount kAmounts[] = {{"TOTVal", &TaxLine::totVal},
                                      {"AddOthVal", &TaxLine::addOthVal},
                                      {"TransIns", &TaxLine::transIns},
                                      {"DiscVal", &TaxLine::discVal},
                                      {"LessOthVal", &TaxLine::lessOthVal},
                                      {"RoundUp", &TaxLine::roundUp},
                                      {"SurVal", &TaxLine::surVal},
                                      {"Qty", &TaxLine::qty},
                                      {"Qty3", &TaxLine::qty3},
                                      {"Rate", &TaxLine::rate},
                                      {"Disc1Val", &TaxLine::disc1Val},
                                      {"Disc2Val", &TaxLine::disc2Val},
                                      {"EDRate", &TaxLine::edRate},
                                      {"EDVal", &TaxLine::edVal},
                                      {"ECessVal", &TaxLine::eCessVal},
                                      {"HECessVal", &TaxLine::heCessVal},
                                      {"STax1Rate", &TaxLine::sTax1Rate},
                                      {"STax1Val", &TaxLine::sTax1Val},
                                      {"Add1Val", &TaxLine::add1Val},
                                      {"LinePackChrgVal", &TaxLine::packChrgVal}};
    std::vector<std::pair<int, double TaxLine::*>> amounts;
    for (const Amount& a : kAmounts) amounts.emplace_back(rs.FieldIndex(a.field), a.value);
    const int fSpId = rs.FieldIndex("SpId"), fDocId = rs.FieldIndex("DocId"),
              fDocDate = rs.FieldIndex("DocDate"), fDocPref = rs.FieldIndex("DocPref"),
              fDocNo = rs.FieldIndex("DocNo"), fBillNo = rs.FieldIndex("BillNo"),
              fBillDate = rs.FieldIndex("BillDate"), fAct1 = rs.FieldIndex("Act1Id"),
              fAct2 = rs.FieldIndex("Act2Id"), fSrNo = rs.FieldIndex("SrNo"), fPrd = rs.FieldIndex("PrdId"),
              fExt5 = rs.FieldIndex("PrdExt5");
    std::vector<TaxLine> lines;
    for (; !rs.Eof(); rs.MoveNext()) {
        TaxLine l;
        l.spId = static_cast<long>(rs.Get(fSpId).ToLong());
        l.docId = rs.Get(fDocId).ToInt();
        l.docDate = rs.Get(fDocDate).ToDate();
        l.docPref = rs.Get(fDocPref).ToString();
        l.docNo = static_cast<long>(Num(rs, fDocNo));
        l.billNo = rs.Get(fBillNo).ToString();
        if (const db::Value d = rs.Get(fBillDate); !d.IsMissing() && !d.ToString().empty())
            l.billDate = d.ToDate();
        l.act1Id = static_cast<long>(Num(rs, fAct1));
        l.act2Id = static_cast<long>(Num(rs, fAct2));
        l.srNo = static_cast<int>(Num(rs, fSrNo));
        l.prdId = static_cast<long>(Num(rs, fPrd));
        for (const auto& [field, value] : amounts) l.*value = Num(rs, field);
        if (const db::Value v = rs.Get(fExt5); !v.IsNull()) l.prdExt5 = v.ToString();
        lines.push_back(std::move(l));
    }
    return lines;
}

LineValue ValueLine(const TaxLine& l) {
    LineValue v;
    v.gross = l.qty * l.rate;
    v.exciseBasis = v.gross - l.disc1Val;
    v.value = v.exciseBasis + l.edVal + l.eCessVal + l.heCessVal + l.packChrgVal + l.add1Val;
    v.amount = v.value + l.sTax1Val;
    // The purchase invoice keeps the type with an excise mark after it.
    v.taxType = l.prdExt5 ? LineTaxType(*l.prdExt5, TaxCodeKindOf(l.docId)) : 0;
    return v;
}

void AddLineTax(TaxSums& s, const TaxLine& l, const LineValue& v) {
    if (IsCst(v)) {
        s.cstBas += v.value;
        s.cstVal += l.sTax1Val;
    }
    if (!IsVat(v)) return;
    if (l.sTax1Rate == 0) {
        s.vat0Bas += v.value;
        return;
    }
    const auto add = [&](double& base, double& tax) {
        base += v.value;
        tax += l.sTax1Val;
    };
    if (l.sTax1Rate == 4)
        add(s.vat4Bas, s.vat4Val);
    else if (l.sTax1Rate == 5)
        add(s.vat5Bas, s.vat5Val);
    else if (l.sTax1Rate == 12.5)
        add(s.vat12Bas, s.vat12Val);
    else
        add(s.vatOthBas, s.vatOthVal);
}

HeaderAmounts BillHeaderAmounts(const TaxLine& l) {
    HeaderAmounts h;
    h.round = l.roundUp;
    h.footerLess = l.lessOthVal;
    h.footerDisc = l.discVal;
    if (l.docId == kPurchaseInvoice) {
        // The purchase invoice keeps its add-other charge in SurVal; its footer
        // discount, VAT, CST and turnover tax lie outside its net, so its row's
        // net is the amount its voucher carries.
        h.footerAdd = l.surVal;
        h.add = l.surVal + l.transIns;
        h.less = l.lessOthVal;
        return h;
    }
    h.footerAdd = l.addOthVal;
    h.add = l.totVal + l.addOthVal + l.transIns;
    h.less = l.discVal + l.lessOthVal;
    return h;
}

long BillParty(const TaxLine& l) { return l.docId == 1 ? l.act2Id : l.act1Id; }

void PartyBook::Load(const db::Connection& mst, const std::vector<TaxLine>& lines) {
    parties_.clear();
    std::set<long> ids;
    for (const TaxLine& l : lines) ids.insert(BillParty(l));
    if (ids.empty()) return;
    db::Recordset rs;
    rs.Open(mst,
            "SELECT A.ActId, A.ActName, D.BSTNo, D.CSTNo FROM ActMst AS A LEFT JOIN ActDet AS D ON "
            "D.ActId = A.ActId");
    for (; !rs.Eof(); rs.MoveNext()) {
        const long id = static_cast<long>(rs.Get(0).ToLong());
        if (!ids.count(id) || parties_.count(id)) continue;
        parties_[id] = {rs.Get(1).ToString(), rs.Get(2).ToString(), rs.Get(3).ToString()};
    }
}

const Party& PartyBook::Of(long actId) const {
    static const Party none;
    const auto it = parties_.find(actId);
    return it == parties_.end() ? none : it->second;
}

}  // namespace tax

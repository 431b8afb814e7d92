#include "sales/BillLoad.h"

#include <functional>
#include <map>
#include <set>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "document/core/PostedRows.h"
#include "platform/base/Text.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "rules/SqlList.h"
#include "rules/StoredStamp.h"
#include "rules/TaxType.h"
#include "rules/rows/DocumentRows.h"
#include "rules/rows/DocumentSideRows.h"
#include "sales/BillScratch.h"
#include "sales/BillSettings.h"
#include "sales/LineCalc.h"
#include "sales/LineDefaults.h"
#include "sales/SalesBillRows.h"
#include "sales/TradingBill.h"
#include "shell/LibFun01.h"

namespace sales {

namespace {

using namespace col;

// Code and name of an account; both empty for none.
std::pair<std::string, std::string> Account(const db::Connection& cnMst, long actId) {
    if (actId <= 0) return {};
    db::Recordset rs;
    rs.Open(cnMst, "SELECT ActUsrCode1, ActName FROM ActMst WHERE ActId = ?", {actId});
    if (rs.Eof()) return {};
    return {rs[0].ToString(), rs[1].ToString()};
}

void FindPostedKeys(const db::Connection& cnTrn, SalesBill& b) {
    const auto engine = [&](int engn, long& crossRef, long& engineKey) {
        db::Recordset rs;
        rs.Open(
            cnTrn,
            "SELECT MdlDefMId, EngnFrTrnId FROM MdlsDefM WHERE MdlId = ? AND EngnId = ? AND MdlFrTrnId = ? "
            "ORDER BY MdlDefMId",
            {document::kInvoiceModule, engn, b.head.key});
        if (rs.Eof()) return;
        crossRef = static_cast<long>(rs[0].ToLong());
        engineKey = static_cast<long>(rs[1].ToLong());
    };
    engine(1, b.keys.mdlVoucherId, b.keys.file1Id);
    engine(2, b.keys.mdlStockId, b.keys.sf1Id);
    for (int kind : {kProdReceipt, kProdIssue, kAutoIssue})
        b.keys.Auto(kind) = document::FindAutoDoc(cnTrn, b.head.docId, b.head.key, kind);
    b.keys.lnkTrn1Id = db::QueryKey(
        cnTrn, "SELECT LnkTrn1Id FROM LnkTrn1 WHERE DocType = '1' AND TrnId = ? ORDER BY LnkTrn1Id",
        {b.head.key});
    db::Recordset rs;
    rs.Open(cnTrn, "SELECT BOCIId, ActId FROM SPBOCI WHERE SPid = ? ORDER BY SPBOCIId", {b.head.key});
    if (!rs.Eof()) {
        b.bociId = static_cast<long>(rs[0].ToLong());
        b.bankActId = static_cast<long>(rs[1].ToLong());
    }
}

// The due date of the bill's open item, as the window showed it at the save;
// a bill without one falls back on its due days.
kv::Date SavedDueDate(const db::Connection& cnTrn, const SalesBill& b) {
    if (b.keys.file1Id > 0) {
        const db::Value due =
            db::QueryValue(cnTrn, "SELECT DueDate FROM AgA1 WHERE File1Id = ? AND DocId = ? ORDER BY AgA1Id",
                           {b.keys.file1Id, b.head.docId});
        if (!due.IsNull() && !due.IsEmpty()) return due.ToDate();
    }
    return DueDateOf(b);
}

void FillHeader(const rows::SP& sp, const BillSettings& s, LoadedBill& out) {
    SalesBill& b = out.bill;
    b.head.docId = sp.DocId;
    b.head.key = sp.SPId;
    b.head.isNew = false;
    b.head.status = sp.SttsId == "2" ? "2" : "1";
    b.head.docPref = sp.DocPref;
    b.head.docNo = sp.DocNo;
    b.head.docDate = sp.DocDate.value_or(kv::Date{});
    b.dueDays = sp.DueDays;
    b.head.partyId = sp.Act1Id;
    b.partyGroupId = sp.Grp1Id;
    b.consigneeId = sp.CNTId;
    b.customerId = sp.CustId;
    b.exGoodId = sp.NatRmvId;
    b.jobName = sp.IdMark1;
    b.colour = sp.IdMark2;
    b.chapterHead = sp.TermsDelevary;
    b.transport = sp.TPTName;
    b.destination = sp.Destination;
    b.dcKey = sp.DCGRN;
    b.dcNo = sp.DCNo;
    b.dcDate = sp.DCDate;
    b.poNo = sp.PONo;
    b.poDate = sp.PODate;
    b.lrNo = sp.LRNo;
    b.lrDate = sp.LRDate;
    b.vehNo = sp.VehNo;
    b.remvDate = sp.RemvDate;
    b.remvTime = kv::Trim(sp.RemvTime);
    b.issDate = sp.IssDate;
    b.issTime = kv::Trim(sp.IssTime);
    b.addRemark = sp.Ext3;
    b.booking = sp.DispThrough;
    b.newDocNo = sp.DispDocNo;
    b.hundi = sp.BillNo;
    b.remark = sp.DocRmk;
    b.sTaxType = sp.STaxType;
    b.discRate = sp.DiscRate, b.discVal = sp.DiscVal;
    b.sTaxRate = sp.STaxRate, b.sTaxVal = sp.STaxVal;
    b.aoRate = sp.AddOthRate, b.aoVal = sp.AddOthVal;
    b.surRate = sp.SurRate, b.surVal = sp.SurVal;
    b.packRate = sp.PackChrgRate, b.packVal = sp.PackChrgVal;
    b.totRate = sp.TOTRate, b.totVal = sp.TOTVal;
    b.lessOthRate = sp.LessOthRate, b.lessOthVal = sp.LessOthVal;
    b.roundOff = sp.RoundUp;
    b.insurance = sp.TransIns;
    b.taxOn = sp.AmtRct;
    if (s.exciseShown) {
        b.dutyRate = sp.ExcRate, b.etRate = sp.ETRate, b.etVal = sp.ETVal, b.exciseVal = sp.ExcVal;
    } else {
        out.exciseHidden = sp.ExcVal > 0;
    }
    b.balQty = kv::Val(sp.Ext1.substr(0, 12));
    b.tradingBill = sp.Ext2 == 1;
    b.dontUpdateStock = sp.UpStk == "2";
    // Bills saved before the option was kept tell it by their VAT rate.
    b.cst = sp.TaxOption != 0 ? sp.TaxOption == rows::kTaxOptionCst : !(b.sTaxRate > 0);
}

// What the lines show of the masters and of their excise rows, read once for
// all the lines of a bill: a recalculation loads every bill of a year.
struct LineMasters {
    std::map<long, std::pair<std::string, std::string>> products;  // code and name
    std::map<long, double> factors;
    std::map<long, std::string> packs, units;
    std::map<std::pair<int, long>, long> ex1;  // by line number and product, the first
};

// The distinct values of a column of the lines, as bound values.
template <class Of>
std::vector<db::Value> Distinct(const std::vector<rows::SPDet>& saved, Of of) {
    std::set<long> keys;
    for (const rows::SPDet& d : saved) keys.insert(of(d));
    return {keys.begin(), keys.end()};
}

// Each row's first column as the key and the rest as read, the first row of a key kept.
void ReadKeyed(const db::Connection& cn, std::string sql, db::Params params, std::string_view column,
               const std::vector<db::Value>& keys, const std::function<void(db::Recordset&)>& row) {
    if (keys.empty()) return;
    AddInList(sql, params, column, keys);
    db::Recordset rs;
    for (rs.Open(cn, sql + " ORDER BY 1, 2", params); !rs.Eof(); rs.MoveNext()) row(rs);
}

LineMasters ReadLineMasters(const document::DocFiles& f, long spId, const std::vector<rows::SPDet>& saved) {
    LineMasters m;
    const std::vector<db::Value> products = Distinct(saved, [](const rows::SPDet& d) { return d.PrdId; });
    ReadKeyed(f.cnMst, "SELECT PrdId, PrdCode, PrdName FROM PrdMst WHERE 1 = 1", {}, "PrdId", products,
              [&](db::Recordset& rs) {
                  m.products.try_emplace(static_cast<long>(rs[0].ToLong()), rs[1].ToString(),
                                         rs[2].ToString());
              });
    ReadKeyed(f.cnMst, "SELECT PrdId, PrdDetFldId, PrdFldVal FROM PrdDetFld WHERE PrdFldId = ?",
              {kFactorField}, "PrdId", products, [&](db::Recordset& rs) {
                  const db::Value v = rs[2].value();
                  m.factors.try_emplace(static_cast<long>(rs[0].ToLong()),
                                        v.IsNull() || v.IsEmpty() ? 0 : kv::Val(v.ToString()));
              });
    ReadKeyed(f.cnMst, "SELECT TypeId, PackType FROM PackMst WHERE 1 = 1", {}, "TypeId",
              Distinct(saved, [](const rows::SPDet& d) { return static_cast<long>(d.PackId); }),
              [&](db::Recordset& rs) {
                  m.packs.try_emplace(static_cast<long>(rs[0].ToLong()),
                                      rs[1].IsNull() ? "" : rs[1].ToString());
              });
    ReadKeyed(f.cnMst, "SELECT UnitId, UnitSName FROM UnitMst WHERE 1 = 1", {}, "UnitId",
              Distinct(saved, [](const rows::SPDet& d) { return d.UnitId; }), [&](db::Recordset& rs) {
                  m.units.try_emplace(static_cast<long>(rs[0].ToLong()),
                                      rs[1].IsNull() ? "" : rs[1].ToString());
              });
    db::Recordset rs;
    for (rs.Open(f.cnTrn, "SELECT Ex1Id, ExSrNo, ExPrdId FROM Ex1 WHERE ExTrnId = ? ORDER BY Ex1Id", {spId});
         !rs.Eof(); rs.MoveNext())
        m.ex1.try_emplace({rs[1].ToInt(), static_cast<long>(rs[2].ToLong())},
                          static_cast<long>(rs[0].ToLong()));
    return m;
}

template <class Map>
auto Found(const Map& map, const typename Map::key_type& key) {
    const auto it = map.find(key);
    return it == map.end() ? typename Map::mapped_type{} : it->second;
}

SalesLine LineOf(const SalesBill& b, const rows::SPDet& d, const BillSettings& s, const LineMasters& m) {
    SalesLine l;
    l.srNo = d.SrNo;
    const bool asPerDc = d.PrdId == -1;
    if (asPerDc) {
        l.prdName = "As per DC detail";
    } else {
        if (const auto p = m.products.find(d.PrdId); p != m.products.end())
            l.prdCode = p->second.first, l.prdName = p->second.second;
        l.unitFactor = Round2(Found(m.factors, d.PrdId));
    }
    const double factor = l.unitFactor;
    l.packId = d.PackId;
    l.nos = static_cast<double>(d.ArtNo);
    l.packName = Found(m.packs, static_cast<long>(d.PackId));
    l.unitName = Found(m.units, d.UnitId);
    l.unitId = d.UnitId;
    l.qty = d.Qty;
    l.rate = Round2(factor > 0 ? d.Rate * factor : d.Rate);
    l.mrp = Round2(d.MRPRate);
    l.refRate = l.rate;
    l.discRate = Round2(d.Disc1Rate);
    l.discVal = Round2(d.Disc1Val);
    l.eCessRate = Round2(d.ECessRate);
    l.eCessVal = Round2(d.ECessVal);
    l.heCessRate = Round2(d.HECessRate);
    l.heCessVal = Round2(d.HECessVal);
    const int type = LineTaxType(d.PrdExt5, TaxCodeKind::WholeCode);
    if (type < 1) {
        l.taxCode = "0";
    } else {
        l.taxCode = std::to_string(type);
        l.taxType = LineTaxKindName(type);
        l.taxRate = d.STax1Rate;
        l.taxVal = d.STax1Val;
    }
    l.addRate = Round2(d.Add1Rate);
    l.addVal = Round2(d.Add1Val);
    l.assVal = Round2(d.Rate * d.Qty + d.Add1Val - d.Disc1Val);
    if (s.exciseShown) {
        l.exRate = Round2(d.ExRate);
        l.exVal = Round2(l.assVal * d.ExRate / 100);
    } else {
        l.exRate = 0, l.exVal = 0;
    }
    l.exPerUnit = Round2(d.ExPUnit);
    l.prdId = d.PrdId;
    l.remark = d.PrdExt3;
    l.prdExt4 = d.PrdExt4;
    l.packFwd = Round2(d.PackChrgVal);
    double amount = d.Rate * d.Qty - (factor > 0 ? 0 : l.discVal);
    if (!b.tradingBill) amount += l.exVal + l.eCessVal + l.heCessVal;
    amount += l.taxVal + l.packFwd;
    l.amount = Round2(amount);
    l.lnkNew2Id = 0, l.lnkNew1Id = 0;
    const long ex1 = Found(m.ex1, std::pair<int, long>{d.SrNo, d.PrdId});
    l.ex1Id = ex1 > 0 ? ex1 : 0;
    return l;
}

// The lines worked out again, and their detail texts into the scratch rows.
void LoadBillLines(const document::DocFiles& f, const std::vector<rows::SPDet>& saved, const BillSettings& s,
                   LoadedBill& out) {
    SalesBill& b = out.bill;
    const LineRules rules = RulesOf(s, b.tradingBill, out.mrpPercent);
    const std::vector<rows::SPPrdDet> texts = rows::LoadOf<rows::SPPrdDet>(f.cnTrn, b.head.key);
    const LineMasters masters = ReadLineMasters(f, b.head.key, saved);
    for (const rows::SPDet& d : saved) {
        SalesLine l = LineOf(b, d, s, masters);
        if (d.Add1Rate > 0 && s.addedColumn != 1) ++out.linesWithLostColumn;
        CalcLine(l, kQty, rules);
        b.lines.push_back(std::move(l));
        std::vector<rows::SPPrdDet> mine;
        for (const rows::SPPrdDet& t : texts)
            if (t.PrdId == d.PrdId && t.SrNo == d.SrNo) mine.push_back(t);
        PutLineDetail(f.cnWork, f.winKey, b.head.key, d.SPDetId, d.PrdId, d.SrNo, mine);
    }
    // The values of an order of the same key (class "2") are not the bill's.
    std::vector<rows::SpFldDet> fields = rows::LoadOf<rows::SpFldDet>(f.cnTrn, b.head.key);
    std::erase_if(fields, [](const rows::SpFldDet& v) { return v.SPFldDocType == "2"; });
    PutBillFields(f.cnWork, f.winKey, b.head.key, fields);
}

}  // namespace

std::uint64_t BillStamp(const db::Connection& cnTrn, long spId) {
    return StoredStamp(cnTrn, {{"SP", "SPId"}, {"SPDet", "SPId"}}, spId);
}

std::optional<SalesBill> StoredBill(const db::Connection& cnTrn, long spId) {
    const std::optional<rows::SP> sp = rows::Load<rows::SP>(cnTrn, spId);
    if (!sp) return std::nullopt;
    LoadedBill out;
    FillHeader(*sp, BillSettings{}, out);
    SalesBill& b = out.bill;
    FindPostedKeys(cnTrn, b);
    b.dueDate = SavedDueDate(cnTrn, b);
    return std::move(out.bill);
}

std::optional<LoadedBill> LoadBill(const document::DocFiles& f, long spId, const BillSettings& s,
                                   const FooterRules& footer, FooterMemory* memory) {
    const std::uint64_t stamp = BillStamp(f.cnTrn, spId);
    const std::optional<rows::SP> sp = rows::Load<rows::SP>(f.cnTrn, spId);
    if (!sp) return std::nullopt;
    const std::vector<rows::SPDet> saved = rows::LoadOf<rows::SPDet>(f.cnTrn, spId);
    if (saved.empty()) return std::nullopt;

    LoadedBill out;
    FillHeader(*sp, s, out);
    SalesBill& b = out.bill;
    b.stamp = stamp;
    FindPostedKeys(f.cnTrn, b);
    std::tie(out.partyCode, out.partyName) = Account(f.cnMst, b.head.partyId);
    std::tie(out.consigneeCode, out.consigneeName) = Account(f.cnMst, b.consigneeId);
    std::tie(out.customerCode, out.customerName) = Account(f.cnMst, b.customerId);
    if (b.exGoodId > 0)
        out.exGoodName =
            db::QueryText(f.cnMst, "SELECT ExGoodName FROM ExGood WHERE ExGoodId = ?", {b.exGoodId});

    // The lines are worked out with the abatement the party had on the bill's
    // date, as they were entered.
    out.mrpPercent =
        PartyMrpPercent(f.cnMst, sp->NewID, sp->LocId, b.head.partyId, b.head.docDate, s.mrpPercent);
    b.dueDate = SavedDueDate(f.cnTrn, b);

    b.purBillId = static_cast<long>(kv::Val(saved.front().RgEntNo));
    b.purPrdId = static_cast<long>(kv::Val(saved.front().RgPgNo));
    if (b.purBillId > 0) out.purBillText = PurchaseBillLabel(f.cnTrn, b.purBillId);

    db::Transaction t(f.cnWork);
    try {
        LoadBillLines(f, saved, s, out);
    } catch (const db::Error& e) {
        throw BodyLoadError(e.description() + " " + std::to_string(e.number()) + " " + e.source());
    }
    t.Commit();

    // The footer comes back as it was saved; a full recompute would rebuild
    // values the user typed from their rounded rates.
    CalcLoadedFooter(b, footer, memory);
    return out;
}

}  // namespace sales

/*
 * Turns stored sales bills back into bills that can be shown or worked out again. A single load
 * reads its rows as it goes, while a BillBatch reads the rows of many bills up front; both end in
 * the same Load. That fills the header first, then the posted keys, names, abatement and due date,
 * then the lines, and the footer last, since the later steps use what the earlier ones set. Line
 * texts and extra field values do not stay in the bill: they go to scratch rows of the work file
 * under the window's key and the bill's key.
 */
#include "sales/BillLoad.h"

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "document/core/AutoDocs.h"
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

// One row of the bill's cross-references, tie and bank, as read.
struct PostedRow {
    // Tells which SELECT of the union in ReadPostedRows gave the row: 1 cross-reference, 2 tie, 3
    // bank.
    int part = 0;
    // The meaning hangs on part: MdlDefMId, EngnId and EngnFrTrnId for 1; LnkTrn1Id and two zeros
    // for 2; SPBOCIId, BOCIId and ActId for 3.
    long a = 0, b = 0, c = 0;
};

// Shared by the single load and the batch, so both look for the same kinds of automatic documents.
constexpr int kAutoKinds[] = {kProdReceipt, kProdIssue, kAutoIssue};

// Keeps the first row of each sort and passes over the rest, so the rows must come in the order
// ReadPostedRows gives them. Two voucher rows with a = 40, c = 900 and a = 55, c = 910 leave
// mdlVoucherId 40 and file1Id 900.
void ApplyPostedKeys(const std::vector<PostedRow>& rows, const std::map<int, document::AutoDocKeys>& autos,
                     SalesBill& b) {
    bool tied = false, banked = false;
    for (const PostedRow& r : rows) {
        if (r.part == 1) {
            const bool voucher = r.b == 1;
            long& crossRef = voucher ? b.keys.mdlVoucherId : b.keys.mdlStockId;
            // A key still 0 means none was taken yet, so the bill must arrive with these keys
            // unset; a leftover key would block the stored one.
            if (crossRef != 0) continue;
            crossRef = r.a;
            (voucher ? b.keys.file1Id : b.keys.sf1Id) = r.c;
        } else if (r.part == 2 && !tied) {
            tied = true;
            b.keys.lnkTrn1Id = r.a;
        } else if (r.part == 3 && !banked) {
            banked = true;
            b.bociId = r.b;
            b.bankActId = r.c;
        }
    }
    // Kinds missing from autos keep the keys the bill already has.
    for (const auto& [kind, keys] : autos) b.keys.Auto(kind) = keys;
}

// The bills' cross-references, ties and banks in one statement, by bill.
std::map<long, std::vector<PostedRow>> ReadPostedRows(const db::Connection& cnTrn,
                                                      std::span<const long> keys) {
    std::map<long, std::vector<PostedRow>> posted;
    // Without keys the text would hold IN (), which standard SQL does not allow.
    if (keys.empty()) return posted;
    std::string in;
    // The values must follow the order of the question marks: the module first, then the whole key
    // list once for each of the three SELECTs. Bills 7 and 9 give module, 7, 9, 7, 9, 7, 9.
    db::Params params{document::kInvoiceModule};
    for (std::size_t i = 0; i < keys.size(); ++i) in += i ? ", ?" : "?";
    for (int part = 0; part < 3; ++part)
        for (const long key : keys) params.emplace_back(static_cast<long long>(key));
    db::Recordset rs;
    // The zeros in the second SELECT only pad it to the five columns a union needs. Sorting by
    // bill, part and row key makes the lowest key come first, which is the one ApplyPostedKeys
    // keeps.
    for (rs.Open(
             cnTrn,
             "SELECT MdlFrTrnId, 1, MdlDefMId, EngnId, EngnFrTrnId FROM MdlsDefM WHERE MdlId = ? AND EngnId "
             "IN (1, 2) AND MdlFrTrnId IN (" +
                 in +
                 ") UNION ALL SELECT TrnId, 2, LnkTrn1Id, 0, 0 FROM LnkTrn1 WHERE DocType = '1' AND TrnId "
                 "IN (" +
                 in + ") UNION ALL SELECT SPid, 3, SPBOCIId, BOCIId, ActId FROM SPBOCI WHERE SPid IN (" + in +
                 ") ORDER BY 1, 2, 3",
             params);
         !rs.Eof(); rs.MoveNext())
        posted[static_cast<long>(rs[0].ToLong())].push_back({rs[1].ToInt(), static_cast<long>(rs[2].ToLong()),
                                                             static_cast<long>(rs[3].ToLong()),
                                                             static_cast<long>(rs[4].ToLong())});
    return posted;
}

// The bill's cross-references, tie, automatic documents and bank in three statements at most.
void FindPostedKeys(const db::Connection& cnTrn, SalesBill& b) {
    const long key = b.head.key;
    std::map<long, std::vector<PostedRow>> posted = ReadPostedRows(cnTrn, {&key, 1});
    // Indexing the map gives an empty list for a bill without posted rows, so its keys simply stay
    // as they were.
    ApplyPostedKeys(posted[key], document::FindAutoDocs(cnTrn, b.head.docId, key, kAutoKinds), b);
}

// The due date of the bill's open item, as the window showed it at the save;
// a bill without one falls back on its due days.
kv::Date SavedDueDate(const db::Connection& cnTrn, const SalesBill& b) {
    // file1Id comes from the voucher cross-reference, so the posted keys must be applied before
    // this is called.
    if (b.keys.file1Id > 0) {
        const db::Value due =
            db::QueryValue(cnTrn, "SELECT DueDate FROM AgA1 WHERE File1Id = ? AND DocId = ? ORDER BY AgA1Id",
                           {b.keys.file1Id, b.head.docId});
        // An open item whose date is null or empty counts as none and goes on to the due days.
        if (!due.IsNull() && !due.IsEmpty()) return due.ToDate();
    }
    return DueDateOf(b);
}

// Copies the stored header without any query, so it leaves the posted keys, names, due date and
// lines to its callers.
void FillHeader(const rows::SP& sp, const BillSettings& s, LoadedBill& out) {
    SalesBill& b = out.bill;
    b.head.docId = sp.DocId;
    b.head.key = sp.SPId;
    b.head.isNew = false;
    // A stored status other than "2", an empty one included, is read as "1".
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
    // With excise hidden by the settings, the duty and ET fields are left unset in the bill, and
    // exciseHidden records that the stored bill does hold an excise value.
    if (s.exciseShown) {
        b.dutyRate = sp.ExcRate, b.etRate = sp.ETRate, b.etVal = sp.ETVal, b.exciseVal = sp.ExcVal;
    } else {
        out.exciseHidden = sp.ExcVal > 0;
    }
    // The quantity is read from the first twelve characters; a shorter text is taken whole.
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
    // The factor field of the product's details as a number; 0 when it is null or empty.
    std::map<long, double> factors;
    std::map<long, std::string> packs, units;
};

// A bill's excise rows by line number and product, the first.
using Ex1Keys = std::map<std::pair<int, long>, long>;

// The distinct values of a column of the lines, as bound values.
template <class Of>
std::vector<db::Value> Distinct(const std::vector<rows::SPDet>& saved, Of of) {
    // The set drops repeats, so a product on twenty lines is bound once in the IN list.
    std::set<long> keys;
    for (const rows::SPDet& d : saved) keys.insert(of(d));
    return {keys.begin(), keys.end()};
}

// Each row's first column as the key and the rest as read, the first row of a
// key kept; a few hundred keys a statement.
void ReadKeyed(const db::Connection& cn, const std::string& sql, const db::Params& params,
               std::string_view column, const std::vector<db::Value>& keys,
               const std::function<void(db::Recordset&)>& row) {
    constexpr std::size_t kPerStatement = 500;
    // Works in slices to keep the number of bound values per statement down: 1200 keys run as 500,
    // 500 and 200. Without keys no statement runs.
    for (std::size_t from = 0; from < keys.size(); from += kPerStatement) {
        std::string text = sql;
        db::Params values = params;
        // The callers' SQL already ends in a condition, WHERE 1 = 1 where there is no real one, so
        // the list can be added to it. Values in params come first because their marks stand
        // earlier in the text.
        AddInList(
            text, values, column,
            std::span<const db::Value>(keys).subspan(from, std::min(kPerStatement, keys.size() - from)));
        db::Recordset rs;
        // The second column settles which row of a key comes first; the callbacks use try_emplace,
        // which ignores the later ones.
        for (rs.Open(cn, text + " ORDER BY 1, 2", values); !rs.Eof(); rs.MoveNext()) row(rs);
    }
}

// Reads from the master file alone. Ids without a master row are just absent from the maps, and
// LineOf copes with that.
LineMasters ReadLineMasters(const document::DocFiles& f, const std::vector<rows::SPDet>& saved) {
    LineMasters m;
    const std::vector<db::Value> products = Distinct(saved, [](const rows::SPDet& d) { return d.PrdId; });
    ReadKeyed(f.cnMst, "SELECT PrdId, PrdCode, PrdName FROM PrdMst WHERE 1 = 1", {}, "PrdId", products,
              [&](db::Recordset& rs) {
                  m.products.try_emplace(static_cast<long>(rs[0].ToLong()), rs[1].ToString(),
                                         rs[2].ToString());
              });
    // PrdDetFldId is selected for the sort alone: of several factor rows for a product, the one
    // with the lowest id counts.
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
    return m;
}

// The bills' excise rows, by bill.
std::map<long, Ex1Keys> ReadEx1(const db::Connection& cnTrn, std::span<const long> keys) {
    std::map<long, Ex1Keys> ex1;
    if (keys.empty()) return ex1;
    std::string sql = "SELECT ExTrnId, Ex1Id, ExSrNo, ExPrdId FROM Ex1 WHERE 1 = 1";
    db::Params params;
    AddInList(sql, params, "ExTrnId", keys);
    db::Recordset rs;
    // Sorted by Ex1Id within the bill, so try_emplace keeps the lowest one when a line number and
    // product occur twice.
    for (rs.Open(cnTrn, sql + " ORDER BY ExTrnId, Ex1Id", params); !rs.Eof(); rs.MoveNext())
        ex1[static_cast<long>(rs[0].ToLong())].try_emplace({rs[2].ToInt(), static_cast<long>(rs[3].ToLong())},
                                                           static_cast<long>(rs[1].ToLong()));
    return ex1;
}

// Looks up without adding to the map, and returns a copy. A missing key gives an empty value of
// the mapped type: 0, an empty string or a pair of empty strings.
template <class Map>
auto Found(const Map& map, const typename Map::key_type& key) {
    const auto it = map.find(key);
    return it == map.end() ? typename Map::mapped_type{} : it->second;
}

// Builds the line from rows already read, with no query of its own. Its amount is a first working,
// since LoadBillLines runs CalcLine over the result.
SalesLine LineOf(const SalesBill& b, const rows::SPDet& d, const BillSettings& s, const LineMasters& m,
                 const Ex1Keys& ex1Keys) {
    SalesLine l;
    l.srNo = d.SrNo;
    // Product -1 is the one line that stands for a whole challan (kChallanLineKey); it has no
    // master row, so its name is set here and no factor is looked up.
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
    // The stored rate is per base unit, the line's rate per factor units: 2.5 stored with factor
    // 12 shows as 30. The sums below therefore use d.Rate with the stored quantity, not l.rate.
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
    // A line without a tax type gets code "0", and its stored tax rate and value are not taken
    // over.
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
    // The value the duty is worked on: rate 10, quantity 5, added 2 and discount 3 give 50 + 2 - 3
    // = 49.
    l.assVal = Round2(d.Rate * d.Qty + d.Add1Val - d.Disc1Val);
    if (s.exciseShown) {
        l.exRate = Round2(d.ExRate);
        // Worked out afresh from the assessable value, while the cesses above come as stored. 49
        // at 8 percent gives 3.92.
        l.exVal = Round2(l.assVal * d.ExRate / 100);
    } else {
        l.exRate = 0, l.exVal = 0;
    }
    l.exPerUnit = Round2(d.ExPUnit);
    l.prdId = d.PrdId;
    l.remark = d.PrdExt3;
    l.prdExt4 = d.PrdExt4;
    l.packFwd = Round2(d.PackChrgVal);
    // Starts from the goods value and not from assVal, so the added value is not in it. With rate
    // 10, quantity 5, discount 3, no factor and duty 3.92 the sum is 47, then 50.92; a trading
    // bill stays at 47, as its duty and cesses are kept out of the amount.
    double amount = d.Rate * d.Qty - (factor > 0 ? 0 : l.discVal);
    if (!b.tradingBill) amount += l.exVal + l.eCessVal + l.heCessVal;
    amount += l.taxVal + l.packFwd;
    l.amount = Round2(amount);
    l.lnkNew2Id = 0, l.lnkNew1Id = 0;
    // The excise row must match both line number and product; a line without one gets 0.
    const long ex1 = Found(ex1Keys, std::pair<int, long>{d.SrNo, d.PrdId});
    l.ex1Id = ex1 > 0 ? ex1 : 0;
    return l;
}

// What a bill's lines are made from besides its stored lines.
struct LineSources {
    std::vector<rows::SPPrdDet> texts;
    std::vector<rows::SpFldDet> fields;
    // Borrowed, not owned: both pointers must be set, and what they point to must outlive the
    // LoadBillLines call, which dereferences them unchecked.
    const LineMasters* masters = nullptr;
    const Ex1Keys* ex1 = nullptr;
};

// The lines worked out again, and their detail texts into the scratch rows.
void LoadBillLines(const document::DocFiles& f, const std::vector<rows::SPDet>& saved, const BillSettings& s,
                   LineSources in, LoadedBill& out) {
    SalesBill& b = out.bill;
    // The rules depend on the trading flag and the abatement, so the header and out.mrpPercent
    // must be filled before the lines are loaded.
    const LineRules rules = RulesOf(s, b.tradingBill, out.mrpPercent);
    std::vector<LineDetail> details;
    details.reserve(saved.size());
    for (const rows::SPDet& d : saved) {
        SalesLine l = LineOf(b, d, s, *in.masters, *in.ex1);
        // Counts lines that hold an added rate while the settings no longer have that column as 1,
        // so the caller can tell that stored figures have no place to show.
        if (d.Add1Rate > 0 && s.addedColumn != 1) ++out.linesWithLostColumn;
        // Recalculates as if the quantity had just been typed, which makes the other figures
        // follow from it under the current rules.
        CalcLine(l, kQty, rules);
        b.lines.push_back(std::move(l));
        std::vector<rows::SPPrdDet> mine;
        for (const rows::SPPrdDet& t : in.texts)
            if (t.PrdId == d.PrdId && t.SrNo == d.SrNo) mine.push_back(t);
        details.push_back({d.SPDetId, d.PrdId, d.SrNo, std::move(mine)});
    }
    // Written to the work file inside the transaction the caller holds, together with the field
    // values below.
    PutLineDetails(f.cnWork, f.winKey, b.head.key, details);
    // The values of an order of the same key (class "2") are not the bill's.
    std::erase_if(in.fields, [](const rows::SpFldDet& v) { return v.SPFldDocType == "2"; });
    PutBillFields(f.cnWork, f.winKey, b.head.key, in.fields);
}

}  // namespace

struct BillBatch::Rows {
    // This and the other maps go by bill key, except accounts, which goes by account id; masters
    // covers the lines of the whole batch.
    std::map<long, rows::SP> heads;
    std::map<long, std::vector<rows::SPDet>> lines;
    std::map<long, std::vector<rows::SPPrdDet>> texts;
    std::map<long, std::vector<rows::SpFldDet>> fields;
    std::map<long, std::vector<PostedRow>> posted;
    std::map<long, std::map<int, document::AutoDocKeys>> autos;
    std::map<long, std::pair<std::string, std::string>> accounts;
    PartyMrpPercents mrp;
    LineMasters masters;
    std::map<long, Ex1Keys> ex1;
};

// Headers are read first, and the later reads use just the keys that were found. An unknown id is
// dropped without an error and shows up as Holds giving false.
BillBatch::BillBatch(const document::DocFiles& f, std::span<const long> spIds)
    : rows_(std::make_unique<Rows>()) {
    Rows& r = *rows_;
    r.heads = rows::LoadMany<rows::SP>(f.cnTrn, spIds);
    std::vector<long> keys;
    for (const auto& [key, sp] : r.heads) keys.push_back(key);
    if (keys.empty()) return;
    r.lines = rows::LoadOfMany<rows::SPDet>(f.cnTrn, keys);
    r.texts = rows::LoadOfMany<rows::SPPrdDet>(f.cnTrn, keys);
    r.fields = rows::LoadOfMany<rows::SpFldDet>(f.cnTrn, keys);

    r.posted = ReadPostedRows(f.cnTrn, keys);
    std::vector<std::pair<int, long>> sources;
    for (const auto& [key, sp] : r.heads) sources.emplace_back(sp.DocId, key);
    r.autos = document::FindAutoDocsOf(f.cnTrn, sources, kAutoKinds);
    r.ex1 = ReadEx1(f.cnTrn, keys);

    std::set<long> accounts, parties;
    for (const auto& [key, sp] : r.heads) {
        // Ids of 0 or less mean no account and are left out, the same test the lookup in Load
        // makes.
        for (const long act : {sp.Act1Id, sp.CNTId, sp.CustId})
            if (act > 0) accounts.insert(act);
        parties.insert(sp.Act1Id);
    }
    ReadKeyed(f.cnMst, "SELECT ActId, ActUsrCode1, ActName FROM ActMst WHERE 1 = 1", {}, "ActId",
              {accounts.begin(), accounts.end()}, [&](db::Recordset& a) {
                  r.accounts.try_emplace(static_cast<long>(a[0].ToLong()), a[1].ToString(), a[2].ToString());
              });
    const std::vector<long> partyList(parties.begin(), parties.end());
    r.mrp = PartyMrpPercents(f.cnMst, partyList);
    std::vector<rows::SPDet> all;
    // Puts the lines of the bills together so that a product, pack or unit shared by several of
    // them is looked up once.
    for (const auto& [key, of] : r.lines) all.insert(all.end(), of.begin(), of.end());
    r.masters = ReadLineMasters(f, all);
}

// Defined here because Rows is complete only in this file, and the pointer's deleter needs the
// complete type.
BillBatch::~BillBatch() = default;

// Tells that the header was found; LoadBill can still give nullopt for such a bill when it has no
// lines.
bool BillBatch::Holds(long spId) const { return rows_->heads.contains(spId); }

// The reference points into the batch and is good only while the batch lives; an unknown bill gets
// a shared empty list.
const std::vector<rows::SPDet>& BillBatch::Lines(long spId) const {
    static const std::vector<rows::SPDet> none;
    const auto it = rows_->lines.find(spId);
    return it == rows_->lines.end() ? none : it->second;
}

namespace {

// The bill made from its stored header and lines; batch: where its other rows
// were read, else they are read now.
std::optional<LoadedBill> Load(const document::DocFiles& f, const rows::SP& sp,
                               const std::vector<rows::SPDet>& saved, std::uint64_t stamp,
                               const BillSettings& s, const FooterRules& footer, FooterMemory* memory,
                               const BillBatch::Rows* batch) {
    // A header without lines counts as no bill; this also lets saved.front() below be used without
    // a check.
    if (saved.empty()) return std::nullopt;
    LoadedBill out;
    FillHeader(sp, s, out);
    SalesBill& b = out.bill;
    b.stamp = stamp;
    const long key = b.head.key;
    if (batch) {
        const auto posted = batch->posted.find(key);
        const auto autos = batch->autos.find(key);
        // A bill missing from a map had no such rows, so it gets an empty list, as a single load
        // would.
        ApplyPostedKeys(posted == batch->posted.end() ? std::vector<PostedRow>{} : posted->second,
                        autos == batch->autos.end() ? std::map<int, document::AutoDocKeys>{} : autos->second,
                        b);
        // Follows Account, but looks in the names the batch has read: no id or an unknown one
        // gives an empty code and name.
        const auto account = [&](long actId) {
            return actId > 0 ? Found(batch->accounts, actId) : std::pair<std::string, std::string>{};
        };
        std::tie(out.partyCode, out.partyName) = account(b.head.partyId);
        std::tie(out.consigneeCode, out.consigneeName) = account(b.consigneeId);
        std::tie(out.customerCode, out.customerName) = account(b.customerId);
    } else {
        FindPostedKeys(f.cnTrn, b);
        std::tie(out.partyCode, out.partyName) = Account(f.cnMst, b.head.partyId);
        std::tie(out.consigneeCode, out.consigneeName) = Account(f.cnMst, b.consigneeId);
        std::tie(out.customerCode, out.customerName) = Account(f.cnMst, b.customerId);
    }
    if (b.exGoodId > 0)
        out.exGoodName =
            db::QueryText(f.cnMst, "SELECT ExGoodName FROM ExGood WHERE ExGoodId = ?", {b.exGoodId});

    // The lines are worked out with the abatement the party had on the bill's
    // date, as they were entered.
    out.mrpPercent =
        batch ? batch->mrp.Of(sp.NewID, sp.LocId, b.head.partyId, b.head.docDate, s.mrpPercent)
              : PartyMrpPercent(f.cnMst, sp.NewID, sp.LocId, b.head.partyId, b.head.docDate, s.mrpPercent);
    // Has to come after the posted keys, whose file1Id leads to the open item. It is queried per
    // bill even in a batch.
    b.dueDate = SavedDueDate(f.cnTrn, b);

    // The purchase bill and its product are kept in two text fields of the lines; the first line
    // speaks for the bill.
    b.purBillId = static_cast<long>(kv::Val(saved.front().RgEntNo));
    b.purPrdId = static_cast<long>(kv::Val(saved.front().RgPgNo));
    if (b.purBillId > 0) out.purBillText = PurchaseBillLabel(f.cnTrn, b.purBillId);

    // A batch's caller holds the work file's transaction for the whole run.
    std::optional<db::Transaction> t;
    // A single load needs its own transaction, so that the scratch rows of the lines and of the
    // fields are committed together.
    if (!batch) t.emplace(f.cnWork);
    try {
        if (batch) {
            const auto texts = batch->texts.find(key);
            const auto fields = batch->fields.find(key);
            const auto ex1 = batch->ex1.find(key);
            // Static because LineSources keeps a pointer to it.
            static const Ex1Keys none;
            LoadBillLines(f, saved, s,
                          {texts == batch->texts.end() ? std::vector<rows::SPPrdDet>{} : texts->second,
                           fields == batch->fields.end() ? std::vector<rows::SpFldDet>{} : fields->second,
                           &batch->masters, ex1 == batch->ex1.end() ? &none : &ex1->second},
                          out);
        } else {
            LineSources in;
            in.texts = rows::LoadOf<rows::SPPrdDet>(f.cnTrn, key);
            const LineMasters masters = ReadLineMasters(f, saved);
            std::map<long, Ex1Keys> ex1 = ReadEx1(f.cnTrn, {&key, 1});
            in.masters = &masters;
            // Indexing adds an empty map for a bill without excise rows, so the pointer is valid
            // either way; masters and ex1 stay in scope until LoadBillLines returns.
            in.ex1 = &ex1[key];
            in.fields = rows::LoadOf<rows::SpFldDet>(f.cnTrn, key);
            LoadBillLines(f, saved, s, std::move(in), out);
        }
    } catch (const db::Error& e) {
        // Database errors in the body leave as another type than those of the header, which pass
        // through as db::Error. Description "Locked", number 5 and source "DB" become "Locked 5
        // DB".
        throw BodyLoadError(e.description() + " " + std::to_string(e.number()) + " " + e.source());
    }
    // Stands outside the try, so a failing commit is not reported as a BodyLoadError.
    if (t) t->Commit();

    // The footer comes back as it was saved; a full recompute would rebuild
    // values the user typed from their rounded rates.
    CalcLoadedFooter(b, footer, memory);
    return out;
}

}  // namespace

// Covers the header and line tables; the texts, field values and posted rows are not named in it.
std::uint64_t BillStamp(const db::Connection& cnTrn, long spId) {
    return StoredStamp(cnTrn, {{"SP", "SPId"}, {"SPDet", "SPId"}}, spId);
}

// The stored header with its posted keys and due date, without lines or account names. Default
// settings are used, so their exciseShown decides whether the duty fields are filled.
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
    // The stamp is read before the rows: a save landing in between leaves an old stamp on new
    // rows, which a comparison can notice, and not a new stamp on old rows, which it would miss.
    const std::uint64_t stamp = BillStamp(f.cnTrn, spId);
    const std::optional<rows::SP> sp = rows::Load<rows::SP>(f.cnTrn, spId);
    if (!sp) return std::nullopt;
    return Load(f, *sp, rows::LoadOf<rows::SPDet>(f.cnTrn, spId), stamp, s, footer, memory, nullptr);
}

// Loads a bill from rows the batch has read. The stamp is 0 and no footer memory is passed on, so
// the result cannot be used to tell whether the stored bill has changed since. The caller must
// hold the work file's transaction.
std::optional<LoadedBill> LoadBill(const document::DocFiles& f, long spId, const BillSettings& s,
                                   const FooterRules& footer, const BillBatch& batch) {
    const BillBatch::Rows& r = batch.rows();
    const auto sp = r.heads.find(spId);
    if (sp == r.heads.end()) return std::nullopt;
    const auto lines = r.lines.find(spId);
    // No entry means no stored lines, which gives nullopt just as an empty list does in a single
    // load.
    if (lines == r.lines.end()) return std::nullopt;
    return Load(f, sp->second, lines->second, 0, s, footer, nullptr, &r);
}

}  // namespace sales

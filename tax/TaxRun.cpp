/*
 * Reads the lines of the chosen bills from the database, bill by bill, and works out their values,
 * taxes and header amounts. One selection of kinds, dates and rate feeds both the count and the
 * reading, so the two follow the same conditions. Each line carries a copy of its bill's header,
 * so code that sums lines must take header amounts once a bill. A BillSource hides whether the
 * bills come from a query or from lines already in memory. The name books are loaded before use
 * and answer an unknown id with empty text.
 */
#include "tax/TaxRun.h"

#include <algorithm>
#include <set>
#include <unordered_map>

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

// Read where the row is, as its value would give it (null 0): a value made for
// every number of a year's lines cost the views a third of their time.
double Num(db::Recordset& rs, int field) { return rs[field].ToDouble(); }

}  // namespace

// Option 1 and any number outside the list give all sales. The spans point at constants that last
// as long as the program, so a caller may keep them.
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

// Options count from 1 and the array from 0. A number out of range falls back to the first name,
// matching the fallback of OptionKinds.
const char* OptionName(int option) {
    static const char* const names[] = {"Sales All",          "Purchase All", "Sales Return",
                                        "Purchase Return",    "Cash Memo",    "Purchase Manufacturing",
                                        "Sales Manufacturing"};
    return option >= 1 && option <= kOptionCount ? names[option - 1] : names[0];
}

namespace {

// The kinds, the period and the rate of a run, with their values, after FROM.
struct Selection {
    std::string bills;  // the conditions on a bill's header S
    std::string dated;  // the date the bills go by
    std::string lines;  // a further condition on its lines D, or nothing
    // The values stand in the order of their marks: new id, old id, first day, the day after the
    // last, then the rate once or twice. ForEachBill splits the list after the fourth, so a new
    // header condition must move that split.
    db::Params params;
};

// Builds the conditions as text with marks and keeps their values beside them. The document kinds
// are written into the text because they are constants of this code. The RG-1 narrowing applies
// only to option 1; other options keep their usual kinds.
Selection Select(const TaxCriteria& c, int newId, int oldId, QryShape shape) {
    // The RG-1 report of the sales is the excise invoices' alone.
    const std::span<const int> kinds =
        c.rg1 && c.option == 1 ? std::span<const int>(kExciseSale) : OptionKinds(c.option);
    Selection s;
    // Purchase All in the bill-wise view goes by the party's bill date.
    s.dated = shape.byBillDate && c.option == 2 ? "S.BillDate" : "S.DocDate";
    // The period is half open. A last day of 31 March is bound as "before 1 April", so a bill
    // stored at 18:30 on the 31st is still inside.
    s.bills = "S.NewID = ? AND S.OldId = ? AND S.DocId IN (" + KindList(kinds) + ") AND " + s.dated +
              " >= ? AND " + s.dated + " < ?";
    // Dates by the day: a stored time of day still falls on its date.
    s.params = {newId, oldId, c.from.DateOnly().ToIso(), c.to.DateOnly().AddDays(1).ToIso()};
    // A negative rate means that no rate was chosen, while 0 is a real rate and selects the lines
    // at 0.
    if (c.custom && c.rate >= 0) {
        // The wider form has two marks, hence the second push of the same rate below. It takes a
        // line when either its bill's footer or the line itself is at that rate.
        s.lines = shape.billRateToo ? "(S.STaxRate = ? OR D.STax1Rate = ?)" : "D.STax1Rate = ?";
        s.params.push_back(c.rate);
        if (shape.billRateToo) s.params.push_back(c.rate);
    }
    return s;
}

}  // namespace

// Counts lines, not bills, under the same conditions as ForEachBill. A bill without lines adds
// nothing to the count, just as it is passed over in the reading.
long CountLines(const db::Connection& cn, const TaxCriteria& c, int newId, int oldId, QryShape shape) {
    const Selection s = Select(c, newId, oldId, shape);
    return static_cast<long>(db::QueryValue(cn,
                                            "SELECT COUNT(*) FROM SP AS S INNER JOIN SPDet AS D ON D.SPId = "
                                            "S.SPId WHERE " +
                                                s.bills + (s.lines.empty() ? "" : " AND " + s.lines),
                                            s.params)
                                 .ToLong());
}

// Holds the whole result in memory. Bills arrive one after another, so the lines of a bill stay
// side by side, which BillsOf depends on.
std::vector<TaxLine> GetQry(const db::Connection& cn, const TaxCriteria& c, int newId, int oldId,
                            QryShape shape) {
    std::vector<TaxLine> lines;
    ForEachBill(cn, c, newId, oldId, shape,
                [&](std::span<const TaxLine> bill) { lines.insert(lines.end(), bill.begin(), bill.end()); });
    return lines;
}

// Walks the headers in date order, collects them in batches, fetches the lines of a batch with one
// query and hands each bill on with its lines sorted. The span given to the callback points into
// the batch, which is cleared afterwards, so the callback must copy what it wants to keep. Returns
// the number of lines handed on.
long ForEachBill(const db::Connection& cn, const TaxCriteria& c, int newId, int oldId, QryShape shape,
                 const std::function<void(std::span<const TaxLine>)>& each) {
    const Selection sel = Select(c, newId, oldId, shape);
    // The headers in the bills' order, and the lines of each batch of bills by
    // the lines' index on their bill: the year's lines are never sorted whole,
    // and a header is read once, not with every line.
    db::Recordset heads;
    // SPId after the date gives bills of one day a fixed order. Only the first four values are
    // bound, because the rate's marks belong to the line query. A bill with no line at the chosen
    // rate is therefore still read here and dropped later.
    heads.Open(
        cn,
        "SELECT S.SPId AS SpId, S.DocId AS DocId, S.DocDate AS DocDate, S.DocPref AS DocPref, S.DocNo "
        "AS DocNo, S.BillNo AS BillNo, S.BillDate AS BillDate, S.Act1Id AS Act1Id, S.Act2Id AS Act2Id, "
        "S.TOTVal AS TOTVal, S.AddOthVal AS AddOthVal, S.TransIns AS TransIns, S.DiscVal AS DiscVal, "
        "S.LessOthVal AS LessOthVal, S.RoundUp AS RoundUp, S.SurVal AS SurVal, S.DiscRate AS DiscRate, "
        "S.STaxRate AS STaxRate, S.STaxVal AS STaxVal, S.AddOthRate AS AddOthRate, S.LessOthRate AS "
        "LessOthRate, S.SurRate AS SurRate, S.STaxType AS STaxType FROM SP AS S WHERE " +
            sel.bills + " ORDER BY " + sel.dated + ", S.SPId",
        db::Params(sel.params.begin(), sel.params.begin() + 4));
    // Left open after "IN (", for each batch to add its own marks and the closing bracket. The
    // header table is joined only when there is a rate condition, since that condition may name
    // S.STaxRate.
    const std::string lineSql =
        "SELECT D.SPId AS SpId, D.PackId AS PackId, D.UnitId AS UnitId, D.Disc1Rate AS Disc1Rate, "
        "D.Disc2Rate AS Disc2Rate, D.ECessRate AS ECessRate, D.HECessRate AS HECessRate, D.Add1Rate AS "
        "Add1Rate, D.SrNo AS SrNo, D.PrdId AS PrdId, D.Qty AS Qty, D.Qty3 AS Qty3, D.Rate AS Rate, "
        "D.Disc1Val AS Disc1Val, D.Disc2Val AS Disc2Val, D.EDRate AS EDRate, D.EDVal AS EDVal, "
        "D.ECessVal AS ECessVal, D.HECessVal AS HECessVal, D.STax1Rate AS STax1Rate, D.STax1Val AS "
        "STax1Val, D.Add1Val AS Add1Val, D.PackChrgVal AS LinePackChrgVal, D.PrdExt5 AS PrdExt5, "
        "D.SPDetId AS SPDetId FROM SPDet AS D " +
        (sel.lines.empty() ? std::string() : "INNER JOIN SP AS S ON S.SPId = D.SPId ") + "WHERE D.SPId IN (";
    // The amounts, each read as 0 when it holds none.
    struct Amount {
        const char* field;
        // A pointer to a member lets one loop fill all the amounts; a new amount needs a row here
        // and a column in the query.
        double TaxLine::*value;
    };
    static const Amount kHeadAmounts[] = {
        {"TOTVal", &TaxLine::totVal},         {"AddOthVal", &TaxLine::addOthVal},
        {"TransIns", &TaxLine::transIns},     {"DiscVal", &TaxLine::discVal},
        {"LessOthVal", &TaxLine::lessOthVal}, {"RoundUp", &TaxLine::roundUp},
        {"SurVal", &TaxLine::surVal},         {"DiscRate", &TaxLine::discRate},
        {"STaxRate", &TaxLine::sTaxRate},     {"STaxVal", &TaxLine::sTaxVal},
        {"AddOthRate", &TaxLine::addOthRate}, {"LessOthRate", &TaxLine::lessOthRate},
        {"SurRate", &TaxLine::surRate}};
    // The names are the aliases of the line query, so the pack charge is looked up as
    // LinePackChrgVal.
    static const Amount kLineAmounts[] = {{"Qty", &TaxLine::qty},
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
                                          {"LinePackChrgVal", &TaxLine::packChrgVal},
                                          {"Disc1Rate", &TaxLine::disc1Rate},
                                          {"Disc2Rate", &TaxLine::disc2Rate},
                                          {"ECessRate", &TaxLine::eCessRate},
                                          {"HECessRate", &TaxLine::heCessRate},
                                          {"Add1Rate", &TaxLine::add1Rate}};
    // Looks the field positions up once for each recordset, so the row loops need no search by
    // name.
    const auto fields = [](const db::Recordset& from, std::span<const Amount> list) {
        std::vector<std::pair<int, double TaxLine::*>> out;
        for (const Amount& a : list) out.emplace_back(from.FieldIndex(a.field), a.value);
        return out;
    };
    const auto headAmounts = fields(heads, kHeadAmounts);
    const int hSpId = heads.FieldIndex("SpId"), fDocId = heads.FieldIndex("DocId"),
              fDocDate = heads.FieldIndex("DocDate"), fDocPref = heads.FieldIndex("DocPref"),
              fDocNo = heads.FieldIndex("DocNo"), fBillNo = heads.FieldIndex("BillNo"),
              fBillDate = heads.FieldIndex("BillDate"), fAct1 = heads.FieldIndex("Act1Id"),
              fAct2 = heads.FieldIndex("Act2Id"), fSTaxType = heads.FieldIndex("STaxType");
    // Reads the header at the current row into a TaxLine whose line fields keep their defaults;
    // each line of the bill later starts as a copy of it.
    const auto readHead = [&] {
        TaxLine head;
        head.spId = static_cast<long>(heads.Get(hSpId).ToLong());
        head.docId = heads.Get(fDocId).ToInt();
        head.docDate = heads.Get(fDocDate).ToDate();
        head.docPref = heads.Get(fDocPref).ToString();
        head.docNo = static_cast<long>(Num(heads, fDocNo));
        head.billNo = heads.Get(fBillNo).ToString();
        // A bill date that is missing or empty text is not converted, and billDate keeps its
        // default.
        if (const db::Value d = heads.Get(fBillDate); !d.IsMissing() && !d.ToString().empty())
            head.billDate = d.ToDate();
        head.act1Id = static_cast<long>(Num(heads, fAct1));
        head.act2Id = static_cast<long>(Num(heads, fAct2));
        head.sTaxType = static_cast<long>(Num(heads, fSTaxType));
        for (const auto& [field, value] : headAmounts) head.*value = Num(heads, field);
        return head;
    };
    // A batch of bills in their order, each header with the lines read for it.
    struct Bill {
        TaxLine head;
        std::vector<TaxLine> lines;
    };
    // Bounds both the number of marks in one query and the bills held at a time. With 450 headers
    // the batches are 200, 200 and 50.
    constexpr std::size_t kBatch = 200;
    std::vector<Bill> batch;
    // Leads from a bill's SPId to its position in the batch, so the line rows may come back in any
    // order.
    std::unordered_map<long, std::size_t> place;
    long count = 0;
    // Queries the lines of the gathered bills, hands the bills on and empties the batch. With
    // nothing gathered it returns at once, which also avoids an empty "IN ()".
    const auto handBatch = [&] {
        if (batch.empty()) return;
        std::string sql = lineSql;
        db::Params params;
        for (std::size_t i = 0; i < batch.size(); ++i) {
            sql += i ? ", ?" : "?";
            params.emplace_back(batch[i].head.spId);
        }
        sql += ")";
        // The rate condition follows the id list in the text, so its values must follow the ids.
        // The first four values are skipped: they chose the headers, and the ids already stand for
        // that choice.
        if (!sel.lines.empty()) {
            sql += " AND " + sel.lines;
            params.insert(params.end(), sel.params.begin() + 4, sel.params.end());
        }
        db::Recordset rs;
        rs.Open(cn, sql, params);
        const auto lineAmounts = fields(rs, kLineAmounts);
        const int fSpId = rs.FieldIndex("SpId"), fSrNo = rs.FieldIndex("SrNo"), fPrd = rs.FieldIndex("PrdId"),
                  fExt5 = rs.FieldIndex("PrdExt5"), fPack = rs.FieldIndex("PackId"),
                  fUnit = rs.FieldIndex("UnitId"), fSPDet = rs.FieldIndex("SPDetId");
        for (; !rs.Eof(); rs.MoveNext()) {
            // The query asks only for ids of this batch, so at() finds each of them; an id it did
            // not know would throw.
            Bill& b = batch[place.at(static_cast<long>(rs.Get(fSpId).ToLong()))];
            // Copying the header first gives the line its bill's amounts, date and parties; the
            // fields read below are the line's own.
            TaxLine l = b.head;
            l.srNo = static_cast<int>(Num(rs, fSrNo));
            l.prdId = static_cast<long>(Num(rs, fPrd));
            l.packId = static_cast<long>(Num(rs, fPack));
            l.unitId = static_cast<long>(Num(rs, fUnit));
            l.spDetId = static_cast<long>(Num(rs, fSPDet));
            for (const auto& [field, value] : lineAmounts) l.*value = Num(rs, field);
            // A null leaves prdExt5 unset, and ValueLine then gives the line tax type 0.
            if (const db::Value v = rs.Get(fExt5); !v.IsNull()) l.prdExt5 = v.ToString();
            b.lines.push_back(std::move(l));
        }
        rs.Close();
        // Lines that share a serial number are ordered by their own id, so the order is the same
        // on each run.
        const auto bySrNo = [](const TaxLine& a, const TaxLine& b) {
            return a.srNo != b.srNo ? a.srNo < b.srNo : a.spDetId < b.spDetId;
        };
        for (Bill& b : batch) {
            // A bill none of whose lines is chosen is passed over.
            if (b.lines.empty()) continue;
            std::sort(b.lines.begin(), b.lines.end(), bySrNo);
            count += static_cast<long>(b.lines.size());
            each(b.lines);
        }
        // The positions in place refer to this batch, so both must be emptied together.
        batch.clear();
        place.clear();
    };
    for (; !heads.Eof(); heads.MoveNext()) {
        batch.push_back({readHead(), {}});
        place[batch.back().head.spId] = batch.size() - 1;
        if (batch.size() == kBatch) handBatch();
    }
    // Hands on the last bills, fewer than a full batch; without it they would be lost.
    handBatch();
    return count;
}

// The source keeps a reference to the vector, which must outlive it and stay unchanged while it is
// used. A bill is a run of neighbouring lines with one spId: 7, 7, 9 gives a bill of two lines and
// a bill of one. Unsorted lines would split a bill into several.
BillSource BillsOf(const std::vector<TaxLine>& lines) {
    BillSource source;
    source.lines = static_cast<long>(lines.size());
    source.each = [&lines](const std::function<void(std::span<const TaxLine>)>& bill) {
        const std::span<const TaxLine> all(lines);
        for (std::size_t i = 0; i < all.size();) {
            std::size_t end = i + 1;
            while (end < all.size() && all[end].spId == all[i].spId) ++end;
            bill(all.subspan(i, end - i));
            i = end;
        }
    };
    return source;
}

// The count is queried at once, the bills only when each is called, and again on every further
// call. The criteria are copied into the source, but the connection is held by reference and must
// outlive it.
BillSource QryBills(const db::Connection& cn, const TaxCriteria& c, int newId, int oldId, QryShape shape) {
    BillSource source;
    source.lines = CountLines(cn, c, newId, oldId, shape);
    source.each = [&cn, c, newId, oldId, shape](const std::function<void(std::span<const TaxLine>)>& bill) {
        ForEachBill(cn, c, newId, oldId, shape, bill);
    };
    return source;
}

// Builds the line up in steps. Quantity 10 at rate 20 is a gross of 200; a first discount of 10
// gives an excise basis of 190; excise of 19 and a pack charge of 1 make the value 210, on which
// tax is reported; tax of 8.40 makes the amount 218.40.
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

// Sorts the line's value and tax into the CST sums or the VAT sums of its rate; a line that is
// neither changes nothing. A VAT line of value 210 at 4 with tax 8.40 adds to vat4Bas and vat4Val,
// while one at 13.5 goes to the other rates.
void AddLineTax(TaxSums& s, const TaxLine& l, const LineValue& v) {
    if (IsCst(v)) {
        s.cstBas += v.value;
        s.cstVal += l.sTax1Val;
    }
    if (!IsVat(v)) return;
    // A zero-rated line has a basis only; there is no tax sum for it, so its tax value is not
    // looked at.
    if (l.sTax1Rate == 0) {
        s.vat0Bas += v.value;
        return;
    }
    const auto add = [&](double& base, double& tax) {
        base += v.value;
        tax += l.sTax1Val;
    };
    // The rates are compared exactly, which works because 4, 5 and 12.5 have exact values in a
    // double. A rate even slightly off these goes to the other rates.
    if (l.sTax1Rate == 4)
        add(s.vat4Bas, s.vat4Val);
    else if (l.sTax1Rate == 5)
        add(s.vat5Bas, s.vat5Val);
    else if (l.sTax1Rate == 12.5)
        add(s.vat12Bas, s.vat12Val);
    else
        add(s.vatOthBas, s.vatOthVal);
}

// Gives the charges of the bill's header in two forms: the footer fields hold single amounts,
// while add and less are the sums AddBillLine uses for the net. The header is the same on every
// line, so any line of the bill will do.
HeaderAmounts BillHeaderAmounts(const TaxLine& l) {
    HeaderAmounts h;
    h.round = l.roundUp;
    h.footerLess = l.lessOthVal;
    h.footerLessRate = l.lessOthRate;
    h.footerDisc = l.discVal;
    h.footerDiscRate = l.discRate;
    h.footerTax = l.sTaxVal;
    h.footerTaxRate = l.sTaxRate;
    h.footerTaxType = l.sTaxType;
    if (l.docId == kPurchaseInvoice) {
        // The purchase invoice keeps its add-other charge in SurVal; its footer
        // discount, VAT, CST and turnover tax lie outside its net, so its row's
        // net is the amount its voucher carries.
        h.footerAdd = l.surVal;
        h.footerAddRate = l.surRate;
        h.add = l.surVal + l.transIns;
        h.less = l.lessOthVal;
        // With SurVal 10, TransIns 5, round 0.50 and less 3 this is 12.50, the same amount
        // AddBillLine adds to the bill's value for the net.
        h.lineNetAdd = h.add + h.round - h.less;
        return h;
    }
    h.footerAdd = l.addOthVal;
    h.footerAddRate = l.addOthRate;
    h.add = l.totVal + l.addOthVal + l.transIns;
    h.less = l.discVal + l.lessOthVal;
    // Unlike the branch above, this is not add plus round minus less: it takes the footer's tax
    // value where add takes totVal, and leaves transIns out. Tax 5, add-other 3, round 0.50,
    // discount 2 and less-other 1 give 5.50.
    h.lineNetAdd = l.sTaxVal + l.addOthVal + l.roundUp - l.discVal - l.lessOthVal;
    return h;
}

// Document kind 1 has its party in the second account, the others in the first. Loading and
// looking up parties must both go through here, or the ids would not match.
long BillParty(const TaxLine& l) { return l.docId == 1 ? l.act2Id : l.act1Id; }

const char* TaxTypeLabel(long code) {
    switch (code) {
        case 3:
            return "LST";
        case 10:
            return "S.T.";
        default:
            // VAT, CST, RST, URD and the lines' own S.T. (9).
            return LineTaxKindName(code);
    }
}

// Keeps only the parties these lines name. Without lines the book is emptied and the master is not
// queried.
void PartyBook::Load(const db::Connection& mst, const std::vector<TaxLine>& lines) {
    std::set<long> ids;
    for (const TaxLine& l : lines) ids.insert(BillParty(l));
    parties_.clear();
    if (ids.empty()) return;
    Read(mst, &ids);
}

// Keeps every account, so it needs no lines beforehand and also serves bills that are read in
// batches.
void PartyBook::Load(const db::Connection& mst) {
    parties_.clear();
    Read(mst, nullptr);
}

// Adds to the book without clearing it, which both Load methods do first; a null ids means no
// filter. The left join keeps accounts that have no detail row. If an account has several detail
// rows, the first one read wins.
void PartyBook::Read(const db::Connection& mst, const std::set<long>* ids) {
    db::Recordset rs;
    rs.Open(mst,
            "SELECT A.ActId, A.ActName, D.BSTNo, D.CSTNo FROM ActMst AS A LEFT JOIN ActDet AS D ON "
            "D.ActId = A.ActId");
    for (; !rs.Eof(); rs.MoveNext()) {
        const long id = static_cast<long>(rs.Get(0).ToLong());
        if ((ids && !ids->count(id)) || parties_.count(id)) continue;
        parties_[id] = {rs.Get(1).ToString(), rs.Get(2).ToString(), rs.Get(3).ToString()};
    }
}

// An unknown account gives a shared empty party, so callers need no test. The reference points
// into the book, and a later Load clears what it refers to.
const Party& PartyBook::Of(long actId) const {
    static const Party none;
    const auto it = parties_.find(actId);
    return it == parties_.end() ? none : it->second;
}

namespace {

const std::string& Named(const std::map<long, std::string>& names, long id) {
    static const std::string none;
    const auto it = names.find(id);
    return it == names.end() ? none : it->second;
}

}  // namespace

// The lines limit only the products; packs and units are read in full either way. With no lines
// all three lists are emptied, so no names from an earlier load remain.
void LineMasters::Load(const db::Connection& mst, const std::vector<TaxLine>& lines, bool products) {
    if (lines.empty()) {
        packs_.clear();
        units_.clear();
        products_.clear();
        return;
    }
    std::set<long> ids;
    for (const TaxLine& l : lines) ids.insert(l.prdId);
    Read(mst, products, &ids);
}

void LineMasters::Load(const db::Connection& mst, bool products) { Read(mst, products, nullptr); }

// Without products the product list stays empty, and PrdCode and PrdName then return empty text
// for every id.
void LineMasters::Read(const db::Connection& mst, bool products, const std::set<long>* ids) {
    packs_.clear();
    units_.clear();
    products_.clear();
    // Reads an id and a name from each row; emplace keeps the first name when an id comes twice.
    const auto read = [&](const char* sql, std::map<long, std::string>& into) {
        db::Recordset rs;
        rs.Open(mst, sql);
        for (; !rs.Eof(); rs.MoveNext())
            into.emplace(static_cast<long>(rs.Get(0).ToLong()), rs.Get(1).ToString());
    };
    read("SELECT TypeId, PackType FROM PackMst", packs_);
    read("SELECT UnitId, UnitName FROM UnitMst", units_);
    if (!products) return;
    db::Recordset rs;
    rs.Open(mst, "SELECT PrdId, PrdCode, PrdName FROM PrdMst");
    for (; !rs.Eof(); rs.MoveNext()) {
        const long id = static_cast<long>(rs.Get(0).ToLong());
        // The whole product master is read and filtered here, so no long list of ids has to go
        // into the query.
        if (!ids || ids->count(id))
            products_.emplace(id, std::pair(rs.Get(1).ToString(), rs.Get(2).ToString()));
    }
}

const std::string& LineMasters::Pack(long id) const { return Named(packs_, id); }
const std::string& LineMasters::Unit(long id) const { return Named(units_, id); }

// Like PrdName, returns a reference to a shared empty text for a product that was not loaded.
const std::string& LineMasters::PrdCode(long id) const {
    static const std::string none;
    const auto it = products_.find(id);
    return it == products_.end() ? none : it->second.first;
}

const std::string& LineMasters::PrdName(long id) const {
    static const std::string none;
    const auto it = products_.find(id);
    return it == products_.end() ? none : it->second.second;
}

}  // namespace tax

/*
 * Builds what a sales bill takes over from the documents it draws on. ReadOfferSource tells which
 * document stands behind an offer and SourceYears gives the connection of the year file it lies
 * in; with these, LineFromLink makes the bill line, ReadSourceRates the header rates and
 * ReadSourceRefs the order, challan and transport references. The source's docType steers them:
 * "1" is a row of SP, "2" an order and "3" an order schedule that is first traced to its order.
 * OrderLines and ChallanSummaryLine fill the grid directly from an order or a challan. Nothing
 * here writes to a database.
 */
#include "sales/BillFromLinks.h"

#include "document/core/DocNumbers.h"
#include "platform/base/Text.h"
#include "platform/db/Error.h"
#include "platform/db/Recordset.h"
#include "rules/Rates.h"
#include "rules/TaxType.h"
#include "sales/BillSettings.h"
#include "sales/LineCalc.h"
#include "sales/LineDefaults.h"
#include "shell/Company.h"
#include "shell/LibFun01.h"

namespace sales {

namespace {

using namespace col;

// Tax ids handed to GetPrdTax; they choose which rate of the product it returns.
constexpr int kTaxDuty = 1, kTaxVat = 2, kTaxECess = 7, kTaxHECess = 8;

std::string Fd(double v) { return FormatDec(v, 2); }
// A number as plain text: no decimals when it is whole, else up to four.
std::string Plain(double v) {
    if (v == static_cast<double>(static_cast<long long>(v))) return std::to_string(static_cast<long long>(v));
    // 2.5 is formatted as "2.5000" and stripped to "2.5". Callers parse the text back, so this
    // also limits a quantity to four decimals.
    std::string s = FormatDec(v, 4);
    while (s.back() == '0') s.pop_back();
    return s;
}

// An absent or empty value is sorted out before ToDate is called, so callers get no date instead
// of a conversion of nothing.
std::optional<kv::Date> DateOf(const db::Value& v) {
    if (v.IsMissing() || v.ToString().empty()) return std::nullopt;
    return v.ToDate();
}

// Name and code describe the same kind and must change together; set both through here.
void SetTaxKind(SalesLine& l, long code) {
    l.taxType = LineTaxKindName(code);
    l.taxCode = std::to_string(code);
}

// The leading digit of a stored tax kind; 0 when there is none.
long LeadingDigit(const std::string& s) { return !s.empty() && s[0] >= '0' && s[0] <= '9' ? s[0] - '0' : 0; }

// The order a schedule belongs to.
long OrderOfSchedule(const db::Connection& src, long schKey) {
    return db::QueryKey(src, "SELECT SPOrdId FROM SPOrdSch WHERE SpOrdSchId = ?", {schKey});
}

// The packing and tax kind of the product's line in the source document.
void ReadSourceLine(SalesLine& l, const db::Connection& cnMst, const db::Connection& src,
                    const OfferSource& o, long prdId) {
    // For a schedule trnId is the schedule's key, so its order is looked up first; for an order it
    // is the order's key already.
    if (o.docType == "2" || o.docType == "3") {
        const long order = o.docType == "3" ? OrderOfSchedule(src, o.trnId) : o.trnId;
        db::Recordset rs;
        rs.Open(src,
                "SELECT SPOrdDet.PrdExt3 FROM SPOrd INNER JOIN SPOrdDet ON SPOrd.SPOrdId = SPOrdDet.SPOrdId "
                "WHERE SPOrdDet.PrdId = ? AND SPOrd.SPOrdId = ? ORDER BY SPOrdDet.SrNo",
                {prdId, order});
        // With no line for the product the kind set by the caller stays. A stored text without a
        // leading digit gives kind 0.
        if (!rs.Eof()) SetTaxKind(l, LeadingDigit(kv::Trim(rs[0].ToString())));
        // From an order only the tax kind is taken; packing is read from SP documents below.
        return;
    }
    db::Recordset rs;
    rs.Open(src,
            "SELECT SP.DocId, SPDet.ArtNo, SPDet.PackId, SPDet.PrdExt3, SPDet.PrdExt5 FROM SP INNER JOIN "
            "SPDet ON "
            "SP.SPId = SPDet.SPId WHERE SPDet.PrdId = ? AND SP.SPId = ? ORDER BY SPDet.SrNo",
            {prdId, o.trnId});
    // Product not in the source document: packing and tax kind stay as the caller left them.
    if (rs.Eof()) return;
    l.nos = kv::Val(rs["ArtNo"].ToString());
    const long packId = rs["PackId"].ToLong();
    l.packId = packId;
    l.packName =
        (db::QueryValue(cnMst, "SELECT PackType FROM PackMst WHERE TypeId = ?", {packId}).ToString());
    // A purchase invoice keeps its type and a mark, a sales document the whole
    // code: a URD line ("11", "110") stays URD.
    SetTaxKind(l, LineTaxType(rs["PrdExt5"].ToString(), TaxCodeKindOf(rs["DocId"].ToInt())));
}

std::string DocNoText(db::Recordset& rs) {
    return JoinDocNo(rs["DocPref"].ToString(), static_cast<long>(rs["DocNo"].ToDouble()));
}

}  // namespace

// No result when the offer row is gone. An offer without a date leaves docDate at its default.
std::optional<OfferSource> ReadOfferSource(const db::Connection& cnTrn, long lnkNew1Id) {
    db::Recordset rs;
    rs.Open(cnTrn,
            "SELECT LnkNew1Id, DocType, TrnId, OldId, DocId, DocPref, DocNo, DocDate FROM LnkNew1 WHERE "
            "LnkNew1Id = ?",
            {lnkNew1Id});
    if (rs.Eof()) return std::nullopt;
    OfferSource o;
    o.lnkNew1Id = lnkNew1Id;
    o.docType = kv::Trim(rs["DocType"].ToString());
    o.trnId = rs["TrnId"].ToLong();
    o.oldId = rs["OldId"].ToInt();
    o.docId = rs["DocId"].ToInt();
    o.docPref = rs["DocPref"].ToString();
    o.docNo = static_cast<long>(rs["DocNo"].ToDouble());
    if (auto d = DateOf(rs["DocDate"].value())) o.docDate = *d;
    return o;
}

SourceYears::SourceYears(const db::Connection& cnSys, const db::Connection& cnTrn, int newId, int openOldId)
    : cnSys_(cnSys), cnTrn_(cnTrn), newId_(newId), openOldId_(openOldId) {}

// The open year, and 0 for no year given, use the connection already open. Another year's file is
// opened at the first request and kept in others_, so further lines from that year reuse it.
const db::Connection& SourceYears::Of(int oldId) {
    if (oldId == openOldId_ || oldId == 0) return cnTrn_;
    auto found = others_.find(oldId);
    if (found != others_.end()) return found->second;
    const std::string name = kv::Trim(
        db::QueryValue(cnSys_, "SELECT DbName FROM OldMst WHERE NewId = ? AND OldId = ?", {newId_, oldId})
            .ToString());
    // The stored file name is checked by YearFilePath before use; a name it does not accept ends
    // in CannotOpen and no file is opened.
    const auto path = YearFilePath(newId_, oldId, name);
    if (!path)
        throw db::Error(db::ErrorKind::CannotOpen,
                        "The year's file name '" + name + "' is not a year file of the company.");
    db::Connection cn;
    cn.Open(*path);
    // Stored only after Open has returned, so an exception from it leaves no unusable entry to be
    // found next time.
    return others_.emplace(oldId, std::move(cn)).first->second;
}

// Rate sources "7" and "B" take the product's default rate and "5" the party's rate at the bill
// date; with another setting the rate of the picked offer stands.
double LinkLineRate(const LinkPick& pick, const LinkScope& scope, const BillSettings& s) {
    double rate = pick.rate;
    if (s.rateSource == "7" || s.rateSource == "B") {
        ProductChoice c;
        c.prdId = pick.prdId;
        c.partyId = scope.partyId;
        c.date = scope.date;
        c.tell = scope.tell;
        rate = DefaultRate(scope.cnTrn, scope.newId, scope.oldId, s, c);
    } else if (s.rateSource == "5") {
        rate = GetPrtyRate(scope.date, pick.prdId, scope.partyId, kSalesRate);
    }
    rate = Round2(rate);
    // The test comes after rounding, so 0.004 becomes 0.00 and then 1. A linked line therefore
    // never carries a zero rate.
    return rate == 0 ? 1 : rate;
}

// Works in steps that build on each other: product texts, quantity and rate, amount, duty, then
// the other taxes if they come from the master, and CalcLine at the end. Besides the line it
// returns the duty rate through dutyRate. A product missing from the master leaves code, name and
// unit empty, but the line is still made.
SalesLine LineFromLink(const LinkPick& pick, const LinkScope& scope, const BillSettings& s,
                       const LineRules& rules, const OfferSource* source, const db::Connection* src,
                       double& dutyRate) {
    SalesLine l;
    db::Recordset rs;
    rs.Open(scope.cnMst,
            "SELECT PrdMst.PrdCode, PrdMst.PrdName, PrdMst.PrdUnit1Id, UnitMst.UnitsName FROM PrdMst "
            "LEFT JOIN UnitMst ON UnitMst.UnitId = PrdMst.PrdUnit1Id WHERE PrdMst.PrdId = ?",
            {pick.prdId});
    if (!rs.Eof()) {
        l.prdCode = rs[0].ToString();
        l.prdName = rs[1].ToString();
        l.unitId = rs[2].ToLong();
        l.unitName = rs[3].ToString();
    }
    // The quantity as typed is preferred; the number is turned into text only when no text was
    // given.
    const std::string qty = pick.qtyText.empty() ? Plain(pick.qty) : pick.qtyText;
    l.qty = kv::Val(qty);
    l.pendingQty = kv::Val(qty);
    const double rate = LinkLineRate(pick, scope, s);
    l.rate = Round2(rate);
    l.refRate = Round2(rate);
    l.addRate = kv::Val(Plain(pick.add1Rate));
    const double amount = Round2(pick.qty * rate);
    l.assVal = Round2(amount);
    l.amount = Round2(amount);
    l.prdId = pick.prdId;
    l.lnkNew2Id = pick.lnkNew2Id;
    l.lnkNew1Id = pick.lnkNew1Id;
    l.prdExt4 = pick.srNo;

    // Captures amount, so it must be defined after the amount is known; the rate is asked for at
    // the bill date.
    const auto tax = [&](int taxId) {
        return GetPrdTax(pick.prdId, static_cast<std::int16_t>(scope.newId), scope.date, amount, taxId,
                         kTaxAsRate, {});
    };
    // The caller gets the rate as GetPrdTax gave it, while the line keeps it rounded to two
    // decimals and works out its value from the rounded one.
    dutyRate = tax(kTaxDuty);
    l.exRate = Round2(dutyRate);
    l.exVal = Round2(amount * Round2(dutyRate) / 100);

    if (s.taxesFromMaster == 1) {
        // The rates in force at the bill date, not the latest whatever its date.
        const double ex = Round2(dutyRate);
        const double eCess = tax(kTaxECess), heCess = tax(kTaxHECess), vat = tax(kTaxVat);
        // Both cesses are charged on the duty, not on the amount. For an amount of 1000 with duty
        // 16, cess 2 and higher cess 1: duty 160.00, cess 3.20, higher cess 1.60.
        const double exVal = Round2(amount * ex / 100);
        const double eCessVal = Round2(exVal * eCess / 100);
        const double heCessVal = Round2(exVal * heCess / 100);
        l.eCessRate = Round2(eCess);
        l.eCessVal = Round2(eCessVal);
        l.heCessRate = Round2(heCess);
        l.heCessVal = Round2(heCessVal);
        l.taxRate = Round2(vat);
        SetTaxKind(l, 1);
        // Charged on the amount plus duty and cesses: with the figures above, 12.5 % of 1164.80 is
        // 145.60. The number of decimals comes from the settings.
        l.taxVal = RoundDec((amount + exVal + eCessVal + heCessVal) * Round2(vat) / 100, s.taxDecimals);
        // Must follow the default kind 1 set above, which the source's own kind replaces. Both the
        // source and its connection are needed; without either the default stands.
        if (source && src) ReadSourceLine(l, scope.cnMst, *src, *source, pick.prdId);
    }
    // Comes last because it works on the quantity, rate and taxes filled in above.
    CalcLine(l, kQty, rules);
    return l;
}

// Gives no rates for an unknown docType or a source without lines. Duty is left unset when the
// taxes come from the master.
std::optional<SourceRates> ReadSourceRates(const db::Connection& src, const std::string& docType, long trnId,
                                           long firstPrdId, bool taxesFromMaster) {
    SourceRates r;
    if (docType == "2" || docType == "3") {
        const long order = docType == "3" ? OrderOfSchedule(src, trnId) : trnId;
        db::Recordset rs;
        rs.Open(src,
                "SELECT SPOrdDet.PrdId, SPOrdDet.EDRate, SPOrdDet.STax1Rate, SPOrdDet.PrdExt3, SPOrd.ETRate "
                "FROM SPOrd INNER JOIN SPOrdDet ON SPOrd.SPOrdId = SPOrdDet.SPOrdId WHERE SPOrd.SPOrdId = ? "
                "ORDER BY SPOrdDet.SrNo",
                {order});
        if (rs.Eof()) return std::nullopt;
        // The line of the first grid line's product, else the first line.
        rs.MoveFirst();
        while (!rs.Eof() && rs["PrdId"].ToLong() != firstPrdId) rs.MoveNext();
        // The search ran off the end without a match; the recordset is known to have rows, so its
        // first one is used.
        if (rs.Eof()) rs.MoveFirst();
        if (!taxesFromMaster) r.duty = rs["EDRate"].ToDouble();
        r.pack = "0";
        r.et = rs["ETRate"].ToDouble();
        const std::string kind = kv::Trim(rs["PrdExt3"].ToString());
        // An order line has one tax rate, and its kind decides where it goes: 4 with kind "2"
        // becomes sTax 4 and ao 0, with kind "3" sTax 0 and ao 4. Another kind leaves both rates
        // and the option unset.
        if (kind == "2") {
            r.sTax = rs["STax1Rate"].ToDouble();
            r.ao = 0;
            r.option = SourceRates::Option::Vat;
        } else if (kind == "3") {
            r.sTax = 0;
            r.ao = rs["STax1Rate"].ToDouble();
            r.option = SourceRates::Option::Cst;
        }
        r.sur = 0;
        r.tot = 0;
        return r;
    }
    if (docType != "1") return std::nullopt;
    db::Recordset rs;
    rs.Open(
        src,
        "SELECT SP.ExcRate, SP.PackChrgRate, SP.ETRate, SP.STaxRate, SP.AddOthRate, SP.SurRate, SP.TOTRate "
        "FROM SP INNER JOIN SPDet ON SP.SPId = SPDet.SPId WHERE SP.SPId = ? ORDER BY SPDet.SrNo",
        {trnId});
    // The inner join also makes a document without lines end here.
    if (rs.Eof()) return std::nullopt;
    if (!taxesFromMaster) r.duty = rs["ExcRate"].ToDouble();
    r.pack = Fd(rs["PackChrgRate"].ToDouble());
    r.et = rs["ETRate"].ToDouble();
    r.sTax = rs["STaxRate"].ToDouble();
    r.ao = rs["AddOthRate"].ToDouble();
    r.sur = rs["SurRate"].ToDouble();
    r.tot = rs["TOTRate"].ToDouble();
    // An SP document is told apart by its rate: a sales tax above zero selects VAT; otherwise CST
    // is chosen and the surcharge and turnover rates just read are cleared.
    if (*r.sTax > 0) {
        r.option = SourceRates::Option::Vat;
    } else {
        r.option = SourceRates::Option::Cst;
        r.sur = 0;
        r.tot = 0;
    }
    return r;
}

// Fields the source does not supply stay at their defaults, and a source row that is gone is no
// error.
SourceRefs ReadSourceRefs(const db::Connection& src, const OfferSource& direct, const std::string& docClass) {
    SourceRefs refs;
    // Fills refs in place. numberFromOrder is set for schedules, whose offer does not carry the
    // order's number; for a direct order the number and date come from the offer itself. Chapter
    // and goods are taken from direct orders only.
    const auto fromOrder = [&](long order, bool numberFromOrder, bool chapterAndGoods) {
        db::Recordset rs;
        rs.Open(src, "SELECT * FROM SPOrd WHERE SPOrdId = ?", {order});
        if (rs.Eof()) return;
        if (numberFromOrder) {
            refs.orderNo = DocNoText(rs);
            refs.orderDate = DateOf(rs["DocDate"].value());
        }
        refs.customerId = rs["CNTId"].ToLong();
        refs.jobName = rs["IdMark1"].ToString();
        refs.colour = rs["IdMark2"].ToString();
        if (chapterAndGoods) {
            refs.chapter = rs["Ext1"].ToString();
            refs.exGoodId = rs["ExGoodsId"].ToLong();
        }
    };
    if (direct.docType == "3") {
        fromOrder(OrderOfSchedule(src, direct.trnId), true, false);
        return refs;
    }
    if (direct.docType == "2") {
        refs.orderNo = JoinDocNo(direct.docPref, direct.docNo);
        refs.orderDate = direct.docDate;
        fromOrder(direct.trnId, false, true);
        return refs;
    }
    if (direct.docType != "1") return refs;
    // The class is trimmed and upper-cased first, so " sale" counts as SALE. A class outside the
    // six tested below gives empty references.
    const std::string cls = kv::ToUpper(kv::Trim(docClass));
    const bool sale = cls == "SALE", challan = cls == "DLCH";
    if (!sale && !challan && cls != "MRNS" && cls != "PURC" && cls != "SLRT" && cls != "PRRT") return refs;
    db::Recordset rs;
    rs.Open(src, "SELECT * FROM SP WHERE SPId = ?", {direct.trnId});
    if (rs.Eof()) return refs;
    // A challan is itself the delivery document, so its own number and date are used; the other
    // classes pass on the challan number stored in them.
    if (challan) {
        refs.dcNo = JoinDocNo(direct.docPref, direct.docNo);
        refs.dcDate = direct.docDate;
    } else {
        refs.dcNo = rs["DCNo"].ToString();
        refs.dcDate = DateOf(rs["DCDate"].value());
    }
    refs.orderNo = rs["PONo"].ToString();
    refs.orderDate = DateOf(rs["PODate"].value());
    refs.lrDate = DateOf(rs["LRDate"].value());
    refs.lrNo = rs["LRNo"].ToString();
    refs.vehNo = rs["VehNo"].ToString();
    // The customer is carried over from a sale or challan only, not from purchases or returns.
    if (sale || challan) refs.customerId = rs["CustId"].ToLong();
    refs.jobName = rs["IdMark1"].ToString();
    refs.colour = rs["IdMark2"].ToString();
    return refs;
}

std::string StockDocClass(const db::Connection& cnDatSet, int docId) {
    return kv::Trim(db::QueryValue(cnDatSet,
                                   "SELECT DocType FROM DocIdDef WHERE DocId = ? AND trim(ERPDocType) = '1'",
                                   {docId})
                        .ToString());
}

// Prefix and number are joined with no separator or padding: "A/" and 12 give "A/12".
std::string JoinDocNo(const std::string& prefix, long number) { return prefix + std::to_string(number); }

long FindChallanByNumber(const db::Connection& cnTrn, int newId, int oldId, const std::string& typed) {
    return document::FindByJoinedNo(cnTrn, document::kSP, newId, oldId, 164, typed);
}

// DCGRN holds the key of the challan a bill was made from. The bill's own key is left out, so
// saving it again does not count as a second billing.
bool ChallanBilledElsewhere(const db::Connection& cnTrn, int newId, int oldId, int docId, long billKey,
                            long challanKey) {
    return db::QueryKey(
               cnTrn,
               "SELECT SPId FROM SP WHERE NewId = ? AND OldId = ? AND DocId = ? AND SPId <> ? AND DCGRN = ? "
               "LIMIT 1",
               {newId, oldId, docId, billKey, challanKey}) > 0;
}

// Makes one bill line per order line, numbered from 1 in stored order. An order without lines
// gives an empty list and leaves dutyRate untouched.
std::vector<SalesLine> OrderLines(const db::Connection& cnMst, const db::Connection& cnTrn, int newId,
                                  long orderKey, const kv::Date& date, std::optional<double>& dutyRate) {
    std::vector<SalesLine> lines;
    db::Recordset rs;
    for (rs.Open(cnTrn, "SELECT PrdId, Qty, Rate, UnitId FROM SPOrdDet WHERE SPOrdId = ? ORDER BY SPOrdDetId",
                 {orderKey});
         !rs.Eof(); rs.MoveNext()) {
        SalesLine l;
        const long prdId = rs["PrdId"].ToLong();
        const long unitId = rs["UnitId"].ToLong();
        l.srNo = static_cast<int>(lines.size()) + 1;
        l.prdCode = (db::QueryValue(cnMst, "SELECT PrdCode FROM PrdMst WHERE PrdId = ?", {prdId}).ToString());
        l.prdName = (db::QueryValue(cnMst, "SELECT PrdName FROM PrdMst WHERE PrdId = ?", {prdId}).ToString());
        const double q = rs["Qty"].ToDouble(), r = rs["Rate"].ToDouble();
        // A quantity or rate of zero or less is replaced by 1, so quantity 0 at rate 250 gives an
        // amount of 250.00.
        const double qty = q > 0 ? q : 1, rate = r > 0 ? r : 1;
        l.qty = Round2(qty);
        l.unitName =
            (db::QueryValue(cnMst, "SELECT UnitsName FROM UnitMst WHERE UnitId = ?", {unitId}).ToString());
        l.rate = Round2(rate);
        const double amount = Round2(qty * rate);
        l.assVal = Round2(amount);
        l.amount = Round2(amount);
        const double duty =
            GetPrdTax(prdId, static_cast<std::int16_t>(newId), date, amount, kTaxDuty, kTaxAsRate, {});
        // Overwritten on every pass: after the loop it holds the duty of the last order line.
        dutyRate = duty;
        l.exRate = Round2(duty);
        l.exVal = Round2(amount * Round2(duty) / 100);
        l.prdId = prdId;
        l.packId = 0;
        l.refRate = Round2(rate);
        l.unitId = unitId;
        lines.push_back(std::move(l));
    }
    return lines;
}

// Bills a whole challan as a single line with total packings, total quantity and an average rate.
SalesLine ChallanSummaryLine(const db::Connection& cnTrn, long challanKey) {
    // expr is pasted into the SQL text, so pass fixed column expressions only. COALESCE turns the
    // sum of no rows into 0.
    const auto sum = [&](const char* expr) {
        return db::QueryValue(cnTrn,
                              std::string("SELECT COALESCE(SUM(") + expr + "), 0) FROM SPDet WHERE SPId = ?",
                              {challanKey})
            .ToDouble();
    };
    // Lines of 10 at 5 and 30 at 9 give a quantity of 40 and a value of 320, hence a rate of 8.00.
    const double nos = sum("ArtNo"), qty = sum("Qty"), value = Round2(sum("Qty * Rate"));
    // No quantity, no rate: nothing to divide by.
    const double rate = qty != 0 ? Round2(value / qty) : 0;
    SalesLine l;
    l.srNo = 1;
    l.prdName = "As per DC details";
    l.nos = kv::Val(Plain(nos));
    l.qty = kv::Val(Plain(qty));
    l.rate = Round2(rate);
    l.refRate = Round2(rate);
    // The duty is a fixed 16 % here, not looked up, as the line stands for no single product; a
    // value of 320 gives 51.20. The value below uses the same figure, so change both together.
    l.exRate = 16.00;
    l.assVal = Round2(value);
    l.exVal = Round2(value * 16.0 / 100);
    l.amount = Round2(value);
    // A reserved key in place of a product's, which marks the line as the challan summary.
    l.prdId = kChallanLineKey;
    return l;
}

}  // namespace sales

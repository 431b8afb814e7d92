/*
 * Builds invoice lines from picked pending lines and prices them from the document behind the
 * offer. LinkedLine turns a pick into a line with its own rate and assessable value, and
 * ApplyLinkPrices then overwrites rates and duty from an order or a stock document and hands back
 * footer boxes as text. It works duty on the assVal a line already holds, so the lines must be
 * built first. SourceOfOffer supplies the document type and key it follows, while SourceRefs reads
 * the same offer row on its own for the header's references. The database is only read here;
 * results live in the returned values and the passed lines.
 */
#include "purchase/PurLinks.h"

#include "masters/Lookups.h"
#include "platform/base/Text.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "purchase/PurHeader.h"
#include "rules/LinkSteps.h"
#include "shell/LibFun01.h"

namespace purchase {

namespace {

using namespace col;

std::string FmtWhole(double v) { return FormatDec(v, 0); }

// A null column becomes an empty string, so a reference filled through this is set, though blank,
// and not left out.
std::string Str(db::Recordset& rs, std::string_view field) {
    const db::Value v = rs[field];
    return v.IsNull() ? std::string() : v.ToString();
}

// Null and empty both give no date, so unlike Str this leaves the reference unset.
std::optional<kv::Date> DateOf(db::Recordset& rs, std::string_view field) {
    const db::Value v = rs[field];
    if (v.IsNull() || v.IsEmpty()) return std::nullopt;
    return v.ToDate();
}

}  // namespace

PurLine LinkedLine(const db::Connection& cnMst, int row, const LinkPick& pick, double dutyRate) {
    PurLine l;
    l.srNo = row;
    l.prdId = pick.prdId;
    // A product that is not found leaves code, name and unit at their defaults; the line is still
    // made with its key, quantity and rate.
    if (const auto p = masters::ProductById(cnMst, pick.prdId)) {
        l.prdCode = p->code;
        l.prdName = p->name;
        l.unitId = p->unitId;
        l.unit = p->unitName;
    }
    l.qty = kv::Val(pick.qty);
    l.pending = l.qty;
    // The test for a missing rate is made after rounding, so a pick at 0.004 counts as 0 and the
    // line gets rate 1.
    const double rate = Round2(kv::Val(pick.rate));
    // A line offered without a rate would carry no value at all.
    l.rate = rate == 0 ? 1 : rate;
    l.loadRate = l.rate;
    // Quantity 10 at rate 12.5 gives 125 here, and a duty rate of 8 then gives a duty of 10.
    l.assVal = Round2(l.qty * l.rate);
    l.amount = l.assVal;
    l.exRate = Round2(dutyRate);
    // Duty is worked from the rate as passed, while exRate keeps it rounded to two decimals.
    l.duty = Round2(l.assVal * dutyRate / 100);
    l.lnkNew2Id = pick.lnkNew2Id;
    l.lnkNew1Id = pick.lnkNew1Id;
    l.srcSrNo = pick.srNo;
    return l;
}

// An offer key without a row returns an empty docType, which ApplyLinkPrices matches to no branch
// and so leaves the lines alone. The type is trimmed because it is compared as exact text there.
LinkSource SourceOfOffer(const db::Connection& cnTrn, long lnkNew1Id) {
    LinkSource s;
    db::Recordset rs;
    rs.Open(cnTrn, "SELECT DocType, TrnId, DocId FROM LnkNew1 WHERE LnkNew1Id = ?", {lnkNew1Id});
    if (rs.Eof()) return s;
    s.docType = kv::Trim(rs[0].IsNull() ? std::string() : rs[0].ToString());
    s.trnId = static_cast<long>(rs[1].ToLong());
    s.docId = static_cast<int>(rs[2].ToLong());
    return s;
}

// Source is taken by value because a schedule is rewritten below into its order. When the source
// document has no rows, the result comes back with dutyRate unset and the lines untouched.
LinkPrices ApplyLinkPrices(const db::Connection& cnTrn, LinkSource source, std::vector<PurLine>& lines) {
    LinkPrices out;
    // A schedule holds no prices used here: its key is swapped for its order's key and the order
    // branch below does the rest.
    if (source.docType == "3") {
        source.trnId =
            db::QueryKey(cnTrn, "SELECT SPOrdId FROM SPOrdSch WHERE SPOrdSchId = ?", {source.trnId});
        source.docType = "2";
    }
    if (source.docType == "2") {
        // The fields are filled by position from the SELECT below, so its column order and this
        // order must change together.
        struct OrderLine {
            long prdId;
            double rate, disc, packRate, packVal, edRate, exRate, etRate, sTaxRate;
            std::string ext3;
        };
        std::vector<OrderLine> order;
        db::Recordset rs;
        rs.Open(cnTrn,
                "SELECT d.PrdId, d.Rate, d.Disc1Rate, d.PackChrgRate, d.PackChrgVal, d.EDRate, d.ExRate, "
                "h.ETRate, d.STax1Rate, d.PrdExt3 FROM SPOrd h, SPOrdDet d WHERE h.SPOrdId = ? AND "
                "h.SPOrdId = d.SPOrdId ORDER BY d.SrNo",
                {source.trnId});
        for (; !rs.Eof(); rs.MoveNext())
            order.push_back({static_cast<long>(rs[0].ToLong()), rs[1].ToDouble(), rs[2].ToDouble(),
                             rs[3].ToDouble(), rs[4].ToDouble(), rs[5].ToDouble(), rs[6].ToDouble(),
                             rs[7].ToDouble(), rs[8].ToDouble(), rs[9].IsNull() ? "" : rs[9].ToString()});
        if (order.empty()) return out;
        // The first match in SrNo order wins, so a product ordered twice is priced from its
        // earlier line. The pointers stay valid because the vector no longer grows.
        const auto find = [&](long prdId) -> const OrderLine* {
            for (const OrderLine& o : order)
                if (o.prdId == prdId) return &o;
            return nullptr;
        };
        // One duty rate serves the whole invoice: that of the order line holding the first invoice
        // line's product, or of the order's first line when there is none. With invoice products 7
        // and 9, and an order giving 9 a rate of 5 and 7 a rate of 8, both lines get 8.
        const long firstPrd = lines.empty() ? 0 : static_cast<long>(lines.front().prdId);
        const OrderLine* dutyLine = find(firstPrd);
        const double duty = kv::Val(FmtWhole((dutyLine ? dutyLine : &order.front())->edRate));
        out.dutyRate = FmtWhole(duty);
        for (PurLine& l : lines) {
            const OrderLine* o = find(l.prdId);
            // A product the order lacks keeps the rate and duty it came with, and only its name is
            // reported.
            if (!o) {
                out.missing.push_back(l.prdName);
                continue;
            }
            l.rate = Round2(o->rate);
            l.discRate = Round2(o->disc);
            l.packRate = Round2(o->packRate);
            l.packVal = Round2(o->packVal);
            l.exRate = Round2(duty);
            l.duty = Round2(l.assVal * duty / 100);
            // The names cross: the order's EDRate has become exRate through duty, and its ExRate
            // fills eCessRate.
            l.eCessRate = Round2(o->exRate);
        }
        const OrderLine& first = order.front();
        out.boxes[box::kPackRate] = "0";
        out.boxes[box::kETRate] = FmtWhole(first.etRate);
        // An empty PrdExt3 counts as '0'. Any kind but '2' and '3' puts neither the VAT nor the
        // CST box in the map.
        const char kind = first.ext3.empty() ? '0' : first.ext3.front();
        if (kind == '2') {
            out.boxes[box::kVatRate] = FmtWhole(first.sTaxRate);
            out.boxes[box::kCstRate] = "0.00";
            out.selectVat = true;
        } else if (kind == '3') {
            out.boxes[box::kVatRate] = "0.00";
            out.boxes[box::kCstRate] = FmtWhole(first.sTaxRate);
        }
        out.boxes[box::kSurRate] = "0.00";
        out.boxes[box::kTotRate] = "0.00";
        return out;
    }
    if (source.docType == "1") {
        db::Recordset rs;
        // The EXISTS test makes a stock document without lines count as not found.
        rs.Open(cnTrn,
                "SELECT ExcRate, PackChrgRate, ETRate, STaxRate, AddOthRate, SurRate, TOTRate FROM SP WHERE "
                "SPId = ? AND EXISTS (SELECT 1 FROM SPDet WHERE SPDet.SPId = SP.SPId)",
                {source.trnId});
        if (rs.Eof()) return out;
        const double duty = kv::Val(FmtWhole(rs[0].ToDouble()));
        out.dutyRate = FmtWhole(duty);
        // Only the duty changes here; the lines keep the rates of their picks, unlike in the order
        // branch.
        for (PurLine& l : lines) {
            l.exRate = Round2(duty);
            l.duty = Round2(l.assVal * duty / 100);
        }
        out.boxes[box::kPackRate] = FmtWhole(rs[1].ToDouble());
        out.boxes[box::kETRate] = FmtWhole(rs[2].ToDouble());
        out.boxes[box::kVatRate] = FmtWhole(rs[3].ToDouble());
        out.boxes[box::kCstRate] = FmtWhole(rs[4].ToDouble());
        out.boxes[box::kSurRate] = FmtWhole(rs[5].ToDouble());
        out.boxes[box::kTotRate] = FmtWhole(rs[6].ToDouble());
        // This must follow the box assignments above, since without a VAT rate it replaces the
        // surcharge and TOT boxes by zero.
        if (rs[3].ToDouble() > 0) {
            out.selectVat = true;
        } else {
            out.boxes[box::kSurRate] = "0.00";
            out.boxes[box::kTotRate] = "0.00";
        }
    }
    return out;
}

// Fills references stage by stage and returns early with whatever is known so far, so an unset
// member means the source said nothing about it.
LinkRefs SourceRefs(const db::Connection& cnTrn, const db::Connection& cnDatSet, long lnkNew1Id) {
    LinkRefs r;
    db::Recordset h;
    h.Open(cnTrn, "SELECT DocType, TrnId, DocId, DocPref, DocNo, DocDate FROM LnkNew1 WHERE LnkNew1Id = ?",
           {lnkNew1Id});
    if (h.Eof()) return r;
    const std::string docType = kv::Trim(Str(h, "DocType"));
    long trnId = static_cast<long>(h["TrnId"].ToLong());
    const std::string pref = Str(h, "DocPref");
    const std::string no = std::to_string(h["DocNo"].ToLong());
    const std::optional<kv::Date> date = DateOf(h, "DocDate");
    if (docType == "3" || docType == "2") {
        // The offer row of a schedule carries the schedule's own number and date, so the order's
        // are read from SPOrd below; for an order the offer row's are used.
        if (docType == "3")
            trnId = db::QueryKey(cnTrn, "SELECT SPOrdId FROM SPOrdSch WHERE SPOrdSchId = ?", {trnId});
        db::Recordset o;
        o.Open(cnTrn, "SELECT DocPref, DocNo, DocDate, IdMark1, IdMark2 FROM SPOrd WHERE SPOrdId = ?",
               {trnId});
        if (o.Eof()) return r;
        if (docType == "3") {
            r.orderNo = Str(o, "DocPref") + std::to_string(o["DocNo"].ToLong());
            r.orderDate = DateOf(o, "DocDate");
        } else {
            r.orderNo = pref + no;
            r.orderDate = date;
        }
        r.jobName = Str(o, "IdMark1");
        r.colour = Str(o, "IdMark2");
        return r;
    }
    if (docType != "1") return r;
    db::Recordset c;
    c.Open(cnDatSet, "SELECT DocType FROM DocIdDef WHERE DocId = ?", {h["DocId"].ToLong()});
    const std::string kind = c.Eof() ? std::string() : kv::ToUpper(kv::Trim(Str(c, "DocType")));
    db::Recordset s;
    s.Open(cnTrn,
           "SELECT DCNo, DCDate, PONo, PODate, LRNo, LRDate, VehNo, IdMark1, IdMark2 FROM SP WHERE SPId = ?",
           {trnId});
    const bool found = !s.Eof();
    // Set before the check on the SP row, so a DLCH source gives its number and date even when
    // that row is not found.
    if (kind == "DLCH") {
        r.grnNo = pref + no;
        r.grnDate = date;
    }
    if (!found) return r;
    // With lrFromDc the LR reference is read from DCNo and DCDate, which is where WriteHeader in
    // PurSave.cpp keeps it for a purchase invoice.
    const auto rest = [&](bool lrFromDc) {
        r.orderNo = Str(s, "PONo");
        r.orderDate = DateOf(s, "PODate");
        r.lrNo = Str(s, lrFromDc ? "DCNo" : "LRNo");
        r.lrDate = DateOf(s, lrFromDc ? "DCDate" : "LRDate");
        r.vehNo = Str(s, "VehNo");
        r.jobName = Str(s, "IdMark1");
        r.colour = Str(s, "IdMark2");
    };
    if (kind == "SALE") {
        r.grnNo = Str(s, "DCNo");
        r.grnDate = DateOf(s, "DCDate");
        rest(false);
    } else if (kind == "DLCH") {
        rest(false);
    } else if (kind == "MRNS" || kind == "PURC" || kind == "SLRT" || kind == "PRRT") {
        r.grnNo = kv::Trim(pref) + kv::Trim(no);
        r.grnDate = date;
        rest(true);
    }
    return r;
}

// Ordered by key so that, with several matching rows, the choice does not vary between calls.
int PurLinkSteps(const db::Connection& cnSet, int newId) {
    return static_cast<int>(db::QueryKey(
        cnSet,
        "SELECT Steps FROM LinkStepSN WHERE NewID = ? AND DocId = ? AND trim(DocType) = '1' ORDER BY LSSNId",
        {newId, kPurInvoice}));
}

}  // namespace purchase

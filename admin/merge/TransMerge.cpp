/*
 * Carries a source company's masters and year transactions into the open company and decides what
 * stays when a run fails. RunMerge and RunImport open the log and hand their steps to RunWhole,
 * which wraps them in one transaction per destination file. Within a merge, ImpTrans walks the
 * class table, fills the shared MergeRun with the class's kinds, title and a zero count, and calls
 * the class's function. Those functions read the source year, translate keys through run.Map and
 * insert rows under newly drawn keys. They lean on that shared state, so ImpTrans must have set
 * the source year's dates and the kinds before they run.
 */
#include "admin/merge/TransMerge.h"

#include <exception>
#include <string>
#include <unordered_set>

#include "admin/merge/MasterMerge.h"
#include "billwise/BillWise.h"
#include "billwise/BillWiseRows.h"
#include "billwise/OpeningBalances.h"
#include "billwise/Plan.h"
#include "links/LinkRows.h"
#include "platform/base/Clock.h"
#include "platform/base/Text.h"
#include "platform/db/Keys.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "rules/rows/CrossRefRows.h"
#include "rules/rows/DocumentRows.h"
#include "rules/rows/DocumentSideRows.h"
#include "rules/rows/OpeningStockRows.h"
#include "rules/rows/OrderRows.h"
#include "rules/rows/QuotationRows.h"
#include "rules/rows/Rows.h"
#include "rules/rows/ScheduleRows.h"
#include "rules/rows/StockRows.h"
#include "rules/rows/VoucherRows.h"

namespace merge {

namespace {

// The order of the rows is the order of merging, while the number is what the ticks and the
// special cases for 8 and 14 in ImpTrans compare with, so neither can be changed alone. A row
// names its kinds in one of two ways: by a docType looked up in DocIdDef, or by a fixed list.
// Classes 7, 8 and 9 have neither and run with strDocIds empty. An empty logLabel keeps ImpTrans
// from adding a count line; ImpOpBal and ImpOpStk log their own.
const std::vector<MergeClass>& Classes() {
    static const std::vector<MergeClass> c = {
        {1,
         "ChDC",
         "Delivery Challan",
         "Delivery Challan",
         "DLCH",
         {},
         "Delivery Challan Merged : ",
         ImpChallans},
        {2, "ChGRN", "GRN", "GRN", "MRNS", {}, "GRN Merged : ", ImpChallans},
        {3, "ChSale", "Sales", "Sales Bill", "SALE", {}, "Sales Invoice Merged : ", ImpBills},
        {4, "ChPur", "Purchase", "Purchase Voucher", "PURC", {}, "Purchase Voucher Merged : ", ImpBills},
        {5, "ChSalRet", "Sales Return", "Sales Return", "SLRT", {}, "Sales Return Merged : ", ImpBills},
        {6,
         "ChPurRet",
         "Purchase Return",
         "Purchase Return",
         "PRRT",
         {},
         "Purchase Return Merged : ",
         ImpBills},
        {7, "ChOpBal", "Opening Balance", "Opening Balance", "", {}, "", ImpOpBal},
        {8, "ChOpStk", "Opening Stock", "Opening Stock", "", {}, "", ImpOpStk},
        {9, "ChQuot", "Quotation", "Quotation", "", {}, "", ImpQuotations},
        {10,
         "ChExStk",
         "Excess of Stock",
         "Excess of Stock",
         "EXST",
         {},
         "Excess of Stock Merged : ",
         ImpStkVchr},
        {11,
         "ChShStk",
         "Shortage of Stock",
         "Shortage of Stock",
         "SHST",
         {},
         "Shortage of Stock Merged : ",
         ImpStkVchr},
        {12,
         "ChSO",
         "Sales Order && Schedule",
         "Sales Order & Schedule",
         "",
         {"1"},
         "Sales Order Merged : ",
         ImpOrders},
        {13,
         "ChPO",
         "Purchase Order && Schedule",
         "Purchase Order & Schedule",
         "",
         {"2"},
         "Purchase Order Merged : ",
         ImpOrders},
        {14, "ChCashDep", "Cash Deposit", "Cash Deposit", "", {"62"}, "Cash Deposit Merged : ", ImpCashDep},
        {15,
         "ChCashWi",
         "Cash Withdrawal",
         "Cash Withdrawal",
         "",
         {"63"},
         "Cash Withdrawal Merged : ",
         ImpCashWi},
        {16,
         "ChReceipt",
         "Receipt Voucher",
         "Receipt Voucher",
         "",
         {"15", "67"},
         "Receipt Voucher Merged : ",
         ImpVouchers},
        {17,
         "ChPayment",
         "Payment Voucher",
         "Payment Voucher",
         "",
         {"16", "68"},
         "Payment Voucher Merged : ",
         ImpVouchers},
        {18, "ChJV", "JV", "Journal Voucher", "", {"64", "69"}, "JV Merged : ", ImpVouchers},
        {19,
         "ChDr",
         "Debit Note",
         "Debit Note",
         "",
         {"65", "70"},
         "Debit Note Voucher Merged : ",
         ImpVouchers},
        {20, "ChCr", "Credit Note", "Credit Note", "", {"66", "71"}, "Credit Note Merged : ", ImpVouchers},
    };
    return c;
}

// The source documents of the kinds dated inside the open year.
void OpenInYear(MergeRun& run, db::Recordset& rs, std::string_view table) {
    // The table name is joined into the SQL, so it must be a fixed name from the code. Each kind
    // gets its own mark. date() drops a time of day, so a document entered late on the year's last
    // day still falls inside.
    std::string where = " FROM " + std::string(table) + " WHERE NewId = ? AND OldId = ? AND DocId IN (" +
                        Marks(run.strDocIds.size()) + ") AND date(DocDate) >= ? AND date(DocDate) <= ?";
    // The values must follow the order of the marks: company, year, the kinds, then the two dates.
    // With kinds 15 and 67 that makes six values for six marks.
    db::Params p{run.intSrcNewId, run.intSrcOldId};
    for (const auto& k : run.strDocIds) p.push_back(std::stol(k));
    p.push_back(run.dtYrFr.DateOnly().ToIso());
    p.push_back(run.dtYrTo.DateOnly().ToIso());
    // The count shares its condition and values with the SELECT below, so the progress total
    // matches the rows the caller steps through.
    run.Show().Start(static_cast<long>(db::QueryKey(run.cnSrcTrn, "SELECT count(*)" + where, p)));
    // By the key, the first column of every table the program makes.
    rs.Open(run.cnSrcTrn, "SELECT *" + where + " ORDER BY 1", p);
}

// The balance's whole amount stays on account as its own open item.
void OpenItemOnAccount(MergeRun& run, long actId, double opAmt) {
    // Builds a bill-wise document for the opening balance, makes a plan of a single adjustment,
    // gives that adjustment the on-account result and applies it. ImpOpBal calls this after
    // inserting the balance row, inside its own transaction.
    billwise::BwDoc doc = billwise::OpeningBalanceDoc(
        static_cast<std::int16_t>(run.intNewId), static_cast<std::int16_t>(run.intOldId),
        static_cast<std::int16_t>(run.intLocId), run.dtYrFr, actId, opAmt);
    doc.dueDate = kv::Date::Today();
    // Opened on the same connection as the caller's transaction, so it nests within ImpOpBal's and
    // RunWhole's.
    db::Transaction item(run.cnTrn);
    billwise::Plan plan;
    billwise::AddAdjust(plan, doc, 1);
    plan.back().result = billwise::OnAccount(billwise::ListAdjustment(run.cnMst, run.cnTrn, doc, 1));
    billwise::Apply(run.cnMst, run.cnTrn, plan, doc.docNo, doc.file1Id);
    item.Commit();
}

// The open year's keys in a column of its rows of the open company and year.
std::unordered_set<long> HeldOf(MergeRun& run, std::string_view table, std::string_view column) {
    // A snapshot taken once per merge. The callers add each key they accept, so the set also
    // catches a second source row that translates to the same key without another query.
    std::unordered_set<long> held;
    db::Recordset rs;
    for (rs.Open(run.cnTrn,
                 "SELECT DISTINCT " + std::string(column) + " FROM " + std::string(table) +
                     " WHERE NewId = ? AND OldId = ?",
                 {run.intNewId, run.intOldId});
         !rs.Eof(); rs.MoveNext())
        held.insert(static_cast<long>(rs[0].ToLong()));
    return held;
}

// The value of a source stock document's lines.
double StockAmount(MergeRun& run, long sf1Id) {
    // coalesce turns the NULL that sum gives for a document without lines into 0. Lines of 2 at 50
    // and 3 at 10 give 130. The amount serves the lists of documents not merged; no merged row
    // stores it.
    return db::QueryValue(run.cnSrcTrn, "SELECT coalesce(sum(Qty * Rate), 0) FROM SF2 WHERE SF1Id = ?",
                          {sf1Id})
        .ToDouble();
}

// Takes the table and key names from the row struct's own description, so the reservation list
// below names them in the same way as rows::NewKey, which is also given just the row type.
template <class Row>
std::pair<std::string_view, std::string_view> KeyOfTable() {
    return {rows::TableName<Row>(), rows::KeyName<Row>()};
}

}  // namespace

// A merge that starts writing another year table needs its pair added to this list. OpBal is named
// by text because ImpOpBal inserts it with its own SQL and draws its key with db::NextKey under
// the same two names.
db::KeyReservation ReserveYearKeys(db::Connection& cnTrn) {
    // The run holds the year file's writer lock throughout: the keys of every
    // table it writes are read once and their marks written once at the end.
    return db::KeyReservation(
        cnTrn, {KeyOfTable<rows::SP>(),        KeyOfTable<rows::SPDet>(),    KeyOfTable<rows::SF1>(),
                KeyOfTable<rows::SF2>(),       KeyOfTable<rows::SpFldDet>(), KeyOfTable<rows::File1>(),
                KeyOfTable<rows::File2>(),     KeyOfTable<rows::File3>(),    KeyOfTable<rows::File4>(),
                KeyOfTable<rows::MdlsDefM>(),  KeyOfTable<rows::System>(),   KeyOfTable<rows::LnkNew1>(),
                KeyOfTable<rows::LnkNew2>(),   KeyOfTable<rows::AgA1>(),     KeyOfTable<rows::AgA2>(),
                KeyOfTable<rows::OpStk>(),     KeyOfTable<rows::SPOrd>(),    KeyOfTable<rows::SPOrdDet>(),
                KeyOfTable<rows::SPOrdTerm>(), KeyOfTable<rows::SPTerm>(),   KeyOfTable<rows::SPOrdSch>(),
                KeyOfTable<rows::SPOrdSchD>(), KeyOfTable<rows::PrdSch>(),   {"OpBal", "OpBalId"}});
}

const std::vector<MergeClass>& MergeClasses() { return Classes(); }

// Looks at the start of the source year alone; its end is not compared. For an open year from 1
// April to 31 March, a source year starting on that same 1 April passes, and one starting a year
// later does not. Opening balances and opening stock are merged just when this holds.
bool SourceYearStartsInYear(const MergeRun& run) {
    const kv::Date from = run.dtSrcYrFr.DateOnly();
    return from >= run.dtYrFr.DateOnly() && from <= run.dtYrTo.DateOnly();
}

// Adds one opening balance per account that has none yet in the open year; a balance already there
// is left as it is and nothing is summed into it. When the source year starts outside the open
// year no row is read, and the log still gets its line with a count of 0.
void ImpOpBal(MergeRun& run) {
    run.step = "MrgOpBal";
    run.lngCount = 0;
    if (SourceYearStartsInYear(run)) {
        db::Transaction tx(run.cnTrn);
        const db::Params p{run.intSrcNewId, run.intSrcOldId};
        run.Show().Start(static_cast<long>(
            db::QueryKey(run.cnSrcTrn, "SELECT count(*) FROM OpBal WHERE NewId = ? AND OldId = ?", p)));
        // The accounts holding a balance in the open year, read once; each merged one joins them.
        std::unordered_set<long> held = HeldOf(run, "OpBal", "ActId");
        db::Recordset src;
        src.Open(run.cnSrcTrn, "SELECT * FROM OpBal WHERE NewId = ? AND OldId = ? ORDER BY OpBalId", p);
        for (; !src.Eof(); src.MoveNext(), run.Show().Step()) {
            const long act = run.Map(kAccount, SrcKey(src, "ActId"));
            // The test for an untranslated account comes first, so 0 or a negative key never
            // enters the set. With account 5 held and source rows translating to 5, 7 and 7, just
            // the first 7 is merged; the others are passed over without a LeaveOut entry. The loop
            // header still steps the progress for them.
            if (act <= 0 || !held.insert(act).second) continue;
            const double opAmt = Src(src, "OpAmt").ToDouble();
            // OpExt is the one column filled by a literal, so fourteen values serve fifteen
            // columns and the value after CostId goes to ActGrpId. Keep the values in column order
            // when adding a column.
            run.cnTrn.Execute(
                "INSERT INTO OpBal (OpBalId, NewId, OldId, SttsId, LocId, DocPref, DocNo, DocDate, ActId, "
                "OpAmt, "
                "OpRmk, UserId, CostId, OpExt, ActGrpId) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '', "
                "?)",
                {db::NextKey(run.cnTrn, "OpBal", "OpBalId"), run.intNewId, run.intOldId, run.strSttsId,
                 run.intLocId, run.Cut(run.cnTrn, "OpBal", "DocPref", SrcText(src, "DocPref")),
                 SrcKey(src, "DocNo"), Src(src, "DocDate"), act, opAmt,
                 run.Cut(run.cnTrn, "OpBal", "OpRmk", SrcText(src, "OpRmk")), run.intUserId,
                 run.Map(kCostAll, SrcKey(src, "CostId")), run.GroupOf(act)});
            // Accounts kept bill by bill need an open item to match the new balance. The
            // difference account is excluded whatever its bill-wise setting.
            if (act != kOpBalDiffAccount && billwise::TakesBillWise(run.cnMst, act))
                OpenItemOnAccount(run, act, opAmt);
            ++run.lngCount;
        }
        tx.Commit();
    }
    run.tsLog.Count("Opening Balance Merged : ", run.lngCount);
}

// Works like ImpOpBal with products in place of accounts: a product that already has opening stock
// in the open year keeps its own rows, and a source product is taken once.
void ImpOpStk(MergeRun& run) {
    run.step = "MrgOpStk";
    run.lngCount = 0;
    if (SourceYearStartsInYear(run)) {
        db::Transaction tx(run.cnTrn);
        const std::string where = " FROM OpStk WHERE NewId = ? AND OldId = ? AND DocId = 85 AND RefId = 1";
        const db::Params p{run.intSrcNewId, run.intSrcOldId};
        run.Show().Start(static_cast<long>(db::QueryKey(run.cnSrcTrn, "SELECT count(*)" + where, p)));
        // The products holding opening stock in the open year and the year's
        // highest line number, read once: each merged row joins them.
        std::unordered_set<long> held = HeldOf(run, "OpStk", "PrdId");
        // Read over the whole table, without company or year, and raised in memory for each
        // accepted row. If the highest is 40, the first merged row gets 41 and the next 42; rows
        // passed over use up no number.
        long srNo = db::QueryKey(run.cnTrn, "SELECT max(SrNo) FROM OpStk");
        db::Recordset src;
        // By the key, the first column of every table the program makes.
        src.Open(run.cnSrcTrn, "SELECT *" + where + " ORDER BY 1", p);
        for (; !src.Eof(); src.MoveNext(), run.Show().Step()) {
            const long prd = run.Map(kProduct, SrcKey(src, "PrdId"));
            // The set is keyed by product alone. Two source rows of one product in different
            // godowns therefore give one merged row, the one with the lower source key.
            if (prd <= 0 || !held.insert(prd).second) continue;
            rows::OpStk row;
            row.OpStkId = rows::NewKey<rows::OpStk>(run.cnTrn);
            row.NewId = run.intNewId;
            row.OldId = run.intOldId;
            row.LocId = run.intLocId;
            row.GdnId = static_cast<int>(run.Map(kGodownAll, SrcKey(src, "GdnId")));
            row.DocId = static_cast<int>(SrcKey(src, "DocId"));
            // A line number, not a key: the highest of the year plus one.
            row.SrNo = static_cast<int>(++srNo);
            row.PrdId = prd;
            row.Qty = Src(src, "Qty").ToDouble();
            row.UnitId = run.Map(kUnit, SrcKey(src, "UnitId"));
            row.Rate = Src(src, "Rate").ToDouble();
            row.RefId = 1;
            row.Rmk = run.Cut(run.cnTrn, "OpStk", "Rmk", SrcText(src, "Rmk"));
            // Pairs the five numbered members with their column names: i = 0 reads PrdExt1 into
            // row.PrdExt1. The same name is used to read the source and to tell Cut which
            // destination column the text is for.
            std::string* ext[] = {&row.PrdExt1, &row.PrdExt2, &row.PrdExt3, &row.PrdExt4, &row.PrdExt5};
            for (int i = 0; i < 5; ++i) {
                const std::string c = "PrdExt" + std::to_string(i + 1);
                *ext[i] = run.Cut(run.cnTrn, "OpStk", c, SrcText(src, c));
            }
            row.UserId = run.intUserId;
            row.CostId = static_cast<int>(run.Map(kCostAll, SrcKey(src, "CostId")));
            row.BasQty = Src(src, "BasQty").ToDouble();
            row.BasRate = Src(src, "BasRate").ToDouble();
            rows::Insert(run.cnTrn, row);
            ++run.lngCount;
        }
        tx.Commit();
    }
    run.tsLog.Count("Opening Stock Merged : ", run.lngCount);
}

// Copies excess and shortage documents with their lines, keeping the source's document number and
// drawing new keys. It raises lngCount but does not reset or log it; ImpTrans does both around the
// call. strDocIds must hold at least one kind, which ImpTrans checks.
void ImpStkVchr(MergeRun& run) {
    run.step = "MrgStkAdj";
    db::Transaction tx(run.cnTrn);
    db::Recordset src;
    OpenInYear(run, src, "SF1");
    HeldNumbers held(run, "SF1", "DocPrefix", run.strDocIds);
    for (; !src.Eof(); src.MoveNext(), run.Show().Step()) {
        const std::string prefix = kv::Trim(SrcText(src, "DocPrefix"));
        // Take answers with a reason when the number cannot be used for this kind and prefix. The
        // document is then recorded as left out with its amount and skipped whole, before a key is
        // drawn, so no header or line of it is written and it is not counted.
        if (const auto why = held.Take(std::to_string(SrcKey(src, "DocId")), prefix, SrcKey(src, "DocNo"))) {
            run.LeaveOut(prefix, SrcKey(src, "DocNo"), SrcDate(src, "DocDate"), SrcKey(src, "PartyId"),
                         StockAmount(run, SrcKey(src, "SF1Id")), *why);
            continue;
        }
        rows::SF1 head;
        head.SF1Id = rows::NewKey<rows::SF1>(run.cnTrn);
        head.DocId = static_cast<int>(SrcKey(src, "DocId"));
        head.SManId = static_cast<int>(run.Map(kAccount, SrcKey(src, "SManId")));
        head.DocNo = SrcKey(src, "DocNo");
        head.DocDate = SrcDate(src, "DocDate");
        head.LinkId = static_cast<int>(SrcKey(src, "LinkId"));
        head.NewID = run.intNewId;
        head.OldId = run.intOldId;
        head.LocId = run.intLocId;
        head.DocPrefix = run.Cut(run.cnTrn, "SF1", "DocPrefix", SrcText(src, "DocPrefix"));
        head.PartyId = run.Map(kAccount, SrcKey(src, "PartyId"));
        head.SttsId = run.strSttsId;
        head.GdnId = static_cast<int>(run.Map(kGodown, SrcKey(src, "GdnId")));
        head.CostId = static_cast<int>(run.Map(kCost, SrcKey(src, "CostId")));
        head.UserId = run.intUserId;
        rows::Insert(run.cnTrn, head);
        ++run.lngCount;

        db::Recordset lines;
        // Lines are found by the source's own header key but written under head.SF1Id, the new
        // one. SF2Id settles the order of lines that share a SrNo.
        lines.Open(run.cnSrcTrn, "SELECT * FROM SF2 WHERE SF1Id = ? ORDER BY SrNo, SF2Id",
                   {SrcKey(src, "SF1Id")});
        // Lines are renumbered from 1 in source order, which closes gaps: source numbers 1, 3 and
        // 4 become 1, 2 and 3.
        for (int n = 1; !lines.Eof(); lines.MoveNext(), ++n) {
            rows::SF2 line;
            line.SF2Id = rows::NewKey<rows::SF2>(run.cnTrn);
            line.SF1Id = head.SF1Id;
            line.PrdId = run.Map(kProduct, SrcKey(lines, "PrdId"));
            line.SrNo = n;
            line.Qty = Src(lines, "Qty").ToDouble();
            line.UnitId = run.Map(kUnit, SrcKey(lines, "UnitId"));
            line.Rate = Src(lines, "Rate").ToDouble();
            line.BasQty = Src(lines, "BasQty").ToDouble();
            line.BasRate = Src(lines, "BasRate").ToDouble();
            line.PGdnId = static_cast<int>(run.Map(kGodown, SrcKey(lines, "PGdnId")));
            rows::Insert(run.cnTrn, line);
        }
    }
    // Runs after the loop and before the commit. The callback values a document by its lines, just
    // as LeaveOut does above, so both lists show amounts reckoned alike.
    ListPassedOver(run, "SF1", "DocPrefix", "PartyId", false, false,
                   [&](SourceFields& f) { return StockAmount(run, f.Key("SF1Id")); });
    tx.Commit();
}

// Sets up the source year on the run, then calls each ticked class in table order. It opens no
// transaction on the year file itself; RunWhole holds the one that makes all classes succeed or
// fail together.
void ImpTrans(MergeRun& run, const std::set<int>& ticked) {
    run.step = "ImpTrans";
    run.MastersSettled(true);
    db::Recordset year;
    year.Open(run.cnSrcSys, "SELECT * FROM OldMst WHERE NewId = ? AND OldId = ?",
              {run.intSrcNewId, run.intSrcOldId});
    // A source without this year is no error: the run goes on to commit whatever masters were
    // merged.
    if (year.Eof()) return;
    // These dates must be set before the classes run, since SourceYearStartsInYear compares the
    // first of them with the open year.
    run.dtSrcYrFr = Src(year, "OldFrDt").ToDate();
    run.dtSrcYrTo = Src(year, "OldToDt").ToDate();
    // Held in a local for the whole loop, because the merges read through run.cnSrcTrn.
    const SourceYearOpen yearFile = OpenSourceYear(run, year);
    // Must exist before the first class draws a key and last until Settle below.
    db::KeyReservation keys = ReserveYearKeys(run.cnTrn);

    for (const MergeClass& c : MergeClasses()) {
        // Stands before the tick test, so the heading is logged ahead of the cash and voucher
        // classes even when class 14 is not ticked.
        if (c.number == 14) {
            run.tsLog.Line("");
            run.tsLog.Line("Accounts");
        }
        if (!ticked.count(c.number)) continue;
        if (c.number != 8) run.Show().Title(std::string(c.title));
        run.step = std::string(c.box);
        run.className = std::string(c.title);
        // Count and kinds are cleared for every ticked class; otherwise a class would log the
        // previous one's documents and also select its kinds.
        run.lngCount = 0;
        run.strDocIds.clear();
        run.strDocType = std::string(c.docType);
        if (!c.docType.empty()) {
            db::Recordset kinds;
            // The kinds come from the program's definitions, not the source's data. The comparison
            // ignores case and blanks around the stored DocType.
            kinds.Open(
                run.cnDatSet,
                "SELECT DocId FROM DocIdDef WHERE trim(DocType) = ? COLLATE NOCASE AND MdlId IN (2, 6, 19) "
                "AND ERPDocType = '1'",
                {std::string(c.docType)});
            for (; !kinds.Eof(); kinds.MoveNext())
                run.strDocIds.push_back(std::to_string(kinds.Get(0).ToLong()));
        } else {
            for (const auto k : c.kinds) run.strDocIds.emplace_back(k);
        }
        // A docType that finds no kinds skips the merge, which would otherwise build a query with
        // an empty IN list. Classes without a docType run regardless, as opening balances, opening
        // stock and quotations need no kinds. The count line below is written either way, showing
        // 0 for a skipped class.
        const bool hasKinds = c.docType.empty() || !run.strDocIds.empty();
        if (hasKinds) c.merge(run);
        if (c.number == 8) run.Show().Title(std::string(c.title));
        if (!c.logLabel.empty()) run.tsLog.Count(c.logLabel, run.lngCount);
    }
    // Writes the key marks once all classes are done, still inside the caller's transaction. An
    // exception from a class bypasses it, and RunWhole rolls the year file back.
    keys.Settle();
}

void WriteLogHeader(MergeRun& run, const std::string& sourceCaption, const std::string& companyName) {
    // The clock is read once, so the date and the time in the line belong to the same moment. In
    // these formats mmm is the month and nn the minutes.
    const kv::Date now = kv::ClockNow();
    run.tsLog.Line("Import/Merge                Date : " + now.Format("dd-mmm-yyyy") +
                   "  Time : " + now.Format("hh:nn"));
    run.tsLog.Line("Merged From (Source) : " + sourceCaption);
    run.tsLog.Line("Current Company (Destination) : " + companyName);
    run.tsLog.Line("Current Financial year : From " + run.dtYrFr.Format("dd-mmm-yyyy") + "  To " +
                   run.dtYrTo.Format("dd-mmm-yyyy"));
    run.tsLog.Line("");
}

std::string LeftOutMessage(const MergeRun& run) {
    if (run.leftOut.empty()) return {};
    // Limits the height of the message box. With 23 entries left out, 20 are listed and the text
    // adds "... and 3 more."; with exactly 20 all are listed and that line is absent.
    constexpr std::size_t kShown = 20;
    std::string text = std::to_string(run.leftOut.size()) +
                       (run.leftOut.size() == 1 ? " entry" : " entries") +
                       " of the source could not be merged:";
    for (std::size_t i = 0; i < run.leftOut.size() && i < kShown; ++i) text += "\n" + run.leftOut[i].Line();
    if (run.leftOut.size() > kShown)
        text += "\n... and " + std::to_string(run.leftOut.size() - kShown) + " more.";
    return text + "\nEvery one of them is listed in KMerge.log.";
}

// Words the result for the user by how much was kept: nothing after Failed, the masters after
// MastersOnly. The step is named just for Failed, since MastersOnly has a single place where it
// can arise.
std::string MergeOutcome::Message() const {
    const char* what = imported ? "import" : "merge";
    switch (kind) {
        case Merged:
            return {};
        case Failed:
            return std::string("The ") + what + " stopped at " + step + ": " + cause + "\nNothing was " +
                   (imported ? "imported." : "merged.");
        case MastersOnly:
            return "The masters were " + std::string(imported ? "imported" : "merged") +
                   ", but the year file could not be written: " + cause + "\nNo transaction was " +
                   (imported ? "imported." : "merged.");
    }
    // Reached just when kind holds none of the enumerators; the switch returns for all three.
    return {};
}

namespace {

// One run in one transaction on each file: the master file commits first.
MergeOutcome RunWhole(MergeRun& run, bool imported, const std::function<void()>& body,
                      const std::function<void()>& beforeYearCommit) {
    // Clears what an earlier run left on the same MergeRun, so LeftOutMessage reports this run's
    // entries. ImpTrans switches the settled state on once the masters are done.
    run.MastersSettled(false);
    run.leftOut.clear();
    MergeOutcome out;
    out.imported = imported;
    const std::string done = imported ? "imported" : "merged";
    {
        // Both transactions are open before the body starts, so a failure in any step can undo
        // both files.
        db::Transaction masterTx(run.cnMst);
        db::Transaction yearTx(run.cnTrn);
        try {
            body();
            // Inside the try, so a failure while logging the left-out entries also rolls
            // everything back.
            run.LogLeftOut();
        } catch (const std::exception& e) {
            yearTx.Rollback();
            masterTx.Rollback();
            // The keys remembered by Map may belong to masters that the rollback has just removed;
            // a later run must look them up afresh.
            run.ForgetMapped();
            out.kind = MergeOutcome::Failed;
            out.step = run.step;
            out.cause = e.what();
            run.tsLog.Line("");
            run.tsLog.Line((imported ? "Import failed at " : "Merge failed at ") + out.step + " : " +
                           out.cause);
            run.tsLog.Line("Nothing was " + done + ".");
            run.tsLog.Close();
            return out;
        }
        // From here the masters are permanent. The year file goes second because its rows refer to
        // masters: a failure between the commits leaves masters without transactions, rather than
        // transactions pointing at masters that do not exist.
        masterTx.Commit();
        try {
            if (beforeYearCommit) beforeYearCommit();
            yearTx.Commit();
        } catch (const std::exception& e) {
            // The year file alone can still be undone, hence the separate outcome. Control falls
            // through to the common Close and return below.
            yearTx.Rollback();
            run.ForgetMapped();
            out.kind = MergeOutcome::MastersOnly;
            out.step = "the commit of the year file";
            out.cause = e.what();
            run.tsLog.Line("");
            run.tsLog.Line((imported ? "Import failed at " : "Merge failed at ") + out.step + " : " +
                           out.cause);
            run.tsLog.Line("The masters were " + done + "; no transaction of the year file was " + done +
                           ".");
        }
    }
    run.tsLog.Close();
    return out;
}

}  // namespace

MergeOutcome RunMerge(MergeRun& run, const MergeTicks& ticks, const std::filesystem::path& logFile,
                      const std::string& sourceCaption, const std::string& companyName,
                      const std::function<void()>& beforeYearCommit) {
    run.importRules = false;
    run.tsLog.Open(logFile);
    WriteLogHeader(run, sourceCaption, companyName);
    // The log is opened before this call because the steps write to it; RunWhole closes it on both
    // of its return paths.
    return RunWhole(
        run, false,
        [&] {
            // Masters go first so that accounts, products and units added here can be found when
            // ImpTrans translates the documents' keys. Without the tick, documents are translated
            // against the masters already there.
            if (ticks.masters) MergeMasters(run);
            ImpTrans(run, ticks.classes);
        },
        beforeYearCommit);
}

// Differs from RunMerge in its rules flag, its wording and its steps: it calls ImpDelChallans
// directly, without ImpTrans and the class table.
MergeOutcome RunImport(MergeRun& run, bool masters, bool challans, const std::filesystem::path& logFile,
                       const std::string& sourceCaption, const std::string& companyName,
                       const std::function<void()>& beforeYearCommit) {
    run.importRules = true;
    run.tsLog.Open(logFile);
    WriteLogHeader(run, sourceCaption, companyName);
    auto out = RunWhole(
        run, true,
        [&] {
            // Ticking challans alone still merges the masters, since the challans refer to them.
            if (masters || challans) MergeMasters(run);
            if (challans) ImpDelChallans(run);
        },
        beforeYearCommit);
    // The flag lives on the shared run, so it is put back after a failed import too, as RunWhole
    // returns such a failure as an outcome.
    run.importRules = false;
    return out;
}

}  // namespace merge

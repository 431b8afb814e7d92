// The order and quotation classes of a merge: sales and purchase orders with
// their lines, offers, terms, extra fields and delivery schedules; quotations
// with their lines and terms.
#include "admin/merge/SourceRows.h"
#include "admin/merge/TransMerge.h"
#include "links/LinkRows.h"
#include "platform/base/Text.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "rules/rows/DocumentRows.h"
#include "rules/rows/DocumentSideRows.h"
#include "rules/rows/OrderRows.h"
#include "rules/rows/QuotationRows.h"
#include "rules/rows/ScheduleRows.h"

namespace merge {

namespace {

// The DocId by which ImpQuotations picks its rows out of SP. It is bound as a number in the query
// and passed as text to HeldNumbers and run.strDocIds.
constexpr int kQuotation = 77;

// Copies the extra fields of one document from srcKey to newKey. Rows are picked by document type
// as well as by key, and ImpOrders passes "2" for orders. The field's definition is translated
// through run.Map, while SpFldDocId is carried over unchanged.
void CopyDocFields(MergeRun& run, long srcKey, long newKey, const char* docType) {
    db::Recordset fields;
    fields.Open(run.cnSrcTrn,
                "SELECT * FROM SpFldDet WHERE SPFldDocType = ? AND SPId = ? ORDER BY SpFldDetId",
                {std::string(docType), srcKey});
    SourceFields from;
    // Bound to the recordset once; the reads in the loop then follow the row that MoveNext has
    // reached.
    from.Over(fields);
    for (; !fields.Eof(); fields.MoveNext()) {
        rows::SpFldDet f;
        f.SpFldDetId = rows::NewKey<rows::SpFldDet>(run.cnTrn);
        f.SPId = newKey;
        f.SPFldDocType = docType;
        f.SPFldId = run.Map(kDocField, from.Key("SPFldId"));
        f.SpFldVal = from.Text("SpFldVal");
        f.SpFldDocId = static_cast<int>(from.Key("SpFldDocId"));
        rows::Insert(run.cnTrn, f);
    }
}

// The schedules of a merged order, each offered under the order kind's
// definitions for its own period.
void ImpOrdSch(MergeRun& run, long srcOrdId, const rows::SPOrd& order) {
    // srcOrdId finds the rows in the source, while order supplies the new key and the translated
    // account and group. The order must therefore be mapped and inserted before this is called.
    auto& show = run.Show();
    const long count =
        db::QueryKey(run.cnSrcTrn, "SELECT count(*) FROM SPOrdSch WHERE SPOrdId = ?", {srcOrdId});
    // Leaving before Part(0) keeps the second progress bar hidden for orders without schedules.
    if (count == 0) return;
    show.Part(0);
    db::Recordset schedules;
    schedules.Open(run.cnSrcTrn, "SELECT * FROM SPOrdSch WHERE SPOrdId = ? ORDER BY SpOrdSchId", {srcOrdId});
    SourceFields schFields, lineFields, periodFields;
    schFields.Over(schedules);
    for (long done = 1; !schedules.Eof(); schedules.MoveNext(), ++done) {
        // Whole tenths, rounded down: three schedules show 3, 6 and 10.
        show.Part(static_cast<int>(10 * done / count));
        rows::SPOrdSch sch = FromSource<rows::SPOrdSch>(schFields);
        // The source key is saved before the new one overwrites it, because the schedule's lines
        // are still looked up by it below.
        const long srcSchId = sch.SpOrdSchId;
        sch.SpOrdSchId = rows::NewKey<rows::SPOrdSch>(run.cnTrn);
        sch.SPOrdId = order.SPOrdId;
        sch.SchPref = run.Cut(run.cnTrn, "SPOrdSch", "SchPref", sch.SchPref);
        rows::Insert(run.cnTrn, sch);

        // The offer is made under type "3" with the schedule's key as its transaction, but with
        // the order's DocId, group and account. Its number and period come from the schedule, and
        // it has no amount of its own.
        links::LinkDoc offer;
        offer.docType = "3";
        offer.trnId = sch.SpOrdSchId;
        offer.docId = order.DocId;
        offer.docNo = sch.SchNo;
        // A schedule without a date is offered as of the first day of the year.
        offer.docDate = sch.SchDate.value_or(run.dtYrFr);
        offer.grpId = order.GrpId;
        offer.actId = order.ActId;
        offer.docAmt = 0;
        offer.fromDate = sch.SchFrDt;
        offer.toDate = sch.SchToDt;

        db::Recordset lines;
        lines.Open(run.cnSrcTrn, "SELECT * FROM SPOrdSchD WHERE SPOrdSchId = ? ORDER BY SrNo, SpOrdSchDId",
                   {srcSchId});
        lineFields.Over(lines);
        // Lines are renumbered from 1 without gaps, so source numbers 2, 5 and 9 become 1, 2 and
        // 3. The offer's lines take the same n and so match the rows written.
        for (int n = 1; !lines.Eof(); lines.MoveNext(), ++n) {
            rows::SPOrdSchD line = FromSource<rows::SPOrdSchD>(lineFields);
            // Kept for the PrdSch query below, which needs the line's key in the source.
            const long srcLineId = line.SpOrdSchDId;
            line.SpOrdSchDId = rows::NewKey<rows::SPOrdSchD>(run.cnTrn);
            line.SPOrdSchId = sch.SpOrdSchId;
            line.SrNo = n;
            line.DetPrdId = run.Map(kProduct, lineFields.Key("DetPrdId"));
            rows::Insert(run.cnTrn, line);
            db::Recordset periods;
            periods.Open(run.cnSrcTrn, "SELECT * FROM PrdSch WHERE SpOrdSchDId = ? ORDER BY PrdSchId",
                         {srcLineId});
            periodFields.Over(periods);
            for (; !periods.Eof(); periods.MoveNext()) {
                rows::PrdSch period = FromSource<rows::PrdSch>(periodFields);
                period.PrdSchId = rows::NewKey<rows::PrdSch>(run.cnTrn);
                period.SpOrdSchDId = line.SpOrdSchDId;
                period.SpOrdSchId = sch.SpOrdSchId;
                // The product comes from the line, where it is already translated; the period's
                // own source value would be a number of the other company.
                period.SchPrdId = line.DetPrdId;
                rows::Insert(run.cnTrn, period);
            }
            offer.lines.push_back({n, line.DetPrdId, line.PrdQty, line.PrdRate, line.PrdDRmk, 0});
        }
        // Written once per schedule, after the loop has gathered all its lines.
        links::WriteOffer(run.cnTrn, run.cnMst, run.intNewId, run.intOldId, offer, kv::Date::Today());
    }
    show.Part(-1);
}

}  // namespace

// Merges the orders whose kinds the caller has put into run.strDocIds. Each order goes in with its
// lines, offer, terms, extra fields and schedules, all in one transaction, so nothing is committed
// if an exception ends the loop.
void ImpOrders(MergeRun& run) {
    run.step = "ImpOrders";
    db::Transaction tx(run.cnTrn);
    // The count and the select share this text and its parameters, so the progress bar's maximum
    // equals the rows the loop visits. Both ends of the year are included, and orders with status
    // 2 are passed by.
    const std::string where = " FROM SPOrd WHERE NewId = ? AND OldId = ? AND DocId IN (" +
                              Marks(run.strDocIds.size()) +
                              ") AND date(DocDate) >= ? AND date(DocDate) <= ? AND trim(SttsId) <> '2'";
    // The order must follow the marks in the text: company, year, one value per document kind,
    // then the two dates. Two kinds make six parameters.
    db::Params p{run.intSrcNewId, run.intSrcOldId};
    for (const auto& k : run.strDocIds) p.push_back(std::stol(k));
    p.push_back(run.dtYrFr.DateOnly().ToIso());
    p.push_back(run.dtYrTo.DateOnly().ToIso());
    run.Show().Start(static_cast<long>(db::QueryKey(run.cnSrcTrn, "SELECT count(*)" + where, p)));
    db::Recordset src;
    // By the key, the first column of every table the program makes.
    src.Open(run.cnSrcTrn, "SELECT *" + where + " ORDER BY 1", p);
    SourceFields head, lineFields, termFields;
    head.Over(src);
    HeldNumbers held(run, "SPOrd", "DocPref", run.strDocIds);
    const kv::Date today = kv::Date::Today();
    // Step stands in the loop header so that an order left out by continue also moves the bar.
    for (; !src.Eof(); src.MoveNext(), run.Show().Step()) {
        // A reason from Take means that the order is not merged: it is recorded with its source
        // account key and amount, and none of its rows are written.
        if (const auto why =
                held.Take(std::to_string(head.Key("DocId")), head.Text("DocPref"), head.Key("DocNo"))) {
            run.LeaveOut(head.Text("DocPref"), head.Key("DocNo"), head.Date("DocDate"), head.Key("ActId"),
                         head.Number("DocAmt"), *why);
            continue;
        }
        rows::SPOrd order = FromSource<rows::SPOrd>(head);
        // The lines, terms, extra fields and schedules are all read by this source key after
        // SPOrdId has received the new one.
        const long srcId = order.SPOrdId;
        order.SPOrdId = rows::NewKey<rows::SPOrd>(run.cnTrn);
        order.NewID = run.intNewId;
        order.OldId = run.intOldId;
        order.LocId = run.intLocId;
        order.UserId = run.intUserId;
        order.SManId = static_cast<int>(run.Map(kAccount, head.Key("SManId")));
        order.CNTId = run.Map(kAccount, head.Key("CNTId"));
        // Account numbers differ between the two companies, so each is translated first. The group
        // is then looked up from the translated account rather than copied from the source.
        order.ActId = run.Map(kAccount, head.Key("ActId"));
        order.GrpId = run.GroupOf(order.ActId);
        order.Act1Id = run.Map(kAccount, head.Key("Act1Id"));
        order.Grp1Id = run.GroupOf(order.Act1Id);
        order.Act2Id = run.Map(kAccount, head.Key("Act2Id"));
        order.Grp2Id = run.GroupOf(order.Act2Id);
        order.ExGoodsId = run.Map(kExGood, head.Key("ExGoodsId"));
        order.CostId = static_cast<int>(run.Map(kCost, head.Key("CostId")));
        // Shortened before the insert and before the offer is filled, so that both carry the same
        // prefix.
        order.DocPref = run.Cut(run.cnTrn, "SPOrd", "DocPref", order.DocPref);
        rows::Insert(run.cnTrn, order);
        ++run.lngCount;

        // Gathered for every order under type "2" with the order's own key, but written further
        // down only when OrdIsOpen is "2".
        links::LinkDoc offer;
        offer.docType = "2";
        offer.trnId = order.SPOrdId;
        offer.docId = order.DocId;
        offer.docPref = order.DocPref;
        offer.docNo = order.DocNo;
        offer.docDate = order.DocDate.value_or(run.dtYrFr);
        offer.grpId = order.GrpId;
        offer.actId = order.ActId;
        offer.docAmt = order.DocAmt;
        offer.userId = run.intUserId;

        db::Recordset lines;
        lines.Open(run.cnSrcTrn, "SELECT * FROM SPOrdDet WHERE SPOrdId = ? ORDER BY SrNo, SPOrdDetId",
                   {srcId});
        lineFields.Over(lines);
        // Read whole, then keyed as one block and written together.
        std::vector<rows::SPOrdDet> orderLines;
        for (int n = 1; !lines.Eof(); lines.MoveNext(), ++n) {
            // The reference holds only until the next emplace_back may move the vector, so it is
            // used within this pass alone. The line still carries its source key here and gets its
            // own below.
            rows::SPOrdDet& line = orderLines.emplace_back(FromSource<rows::SPOrdDet>(lineFields));
            line.SPOrdId = order.SPOrdId;
            line.SrNo = n;
            line.PrdId = run.Map(kProduct, lineFields.Key("PrdId"));
            line.UnitId = run.Map(kUnit, lineFields.Key("UnitId"));
            offer.lines.push_back({n, line.PrdId, line.Qty, line.Rate, line.DRemark, 0});
        }
        if (!orderLines.empty()) {
            // NewKeys gives the first key of a block: with three lines and a first key of 101,
            // they get 101, 102 and 103. An order without lines asks for no block.
            long key = rows::NewKeys<rows::SPOrdDet>(run.cnTrn, static_cast<long>(orderLines.size()));
            for (rows::SPOrdDet& line : orderLines) line.SPOrdDetId = key++;
        }
        rows::InsertAll<rows::SPOrdDet>(run.cnTrn, orderLines);
        // An open order is drawn on through its schedules only.
        if (kv::Trim(order.OrdIsOpen) == "2")
            links::WriteOffer(run.cnTrn, run.cnMst, run.intNewId, run.intOldId, offer, today);

        db::Recordset terms;
        terms.Open(run.cnSrcTrn, "SELECT * FROM SPOrdTerm WHERE SPOrdId = ? ORDER BY SPOrdTermId", {srcId});
        termFields.Over(terms);
        for (; !terms.Eof(); terms.MoveNext())
            rows::Insert(run.cnTrn, rows::SPOrdTerm{rows::NewKey<rows::SPOrdTerm>(run.cnTrn), order.SPOrdId,
                                                    run.Map(kTerm, termFields.Key("TermId")),
                                                    termFields.Text("TermVal")});
        CopyDocFields(run, srcId, order.SPOrdId, "2");
        // Runs for every merged order, also for those whose own offer was not written.
        ImpOrdSch(run, srcId, order);
    }
    ListPassedOver(run, "SPOrd", "DocPref", "ActId", false, true,
                   [](SourceFields& f) { return f.Number("DocAmt"); });
    tx.Commit();
}

// Merges quotations, which are the SP rows with DocId 77, in one transaction. The path is that of
// ImpOrders, but no offers, extra fields or schedules are written.
void ImpQuotations(MergeRun& run) {
    run.step = "ImpQuotations";
    // Starts again from 0 so that the log line at the end counts quotations only, not documents
    // merged before them.
    run.lngCount = 0;
    db::Transaction tx(run.cnTrn);
    const std::string where =
        " FROM SP WHERE NewId = ? AND OldId = ? AND DocId = ? AND date(DocDate) >= ? AND date(DocDate) <= ?";
    const db::Params p{run.intSrcNewId, run.intSrcOldId, kQuotation, run.dtYrFr.DateOnly().ToIso(),
                       run.dtYrTo.DateOnly().ToIso()};
    run.Show().Start(static_cast<long>(db::QueryKey(run.cnSrcTrn, "SELECT count(*)" + where, p)));
    db::Recordset src;
    // By the key, the first column of every table the program makes.
    src.Open(run.cnSrcTrn, "SELECT *" + where + " ORDER BY 1", p);
    SourceFields head, lineFields, termFields;
    head.Over(src);
    HeldNumbers held(run, "SP", "DocPref", {std::to_string(kQuotation)});
    for (; !src.Eof(); src.MoveNext(), run.Show().Step()) {
        if (const auto why = held.Take(std::to_string(kQuotation), head.Text("DocPref"), head.Key("DocNo"))) {
            // The amount reported for a quotation left out is worked out from its header and its
            // source lines, which are still found by the source SPId.
            run.LeaveOut(head.Text("DocPref"), head.Key("DocNo"), head.Date("DocDate"), head.Key("Act1Id"),
                         DocumentAmount(head, LinesAmount(run, head.Key("SPId"))), *why);
            continue;
        }
        rows::SP sp = FromSource<rows::SP>(head);
        // Saved before SPId changes, because the lines and terms are read from the source by it.
        const long srcId = sp.SPId;
        sp.SPId = rows::NewKey<rows::SP>(run.cnTrn);
        sp.NewID = run.intNewId;
        sp.OldId = run.intOldId;
        sp.LocId = run.intLocId;
        sp.UserId = run.intUserId;
        // The status comes from the run, not from the source quotation.
        sp.SttsId = run.strSttsId;
        sp.SManId = static_cast<int>(run.Map(kAccount, head.Key("SManId")));
        sp.GdnId = static_cast<int>(run.Map(kGodownAll, head.Key("GdnId")));
        sp.CostId = static_cast<int>(run.Map(kCostAll, head.Key("CostId")));
        sp.Act1Id = run.Map(kAccount, head.Key("Act1Id"));
        sp.Grp1Id = run.GroupOf(sp.Act1Id);
        sp.Act2Id = run.Map(kAccount, head.Key("Act2Id"));
        sp.Grp2Id = run.GroupOf(sp.Act2Id);
        // Not carried over: the source value is dropped here, as are File1Id and SpExt below.
        sp.CNTId = 0;
        sp.CustId = run.Map(kAccount, head.Key("CustId"));
        sp.NatRmvId = run.Map(kExGood, head.Key("NatRmvId"));
        sp.CatId = static_cast<int>(run.Map(kCategory, head.Key("CatId")));
        sp.DocPref = run.Cut(run.cnTrn, "SP", "DocPref", sp.DocPref);
        sp.File1Id = 0;
        sp.SpExt.clear();
        rows::Insert(run.cnTrn, sp);
        ++run.lngCount;

        db::Recordset lines;
        lines.Open(run.cnSrcTrn, "SELECT * FROM SPDet WHERE SPId = ? ORDER BY SrNo, SPDetId", {srcId});
        lineFields.Over(lines);
        // Read whole, then keyed as one block and written together.
        std::vector<rows::SPDet> merged;
        for (int n = 1; !lines.Eof(); lines.MoveNext(), ++n)
            merged.push_back(MergedLine(run, lineFields, 0, sp.SPId, n));
        if (!merged.empty()) {
            // One block of consecutive keys covers all the lines, given out in the order in which
            // they were read, so the keys rise with the line numbers.
            long key = rows::NewKeys<rows::SPDet>(run.cnTrn, static_cast<long>(merged.size()));
            for (rows::SPDet& l : merged) l.SPDetId = key++;
        }
        rows::InsertAll<rows::SPDet>(run.cnTrn, merged);
        db::Recordset terms;
        terms.Open(run.cnSrcTrn, "SELECT * FROM SPTerm WHERE SPId = ? ORDER BY SPTermId", {srcId});
        termFields.Over(terms);
        // The term is translated through run.Map, while its text is taken over as it stands.
        for (; !terms.Eof(); terms.MoveNext())
            rows::Insert(run.cnTrn,
                         rows::SPTerm{rows::NewKey<rows::SPTerm>(run.cnTrn), sp.SPId,
                                      run.Map(kTerm, termFields.Key("TermId")), termFields.Text("TermVal")});
    }
    // ListPassedOver is not handed a document kind, so the run's list is narrowed to quotations
    // before the call. The earlier list is lost, and a later step that reads strDocIds needs it
    // filled anew.
    run.strDocIds = {std::to_string(kQuotation)};
    ListPassedOver(run, "SP", "DocPref", "Act1Id", false, false,
                   [&](SourceFields& f) { return DocumentAmount(f, LinesAmount(run, f.Key("SPId"))); });
    tx.Commit();
    // Logged after the commit, so the count appears only for quotations that were really stored.
    run.tsLog.Count("Quotation Stock Merged : ", run.lngCount);
}

}  // namespace merge

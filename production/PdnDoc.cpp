/*
 * Checks, saves, loads and deletes the issues to production and the receipts from it, together
 * with what they post. One save writes the document, its stock movement, its work in progress
 * movement, the cross references between them, for some receipts an automatic issue, and last the
 * change in the weighted averages, in one transaction. Order matters: keys and number are settled
 * first, and the old lines are read before they are replaced. The delete finds the posted rows
 * through the cross references and takes the averages back. Several functions take a connection
 * and expect the caller to hold the transaction.
 */
#include "production/PdnDoc.h"

#include "production/PdnPosting.h"

#include <cmath>
#include <map>
#include <optional>

#include "document/core/DocNumbers.h"
#include "document/core/PostedRows.h"
#include "document/core/StockDocs.h"
#include "links/LinkRows.h"
#include "platform/base/OptionString.h"
#include "platform/base/Text.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "rules/LinkSteps.h"
#include "rules/NetRates.h"
#include "rules/Stock.h"
#include "rules/WeightedRates.h"
#include "rules/rows/CrossRefRows.h"
#include "rules/rows/DocumentRows.h"
#include "rules/rows/DocumentSideRows.h"
#include "rules/rows/StockRows.h"
#include "shell/LibFun01.h"

namespace production {

namespace {

// std::round takes halves away from zero: 0.125 becomes 12.5, then 13, then 0.13.
double Round2(double v) { return std::round(v * 100) / 100; }

document::Refusal LineRefusal(std::string text, std::size_t index) {
    document::Refusal r =
        document::Refuse("Fg", std::move(text), ui::vbInformation, document::kValidationCap);
    r.line = static_cast<int>(index) + 1;
    return r;
}

// What the document's earlier lines take of the line's product.
double EarlierOfProduct(const PdnDoc& doc, std::size_t line) {
    // With lines of 5 of A, 3 of B and 2 of A, the third line gets 5 and the first two get 0. The
    // line's own quantity is left out.
    double qty = 0;
    for (std::size_t i = 0; i < line && i < doc.lines.size(); ++i)
        if (doc.lines[i].prdId == doc.lines[line].prdId) qty += doc.lines[i].qty;
    return qty;
}

}  // namespace

// The first field that fails is reported with its position counted from 1. Code 1 demands text and
// code 3 a number above zero; a field whose code is none of 1, 2 and 3 passes unchecked.
document::Check CheckPdnExtras(const std::vector<document::ExtraField>& extras) {
    for (std::size_t i = 0; i < extras.size(); ++i) {
        const document::ExtraField& f = extras[i];
        const std::string valid = kv::Trim(f.valid);
        std::string text;
        if (valid == "1" && kv::Trim(f.value).empty())
            text = "Blank Value is not allowded.";
        else if (valid == "2" && kv::Val(f.value) < 0)
            text = "Value can not be zero.";
        else if (valid == "3" && !(kv::Val(f.value) > 0))
            text = "Value can not be Less than or equal to zero or blank.";
        if (!text.empty()) {
            document::Refusal r =
                document::Refuse("fgExtra", text, ui::vbInformation, document::kValidationCap);
            r.line = static_cast<int>(i) + 1;
            return r;
        }
    }
    return std::nullopt;
}

// Starts from the saved row on an edit, so the key, prefix, number and the columns not set below
// survive. A new row takes them from head, whose key and number must be final by then.
rows::SP PdnHeaderRow(const db::Connection& cnMst, const document::DocScope& scope,
                      const document::DocHead& head, const std::string& remark,
                      const std::optional<rows::SP>& held) {
    rows::SP sp;
    if (held) {
        sp = *held;
    } else {
        sp.SPId = head.key;
        sp.DocPref = head.docPref;
        sp.DocNo = head.docNo;
    }
    sp.NewID = scope.newId;
    sp.OldId = scope.oldId;
    sp.LocId = scope.locId;
    sp.SManId = sp.GdnId = 0;
    sp.IdMark1.clear();
    sp.IdMark2.clear();
    sp.DocId = head.docId;
    sp.DocDate = head.docDate;
    // The party's group is read anew at each save, so an edit picks up a party that has since
    // moved to another group. Without a party the group is 0.
    sp.Grp1Id = head.partyId > 0
                    ? db::QueryKey(cnMst, "SELECT ActGrpId FROM ActMst WHERE ActId = ?", {head.partyId})
                    : 0;
    sp.Act1Id = head.partyId;
    sp.Grp2Id = 6;
    sp.Act2Id = 2;
    // The secondary dates take the day of the save, on an edit too, and not the document's date.
    sp.DCDate = sp.PODate = sp.DispDocDate = sp.BillDate = sp.IssDate = sp.RemvDate = sp.LRDate =
        scope.today.DateOnly();
    sp.IssTime = sp.RemvTime = "00:00";
    sp.DocRmk = remark;
    sp.SttsId.clear();
    sp.UpStk = "1";
    sp.UserId = scope.userId;
    sp.Ext1 = sp.Ext3 = " ";
    return sp;
}

// psf1Id goes in and out. If it is 0 or its row no longer exists, a new head is made and its key
// handed back, and the lines written afterwards must use that key. An existing head keeps its
// prefix and number.
void WriteWipHead(db::Connection& cnTrn, const document::DocScope& scope, const document::DocHead& head,
                  long partyId, long& psf1Id) {
    std::optional<rows::PSF1> was;
    if (psf1Id > 0) was = rows::Load<rows::PSF1>(cnTrn, psf1Id);
    rows::PSF1 h;
    if (was) {
        h = *was;
    } else {
        h.PSF1Id = psf1Id = rows::NewKey<rows::PSF1>(cnTrn);
        h.DocPrefix = head.docPref;
        h.DocNo = head.docNo;
    }
    h.NewID = scope.newId;
    h.OldId = scope.oldId;
    h.LocId = scope.locId;
    h.SManId = h.GdnId = 0;
    h.DocId = head.docId;
    h.DocDate = head.docDate;
    h.PartyId = partyId;
    h.SttsId = scope.sttsId;
    h.LinkId = 0;
    h.UserId = scope.userId;
    h.CostId = 0;
    // The flag tells Put whether the row was loaded, that is, whether to replace it or add it.
    rows::Put(cnTrn, h, was.has_value());
}

// Both heads come first because sf1Id and psf1Id may be assigned here. The old lines of the
// document, of stock and of work in progress are then removed, and the caller must write them
// again in the same transaction. Whoever needs the old lines has to read them before this call.
void WritePdnHeads(db::Connection& cnTrn, const document::DocScope& scope, const document::DocHead& head,
                   long partyId, long& sf1Id, long& psf1Id) {
    document::StockHead stock{head.docPref, head.docNo, head.docId, head.docDate, partyId};
    stock.sttsId = scope.sttsId;
    document::WriteStockHead(cnTrn, scope, stock, true, sf1Id);
    WriteWipHead(cnTrn, scope, head, partyId, psf1Id);
    rows::DeleteOf<rows::SPDet>(cnTrn, head.key);
    rows::DeleteOf<rows::SF2>(cnTrn, sf1Id);
    rows::DeleteOf<rows::PSF2>(cnTrn, psf1Id);
}

// Finds what a document posted from its cross references: for stock and for work in progress, the
// reference's own key and the key of the head it points to.
PdnPosted ReadPdnPosted(const db::Connection& cnTrn, long key) {
    PdnPosted p;
    db::Recordset rs;
    for (rs.Open(cnTrn,
                 "SELECT MdlDefMId, EngnId, EngnFrTrnId FROM MdlsDefM WHERE MdlId = 19 AND EngnId IN (2, 3) "
                 "AND MdlFrTrnId = ? ORDER BY MdlDefMId",
                 {key});
         !rs.Eof(); rs.MoveNext()) {
        // The query admits two engines, so a row that is not stock is taken as work in progress.
        const bool stock = rs[1].ToInt() == document::kStockEngine;
        long& cross = stock ? p.mdlStockId : p.mdlWipId;
        // Rows come by MdlDefMId, so the first reference of an engine wins and later ones are
        // ignored.
        if (cross > 0) continue;
        cross = static_cast<long>(rs[0].ToLong());
        (stock ? p.sf1Id : p.psf1Id) = static_cast<long>(rs[2].ToLong());
    }
    return p;
}

// A document counts as automatic when a System row names it as its destination, by both kind and
// key.
bool IsAutoDoc(const db::Connection& cnTrn, int docId, long key) {
    return db::QueryKey(cnTrn,
                        "SELECT SystemId FROM System WHERE DstType = '1' AND DstId = ? AND DstDocId = ? "
                        "ORDER BY SystemId",
                        {key, docId}) > 0;
}

// Must run inside the caller's transaction. Gives the header and lines as they were, because
// DeletePdnDoc needs them to take back the averages once the rows are gone; nullopt if there is no
// such document.
std::optional<PdnRemoved> RemovePdnRows(db::Connection& cn, long key, int receiptKind, int autoKind) {
    const auto sp = key > 0 ? rows::Load<rows::SP>(cn, key) : std::nullopt;
    if (!sp) return std::nullopt;
    PdnRemoved was{*sp, rows::LoadOf<rows::SPDet>(cn, key)};
    // What the save posted, read inside the transaction.
    const PdnPosted posted = ReadPdnPosted(cn, key);
    // The posted keys have been read by now. They come from the cross references, which are
    // deleted further down.
    document::DeleteWithLines<rows::SPDet, rows::SP>(cn, key);
    cn.Execute("DELETE FROM SpFldDet WHERE SPFldDocType = '1' AND SPId = ?", {key});
    document::DeleteWithLines<rows::SF2, rows::SF1>(cn, posted.sf1Id);
    document::DeleteWithLines<rows::PSF2, rows::PSF1>(cn, posted.psf1Id);
    document::DeleteKey<rows::MdlsDefM>(cn, posted.mdlStockId);
    document::DeleteKey<rows::MdlsDefM>(cn, posted.mdlWipId);
    // Receipts alone can have an automatic issue, which goes with them.
    if (sp->DocId == receiptKind)
        document::DeleteAutoDoc(cn, document::FindAutoDoc(cn, receiptKind, key, autoKind));
    return was;
}

// Settles the identity of the document before anything is written, changing head in place. A new
// one gives nullopt and an edit gives its saved header, which tells the caller whether to add or
// replace.
std::optional<rows::SP> HeldPdnHeader(db::Connection& cn, const document::DocScope& scope,
                                      document::DocHead& head) {
    if (head.isNew) {
        const document::DocKind kind{document::kSP, scope.newId, scope.oldId, head.docId};
        // The number was proposed when the window opened, and another user may have saved it
        // since. It is therefore tested again here and replaced by the next free one, so the saved
        // number can differ from the one typed.
        if (document::DocNoTaken(cn, kind, head.docPref, head.docNo))
            head.docNo = document::NextDocNo(cn, kind, head.docPref);
        head.key = rows::NewKey<rows::SP>(cn);
        return std::nullopt;
    }
    std::optional<rows::SP> held;
    if (head.key > 0) held = rows::Load<rows::SP>(cn, head.key);
    // The document was deleted while it was being edited. Throwing stops the save before it writes
    // a header or lines.
    if (!held) throw document::DocumentGone();
    return held;
}

// Extra values are deleted and added again under new keys. The cross references need the final
// heads, so this comes after the save has decided whether a work in progress head remains.
void WritePdnExtrasAndRefs(db::Connection& cn, const document::DocHead& head,
                           const std::vector<document::ExtraField>& extras, long sf1Id, long psf1Id,
                           long& mdlStockId, long& mdlWipId) {
    cn.Execute("DELETE FROM SpFldDet WHERE SPFldDocType = '1' AND SPId = ?", {head.key});
    for (const document::ExtraField& f : extras)
        rows::Insert(cn, rows::SpFldDet{.SpFldDetId = rows::NewKey<rows::SpFldDet>(cn),
                                        .SPId = head.key,
                                        .SPFldDocType = "1",
                                        .SPFldId = f.fieldId,
                                        .SpFldVal = f.value});
    mdlStockId =
        document::WriteCrossRef(cn, mdlStockId, head.key, head.docDate, document::kStockEngine, sf1Id);
    if (psf1Id > 0) {
        mdlWipId =
            document::WriteCrossRef(cn, mdlWipId, head.key, head.docDate, document::kWipEngine, psf1Id);
    } else {
        // Nothing is left in work in progress, so the old reference would point at a deleted head.
        // The key is zeroed for the caller as well.
        document::DeleteKey<rows::MdlsDefM>(cn, mdlWipId);
        mdlWipId = 0;
    }
}

// The key is passed in by the caller, not taken from the row. A header stored without a date gives
// a default Date.
document::DocHead SavedPdnHead(const rows::SP& sp, long key) {
    return {.docId = sp.DocId,
            .key = key,
            .isNew = false,
            .docPref = sp.DocPref,
            .docNo = sp.DocNo,
            .docDate = sp.DocDate.value_or(kv::Date{}),
            .partyId = sp.Act1Id};
}

// If the product has no row, code and name keep what the caller had in them. The comma joins both
// assignments under the one if.
void ReadLineProduct(const db::Connection& cnMst, long prdId, std::string& code, std::string& name) {
    db::Recordset rs;
    rs.Open(cnMst, "SELECT PrdCode, PrdName FROM PrdMst WHERE PrdId = ?", {prdId});
    if (!rs.Eof()) code = rs[0].ToString(), name = rs[1].ToString();
}

PdnSettings ReadPdnSettings(const document::DocFiles& files, const db::Connection& cnSys,
                            const document::DocScope& scope) {
    PdnSettings s;
    s.pdnSet1 = db::QueryText(files.cnSet, "SELECT Set1 FROM SysSet WHERE NewId = ? ORDER BY SysSetId",
                              {scope.newId});
    const std::string res1 =
        db::QueryText(cnSys, "SELECT NewRes1 FROM NewMst WHERE NewId = ?", {scope.newId});
    const std::string stock = opt::Char(res1, opt::res1::StockControl);
    const std::string quota = opt::Char(res1, opt::res1::IssueQtyControl);
    // A missing option counts as '0', which matches none of the codes CheckIssueQty acts on and so
    // switches the check off.
    s.stockCheck = stock.empty() ? '0' : stock[0];
    s.quotaCheck = quota.empty() ? '0' : quota[0];
    s.unitRequired = IsDocValid(static_cast<std::int16_t>(scope.newId), "1", 128);
    return s;
}

// The figures for one line as CheckIssueQty needs them, without the quantity being typed. Earlier
// lines of the same product are counted in, so two lines of 6 against a balance of 10 are not both
// measured against the full 10. An index past the last line throws from at().
IssueFigures LineFigures(const document::DocFiles& files, const document::DocScope& scope, const PdnDoc& doc,
                         std::size_t line) {
    const PdnLine& l = doc.lines.at(line);
    const double earlier = EarlierOfProduct(doc, line);
    IssueFigures f;
    // Only an issue's own saved movement is given back: a receipt's adds to stock.
    const long ownStock = doc.head.docId == kIssueToPdn && !doc.head.isNew ? doc.sf1Id : 0;
    f.balance = Round2(StockForIssue(files.cnTrn, static_cast<std::int16_t>(scope.newId),
                                     static_cast<std::int16_t>(scope.oldId), doc.head.docDate, l.prdId,
                                     ownStock, earlier));
    f.allowed =
        db::QueryValue(files.cnMst, "SELECT PrdMinLevel FROM PrdMst WHERE PrdId = ?", {l.prdId}).ToDouble();
    // An edited document is left out of the month's sum, as its lines are counted from the window
    // instead. For a new one 0 excludes nothing.
    const long self = doc.head.isNew ? 0 : doc.head.key;
    // Sums the month's issues by the two digits of the month. SQL counts characters from 1 and C++
    // from 0, so position 6 there and 5 here are the same place in a year-month-day text.
    f.issued =
        db::QueryValue(
            files.cnTrn,
            "SELECT COALESCE(SUM(SPDet.Qty), 0) FROM SP INNER JOIN SPDet ON SPDet.SPId = SP.SPId "
            "WHERE SP.NewID = ? AND SP.OldId = ? AND SP.DocId = ? AND SPDet.PrdId = ? AND "
            "substr(SP.DocDate, 6, 2) = ? AND SP.SPId <> ?",
            {scope.newId, scope.oldId, kIssueToPdn, l.prdId, doc.head.docDate.ToIso().substr(5, 2), self})
            .ToDouble() +
        earlier;
    return f;
}

// Tests the balance, then that the quantity is above zero, then the month's limit. The two options
// use different codes: for the balance '1' refuses and '2' asks, for the limit '1' asks and '3'
// refuses. Other codes let the quantity through.
document::Check CheckIssueQty(const IssueFigures& f, int docId, double qty, const PdnSettings& s,
                              const document::Confirm& confirm) {
    // A refusal with no text: the user has just answered no, or the quantity is not positive, and
    // the focus simply returns to the grid.
    const document::Refusal declined{.field = "Fg"};
    // Applies to issues, since a receipt adds to stock. Taking exactly the balance is allowed:
    // with 10 left, 10 passes and 12 does not.
    if (docId == kIssueToPdn && qty > f.balance) {
        const std::string text =
            "The quantity you are issueing is more than balance Quantity " + FormatDec(f.balance, 2);
        if (s.stockCheck == '1') return document::Refuse("Fg", text);
        if (s.stockCheck == '2' && !confirm({.field = "Fg",
                                             .text = text + "\rDo you want to issue?",
                                             .title = "Confirmation question",
                                             .icon = ui::vbYesNo + ui::vbQuestion}))
            return declined;
    }
    if (!(qty > 0)) return declined;
    // With 90 issued this month and a limit of 100, 10 more passes and 15 more is over. A product
    // whose limit is 0 is over with the first unit.
    if (f.issued + qty > f.allowed) {
        if (s.quotaCheck == '1' &&
            !confirm(
                {.field = "Fg",
                 .text =
                     "The quantity you are issueing is more than the minimum qty. Do you want to proceed?",
                 .title = "Confirmation question",
                 .icon = ui::vbYesNo + ui::vbQuestion}))
            return declined;
        if (s.quotaCheck == '3')
            return document::Refuse("Fg", "The quantity you are issueing is more than the minimum qty.",
                                    ui::vbInformation, "Quantity control message");
    }
    return std::nullopt;
}

// Sets the quantity and what follows from it. With 10 at 3.50 and 2 rejected, 8 are accepted but
// the amount is 35.00, for the full quantity. If more is rejected than received, accQty goes
// negative and CheckPdnDoc refuses the receipt.
void AcceptQty(PdnLine& l, double qty) {
    l.qty = qty;
    if (!(l.rejQty > 0)) l.rejQty = 0;
    l.accQty = qty - l.rejQty;
    l.amount = Round2(qty * l.rate);
}

// Adds up amounts that are already rounded per line, so the total agrees with the lines as shown.
double DocTotal(const PdnDoc& doc) {
    double total = 0;
    for (const PdnLine& l : doc.lines) total += l.amount;
    return total;
}

// Looks for the most recent order that has the product, the higher key winning on the same date,
// and takes its net rate. Without such an order it proposes 0.
double ProposedReceiptRate(const document::DocFiles& files, const document::DocScope& scope, long prdId) {
    const long order = db::QueryKey(
        files.cnTrn,
        "SELECT SPOrd.SPOrdId FROM SPOrd INNER JOIN SPOrdDet ON SPOrdDet.SPOrdId = SPOrd.SPOrdId WHERE "
        "SPOrd.NewID = ? AND SPOrd.OldId = ? AND SPOrdDet.PrdId = ? AND SPOrd.DocId IN (2, 5) ORDER BY "
        "SPOrd.DocDate DESC, SPOrd.SPOrdId DESC LIMIT 1",
        {scope.newId, scope.oldId, prdId});
    if (order <= 0) return 0;
    return GetNetRate(order, prdId, files.cnTrn, static_cast<std::int16_t>(scope.newId),
                      static_cast<std::int16_t>(scope.oldId), 2, 1);
}

// Stops at the first failure: number, lines, extra fields. A receipt is judged by what was
// accepted, so one rejected in full is refused; an issue is judged by its quantity.
document::Check CheckPdnDoc(const PdnDoc& doc, const PdnSettings& s) {
    if (doc.head.docNo <= 0) return document::Refuse("TxtDocNo", "Please enter the document number.");
    if (doc.lines.empty()) return document::Refuse("Fg", "Please select at least one product.");
    for (std::size_t i = 0; i < doc.lines.size(); ++i) {
        const PdnLine& l = doc.lines[i];
        if (s.unitRequired && l.unitId == 0) return LineRefusal("Select Unit of product.", i);
        if (!((doc.IsReceipt() ? l.accQty : l.qty) > 0))
            return LineRefusal("Quantity Ok can not be zero.", i);
    }
    return CheckPdnExtras(doc.extras);
}

namespace {

// Each line passes the change of its acceptance since the last save; a
// product whose saved lines were removed passes what they had accepted.
std::vector<WTLine> RateMoves(const PdnDoc& d, const std::vector<rows::SPDet>& stored,
                              const std::optional<rows::SP>& held) {
    // Turns the difference between the saved and the present document into moves for UpWTRates. A
    // new document has nothing stored and a savedAcc of 0, so its full quantities move. An edit
    // that changes no quantity gives no moves.
    const WTMove kind = d.IsReceipt() ? WTMove::Receipt : WTMove::Issue;
    std::vector<WTLine> moves;
    // A new date: what was saved leaves its old day and all of it moves on the new one.
    if (held && held->DocDate && held->DocDate->DateOnly() != d.head.docDate.DateOnly()) {
        // Netting would put the difference on one day although two are affected, so the old
        // quantities are undone on the old date and the new ones entered in full on the new.
        const WTMove undone = d.IsReceipt() ? WTMove::ReceiptUndone : WTMove::IssueUndone;
        for (const rows::SPDet& s : stored)
            if (const double qty = d.IsReceipt() ? s.Qty3 : s.Qty; qty != 0)
                moves.push_back({*held->DocDate, s.PrdId, undone, qty});
        for (const PdnLine& l : d.lines)
            if (l.accQty != 0) moves.push_back({d.head.docDate, l.prdId, kind, l.accQty});
        return moves;
    }
    std::map<long, double> carried;
    for (const PdnLine& l : d.lines) {
        // A line saved with 10 and now 12 passes 2; reduced to 7 it passes -3. An unchanged line
        // passes nothing.
        if (const double change = l.accQty - l.savedAcc; change != 0)
            moves.push_back({d.head.docDate, l.prdId, kind, change});
        carried[l.prdId] += l.savedAcc;
    }
    std::map<long, double> before;
    // Remembers the order in which products were first stored, since the map would give them
    // sorted by key.
    std::vector<long> order;
    for (const rows::SPDet& s : stored) {
        if (!before.contains(s.PrdId)) order.push_back(s.PrdId);
        // An issue stores no accepted quantity: it accepted what it issued.
        before[s.PrdId] += d.IsReceipt() ? s.Qty3 : s.Qty;
    }
    // What was stored but is not carried by a present line was removed. With stored lines of 5 and
    // 3 and the second deleted, 8 - 5 = 3 is gone and -3 is passed. The tolerance keeps rounding
    // noise in the sums from making a move.
    for (long prdId : order)
        if (const double gone = before[prdId] - carried[prdId]; std::abs(gone) > 1e-9)
            moves.push_back({d.head.docDate, prdId, kind, -gone});
    return moves;
}

}  // namespace

// Either option is enough by itself. SavePdnDoc asks this for receipts only.
bool ReceiptMakesAutoIssue(const std::string& pdnSet1) {
    return opt::Char(pdnSet1, 1) == "2" || opt::Char(pdnSet1, 6) == "1";
}

// Writes the issue of the materials a receipt consumed. It must follow the receipt's own header,
// whose key it stores as the source, and run in the same transaction; keys hands back the identity
// of the automatic document.
void MakeReceiptAutoIssue(db::Connection& cnTrn, const db::Connection& cnMst, const document::DocScope& scope,
                          const PdnDoc& receipt, document::AutoDocKeys& keys) {
    std::vector<document::AutoLine> inputs;
    // Explodes l.qty and not the accepted quantity, because rejected pieces used up material too.
    // The inputs of the lines are gathered in one list and become one document.
    for (const PdnLine& l : receipt.lines)
        document::AppendBomInputs(
            cnMst, scope, receipt.head.docDate,
            {.srNo = static_cast<int>(l.srNo), .prdId = l.prdId, .qty = l.qty, .remark = l.remark}, inputs);
    document::WriteAutoDoc(cnTrn, scope,
                           {.kind = kReceiptFromPdn,
                            .key = receipt.head.key,
                            .isNew = receipt.head.isNew,
                            .date = receipt.head.docDate,
                            .remark = receipt.remark},
                           {.kind = kIssueToPdn, .grp2Id = 6, .act2Id = 2}, inputs,
                           {.gone = document::WhenGone::MakeNew, .empty = document::WhenEmpty::WriteHeader},
                           keys);
}

// Works on a copy and returns it with the keys, number and accepted quantities as saved. If
// something throws, the caller's document is unchanged and can be corrected and saved again.
PdnDoc SavePdnDoc(const document::DocFiles& files, const document::DocScope& scope, const PdnDoc& typed,
                  const std::string& pdnSet1) {
    PdnDoc d = typed;
    db::Connection& cn = files.cnTrn;
    db::Transaction t(cn);

    const std::optional<rows::SP> held = StartPdnSave(cn, scope, d);
    // Must be read before WritePdnHeads deletes these lines. RateMoves compares them with the new
    // ones to find what was removed.
    const std::vector<rows::SPDet> stored =
        held ? rows::LoadOf<rows::SPDet>(cn, d.head.key) : std::vector<rows::SPDet>{};
    rows::Put(cn, PdnHeaderRow(files.cnMst, scope, d.head, d.remark, held), held.has_value());
    WritePdnHeads(cn, scope, d.head, d.head.partyId, d.sf1Id, d.psf1Id);
    const bool receipt = d.IsReceipt();
    // An issue puts its lines into work in progress; a receipt takes out what
    // its bill in force consumes for all it produced.
    std::vector<document::AutoLine> wip;
    // The movement is built in memory first, because the number of its lines is needed to reserve
    // keys and to know whether its head should stay.
    for (const PdnLine& l : d.lines) {
        const document::AutoLine made{.srNo = static_cast<int>(l.srNo),
                                      .prdId = l.prdId,
                                      .qty = l.qty,
                                      .unitId = l.unitId,
                                      .rate = l.rate};
        if (receipt)
            document::AppendBomInputs(files.cnMst, scope, d.head.docDate, made, wip);
        else
            wip.push_back(made);
    }
    const long n = static_cast<long>(d.lines.size());
    // A block of keys is reserved per table and handed out by counting up, so each loop must
    // insert exactly as many rows as were asked for.
    long detKey = n ? rows::NewKeys<rows::SPDet>(cn, n) : 0,
         stockKey = n ? rows::NewKeys<rows::SF2>(cn, n) : 0;
    long wipKey = wip.empty() ? 0 : rows::NewKeys<rows::PSF2>(cn, static_cast<long>(wip.size()));
    for (const PdnLine& l : d.lines) {
        rows::SPDet det;
        det.SPDetId = detKey++;
        det.SPId = d.head.key;
        det.SrNo = static_cast<int>(l.srNo);
        det.PrdId = l.prdId;
        det.Qty = l.qty;
        det.UnitId = l.unitId;
        det.Rate = l.rate;
        det.PrdExt3 = l.remark;
        // For a receipt of 10 with 2 rejected, the document stores 10, 2 and 8, stock rises by the
        // 8 accepted, and work in progress is relieved of the materials for 10. For an issue Qty2
        // and Qty3 stay unset.
        if (receipt) det.Qty2 = l.rejQty, det.Qty3 = l.accQty;
        rows::Insert(cn, det);
        rows::Insert(cn, rows::SF2{.SF2Id = stockKey++,
                                   .SF1Id = d.sf1Id,
                                   .SrNo = det.SrNo,
                                   .PrdId = l.prdId,
                                   .Qty = receipt ? l.accQty : l.qty,
                                   .UnitId = l.unitId,
                                   .Rate = l.rate});
    }
    for (const document::AutoLine& w : wip)
        rows::Insert(cn, rows::PSF2{.PSF2Id = wipKey++,
                                    .PSF1Id = d.psf1Id,
                                    .SrNo = w.srNo,
                                    .PrdId = w.prdId,
                                    .Qty = w.qty,
                                    .UnitId = w.unitId,
                                    .Rate = w.rate});
    // A receipt whose products have no inputs to consume leaves the work in progress head without
    // lines. The head is dropped, and the zeroed key makes WritePdnExtrasAndRefs drop its
    // reference as well.
    const bool consumed = !wip.empty();
    if (!consumed) {
        document::DeleteKey<rows::PSF1>(cn, d.psf1Id);
        d.psf1Id = 0;
    }

    WritePdnExtrasAndRefs(cn, d.head, d.extras, d.sf1Id, d.psf1Id, d.mdlStockId, d.mdlWipId);

    if (receipt && ReceiptMakesAutoIssue(pdnSet1))
        MakeReceiptAutoIssue(cn, files.cnMst, scope, d, d.autoIssue);

    // The averages move with the save, inside it: a failure there undoes the document too.
    const std::vector<WTLine> moves = RateMoves(d, stored, held);
    if (!moves.empty()) UpWTRates(cn, moves);

    t.Commit();
    // Done after the commit, so the returned document can be saved again. It counts as an edit
    // from now on, and RateMoves will net against the quantities just accepted.
    d.head.isNew = false;
    for (PdnLine& l : d.lines) l.savedAcc = l.accQty;
    return d;
}

}  // namespace production

namespace production {

// Rebuilds the document as the window edits it; nullopt for a key of 0 or a header that is gone.
// savedAcc is set here, and without it the next save would move the averages by the full
// quantities again.
std::optional<PdnDoc> LoadPdnDoc(const document::DocFiles& files, const document::DocScope& scope, long key) {
    const auto sp = key > 0 ? rows::Load<rows::SP>(files.cnTrn, key) : std::nullopt;
    if (!sp) return std::nullopt;
    PdnDoc d;
    d.head = SavedPdnHead(*sp, key);
    d.remark = sp->DocRmk;
    const bool receipt = d.IsReceipt();
    for (const rows::SPDet& s : rows::LoadOf<rows::SPDet>(files.cnTrn, key)) {
        PdnLine l;
        l.srNo = s.SrNo;
        l.prdId = s.PrdId;
        l.unitId = s.UnitId;
        ReadLineProduct(files.cnMst, s.PrdId, l.prdCode, l.prdName);
        l.unitName = db::QueryText(files.cnMst, "SELECT UnitsName FROM UnitMst WHERE UnitId = ?", {s.UnitId});
        l.qty = s.Qty;
        // An issue accepted what it issued: its edit nets against that.
        l.rejQty = receipt ? s.Qty2 : 0;
        l.accQty = l.savedAcc = receipt ? s.Qty3 : s.Qty;
        l.rate = s.Rate;
        // Uses the full quantity and the same rounding as AcceptQty, so opening a document does
        // not alter its amounts.
        l.amount = Round2(s.Rate * s.Qty);
        l.remark = s.PrdExt3;
        d.lines.push_back(std::move(l));
    }
    LoadPdnPosted(files, scope, key, kReceiptFromPdn, kIssueToPdn, d);
    return d;
}

// Asks whether documents linked to this one forbid its deletion, and gives the reason if so.
// DeletePdnDoc does not ask this itself, so the caller has to do it first.
std::optional<std::string> PdnDeleteRefusal(const document::DocFiles& files, const document::DocScope& scope,
                                            int docId, long key) {
    return links::BaseChangeRefusal(files.cnTrn, files.cnMst, scope.newId, "1", docId, key,
                                    links::BaseChange::Delete);
}

// Removes the rows and reverses the averages in one transaction, so neither can happen without the
// other. A document that is already gone is passed over quietly.
void DeletePdnDoc(const document::DocFiles& files, const document::DocScope& scope, long key) {
    (void)scope;
    db::Connection& cn = files.cnTrn;
    db::Transaction t(cn);
    const auto was = RemovePdnRows(cn, key, kReceiptFromPdn, kIssueToPdn);
    if (!was) return;
    // The save moved the averages by what the document accepted; the delete takes it back.
    const bool receipt = was->sp.DocId == kReceiptFromPdn;
    std::vector<WTLine> moves;
    const kv::Date day = was->sp.DocDate.value_or(kv::Date{});
    // A receipt that added 8 accepted pieces is undone by 8 on its own date, and lines with
    // nothing accepted are skipped. These are the quantities and the day that the save had used.
    for (const rows::SPDet& s : was->lines)
        if (const double qty = receipt ? s.Qty3 : s.Qty; qty != 0)
            moves.push_back({day, s.PrdId, receipt ? WTMove::ReceiptUndone : WTMove::IssueUndone, qty});
    if (!moves.empty()) UpWTRates(cn, moves);
    t.Commit();
}

}  // namespace production

/*
 * Builds, checks, stores and reads back the two production documents that handle one batch of a
 * bill of material: the issue of its inputs and the receipt of its output. A drawn bill fills the
 * document, the quantity helpers rescale it, the check accepts or refuses it, and one shared save
 * writes all its rows in a single transaction. The kind of document follows from head.docId
 * throughout. A receipt can also explode its bill level by level into an automatic issue within
 * that transaction. Loading reads the very columns the save fills, so the two must change
 * together.
 */
#include "production/BatchDoc.h"

#include <cmath>
#include <optional>

#include "document/core/DocNumbers.h"
#include "document/core/PostedRows.h"
#include "document/core/StockDocs.h"
#include "platform/base/OptionString.h"
#include "platform/base/Text.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "production/PdnPosting.h"
#include "rules/Boms.h"
#include "rules/rows/CrossRefRows.h"
#include "rules/rows/DocumentRows.h"
#include "rules/rows/DocumentSideRows.h"
#include "rules/rows/StockRows.h"
#include "shell/LibFun01.h"
#include "shell/mdlTextPrint.h"

namespace production {

namespace {

// Halves go away from zero: 0.125 becomes 12.5, then 13, then 0.13, and -0.125 becomes -0.13.
// ExplodeBatch rounds in another way, with halves to even.
double BatchRound2(double v) { return std::round(v * 100) / 100; }

// A caller that wants a trailing blank adds it before the cut, so a number that already fills the
// width loses the blank. LoadPrdDocBOM therefore tests for the blank before it removes one.
std::string BatchCut(std::string_view text) { return std::string(kv::LeftChars(text, kBatchNoWidth)); }

std::string ProductName(const db::Connection& cnMst, long prdId) {
    return db::QueryText(cnMst, "SELECT PrdName FROM PrdMst WHERE PrdId = ?", {prdId});
}

std::string UnitShortName(const db::Connection& cnMst, long unitId) {
    return db::QueryText(cnMst, "SELECT UnitsName FROM UnitMst WHERE UnitId = ?", {unitId});
}

// The number in the third character of PrdExt1: the product's quantity decimals.
int QtyDecimals(const db::Connection& cnMst, long prdId) {
    const std::string ext = db::QueryText(cnMst, "SELECT PrdExt1 FROM PrdMst WHERE PrdId = ?", {prdId});
    // The length test keeps substr from starting beyond the end of a short text, which counts as 0
    // decimals. "AB3" gives 3.
    return ext.size() >= 3 ? static_cast<int>(kv::Val(ext.substr(2, 1))) : 0;
}

// A key of 0 or less, or one without a header row, gives none. A header without inputs still comes
// back with an empty list, so callers that need lines test for that themselves.
std::optional<boms::BomBill> BomOfKey(const db::Connection& cnMst, long bomId) {
    auto head = bomId > 0 ? rows::Load<rows::BOM1>(cnMst, bomId) : std::nullopt;
    if (!head) return std::nullopt;
    return boms::BomBill{std::move(*head), rows::LoadOf<rows::BOM2>(cnMst, bomId)};
}

// "BOM: " with the bill's prefix and number, its output and output quantity.
std::string BomRemark(const db::Connection& cnMst, const rows::BOM1& b) {
    const std::string text = "BOM: " + b.DocPref + std::to_string(b.DocNo) + "," +
                             ProductName(cnMst, b.OPPrdId) + "(" + PlainNumber(b.OpQty) + ")";
    return std::string(kv::LeftChars(text, 50));
}

}  // namespace

// Works on a copy, so the caller's document stays as it was when the bill is missing or has no
// inputs. Fields the bill does not determine, such as the batch number and the extras, are carried
// over from doc.
std::optional<BatchDoc> DrawBom(const document::DocFiles& files, const BatchDoc& doc, long bomId) {
    const auto bom = BomOfKey(files.cnMst, bomId);
    if (!bom || bom->inputs.empty()) return std::nullopt;
    BatchDoc d = doc;
    const rows::BOM1& h = bom->head;
    d.bomId = h.BOM1Id;
    d.bomText = h.DocPref + std::to_string(h.DocNo);
    d.productId = h.OPPrdId;
    d.productName = ProductName(files.cnMst, h.OPPrdId);
    d.qtyDec = QtyDecimals(files.cnMst, h.OPPrdId);
    d.opQty = h.OpQty;
    // A receipt takes only the output and its unit. With OpQty 10 and a batch size of 3 its net
    // quantity becomes 30, and it returns before any lines are built.
    if (d.IsReceipt()) {
        d.qty = BatchRound2(h.OpQty * d.batchSize);
        d.unitId = h.OPUnitId;
        d.unitName = UnitShortName(files.cnMst, h.OPUnitId);
        return d;
    }
    // An issue starts at the bill's own scale, one OpQty, whatever batch size it holds.
    // ApplyBatchSize or ApplyNetQty scales the lines afterwards from the ipQty kept in each.
    d.qty = h.OpQty;
    d.lines.clear();
    for (const rows::BOM2& in : bom->inputs) {
        BatchLine l;
        l.srNo = in.SrNo;
        db::Recordset rs;
        rs.Open(files.cnMst, "SELECT PrdCode, PrdName FROM PrdMst WHERE PrdId = ?", {in.IPPrdId});
        if (!rs.Eof()) l.prdCode = rs[0].ToString(), l.prdName = rs[1].ToString();
        l.qty = l.ipQty = in.IPQty;
        l.rate = in.Rate == 0 ? 1 : BatchRound2(in.Rate);
        l.amount = BatchRound2(in.IPQty * l.rate);
        l.unitName = UnitShortName(files.cnMst, in.IPUnitId);
        l.unitId = in.IPUnitId;
        l.prdId = in.IPPrdId;
        d.lines.push_back(std::move(l));
    }
    return d;
}

void SetProduced(BatchDoc& doc, double qtyPrd, double qtyRej) {
    doc.qtyPrd = qtyPrd;
    doc.qtyRej = qtyRej;
    doc.qty = qtyPrd - qtyRej;
}

// The rejected quantity survives a change of size. With OpQty 10, size 3 and 2 rejected, produced
// becomes 30 and net 28. An issue line with ipQty 2.5 becomes 7.5 here, because lines follow the
// size and not the net quantity.
void ApplyBatchSize(BatchDoc& doc, double batchSize) {
    doc.batchSize = batchSize;
    SetProduced(doc, BatchRound2(batchSize * doc.opQty), doc.qtyRej);
    if (doc.IsReceipt()) return;
    for (BatchLine& l : doc.lines) {
        l.qty = l.ipQty * batchSize;
        l.amount = l.qty * l.rate;
    }
}

// Scales from ipQty rather than from the current qty, so repeated calls do not pile up rounding.
// Net 28 with ipQty 2.5 and OpQty 10 gives 7. An OpQty of 0 sets the lines to 0 instead of
// dividing by it.
void ApplyNetQty(BatchDoc& doc) {
    for (BatchLine& l : doc.lines) {
        l.qty = doc.opQty != 0 ? BatchRound2(doc.qty * l.ipQty / doc.opQty) : 0;
        l.amount = BatchRound2(l.qty * l.rate);
    }
}

double BatchTotal(const BatchDoc& doc) {
    double total = 0;
    for (const BatchLine& l : doc.lines) total += l.amount;
    return total;
}

// The first failed check ends the run, so the order decides which message the user sees. The
// question about a repeated batch number comes after the checks on the document's own fields, so
// nobody is asked to confirm a document that would be refused anyway by those.
document::Check CheckBatchNo(const document::DocFiles& files, const BatchDoc& doc, bool unitRequired,
                             const document::Confirm& confirm) {
    if (doc.head.docNo <= 0) return document::Refuse("TxtDocNo", "Please enter the document number.");
    if (unitRequired && kv::Trim(doc.remark).empty())
        return document::Refuse("txtRmk", "Enter document remark.", ui::vbInformation,
                                document::kValidationCap);
    if (!doc.IsReceipt()) {
        if (doc.lines.empty()) return document::Refuse("Fg", "Please select at least one product.");
        for (std::size_t i = 0; i < doc.lines.size(); ++i) {
            const BatchLine& l = doc.lines[i];
            std::string text;
            if (unitRequired && l.unitId == 0)
                text = "Select Unit of product.";
            else if (!(l.amount > 0))
                text = "Amount can not be zero.";
            if (!text.empty()) {
                document::Refusal r =
                    document::Refuse("Fg", text, ui::vbInformation, document::kValidationCap);
                r.line = static_cast<int>(i) + 1;
                return r;
            }
        }
    }
    if (doc.batchNo.empty())
        return document::Refuse("txtBatchNo", kBatchNoText, ui::vbInformation, document::kValidationCap);
    if (doc.head.isNew) {
        db::Recordset rs;
        // The search is limited to the same DocId, so an issue and a receipt may share a batch
        // number without a question. Trimming both sides makes the receipt's stored trailing blank
        // irrelevant. The earliest SP key supplies the date shown.
        rs.Open(files.cnTrn,
                "SELECT SP.DocDate FROM SP INNER JOIN SPDet ON SPDet.SPId = SP.SPId WHERE "
                "upper(trim(SPDet.SPDetExt)) = upper(trim(?)) AND SP.DocId = ? ORDER BY SP.SPId LIMIT 1",
                {doc.batchNo, doc.head.docId});
        if (!rs.Eof()) {
            const auto day = kv::Date::ParseIso(rs[0].ToString().substr(0, 10));
            const std::string on = day ? day->Format("dd/mm/yyyy") : rs[0].ToString();
            const std::string text =
                doc.IsReceipt()
                    ? "This batch number '" + doc.batchNo + "' is already produced on date " + on +
                          ". Do you want to continue?"
                    : "To this Batch No '" + doc.batchNo + "' material is already dispatched on date " + on +
                          ". Do you want to continue?";
            // Declining gives a refusal that names only the field and has no text, since the user
            // has just answered the question. Accepting goes on to the extras check.
            if (!confirm({.field = "txtBatchNo",
                          .text = text,
                          .title = document::kValidationCap,
                          .icon = ui::vbYesNo + ui::vbQuestion}))
                return document::Refusal{.field = "txtBatchNo"};
        }
    }
    return CheckPdnExtras(doc.extras);
}

// Walks the bills breadth first: list is both the queue and the record of ancestors, and it grows
// while the loop reads it. Each input becomes an output line even when it has a bill of its own,
// whose inputs are then added as further lines. An unknown bomId gives no lines.
std::vector<document::AutoLine> ExplodeBatch(const db::Connection& cnMst, const document::DocScope& scope,
                                             const kv::Date& day, long bomId, double batchSize,
                                             const std::string& batchNo) {
    constexpr int kDeepest = 50;
    // A product to look at with the quantity kept for it, and where it came from.
    struct Pending {
        long prdId = 0;
        double kept = 0;
        int parent = -1, level = 0;
    };
    std::vector<Pending> list;
    std::vector<document::AutoLine> out;
    const std::string ext = BatchCut(batchNo + " ");
    const std::string moveExt = BatchCut(batchNo);
    const auto add = [&](const boms::BomBill& bom, double times, int parent, int level) {
        const std::string remark = BomRemark(cnMst, bom.head);
        for (const rows::BOM2& in : bom.inputs) {
            const double qty = times * in.IPQty;
            out.push_back({.srNo = 1,
                           .prdId = in.IPPrdId,
                           .qty = qty,
                           .unitId = in.IPUnitId,
                           .rate = in.Rate,
                           .remark = "1",
                           .ext = ext,
                           .dRemark = remark,
                           .moveExt = moveExt});
            // The line keeps the exact quantity, while the next level is multiplied by the whole
            // one. Size 3 with IPQty 2.5 writes 7.5 but keeps 8, so an input of 2 in the next bill
            // becomes 16. In the default rounding mode 2.5 would keep 2.
            list.push_back({in.IPPrdId, std::nearbyint(qty), parent, level});
        }
    };
    const auto drawn = BomOfKey(cnMst, bomId);
    if (!drawn) return out;
    const long top = drawn->head.OPPrdId;
    add(*drawn, batchSize, -1, 1);
    for (std::size_t k = 0; k < list.size(); ++k) {
        // Copied, not referenced: add appends to list, and a reallocation would leave a reference
        // dangling.
        const Pending entry = list[k];
        const auto bom = boms::BomInForce(cnMst, scope.newId, scope.locId, entry.prdId, day);
        if (!bom) continue;
        // A product met again on its own path would explode for ever.
        bool again = entry.prdId == top;
        // Only the entry's own ancestors are compared, through the parent indexes up to -1. The
        // same product on two separate branches is therefore allowed and exploded twice; only a
        // return along one path counts as a cycle.
        for (int p = entry.parent; p >= 0 && !again; p = list[static_cast<std::size_t>(p)].parent)
            again = list[static_cast<std::size_t>(p)].prdId == entry.prdId;
        // This is reached only when the product has a bill in force, so a product without one may
        // sit at level 50. The level limit ends long chains with the same exception as a true
        // cycle.
        if (again || entry.level >= kDeepest)
            throw BomCycle("The bill of material of '" + ProductName(cnMst, entry.prdId) +
                           "' leads back to itself; the batch cannot be exploded.");
        add(*bom, entry.kept, static_cast<int>(k), entry.level + 1);
    }
    return out;
}

// The receipt's rate, batch size, net quantity and bill travel in the header values, as
// SaveBatchDoc does for its own documents. An explosion without lines still asks for a header. A
// BomCycle thrown here passes through the caller's open transaction before its commit.
void MakeAutoIssueBOM(db::Connection& cnTrn, const db::Connection& cnMst, const document::DocScope& scope,
                      const BatchDoc& receipt, document::AutoDocKeys& keys) {
    const std::vector<document::AutoLine> lines =
        ExplodeBatch(cnMst, scope, receipt.head.docDate, receipt.bomId, receipt.batchSize, receipt.batchNo);
    const long group =
        receipt.head.partyId > 0
            ? db::QueryKey(cnMst, "SELECT ActGrpId FROM ActMst WHERE ActId = ?", {receipt.head.partyId})
            : 0;
    document::WriteAutoDoc(
        cnTrn, scope,
        {.kind = kReceiptBom,
         .key = receipt.head.key,
         .isNew = receipt.head.isNew,
         .date = receipt.head.docDate,
         .partyId = receipt.head.partyId,
         .partyGroupId = group,
         .remark = "This is automatic generated entry by 'Receipt from production-BOM' No. " +
                   receipt.head.docPref + std::to_string(receipt.head.docNo)},
        {.kind = kIssueBom,
         .grp2Id = 6,
         .act2Id = receipt.productId,
         .totRate = receipt.rate,
         .totVal = receipt.batchSize,
         .amtRct = receipt.qty,
         .file1Id = receipt.bomId,
         .partyOnMovements = false},
        lines, {.gone = document::WhenGone::MakeNew, .empty = document::WhenEmpty::WriteHeader}, keys);
}

namespace {

// Works on a copy of the typed document, so a save that throws leaves the caller's keys and isNew
// untouched. The header comes first, then the movement heads whose keys the rows carry, then
// details with their movements, and last the extras and the automatic issue.
BatchDoc SaveBatchDoc(const document::DocFiles& files, const document::DocScope& scope, const BatchDoc& typed,
                      const std::string& pdnSet1) {
    BatchDoc d = typed;
    db::Connection& cn = files.cnTrn;
    db::Transaction t(cn);

    const std::optional<rows::SP> held = StartPdnSave(cn, scope, d);
    const bool receipt = d.IsReceipt();
    rows::SP sp = PdnHeaderRow(files.cnMst, scope, d.head, d.remark, held);
    // For an issue Act2Id holds the output product. A receipt stores 2 there and keeps its product
    // in the single detail row, and LoadPrdDocBOM makes the same distinction.
    sp.Act2Id = receipt ? 2 : d.productId;
    sp.TOTRate = d.rate;
    sp.TOTVal = d.batchSize;
    sp.AmtRct = d.qty;
    sp.File1Id = d.bomId;
    rows::Put(cn, sp, held.has_value());
    // The batch's movements name no party.
    WritePdnHeads(cn, scope, d.head, 0, d.sf1Id, d.psf1Id);
    std::vector<rows::SPDet> dets;
    std::vector<rows::PSF2> wip;
    if (receipt) {
        rows::SPDet det;
        det.SrNo = 1;
        det.PrdId = d.productId;
        det.Qty = d.qty;
        det.UnitId = d.unitId;
        det.Rate = d.rate;
        det.PrdExt3 = "1";
        det.Qty1 = d.qtyPrd;
        det.Qty2 = d.qtyRej;
        det.SPDetExt = BatchCut(d.batchNo + " ");
        dets.push_back(det);
        // The batch consumes the bill it was drawn from.
        if (const auto bom = BomOfKey(files.cnMst, d.bomId); bom && !bom->inputs.empty()) {
            // Checked before the division below; the exception leaves the transaction uncommitted.
            if (bom->head.OpQty == 0)
                throw document::ZeroDefinitionQty("The bill of material " + std::to_string(bom->head.BOM1Id) +
                                                  " has no quantity to scale its lines by.");
            // The receipt consumes inputs in proportion to its net quantity: IPQty 5 with net 40
            // and OpQty 10 gives 20.
            for (const rows::BOM2& in : bom->inputs)
                wip.push_back({.SrNo = 1,
                               .PrdId = in.IPPrdId,
                               .Qty = in.IPQty * d.qty / bom->head.OpQty,
                               .UnitId = in.IPUnitId,
                               .Rate = in.Rate,
                               .PSF2Ext = BatchCut(d.batchNo)});
        }
    } else {
        for (const BatchLine& l : d.lines) {
            rows::SPDet det;
            det.SrNo = static_cast<int>(l.srNo);
            det.PrdId = l.prdId;
            det.Qty = l.qty;
            det.UnitId = l.unitId;
            det.Rate = l.rate;
            det.PrdExt3 = l.remark;
            // Produced and rejected belong to the whole document but are repeated on each line, so
            // loading can take them from the first one.
            det.Qty1 = d.qtyPrd;
            det.Qty2 = d.qtyRej;
            det.Qty4 = l.ipQty;
            det.SPDetExt = BatchCut(d.batchNo);
            dets.push_back(det);
            wip.push_back(
                {.SrNo = det.SrNo, .PrdId = l.prdId, .Qty = l.qty, .UnitId = l.unitId, .Rate = l.rate});
        }
    }
    // Keys are reserved as one block per table and handed out by counting up, so each count must
    // match the rows inserted below.
    const long n = static_cast<long>(dets.size());
    long detKey = n ? rows::NewKeys<rows::SPDet>(cn, n) : 0,
         stockKey = n ? rows::NewKeys<rows::SF2>(cn, n) : 0;
    long wipKey = wip.empty() ? 0 : rows::NewKeys<rows::PSF2>(cn, static_cast<long>(wip.size()));
    for (rows::SPDet& det : dets) {
        det.SPDetId = detKey++;
        det.SPId = d.head.key;
        rows::Insert(cn, det);
        rows::SF2 move{.SF2Id = stockKey++,
                       .SF1Id = d.sf1Id,
                       .SrNo = det.SrNo,
                       .PrdId = det.PrdId,
                       .Qty = det.Qty,
                       .UnitId = det.UnitId,
                       .Rate = det.Rate};
        if (receipt) move.SF2Ext = BatchCut(d.batchNo), move.BatchSize = d.batchSize;
        rows::Insert(cn, move);
    }
    for (rows::PSF2& w : wip) {
        w.PSF2Id = wipKey++;
        w.PSF1Id = d.psf1Id;
        rows::Insert(cn, w);
    }
    // A receipt whose bill is gone or has no inputs consumes nothing. Its PSF1 head, written
    // before this was known, is removed and the key cleared so that the calls below get 0.
    if (wip.empty()) {
        document::DeleteKey<rows::PSF1>(cn, d.psf1Id);
        d.psf1Id = 0;
    }

    WritePdnExtrasAndRefs(cn, d.head, d.extras, d.sf1Id, d.psf1Id, d.mdlStockId, d.mdlWipId);
    // The document and its own autoIssue keys go in together, so what is written to the keys comes
    // back with the saved document.
    if (receipt && opt::Char(pdnSet1, 1) == "2") MakeAutoIssueBOM(cn, files.cnMst, scope, d, d.autoIssue);
    t.Commit();
    d.head.isNew = false;
    return d;
}

}  // namespace

BatchDoc SaveIssueBOM(const document::DocFiles& files, const document::DocScope& scope,
                      const BatchDoc& typed) {
    return SaveBatchDoc(files, scope, typed, {});
}

BatchDoc SaveReceiptBOM(const document::DocFiles& files, const document::DocScope& scope,
                        const BatchDoc& typed, const std::string& pdnSet1) {
    return SaveBatchDoc(files, scope, typed, pdnSet1);
}

// Rebuilds the document from its rows and looks names up afresh, so a renamed product or unit
// shows its present name. If the bill no longer exists, bomText stays empty and opQty 0, but the
// stored lines still load.
std::optional<BatchDoc> LoadPrdDocBOM(const document::DocFiles& files, const document::DocScope& scope,
                                      long key) {
    const auto sp = key > 0 ? rows::Load<rows::SP>(files.cnTrn, key) : std::nullopt;
    if (!sp) return std::nullopt;
    BatchDoc d;
    d.head = SavedPdnHead(*sp, key);
    d.remark = sp->DocRmk;
    d.rate = sp->TOTRate;
    d.batchSize = sp->TOTVal;
    d.qty = sp->AmtRct;
    d.bomId = sp->File1Id;
    if (const auto bom = d.bomId > 0 ? rows::Load<rows::BOM1>(files.cnMst, d.bomId) : std::nullopt) {
        d.bomText = bom->DocPref + std::to_string(bom->DocNo);
        d.opQty = bom->OpQty;
    }
    const bool receipt = d.IsReceipt();
    const std::vector<rows::SPDet> stored = rows::LoadOf<rows::SPDet>(files.cnTrn, key);
    if (!stored.empty()) {
        const rows::SPDet& first = stored.front();
        d.qtyPrd = first.Qty1;
        d.qtyRej = first.Qty2;
        d.batchNo = first.SPDetExt;
        // The receipt stored its number with a blank after it.
        if (receipt && !d.batchNo.empty() && d.batchNo.back() == ' ') d.batchNo.pop_back();
    }
    d.productId = receipt ? (stored.empty() ? 0 : stored.front().PrdId) : sp->Act2Id;
    d.productName = ProductName(files.cnMst, d.productId);
    d.qtyDec = QtyDecimals(files.cnMst, d.productId);
    if (receipt) {
        if (!stored.empty()) d.unitId = stored.front().UnitId;
        d.unitName = UnitShortName(files.cnMst, d.unitId);
    } else {
        for (const rows::SPDet& s : stored) {
            BatchLine l;
            l.srNo = s.SrNo;
            l.prdId = s.PrdId;
            l.unitId = s.UnitId;
            ReadLineProduct(files.cnMst, s.PrdId, l.prdCode, l.prdName);
            l.unitName = UnitShortName(files.cnMst, s.UnitId);
            l.qty = s.Qty;
            l.rate = s.Rate;
            l.amount = BatchRound2(s.Qty * s.Rate);
            l.remark = s.PrdExt3;
            // Restores the bill's own quantity, which ApplyBatchSize and ApplyNetQty need to
            // rescale a loaded issue.
            l.ipQty = s.Qty4;
            d.lines.push_back(std::move(l));
        }
    }
    LoadPdnPosted(files, scope, key, kReceiptBom, kIssueBom, d);
    return d;
}

// Commits only when RemovePdnRows reports success; otherwise the transaction ends without a
// commit.
void DeletePrdDocBOM(const document::DocFiles& files, long key) {
    db::Transaction t(files.cnTrn);
    // Batch documents never moved the weighted averages: nothing to take back.
    if (RemovePdnRows(files.cnTrn, key, kReceiptBom, kIssueBom)) t.Commit();
}

}  // namespace production

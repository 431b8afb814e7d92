/*
 * Checks a dispatch, writes it with the rows that hang on it, and deletes it again, for many kinds
 * of document through one path. SaveRule turns the kind into switches, and WriteDispatch reads
 * them to decide which rows to write, so a new kind is mostly a new case there. WriteDispatch
 * needs an open transaction on cnTrn: SaveDispatch commits its work, while CheckAutoIssueStock
 * runs the same code and lets it roll back to learn what stock would be short. The header goes
 * first because the lines, offers, extra values and automatic documents carry its key. The two
 * check functions write nothing that lasts and give back a refusal or nothing.
 */
#include "stores/DispatchSave.h"

#include <algorithm>
#include <map>

#include "document/core/DocNumbers.h"
#include "document/core/PostedRows.h"
#include "links/LinkRows.h"
#include "platform/base/Text.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Constants.h"
#include "rules/Boms.h"
#include "rules/Stock.h"
#include "rules/WeightedRates.h"
#include "rules/rows/CrossRefRows.h"
#include "rules/rows/DocumentRows.h"
#include "rules/rows/DocumentSideRows.h"
#include "rules/rows/StockRows.h"
#include "stores/DispatchSeries.h"
#include "stores/NoteHeader.h"

namespace stores {

namespace {

// Points the refusal at a row of the lines' grid; the line counts from 1, so callers add 1 to
// their vector index.
document::Refusal LineRefusal(const char* text, int line) {
    document::Refusal r = document::Refuse("Fg", text, ui::vbInformation, document::kValidationCap);
    r.line = line;
    return r;
}

// A department has no account group.
long PartyGroup(const db::Connection& cnMst, const Dispatch& d) {
    if (SaveRule(d.head.docId).department) return 0;
    return db::QueryKey(cnMst, "SELECT ActGrpId FROM ActMst WHERE ActId = ?", {d.head.partyId});
}

// Kinds stored without rates have had their amounts set to 0 by WriteDispatch before this runs, so
// their net is 0 whatever was typed.
double Net(const Dispatch& d) {
    double net = 0;
    for (const DispatchLine& l : d.lines) net += l.amount;
    return net;
}

// The documents a new dispatch's number is tested against: its kind and, when
// the kind is in the shared series, every kind of the series.
document::DocKind NumberedKinds(const document::DocFiles& files, const document::DocScope& scope, int docId) {
    document::DocKind kind = document::SPDocs(scope.newId, scope.oldId, docId);
    kind.linesIn = {};
    // The kind itself is already in the DocKind and would be listed twice without the test below.
    for (int k : SeriesOf(files.cnSet, scope.newId, docId))
        if (k != docId) kind.alsoKinds.push_back(k);
    return kind;
}

// Fills the SP row from the dispatch and stores it, with held being the saved row of an edit and
// empty for a new dispatch. The key, prefix and number of the stored row go back into d, and the
// later steps of the save read them from there.
void WriteHeader(db::Connection& cnTrn, const document::DocScope& scope, const DispatchSaveRule& rule,
                 long group, Dispatch& d, const std::optional<rows::SP>& held) {
    rows::SP sp = NoteHeader(cnTrn, scope, d.head, held);
    sp.Grp1Id = group;
    sp.DCNo = rule.challan ? d.dcNo : std::string();
    sp.DCDate = rule.challan ? d.dcDate : scope.today;
    sp.PONo = d.orderNo;
    sp.PODate = d.orderDate;
    sp.BillNo = rule.invoice ? d.invNo : std::string();
    sp.BillDate = rule.invoice ? d.invDate : scope.today;
    sp.DocRmk = d.remark;
    sp.VehNo = d.vehNo;
    sp.LRNo = d.lrNo;
    sp.LRDate = d.lrDate;
    sp.TPTName = d.transport;
    if (rule.process) {
        // Without a bill of material nothing is due back.
        sp.Act2Id = d.bom.prdId;
        sp.File1Id = d.bom.bomId;
        sp.AmtRct = d.bom.qty;
    }
    // A time left empty is stored as 00:00, not as an empty text. Kinds without a typed time leave
    // the field as NoteHeader gave it.
    if (rule.typeInIssTime) sp.IssTime = d.issTime.empty() ? "00:00" : d.issTime;
    rows::Put(cnTrn, sp, held.has_value());
    // From here on d.head.key is the real key; a new dispatch came in with 0, and rows written
    // before this line could not refer to it.
    d.head.key = sp.SPId;
    d.head.docPref = sp.DocPref;
    d.head.docNo = sp.DocNo;
}

// Replaces the lines wholesale: the old rows are deleted and the present ones inserted under new
// keys, so an SPDetId does not survive an edit. Anything needed from the saved lines must be read
// before this call, as WriteDispatch does for the weighted averages.
void WriteLines(db::Connection& cnTrn, const DispatchSaveRule& rule, const Dispatch& d) {
    rows::DeleteOf<rows::SPDet>(cnTrn, d.head.key);
    rows::DeleteOf<rows::SF2>(cnTrn, d.sf1Id);
    // One call reserves a run of keys for the whole dispatch, and the loop counts up from the
    // first: with three lines and a first key of 501 the rows get 501, 502 and 503. The stock rows
    // count through a run of their own.
    long key = rows::NewKeys<rows::SPDet>(cnTrn, static_cast<long>(d.lines.size()));
    long stockKey = rule.stock ? rows::NewKeys<rows::SF2>(cnTrn, static_cast<long>(d.lines.size())) : 0;
    for (const DispatchLine& l : d.lines) {
        rows::SPDet s;
        s.SPDetId = key++;
        s.SPId = d.head.key;
        s.SrNo = static_cast<int>(l.srNo);
        s.PrdId = l.prdId;
        s.Qty = l.qty;
        s.UnitId = l.unitId;
        s.Rate = l.rate;
        s.RgEntNo = l.removal;
        s.PrdExt3 = l.remark;
        s.PackId = l.packId;
        // The pack count loses any fraction here, so 2.5 packs are stored as 2.
        s.ArtNo = static_cast<long>(l.packs);
        if (rule.process) {
            s.Qty4 = l.pending;
            s.Qty5 = l.qty2;
            s.Unit2Id = static_cast<int>(l.unit2Id);
        }
        // The link to the source line is written for the process return; other kinds leave both
        // columns at the row's defaults.
        if (rule.returnLines) {
            s.DRemark = " ";
            s.LnkSPDetId = static_cast<double>(l.lnkSPDetId);
        }
        rows::Insert(cnTrn, s);
        // The stock row repeats the line's product, quantity and rate under the stock head.
        // WriteStockHead must have run by now, as d.sf1Id ties the row to that head.
        if (rule.stock)
            rows::Insert(cnTrn, rows::SF2{.SF2Id = stockKey++,
                                          .SF1Id = d.sf1Id,
                                          .SrNo = static_cast<int>(l.srNo),
                                          .PrdId = l.prdId,
                                          .Qty = l.qty,
                                          .UnitId = rule.stockUnitless ? 0 : l.unitId,
                                          .Rate = l.rate});
    }
}

// Describes the saved dispatch to the link code, both for what it offers to later documents and
// for what it draws from earlier ones. It takes the key, number and sf1Id out of d, so it is right
// only after the header and the stock head are written.
links::LinkDoc LinkDocOf(const document::DocScope& scope, const DispatchSaveRule& rule, long group,
                         const Dispatch& d) {
    links::LinkDoc doc{.docType = "1",
                       .trnId = d.head.key,
                       .sf1Id = d.sf1Id,
                       .docId = d.head.docId,
                       .offeredAs = rule.offeredAs,
                       .docPref = d.head.docPref,
                       .docNo = d.head.docNo,
                       .docDate = d.head.docDate,
                       .grpId = group,
                       .actId = d.head.partyId,
                       .docAmt = Net(d),
                       .userId = scope.userId};
    // Link lines are numbered by their place in the vector, not by the line's own srNo. A source
    // link left on a line is passed as 0 unless the dispatch has status 2, so a line does not draw
    // on an offer when the header is not a drawn one.
    for (std::size_t i = 0; i < d.lines.size(); ++i) {
        const DispatchLine& l = d.lines[i];
        doc.lines.push_back({.srNo = static_cast<int>(i) + 1,
                             .prdId = l.prdId,
                             .qty = l.qty,
                             .rate = l.rate,
                             .ext = l.remark,
                             .lnkNew1Id = d.head.status == "2" ? l.lnkNew1Id : 0});
    }
    return doc;
}

// A dispatch for processing with a bill of material offers the output due back, not its lines.
links::LinkDoc OfferOf(links::LinkDoc doc, const Dispatch& d) {
    // Without a bill the lines themselves are offered, which covers the kinds that never have one.
    if (d.bom.bomId <= 0) return doc;
    // The bill's unit picks which of its two quantities is offered: with qty 100 and qty2 25, unit
    // 1 offers 100 and unit 2 offers 25. Any other unit offers 0.
    const double qty = d.bom.unit == "1" ? d.bom.qty : d.bom.unit == "2" ? d.bom.qty2 : 0;
    doc.lines = {{.srNo = 0, .prdId = d.bom.prdId, .qty = qty, .rate = d.bom.rate}};
    return doc;
}

// Runs on new saves, edits and deletes alike. The values are not updated in place, so this must
// come before WriteExtraValues or an edit would leave two sets.
void DeleteExtraValues(db::Connection& cnTrn, long key) {
    // Orders keep their values under the same numbers with another class.
    cnTrn.Execute("DELETE FROM SpFldDet WHERE SPFldDocType = '1' AND SPId = ?", {key});
}

// A row is written for each field, an empty value included, and each takes its own new key.
void WriteExtraValues(db::Connection& cnTrn, const Dispatch& d) {
    for (const ExtraField& f : d.extras)
        rows::Insert(cnTrn, rows::SpFldDet{.SpFldDetId = rows::NewKey<rows::SpFldDet>(cnTrn),
                                           .SPId = d.head.key,
                                           .SPFldDocType = "1",
                                           .SPFldId = f.fieldId,
                                           .SpFldVal = f.value});
}

// The dispatch windows' own texts of the extra-field checks.
const char* ExtraRefusal(std::string_view valid, std::string_view value) {
    // The code is trimmed before it is compared, so padding around it does not matter. A code
    // other than the three below sets no rule, and nullptr means the value passes.
    const std::string code = kv::Trim(valid);
    if (code == "1" && kv::Trim(value).empty()) return "Blank Value is not allowded.";
    if (code == "2" && kv::Val(value) < 0) return "Value can not be zero.";
    if (code == "3" && !(kv::Val(value) > 0)) return "Value can not be Less than or equal to zero or blank.";
    return nullptr;
}

// One line with a bill in force on the document's date is enough, so changing the date alone can
// change the answer.
bool HasBom(const db::Connection& cnMst, const document::DocScope& scope, const Dispatch& d) {
    for (const DispatchLine& l : d.lines)
        if (boms::BomInForce(cnMst, scope.newId, scope.locId, l.prdId, d.head.docDate)) return true;
    return false;
}

// With shortfalls given, the issue's inputs beyond stock gather there.
void WriteAutoDocs(db::Connection& cnTrn, const document::DocFiles& files, const document::DocScope& scope,
                   Dispatch& d, const std::vector<int>& kinds, std::vector<document::Shortfall>* shortfalls) {
    // Of the kinds given, just the receipt is looked for: with it the shared code is run as mode
    // 3, otherwise as mode 2. An empty list therefore still runs as mode 2, which lets an earlier
    // issue be dealt with.
    const bool receipt = std::find(kinds.begin(), kinds.end(), document::kAutoReceiptKind) != kinds.end();
    const document::AutoSource src{.kind = d.head.docId,
                                   .key = d.head.key,
                                   .isNew = d.head.isNew,
                                   .date = d.head.docDate,
                                   .partyId = d.head.partyId,
                                   .partyGroupId = PartyGroup(files.cnMst, d),
                                   .remark = d.remark};
    std::vector<document::AutoLine> lines;
    lines.reserve(d.lines.size());
    for (const DispatchLine& l : d.lines)
        lines.push_back({.srNo = static_cast<int>(l.srNo),
                         .prdId = l.prdId,
                         .qty = l.qty,
                         .unitId = l.unitId,
                         .rate = l.rate,
                         .remark = l.remark});
    // The keys go in as the dispatch holds them and come back as the save left them, so d must
    // take them over afterwards to name the right documents.
    document::DispatchAutoKeys keys{d.autoIssue, d.autoReceipt};
    document::SaveDispatchAutoDocs(cnTrn, files.cnMst, scope, src, lines, receipt ? "3" : "2", keys,
                                   shortfalls);
    d.autoIssue = keys.issue;
    d.autoReceipt = keys.receipt;
}

}  // namespace

// The order of the required fields is the order in which they are refused. ReturnChecks changes
// entries by their position in this list, so moving or adding one here means adjusting the indexes
// there.
DispatchChecks SaleChecks(int docId) {
    DispatchChecks c;
    if (docId == kIssueToDept) {
        c.partyField = "txtDept";
        c.partyText = "Please select the department.";
    }
    c.required = {{&Dispatch::orderNo, "TxtOrderNo", "Enter Order No."},
                  {&Dispatch::invNo, "txtInvNo", "Enter invoice No."},
                  {&Dispatch::lrNo, "txtLRNo", "Enter LR No."},
                  {&Dispatch::vehNo, "txtVehNo", "Enter Vehicle No."},
                  {&Dispatch::transport, "TxtTnpt", "Enter Transport name."},
                  {&Dispatch::remark, "txtRmk", "Enter document remark."}};
    return c;
}

// Starts from the sale's checks and alters them, so a change to SaleChecks reaches these kinds
// too.
DispatchChecks ReturnChecks(int docId) {
    DispatchChecks c = SaleChecks(docId);
    c.value = DispatchChecks::Value::Qty;
    c.valueText = "Quantity can not be zero.";
    c.stockTest = false;
    if (docId == kRejection || docId == kLineRejection) {
        // Position 0 is the order number and 1 the invoice number, as SaleChecks lists them. The
        // DC number goes in at 2, so it is asked for after the invoice and before the LR number.
        c.required[0].text = "Enter RCIA No.";
        c.required[1].text = "Enter Invoice No.";
        c.required.insert(c.required.begin() + 2, {&Dispatch::dcNo, "TxtDcNo", "Enter DC No."});
    }
    // The resale has no invoice boxes; the chargeable note is held to its amount.
    if (docId == kResale) c.required.erase(c.required.begin() + 1);
    if (docId == kChargeable) {
        c.value = DispatchChecks::Value::Amount;
        c.valueText = "Amount can not be zero.";
    }
    return c;
}

document::Check CheckDispatch(const document::DocFiles& files, const document::DocScope& scope,
                              const Dispatch& d, const DispatchChecks& checks, bool headerRequired,
                              const DispatchSwitches& sw, const document::Confirm& ask) {
    if (d.head.partyId <= 0) return document::Refuse(checks.partyField, checks.partyText);
    if (d.head.docNo <= 0) return document::Refuse("txtDocNo", "Please enter the document number.");
    // The header fields count as missing when they hold nothing but blanks. The party, the number
    // and the presence of a line are tested even when headerRequired is off.
    if (headerRequired)
        for (const auto& r : checks.required)
            if (kv::Trim(d.*r.field).empty())
                return document::Refuse(r.box, r.text, ui::vbInformation, document::kValidationCap);
    if (d.lines.empty()) return document::Refuse("Fg", "Please select at least one product.");
    // Both must agree: the kind has to want the test and the company's settings have to check
    // stock.
    const bool stock = checks.stockTest && sw.ChecksStock();
    for (std::size_t i = 0; i < d.lines.size(); ++i) {
        const DispatchLine& l = d.lines[i];
        const int line = static_cast<int>(i) + 1;
        if (headerRequired) {
            if (checks.packs && l.packs == 0) return LineRefusal("Enter Packing Nos.", line);
            if (checks.packs && l.packId <= 0) return LineRefusal("Enter Packing Method.", line);
            if (l.unitId <= 0) return LineRefusal("Select Unit of product.", line);
        }
        const double value = checks.value == DispatchChecks::Value::Amount ? l.amount
                             : checks.value == DispatchChecks::Value::Rate ? l.rate
                                                                           : l.qty;
        // Written as not above zero, so a value that is not a number is refused along with 0 and
        // negative ones.
        if (checks.value != DispatchChecks::Value::None && !(value > 0))
            return LineRefusal(checks.valueText, line);
        if (!stock) continue;
        // The earlier lines of the product have taken their share; the
        // dispatch's own saved issue is back in stock.
        double earlier = 0;
        // With 100 on hand and two lines of one product for 60 and 50, the first is held against
        // 100 and the second against 40, so the second is short though either would fit alone.
        for (std::size_t j = 0; j < i; ++j)
            if (d.lines[j].prdId == l.prdId) earlier += d.lines[j].qty;
        const double onHand = DispatchStock(files, scope, d, l.prdId, earlier);
        if (auto refusal = CheckIssueQty(sw, l.prdName, onHand, l.qty, ask)) {
            refusal->line = line;
            return refusal;
        }
    }
    // Runs whether or not headerRequired is set. The line of the refusal counts rows of the
    // extra-field grid, not of the products.
    for (std::size_t i = 0; i < d.extras.size(); ++i) {
        const char* text = ExtraRefusal(d.extras[i].valid, d.extras[i].value);
        if (!text) continue;
        document::Refusal refusal =
            document::Refuse("fgExtra", text, ui::vbInformation, document::kValidationCap);
        refusal.line = static_cast<int>(i) + 1;
        return refusal;
    }
    return std::nullopt;
}

// Mode 2 with a bill gives the issue, and without one nothing. Mode 3 with a bill gives the issue
// and then the receipt, and without one the receipt alone. Other modes give an empty list.
std::vector<int> AutoDocKinds(std::string_view prodMode, bool hasBom) {
    std::vector<int> kinds;
    if (prodMode != "2" && prodMode != "3") return kinds;
    if (hasBom) kinds.push_back(document::kAutoIssueKind);
    if (prodMode == "3") kinds.push_back(document::kAutoReceiptKind);
    return kinds;
}

// Passing no list of shortfalls marks this as the real write; the dry run of CheckAutoIssueStock
// passes one.
void WriteDispatchAutoDocs(db::Connection& cnTrn, const document::DocFiles& files,
                           const document::DocScope& scope, Dispatch& d, const std::vector<int>& kinds) {
    WriteAutoDocs(cnTrn, files, scope, d, kinds, nullptr);
}

// Each case states just what departs from the defaults in DispatchSaveRule. A flag added there
// applies to every kind until a case here sets it otherwise.
DispatchSaveRule SaveRule(int docId) {
    DispatchSaveRule r;
    r.offeredAs = docId;
    switch (docId) {
        case kIssueToDept:
            r.department = true;
            r.autoDocs = true;
            break;
        case kDispatchProcess:
            r.process = r.rateUpdate = r.setsWorkDate = r.stockUnitless = true;
            r.invoice = false;
            break;
        case kVendorStock:
            // Offered as a dispatch for processing; no stock moves.
            r.offeredAs = kDispatchProcess;
            r.stock = false;
            r.process = r.rateUpdate = r.setsWorkDate = r.stockUnitless = true;
            r.invoice = false;
            break;
        // The return, rejection and loan kinds store no rates, so WriteDispatch clears rate and
        // amount on their lines before anything is written.
        case kProcessReturn:
            r.rates = false;
            r.challan = r.returnLines = r.setsWorkDate = true;
            break;
        case kRejection:
        case kLineRejection:
            r.rates = false;
            r.challan = r.typeInIssTime = true;
            break;
        case kResale:
            r.rates = r.invoice = false;
            break;
        case kReturnable:
        case kOnLoan:
            r.rates = false;
            break;
        case kChargeable:
            r.stockUnitless = true;
            break;
        // A kind without a case of its own is saved like a sale: stock, rates and invoice, with
        // automatic documents when the mode asks for them.
        default:
            r.autoDocs = true;
            break;
    }
    return r;
}

namespace {

// Every row of the save, inside the caller's transaction on cnTrn.
Dispatch WriteDispatch(const document::DocFiles& files, const document::DocScope& scope,
                       const Dispatch& typed, const DispatchSwitches& sw, const AutoDocWriter& autoDocs) {
    const DispatchSaveRule rule = SaveRule(typed.head.docId);
    // The work is done on a copy, so a save that fails, or a dry run, leaves the caller's dispatch
    // as it was typed.
    Dispatch d = typed;
    // Done before the header and lines are written, so that the line rows, the stock rows and the
    // net amount of the link document agree on 0.
    if (!rule.rates)
        for (DispatchLine& l : d.lines) l.rate = l.amount = 0;
    db::Connection& cn = files.cnTrn;

    std::optional<rows::SP> held;
    if (d.head.isNew) {
        // Read inside the transaction, over the whole series: two desks saving
        // two kinds of one series cannot keep one number.
        const document::DocKind kind = NumberedKinds(files, scope, d.head.docId);
        // A number that is still free is kept. If 12 was typed but is taken and the series has
        // reached 15, the dispatch is saved as 16; the caller learns of it from the returned copy.
        if (document::DocNoTaken(cn, kind, d.head.docPref, d.head.docNo))
            d.head.docNo = document::NextDocNo(cn, kind, d.head.docPref);
        // Keys a failed attempt left behind are not this dispatch's.
        d.head.key = 0;
        d.sf1Id = d.mdlDefMId = d.lnkTrn1Id = 0;
        d.autoReceipt = d.autoIssue = {};
    } else {
        // The saved row is needed to update the header, and its absence means there is nothing
        // left to edit. The throw comes before any write of this save.
        if (d.head.key > 0) held = rows::Load<rows::SP>(cn, d.head.key);
        if (!held) throw document::DocumentGone();
    }
    const long group = PartyGroup(files.cnMst, d);
    WriteHeader(cn, scope, rule, group, d, held);

    // The stock head has to exist before WriteLines, which puts d.sf1Id into its stock rows. It
    // takes its number from d.head, so it must also follow WriteHeader.
    if (rule.stock) {
        document::StockHead head{d.head.docPref, d.head.docNo, d.head.docId, d.head.docDate, d.head.partyId};
        head.sttsId = scope.sttsId;
        document::WriteStockHead(cn, scope, head, true, d.sf1Id);
    }
    // What an edit removes goes back to the weighted averages: the saved
    // quantity of each product that no line still carries.
    std::map<long, double> removed;
    // Must stay ahead of WriteLines, which deletes the rows read here. If a product was saved as
    // 10 and 5 and the line of 5 was removed, the sum is 15, the remaining line takes off its
    // opened 10, and 5 is left to give back.
    if (rule.rateUpdate && held) {
        for (const rows::SPDet& s : rows::LoadOf<rows::SPDet>(cn, d.head.key)) removed[s.PrdId] += s.Qty;
        for (const DispatchLine& l : d.lines) removed[l.prdId] -= l.openedQty;
    }
    WriteLines(cn, rule, d);

    const links::LinkDoc doc = LinkDocOf(scope, rule, group, d);
    links::WriteOffer(cn, files.cnMst, scope.newId, scope.oldId, OfferOf(doc, d), scope.today);
    // What is drawn follows the real lines in doc, even when OfferOf has replaced them by the
    // bill's output for the offer.
    if (rule.stock && d.head.status == "2") {
        links::WriteDrawing(cn, scope.newId, scope.oldId, d.agQDefId, doc);
        // A dispatch may have several link rows; the one with the lowest key is kept as its link.
        d.lnkTrn1Id = db::QueryKey(
            cn, "SELECT LnkTrn1Id FROM LnkTrn1 WHERE DocType = '1' AND TrnId = ? ORDER BY LnkTrn1Id",
            {d.head.key});
    }
    // Stands outside the stock test, so a kind that writes no extra values still has any old ones
    // removed.
    DeleteExtraValues(cn, d.head.key);
    if (rule.stock) {
        WriteExtraValues(cn, d);
        d.mdlDefMId = document::WriteCrossRef(cn, d.mdlDefMId, d.head.key, d.head.docDate,
                                              document::kStockEngine, d.sf1Id);
    }

    if (rule.rateUpdate) {
        // Inside the transaction: averages that miss the dispatch roll it back.
        std::vector<WTLine> moves;
        moves.reserve(d.lines.size());
        // Posts the change and not the full quantity: a line opened at 10 and saved at 12 issues 2
        // more, one cut to 7 gives -3, and a new line with nothing opened issues all of it.
        for (const DispatchLine& l : d.lines)
            moves.push_back({d.head.docDate, l.prdId, WTMove::Issue, l.qty - l.openedQty});
        // The small limit keeps leftovers of floating-point sums from being posted as returns.
        // Products whose lines are still there come out at about 0 and are passed over, their
        // changes being in the moves above.
        for (const auto& [prdId, qty] : removed)
            if (prdId > 0 && qty > 0.0000001)
                moves.push_back({d.head.docDate, prdId, WTMove::IssueUndone, qty});
        UpWTRates(cn, moves);
    }
    if (rule.autoDocs) {
        // The bills of material matter only where a mode makes automatic documents.
        const bool automatic = !AutoDocKinds(sw.prodMode, true).empty();
        // The test on the mode comes first, so the bills are not looked up when the answer could
        // not matter.
        const std::vector<int> kinds = AutoDocKinds(sw.prodMode, automatic && HasBom(files.cnMst, scope, d));
        // Called with no kinds too: an issue an earlier save made goes with its bills.
        if (automatic && autoDocs) autoDocs(cn, files, scope, d, kinds);
    }
    return d;
}

}  // namespace

// Nothing is kept unless Commit is reached; an exception from any step leaves through the
// transaction and undoes the rows written so far.
Dispatch SaveDispatch(const document::DocFiles& files, const document::DocScope& scope, const Dispatch& typed,
                      const DispatchSwitches& sw, const AutoDocWriter& autoDocs) {
    db::Transaction t(files.cnTrn);
    Dispatch d = WriteDispatch(files, scope, typed, sw, autoDocs);
    t.Commit();
    d.head.isNew = false;
    const bool opened = SaveRule(d.head.docId).rateUpdate;
    // The saved quantity becomes the new starting point, so saving the returned dispatch again
    // posts just the later change to the averages. Without this a second save would post the first
    // one's quantity twice.
    for (DispatchLine& l : d.lines) l.openedQty = opened ? l.qty : 0;
    return d;
}

// Uses the real save as its dry run, so the shortfalls come from the same rows the save would
// write, an edit's replaced lines included. It can throw whatever the save throws, DocumentGone
// among them.
document::Check CheckAutoIssueStock(const document::DocFiles& files, const document::DocScope& scope,
                                    const Dispatch& typed, const DispatchSwitches& sw,
                                    const document::Confirm& ask) {
    if (!SaveRule(typed.head.docId).autoDocs || AutoDocKinds(sw.prodMode, true).empty()) return std::nullopt;
    // Modes 1 and 2 are the ones that check stock; leaving here spares the whole dry run for the
    // others.
    if (sw.negStock != "1" && sw.negStock != "2") return std::nullopt;
    std::vector<document::Shortfall> shortfalls;
    {
        // Rolled back when it ends: the question is asked with no lock held.
        db::Transaction dry(files.cnTrn);
        // Stands in for the normal writer and makes the issue alone, even under mode 3, since the
        // question is about the inputs it takes. Passing the list is what makes shortfalls gather
        // instead of going unreported.
        const AutoDocWriter gather = [&](db::Connection& cnTrn, const document::DocFiles& f,
                                         const document::DocScope& sc, Dispatch& d,
                                         const std::vector<int>& kinds) {
            if (std::find(kinds.begin(), kinds.end(), document::kAutoIssueKind) == kinds.end()) return;
            WriteAutoDocs(cnTrn, f, sc, d, {document::kAutoIssueKind}, &shortfalls);
        };
        // The returned dispatch is dropped on purpose: its keys belong to rows that vanish at the
        // end of this block.
        WriteDispatch(files, scope, typed, sw, gather);
    }
    const bool asking = sw.negStock == "2";
    for (const document::Shortfall& s : shortfalls) {
        document::Refusal r = document::Refuse("", document::ShortfallText(files.cnMst, s, asking),
                                               asking ? ui::vbYesNo + ui::vbQuestion : ui::vbExclamation,
                                               "Stock control message");
        if (!asking) return r;
        // With no one to ask, the answer counts as No. The refusal returned carries no text of its
        // own but still stops the caller, as the question has already been shown.
        if (!ask || !ask(r)) return document::Refusal{};
    }
    return std::nullopt;
}

std::optional<std::string> CanDeleteDispatch(const document::DocFiles& files, const document::DocScope& scope,
                                             int docId, long key) {
    return links::BaseChangeRefusal(files.cnTrn, files.cnMst, scope.newId, "1", docId, key,
                                    links::BaseChange::Delete);
}

// Does not touch the weighted averages; for the kinds that post to them DeleteProcessDispatch is
// the delete that takes the issues back.
void DeleteDispatch(const document::DocFiles& files, const document::DocScope& scope, long key) {
    db::Connection& cn = files.cnTrn;
    db::Transaction t(cn);
    const auto sp = key > 0 ? rows::Load<rows::SP>(cn, key) : std::nullopt;
    // Leaving without a commit is harmless, since nothing has been written yet. A key of 0 or less
    // is treated as already gone and is not looked up.
    if (!sp) return;
    // What the save posted, read inside the transaction.
    const PostedKeys posted = LoadPostedKeys(cn, key);
    // The posted keys have to be in hand before this, because the rows they are found through
    // start to go here.
    document::DeleteWithLines<rows::SPDet, rows::SP>(cn, key);
    DeleteExtraValues(cn, key);
    document::DeleteWithLines<rows::SF2, rows::SF1>(cn, posted.sf1Id);
    document::DeleteKey<rows::MdlsDefM>(cn, posted.mdlDefMId);
    // The automatic documents are found by the dispatch's kind and key, so the copy in sp is used
    // after its row has been deleted.
    for (int kind : {document::kAutoReceiptKind, document::kAutoIssueKind})
        document::DeleteAutoDoc(cn, document::FindAutoDoc(cn, sp->DocId, key, kind));
    links::DeleteOffer(cn, scope.newId, scope.oldId, "1", key);
    // Just a drawn dispatch, status 2, has taken from earlier offers. The status again comes from
    // sp, read before the delete.
    if (sp->SttsId == "2") links::DeleteDrawing(cn, scope.newId, scope.oldId, "1", key);
    t.Commit();
}

}  // namespace stores

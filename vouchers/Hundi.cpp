/*
 * Keeps hundis in the Hundi1 and Hundi2 tables and prepares their prints. FreeBills offers the
 * sales bills that no Hundi2 row names yet, priced by GetInvAmt; SaveHundi checks the chosen ones
 * again inside its transaction and writes header and lines together. FindHundi and LoadHundi read
 * a hundi back, by number or by key, through HeaderOf and LoadHundiLines. A typed prefix passes
 * through HundiPrefix before it is stored, looked up or put into a print selection, so that all
 * three agree.
 */
#include "vouchers/Hundi.h"

#include "platform/base/OptionString.h"
#include "platform/base/Text.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Constants.h"
#include "rules/rows/DocumentRows.h"
#include "rules/rows/Rows.h"
#include "shell/LibFun01.h"
#include "vouchers/HundiRows.h"

namespace vouchers {

namespace {

// A missing date stays missing here, so a bill or listing without one shows no date instead of a
// made-up one.
std::optional<kv::Date> DateOf(const db::Value& v) {
    if (v.IsMissing()) return std::nullopt;
    return v.ToDate();
}

// Goes through text with two decimals and back, so sums are built from amounts as they print.
// Three lines of 10.004 add up to 30.00 this way, where their unrounded sum of 30.012 would print
// as 30.01.
double Paise(double amount) { return kv::Val(FormatDec(amount, 2)); }

// A text literal of the formula language: apostrophes doubled.
std::string FormulaText(std::string_view text) {
    // The text O'K becomes 'O''K'; with a single apostrophe the literal would end after the O and
    // the rest would be read as formula.
    std::string quoted = "'";
    for (const char c : text) quoted += c == '\'' ? std::string("''") : std::string(1, c);
    return quoted + "'";
}

// The recordset must stand on a row of Hundi1, so callers test Eof first. The lines stay empty
// until the caller fills them with LoadHundiLines.
Hundi HeaderOf(db::Recordset& rs) {
    Hundi h;
    h.head.key = static_cast<long>(rs["Hundi1Id"].ToLong());
    h.head.isNew = false;
    h.head.docPref = rs["DocPref"].ToString();
    h.head.docNo = static_cast<long>(rs["DocNo"].ToLong());
    h.head.docDate = rs["DocDate"].ToDate();
    h.head.partyId = static_cast<long>(rs["ActId1"].ToLong());
    h.ActId2 = static_cast<long>(rs["ActId2"].ToLong());
    return h;
}

// The prefix must already have gone through HundiPrefix: the query puts only the stored side in
// capitals, so a typed "a" would never match a stored "A". COUNT gives a row even when nothing
// matches, hence no Eof test.
bool NumberTaken(const db::Connection& cn, const std::string& prefix, long docNo, int newId) {
    db::Recordset rs;
    rs.Open(cn, "SELECT COUNT(*) FROM Hundi1 WHERE upper(DocPref) = ? AND DocNo = ? AND NewId = ?",
            {prefix, docNo, newId});
    return rs[0].ToLong() > 0;
}

}  // namespace

// The order of the tests decides which message appears: a hundi with neither bills nor party is
// refused for its bills first. Each refusal names the control it concerns.
document::Check CheckHundi(const Hundi& h) {
    const auto refuse = [](const char* field, const char* text) {
        return document::Refusal{field, text, "Validation message", ui::vbInformation};
    };
    if (h.head.docNo <= 0) return refuse("TxtDocNo", "Please enter the document number.");
    if (h.lines.empty()) return refuse("fg", "Please select at least one Invoice.");
    if (h.head.partyId == 0) return refuse("CboParty", "Please Select the Party Name.");
    if (h.ActId2 == 0) return refuse("cboFinancer", "Please Select the Financer Name.");
    return std::nullopt;
}

std::string HundiPrefix(std::string_view typed) { return kv::ToUpper(kv::Trim(typed)); }

// With A5 and B9 on file the next number is 10 under either prefix. NumberTaken looks at one
// prefix and company only, so a number above this maximum is free for all of them.
long NextHundiNo(const document::DocFiles& files) {
    db::Recordset rs;
    rs.Open(files.cnTrn, "SELECT MAX(DocNo) FROM Hundi1");
    return static_cast<long>(rs[0].ToLong()) + 1;
}

std::optional<Hundi> FindHundi(const document::DocFiles& files, const document::DocScope& scope,
                               std::string_view prefix, long docNo) {
    const db::Connection& cnTrn = files.cnTrn;
    db::Recordset rs;
    // Should several rows share prefix and number, the one with the lowest Hundi1Id is taken.
    rs.Open(cnTrn,
            "SELECT * FROM Hundi1 WHERE upper(DocPref) = ? AND DocNo = ? AND NewId = ? ORDER BY Hundi1Id",
            {HundiPrefix(prefix), docNo, scope.newId});
    if (rs.Eof()) return std::nullopt;
    Hundi h = HeaderOf(rs);
    h.lines = LoadHundiLines(files, h.head.key);
    return h;
}

std::optional<Hundi> LoadHundi(const document::DocFiles& files, long hundi1Id) {
    db::Recordset rs;
    rs.Open(files.cnTrn, "SELECT * FROM Hundi1 WHERE Hundi1Id = ?", {hundi1Id});
    if (rs.Eof()) return std::nullopt;
    Hundi h = HeaderOf(rs);
    h.lines = LoadHundiLines(files, h.head.key);
    return h;
}

// The bill's DocId and the row keys are dropped, because SaveHundi sets them itself when it writes
// lines.
std::vector<HundiLine> LoadHundiLines(const document::DocFiles& files, long hundi1Id) {
    std::vector<HundiLine> lines;
    for (const rows::Hundi2& r : rows::LoadOf<rows::Hundi2>(files.cnTrn, hundi1Id))
        lines.push_back({.SrNo = r.SrNo,
                         .SPid = r.SPid,
                         .DocPref = r.DocPref,
                         .DocNo = r.DocNo,
                         .DocDate = r.DocDate,
                         .DocAmt = r.DocAmt,
                         .PONo = r.PONo});
    return lines;
}

// Meant for hundis not yet stored: one with bills that is passed in again would be refused, since
// its own Hundi2 rows count as holding them. The new number is kept in a local until the commit,
// which is how a failure leaves the caller's hundi untouched.
void SaveHundi(const document::DocFiles& files, const document::DocScope& scope, Hundi& hundi) {
    db::Connection& cnTrn = files.cnTrn;
    const std::string prefix = HundiPrefix(hundi.head.docPref);
    db::Transaction t(cnTrn);
    long docNo = hundi.head.docNo;
    // Tested inside the transaction, as the number shown on the window may be old by now. A free
    // number is kept even if it leaves a gap.
    if (NumberTaken(cnTrn, prefix, docNo, scope.newId)) docNo = NextHundiNo(files);
    // A bill another desk has put on a hundi since it was picked stays there
    // alone; one it deleted meanwhile cannot be drawn on.
    for (const HundiLine& line : hundi.lines) {
        if (!rows::Load<rows::SP>(cnTrn, line.SPid)) throw document::DocumentGone();
        db::Recordset rs;
        // Counts rows of all hundis, whatever their company or prefix, since a bill can stand on
        // one hundi only. The loop goes through all the bills before the first insert.
        rs.Open(cnTrn, "SELECT COUNT(*) FROM Hundi2 WHERE SPid = ?", {line.SPid});
        if (rs[0].ToLong() > 0)
            throw db::Error(db::ErrorKind::Constraint, "The bill " + HundiPrefix(line.DocPref) +
                                                           std::to_string(line.DocNo) +
                                                           " is already on another hundi.");
    }
    // The key is drawn before the insert because the lines need it as their Hundi1Id. GdnId is not
    // set and goes in as 0.
    const rows::Hundi1 row{.Hundi1Id = rows::NewKey<rows::Hundi1>(cnTrn),
                           .NewId = scope.newId,
                           .OldId = scope.oldId,
                           .LocId = scope.locId,
                           .DocPref = prefix,
                           .DocNo = docNo,
                           .DocDate = hundi.head.docDate,
                           .ActId1 = hundi.head.partyId,
                           .ActId2 = hundi.ActId2};
    rows::Insert(cnTrn, row);
    const long key = row.Hundi1Id;
    // Number, date and amount are copies of the bill's values at this moment. LoadHundiLines reads
    // these copies and not SP, so a later change to the bill does not show on the hundi.
    for (const HundiLine& line : hundi.lines)
        rows::Insert(cnTrn, rows::Hundi2{.Hundi2Id = rows::NewKey<rows::Hundi2>(cnTrn),
                                         .Hundi1Id = key,
                                         .SrNo = line.SrNo,
                                         .DocId = kSalesBill,
                                         .DocPref = HundiPrefix(line.DocPref),
                                         .DocNo = line.DocNo,
                                         .DocDate = line.DocDate,
                                         .DocAmt = line.DocAmt,
                                         .SPid = line.SPid,
                                         .PONo = line.PONo});
    t.Commit();
    // Only after the commit does the caller see the new key and the number really used, which may
    // differ from the one it passed in.
    hundi.head.key = key;
    hundi.head.isNew = false;
    hundi.head.docPref = prefix;
    hundi.head.docNo = docNo;
}

void DeleteHundi(const document::DocFiles& files, long hundi1Id) {
    db::Connection& cnTrn = files.cnTrn;
    db::Transaction t(cnTrn);
    // Lines go before their header, and the shared transaction keeps a hundi from being left with
    // only one of the two.
    rows::DeleteOf<rows::Hundi2>(cnTrn, hundi1Id);
    rows::Delete<rows::Hundi1>(cnTrn, hundi1Id);
    t.Commit();
}

bool Add1ValLeftOut(const document::DocFiles& files, const document::DocScope& scope) {
    db::Recordset rs;
    rs.Open(files.cnSet, "SELECT Set1 FROM DocSet WHERE NewId = ? AND DocId IN (161, 0) ORDER BY DocSetId",
            {scope.newId});
    // Without a setting row Add1Val counts towards the amount. Otherwise the row with the lowest
    // DocSetId decides, and a 1 at character 49 leaves the value out while a 0 keeps it.
    if (rs.Eof()) return false;
    return kv::Val(opt::Char(rs[0].ToString(), 49)) != 0;
}

double GetInvAmt(const document::DocFiles& files, long spId, bool leaveOutAdd1) {
    const db::Connection& cnTrn = files.cnTrn;
    double lines = 0;
    db::Recordset rs;
    for (rs.Open(
             cnTrn,
             "SELECT Qty, Rate, Disc1Val, Add1Val, PackChrgVal, EDVal, ECessVal, HECessVal, STax1Val FROM "
             "SPDet WHERE SPId = ? ORDER BY SrNo, SPDetId",
             {spId});
         !rs.Eof(); rs.MoveNext()) {
        // With Qty 10, Rate 5, Disc1Val 5 and Add1Val 2 and no other charges, the line comes to
        // 47, or to 45 when Add1Val is left out. Discount is the one value subtracted.
        const double amount = rs["Qty"].ToDouble() * rs["Rate"].ToDouble() - rs["Disc1Val"].ToDouble() +
                              (leaveOutAdd1 ? 0 : rs["Add1Val"].ToDouble()) + rs["PackChrgVal"].ToDouble() +
                              rs["EDVal"].ToDouble() + rs["ECessVal"].ToDouble() +
                              rs["HECessVal"].ToDouble() + rs["STax1Val"].ToDouble();
        lines += Paise(amount);
    }
    db::Recordset sp;
    sp.Open(
        cnTrn,
        "SELECT DiscVal, STaxVal, AddOthVal, LessOthVal, SurVal, TOTVal, PackChrgVal, TransIns, RoundUp FROM "
        "SP WHERE SPId = ?",
        {spId});
    // Lines without their SP row do not count: the sum built above is thrown away and the amount
    // is 0.
    if (sp.Eof()) return 0;
    // DiscVal and LessOthVal lower the total and the other footer values raise it. The footer is
    // added as stored, without passing through Paise.
    return lines - sp["DiscVal"].ToDouble() + sp["STaxVal"].ToDouble() + sp["AddOthVal"].ToDouble() -
           sp["LessOthVal"].ToDouble() + sp["SurVal"].ToDouble() + sp["TOTVal"].ToDouble() +
           sp["PackChrgVal"].ToDouble() + sp["TransIns"].ToDouble() + sp["RoundUp"].ToDouble();
}

std::vector<FreeBill> FreeBills(const document::DocFiles& files, const document::DocScope& scope,
                                long partyId) {
    const db::Connection& cnTrn = files.cnTrn;
    // Read once, ahead of the loop, as the setting belongs to the company and is the same for each
    // bill priced below.
    const bool leaveOutAdd1 = Add1ValLeftOut(files, scope);
    std::vector<FreeBill> bills;
    db::Recordset rs;
    for (rs.Open(
             cnTrn,
             "SELECT SPId, DocPref, DocNo, DocDate, PONo FROM SP WHERE NewId = ? AND OldId = ? AND DocId = ? "
             "AND Act1Id = ? AND NOT EXISTS (SELECT 1 FROM Hundi2 WHERE Hundi2.SPid = SP.SPId) ORDER BY SPId",
             {scope.newId, scope.oldId, kSalesBill, partyId});
         !rs.Eof(); rs.MoveNext()) {
        FreeBill b{.SPId = static_cast<long>(rs["SPId"].ToLong()),
                   .DocPref = rs["DocPref"].ToString(),
                   .DocNo = static_cast<long>(rs["DocNo"].ToLong()),
                   .DocDate = DateOf(rs["DocDate"]),
                   .PONo = rs["PONo"].ToString()};
        // The amount is worked out from the bill's own rows, so each bill listed costs two more
        // queries.
        b.amount = GetInvAmt(files, b.SPId, leaveOutAdd1);
        bills.push_back(std::move(b));
    }
    return bills;
}

std::vector<HundiListing> ListHundis(const document::DocFiles& files) {
    std::vector<HundiListing> list;
    db::Recordset rs;
    for (rs.Open(files.cnTrn, "SELECT Hundi1Id, DocPref, DocNo, DocDate FROM Hundi1 ORDER BY Hundi1Id");
         !rs.Eof(); rs.MoveNext()) {
        HundiListing h{.Hundi1Id = static_cast<long>(rs["Hundi1Id"].ToLong()),
                       .docNo = rs["DocPref"].ToString() + std::to_string(rs["DocNo"].ToLong()),
                       .DocDate = DateOf(rs["DocDate"])};
        const std::vector<HundiLine> lines = LoadHundiLines(files, h.Hundi1Id);
        // First and last mean the order of saving, not of number: bills saved as A15 and then A12
        // read "A15 to A12", and a single bill A12 reads "A12 to A12".
        if (!lines.empty())
            h.bills = lines.front().DocPref + std::to_string(lines.front().DocNo) + " to " +
                      lines.back().DocPref + std::to_string(lines.back().DocNo);
        list.push_back(std::move(h));
    }
    return list;
}

std::string HundiLayout(int decideReport) {
    switch (decideReport) {
        case kLetterToFinancer:
            return "rptFinanceLetter.rpt";
        case kLetterToParty:
            return "RptPartyLetter.rpt";
        case kInvoiceDetail:
            return "rptHundiDetailInv.rpt";
        // The empty name also serves HundiReportSettings as the sign that a kind has no print, so
        // a new kind needs its case here to get a selection.
        default:
            return {};
    }
}

report::ReportSettings HundiReportSettings(int decideReport, long partyId, std::string_view typedPrefix,
                                           long docNo, const PrintCompany& c) {
    report::ReportSettings s;
    // For party 7, prefix " a" and number 5 the selection asks for ActId1 = 7, DocPref = 'A' and
    // DocNo = 5. An unknown kind gets no selection, though heading and data files are still
    // filled.
    if (!HundiLayout(decideReport).empty()) {
        s.SelectionFormula = "{Hundi1.ActId1} = " + std::to_string(partyId) +
                             " and Ucase({Hundi1.DocPref}) = " + FormulaText(HundiPrefix(typedPrefix)) +
                             " and {Hundi1.DocNo} = " + std::to_string(docNo);
        // Ties the detail rows to the header selected above, so that only bills of this hundi are
        // printed.
        if (decideReport == kInvoiceDetail)
            s.SelectionFormula += " and {Hundi1.Hundi1Id} = {Hundi2.Hundi1Id}";
    }
    const std::pair<const char*, const std::string*> heading[] = {
        {"CompName= '", &c.name}, {"CompAdd1= '", &c.add1}, {"CompAdd2= '", &c.add2},
        {"CompCity= '", &c.city}, {"CompPin= '", &c.zip},   {"CompState= '", &c.state},
        {"CompPhone='", &c.phone}};
    // Formula slots count from 1, in the order of the list above: the name takes slot 1 and the
    // phone slot 7. Reordering the list moves the values to other slots.
    int slot = 1;
    for (const auto& [name, value] : heading) s.Formulas[slot++] = std::string(name) + *value + "'";
    // Data files count from 0: slots 0 to 3 point to the master file, 4 and 5 to the transaction
    // file.
    for (int f = 0; f <= 3; ++f) s.DataFiles[f] = c.mstPath;
    for (int f = 4; f <= 5; ++f) s.DataFiles[f] = c.trnPath;
    return s;
}

}  // namespace vouchers

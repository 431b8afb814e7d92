/*
 * Converts the options of one document kind between DocSettings and the fixed-position strings
 * stored in DocSet. LoadDocSettings reads Set1, Set2 and Set8 and has ApplyDocSet1 and
 * MrpPercentShown interpret the first two; SaveDocSettings has the three Build functions compose
 * them again and writes them in one transaction. Meaning depends on position alone, so a builder
 * and its reader must change together. Link steps are kept apart in LinkStepSN, for the kinds that
 * LinkStepRows names.
 */
#include "shell/DocumentSettings.h"

#include <algorithm>
#include <cmath>

#include "platform/base/OptionString.h"
#include "platform/base/Text.h"
#include "platform/db/Keys.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"

namespace {

// Cut to at most n bytes without splitting a character, then blank-padded to
// n, so the positions after it stay where readers look for them.
std::string Padded(std::string_view text, std::size_t n) {
    // LeftChars counts characters while n counts bytes, so the first cut can still be too long.
    // Ten two-byte characters with n = 10 take 20 bytes; the loop drops one at a time until five
    // remain.
    std::string s(kv::LeftChars(text, n));
    while (s.size() > n) s = std::string(kv::LeftChars(s, kv::CharCount(s) - 1));
    s.append(n - s.size(), ' ');
    return s;
}

const char* SettingFlag(bool on) { return on ? "1" : "0"; }

// The option a character stands for, when it is one of the two values.
void Read(std::string_view set1, int position, char on, char off, bool& option) {
    // Any other character leaves option as the caller had it. Callers pass '0' as on where the
    // string stores the opposite of the field.
    const std::string c = opt::Char(set1, position);
    if (c == std::string(1, on)) option = true;
    if (c == std::string(1, off)) option = false;
}

// The first row in the order of the caller's SQL, so with duplicates the same one is picked each
// time. No row gives nullopt rather than a key of 0.
std::optional<long> FirstSettingKey(const db::Connection& cn, std::string_view sql,
                                    const db::Params& params) {
    db::Recordset rs;
    rs.Open(cn, sql, params);
    if (rs.Eof()) return std::nullopt;
    return static_cast<long>(rs[0].ToLong());
}

}  // namespace

const std::vector<SettingsDocument>& SettingsDocuments() {
    static const std::vector<SettingsDocument> documents = {
        {"GRN - Non Returnable", 125}, {"GRN - For Process", 172},
        {"GRN - Process Return", 126}, {"Receive from production", 180},
        {"Issue to production", 179},  {"GDN - For process", 130},
        {"GDN - Sales", 128},          {"GDN - Returnable", 158},
        {"Sales Invoice", 161},        {"Purchase Voucher", 170},
        {"Purchase Order", 2},
    };
    return documents;
}

// Counting from 1, the string holds the rate and amount option at 1, blanks at 2 to 6, the two
// option groups at 7 and 8, single flags from 9 to 21, the formula at 22 and the caption from 23.
// Each part must keep its width, or everything after it is read from the wrong place.
std::string BuildDocSet1(const DocSettings& s) {
    std::string set1 = s.rateAmountColumns ? "1" : "2";
    set1 += "     ";
    // With no option chosen the position still holds its "0", so later ones stay in place.
    set1 += s.bom.value_or('0');
    set1 += s.pendingQty.value_or('0');
    set1 += SettingFlag(s.exciseManual);
    // Stored the other way round: '0' means compulsory. The consignee, addedInExcise and
    // addedInTax characters below are inverted too.
    set1 += s.exciseCompulsory ? "0" : "1";
    for (bool on : {s.exciseRequired, s.grnNoDate, s.lrNoDate, s.orderNoDate, s.jobColour, s.destination,
                    s.vehicle, s.transport})
        set1 += SettingFlag(on);
    set1 += SettingFlag(s.taxConfirmation);
    set1 += s.noConsignee ? "0" : "1";
    set1 += SettingFlag(s.addedColumn);
    // A formula outside 1 to 3 becomes 0, which keeps this part one character wide.
    set1 += std::to_string(s.addedFormula >= 1 && s.addedFormula <= 3 ? s.addedFormula : 0);
    set1 += Padded(s.addedCaption, opt::docset::AddedCaptionStored);
    set1 += "     ";
    set1 += SettingFlag(s.exciseRounded);
    const double decimals = kv::Val(s.taxDecimals);
    // One character only: 3 gives "3", while 12 or -1 falls outside the range and gives "2".
    set1 += decimals >= 0 && decimals <= 9 ? kv::NumberToText(decimals).substr(0, 1) : "2";
    set1 += SettingFlag(s.noDocumentNumber);
    set1 += s.addedInExcise ? "0" : "1";
    set1 += s.addedInTax ? "0" : "1";
    set1 += SettingFlag(s.exciseOnMrp);
    return set1;
}

// Five characters, filled with zeros on the left: "12.5" becomes "012.5" and an empty text
// "00000". Longer input is cut, so "123.456" becomes "123.4". The early return also keeps 5 - size
// from wrapping below zero.
std::string BuildDocSet2(std::string_view mrpPercent) {
    const std::string text = kv::Trim(mrpPercent);
    if (text.size() >= 5) return text.substr(0, 5);
    return std::string(5 - text.size(), '0') + text;
}

// Two fields of ten bytes each. LoadDocSettings splits them at byte 10, so the first is padded
// even when empty.
std::string BuildDocSet8(std::string_view text1, std::string_view text2) {
    return Padded(text1, 10) + Padded(text2, 10);
}

std::string MrpPercentShown(std::string_view set2) { return kv::NumberToText(kv::Val(set2.substr(0, 5))); }

void ApplyDocSet1(std::string_view set1, int docId, DocSettings& s) {
    using namespace opt::docset;
    s.rateAmountColumns = opt::Char(set1, RateAmountColumns) == "1";
    const std::string bom = opt::Char(set1, BomOption);
    if (bom == "0" || bom == "1" || bom == "2") s.bom = bom[0];
    const std::string pending = opt::Char(set1, PendingQtyOption);
    if (pending == "0" || pending == "1") s.pendingQty = pending[0];
    // For other document kinds the character is not looked at and s.exciseManual stays as it was.
    if (docId == kPurchaseOrderDoc) Read(set1, ExciseManual, '1', '0', s.exciseManual);
    if (docId == kSalesInvoiceDoc) {
        Read(set1, ExciseNotCompulsory, '0', '1', s.exciseCompulsory);
        Read(set1, ExciseRequired, '1', '0', s.exciseRequired);
    } else {
        s.exciseRequired = false;
    }
    Read(set1, GrnNoDate, '1', '0', s.grnNoDate);
    Read(set1, LrNoDate, '1', '0', s.lrNoDate);
    Read(set1, OrderNoDate, '1', '0', s.orderNoDate);
    Read(set1, JobColour, '1', '0', s.jobColour);
    Read(set1, Destination, '1', '0', s.destination);
    Read(set1, Vehicle, '1', '0', s.vehicle);
    Read(set1, Transport, '1', '0', s.transport);
    Read(set1, TaxConfirmation, '1', '0', s.taxConfirmation);
    Read(set1, ConsigneeShown, '0', '1', s.noConsignee);
    Read(set1, AddedColumn, '1', '0', s.addedColumn);
    const std::string formula = opt::Char(set1, AddedFormula);
    if (formula == "0" && s.addedFormula == 1) s.addedFormula = 0;
    if (formula == "1" || formula == "2" || formula == "3") s.addedFormula = formula[0] - '0';

    // AddedCaption counts from 1, substr from 0. The test on the next line matters because substr
    // throws when the start lies beyond the end of a short string.
    const std::size_t at = AddedCaption - 1;
    s.addedCaption = at < set1.size() ? kv::RTrim(set1.substr(at, AddedCaptionRead)) : std::string();
    s.exciseRounded = opt::Char(set1, ExciseRounded) == "1";
    s.taxDecimals = opt::Char(set1, TaxDecimals);
    s.noDocumentNumber = opt::Digit(set1, NoDocumentNumber) != 0;
    s.addedInExcise = opt::Digit(set1, AddedNotInExcise) <= 0;
    s.addedInTax = opt::Digit(set1, AddedNotInTax) <= 0;
    s.exciseOnMrp = opt::Digit(set1, ExciseOnMrp) > 0;
    if (!s.exciseOnMrp) s.mrpPercent.clear();
}

// The DocIds whose LinkStepSN rows hold the steps. A sales invoice has two, which saving sets to
// the same number; loading reads only the first. An empty list means the kind has no link steps.
std::vector<int> LinkStepRows(int docId) {
    if (docId == kSalesInvoiceDoc) return {kSalesInvoiceDoc, kSalesBillDoc};
    if (docId == kPurchaseVoucherDoc) return {kPurchaseVoucherDoc};
    return {};
}

void LoadDocSettings(const db::Connection& cnSet, int newId, int docId, DocSettings& s) {
    db::Recordset rs;
    rs.Open(cnSet, "Select Set1, Set2, Set8 from DocSet where NewId = ? and DocId = ? order by DocSetId",
            {newId, docId});
    // Copied into strings here because rs is opened again below for the link steps. Without a row
    // all three are empty.
    const std::string set1 = rs.Eof() ? std::string() : rs["Set1"].ToString();
    const std::string set2 = rs.Eof() ? std::string() : rs["Set2"].ToString();
    const std::string set8 = rs.Eof() ? std::string() : rs["Set8"].ToString();
    ApplyDocSet1(set1, docId, s);
    s.mrpPercent = MrpPercentShown(set2);
    s.jobText1 = kv::RTrim(set8.substr(0, std::min<std::size_t>(10, set8.size())));
    // The length is checked first, since substr(10, 10) throws on a text shorter than ten bytes.
    s.jobText2 = set8.size() > 10 ? kv::RTrim(set8.substr(10, 10)) : std::string();

    const auto rows = LinkStepRows(docId);
    if (rows.empty()) return;
    rs.Open(cnSet,
            "Select Steps from LinkStepSN where NewId = ? and DocId = ? and DocType = '1' order by LSSNId",
            {newId, rows.front()});
    // Kinds without link steps have returned above, so their s.linkSteps is left untouched.
    s.linkSteps = rs.Eof() ? "0" : std::to_string(rs["Steps"].ToLong());
}

void SaveDocSettings(db::Connection& cnSet, int newId, int locId, int docId, const DocSettings& s,
                     bool linkStepsShown) {
    db::Transaction t(cnSet);
    auto id = FirstSettingKey(
        cnSet, "Select DocSetId from DocSet where DocId = ? and NewId = ? order by DocSetId", {docId, newId});
    if (!id) {
        // A new row starts with its key alone; the update that follows fills new and existing rows
        // alike.
        id = db::NextKey(cnSet, "DocSet", "DocSetId");
        cnSet.Execute("Insert into DocSet (DocSetId) values (?)", {*id});
    }
    // Set3 to Set7 are emptied on every save, so nothing kept there survives.
    cnSet.Execute(
        "Update DocSet set LocId = ?, NewId = ?, MdlId = 19, DocId = ?, ERPDocType = ?, Set1 = ?, Set2 = ?, "
        "Set3 = '', Set4 = '', Set5 = '', Set6 = '', Set7 = '', Set8 = ? where DocSetId = ?",
        {locId, newId, docId, docId == kPurchaseOrderDoc ? "2" : "1", BuildDocSet1(s),
         BuildDocSet2(s.mrpPercent), BuildDocSet8(s.jobText1, s.jobText2), *id});

    // When the steps are not shown, the stored ones stay as they are.
    if (linkStepsShown) {
        // Rounded to the nearest whole number, so 2.6 is stored as 3.
        const long steps = std::lround(kv::Val(s.linkSteps));
        for (int row : LinkStepRows(docId)) {
            id = FirstSettingKey(
                cnSet,
                "Select LSSNId from LinkStepSN where NewId = ? and DocId = ? and DocType = '1' order by "
                "LSSNId",
                {newId, row});
            if (!id) {
                id = db::NextKey(cnSet, "LinkStepSN", "LSSNId");
                cnSet.Execute("Insert into LinkStepSN (LSSNId, NewID, DocId, DocType) values (?, ?, ?, '1')",
                              {*id, newId, row});
            }
            cnSet.Execute("Update LinkStepSN set Steps = ? where LSSNId = ?", {steps, *id});
        }
    }
    t.Commit();
}

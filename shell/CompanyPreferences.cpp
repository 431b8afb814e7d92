/*
 * Translates a company's preferences to and from option strings in which each position holds one
 * setting, and loads and saves them with the print, report heading and production settings. The
 * Apply functions fill a CompanyPreferences from stored strings; the Write functions put it back
 * into the string they are given, so positions they do not touch keep their stored characters.
 * Saving therefore reads the old string first. The option strings and the other settings are saved
 * over separate connections in separate transactions, so one save can succeed where the other
 * fails.
 */
#include "shell/CompanyPreferences.h"

#include "platform/base/OptionString.h"
#include "platform/base/Text.h"
#include "platform/db/Keys.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"

namespace {

// The stored character when it is one of the options of its group.
void Match(std::string_view options, int position, std::string_view choices, std::optional<char>& chosen) {
    // Any other character, or none, leaves the chosen value as it was, so an unknown code is not
    // taken for a choice.
    const std::string c = opt::Char(options, position);
    if (c.size() == 1 && choices.find(c[0]) != std::string_view::npos) chosen = c[0];
}

// The key of the first row the query gives.
std::optional<long> FirstKey(const db::Connection& cn, std::string_view sql, const db::Params& params) {
    db::Recordset rs;
    rs.Open(cn, sql, params);
    // No row gives nullopt, which the save takes as the sign to insert one.
    if (rs.Eof()) return std::nullopt;
    return static_cast<long>(rs[0].ToLong());
}

const char* Flag(bool on) { return on ? "1" : "0"; }

void PutIfChosen(std::string& options, int position, const std::optional<char>& chosen,
                 std::string_view before = {}) {
    // The text starts early by the length of what goes before, so the chosen character itself
    // lands on the position: with nine zeros before, it is the tenth character written from
    // position - 9. Without a choice neither the zeros nor the character is written.
    if (chosen)
        opt::Put(options, position - static_cast<int>(before.size()), std::string(before) + *chosen,
                 opt::kZeroFill);
}

}  // namespace

void ApplyOptionStrings(std::string_view res1, std::string_view res2, CompanyPreferences& p) {
    using namespace opt::res1;
    // Stored the other way round: "1" means locked, so anything else leaves the code editable. The
    // duplicates option below works alike.
    p.codeEditable = opt::Char(res1, ProductCodeLocked) != "1";
    p.numberControl = opt::Digit(res1, NumberControl) != 0;
    p.purchaseRateUpdate = opt::Digit(res1, PurchaseRateUpdate) != 0;
    p.duplicatesInOpeningStock = opt::Char(res1, DuplicatesRefusedInOpeningStock) != "1";
    p.taxFromMaster = opt::Char(res1, TaxFromMaster) == "1";

    // Only steps 1 to 6 count as rounding, and a style counts only with such a step: step 4 with
    // style 7 gives step 4 and style 0, while step 8 with style 2 gives no rounding and 0 for
    // both.
    const int step = opt::Digit(res1, RoundStep);
    p.rounding = step >= 1 && step <= 6;
    p.roundStep = p.rounding ? step : 0;
    const int style = opt::Digit(res1, RoundStyle);
    p.roundStyle = p.rounding && (style == 1 || style == 2) ? style : 0;

    Match(res1, StockControl, "012", p.stockControl);
    Match(res1, SalesRateSource, "578B", p.salesRateSource);
    Match(res1, IssueQtyControl, "123", p.issueQtyControl);
    Match(res1, TaxOnPercentage, "01", p.taxOnPercentage);
    Match(res1, SalesRateProtected, "01", p.salesRateProtected);
    Match(res1, OnlySalesOrderProducts, "01", p.onlySalesOrderProducts);

    // Unlike the matched options this one is always set, so a later WriteNewRes2 writes it.
    p.productByCode = opt::Char(res2, opt::res2::ProductByCode) == "1" ? '1' : '0';
}

std::string WriteNewRes1(std::string res1, const CompanyPreferences& p) {
    using namespace opt::res1;
    // Five settings go in as one run: a locked code, number control on, no purchase rate update,
    // step 3 and style 2 give "11032". Step and style must be single digits, or the run grows and
    // spills over the next position.
    std::string first = p.codeEditable ? "0" : "1";
    first += Flag(p.numberControl);
    first += Flag(p.purchaseRateUpdate);
    first += p.rounding ? std::to_string(p.roundStep) + std::to_string(p.roundStyle) : "00";
    opt::Put(res1, ProductCodeLocked, first, opt::kZeroFill);
    opt::Put(res1, DuplicatesRefusedInOpeningStock, p.duplicatesInOpeningStock ? "0" : "1", opt::kZeroFill);
    PutIfChosen(res1, StockControl, p.stockControl);
    PutIfChosen(res1, SalesRateSource, p.salesRateSource, "000000000");
    PutIfChosen(res1, IssueQtyControl, p.issueQtyControl);
    opt::Put(res1, 20, "00000", opt::kZeroFill);
    opt::Put(res1, TaxFromMaster, Flag(p.taxFromMaster), opt::kZeroFill);
    // Clears positions 26 to 33 before the choices below are put, so that one falling in that
    // range is not wiped.
    opt::Put(res1, 26, "00000000", opt::kZeroFill);
    PutIfChosen(res1, TaxOnPercentage, p.taxOnPercentage);
    PutIfChosen(res1, SalesRateProtected, p.salesRateProtected, "0");
    PutIfChosen(res1, OnlySalesOrderProducts, p.onlySalesOrderProducts);
    return res1;
}

std::string WriteNewRes2(std::string res2, const CompanyPreferences& p) {
    opt::Put(res2, opt::res2::BlanksUpTo + 1, "00000000000000", opt::kBlankFill);
    if (p.productByCode)
        opt::Put(res2, opt::res2::ProductByCode, std::string(1, *p.productByCode), opt::kBlankFill);
    return res2;
}

void ApplyProductionSetting(std::string_view set1, CompanyPreferences& p) {
    using namespace opt::sysset;
    // The consuming document is read only for modes 2 and 3. Modes 0 and 1 leave it unchanged, and
    // any other digit leaves the mode unchanged too.
    switch (opt::Digit(set1, AutoConsume)) {
        case 0:
            p.autoConsume = 0;
            break;
        case 1:
            p.autoConsume = 1;
            break;
        case 2:
        case 3:
            p.autoConsume = opt::Digit(set1, AutoConsume);
            p.autoConsumeDocument = opt::Digit(set1, AutoConsumeDocument);
            break;
        default:
            break;
    }
    p.qcOnReceipt = opt::Digit(set1, QcOnReceipt) == 1;
    p.qcInProduction = opt::Digit(set1, QcInProduction) == 1;
    p.byProduct = opt::Digit(set1, ByProduct) == 1;
}

std::string WriteProductionSetting(std::string set1, const CompanyPreferences& p) {
    using namespace opt::sysset;
    // Two characters, mode then document: mode 3 with document 5 gives "35", mode 1 gives "10" and
    // any mode outside 1 to 3 gives "00". The document must be a single digit to keep the length.
    std::string consume = "00";
    if (p.autoConsume == 1) consume = "10";
    if (p.autoConsume == 2 || p.autoConsume == 3)
        consume = std::to_string(p.autoConsume) + std::to_string(p.autoConsumeDocument);
    opt::Put(set1, AutoConsume, consume, opt::kZeroFill);
    std::string rest = Flag(p.qcOnReceipt);
    rest += Flag(p.qcInProduction);
    // The third of the four characters is always reset to zero: receipt and by-product on with
    // production off gives "1001".
    rest += "0";
    rest += Flag(p.byProduct);
    opt::Put(set1, QcOnReceipt, rest, opt::kZeroFill);
    return set1;
}

std::optional<std::array<std::string, 2>> ReadOptionStrings(const db::Connection& cnSys, int newId) {
    db::Recordset rs;
    rs.Open(cnSys, "Select NewRes1, NewRes2 from NewMst where NewId = ?", {newId});
    // A missing company gives nullopt, which the caller can tell from a company whose strings are
    // empty.
    if (rs.Eof()) return std::nullopt;
    return std::array<std::string, 2>{rs["NewRes1"].ToString(), rs["NewRes2"].ToString()};
}

std::optional<PrintSetting> ReadPrintSetting(const db::Connection& cnSet, int newId) {
    db::Recordset rs;
    // With several rows the lowest key wins, the same row SaveCompanySettings updates.
    rs.Open(cnSet, "Select PrintName, LocFldr from PrintSet where NewId = ? order by PrintSetId", {newId});
    if (rs.Eof()) return std::nullopt;
    return PrintSetting{rs["PrintName"].ToString(), rs["LocFldr"].ToString()};
}

std::string ReadProductionSetting(const db::Connection& cnSet, int newId, int locId) {
    db::Recordset rs;
    rs.Open(cnSet, "Select Set1 from SysSet where NewId = ? and LocId = ? order by SysSetId", {newId, locId});
    return rs.Eof() ? std::string() : rs["Set1"].ToString();
}

std::array<std::string, 5> ReadHeadingLines(const db::Connection& cnSet, int newId, int docId) {
    std::array<std::string, 5> lines;
    db::Recordset rs;
    rs.Open(cnSet, "Select * from RptHead where NewId = ? and DocId = ? order by RptHeadId", {newId, docId});
    // Without a row the five lines come back empty.
    if (rs.Eof()) return lines;
    for (int i = 0; i < 5; ++i) lines[i] = rs["Line" + std::to_string(i + 1)].ToString();
    return lines;
}

void SaveOptionStrings(db::Connection& cnSys, int newId, const CompanyPreferences& p) {
    db::Transaction t(cnSys);
    db::Recordset rs;
    rs.Open(cnSys, "Select NewRes1, NewRes2 from NewMst where NewId = ?", {newId});
    // Leaves without a commit when the company is gone; nothing has been written by then.
    if (rs.Eof()) return;
    const std::string res1 = WriteNewRes1(rs["NewRes1"].ToString(), p);
    const std::string res2 = WriteNewRes2(rs["NewRes2"].ToString(), p);
    rs.Close();
    cnSys.Execute("Update NewMst set NewRes1 = ?, NewRes2 = ? where NewId = ?", {res1, res2, newId});
    t.Commit();
}

void SaveCompanySettings(db::Connection& cnSet, int newId, int locId, const CompanyPreferences& p) {
    // One transaction covers the three tables, so they change together or not at all. Each part
    // finds its lowest-keyed row, inserts a bare one if there is none, and then updates it by key.
    db::Transaction t(cnSet);

    auto id = FirstKey(cnSet, "Select PrintSetId from PrintSet where NewId = ? order by PrintSetId", {newId});
    if (!id) {
        id = db::NextKey(cnSet, "PrintSet", "PrintSetId");
        cnSet.Execute("Insert into PrintSet (PrintSetId, NewID) values (?, ?)", {*id, newId});
    }
    cnSet.Execute("Update PrintSet set PrintName = ?, LocFldr = ?, PrintExt1 = '' where PrintSetId = ?",
                  {p.printer, p.folder, *id});

    // Document 0 means no heading was chosen, and RptHead stays as it is.
    if (p.headingDocId != 0) {
        id = FirstKey(cnSet, "Select RptHeadId from RptHead where NewId = ? and DocId = ? order by RptHeadId",
                      {newId, p.headingDocId});
        if (!id) {
            id = db::NextKey(cnSet, "RptHead", "RptHeadId");
            cnSet.Execute("Insert into RptHead (RptHeadId) values (?)", {*id});
        }
        // The values follow the order of the question marks: document, company, the five lines cut
        // to 100 characters, then the key. A line more or less would shift the key out of its
        // place.
        db::Params values{p.headingDocId, newId};
        for (const auto& line : p.headingLines) values.emplace_back(std::string(kv::LeftChars(line, 100)));
        values.emplace_back(*id);
        cnSet.Execute(
            "Update RptHead set DocId = ?, NewID = ?, Line1 = ?, Line2 = ?, Line3 = ?, Line4 = ?, Line5 = ? "
            "where RptHeadId = ?",
            values);
    }

    db::Recordset rs;
    rs.Open(cnSet, "Select SysSetId, Set1 from SysSet where NewId = ? and LocId = ? order by SysSetId",
            {newId, locId});
    // Stays empty for a new row, so the production setting is then built from nothing.
    std::string set1;
    if (rs.Eof()) {
        id = db::NextKey(cnSet, "SysSet", "SysSetId");
        cnSet.Execute("Insert into SysSet (SysSetId, NewID, LocId) values (?, ?, ?)", {*id, newId, locId});
    } else {
        id = rs["SysSetId"].ToLong();
        set1 = rs["Set1"].ToString();
    }
    rs.Close();
    // Set2 to Set7 are overwritten with a blank on every save, so nothing stored there survives
    // it.
    cnSet.Execute(
        "Update SysSet set Set1 = ?, Set2 = ' ', Set3 = ' ', Set4 = ' ', Set5 = ' ', Set6 = ' ', Set7 = ' ' "
        "where SysSetId = ?",
        {WriteProductionSetting(set1, p), *id});
    t.Commit();
}

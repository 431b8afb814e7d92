#pragma once
// The numbering every document table shares: the next number of a series,
// whether a number is taken, the kind's newest document and the number a
// saved document holds. A series is the company's, year's and kind's
// documents of one prefix, compared trimmed and in capitals; an empty prefix
// is a series of its own.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace db {
class Connection;
}

namespace document {

// A document table as the numbering reads it: its name, its key, whether it
// keeps the kind as text and the name of its prefix column.
struct DocTable {
    std::string_view table, key;
    bool kindAsText = false;
    std::string_view prefix = "DocPref";
};
inline constexpr DocTable kSP{"SP", "SPId"};
inline constexpr DocTable kFile1{"File1", "File1Id", true};
// Stock headers that are documents of their own (excess and shortage of stock).
inline constexpr DocTable kSF1{"SF1", "SF1Id", false, "DocPrefix"};

// The documents one numbering counts: the table, company, year and kind, the
// status where one is given, the line table a found document must have
// lines in where one is given, and the kinds that share the kind's numbers.
struct DocKind {
    DocTable table;
    int newId = 0, oldId = 0, docId = 0;
    std::string status;        // empty: any status
    std::string_view linesIn;  // empty: lines or not
    std::vector<int> alsoKinds;
};

// The documents of a kind in SP, found only with lines in SPDet.
inline DocKind SPDocs(int newId, int oldId, int docId) { return {kSP, newId, oldId, docId, "", "SPDet"}; }

// The excise sales bill and the trading sales invoice number in one series.
inline constexpr int kExciseSalesBill = 165, kTradingSalesInvoice = 2;
// SPDocs of a kind with the kind it shares its numbers with, for the next
// number and the check of a taken one; a document is still found by its own kind.
inline DocKind SPSeriesDocs(int newId, int oldId, int docId) {
    DocKind k = SPDocs(newId, oldId, docId);
    if (docId == kExciseSalesBill) k.alsoKinds = {kTradingSalesInvoice};
    if (docId == kTradingSalesInvoice) k.alsoKinds = {kExciseSalesBill};
    return k;
}

// One above the highest number of the prefix's series; 1 for a new series.
long NextDocNo(const db::Connection& cn, const DocKind& kind, std::string_view prefix);
// The lowest key of a document of the prefix and number; 0 when there is none.
long FindDoc(const db::Connection& cn, const DocKind& kind, std::string_view prefix, long docNo);
// Whether a document of the prefix and number exists, with lines or not.
bool DocNoTaken(const db::Connection& cn, const DocKind& kind, std::string_view prefix, long docNo);

// The kind's newest document, by date, the later key first on one day.
struct NewestDoc {
    long key = 0;
    std::string prefix;
};
std::optional<NewestDoc> FindNewestDoc(const db::Connection& cn, const DocKind& kind);

// The prefix and number a saved document holds (empty when it is gone).
struct SavedNumber {
    std::string prefix;
    long docNo = 0;
};
SavedNumber SavedDocNumber(const db::Connection& cn, const DocTable& table, long key);

// The document of the table and kind whose prefix and number, joined as the
// user types them ("SO/" and 12: "SO/12"), match the typed text trimmed and in
// any case; 0 when none. Of several the lowest key.
long FindByJoinedNo(const db::Connection& cn, const DocTable& table, int newId, int oldId, int docId,
                    std::string_view typed);
inline constexpr DocTable kSPOrd{"SPOrd", "SPOrdId"};
// The order of the kind (1 a sales order) typed by its joined number.
inline long FindOrderByNumber(const db::Connection& cnTrn, int newId, int oldId, std::string_view typed,
                              int orderKind = 1) {
    return FindByJoinedNo(cnTrn, kSPOrd, newId, oldId, orderKind, typed);
}

// The distinct texts of an SP header column (TermsDelevary, TPTName) of the
// company's and year's documents, for the lists that offer them again.
std::vector<std::string> DocTexts(const db::Connection& cnTrn, int newId, int oldId, const char* column);

}  // namespace document

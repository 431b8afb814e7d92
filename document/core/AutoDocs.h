#pragma once
// The production documents another document books by itself inside its own
// save: an issue to production, a receipt from production or an automatic
// issue, each an SP document with its stock (SF1/SF2) and work-in-progress
// (PSF1/PSF2) movements, two cross-references and a System tie to the
// document that made it, numbered in the kind's own "Auto" series. Sales
// bills, dispatches and production receipts all write them here, so their
// rows agree whichever document made them.
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "document/core/DocScope.h"

namespace db {
class Connection;
}

namespace document {

inline constexpr const char* kAutoPrefix = "Auto";

// Keys of one automatic document and of the rows that tie it to its source.
struct AutoDocKeys {
    long spId = 0;
    long mdlStockId = 0, sf1Id = 0;  // cross-reference of its stock movement
    long mdlWipId = 0, psf1Id = 0;   // cross-reference of its work-in-progress movement
    long systemId = 0;               // its tie to the source
    friend bool operator==(const AutoDocKeys&, const AutoDocKeys&) = default;
};

// The document that makes it: its kind and key, date, party (0: none) with
// the party's group, and its remark.
struct AutoSource {
    int kind = 0;
    long key = 0;
    bool isNew = true;
    kv::Date date;
    long partyId = 0, partyGroupId = 0;
    std::string remark;
};

// The header values the makers set apart: the kind and the second account;
// a batch issue's rate, size, quantity and bill; whether the source's party
// goes on the stock and work-in-progress headers too.
struct AutoHeader {
    int kind = 0;
    long grp2Id = 0, act2Id = 0;
    double totRate = 0, totVal = 0, amtRct = 0;
    long file1Id = 0;
    bool partyOnMovements = true;
};

// One line, written alike in SPDet, SF2 and PSF2.
struct AutoLine {
    int srNo = 0;
    long prdId = 0;
    double qty = 0;
    long unitId = 0;
    double rate = 0;
    std::string remark;  // SPDet only
    // A batch issue's: SPDetExt and DRemark of SPDet, the extension of SF2 and PSF2.
    std::string ext, dRemark, moveExt;
    friend bool operator==(const AutoLine&, const AutoLine&) = default;
};

// An edited source whose tie names a header that is gone: make it again, or
// refuse the save (DocumentGone). A source without a tie always makes it new.
enum class WhenGone { MakeNew, Refuse };
// A document without lines: its SP, SF1 and PSF1 removed with the lines but
// its cross-references and tie kept for the next save; every row removed and
// the keys zeroed; or written as a header without lines.
enum class WhenEmpty { DropKeepTies, RemoveAll, WriteHeader };

struct AutoWrite {
    WhenGone gone = WhenGone::MakeNew;
    WhenEmpty empty = WhenEmpty::DropKeepTies;
    // Runs before each line is written, inside the transaction: the earlier
    // lines are in, the document's old lines out. May throw to end the save.
    std::function<void(const AutoLine&)> beforeLine;
};

// A definition whose output quantity is 0 cannot scale its lines.
class ZeroDefinitionQty : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The next number of the kind's "Auto" series in the company's year; a
// document typed by hand as "AUTO" belongs to it.
long NextAutoNo(const db::Connection& cnTrn, int newId, int oldId, int kind);

// The automatic document of that kind the source's tie names, with its
// cross-references; all 0 for none.
AutoDocKeys FindAutoDoc(const db::Connection& cnTrn, int srcKind, long srcKey, int kind);
// FindAutoDoc for several kinds at once, in two statements at most; a kind
// without one maps to all 0.
std::map<int, AutoDocKeys> FindAutoDocs(const db::Connection& cnTrn, int srcKind, long srcKey,
                                        std::span<const int> kinds);
// FindAutoDocs of many sources (kind, key) at once, by source key: a run over
// a year's documents reads them in two statements at most, not two a document.
std::map<long, std::map<int, AutoDocKeys>> FindAutoDocsOf(const db::Connection& cnTrn,
                                                          std::span<const std::pair<int, long>> sources,
                                                          std::span<const int> kinds);

// Writes or rewrites the document inside the caller's transaction on cnTrn
// under the held keys (none for a new source), and updates them; on a throw
// they stay as they were.
void WriteAutoDoc(db::Connection& cnTrn, const DocScope& scope, const AutoSource& src, const AutoHeader& head,
                  const std::vector<AutoLine>& lines, const AutoWrite& how, AutoDocKeys& keys);

// Every row of the document, its cross-references and its tie.
void DeleteAutoDoc(db::Connection& cnTrn, const AutoDocKeys& keys);

// The inputs of the product's bill of material in force on the day for the
// made line's quantity (× IPQty / OpQty, unrounded), under the made line's
// serial and remark. False when the product has no bill in force.
bool AppendBomInputs(const db::Connection& cnMst, const DocScope& scope, const kv::Date& day,
                     const AutoLine& made, std::vector<AutoLine>& out);

// An input the issue would take beyond its stock: the stock a line sees
// inside the save's transaction, the dispatch's own rows and the earlier
// issue lines counted.
struct Shortfall {
    long prdId = 0;
    double stock = 0, qty = 0;
};
std::optional<Shortfall> ShortOf(const db::Connection& cnTrn, const DocScope& scope, const kv::Date& day,
                                 const AutoLine& line);
// The stock control message: refusing ("1") or asking ("2").
std::string ShortfallText(const db::Connection& cnMst, const Shortfall& s, bool ask);

// ---- a dispatch for sale's automatic documents ----

inline constexpr int kAutoIssueKind = 179, kAutoReceiptKind = 180;

// What a dispatch's save books after its own rows under the production
// setting ("2": the issue of the inputs of its lines' bills in force; "3":
// that issue and the receipt of its lines; else nothing). The issue runs
// only when a line has a bill; an issue an earlier save left is then removed
// with every row and its keys zeroed. An edited dispatch without an automatic
// document gets one as new; one whose tie names a vanished header is
// refused (document::Refused, the not-found text of the kind). With shortfalls
// given, each issue line's stock shortfall is gathered there (for a dry run
// whose transaction the caller rolls back before asking).
struct DispatchAutoKeys {
    AutoDocKeys issue, receipt;
    friend bool operator==(const DispatchAutoKeys&, const DispatchAutoKeys&) = default;
};
void SaveDispatchAutoDocs(db::Connection& cnTrn, const db::Connection& cnMst, const DocScope& scope,
                          const AutoSource& dispatch, const std::vector<AutoLine>& lines,
                          const std::string& mode, DispatchAutoKeys& keys,
                          std::vector<Shortfall>* shortfalls = nullptr);
// The texts an edit meets when its automatic document is gone.
inline constexpr const char* kAutoIssueGoneText =
    "Can't save. Automatic entry of 'Issue to production' not found. If you have saved this entry before "
    "setting "
    "automatic entry, delete this entry and make new entry.";
inline constexpr const char* kAutoReceiptGoneText =
    "Can't save. Auto entry of 'Receipt from production' not found. If this entry is saved before your "
    "setting of "
    "automatic entry then plesae delete this and make new entry..";

}  // namespace document

#pragma once
// One merge of another data folder's company and year into the open one: the
// source files, the open company's connections, the log and the counts that
// the steps share. Everything from the source is read through read-only
// connections and reaches SQL only as bound values.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/base/Date.h"
#include "platform/db/Connection.h"

namespace db {
class Recordset;
}

namespace merge {

// The source choice or the source files refused, with the text for the user.
class SourceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What the window shows while a run goes on; a run without a window uses the
// do-nothing defaults.
class MergeProgress {
public:
    virtual ~MergeProgress() = default;
    virtual void Title(const std::string& /*text*/) {}
    // PrgBar1: a step's rows; a count of 0 leaves the maximum as it was.
    virtual void Start(long /*count*/) {}
    virtual void Step() {}
    // PrgBar2 within one product: 0 to 10, -1 hides it.
    virtual void Part(int /*value*/) {}
};

// The merge log: every line ends with CR LF; a line's own bare line feeds stay.
class MergeLog {
public:
    // Deletes the earlier file and starts it anew.
    void Open(const std::filesystem::path& file);
    void Line(std::string_view text);
    void Count(std::string_view label, long count) { Line(std::string(label) + std::to_string(count)); }
    void Close();
    bool IsOpen() const { return out_.is_open(); }

private:
    std::ofstream out_;
};

// A master a reference names, translated by its name.
struct Ref {
    std::string_view table, key, name;
    // The company column when the name is looked for within the open company;
    // empty for the whole table.
    std::string_view company;
};

inline constexpr Ref kCountry{"CountryMst", "CountryId", "CountryName", ""};
inline constexpr Ref kState{"StateMst", "StateId", "StateName", ""};
inline constexpr Ref kCity{"CityMst", "CityId", "CityName", ""};
inline constexpr Ref kLocation{"LocMst", "LocId", "LocName", "NewId"};
inline constexpr Ref kAccount{"ActMst", "ActId", "ActName", "NewId"};
inline constexpr Ref kAccountGroup{"ActGrpMst", "ActGrpId", "ActGrpName", "NewId"};
inline constexpr Ref kProduct{"PrdMst", "PrdId", "PrdName", "NewId"};
inline constexpr Ref kUnit{"UnitMst", "UnitId", "UnitName", ""};
inline constexpr Ref kProductField{"PrdFld", "PrdFldId", "PrdFldName", "NewId"};
inline constexpr Ref kGodownAll{"GdnMst", "GdnId", "GdnName", ""};
inline constexpr Ref kGodown{"GdnMst", "GdnId", "GdnName", "NewId"};
inline constexpr Ref kCostAll{"CostMst", "CostId", "CostName", ""};
inline constexpr Ref kCost{"CostMst", "CostId", "CostName", "NewId"};
inline constexpr Ref kExGood{"ExGood", "ExGoodId", "ExGoodName", ""};

// The source files of a folder, checked: the installation database, the
// company's master file and, once the year is asked for, its year file.
struct SourceFolder {
    std::filesystem::path folder;
    int newId = 0, oldId = 0;
    std::filesystem::path sysFile, mstFile;
};

// The folder's file of a fixed bare name, its letters' case aside; nullopt
// when there is none.
std::optional<std::filesystem::path> FindInFolder(const std::filesystem::path& folder,
                                                  std::string_view bareName);

// Whether the folder holds an installation database.
bool HasInstallation(const std::filesystem::path& folder);

// Opens a source file of the folder read-only and refuses one made by a later
// program than this one (its list's last step passed). deliveredFile names
// the script the file was made from.
void OpenSourceFile(db::Connection& cn, const std::filesystem::path& file, std::string_view deliveredFile);

// The source year's file named by its OldMst row: only a year file name of that
// company and year, inside the folder. Throws SourceError naming what is wrong.
std::filesystem::path SourceYearFile(const std::filesystem::path& folder, int newId, int oldId,
                                     std::string_view dbName);

// Why a source entry of a class was not merged.
enum class LeftOutWhy { NumberHeld, NumberTwice, OutsideYear, FromLink };
std::string_view LeftOutText(LeftOutWhy why);

// A source entry not merged, as the log and the window's end message list it.
struct LeftOutEntry {
    std::string cls;  // the class's name as the window shows it
    std::string prefix;
    long docNo = 0;
    std::optional<kv::Date> date;
    std::string party;  // the source's name
    double amount = 0;
    LeftOutWhy why = LeftOutWhy::NumberHeld;
    std::string Line() const;
};

struct MergeRun {
    // The source (merge state).
    std::filesystem::path strAppPath;
    int intSrcNewId = 0, intSrcOldId = 0;
    db::Connection cnSrcSys, cnSrcMst, cnSrcTrn;
    kv::Date dtSrcYrFr, dtSrcYrTo;
    std::vector<std::string> strDocIds;  // the kinds of the class being merged
    std::string strDocType;
    long lngCount = 0;
    MergeLog tsLog;

    // The open company and year.
    db::Connection cnMst, cnTrn, cnDatSet;
    int intNewId = 0, intOldId = 0;
    kv::Date dtYrFr, dtYrTo;
    std::string strSttsId;
    int intLocId = 0, intUserId = 0;

    // The product step's counters: main groups, sub groups, parts 1 to 5.
    long grpMnCount = 0, grpCount = 0;
    long partCount[5] = {0, 0, 0, 0, 0};

    // The import from another company: no step titles, the source's reserved
    // groups and accounts left out, no account details, no link definitions,
    // no PrdSpec text of products, the location's remark kept.
    bool importRules = false;

    MergeProgress* progress = nullptr;
    MergeProgress& Show();

    // The step or class running, for the failure's log line.
    std::string step;

    // The class running as the window shows it, and the source entries of
    // the run not merged, in class order.
    std::string className;
    std::vector<LeftOutEntry> leftOut;
    // Notes the entry of the class running; partyKey is the source's account.
    void LeaveOut(std::string_view prefix, long docNo, std::optional<kv::Date> date, long partyKey,
                  double amount, LeftOutWhy why);
    // The log's list of the entries left out, with a count per class; nothing
    // when every entry was merged.
    void LogLeftOut();

    // The open company's key of a source master by its name, trimmed and
    // compared case-blind; 0 for a source key of 0 or one naming no row, and
    // for a name the open company lacks. Found keys are kept for the run.
    long Map(const Ref& ref, long srcKey);
    // The same for a source name already read.
    long FindByName(const Ref& ref, std::string_view name);
    // The open company's group of an account; 0 for none.
    long GroupOf(long actId);

    // Forgets every kept key (after rows were rolled back, or with another source).
    void ForgetMapped() {
        mapped_.clear();
        srcTables_.clear();
        widths_.clear();
        partyNames_.clear();
        MastersSettled(false);
    }
    // Once the masters step is over no name is added: a source key whose name
    // the open company lacks is then not looked for again. Groups are asked
    // afresh at each run: another desk may have moved an account since.
    void MastersSettled(bool settled) {
        settled_ = settled;
        missed_.clear();
        groups_.clear();
    }

    // The text cut to the declared width of the open company's column.
    std::string Cut(const db::Connection& cn, std::string_view table, std::string_view column,
                    std::string_view text);

    // Whether the source file holds the table (an older one may lack a master
    // that a later step added).
    static bool HasTable(const db::Connection& cn, std::string_view table);

private:
    // By table and company column: the refs name them with literals, so no key is built per call.
    std::map<std::pair<std::string_view, std::string_view>, std::unordered_map<long, long>> mapped_;
    std::map<std::string, int, std::less<>> widths_;
    std::string widthKey_;
    std::map<std::string_view, bool> srcTables_;
    std::unordered_map<long, long> groups_;
    bool settled_ = false;
    std::set<std::tuple<std::string_view, std::string_view, long>> missed_;
    std::unordered_map<long, std::string> partyNames_;
};

// The open company and year of the working context as the destination.
void UseOpenCompany(MergeRun& run);

// Takes the folder's company and year as the source: opens its installation
// database and the company's master file read-only. Throws SourceError (a
// missing file named, a later program's file) with the earlier choice closed.
void ChooseSource(MergeRun& run, const std::filesystem::path& folder, int newId, int oldId);
void CloseSource(MergeRun& run);

// The source year's file open as cnSrcTrn, closed again when this goes.
class SourceYearOpen {
public:
    explicit SourceYearOpen(db::Connection& cn) : cn_(cn) {}
    SourceYearOpen(const SourceYearOpen&) = delete;
    SourceYearOpen& operator=(const SourceYearOpen&) = delete;
    ~SourceYearOpen() { cn_.Close(); }

private:
    db::Connection& cn_;
};
// Opens the year file the source's year row names; the row is closed first.
[[nodiscard]] SourceYearOpen OpenSourceYear(MergeRun& run, db::Recordset& year);

// The source as lblCompName shows it: the company's name, then on a line of
// its own the year's dates.
std::string SourceCaption(const MergeRun& run);

// A field of a source row; a column an older source lacks reads empty.
db::Value Src(const db::Recordset& rs, std::string_view column);
std::string SrcText(const db::Recordset& rs, std::string_view column);
long SrcKey(const db::Recordset& rs, std::string_view column);
// A source date; nothing for an empty one.
std::optional<kv::Date> SrcDate(const db::Recordset& rs, std::string_view column);
// The fields of a source selection found by name once and then read by
// position: a class reads many rows of one selection, or many selections of
// one statement, which all have the same fields. A field an older source
// lacks reads empty.
class SourceFields {
public:
    // The selection read next; one of the statement the positions were found in.
    SourceFields& Over(db::Recordset& rs) {
        rs_ = &rs;
        return *this;
    }
    db::Recordset& Rows() const { return *rs_; }
    int At(std::string_view column);
    db::Value Get(std::string_view column);
    std::string Text(std::string_view column) { return Get(column).ToString(); }
    long Key(std::string_view column);
    double Number(std::string_view column) { return Get(column).ToDouble(); }
    std::optional<kv::Date> Date(std::string_view column);
    // The positions of a row struct's columns, -1 for one the source lacks.
    const std::vector<int>& RowColumns(const std::vector<std::string_view>& names);

private:
    db::Recordset* rs_ = nullptr;
    std::vector<std::pair<std::string, int>> found_;
    std::vector<int> rowColumns_;
};

// "?, ?, ?": n bound values of an IN list.
std::string Marks(std::size_t n);

// The document numbers the open year holds in a table, by kind, prefix
// (trimmed, case-blind) and number, read once for a class: testing each
// source document is then no query over the year's documents of its kind.
class HeldNumbers {
public:
    // table and prefixColumn are the code's own names; only the kinds given
    // are read, the class's, which are the only ones asked for.
    HeldNumbers(const MergeRun& run, std::string_view table, std::string_view prefixColumn,
                const std::vector<std::string>& kinds);
    // Nothing when the number is new, and it is noted as held now, so a
    // second of it in the source is passed over too; else why it is not.
    std::optional<LeftOutWhy> Take(std::string_view docId, std::string_view prefix, long docNo);

private:
    // By number: whether this run's source took it (else the year held it).
    std::map<std::tuple<std::string, std::string, long>, bool> held_;
};

// Notes the source entries of the class's kinds in table that its selection
// passes over: those dated outside the open year and, with fromLinks, those
// built from a link (status 2). kindsAsText for a table keeping its kinds as
// text. amount gives an entry's amount from its row; except, when given, a
// condition of the rows never to list (" AND ...").
void ListPassedOver(MergeRun& run, std::string_view table, std::string_view prefixColumn,
                    std::string_view partyColumn, bool kindsAsText, bool fromLinks,
                    const std::function<double(SourceFields&)>& amount, std::string_view except = {});
}  // namespace merge

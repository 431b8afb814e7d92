/*
 * Picks and opens the source files of a merge, translates source keys into the open company's
 * keys, and lists the entries left out. UseOpenCompany supplies the destination and ChooseSource
 * the source; OpenSourceYear comes after ChooseSource, whose folder and ids it uses. Map reads the
 * name behind a source key and hands it to FindByName, which cuts it with Cut before searching the
 * open master file. The kept keys and widths hold for one pair of source and destination, so
 * changing either empties them. LeaveOut gathers entries in leftOut until LogLeftOut writes them
 * out.
 */
#include "admin/merge/MergeRun.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

#include "data/Upgrade.h"
#include "platform/base/Decimal.h"
#include "platform/base/Text.h"
#include "platform/db/Files.h"
#include "platform/db/ReadOnly.h"
#include "platform/db/Recordset.h"
#include "platform/db/Schema.h"
#include "shell/Company.h"
#include "shell/WorkingContext.h"

namespace fs = std::filesystem;

namespace merge {

// A failed delete is ignored because the truncating open decides: if that fails too, the caller
// gets the exception. Binary mode keeps the CR LF that Line writes from being expanded again on
// Windows.
void MergeLog::Open(const fs::path& file) {
    Close();
    std::error_code ec;
    fs::remove(file, ec);
    out_.open(file, std::ios::binary | std::ios::trunc);
    if (!out_) throw std::runtime_error("Cannot write the log " + file.string());
}

// Without an open log this does nothing, so steps can log without testing first. The flush after
// each line leaves the log complete up to the last step if the run breaks off.
void MergeLog::Line(std::string_view text) {
    if (!out_.is_open()) return;
    out_ << text << "\r\n";
    out_.flush();
}

void MergeLog::Close() {
    if (out_.is_open()) out_.close();
}

std::optional<fs::path> FindInFolder(const fs::path& folder, std::string_view bareName) {
    const fs::path exact = folder / std::string(bareName);
    if (db::DatabaseExists(exact)) return exact;
    // Another case of the name: the server's names are blind to it already.
    std::error_code ec;
    // A folder that cannot be read ends the loop through ec and counts as no match, without an
    // exception. The path returned carries the spelling found on disk, not the one asked for.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (kv::IEquals(it->path().filename().string(), bareName) && it->is_regular_file(ec))
            return it->path();
    }
    return std::nullopt;
}

bool HasInstallation(const fs::path& folder) { return FindInFolder(folder, "ZQSYSDB.MDB").has_value(); }

void OpenSourceFile(db::Connection& cn, const fs::path& file, std::string_view deliveredFile) {
    db::OpenReadOnly(cn, file);
    const int layout = data::FileLayout(cn);
    // Equal or older layouts pass: with a last known step of 12, a file at 12 or 9 is accepted and
    // one at 13 refused. The connection is closed before the throw, so a refused file does not
    // stay open.
    if (layout > data::StepsOf(deliveredFile).Last()) {
        cn.Close();
        throw SourceError("The file " + file.filename().string() +
                          " was made by a later version of the program and cannot be merged.");
    }
}

fs::path SourceYearFile(const fs::path& folder, int newId, int oldId, std::string_view dbName) {
    const std::string name = kv::Trim(dbName);
    // The name is read from the source's own data, so it is checked before it is joined to the
    // folder.
    if (!IsYearFileName(name, newId, oldId))
        throw SourceError("The year file name '" + name +
                          "' of the source is not one of its company and year.");
    const auto file = FindInFolder(folder, name);
    if (!file) throw SourceError("The year file " + name + " is not in the selected folder.");
    return *file;
}

MergeProgress& MergeRun::Show() {
    // One shared do-nothing object stands in for a missing window, so callers use the reference
    // without a null test.
    static MergeProgress none;
    return progress ? *progress : none;
}

long MergeRun::FindByName(const Ref& ref, std::string_view name) {
    std::string sql = "SELECT " + std::string(ref.key) + " FROM " + std::string(ref.table) + " WHERE ";
    db::Params p;
    // The company value is pushed before the name because the marks are filled in order. Table and
    // column names are joined into the SQL text and so must come from the code's Ref constants;
    // the name itself is bound.
    if (!ref.company.empty()) {
        sql += std::string(ref.company) + " = ? AND ";
        p.push_back(intNewId);
    }
    // The name is trimmed again after the cut, since cutting can end on a space: "ABC DEF" at
    // width 4 becomes "ABC ", which would never equal the trimmed column. If several rows share a
    // name, LIMIT 1 takes one with no order promised.
    sql += "trim(" + std::string(ref.name) + ") = ? COLLATE NOCASE LIMIT 1";
    // Looked for as it would be stored: a name cut on its way in is found again.
    p.push_back(kv::Trim(Cut(cnMst, ref.table, ref.name, kv::Trim(name))));
    return db::QueryKey(cnMst, sql, p);
}

long MergeRun::Map(const Ref& ref, long srcKey) {
    if (srcKey <= 0) return 0;
    // Kept per table and company column, so kGodown and kGodownAll, which share a table but search
    // different rows, do not exchange keys.
    auto& kept = mapped_[{ref.table, ref.company}];
    if (const auto it = kept.find(srcKey); it != kept.end()) return it->second;
    // Misses are trusted only once masters are settled; before that the name is searched for again
    // on each call.
    if (settled_ && missed_.count({ref.table, ref.company, srcKey})) return 0;
    const long key = [&]() -> long {
        // The source is asked once per table whether it has it; a table it lacks makes each of its
        // keys translate to 0 instead of failing the query.
        auto has = srcTables_.find(ref.table);
        if (has == srcTables_.end()) has = srcTables_.emplace(ref.table, HasTable(cnSrcMst, ref.table)).first;
        if (!has->second) return 0;
        db::Recordset rs;
        rs.Open(cnSrcMst,
                "SELECT " + std::string(ref.name) + " FROM " + std::string(ref.table) + " WHERE " +
                    std::string(ref.key) + " = ?",
                {srcKey});
        return rs.Eof() ? 0 : FindByName(ref, rs.Get(0).ToString());
    }();
    // A name not found while masters are merged may be added by a later step.
    if (key > 0)
        kept[srcKey] = key;
    else if (settled_)
        missed_.emplace(ref.table, ref.company, srcKey);
    return key;
}

std::string MergeRun::Cut(const db::Connection& cn, std::string_view table, std::string_view column,
                          std::string_view text) {
    // Looked up without a new string per call: the merge cuts several texts of every row.
    widthKey_.assign(reinterpret_cast<const char*>(&cn.impl()), sizeof(void*));
    const auto upper = [&](std::string_view name) {
        for (const char c : name) widthKey_ += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    };
    // Table and column are upper-cased into the key, so ActName and ACTNAME share one cached
    // width.
    upper(table);
    widthKey_ += '.';
    upper(column);
    auto it = widths_.find(widthKey_);
    if (it == widths_.end()) {
        // A width of 0 means no limit and is cached too: it stands for a column not found or a
        // type declared without a length, and the text is then returned whole.
        int width = 0;
        for (const db::ColumnInfo& c : db::TableColumns(cn, table)) {
            if (!kv::IEquals(c.name, column)) continue;
            const std::string& type = c.type;
            const auto open = type.find('(');
            // atoi stops at the first character that is not a digit, so VARCHAR(40) gives 40 and
            // DECIMAL(10,2) gives 10.
            if (open != std::string::npos) width = std::atoi(type.c_str() + open + 1);
        }
        it = widths_.emplace(widthKey_, width).first;
    }
    if (it->second <= 0) return std::string(text);
    return std::string(kv::LeftChars(text, static_cast<std::size_t>(it->second)));
}

long MergeRun::GroupOf(long actId) {
    if (actId <= 0) return 0;
    // An account's group does not change within a run; the cache starts empty at each.
    if (const auto it = groups_.find(actId); it != groups_.end()) return it->second;
    // A result of 0 is cached as well, so an account without a group is queried once until
    // MastersSettled clears the groups.
    const long grp = db::QueryKey(cnMst, "SELECT ActGrpId FROM ActMst WHERE ActId = ?", {actId});
    groups_.emplace(actId, grp);
    return grp;
}

bool MergeRun::HasTable(const db::Connection& cn, std::string_view table) {
    return db::TableExists(cn, table);
}

void UseOpenCompany(MergeRun& run) {
    WorkingContext& c = Ctx();
    // Kept keys and column widths belong to the earlier destination and must go before the new
    // connections are used.
    run.ForgetMapped();
    run.cnMst = c.cnMst;
    run.cnTrn = c.cnTrn;
    run.cnDatSet = c.cnDatSet;
    run.intNewId = c.intNewId;
    run.intOldId = c.intOldId;
    run.dtYrFr = c.dtYrFr;
    run.dtYrTo = c.dtYrTo;
    run.strSttsId = c.strSttsId;
    run.intLocId = c.intLocId;
    run.intUserId = c.intUserId;
}

SourceYearOpen OpenSourceYear(MergeRun& run, db::Recordset& year) {
    // The file name is taken from the current row, so it must be read before the recordset is
    // closed.
    const auto file =
        SourceYearFile(run.strAppPath, run.intSrcNewId, run.intSrcOldId, SrcText(year, "DbName"));
    year.Close();
    OpenSourceFile(run.cnSrcTrn, file, "ZQDATF.MDB");
    // The returned guard closes cnSrcTrn when it goes out of scope, so the caller must hold it for
    // as long as it reads the year file.
    return SourceYearOpen(run.cnSrcTrn);
}

void CloseSource(MergeRun& run) {
    run.cnSrcSys.Close();
    run.cnSrcMst.Close();
    run.cnSrcTrn.Close();
    run.intSrcNewId = run.intSrcOldId = 0;
    // Kept translations are filed by source key, and the same number can name a different row in
    // the next source.
    run.ForgetMapped();
}

void ChooseSource(MergeRun& run, const fs::path& folder, int newId, int oldId) {
    // The earlier choice is dropped first, so any failure below leaves no source chosen and both
    // ids at 0. Both files are located before either is opened; company 7 needs M7.sdb.
    CloseSource(run);
    const auto sys = FindInFolder(folder, "ZQSYSDB.MDB");
    if (!sys) throw SourceError("Database files not found in the Selected path.");
    const std::string mstName = "M" + std::to_string(newId) + ".sdb";
    const auto mst = FindInFolder(folder, mstName);
    if (!mst) throw SourceError("The company's master file " + mstName + " is not in the selected folder.");
    try {
        OpenSourceFile(run.cnSrcSys, *sys, "ZQSYSDB.MDB");
        OpenSourceFile(run.cnSrcMst, *mst, "ZQDATM1.MDB");
    } catch (...) {
        // The first file may already be open when the second is refused, so both are closed before
        // the error goes on.
        CloseSource(run);
        throw;
    }
    // The folder and ids are set only after both files have opened, so nonzero ids mean a usable
    // source.
    run.strAppPath = folder;
    run.intSrcNewId = newId;
    run.intSrcOldId = oldId;
}

std::string SourceCaption(const MergeRun& run) {
    std::string text =
        db::QueryText(run.cnSrcSys, "SELECT NewName FROM NewMst WHERE NewId = ?", {run.intSrcNewId});
    db::Recordset year;
    year.Open(run.cnSrcSys, "SELECT OldFrDt, OldToDt FROM OldMst WHERE OldId = ? AND NewId = ?",
              {run.intSrcOldId, run.intSrcNewId});
    // Without a matching year row the caption is the company's name alone.
    if (!year.Eof())
        text += "  \n (From " + year.Get(0).ToDate().Format("dd-mmm-yyyy") + "  To " +
                year.Get(1).ToDate().Format("dd-mmm-yyyy") + ")";
    return text;
}

db::Value Src(const db::Recordset& rs, std::string_view column) {
    const int i = rs.FieldIndex(column);
    return i < 0 ? db::Value() : rs.Get(i);
}

std::string SrcText(const db::Recordset& rs, std::string_view column) { return Src(rs, column).ToString(); }

long SrcKey(const db::Recordset& rs, std::string_view column) {
    const db::Value v = Src(rs, column);
    // A missing value becomes 0, which Map takes as no reference.
    return v.IsMissing() ? 0 : static_cast<long>(v.ToLong());
}

std::optional<kv::Date> SrcDate(const db::Recordset& rs, std::string_view column) {
    const db::Value v = Src(rs, column);
    // Both a missing value and an empty text count as no date, so ToDate is not given a blank.
    if (v.IsMissing() || v.ToString().empty()) return std::nullopt;
    return v.ToDate();
}

int SourceFields::At(std::string_view column) {
    // A column the source lacks is remembered as -1, so it is searched for once. Names are
    // compared exactly here, so another spelling gets an entry of its own.
    for (const auto& [name, at] : found_)
        if (name == column) return at;
    const int at = rs_->FieldIndex(column);
    found_.emplace_back(std::string(column), at);
    return at;
}

db::Value SourceFields::Get(std::string_view column) {
    const int i = At(column);
    return i < 0 ? db::Value() : rs_->Get(i);
}

long SourceFields::Key(std::string_view column) {
    const db::Value v = Get(column);
    return v.IsMissing() ? 0 : static_cast<long>(v.ToLong());
}

std::optional<kv::Date> SourceFields::Date(std::string_view column) {
    const db::Value v = Get(column);
    if (v.IsMissing() || v.ToString().empty()) return std::nullopt;
    return v.ToDate();
}

const std::vector<int>& SourceFields::RowColumns(const std::vector<std::string_view>& names) {
    // Positions are looked up again only when the number of names differs, so one SourceFields
    // object must serve one list of names.
    if (rowColumns_.size() != names.size()) {
        rowColumns_.clear();
        for (const auto name : names) rowColumns_.push_back(rs_->FieldIndex(name));
    }
    return rowColumns_;
}

std::string_view LeftOutText(LeftOutWhy why) {
    switch (why) {
        case LeftOutWhy::NumberHeld:
            return "number already used in the open year";
        case LeftOutWhy::NumberTwice:
            return "number twice in the source";
        case LeftOutWhy::OutsideYear:
            return "outside the open year";
        case LeftOutWhy::FromLink:
            return "built from a link";
    }
    return {};
}

std::string LeftOutEntry::Line() const {
    // Prefix and number are joined without a space: class Sales, prefix A/ and number 12 begin the
    // line as "Sales A/12". The amount is rounded to whole hundredths first, so 1234.5 is passed
    // on as 123450 with 2 decimals.
    return cls + " " + prefix + std::to_string(docNo) + ", " +
           (date ? date->Format("dd-mmm-yyyy") : std::string("no date")) + ", " +
           (party.empty() ? std::string("no party") : party) + ", " +
           kv::UnitsToText(std::llround(amount * 100), 2) + " : " + std::string(LeftOutText(why));
}

void MergeRun::LeaveOut(std::string_view prefix, long docNo, std::optional<kv::Date> date, long partyKey,
                        double amount, LeftOutWhy why) {
    // Each party's name is read from the source once and reused. A key of 0 or less is kept as an
    // empty name, which Line prints as "no party".
    auto name = partyNames_.find(partyKey);
    if (name == partyNames_.end())
        name = partyNames_
                   .emplace(partyKey,
                            partyKey <= 0
                                ? std::string()
                                : kv::Trim(db::QueryText(
                                      cnSrcMst, "SELECT ActName FROM ActMst WHERE ActId = ?", {partyKey})))
                   .first;
    // The entry takes className as it stands now, so it must be set before a class starts noting
    // entries.
    leftOut.push_back({className, kv::Trim(prefix), docNo, date, name->second, amount, why});
}

void MergeRun::LogLeftOut() {
    if (leftOut.empty()) return;
    tsLog.Line("");
    tsLog.Count("Entries Not Merged : ", static_cast<long>(leftOut.size()));
    std::vector<std::pair<std::string, long>> perClass;
    for (const LeftOutEntry& e : leftOut) {
        tsLog.Line(e.Line());
        // Counts run over neighbouring entries, so entries of a class must lie together: Sales,
        // Sales, Purchase gives 2 and 1, while a class coming back later would get a second count
        // line.
        if (perClass.empty() || perClass.back().first != e.cls) perClass.emplace_back(e.cls, 0);
        ++perClass.back().second;
    }
    for (const auto& [cls, count] : perClass) tsLog.Count(cls + " Not Merged : ", count);
}

void ListPassedOver(MergeRun& run, std::string_view table, std::string_view prefixColumn,
                    std::string_view partyColumn, bool kindsAsText, bool fromLinks,
                    const std::function<double(SourceFields&)>& amount, std::string_view except) {
    // Values are pushed in the order of the marks below: company, year, kinds, then the first and
    // last day. A kind that does not start with a number makes stol throw when kinds are bound as
    // numbers.
    db::Params p{run.intSrcNewId, run.intSrcOldId};
    for (const auto& k : run.strDocIds) {
        if (kindsAsText)
            p.push_back(k);
        else
            p.push_back(std::stol(k));
    }
    p.push_back(run.dtYrFr.DateOnly().ToIso());
    p.push_back(run.dtYrTo.DateOnly().ToIso());
    db::Recordset rs;
    // Undated rows need their own test, since comparing a NULL date is never true and would drop
    // them from the list.
    rs.Open(run.cnSrcTrn,
            "SELECT * FROM " + std::string(table) + " WHERE NewId = ? AND OldId = ? AND DocId IN (" +
                Marks(run.strDocIds.size()) +
                ") AND (DocDate IS NULL OR date(DocDate) < ? OR date(DocDate) > ?" +
                (fromLinks ? " OR trim(SttsId) = '2'" : "") + ")" + std::string(except) + " ORDER BY 1",
            p);
    SourceFields f;
    f.Over(rs);
    const kv::Date from = run.dtYrFr.DateOnly(), to = run.dtYrTo.DateOnly();
    for (; !rs.Eof(); rs.MoveNext()) {
        const auto date = f.Date("DocDate");
        // A row dated within the year can have been selected only for its link status, so it is
        // listed as FromLink. One both linked and outside the year is listed as OutsideYear, as is
        // one without a date.
        const bool inYear = date && date->DateOnly() >= from && date->DateOnly() <= to;
        run.LeaveOut(f.Text(prefixColumn), f.Key("DocNo"), date, f.Key(partyColumn), amount(f),
                     inYear ? LeftOutWhy::FromLink : LeftOutWhy::OutsideYear);
    }
}

HeldNumbers::HeldNumbers(const MergeRun& run, std::string_view table, std::string_view prefixColumn,
                         const std::vector<std::string>& kinds) {
    db::Params p{run.intNewId, run.intOldId};
    for (const auto& k : kinds) p.push_back(kv::Trim(k));
    db::Recordset rs;
    rs.Open(run.cnTrn,
            "SELECT DocId, " + std::string(prefixColumn) + ", DocNo FROM " + std::string(table) +
                " WHERE NewId = ? AND OldId = ? AND trim(DocId) IN (" + Marks(kinds.size()) + ")",
            p);
    // Keys are trimmed and upper-cased just as in Take, or the two would not meet. False marks a
    // number the year already held.
    for (; !rs.Eof(); rs.MoveNext())
        held_.emplace(std::tuple(kv::Trim(rs.Get(0).ToString()), kv::ToUpper(kv::Trim(rs.Get(1).ToString())),
                                 static_cast<long>(rs.Get(2).ToLong())),
                      false);
}

std::optional<LeftOutWhy> HeldNumbers::Take(std::string_view docId, std::string_view prefix, long docNo) {
    // One emplace both tests and notes the number, so call this once per source document. If the
    // year holds A/ 12, then " a/" 12 returns NumberHeld; if not, the first returns nothing and a
    // second returns NumberTwice. The kind is trimmed but keeps its case.
    const auto [at, added] =
        held_.emplace(std::tuple(kv::Trim(docId), kv::ToUpper(kv::Trim(prefix)), docNo), true);
    if (added) return std::nullopt;
    return at->second ? LeftOutWhy::NumberTwice : LeftOutWhy::NumberHeld;
}

// The caller must bind exactly n values at this place in the statement; 0 gives an empty text.
std::string Marks(std::size_t n) {
    std::string s;
    for (std::size_t i = 0; i < n; ++i) s += i ? ", ?" : "?";
    return s;
}

}  // namespace merge

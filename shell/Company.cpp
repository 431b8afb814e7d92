#include "shell/Company.h"

#include <filesystem>

#include "data/Upgrade.h"
#include "platform/base/Text.h"
#include "platform/db/Backup.h"
#include "platform/db/Files.h"
#include "platform/db/Keys.h"
#include "platform/db/Recordset.h"
#include "platform/db/Schema.h"
#include "platform/db/Statistics.h"
#include "platform/db/Transaction.h"
#include "shell/CustomisedForms.h"
#include "shell/Passwords.h"
#include "shell/PrintLookups.h"
#include "shell/ProgramFolderLock.h"
#include "shell/WorkingContext.h"

namespace fs = std::filesystem;

namespace {

// The company files made from the templates, by template.
struct CompanyFile {
    const char* tmpl;
    const char* prefix;  // "" for the year file
};
const CompanyFile kCompanyFiles[] = {{"ZQDATM1.MDB", "M"}, {"ZQDATF.MDB", ""},    {"ZQDATFR.MDB", "F"},
                                     {"ZQDATS.MDB", "X"},  {"ZQDATSEC.MDB", "S"}, {"ZQDATP.MDB", "P"},
                                     {"ZQDATAT.MDB", "AT"}};

// The delivered master rows that carry the company's id, by table and column.
struct StampedTable {
    const char *table, *column;
};
const StampedTable kStampedTables[] = {
    {"ActMst", "NewId"},    {"ActGrpMst", "NewId"}, {"PrdCaption", "NewId"},   {"PrdFld", "NewId"},
    {"PrdMst", "NewId"},    {"PrdGrpMst", "NewId"}, {"PrdGrpMn", "NewId"},     {"PrdMst1", "NewId"},
    {"PrdMst2", "NewId"},   {"PrdMst3", "NewId"},   {"PrdMst4", "NewId"},      {"PrdMst5", "NewId"},
    {"PrtyWRate", "NewId"}, {"MsgMst", "NewId"},    {"SpFldMst", "SpFldNewId"}};

std::string CompanyFileName(const char* prefix, int newId) { return prefix + std::to_string(newId) + ".sdb"; }

// The templates Settings.mdb lists for a new company, in its order.
std::vector<std::string> ListedTemplates() {
    db::Connection setup;
    setup.Open(Ctx().strSetupPath);
    db::Recordset rs;
    rs.Open(setup, "Select FrFile from Files where MdlId = 12 and FileType = '1'", {}, db::Cursor::Static);
    std::vector<std::string> names;
    for (; !rs.Eof(); rs.MoveNext()) names.push_back(kv::ToUpper(kv::Trim(rs["FrFile"].ToString())));
    return names;
}

// The side files SQLite keeps beside a database while it is open or after a
// crash; a template copied under them would take their pages for its own.
fs::path SideFile(const fs::path& file, const char* suffix) { return fs::path(file.string() + suffix); }

// The working context's connections to the company's files.
std::vector<db::Connection*> CompanyConnections() {
    auto& c = Ctx();
    return {&c.cnMst, &c.cnMst351, &c.cnTrn, &c.cnTrn2, &c.cnFrmt, &c.cnSet, &c.cnSec};
}

bool OpenInContext(const fs::path& file) {
    for (const db::Connection* cn : CompanyConnections()) {
        if (cn->IsOpen() && db::SameDatabase(cn->Path(), file)) return true;
    }
    return false;
}

// A file a copy must not replace: open here, or with a log beside it that
// SQLite would apply to whatever file then bears the name.
// Whether a company's settings file has the bill's report list yet; a missing
// file is left to the upgrade's own refusal.
bool SettingsListBillReports(const fs::path& file) {
    if (!db::DatabaseExists(file)) return true;
    db::Connection cn;
    cn.Open(file);
    return db::TableExists(cn, "DocWFrmt");
}

bool InUse(const fs::path& file) {
    std::error_code ec;
    return OpenInContext(file) || fs::exists(SideFile(file, "-wal"), ec) ||
           fs::exists(SideFile(file, "-journal"), ec);
}

// The templates to copy, each with its destination.
std::vector<std::pair<fs::path, fs::path>> CompanyCopies(const std::vector<std::string>& templates, int newId,
                                                         const std::string& yearFile) {
    std::vector<std::pair<fs::path, fs::path>> copies;
    for (const std::string& tmpl : templates) {
        for (const auto& f : kCompanyFiles) {
            if (tmpl != f.tmpl) continue;
            copies.emplace_back(*ResolveProgramFile(f.tmpl),
                                *ResolveProgramFile(*f.prefix ? CompanyFileName(f.prefix, newId) : yearFile));
        }
    }
    return copies;
}

// Copies the company's files; each one made is noted at once, so a failure can
// remove it. Nothing is copied while any destination is in use.
void CopyCompanyFiles(const std::vector<std::pair<fs::path, fs::path>>& copies, std::vector<fs::path>& made) {
    for (const auto& [from, to] : copies) {
        if (!db::DatabaseExists(from)) throw CompanyError(53, "File not found: " + from.filename().string());
        if (InUse(to))
            throw CompanyError(55, "File already open: " + to.filename().string() +
                                       " is still in use and is not overwritten.");
    }
    for (const auto& [from, to] : copies) {
        db::CopyDatabase(from, to);
        made.push_back(to);
    }
}

void StampMasterRows(int newId) {
    db::Connection mst;
    mst.Open(*ResolveProgramFile(CompanyFileName("M", newId)));
    db::Transaction t(mst);
    for (const auto& s : kStampedTables)
        mst.Execute(std::string("Update ") + s.table + " set " + s.column + " = ?", {newId});
    t.Commit();
}

}  // namespace

void CopyDatabaseFile(const fs::path& from, const fs::path& to) {
    if (!db::DatabaseExists(from)) throw CompanyError(53, "File not found: " + from.filename().string());
    if (InUse(to))
        throw CompanyError(
            55, "File already open: " + to.filename().string() + " is still in use and is not overwritten.");
    db::CopyDatabase(from, to);
}

void RemoveDatabaseFile(const fs::path& file) { db::RemoveDatabase(file); }

bool DatabaseFileInUse(const fs::path& file) { return InUse(file); }

const std::vector<CompanyHeadingColumn>& CompanyHeadingColumns() {
    using H = CompanyHeading;
    static const std::vector<CompanyHeadingColumn> columns = {
        {"NewName", &H::NewName},     {"NewSName", &H::NewSName},   {"NewAdd1", &H::NewAdd1},
        {"NewAdd2", &H::NewAdd2},     {"NewCity", &H::NewCity},     {"NewZip", &H::NewZip},
        {"NewState", &H::NewState},   {"NewPhone", &H::NewPhone},   {"NewFax", &H::NewFax},
        {"NewEmail", &H::NewEmail},   {"NewURL", &H::NewURL},       {"NewROAdd1", &H::NewROAdd1},
        {"NewROAdd2", &H::NewROAdd2}, {"NewROCity", &H::NewROCity}, {"NewROZip", &H::NewROZip},
        {"ECCNo", &H::ECCNo},         {"ExRegNo", &H::ExRegNo},     {"ExRange", &H::ExRange},
        {"ExDiv", &H::ExDiv},         {"ExComm", &H::ExComm},       {"CSTNo", &H::CSTNo},
        {"SSTNo", &H::SSTNo}};
    return columns;
}

CompanyHeading ReadCompanyHeading(db::Recordset& rs) {
    CompanyHeading h;
    for (const auto& c : CompanyHeadingColumns()) h.*c.field = rs[c.column].ToString();
    return h;
}

std::string YearFileName(int newId, int oldId, const db::Connection& sys) {
    auto taken = [&](const std::string& name) {
        const fs::path file = *ResolveProgramFile(name);
        std::error_code ec;
        if (db::DatabaseExists(file) || fs::exists(SideFile(file, "-wal"), ec) ||
            fs::exists(SideFile(file, "-journal"), ec))
            return true;
        db::Recordset rs;
        rs.Open(sys, "Select OldId from OldMst where DbName = ?", {name});
        return !rs.Eof();
    };
    const std::string plain = "T" + std::to_string(newId) + std::to_string(oldId) + ".sdb";
    if (!taken(plain)) return plain;
    for (int n = 0;; ++n) {
        const std::string name = "T" + std::to_string(newId) + "_" + std::to_string(oldId) +
                                 (n ? "_" + std::to_string(n) : std::string()) + ".sdb";
        if (!taken(name)) return name;
    }
}

bool IsYearFileName(std::string_view name, int newId, int oldId) {
    const std::string head = "T" + std::to_string(newId), year = std::to_string(oldId);
    constexpr std::string_view ext = ".sdb";
    if (name.size() <= head.size() + ext.size() || !name.starts_with(head) || !name.ends_with(ext))
        return false;
    std::string_view rest = name.substr(head.size(), name.size() - head.size() - ext.size());
    if (rest == year) return true;
    // The free variants: "_" & year, then perhaps "_" & a number from 1.
    if (!rest.starts_with("_")) return false;
    rest.remove_prefix(1);
    if (!rest.starts_with(year)) return false;
    rest.remove_prefix(year.size());
    if (rest.empty()) return true;
    if (rest.size() < 2 || rest[0] != '_' || rest[1] == '0') return false;
    return rest.substr(1).find_first_not_of("0123456789") == std::string_view::npos;
}

std::optional<fs::path> YearFilePath(int newId, int oldId, std::string_view dbName) {
    const std::string name = kv::Trim(dbName);
    if (!IsYearFileName(name, newId, oldId)) return std::nullopt;
    return ResolveProgramFile(name);
}

std::optional<CreatedCompany> CreateCompany(const CompanyHeading& heading, kv::Date from, kv::Date to) {
    const std::vector<std::string> templates = ListedTemplates();
    if (templates.empty()) return std::nullopt;

    std::vector<fs::path> made;
    try {
        db::Connection sys;
        sys.Open(Ctx().strSysPath);
        db::Transaction t(sys);
        CreatedCompany co;
        co.newId = static_cast<int>(db::NextKey(sys, "NewMst", "NewId"));
        // The company starts with a blank edit/delete password, kept as a hash.
        std::string columns = "NewId", marks = "?";
        db::Params values{co.newId};
        for (const auto& c : CompanyHeadingColumns()) {
            columns += std::string(", ") + c.column;
            marks += ", ?";
            values.emplace_back(heading.*c.field);
        }
        values.emplace_back(HashPassword(""));
        sys.Execute("Insert into NewMst (" + columns +
                        ", NewCoType, NewBType, NewRes1, NewRes2, EdtDelPass) values (" + marks +
                        ", '', '', '', '', ?)",
                    values);

        co.oldId = static_cast<int>(db::NextKey(sys, "OldMst", "OldId"));
        co.yearFile = YearFileName(co.newId, co.oldId, sys);
        sys.Execute(
            "Insert into OldMst (OldId, NewId, OldFrDt, OldToDt, DbName, OldRes1) values (?, ?, ?, ?, ?, '')",
            {co.oldId, co.newId, from.DateOnly(), to.DateOnly(), co.yearFile});

        CopyCompanyFiles(CompanyCopies(templates, co.newId, co.yearFile), made);
        // The master rows are stamped before the company is registered, so a
        // failure leaves neither a company with foreign rows nor stray files.
        StampMasterRows(co.newId);
        // The bill and voucher prints find their report layouts from the start,
        // and the entry windows start as after a reset of their customisation.
        if (const auto set = ResolveProgramFile(CompanyFileName("X", co.newId)); db::DatabaseExists(*set)) {
            db::Connection cnSet;
            cnSet.Open(*set);
            db::Transaction st(cnSet);
            WriteDefaultPrintFormats(cnSet, co.newId);
            WriteMissingDocWFrmt(cnSet, co.newId);
            WriteCustomisedWindows(cnSet, co.newId);
            WriteDefaultEntryFlags(cnSet, co.newId);
            st.Commit();
        }
        t.Commit();
        return co;
    } catch (...) {
        for (const auto& p : made) db::RemoveDatabase(p);
        throw;
    }
}

bool OpenCompanyYear(int newId, int oldId, db::Connection& sys) {
    auto& c = Ctx();
    // A restore that stopped midway left old and new files mixed.
    if (db::SwapPending(c.strAppPath))
        throw db::Error(db::ErrorKind::Other,
                        std::string(kRestoreStoppedMidway) + " " + kRestoreFinishedAtStart);
    db::Recordset company;
    company.Open(sys, "Select NewRes1 from NewMst where NewId = ?", {newId}, db::Cursor::Keyset,
                 db::Lock::Optimistic);
    if (company.Eof()) return false;
    // The first two company options always exist.
    std::string res = company["NewRes1"].ToString();
    if (res.empty()) res = "0";
    if (res.size() < 2) res += "0";
    // Written once every file of the company has opened: a failed open writes nothing.
    const bool fillOptions = res != company["NewRes1"].ToString() || company["NewRes1"].IsNull();
    company.Close();

    db::Recordset year;
    year.Open(sys, "Select OldFrDt, OldToDt, DbName from OldMst where OldId = ?", {oldId},
              db::Cursor::Static);
    if (year.Eof()) throw db::Error(db::ErrorKind::Other, "The financial year no longer exists.");
    const std::string dbName = kv::Trim(year["DbName"].ToString());
    const auto trnPath = YearFilePath(newId, oldId, dbName);
    if (!trnPath)
        throw db::Error(db::ErrorKind::CannotOpen,
                        "The year's file name '" + dbName + "' is not a year file of the company.");
    db::Recordset heading;
    heading.Open(sys, "Select * from NewMst where NewId = ?", {newId}, db::Cursor::Static);
    if (heading.Eof()) return false;

    const std::string id = std::to_string(newId);
    const std::string mstPath = ProgramFile("M" + id + ".sdb"), frmtPath = ProgramFile("F" + id + ".sdb"),
                      setPath = ProgramFile("X" + id + ".sdb"), secPath = ProgramFile("S" + id + ".sdb");
    // Files made by an earlier program are brought up before any window sees them.
    const bool listsBillReports = SettingsListBillReports(setPath);
    data::UpgradeCompanyFiles({mstPath, trnPath->string(), frmtPath, setPath, secPath});
    if (!listsBillReports) {
        // A settings file that gains the bill's report list gets its default rows.
        db::Connection cnSet;
        cnSet.Open(setPath);
        WriteMissingDocWFrmt(cnSet, newId);
    }
    // New connection objects, in the fixed order: windows still holding the
    // previous company's connections keep them.
    db::Connection mst, trn, frmt, set, sec, work;
    mst.Open(mstPath);
    trn.Open(*trnPath);
    frmt.Open(frmtPath);
    set.Open(setPath);
    sec.Open(secPath);
    work.Open(c.strWorkPath);
    // Work rows are scratch, rebuilt by every run: their commits need not wait
    // for the disk (the write-ahead log keeps the file whole all the same).
    work.Execute("PRAGMA synchronous = NORMAL");
    // The year and the masters grow with every save: their statistics are
    // refreshed when the company is closed.
    db::OptimizeOnClose(mst);
    db::OptimizeOnClose(trn);
    // Every file of the year is open here and no window holds one yet.
    if (fillOptions) {
        db::Transaction t(sys);
        sys.Execute("Update NewMst set NewRes1 = ? where NewId = ?", {res, newId});
        t.Commit();
    }

    c.intNewId = static_cast<std::int16_t>(newId);
    c.intOldId = static_cast<std::int16_t>(oldId);
    c.dtYrFr = year["OldFrDt"].ToDate();
    c.dtYrTo = year["OldToDt"].ToDate();
    c.strMstPath = mstPath;
    c.strTrnPath = trnPath->string();
    c.strFrmtPath = frmtPath;
    c.strSetPath = setPath;
    c.strSecPath = secPath;
    // cnMst351 stays the same connection as cnMst: a second one would lock the first out during a save.
    c.cnMst = c.cnMst351 = mst;
    c.cnTrn = c.cnTrn2 = trn;
    c.cnFrmt = frmt;
    c.cnSet = set;
    c.cnSec = sec;
    c.cnWork = c.cnWork2 = work;
    SetCompanyInfo(heading);
    BuildNewOldCond();
    const std::string res2 = heading["NewRes2"].ToString();
    const char ch = res2.size() >= 32 ? res2[31] : ' ';
    c.intPrdByCode = static_cast<std::int16_t>(ch >= '0' && ch <= '9' ? ch - '0' : 0);
    return true;
}

void SaveCompanyHeading(db::Connection& sys, int newId, const CompanyHeading& heading) {
    std::string sets;
    db::Params values;
    for (const auto& c : CompanyHeadingColumns()) {
        sets += std::string(sets.empty() ? "" : ", ") + c.column + " = ?";
        values.emplace_back(heading.*c.field);
    }
    values.emplace_back(newId);
    db::Transaction t(sys);
    sys.Execute("Update NewMst set " + sets + ", NewCoType = '', NewBType = '' where NewId = ?", values);
    t.Commit();
}

void DeleteCompanyOrYear(db::Connection& sys, int newId, int oldId) {
    std::vector<fs::path> files;
    {
        db::Recordset rs;
        if (oldId == 0)
            rs.Open(sys, "Select OldId, DbName from OldMst where NewId = ?", {newId}, db::Cursor::Static);
        else
            rs.Open(sys, "Select OldId, DbName from OldMst where NewId = ? and OldId = ?", {newId, oldId},
                    db::Cursor::Static);
        // A stored name that is not a year file of the company could name the
        // register of every company: nothing is deleted then.
        for (; !rs.Eof(); rs.MoveNext()) {
            const std::string name = kv::Trim(rs["DbName"].ToString());
            const auto file = YearFilePath(newId, static_cast<int>(rs["OldId"].ToLong()), name);
            if (!file)
                throw db::Error(db::ErrorKind::Other,
                                "The year's file name '" + name + "' is not a year file of the company.");
            files.push_back(*file);
        }
    }
    if (oldId == 0)
        for (const auto& f : kCompanyFiles)
            if (*f.prefix) files.push_back(*ResolveProgramFile(CompanyFileName(f.prefix, newId)));

    {
        db::Transaction t(sys);
        if (oldId == 0) {
            sys.Execute("Delete from OldMst where NewId = ?", {newId});
            sys.Execute("Delete from NewMst where NewId = ?", {newId});
        } else {
            sys.Execute("Delete from OldMst where NewId = ? and OldId = ?", {newId, oldId});
        }
        t.Commit();
    }
    // Nothing of the company may stay open on a name a later company takes.
    for (db::Connection* cn : CompanyConnections()) {
        if (!cn->IsOpen()) continue;
        for (const auto& file : files) {
            if (db::SameDatabase(cn->Path(), file)) {
                cn->Close();
                break;
            }
        }
    }
    for (const auto& file : files) RemoveDatabaseFile(file);
}

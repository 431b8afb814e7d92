#include "data/Upgrade.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <map>
#include <optional>
#include <stdexcept>

#include "data/DeliveredList.h"
#include "platform/base/Text.h"
#include "platform/db/Connection.h"
#include "platform/db/Files.h"
#include "platform/db/Keys.h"
#include "platform/db/Recordset.h"
#include "platform/db/Schema.h"
#include "platform/db/Statistics.h"

namespace fs = std::filesystem;

namespace data {
namespace {

// ---- layouts ---------------------------------------------------------------

struct ColumnLayout {
    std::string name, type;
    std::optional<std::string> dflt;
    bool notNull = false;
    int pk = 0;
};

struct TableLayout {
    std::string name, sql;
    std::vector<ColumnLayout> columns;
    std::vector<std::pair<std::string, std::string>> indexes;  // name, statement
};

std::string Quote(std::string_view name) { return "\"" + std::string(name) + "\""; }

std::vector<ColumnLayout> ColumnsOf(const db::Connection& cn, const std::string& table) {
    std::vector<ColumnLayout> columns;
    for (db::ColumnInfo& c : db::TableColumns(cn, table))
        columns.push_back(
            {std::move(c.name), kv::ToUpper(c.type), std::move(c.dflt), c.notNull, c.keyPosition});
    return columns;
}

// The indexes the file's own statements made; those of UNIQUE come with the table.
std::vector<std::pair<std::string, std::string>> IndexesOf(const db::Connection& cn,
                                                           const std::string& table) {
    std::vector<std::pair<std::string, std::string>> indexes;
    for (const db::IndexInfo& i : db::IndexesOf(cn, table))
        if (!i.statement.empty()) indexes.emplace_back(i.name, i.statement);
    return indexes;
}

using db::TableExists;

bool SameColumn(const ColumnLayout& a, const ColumnLayout& b) {
    return kv::IEquals(a.name, b.name) && a.type == b.type && a.dflt == b.dflt && a.notNull == b.notNull &&
           a.pk == b.pk;
}

void RemoveScratch(const fs::path& folder) {
    db::RemoveFolderDatabases(folder);
    std::error_code ec;
    fs::remove_all(folder, ec);
}

// While one lives, the scratch files of the delivered scripts are made once and
// kept for every step that reads them: a script made anew for each step cost an
// upgrade a whole file's tables each time. The outermost one removes them.
class ScratchScripts {
public:
    ScratchScripts() : owner_(!active_) {
        if (owner_) active_ = this;
    }
    ~ScratchScripts() {
        if (!owner_) return;
        active_ = nullptr;
        for (const auto& [name, folder] : folders_) {
            try {
                RemoveScratch(folder);
            } catch (const std::exception&) {
                // A scratch file left behind holds nothing of the company's.
            }
        }
    }
    ScratchScripts(const ScratchScripts&) = delete;
    ScratchScripts& operator=(const ScratchScripts&) = delete;

    // The folder that holds the script's file, made now unless one is kept.
    static const fs::path* Kept(std::string_view deliveredFile) {
        if (!active_) return nullptr;
        const auto it = active_->folders_.find(deliveredFile);
        return it == active_->folders_.end() ? nullptr : &it->second;
    }
    // True when the folder is kept for the run, to be removed at its end.
    static bool Keep(std::string_view deliveredFile, const fs::path& folder) {
        if (!active_) return false;
        active_->folders_.emplace(std::string(deliveredFile), folder);
        return true;
    }

private:
    static inline thread_local ScratchScripts* active_ = nullptr;
    bool owner_;
    std::map<std::string, fs::path, std::less<>> folders_;
};

// Runs the delivered script into a scratch file of a private folder and hands
// a connection to it to read.
template <class Read>
void ReadScriptFile(std::string_view deliveredFile, Read read) {
    const DeliveredFile* script = FindDeliveredFile(deliveredFile);
    if (!script) throw std::logic_error("no delivered file " + std::string(deliveredFile));
    if (const fs::path* kept = ScratchScripts::Kept(deliveredFile)) {
        db::Connection cn;
        cn.Open(*kept / script->name);
        read(cn);
        return;
    }
    std::string pattern = (fs::temp_directory_path() / "kestravon-layout-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        throw db::Error(db::ErrorKind::CannotOpen, "Cannot make a scratch folder in " + pattern);
    const fs::path folder = pattern;
    try {
        const fs::path file = folder / script->name;
        db::CreateDatabase(file, script->sql, script->version);
        const bool kept = ScratchScripts::Keep(deliveredFile, folder);
        db::Connection cn;
        cn.Open(file);
        read(cn);
        if (kept) return;
    } catch (...) {
        if (!ScratchScripts::Kept(deliveredFile)) RemoveScratch(folder);
        throw;
    }
    RemoveScratch(folder);
}

// The tables of a delivered script as the program holds it, read once.
const std::vector<TableLayout>& ScriptTables(std::string_view deliveredFile) {
    static std::map<std::string, std::vector<TableLayout>, std::less<>> cache;
    if (auto it = cache.find(deliveredFile); it != cache.end()) return it->second;
    std::vector<TableLayout> tables;
    ReadScriptFile(deliveredFile, [&](const db::Connection& cn) {
        for (const std::string& name : db::TableNames(cn))
            tables.push_back({name, db::TableStatement(cn, name), {}, {}});
        for (auto& t : tables) {
            t.columns = ColumnsOf(cn, t.name);
            t.indexes = IndexesOf(cn, t.name);
        }
    });
    return cache.emplace(std::string(deliveredFile), std::move(tables)).first->second;
}

std::string KeyColumnOf(const db::Connection& cn, const std::string& table);

// Copies the script's rows of a table; with a key column, only the rows whose
// key the file lacks.
void CopyScriptRows(db::Connection& cn, std::string_view deliveredFile, const std::string& table,
                    const std::string& key = {}) {
    ReadScriptFile(deliveredFile, [&](const db::Connection& script) {
        db::Recordset rs;
        // By the key where the table has one; a plain scan of the fresh file reads
        // the rows as the script wrote them otherwise.
        const std::string order = KeyColumnOf(script, table);
        rs.Open(script, "SELECT * FROM " + Quote(table) + (order.empty() ? "" : " ORDER BY " + Quote(order)));
        std::string columns, marks;
        for (int i = 0; i < rs.FieldCount(); ++i) {
            columns += (i ? ", " : "") + Quote(rs.FieldName(i));
            marks += i ? ", ?" : "?";
        }
        for (; !rs.Eof(); rs.MoveNext()) {
            if (!key.empty()) {
                db::Recordset there;
                there.Open(cn, "SELECT 1 FROM " + Quote(table) + " WHERE " + Quote(key) + " = ?",
                           {rs[key].value()});
                if (!there.Eof()) continue;
            }
            db::Params values;
            for (int i = 0; i < rs.FieldCount(); ++i) values.push_back(rs.Get(i));
            cn.Execute("INSERT INTO " + Quote(table) + " (" + columns + ") VALUES (" + marks + ")", values);
        }
    });
}

// Copies the rows the script delivers in a table into the file's table when
// that holds none, so a second run adds nothing.
void AddScriptRows(db::Connection& cn, std::string_view deliveredFile, const std::string& table) {
    db::Recordset have;
    have.Open(cn, "SELECT COUNT(*) FROM " + Quote(table));
    if (have[0].ToLong() > 0) return;
    CopyScriptRows(cn, deliveredFile, table);
}

// Gives a table of the file the script's layout: its columns in the script's
// order with their types and defaults, and the script's indexes. The rows keep
// their values; a column the script adds takes its default. A column the
// program does not know would be lost, so such a table is refused.
void TakeScriptLayout(db::Connection& cn, const TableLayout& t) {
    const auto have = ColumnsOf(cn, t.name);
    const bool sameColumns =
        std::equal(have.begin(), have.end(), t.columns.begin(), t.columns.end(), SameColumn);
    if (sameColumns && IndexesOf(cn, t.name) == t.indexes) return;

    for (const auto& c : have) {
        const bool known = std::any_of(t.columns.begin(), t.columns.end(),
                                       [&](const ColumnLayout& s) { return kv::IEquals(s.name, c.name); });
        if (!known)
            throw db::Error(db::ErrorKind::Other, "the table " + t.name + " holds the column " + c.name +
                                                      ", which this program does not know");
    }
    std::string common;
    for (const auto& s : t.columns) {
        const bool kept = std::any_of(have.begin(), have.end(),
                                      [&](const ColumnLayout& c) { return kv::IEquals(s.name, c.name); });
        if (kept) common += (common.empty() ? "" : ", ") + Quote(s.name);
    }
    // A rename carries the triggers that name the table over to the old copy,
    // and the drop takes them: they are set aside and made again after.
    // The copy of the rows below writes nothing through them either.
    const auto triggers = db::TriggersOf(cn);
    for (const auto& trigger : triggers) cn.Execute("DROP TRIGGER " + Quote(trigger.name));
    const std::string old = "kv_old_" + t.name;
    cn.Execute("ALTER TABLE " + Quote(t.name) + " RENAME TO " + Quote(old));
    cn.Execute(t.sql);
    cn.Execute("INSERT INTO " + Quote(t.name) + " (" + common + ") SELECT " + common + " FROM " + Quote(old));
    cn.Execute("DROP TABLE " + Quote(old));
    for (const auto& index : t.indexes) cn.Execute(index.second);
    for (const auto& trigger : triggers) cn.Execute(trigger.statement);
}

// ---- steps -----------------------------------------------------------------

bool TableHasMark(const db::Connection& cn, const std::string& table) {
    db::Recordset rs;
    rs.Open(cn, "SELECT COUNT(*) FROM KeyMarks WHERE TblName = ?", {table});
    return rs[0].ToLong() > 0;
}

void CreateKeyMarks(db::Connection& cn, std::string_view) {
    cn.Execute(
        "CREATE TABLE IF NOT EXISTS KeyMarks (TblName TEXT NOT NULL UNIQUE COLLATE NOCASE, "
        "LastId INTEGER NOT NULL DEFAULT 0)");
}

// The key column of a table: its first column when that is a whole number that
// must be given and is unique, as every delivered key is; "" otherwise.
std::string KeyColumnOf(const db::Connection& cn, const std::string& table) {
    const auto columns = ColumnsOf(cn, table);
    if (columns.empty()) return {};
    const ColumnLayout& first = columns.front();
    if (first.type.find("INT") == std::string::npos) return {};
    if (first.pk == 1) return first.name;
    if (!first.notNull) return {};
    return db::UniqueOn(cn, table, first.name) ? first.name : std::string();
}

// The marks start at each table's highest key, so a key the file held before
// the marks is not given again once its row is deleted.
void CreateSeededKeyMarks(db::Connection& cn, std::string_view deliveredFile) {
    CreateKeyMarks(cn, deliveredFile);
    for (const std::string& table : db::TableNames(cn)) {
        if (kv::IEquals(table, "KeyMarks")) continue;
        const std::string key = KeyColumnOf(cn, table);
        if (key.empty()) continue;
        db::Recordset high;
        high.Open(cn, "SELECT MAX(" + Quote(key) + ") FROM " + Quote(table));
        const long highest = high[0].IsNull() ? 0 : static_cast<long>(high[0].ToLong());
        high.Close();
        if (highest <= 0) continue;
        if (cn.Execute("UPDATE KeyMarks SET LastId = ? WHERE TblName = ? AND LastId < ?",
                       {highest, table, highest}) == 0 &&
            !TableHasMark(cn, table))
            cn.Execute("INSERT INTO KeyMarks (TblName, LastId) VALUES (?, ?)", {table, highest});
    }
}

// Every table the file holds takes the layout its script gives it. Tables the
// file lacks are left to the steps that bring them.
void TablesAsTheScriptHasThem(db::Connection& cn, std::string_view deliveredFile) {
    for (const auto& t : ScriptTables(deliveredFile))
        if (TableExists(cn, t.name)) TakeScriptLayout(cn, t);
}

// Creates the named tables of the script that the file lacks, with their
// indexes; one the file holds takes the script's layout.
void AddScriptTables(db::Connection& cn, std::string_view deliveredFile,
                     std::initializer_list<std::string_view> names) {
    for (const std::string_view name : names) {
        const auto& tables = ScriptTables(deliveredFile);
        const auto t = std::find_if(tables.begin(), tables.end(),
                                    [&](const TableLayout& l) { return kv::IEquals(l.name, name); });
        if (t == tables.end()) throw std::logic_error("the script has no table " + std::string(name));
        if (TableExists(cn, t->name)) {
            TakeScriptLayout(cn, *t);
            continue;
        }
        cn.Execute(t->sql);
        for (const auto& index : t->indexes) cn.Execute(index.second);
    }
}

void AddPreferenceTables(db::Connection& cn, std::string_view deliveredFile) {
    AddScriptTables(cn, deliveredFile,
                    {"SysSet", "PrintSet", "RptHead", "DocSet", "LinkStepSN", "WTRateDocSet"});
}

void AddDocValid(db::Connection& cn, std::string_view deliveredFile) {
    AddScriptTables(cn, deliveredFile, {"DocValid"});
}

void AddPrnFrmt(db::Connection& cn, std::string_view deliveredFile) {
    AddScriptTables(cn, deliveredFile, {"PrnFrmt"});
}

void AddFormCustomisation(db::Connection& cn, std::string_view deliveredFile) {
    AddScriptTables(cn, deliveredFile, {"FormDef1", "FormDef2", "EntFrmDef", "FormSet"});
    AddScriptRows(cn, deliveredFile, "FormDef2");
}

// The script's indexes of a table: one the file lacks is made, one it holds
// over other columns is made again. The rows stay where they are.
void AddScriptIndexes(db::Connection& cn, std::string_view deliveredFile, std::string_view table) {
    for (const auto& t : ScriptTables(deliveredFile)) {
        if (!kv::IEquals(t.name, table) || !TableExists(cn, t.name)) continue;
        const auto have = IndexesOf(cn, t.name);
        for (const auto& [name, sql] : t.indexes) {
            const auto it = std::find_if(have.begin(), have.end(),
                                         [&](const auto& h) { return kv::IEquals(h.first, name); });
            if (it != have.end() && it->second == sql) continue;
            if (it != have.end()) cn.Execute("DROP INDEX " + Quote(it->first));
            cn.Execute(sql);
        }
    }
}

void AddStockLookupIndexes(db::Connection& cn, std::string_view deliveredFile) {
    for (const char* table : {"SP", "SPDet", "SF2", "WTRate"}) AddScriptIndexes(cn, deliveredFile, table);
}

// The columns the script's document header has and the file's lacks.
void AddSPColumns(db::Connection& cn, std::string_view deliveredFile) {
    AddScriptTables(cn, deliveredFile, {"SP"});
}

void AddSaveLookupIndexes(db::Connection& cn, std::string_view deliveredFile) {
    for (const char* table : {"SP", "AgA1", "AgA2", "LnkNew1", "LnkTrn1", "LnkTrn2"})
        AddScriptIndexes(cn, deliveredFile, table);
}

void AddBalanceIndexes(db::Connection& cn, std::string_view deliveredFile) {
    for (const char* table : {"File1", "File2"}) AddScriptIndexes(cn, deliveredFile, table);
}

// The script's triggers of a table: one the file lacks is made, one it holds
// with another statement is made again.
void AddScriptTriggers(db::Connection& cn, std::string_view deliveredFile, std::string_view table) {
    std::vector<db::TriggerInfo> triggers;
    ReadScriptFile(deliveredFile,
                   [&](const db::Connection& script) { triggers = db::TriggersOf(script, table); });
    const auto have = db::TriggersOf(cn);
    for (const auto& t : triggers) {
        const auto it = std::find_if(have.begin(), have.end(),
                                     [&](const db::TriggerInfo& h) { return kv::IEquals(h.name, t.name); });
        if (it != have.end() && it->statement == t.statement) continue;
        cn.Execute("DROP TRIGGER IF EXISTS " + Quote(t.name));
        cn.Execute(t.statement);
    }
}

// Each product's stock moved by kind, month and day, filled from the stock
// lines the file holds; the triggers keep it from then on.
void AddStockSums(db::Connection& cn, std::string_view deliveredFile) {
    AddScriptTables(cn, deliveredFile, {"StkSum"});
    for (const char* table : {"SF1", "SF2"}) AddScriptTriggers(cn, deliveredFile, table);
    cn.Execute("DELETE FROM StkSum");
    // The days from the lines, then the months from the days: the lines are
    // sorted once.
    cn.Execute(
        "INSERT INTO StkSum (NewID, OldId, PrdId, Lvl, Span, DocId, Qty) "
        "SELECT SF1.NewID, SF1.OldId, SF2.PrdId, 2, substr(SF1.DocDate, 1, 10), SF1.DocId, "
        "SUM(COALESCE(SF2.Qty, 0)) FROM SF2 INNER JOIN SF1 ON SF1.SF1Id = SF2.SF1Id "
        "WHERE SF2.PrdId IS NOT NULL AND SF1.NewID IS NOT NULL AND SF1.OldId IS NOT NULL AND SF1.DocId IS "
        "NOT NULL AND SF1.DocDate IS NOT NULL "
        "GROUP BY SF1.NewID, SF1.OldId, SF2.PrdId, substr(SF1.DocDate, 1, 10), SF1.DocId");
    cn.Execute(
        "INSERT INTO StkSum (NewID, OldId, PrdId, Lvl, Span, DocId, Qty) "
        "SELECT NewID, OldId, PrdId, 1, substr(Span, 1, 7), DocId, SUM(Qty) FROM StkSum WHERE Lvl = 2 "
        "GROUP BY NewID, OldId, PrdId, substr(Span, 1, 7), DocId");
}

// The headers' triggers sum a document's lines by product, so a statement
// changes each sums row once; every trigger names the sums row it adds to and
// compares old and new values in the standard form.
void RenewStockSumTriggers(db::Connection& cn, std::string_view deliveredFile) {
    for (const char* table : {"SF1", "SF2"}) AddScriptTriggers(cn, deliveredFile, table);
}

void AddPartyStockSecondUnit(db::Connection& cn, std::string_view deliveredFile) {
    AddScriptTables(cn, deliveredFile, {"OpStkPrty"});
}

void AddOrderAmendments(db::Connection& cn, std::string_view deliveredFile) {
    AddScriptTables(cn, deliveredFile, {"SPOA", "SPOAD"});
}

void AddRateLookupIndexes(db::Connection& cn, std::string_view deliveredFile) {
    AddScriptIndexes(cn, deliveredFile, "PrtyWRate");
}

void AddHundiTables(db::Connection& cn, std::string_view deliveredFile) {
    AddScriptTables(cn, deliveredFile, {"Hundi1", "Hundi2"});
}

void AddDutyPaidRegister(db::Connection& cn, std::string_view deliveredFile) {
    AddScriptTables(cn, deliveredFile, {"PrdEnt", "PrdEntDet", "RGAgnst", "RGAgnstD"});
}

// The tax reports' switches: a file without a switched row gets one with every
// column shown; a row from before the later switches shows the six that
// replaced columns it had, and the rest of the added switches stay off.
void AddTaxDetails(db::Connection& cn, std::string_view deliveredFile) {
    static const char* const kShownWhenAdded[] = {"BillNoNew", "Vat5Bas", "Vat5Val",
                                                  "LSTNo",     "CSTNo",   "BillDate"};
    std::vector<std::string> added;
    if (TableExists(cn, "TaxDetails")) {
        const auto have = ColumnsOf(cn, "TaxDetails");
        for (const char* column : kShownWhenAdded)
            if (std::none_of(have.begin(), have.end(),
                             [&](const ColumnLayout& c) { return kv::IEquals(c.name, column); }))
                added.push_back(column);
    }
    AddScriptTables(cn, deliveredFile, {"TaxDetails"});
    db::Recordset have;
    have.Open(cn, "SELECT COUNT(DocDate) FROM TaxDetails");
    const bool none = have[0].ToLong() == 0;
    have.Close();
    if (none) {
        std::string names, ones;
        for (const auto& c : ColumnsOf(cn, "TaxDetails")) {
            names += (names.empty() ? "" : ", ") + Quote(c.name);
            ones += ones.empty() ? "1" : ", 1";
        }
        cn.Execute("INSERT INTO TaxDetails (" + names + ") VALUES (" + ones + ")");
        return;
    }
    for (const std::string& column : added) cn.Execute("UPDATE TaxDetails SET " + Quote(column) + " = 1");
}

void AddTextPrintMargins(db::Connection& cn, std::string_view deliveredFile) {
    AddScriptTables(cn, deliveredFile, {"Frmt1"});
}

void AddStockValues(db::Connection& cn, std::string_view deliveredFile) {
    AddScriptTables(cn, deliveredFile, {"StkSet"});
}

void AddPresetNarrations(db::Connection& cn, std::string_view deliveredFile) {
    AddScriptTables(cn, deliveredFile, {"NarrSet"});
}

void AddDispatchSeries(db::Connection& cn, std::string_view deliveredFile) {
    AddScriptTables(cn, deliveredFile, {"GDNSr"});
}

void AddExGood(db::Connection& cn, std::string_view deliveredFile) {
    AddScriptTables(cn, deliveredFile, {"ExGood"});
}

void AddPrtyWEx(db::Connection& cn, std::string_view deliveredFile) {
    AddScriptTables(cn, deliveredFile, {"PrtyWEx"});
}

void AddNoteMst(db::Connection& cn, std::string_view deliveredFile) {
    AddScriptTables(cn, deliveredFile, {"NoteMst"});
    AddScriptRows(cn, deliveredFile, "NoteMst");
}

// The sales bill's extra fields, into a master that has none: under the file's
// company, as its delivered account 1 carries it (0 in a template). A master
// that holds fields already gets the missing ones from the database update.
void AddSalesBillFields(db::Connection& cn, std::string_view deliveredFile) {
    {
        db::Recordset have;
        have.Open(cn, "SELECT COUNT(*) FROM SpFldMst");
        if (have[0].ToLong() > 0) return;
    }
    CopyScriptRows(cn, deliveredFile, "SpFldMst");
    cn.Execute("UPDATE SpFldMst SET SpFldNewId = coalesce((SELECT NewId FROM ActMst WHERE ActId = 1), 0)");
}

void AddDocWFrmt(db::Connection& cn, std::string_view deliveredFile) {
    AddScriptTables(cn, deliveredFile, {"DocWFrmt"});
}

void AddReportPrintSettings(db::Connection& cn, std::string_view deliveredFile) {
    AddScriptTables(cn, deliveredFile, {"RptPrnSet"});
}

void AddSupplierCodes(db::Connection& cn, std::string_view deliveredFile) {
    AddScriptTables(cn, deliveredFile, {"TSupCode"});
}

void AddEnvelopeAndLabelSettings(db::Connection& cn, std::string_view deliveredFile) {
    AddScriptTables(cn, deliveredFile, {"EnvlopSet", "LabelSet"});
}

void AddLabelRows(db::Connection& cn, std::string_view deliveredFile) {
    AddScriptTables(cn, deliveredFile, {"TblPrintLbl"});
}

void AddBankInfoTables(db::Connection& cn, std::string_view deliveredFile) {
    AddScriptTables(cn, deliveredFile, {"BOCI", "BankSet"});
}

void AddAutoIssueDefinitions(db::Connection& cn, std::string_view deliveredFile) {
    AddScriptTables(cn, deliveredFile, {"AutoIsue1", "AutoIsue2"});
}

void AddAmendmentTermsAndVoucherFields(db::Connection& cn, std::string_view deliveredFile) {
    AddScriptTables(cn, deliveredFile, {"SPOATerm", "File1FldDet"});
}

void AddVoucherFieldDefinitions(db::Connection& cn, std::string_view deliveredFile) {
    AddScriptTables(cn, deliveredFile, {"File1FldMst"});
}

void AddPlaceMasters(db::Connection& cn, std::string_view deliveredFile) {
    AddScriptTables(cn, deliveredFile,
                    {"CountryMst", "StateMst", "CityMst", "LocMst", "StoreMst", "GdnMst", "CngeeCat",
                     "NatRmvMst", "CostMst"});
}

void AddSalesSideTables(db::Connection& cn, std::string_view deliveredFile) {
    AddScriptTables(cn, deliveredFile, {"SPPrdDet", "SPBOCI"});
}

// The scratch rows are keyed, and a work file made from the script before it
// held KeyMarks has none.
void AddDocumentScratch(db::Connection& cn, std::string_view deliveredFile) {
    CreateKeyMarks(cn, deliveredFile);
    AddScriptTables(cn, deliveredFile, {"SPFldDet", "SPPrdDet"});
}

void AddCommissionEntries(db::Connection& cn, std::string_view deliveredFile) {
    AddScriptTables(cn, deliveredFile, {"CommEnt"});
    AddScriptIndexes(cn, deliveredFile, "AgA2");
}

void AddExciseSerialIndex(db::Connection& cn, std::string_view deliveredFile) {
    AddScriptIndexes(cn, deliveredFile, "Ex1");
}

void AddOwnItemIndex(db::Connection& cn, std::string_view deliveredFile) {
    AddScriptIndexes(cn, deliveredFile, "AgA1");
}

void AddBillWiseWorkTables(db::Connection& cn, std::string_view deliveredFile) {
    AddScriptTables(cn, deliveredFile, {"TmpBW", "RemLet", "BWAdjR"});
}

void AddAverageRateReplay(db::Connection& cn, std::string_view deliveredFile) {
    AddScriptTables(cn, deliveredFile, {"WTRateTmp"});
}

void AddStockMovementRuns(db::Connection& cn, std::string_view deliveredFile) {
    AddScriptTables(cn, deliveredFile, {"StkMnt"});
}

void AddLedgerRuns(db::Connection& cn, std::string_view deliveredFile) {
    AddScriptTables(cn, deliveredFile, {"ActLedg"});
}

void AddStockLedgerRuns(db::Connection& cn, std::string_view deliveredFile) {
    AddScriptTables(cn, deliveredFile, {"StkLdgr", "StkMntDtPrd", "StkPos"});
}

void AddBalanceRuns(db::Connection& cn, std::string_view deliveredFile) {
    AddScriptTables(cn, deliveredFile, {"TBStd"});
}

void AddStatementRuns(db::Connection& cn, std::string_view deliveredFile) {
    AddScriptTables(cn, deliveredFile, {"PLStd", "PLStdDiff"});
}

void AddPartnerCapitals(db::Connection& cn, std::string_view deliveredFile) {
    AddScriptTables(cn, deliveredFile, {"StkSet1"});
}

void AddValuationRuns(db::Connection& cn, std::string_view deliveredFile) {
    AddScriptTables(cn, deliveredFile, {"TempTbl1"});
}

void AddReconciliationRuns(db::Connection& cn, std::string_view deliveredFile) {
    AddScriptTables(cn, deliveredFile, {"MR1", "MR2"});
}

void AddDailyStockRuns(db::Connection& cn, std::string_view deliveredFile) {
    AddScriptTables(cn, deliveredFile, {"TmpDStock"});
}

void AddProductionReportRuns(db::Connection& cn, std::string_view deliveredFile) {
    AddScriptTables(cn, deliveredFile, {"Prdn1", "Prdn2", "TmpPrdVar", "Cons"});
}

void AddRequirementRuns(db::Connection& cn, std::string_view deliveredFile) {
    AddScriptTables(cn, deliveredFile, {"TrnDet2"});
}

void AddPrintFormatList(db::Connection& cn, std::string_view deliveredFile) {
    AddScriptTables(cn, deliveredFile, {"FrmtList"});
    AddScriptRows(cn, deliveredFile, "FrmtList");
}

void AddSPDetQty(db::Connection& cn, std::string_view deliveredFile) {
    AddScriptTables(cn, deliveredFile, {"SPDetQty"});
}

void AddER1(db::Connection& cn, std::string_view deliveredFile) {
    AddScriptTables(cn, deliveredFile, {"ER1"});
}

void AddExciseReportRuns(db::Connection& cn, std::string_view deliveredFile) {
    AddScriptTables(cn, deliveredFile, {"TempExLedger", "TPLA", "tempEx"});
}

void AddBillReportLayouts(db::Connection& cn, std::string_view deliveredFile) {
    CopyScriptRows(cn, deliveredFile, "FrmtList", "FrmtListId");
}

void AddPrintedDocuments(db::Connection& cn, std::string_view deliveredFile) {
    CopyScriptRows(cn, deliveredFile, "FormList", "FormListId");
}

// Each printed document's class, and the orders' own layouts.
void AddPrintFormatClasses(db::Connection& cn, std::string_view deliveredFile) {
    AddScriptTables(cn, deliveredFile, {"FormList", "FrmtList"});
    ReadScriptFile(deliveredFile, [&](const db::Connection& script) {
        db::Recordset rs;
        rs.Open(
            script,
            "SELECT FormListId, DocId, ERPDocType FROM FormList WHERE ERPDocType <> '' ORDER BY FormListId");
        for (; !rs.Eof(); rs.MoveNext())
            cn.Execute("UPDATE FormList SET ERPDocType = ? WHERE FormListId = ? AND DocId = ?",
                       {rs.Get(2), rs.Get(0), rs.Get(1)});
    });
    CopyScriptRows(cn, deliveredFile, "FrmtList", "FrmtListId");
}

// The order kinds' print formats were shared with the bills of the same
// numbers; each order kind gets its own copy, so both print as before.
void SplitOrderPrintFormats(db::Connection& cn, std::string_view) {
    struct Row {
        db::Value newId, oldId, docId;
        std::vector<db::Value> rest;
    };
    std::vector<Row> shared;
    db::Recordset rs;
    rs.Open(cn,
            "SELECT NewID, OldId, DocId, FrmtName, FrmtListId, FormListId, RptHdng FROM PrnFrmt "
            "WHERE DocId IN (1, 2, 5) AND trim(ERPDocType) IN ('', '1') ORDER BY PrnFrmtId");
    for (; !rs.Eof(); rs.MoveNext())
        shared.push_back({rs.Get(0), rs.Get(1), rs.Get(2), {rs.Get(3), rs.Get(4), rs.Get(5), rs.Get(6)}});
    rs.Close();
    for (const Row& r : shared) {
        db::Recordset there;
        there.Open(
            cn,
            "SELECT 1 FROM PrnFrmt WHERE NewID = ? AND OldId = ? AND DocId = ? AND trim(ERPDocType) = '2'",
            {r.newId, r.oldId, r.docId});
        if (!there.Eof()) continue;
        there.Close();
        cn.Execute(
            "INSERT INTO PrnFrmt (PrnFrmtId, NewID, OldId, DocId, ERPDocType, FrmtName, FrmtListId, "
            "FormListId, "
            "RptHdng) VALUES (?, ?, ?, ?, '2', ?, ?, ?, ?)",
            {db::NextKey(cn, "PrnFrmt", "PrnFrmtId"), r.newId, r.oldId, r.docId, r.rest[0], r.rest[1],
             r.rest[2], r.rest[3]});
    }
}

// The kinds the script has and the file lacks, by kind and class of table.
void AddMissingKinds(db::Connection& cn, std::string_view deliveredFile) {
    ReadScriptFile(deliveredFile, [&](const db::Connection& script) {
        db::Recordset rs;
        rs.Open(script,
                "SELECT DocId, ERPDocType, DocName, ERPMdlName, DocType, DocStkType, MdlId FROM DocIdDef "
                "ORDER BY DocId, ERPDocType");
        for (; !rs.Eof(); rs.MoveNext()) {
            db::Recordset there;
            there.Open(cn, "SELECT 1 FROM DocIdDef WHERE DocId = ? AND ERPDocType = ?",
                       {rs.Get(0), rs.Get(1)});
            if (!there.Eof()) continue;
            cn.Execute(
                "INSERT INTO DocIdDef (DocId, ERPDocType, DocName, ERPMdlName, DocType, DocStkType, MdlId) "
                "VALUES (?, ?, ?, ?, ?, ?, ?)",
                {rs.Get(0), rs.Get(1), rs.Get(2), rs.Get(3), rs.Get(4), rs.Get(5), rs.Get(6)});
        }
    });
}

void AddRegisterRuns(db::Connection& cn, std::string_view deliveredFile) {
    AddScriptTables(cn, deliveredFile, {"JVTempReg", "DayBook"});
}

void AddReverseTaxRuns(db::Connection& cn, std::string_view deliveredFile) {
    AddScriptTables(cn, deliveredFile, {"TempTax"});
}

void AddLinkReportRuns(db::Connection& cn, std::string_view deliveredFile) {
    AddScriptTables(cn, deliveredFile, {"TrnTmp", "TrnDetTmp", "TrnTemN", "TrnDetTemN"});
}

constexpr std::string_view kKeyMarks = "key marks: the highest key each table has given";
constexpr std::string_view kDefaults =
    "numbers default to 0 and texts to empty; the columns later windows read and write";

UpgradeStep KeyMarksStep(int number) { return {number, kKeyMarks, CreateSeededKeyMarks}; }
UpgradeStep DefaultsStep(int number) { return {number, kDefaults, TablesAsTheScriptHasThem}; }

std::string FileName(const fs::path& file) { return file.filename().string(); }

void RefuseNewer(const fs::path& file, int layout, const StepList& list) {
    if (layout <= list.Last()) return;
    throw db::Error(db::ErrorKind::Other, "The file '" + FileName(file) +
                                              "' was made by a later version of the program (layout " +
                                              std::to_string(layout) + "; this program knows layouts up to " +
                                              std::to_string(list.Last()) + "). It has been left as it is.");
}

// The names of the tables a delivered script makes, read from its statements.
const std::vector<std::string>& ScriptTableNames(std::string_view deliveredFile) {
    static std::map<std::string, std::vector<std::string>, std::less<>> cache;
    if (auto it = cache.find(deliveredFile); it != cache.end()) return it->second;
    const DeliveredFile* script = FindDeliveredFile(deliveredFile);
    if (!script) throw std::logic_error("no delivered file " + std::string(deliveredFile));
    std::vector<std::string> names;
    constexpr std::string_view kCreate = "CREATE TABLE ";
    for (std::size_t at = script->sql.find(kCreate); at != std::string_view::npos;
         at = script->sql.find(kCreate, at + 1)) {
        if (at > 0 && script->sql[at - 1] != '\n') continue;  // only statements that start a line
        std::size_t begin = at + kCreate.size();
        std::size_t end = begin;
        while (end < script->sql.size() &&
               (std::isalnum(static_cast<unsigned char>(script->sql[end])) || script->sql[end] == '_'))
            ++end;
        if (end > begin) names.emplace_back(script->sql.substr(begin, end - begin));
    }
    return cache.emplace(std::string(deliveredFile), std::move(names)).first->second;
}

// A company file must hold every table of its script once its missing steps
// have run; an empty file or one that lost a table is no company file, and
// would open only to fail at the first save. The steps are tried in a
// transaction that is always rolled back, so a refused file is left as it was.
void RefuseIncomplete(const fs::path& file, std::string_view deliveredFile) {
    std::error_code ec;
    if (fs::file_size(file, ec) == 0 && !ec)
        throw db::Error(db::ErrorKind::CannotOpen,
                        "The file '" + FileName(file) + "' is empty. It has been left as it is.");
    const StepList& list = StepsOf(deliveredFile);
    db::Connection cn;
    cn.Open(file);
    const int layout = FileLayout(cn);
    RefuseNewer(file, layout, list);
    std::string missing;
    const ScratchScripts scratch;
    cn.BeginTrans();
    try {
        for (const auto& step : list.steps)
            if (step.number > layout) step.apply(cn, deliveredFile);
        // The file's tables read once: on the server a question per table
        // costs every opening of a company a round trip for each.
        const std::vector<std::string> held = db::TableNames(cn);
        for (const std::string& table : ScriptTableNames(deliveredFile))
            if (std::none_of(held.begin(), held.end(),
                             [&](const std::string& h) { return kv::IEquals(h, table); })) {
                missing = table;
                break;
            }
    } catch (const std::exception& e) {
        cn.RollbackTrans();
        const auto* d = dynamic_cast<const db::Error*>(&e);
        throw db::Error(d ? d->kind() : db::ErrorKind::Other,
                        "The file '" + FileName(file) + "' could not be brought up to date: " +
                            (d ? d->description() : e.what()) + " It has been left as it is.");
    }
    cn.RollbackTrans();
    if (!missing.empty())
        throw db::Error(db::ErrorKind::CannotOpen, "The file '" + FileName(file) + "' has no table " +
                                                       missing +
                                                       ": it is damaged or not a file of this company. It "
                                                       "has been left as it is.");
}

}  // namespace

const std::vector<StepList>& StepLists() {
    // Each list goes on from the stamp its script had before its first step.
    static const std::vector<StepList> lists = {
        {"ZQDATF.MDB",
         "year",
         3,
         {KeyMarksStep(4),
          DefaultsStep(5),
          {6, "indexes of the stock, valuation and average rate lookups", AddStockLookupIndexes},
          {7, "Hundi1 and Hundi2: hundis and the sales bills they hold", AddHundiTables},
          {8, "line detail texts and bank information of the sales documents", AddSalesSideTables},

          {9, "CommEnt: commission entries; adjustments found by their document", AddCommissionEntries},
          {10, "the excise register's next serial number of a document kind", AddExciseSerialIndex},
          {11, "indexes of the bill-number, offer, drawing and pending-bill lookups of a save",
           AddSaveLookupIndexes},
          {12, "SP: the purchase invoice's surcharge on its footer tax", AddSPColumns},
          {13, "indexes that hold an account's postings for its balance", AddBalanceIndexes},
          {14, "OpStkPrty: the second quantity and unit of a party's opening stock", AddPartyStockSecondUnit},
          {15, "SPOA and SPOAD: order amendments", AddOrderAmendments},
          {16, "index that joins voucher lines to their headers' year and date", AddBalanceIndexes},
          {17, "PrdEnt and PrdEntDet: the register of duty-paid batches; RGAgnst and RGAgnstD",
           AddDutyPaidRegister},
          {18, "indexes that hold a group's postings for its balances", AddBalanceIndexes},
          {19, "TaxDetails: the column switches of the tax reports, one row shown whole", AddTaxDetails},
          {20, "SPOATerm and File1FldDet: terms of order amendments, values of voucher extra fields",
           AddAmendmentTermsAndVoucherFields},
          {21, "SPDetQty: five quantities of a bill line", AddSPDetQty},
          {22, "ER1: the rows of an E.R.-1 print", AddER1},
          {23, "index of a document's own open item of a party", AddOwnItemIndex},
          {24, "SP: the VAT or C.S.T. option a bill or invoice was saved under", AddSPColumns},
          {25, "index of the vouchers of a day of every kind", AddBalanceIndexes},
          {26, "StkSum: each product's stock moved by kind, month and day, kept by triggers", AddStockSums},
          {27, "the stock sums' triggers: a document's lines summed by product", RenewStockSumTriggers}}},
        {"ZQDATM1.MDB",
         "master",
         3,
         {KeyMarksStep(4),
          DefaultsStep(5),
          {6, "document validity switches", AddDocValid},
          {7, "index of the rate in force", AddRateLookupIndexes},
          {8, "ExGood: names of excisable goods", AddExGood},
          {9, "PrtyWEx: the parties' MRP percentages for excise", AddPrtyWEx},
          {10, "NoteMst: the denominations a cash deposit counts, with the delivered rows", AddNoteMst},
          {11, "BOCI and BankSet: the banks an overseas buyer pays through, and what the bill shows",
           AddBankInfoTables},
          {12, "AutoIsue1 and AutoIsue2: what a sale of a product issues by itself", AddAutoIssueDefinitions},
          {13, "File1FldMst: the extra fields of vouchers", AddVoucherFieldDefinitions},
          {14, "places, locations, stores, godowns, consignee categories, natures of removal, cost centres",
           AddPlaceMasters},
          {15, "SpFldMst: the sales bill's extra fields of its export papers", AddSalesBillFields}}},
        {"ZQDATS.MDB",
         "settings",
         3,
         {KeyMarksStep(4),
          DefaultsStep(5),
          {6, "PrnFrmt: the layout each document kind prints with", AddPrnFrmt},
          {7, "company preferences, document settings and weighted-average kinds", AddPreferenceTables},
          {8, "entry-form customisation: the fields each entry window shows, with the standard rows",
           AddFormCustomisation},
          {9, "StkSet: the stock values of a company-year", AddStockValues},
          {10, "NarrSet: the narration a new voucher of a kind starts with", AddPresetNarrations},
          {11, "GDNSr: the dispatch kinds that share one run of numbers", AddDispatchSeries},
          {12, "StkSet1: each partner's closing capital of the balance sheet", AddPartnerCapitals},
          {13, "DocWFrmt: the further reports the bill print dialog lists", AddDocWFrmt},
          {14, "RptPrnSet: the print settings of a report", AddReportPrintSettings},
          {15, "EnvlopSet and LabelSet: envelope font and margins, the last label layout",
           AddEnvelopeAndLabelSettings},
          {16, "PrnFrmt: the orders' print formats apart from the bills' of the same kinds",
           SplitOrderPrintFormats}}},
        {"ZQDATSEC.MDB", "security", 2, {KeyMarksStep(3), DefaultsStep(4)}},
        {"ZQDATFR.MDB",
         "print formats",
         1,
         {KeyMarksStep(2),
          {3, "Frmt1: the margins of each document kind's text print", AddTextPrintMargins}}},
        {"ZQDATP.MDB", "copied only", 1, {}},
        {"ZQDATAT.MDB", "copied only", 1, {}},
        {"ZQSYSDB.MDB", "installation", 1, {KeyMarksStep(2), DefaultsStep(3)}},
        {"ZQDATSet1.mdb",
         "definitions",
         3,
         {DefaultsStep(4),
          {5, "FrmtList: the report and text layouts of each document kind", AddPrintFormatList},
          {6, "FrmtList: the report layouts of the sales bill and the purchase invoice",
           AddBillReportLayouts},
          {7, "FormList: the documents the print format window lists", AddPrintedDocuments},
          {8, "DocIdDef: the sales and purchase return kinds", AddMissingKinds},
          {9, "FormList and FrmtList: the class of each printed document; the orders' layouts",
           AddPrintFormatClasses}}},
        {"Settings.mdb", "setup", 1, {DefaultsStep(2)}},
        {"DataWork.mdb",
         "work",
         1,
         {KeyMarksStep(2),
          {3, "rows of the average rate replay", AddAverageRateReplay},
          {4, "runs of the pending, executed and document adjustment reports", AddLinkReportRuns},
          {5, "extra fields and line texts of the documents being entered, per window", AddDocumentScratch},

          {6, "rows of the bill-wise reports, reminder letters and payment advices", AddBillWiseWorkTables},
          {7, "runs of the stock movement report", AddStockMovementRuns},
          {8, "runs of the account ledger, cash book and bank book", AddLedgerRuns},
          {9, "runs of the stock ledgers, the date-wise stock ledger and the stock position",
           AddStockLedgerRuns},
          {10, "runs of the trial balance and the group schedules", AddBalanceRuns},
          {11, "runs of the stock valuation and the moving items", AddValuationRuns},
          {12, "runs of the material reconciliation", AddReconciliationRuns},
          {13, "runs of the daily stock account", AddDailyStockRuns},
          {14, "runs of the profit and loss account and the balance sheet", AddStatementRuns},
          {15, "runs of the production, variance and consumption reports", AddProductionReportRuns},
          {16, "inputs of the material requirement report's runs", AddRequirementRuns},
          {17, "runs of the voucher registers, the day book and the traditional day book", AddRegisterRuns},
          {18, "runs of the excise ledger print, the PLA report and the CENVAT register",
           AddExciseReportRuns},
          {19, "tax definitions of the products of a tax register's reverse calculation", AddReverseTaxRuns},
          {20, "TSupCode: the supplier codes of a bill's lines for its invoice", AddSupplierCodes},
          {21, "TblPrintLbl: the rows of a label print", AddLabelRows}}},
    };
    return lists;
}

const StepList& StepsOf(std::string_view deliveredFile) {
    for (const auto& list : StepLists())
        if (list.deliveredFile == deliveredFile) return list;
    throw std::logic_error("no upgrade steps for " + std::string(deliveredFile));
}

int FileLayout(const db::Connection& file) { return db::LayoutVersion(file); }

std::vector<int> UpgradeFile(const fs::path& file, std::string_view deliveredFile) {
    const StepList& list = StepsOf(deliveredFile);
    db::Connection cn;
    cn.Open(file);
    const int layout = FileLayout(cn);
    RefuseNewer(file, layout, list);
    std::vector<int> ran;
    if (layout >= list.Last()) return ran;

    const UpgradeStep* current = nullptr;
    const ScratchScripts scratch;
    cn.BeginTrans();
    try {
        for (const auto& step : list.steps) {
            if (step.number <= layout) continue;
            current = &step;
            step.apply(cn, deliveredFile);
            db::SetLayoutVersion(cn, step.number);
            ran.push_back(step.number);
        }
        cn.CommitTrans();
    } catch (const std::exception& e) {
        try {
            if (cn.TransLevel() > 0) cn.RollbackTrans();
        } catch (const db::Error&) {
            // Closing the connection rolls back what is left.
        }
        const auto* d = dynamic_cast<const db::Error*>(&e);
        std::string text = "The file '" + FileName(file) + "' could not be brought up to date";
        if (current)
            text += " (step " + std::to_string(current->number) + ", " + std::string(current->what) + ")";
        throw db::Error(d ? d->kind() : db::ErrorKind::Other,
                        text + ": " + (d ? d->description() : e.what()));
    }
    // A step may bring indexes the planner knows nothing of yet; without
    // statistics the file still works, only slower, until its company closes.
    try {
        db::Optimize(cn);
    } catch (const db::Error&) {
    }
    return ran;
}

int UpgradeCompanyFiles(const CompanyFiles& files) {
    const std::pair<const std::string*, std::string_view> all[] = {{&files.master, "ZQDATM1.MDB"},
                                                                   {&files.year, "ZQDATF.MDB"},
                                                                   {&files.printFormats, "ZQDATFR.MDB"},
                                                                   {&files.settings, "ZQDATS.MDB"},
                                                                   {&files.security, "ZQDATSEC.MDB"}};
    // The checks and the upgrade read the same scripts.
    const ScratchScripts scratch;
    for (const auto& [path, kind] : all) RefuseIncomplete(*path, kind);
    int ran = 0;
    for (const auto& [path, kind] : all) ran += static_cast<int>(UpgradeFile(*path, kind).size());
    return ran;
}

}  // namespace data

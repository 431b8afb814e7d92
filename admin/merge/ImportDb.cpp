/*
 * Fills the master tables from a SQLite import file: parties from Customers or Suppliers, and
 * products with their groups, units and parts. OpenImportDb checks and opens the file; ImpParties
 * or ImpPrdList then walks one table inside one transaction and skips names that are already
 * there. Lookups go through Find, which uses a NameIndex in memory while an import holds one and a
 * query otherwise. A newly inserted name must be reported through Added, or a later row with the
 * same name would be added again.
 */
#include "admin/merge/ImportDb.h"

#include <fstream>
#include <map>
#include <memory>
#include <vector>

#include "admin/merge/MergeRun.h"
#include "masters/MasterKeys.h"
#include "platform/base/Text.h"
#include "platform/db/Keys.h"
#include "platform/db/ReadOnly.h"
#include "platform/db/Recordset.h"
#include "platform/db/Schema.h"
#include "platform/db/ServerFormCheck.h"
#include "platform/db/Transaction.h"
#include "shell/QAUtil01.h"

namespace fs = std::filesystem;

namespace merge {

namespace {

// Names are cut before both the lookup and the insert, so the text compared is the text stored.
std::string Cut(std::string_view text, std::size_t width) { return std::string(kv::LeftChars(text, width)); }

// A column of the import table by its name; one the table lacks stops the import.
class ImportRow {
public:
    // Holds the recordset by reference, so it reads whatever row the recordset stands on and must
    // not outlive it.
    ImportRow(const db::Recordset& rs, std::string table) : rs_(rs), table_(std::move(table)) {}
    std::string Text(std::string_view column) const {
        const int i = rs_.FieldIndex(column);
        if (i < 0)
            throw ImportError("The table " + table_ + " of Import.mdb has no column " + std::string(column) +
                              ".");
        return rs_.Get(i).ToString();
    }
    // Trimmed, without apostrophes.
    std::string Name(std::string_view column) const { return StripQuotes(Text(column)); }

private:
    const db::Recordset& rs_;
    std::string table_;
};

void OpenTable(const db::Connection& importDb, db::Recordset& rs, const std::string& table, long& count) {
    // Tested first so that a missing table is reported by its name rather than as a failed query.
    if (!MergeRun::HasTable(importDb, table)) throw ImportError("Import.mdb has no table " + table + ".");
    count = static_cast<long>(db::QueryKey(importDb, "SELECT count(*) FROM \"" + table + "\""));
    // The import file is SQLite's on disk; its tables have no key, and rowid is their order.
    const db::SqliteOnly fileOnly;
    rs.Open(importDb, "SELECT * FROM \"" + table + "\" ORDER BY rowid");
}

// The key of the row whose name, trimmed, is the text as it is stored.
long FindStored(const db::Connection& cn, const std::string& table, const std::string& key,
                const std::string& name, const std::string& text, int newId) {
    // Table and column names cannot be bound as parameters and are joined in; the searched name is
    // bound, so quotes in it do no harm to the statement.
    std::string sql = "SELECT " + key + " FROM " + table + " WHERE trim(" + name + ") = ? COLLATE NOCASE";
    db::Params p{kv::Trim(text)};
    // A newId of 0 searches without regard to company, as FindUnit does.
    if (newId > 0) {
        sql += " AND NewId = ?";
        p.push_back(newId);
    }
    // The lowest key wins when a name is held twice, the same choice NameIndex makes.
    return db::QueryKey(cn, sql + " ORDER BY " + key + " LIMIT 1", p);
}

}  // namespace

// The keys by name (trimmed, case-blind) of the tables an import looks names
// up in, each read once and kept up as the import adds rows, so a test of a
// name is no scan of a table the import makes grow. Held only inside the
// import's transaction, which keeps other desks' rows out meanwhile.
class NameIndex {
public:
    // Gives 0 for an unknown name, so callers test for a key above zero. The company counts only
    // at the first lookup of a table and column, when the map is read; later calls must pass the
    // same newId.
    long Find(const db::Connection& cn, const std::string& table, const std::string& key,
              const std::string& name, const std::string& text, int newId) {
        auto& names = Names(cn, table, key, name, newId);
        const auto it = names.find(Fold(text));
        return it == names.end() ? 0 : it->second;
    }
    // A table and column not read yet is passed over, since its first lookup reads the table
    // anyway. An existing entry is kept, so a name held twice still leads to the earlier key.
    void Added(const std::string& table, const std::string& name, const std::string& text, long key) {
        const auto it = tables_.find(table + "." + name);
        if (it != tables_.end()) it->second.emplace(Fold(text), key);
    }

private:
    // Makes " Bolt m8 " and "BOLT M8" one entry. Reading, lookup and adding must all pass through
    // here, or equal names would miss each other.
    static std::string Fold(std::string_view text) { return kv::ToUpper(kv::Trim(text)); }
    std::map<std::string, long>& Names(const db::Connection& cn, const std::string& table,
                                       const std::string& key, const std::string& name, int newId) {
        // The column is part of the key because one table can be searched by two, as ActMst is by
        // ActName and ActUsrCode1.
        const auto [it, added] = tables_.try_emplace(table + "." + name);
        if (added) {
            db::Recordset rs;
            std::string sql = "SELECT " + name + ", " + key + " FROM " + table;
            db::Params p;
            if (newId > 0) {
                sql += " WHERE NewId = ?";
                p.push_back(newId);
            }
            // Lowest key first, so a name held twice gives its first row.
            for (rs.Open(cn, sql + " ORDER BY " + key, p); !rs.Eof(); rs.MoveNext())
                it->second.emplace(Fold(rs.Get(0).ToString()), static_cast<long>(rs.Get(1).ToLong()));
        }
        return it->second;
    }
    // The outer key is text such as "PrdMst.PrdName"; the inner map leads from the folded name to
    // the row's key.
    std::map<std::string, std::map<std::string, long>> tables_;
};

namespace {

// Lets the FindPrdGrp functions work outside an import too: with no index held, each lookup
// queries the table.
long Find(const ImportTarget& to, const std::string& table, const std::string& key, const std::string& name,
          const std::string& text, int newId) {
    if (to.names) return to.names->Find(to.cnMst, table, key, name, text, newId);
    return FindStored(to.cnMst, table, key, name, text, newId);
}

void Added(const ImportTarget& to, const std::string& table, const std::string& name, const std::string& text,
           long key) {
    if (to.names) to.names->Added(table, name, text, key);
}

// The import's names held from here to the end of its transaction.
struct HeldNames {
    // Assigns through a const reference, which requires names to be a mutable member of
    // ImportTarget.
    explicit HeldNames(const ImportTarget& to) : to(to) { to.names = std::make_shared<NameIndex>(); }
    // Runs when an import throws as well; an index left behind could name rows that were never
    // committed.
    ~HeldNames() { to.names.reset(); }
    const ImportTarget& to;
};

// The code unless an account or product of the company has it already.
std::string FreeCode(const ImportTarget& to, const std::string& table, const std::string& key,
                     const std::string& column, const std::string& code) {
    // A code in use is dropped but its row is not: a second party with code A1 is added with an
    // empty code. Blank codes skip the lookup, so they never count as taken.
    if (kv::Trim(code).empty()) return {};
    return Find(to, table, key, column, code, to.newId) > 0 ? std::string() : code;
}

void Progress(const ImportTarget& to, long done, long count) {
    if (to.progress) to.progress(done, count);
}

// A classification part of that name, added when missing; 0 for no name.
long FindPart(const ImportTarget& to, int part, const std::string& name) {
    if (name.empty()) return 0;
    // Part 3 gives table PrdMst3, key PrdId3 and column PrdName3. ImpPrdList passes 1 to 5.
    const std::string n = std::to_string(part);
    const std::string table = "PrdMst" + n, key = "PrdId" + n, column = "PrdName" + n;
    if (const long found = Find(to, table, key, column, name, to.newId); found > 0) return found;
    db::Connection cn = to.cnMst;
    const long id = db::NextKey(cn, table, key);
    cn.Execute("INSERT INTO " + table + " (" + key + ", NewID, " + column + ") VALUES (?, ?, ?)",
               {id, to.newId, name});
    Added(to, table, column, name, id);
    return id;
}

long FindUnit(const ImportTarget& to, const std::string& name) {
    if (name.empty()) return 0;
    // Without this cut a 60-character name would never equal its stored 50 characters, and each
    // row using it would add the unit again.
    const std::string stored = Cut(name, 50);
    if (const long found = Find(to, "UnitMst", "UnitId", "UnitName", stored, 0); found > 0) return found;
    db::Connection cn = to.cnMst;
    const long id = db::NextKey(cn, "UnitMst", "UnitId");
    cn.Execute("INSERT INTO UnitMst (UnitId, UnitName, UnitsName) VALUES (?, ?, ?)",
               {id, stored, Cut(name, 20)});
    Added(to, "UnitMst", "UnitName", stored, id);
    return id;
}

}  // namespace

std::optional<fs::path> FindImportDb(const fs::path& folder) { return FindInFolder(folder, "Import.mdb"); }

void OpenImportDb(db::Connection& cn, const fs::path& file) {
    char head[16] = {};
    std::ifstream in(file, std::ios::binary);
    in.read(head, sizeof head);
    // The explicit 16 keeps the zero byte at the end of the header, where building the string from
    // the literal alone would stop. A file that is absent or shorter than 16 bytes fails the read
    // and gets the same message.
    if (!in || std::string(head, sizeof head) != std::string("SQLite format 3\0", 16))
        throw ImportError(
            "Import.mdb is not a database this program can read. Prepare it as a SQLite database with the "
            "tables Customers, Suppliers and Products, as the program's documentation shows (sqlite3, "
            ".mode csv and .import of the spreadsheet's CSV files).");
    try {
        db::OpenReadOnly(cn, file);
        // The result is not used. SQLite reads little on opening, so asking for the table names
        // brings out a damaged file here instead of in the middle of an import.
        db::TableNames(cn);
    } catch (const db::Error& e) {
        cn.Close();
        throw ImportError("Import.mdb cannot be read: " + e.description());
    }
}

// Unlike FindPart and FindUnit, this has no early exit for an empty name, which is why FindPrdGrp
// puts "MAIN GROUP" in place of a blank one.
long FindPrdGrpMn(const ImportTarget& to, const std::string& name) {
    const std::string n = Cut(StripQuotes(name), 100);
    if (const long found = Find(to, "PrdGrpMn", "PrdGrpMnId", "PrdGrpMnName", n, to.newId); found > 0)
        return found;
    db::Connection cn = to.cnMst;
    const long id = db::NextKey(cn, "PrdGrpMn", "PrdGrpMnId");
    cn.Execute(
        "INSERT INTO PrdGrpMn (PrdGrpMnId, NewID, PrdGrpMnName, PrdGrpMnCode, PrdGrpMnRmk) "
        "VALUES (?, ?, ?, '', '')",
        {id, to.newId, n});
    Added(to, "PrdGrpMn", "PrdGrpMnName", n, id);
    return id;
}

long FindPrdGrp(const ImportTarget& to, const std::string& subGroup, const std::string& mainGroup) {
    const std::string main = StripQuotes(mainGroup);
    const long mainId = FindPrdGrpMn(to, main.empty() ? "MAIN GROUP" : main);
    const std::string n = Cut(StripQuotes(subGroup), 100);
    // The main group takes no part in this search: if "Bolts" exists under one main group, asking
    // for it under another returns the same key and leaves it where it is.
    if (const long found = Find(to, "PrdGrpMst", "PrdGrpId", "PrdGrpName", n, to.newId); found > 0)
        return found;
    db::Connection cn = to.cnMst;
    const long id = db::NextKey(cn, "PrdGrpMst", "PrdGrpId");
    cn.Execute(
        "INSERT INTO PrdGrpMst (PrdGrpId, NewID, PrdGrpMnId, PrdGrpName, PrdGrpCode, PrdGrpRmk) "
        "VALUES (?, ?, ?, ?, '', '')",
        {id, to.newId, mainId, n});
    Added(to, "PrdGrpMst", "PrdGrpName", n, id);
    return id;
}

// Kind 1 reads Customers, any other value Suppliers. The result counts the parties added, not the
// rows read.
long ImpParties(const ImportTarget& to, const db::Connection& importDb, int kind) {
    const std::string table = kind == 1 ? "Customers" : "Suppliers";
    db::Connection cn = to.cnMst;
    db::Transaction tx(cn);
    // Declared after the transaction, so the names are read inside it and released before it ends
    // its scope.
    const HeldNames names(to);
    db::Recordset rs;
    long count = 0, done = 0, added = 0;
    OpenTable(importDb, rs, table, count);
    Progress(to, 0, count);
    // Progress sits in the loop header so that rows skipped by continue are counted as done too.
    for (; !rs.Eof(); rs.MoveNext(), Progress(to, ++done, count)) {
        const ImportRow row(rs, table);
        // Looked for as stored, so a long name found once is found again.
        const std::string name = Cut(row.Name("Name"), 50);
        // Existing accounts are not updated from the file. Customers and suppliers share ActMst
        // and the search ignores the kind, so a supplier named like a customer is skipped.
        if (name.empty() || Find(to, "ActMst", "ActId", "ActName", name, to.newId) > 0) continue;
        const long actId = masters::TakeMasterKey(cn, "ActMst", "ActId", masters::kFirstUserAccountId);
        const std::string code =
            FreeCode(to, "ActMst", "ActId", "ActUsrCode1", Cut(StripQuotes(row.Text("Code")), 15));
        cn.Execute(
            "INSERT INTO ActMst (ActId, NewID, OldId, ActName, ActType, ActGrpId, ActUsrCode1, ActUsrCode2, "
            "Mstts) "
            "VALUES (?, ?, ?, ?, '', ?, ?, 0, 1)",
            {actId, to.newId, to.oldId, name, kind == 1 ? 4 : 5, code});
        Added(to, "ActMst", "ActName", name, actId);
        // An empty code may be entered here too; FreeCode never looks one up, so it blocks
        // nothing.
        Added(to, "ActMst", "ActUsrCode1", code, actId);
        ++added;
        struct Detail {
            const char* from;
            const char* to;
            std::size_t width;
        };
        // Each entry gives the import column, the ActDet column and the width its text is cut to.
        // All the import columns must exist, even if their cells are blank, because ImportRow
        // stops at a missing one.
        static const Detail kDetails[] = {
            {"Address1", "MAdd1", 50},  {"Address2", "MAdd2", 50},          {"City", "MCity", 30},
            {"PIN", "MPin", 10},        {"phone1", "MPhoneO", 30},          {"Phone2", "MPhoneO1", 20},
            {"Phone3", "MPhoneO2", 20}, {"Phone4", "MPhoneO3", 20},         {"LST", "BSTNo", 20},
            {"CST", "CSTNo", 20},       {"ExRegNo", "ExRegNo", 50},         {"ECCNo", "ECCNo", 50},
            {"ExRange", "ExRng", 50},   {"ExCommissionerate", "ExCom", 50}, {"ExDivision", "ExDiv", 50}};
        // Hides the HeldNames object of the same name, which stays alive. The column list, marks
        // and values must grow together: two fixed entries and fifteen details make seventeen of
        // each.
        std::string names = "ActId, MName", marks = "?, ?";
        db::Params vals{actId, Cut(row.Name("Name"), 30)};
        bool address = false;
        for (const Detail& d : kDetails) {
            const std::string v = Cut(kv::Trim(row.Text(d.from)), d.width);
            // Excise numbers alone make no address.
            if (!v.empty() && std::string_view(d.from).rfind("Ex", 0) != 0 &&
                std::string_view(d.from) != "ECCNo")
                address = true;
            names += std::string(", ") + d.to;
            marks += ", ?";
            vals.push_back(v);
        }
        // The count keeps a key that already has a detail row from getting a second one.
        if (address && db::QueryKey(cn, "SELECT count(*) FROM ActDet WHERE ActId = ?", {actId}) == 0)
            cn.Execute("INSERT INTO ActDet (" + names + ") VALUES (" + marks + ")", vals);
    }
    tx.Commit();
    return added;
}

long ImpPrdList(const ImportTarget& to, const db::Connection& importDb) {
    db::Connection cn = to.cnMst;
    db::Transaction tx(cn);
    const HeldNames names(to);
    db::Recordset rs;
    long count = 0, done = 0, added = 0;
    OpenTable(importDb, rs, "Products", count);
    Progress(to, 0, count);
    for (; !rs.Eof(); rs.MoveNext(), Progress(to, ++done, count)) {
        const ImportRow row(rs, "Products");
        std::vector<std::string> parts;
        long partIds[5] = {0, 0, 0, 0, 0};
        // Parts, and the unit below, are found or added before the product name is tested, so a
        // row skipped later can still leave new ones behind. An empty part keeps the id 0.
        for (int i = 0; i < 5; ++i) {
            parts.push_back(Cut(row.Name("Part" + std::to_string(i + 1)), 40));
            partIds[i] = FindPart(to, i + 1, parts.back());
        }
        std::string name = parts[0];
        // Empty parts leave no double dash: "Bolt", "", "M8" become "Bolt-M8".
        for (int i = 1; i < 5; ++i)
            if (!parts[i].empty()) name += "-" + parts[i];
        // Five parts of 40 characters and four dashes make 204, so the longest names lose their
        // last four here, before the lookup.
        name = Cut(name, 200);
        const long unit = FindUnit(to, row.Name("Unit"));
        if (name.empty() || Find(to, "PrdMst", "PrdId", "PrdName", name, to.newId) > 0) continue;
        // Resolved only after the name test, so a skipped product adds no groups.
        const long grp = FindPrdGrp(to, row.Text("SubGroup"), row.Text("MainGroup"));
        const long prdId = db::NextKey(cn, "PrdMst", "PrdId");
        const std::string code =
            FreeCode(to, "PrdMst", "PrdId", "PrdCode", Cut(StripQuotes(row.Text("ProductCode")), 20));
        // The one imported unit is stored as both the first and the second unit.
        cn.Execute(
            "INSERT INTO PrdMst (PrdId, NewID, PrdName, PrdSpec, PrdCode, Prdtype, PrdGrpId, PrdUnit1Id, "
            "Unit2Id, "
            "PrdMinLevel, PrdMaxLevel, PrdReOrd, UnitConv, PrdNoCtrl, PrdTerifCls, PrdIdMark, PrdChaptHead, "
            "PrdExt1, "
            "PrdExt2, PrdId1, PrdId2, PrdId3, PrdId4, PrdId5) "
            "VALUES (?, ?, ?, ?, ?, '3', ?, ?, ?, 0, 0, 0, 0, '0', '', '', '', '', '', ?, ?, ?, ?, ?)",
            {prdId, to.newId, name, Cut(kv::Trim(row.Text("Specification")), 200), code, grp, unit, unit,
             partIds[0], partIds[1], partIds[2], partIds[3], partIds[4]});
        Added(to, "PrdMst", "PrdName", name, prdId);
        Added(to, "PrdMst", "PrdCode", code, prdId);
        ++added;
    }
    // Reached only when no row has thrown; products, parts, units and groups are committed
    // together.
    tx.Commit();
    return added;
}

}  // namespace merge

#pragma once
// The import of customers, suppliers and products from an import database:
// "Import.mdb" in a folder the user chooses, a SQLite file with the tables
// Customers, Suppliers and Products (docs/import-database.md says how to make
// one). Each import is one transaction on the master file: rows whose name
// the company already has are passed over, so a grown file can be imported again.
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/db/Connection.h"

namespace merge {

// The import database refused or unreadable, or a table or column it lacks,
// with the text for the user; nothing was written.
class ImportError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline constexpr const char* kImportNotFound = "Database 'Import.mdb' not found in the Selected path.";

// The folder's "Import.mdb" (its letters' case aside), or nothing.
std::optional<std::filesystem::path> FindImportDb(const std::filesystem::path& folder);
// Opens it read-only; a file that is not a SQLite database is refused.
void OpenImportDb(db::Connection& cn, const std::filesystem::path& file);

class NameIndex;

// Where the rows go and how far the import is: rows done of the table's count.
struct ImportTarget {
    db::Connection cnMst;
    int newId = 0, oldId = 0;
    std::function<void(long done, long count)> progress;
    // The names looked up, held only while an import runs in its transaction.
    mutable std::shared_ptr<NameIndex> names;
};

// Customers (kind 1, group 4) or suppliers (kind 2, group 5) as accounts,
// with their details when they have an address, phone or tax number.
// Gives the accounts added.
long ImpParties(const ImportTarget& to, const db::Connection& importDb, int kind);
// Products with their classifications, unit, sub group and main group.
// Gives the products added.
long ImpPrdList(const ImportTarget& to, const db::Connection& importDb);

// The main group of that name, added when missing; "MAIN GROUP" for none.
long FindPrdGrpMn(const ImportTarget& to, const std::string& name);
// The sub group of that name under the main group, added when missing; a sub
// group found keeps its own main group.
long FindPrdGrp(const ImportTarget& to, const std::string& subGroup, const std::string& mainGroup);

}  // namespace merge

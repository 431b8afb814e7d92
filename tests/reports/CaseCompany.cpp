/*
 * Fills a temporary folder with database copies at construction, then resolves bare names to paths
 * inside it, checking each file at the time of the call.
 */
#include "tests/reports/CaseCompany.h"

#include <stdexcept>
#include <string>

#include "platform/db/Files.h"
#include "tests/support/DeliveredCache.h"

namespace fs = std::filesystem;

namespace report_cases {
namespace {

// The company's files by template: master, year, print formats, settings,
// security, and the two further company files.
struct CompanyFile {
    const char* tmpl;
    const char* name;
};
// T11.sdb is also the DbName that EnsureCompanyRows writes to OldMst, so change both together.
constexpr CompanyFile kCompanyFiles[] = {
    {"ZQDATM1.MDB", "M1.sdb"},  {"ZQDATF.MDB", "T11.sdb"},  {"ZQDATFR.MDB", "F1.sdb"},
    {"ZQDATS.MDB", "X1.sdb"},   {"ZQDATSEC.MDB", "S1.sdb"}, {"ZQDATP.MDB", "P1.sdb"},
    {"ZQDATAT.MDB", "AT1.sdb"},
};

}  // namespace

CaseCompany::CaseCompany() {
    testing_support::InstallDeliveredFiles(folder());
    // The templates are read from the same folder, so the delivered files must be installed first.
    for (const auto& f : kCompanyFiles) db::CopyDatabase(folder() / f.tmpl, folder() / f.name);
}

fs::path CaseCompany::File(std::string_view name) const {
    const fs::path bare(name);
    // Outside Windows a backslash is an ordinary character to fs::path, so "a\b" has no parent
    // path and needs its own test, as do "." and "..".
    if (name.empty() || bare.has_parent_path() || name.find('\\') != std::string_view::npos || name == "." ||
        name == "..")
        throw std::runtime_error("'" + std::string(name) + "' is not a bare file name");
    const fs::path file = folder() / bare;
    if (!db::DatabaseExists(file)) throw std::runtime_error("the company has no file " + std::string(name));
    return file;
}

}  // namespace report_cases

#include "data/DeliveredFiles.h"

#include <fstream>
#include <set>
#include <stdexcept>

#include "data/Upgrade.h"
#include "platform/base/Text.h"
#include "platform/db/Connection.h"
#include "platform/db/Files.h"
#include "platform/report/ReportFolder.h"

namespace data {

const std::vector<EmbeddedScript>& DeliveredLayouts() { return EmbeddedLayouts(); }

namespace {

// A layout is missing when no file of its name, in any case, is there.
void EnsureLayouts(const std::filesystem::path& folder, std::vector<std::string>& made) {
    const auto reports = folder / report::kReportFolder;
    std::filesystem::create_directories(reports);
    std::set<std::string> present;
    for (const auto& entry : std::filesystem::directory_iterator(reports))
        present.insert(kv::ToUpper(entry.path().filename().string()));
    for (const auto& layout : DeliveredLayouts()) {
        const std::string name(layout.fileName);
        if (present.count(kv::ToUpper(name))) continue;
        const auto part = reports / (name + ".part");
        {
            std::ofstream out(part, std::ios::binary | std::ios::trunc);
            out << layout.sql;
            if (!out.flush()) throw std::runtime_error("cannot write the report file " + name);
        }
        std::filesystem::rename(part, reports / name);
        made.push_back(std::string(report::kReportFolder) + "/" + name);
    }
}

}  // namespace

std::vector<std::string> EnsureDeliveredFiles(const std::filesystem::path& folder) {
    std::vector<std::string> made;
    std::filesystem::create_directories(folder);
    for (const auto& f : DeliveredFiles()) {
        const auto path = folder / f.name;
        const bool exists = db::DatabaseExists(path);
        if (exists && !f.isTemplate) {
            // The installation's own files hold its data: they get the steps they lack.
            // One that is no database at all (an empty file) is left as it is for the program to report.
            if (db::ReadDatabaseVersion(path) >= 0) UpgradeFile(path, f.name);
            continue;
        }
        if (exists && db::ReadDatabaseVersion(path) >= f.version) continue;
        db::CreateDatabase(path, f.sql, f.version);
        made.push_back(f.name);
    }
    EnsureLayouts(folder, made);
    return made;
}

}  // namespace data

/*
 * Copies the installation's data files to a backup folder and brings them back, either file by
 * file or, where a server keeps them, as one archive. Both directions build new files under
 * temporary names first and move them into place once they are whole. A restore goes through fixed
 * stages: check, build, closeFiles, swap, then the upgrade steps of the delivered files. Up to
 * closeFiles a failure leaves the program folder's data as it was. Failures reach the caller as
 * CopyError, naming the file or folder concerned.
 */
#include "admin/BackupRestore.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <future>
#include <optional>

#include "data/DeliveredFiles.h"
#include "data/Upgrade.h"
#include "platform/base/Text.h"
#include "platform/db/Backup.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Files.h"

namespace fs = std::filesystem;

namespace admin {

namespace {

// The name must be longer than the ending, so a file called just ".mdb" is no data file.
bool EndsWithI(std::string_view name, std::string_view end) {
    return name.size() > end.size() && kv::IEquals(name.substr(name.size() - end.size()), end);
}

bool IsDataFileName(std::string_view name) { return EndsWithI(name, ".mdb") || EndsWithI(name, ".sdb"); }

// A name of our own beside the file, for the copy being built.
fs::path Building(const fs::path& file) { return file.string() + ".kv-new-" + std::to_string(::getpid()); }

// Swallows its own error, so that the failure being handled is the one the caller hears of.
void RemoveQuietly(const fs::path& file) {
    std::error_code ec;
    fs::remove(file, ec);
}

// Company files: the prefix of their template, then digits (a year's name may
// carry "_" variants).
struct CompanyPrefix {
    const char* prefix;
    const char* tmpl;
};
constexpr CompanyPrefix kCompanyPrefixes[] = {
    {"AT", "ZQDATAT.MDB"}, {"M", "ZQDATM1.MDB"}, {"F", "ZQDATFR.MDB"}, {"X", "ZQDATS.MDB"},
    {"S", "ZQDATSEC.MDB"}, {"P", "ZQDATP.MDB"},  {"T", "ZQDATF.MDB"}};

// The file a kept name stands for, as far as its delivered layout goes:
// "t11_sdb" is "t11.sdb".
std::string FileOfKeptName(std::string name) {
    // The underscore is fourth from the end: index 3 of the seven characters in "t11_sdb".
    if (name.size() > 4 && (EndsWithI(name, "_mdb") || EndsWithI(name, "_sdb"))) name[name.size() - 4] = '.';
    return name;
}

// Gives -1 for a name of no delivered layout; the caller then leaves the version uncompared.
int LastStepOf(const std::string& name) {
    const std::string tmpl = DeliveredFileOf(name);
    return tmpl.empty() ? -1 : data::StepsOf(tmpl).Last();
}

std::vector<std::string> BackUpToServerArchive(const fs::path& programFolder, const fs::path& target) {
    const fs::path to = target / kServerBackup;
    const fs::path tmp = Building(to);
    std::vector<std::string> names;
    try {
        const std::vector<fs::path> files = db::FolderDatabases(programFolder);
        // The dump goes to the temporary name, so a failure here leaves an earlier archive in the
        // target intact.
        db::DumpDatabases(files, tmp);
        for (const fs::path& f : files) names.push_back(f.filename().string());
    } catch (const db::Error& e) {
        RemoveQuietly(tmp);
        throw CopyError(kServerBackup, e.description());
    }
    std::error_code ec;
    fs::rename(tmp, to, ec);
    if (ec) {
        RemoveQuietly(tmp);
        throw CopyError(kServerBackup, ec.message());
    }
    return names;
}

std::vector<std::string> RestoreServerArchive(const fs::path& source, const fs::path& programFolder,
                                              const std::function<void()>& closeFiles) {
    const fs::path archive = source / kServerBackup;
    std::vector<db::DumpedDatabase> files;
    try {
        files = db::ReadDump(archive);
    } catch (const db::Error& e) {
        throw CopyError(kServerBackup, e.description());
    }
    std::vector<std::string> names;
    for (const db::DumpedDatabase& f : files) {
        // Versions are compared before closeFiles runs, so an archive from a later program is
        // refused while nothing has changed. A file at version 12 passes when its last known step
        // is 12 and stops the run at 13.
        const int last = LastStepOf(FileOfKeptName(f.name));
        if (last >= 0 && f.version > last)
            throw CopyError(f.name, "the file was made by a later version of the program.");
        names.push_back(f.name);
    }
    if (closeFiles) closeFiles();
    try {
        db::RestoreDump(archive, files, programFolder);
    } catch (const db::Error& e) {
        throw CopyError(kServerBackup, e.description());
    }
    try {
        // The files are already replaced here: an error from the upgrade steps is reported but
        // does not bring the old ones back.
        data::EnsureDeliveredFiles(programFolder);
    } catch (const std::exception& e) {
        throw CopyError("the installation's files", e.what());
    }
    return names;
}

}  // namespace

bool HoldsBackup(const fs::path& folder) {
    std::error_code ec;
    // A folder that cannot be read counts as holding no archive here, while without the server
    // DataFileNames throws CopyError for it.
    if (db::UsesServer()) return fs::is_regular_file(folder / kServerBackup, ec);
    return !DataFileNames(folder).empty();
}

std::vector<std::string> DataFileNames(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        std::error_code ec2;
        if (IsDataFileName(name) && entry.is_regular_file(ec2)) names.push_back(name);
    }
    // A folder that cannot be opened gives a loop of no turns; without this test it would pass for
    // one without data files.
    if (ec) throw CopyError(folder.string(), ec.message());
    // Directory order is unspecified; sorting gives the backup its fixed order for taking locks.
    std::sort(names.begin(), names.end());
    return names;
}

bool IsProgramFolder(const fs::path& chosen, const fs::path& programFolder) {
    std::error_code ec;
    // Compares the folders themselves, not their spelling, so a symbolic link to the program
    // folder is recognised. A path that cannot be resolved gives false.
    return fs::equivalent(chosen, programFolder, ec);
}

// A delivered file's own name wins, in any case. Otherwise a ".sdb" name is split into prefix and
// number: "M1.sdb" gives stem "M1", prefix "M" and rest "1", hence ZQDATM1.MDB.
std::string DeliveredFileOf(std::string_view name) {
    for (const auto& f : data::DeliveredFiles())
        if (kv::IEquals(f.name, name)) return f.name;
    if (!EndsWithI(name, ".sdb")) return {};
    const std::string_view stem = name.substr(0, name.size() - 4);
    for (const auto& p : kCompanyPrefixes) {
        const std::string_view prefix = p.prefix;
        if (stem.size() <= prefix.size() || !kv::IEquals(stem.substr(0, prefix.size()), prefix)) continue;
        const std::string_view rest = stem.substr(prefix.size());
        // The digit must follow the prefix directly: "T11_2" is a year's name, "T_11" is not, and
        // "AT3" does not fall to a shorter prefix.
        if (!std::isdigit(static_cast<unsigned char>(rest[0]))) continue;
        if (std::all_of(rest.begin(), rest.end(),
                        [](char c) { return std::isdigit(static_cast<unsigned char>(c)) || c == '_'; }))
            return p.tmpl;
    }
    return {};
}

std::vector<std::string> BackUpData(const fs::path& programFolder, const fs::path& target) {
    if (db::UsesServer()) return BackUpToServerArchive(programFolder, target);
    // One moment of the whole folder: a bill in the year's copy has its
    // product in the masters' copy. The locks are taken in name order.
    const std::vector<std::string> names = DataFileNames(programFolder);
    std::vector<db::FileCopy> files;
    // The temporary name lies in the target folder itself, so the later rename stays within one
    // file system. It does not end like a data file, so DataFileNames passes over a leftover.
    for (const std::string& name : names) files.push_back({programFolder / name, Building(target / name)});
    std::size_t failedAt = 0;
    try {
        db::CopyDatabasesAtOneMoment(files, db::JournalOfCopy::Rollback, &failedAt);
    } catch (const db::Error& e) {
        // failedAt indexes names, which runs parallel to files. With no names at all, 0 < 0 is
        // false and the target folder is named instead.
        throw CopyError(failedAt < names.size() ? names[failedAt] : target.string(), e.description());
    }
    std::vector<std::string> copied;
    for (std::size_t i = 0; i < names.size(); ++i) {
        std::error_code ec;
        fs::rename(files[i].to, target / names[i], ec);
        if (ec) {
            // Files renamed earlier stay in place. With five files and a failure at index 2, the
            // target has new files 0 and 1, and the copies 2 to 4 are removed.
            for (std::size_t j = i; j < names.size(); ++j) RemoveQuietly(files[j].to);
            throw CopyError(names[i], ec.message());
        }
        copied.push_back(names[i]);
    }
    return copied;
}

std::vector<std::string> RestoreData(const fs::path& source, const fs::path& programFolder,
                                     const std::function<void()>& closeFiles) {
    if (db::UsesServer()) return RestoreServerArchive(source, programFolder, closeFiles);
    const std::vector<std::string> names = DataFileNames(source);
    std::vector<int> lastSteps;  // -1: a file of no delivered layout
    for (const std::string& name : names) {
        const std::string tmpl = DeliveredFileOf(name);
        lastSteps.push_back(tmpl.empty() ? -1 : data::StepsOf(tmpl).Last());
    }

    // The checks read every page of the backup, as the copies do: both run at
    // once, and the copies already built are dropped when a check fails.
    std::atomic<bool> failed{false};
    // The task uses this function's locals by reference, so the function must not leave before the
    // task has ended.
    auto checks = std::async(std::launch::async, [&]() -> std::optional<CopyError> {
        for (std::size_t i = 0; i < names.size(); ++i) {
            const db::DatabaseCheck check = db::CheckDatabase(source / names[i]);
            std::optional<CopyError> problem;
            // Damage is reported ahead of a later layout, since the version of a broken file says
            // little.
            if (!check.problem.empty())
                problem.emplace(names[i], check.problem);
            else if (lastSteps[i] >= 0 && check.version > lastSteps[i])
                problem.emplace(names[i], "the file was made by a later version of the program.");
            if (problem) {
                failed = true;
                return problem;
            }
        }
        return std::nullopt;
    });

    std::vector<fs::path> built;
    auto removeBuilt = [&built] {
        for (const auto& f : built) RemoveQuietly(f);
    };
    // The checks go on past a failed copy: a file that fails its check is
    // named first, as when every check ran before the copies.
    std::optional<CopyError> copyFailure;
    std::optional<CopyError> checkFailure;
    try {
        for (const std::string& name : names) {
            // Looked at between files: a copy under way is finished first.
            if (failed) break;
            const fs::path tmp = Building(programFolder / name);
            try {
                db::CopyDatabase(source / name, tmp, db::JournalOfCopy::Wal);
            } catch (const db::Error& e) {
                copyFailure.emplace(name, e.description());
                break;
            }
            built.push_back(tmp);
        }
        checkFailure = checks.get();
    } catch (...) {
        // After get() the future is no longer valid and must not be waited on. If the copying
        // threw first, this wait lets the task end before its locals go.
        if (checks.valid()) checks.wait();
        removeBuilt();
        throw;
    }
    if (checkFailure || copyFailure) {
        removeBuilt();
        throw checkFailure ? *checkFailure : *copyFailure;
    }

    if (closeFiles) closeFiles();
    // All the files or none: once the swap's list is down, a stop midway is
    // finished at the next start.
    std::vector<db::StagedFile> staged;
    // Reached without any failure, so built has one entry for each name, in the same order.
    for (std::size_t i = 0; i < names.size(); ++i) staged.push_back({built[i].filename().string(), names[i]});
    try {
        db::SwapInFiles(programFolder, staged);
    } catch (const db::Error& e) {
        // With no list written nothing was replaced, and the copies can go. Once the list is
        // pending they must stay, as finishing the swap needs them.
        if (!db::SwapPending(programFolder)) {
            removeBuilt();
            throw CopyError(programFolder.string(), e.description());
        }
        // Past the list the old files are partly gone: the swap is finished
        // now if the files let it, else it stays for the next lone start.
        try {
            db::SettleFileSwaps(programFolder);
        } catch (const db::Error&) {
        }
        // If the swap could be finished above, the restore carries on as a success despite the
        // first error.
        if (db::SwapPending(programFolder))
            throw RestoreStoppedMidway(programFolder.string(), e.description());
    }
    try {
        data::EnsureDeliveredFiles(programFolder);
    } catch (const std::exception& e) {
        throw CopyError("the installation's files", e.what());
    }
    return names;
}

}  // namespace admin

#include "admin/BackupRestore.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>

#include "data/DeliveredFiles.h"
#include "data/Upgrade.h"
#include "platform/base/Text.h"
#include "platform/db/Backup.h"
#include "platform/db/Error.h"

namespace fs = std::filesystem;

namespace admin {

namespace {

bool EndsWithI(std::string_view name, std::string_view end) {
    return name.size() > end.size() && kv::IEquals(name.substr(name.size() - end.size()), end);
}

bool IsDataFileName(std::string_view name) { return EndsWithI(name, ".mdb") || EndsWithI(name, ".sdb"); }

// A name of our own beside the file, for the copy being built.
fs::path Building(const fs::path& file) { return file.string() + ".kv-new-" + std::to_string(::getpid()); }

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

}  // namespace

std::vector<std::string> DataFileNames(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        std::error_code ec2;
        if (IsDataFileName(name) && entry.is_regular_file(ec2)) names.push_back(name);
    }
    if (ec) throw CopyError(folder.string(), ec.message());
    std::sort(names.begin(), names.end());
    return names;
}

bool IsProgramFolder(const fs::path& chosen, const fs::path& programFolder) {
    std::error_code ec;
    return fs::equivalent(chosen, programFolder, ec);
}

std::string DeliveredFileOf(std::string_view name) {
    for (const auto& f : data::DeliveredFiles())
        if (kv::IEquals(f.name, name)) return f.name;
    if (!EndsWithI(name, ".sdb")) return {};
    const std::string_view stem = name.substr(0, name.size() - 4);
    for (const auto& p : kCompanyPrefixes) {
        const std::string_view prefix = p.prefix;
        if (stem.size() <= prefix.size() || !kv::IEquals(stem.substr(0, prefix.size()), prefix)) continue;
        const std::string_view rest = stem.substr(prefix.size());
        if (!std::isdigit(static_cast<unsigned char>(rest[0]))) continue;
        if (std::all_of(rest.begin(), rest.end(),
                        [](char c) { return std::isdigit(static_cast<unsigned char>(c)) || c == '_'; }))
            return p.tmpl;
    }
    return {};
}

std::vector<std::string> BackUpData(const fs::path& programFolder, const fs::path& target) {
    std::vector<std::string> copied;
    for (const std::string& name : DataFileNames(programFolder)) {
        const fs::path to = target / name;
        const fs::path tmp = Building(to);
        try {
            db::CopyDatabase(programFolder / name, tmp, db::JournalOfCopy::Rollback);
        } catch (const db::Error& e) {
            throw CopyError(name, e.description());
        }
        std::error_code ec;
        fs::rename(tmp, to, ec);
        if (ec) {
            RemoveQuietly(tmp);
            throw CopyError(name, ec.message());
        }
        copied.push_back(name);
    }
    return copied;
}

std::vector<std::string> RestoreData(const fs::path& source, const fs::path& programFolder,
                                     const std::function<void()>& closeFiles) {
    const std::vector<std::string> names = DataFileNames(source);
    for (const std::string& name : names) {
        const db::DatabaseCheck check = db::CheckDatabase(source / name);
        if (!check.problem.empty()) throw CopyError(name, check.problem);
        const std::string tmpl = DeliveredFileOf(name);
        if (!tmpl.empty() && check.version > data::StepsOf(tmpl).Last())
            throw CopyError(name, "the file was made by a later version of the program.");
    }

    std::vector<fs::path> built;
    auto removeBuilt = [&built] {
        for (const auto& f : built) RemoveQuietly(f);
    };
    for (const std::string& name : names) {
        const fs::path tmp = Building(programFolder / name);
        try {
            db::CopyDatabase(source / name, tmp, db::JournalOfCopy::Wal);
        } catch (const db::Error& e) {
            removeBuilt();
            throw CopyError(name, e.description());
        }
        built.push_back(tmp);
    }

    if (closeFiles) closeFiles();
    for (std::size_t i = 0; i < names.size(); ++i) {
        const fs::path to = programFolder / names[i];
        std::error_code ec;
        // The log of the old file would be applied to the new one.
        for (const char* side : {"-wal", "-shm", "-journal"}) fs::remove(to.string() + side, ec);
        fs::rename(built[i], to, ec);
        if (ec) {
            for (std::size_t j = i; j < built.size(); ++j) RemoveQuietly(built[j]);
            throw CopyError(names[i], ec.message());
        }
    }
    try {
        data::EnsureDeliveredFiles(programFolder);
    } catch (const std::exception& e) {
        throw CopyError("the installation's files", e.what());
    }
    return names;
}

}  // namespace admin

/*
 * Checks how a folder gets its delivered databases and report layouts, and what a second call does
 * to files already there. Each test works in its own temporary folder, calls EnsureDeliveredFiles,
 * changes or removes something, calls it again and compares the returned names, which are the
 * files made by that call. One test needs no folder: it holds the scripts against a lock file in
 * the source tree, so that no script changes without a new version.
 */
#include "data/DeliveredFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "data/Upgrade.h"
#include "platform/base/Text.h"
#include "platform/db/Connection.h"
#include "platform/db/Files.h"
#include "platform/db/Recordset.h"
#include "tests/support/TempFolder.h"

namespace {

// These hold the installation's own data, so an outdated one is upgraded in place. The templates
// below are made anew instead, and a file moved between the two sets changes which treatment the
// tests expect.
const std::set<std::string> kInstallation = {"ZQSYSDB.MDB", "ZQDATSet1.mdb", "Settings.mdb", "DataWork.mdb"};
const std::set<std::string> kTemplates = {"ZQDATM1.MDB",  "ZQDATF.MDB", "ZQDATFR.MDB", "ZQDATS.MDB",
                                          "ZQDATSEC.MDB", "ZQDATP.MDB", "ZQDATAT.MDB"};

std::uint64_t Fnv1a(std::string_view s) {
    std::uint64_t h = 1469598103934665603ull;
    // The unsigned char matters: a signed one would extend the sign of bytes above 127 and give
    // another hash for the same script.
    for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
    return h;
}

}  // namespace

TEST(DeliveredFiles, MissingFilesAreCreatedAndExistingOnesLeftAlone) {
    testing_support::TempFolder folder;
    const auto made = data::EnsureDeliveredFiles(folder.path());
    std::set<std::string> names(made.begin(), made.end());
    std::set<std::string> all = kInstallation;
    all.insert(kTemplates.begin(), kTemplates.end());
    // Layouts are reported with their folder in front, unlike the databases.
    for (const auto& layout : data::DeliveredLayouts()) all.insert("Reports/" + std::string(layout.fileName));
    EXPECT_EQ(names, all);

    // A file the user has written to is never replaced.
    {
        // The inner block closes this connection before the files are checked again.
        db::Connection cn;
        cn.Open(folder / "ZQSYSDB.MDB");
        cn.Execute("CREATE TABLE Mine (x INTEGER)");
    }
    db::RemoveDatabase(folder / "DataWork.mdb");
    EXPECT_EQ(data::EnsureDeliveredFiles(folder.path()), std::vector<std::string>{"DataWork.mdb"});
    db::Connection cn;
    cn.Open(folder / "ZQSYSDB.MDB");
    // The statement throws if the file was replaced, since a new one has no table Mine.
    EXPECT_NO_THROW(cn.Execute("SELECT * FROM Mine"));
}

// An old installation database holds the installation's data: it is brought
// up by its steps, never made again.
TEST(DeliveredFiles, OnlyOutdatedTemplatesAreRebuilt) {
    testing_support::TempFolder folder;
    data::EnsureDeliveredFiles(folder.path());
    // An old template and an old installation database, as an earlier program left them.
    db::CreateDatabase(folder / "ZQDATF.MDB", "CREATE TABLE Old (x INTEGER);", 0);
    // Version 0 marks both files as older than anything delivered. Only the template may appear in
    // the result, because an upgraded file is not a made one.
    db::CreateDatabase(folder / "ZQSYSDB.MDB", "CREATE TABLE Old (x INTEGER);", 0);
    EXPECT_EQ(data::EnsureDeliveredFiles(folder.path()), std::vector<std::string>{"ZQDATF.MDB"});
    EXPECT_EQ(db::ReadDatabaseVersion(folder / "ZQDATF.MDB"), data::FindDeliveredFile("ZQDATF.MDB")->version);
    db::Connection cn;
    cn.Open(folder / "ZQSYSDB.MDB");
    EXPECT_NO_THROW(cn.Execute("SELECT x FROM Old"));
    EXPECT_EQ(data::FileLayout(cn), data::FindDeliveredFile("ZQSYSDB.MDB")->version);
}

TEST(DeliveredFiles, SetupTableListsSetupFilesAndTemplates) {
    testing_support::TempFolder folder;
    data::EnsureDeliveredFiles(folder.path());
    db::Connection cn;
    cn.Open(folder / "Settings.mdb");
    db::Recordset rs;
    rs.Open(cn, "SELECT * FROM Files WHERE MdlId = 16 AND FileType = '1'");
    // Without a first row the loop below would pass while checking nothing.
    EXPECT_FALSE(rs.Eof());
    for (; !rs.Eof(); rs.MoveNext()) {
        EXPECT_EQ(rs["Ext1"].ToString(), "0");
        EXPECT_TRUE(db::DatabaseExists(folder / rs["FrFile"].ToString()));
    }
    std::set<std::string> templates;
    rs.Open(cn, "SELECT FrFile FROM Files WHERE MdlId = 12 AND FileType = '1'");
    for (; !rs.Eof(); rs.MoveNext()) templates.insert(rs["FrFile"].ToString());
    EXPECT_EQ(templates, kTemplates);
}

// A script changed without a new version would leave companies created after
// an upgrade on the old tables, and an installation's own files as they were:
// every change to any delivered script must raise its version.
TEST(DeliveredFiles, TemplateVersionsFollowTheirScripts) {
    std::ifstream lock(std::string(KV_SOURCE_DIR) + "/data/sql/templates.lock");
    ASSERT_TRUE(lock) << "data/sql/templates.lock is missing";
    std::map<std::string, std::pair<int, std::string>> recorded;
    std::string name, hash;
    int version;
    while (lock >> name >> version >> hash) recorded[name] = {version, hash};
    // Runs over the delivered files, not over the lock, so a lock line for a file no longer
    // delivered goes unnoticed.
    for (const auto& f : data::DeliveredFiles()) {
        std::ostringstream h;
        // Hex in lower case without leading zeros; the lock has to record it the same way, as the
        // two are compared as text.
        h << std::hex << Fnv1a(f.sql);
        const auto it = recorded.find(f.name);
        // Both parts must agree. A changed script with its old version fails on the hash, and a
        // raised version fails until the lock records it.
        const bool same =
            it != recorded.end() && it->second.first == f.version && it->second.second == h.str();
        EXPECT_TRUE(same) << f.name << " changed: raise its '-- version:' above "
                          << (it == recorded.end() ? 0 : it->second.first)
                          << " and record in data/sql/templates.lock the line: " << f.name << ' ' << f.version
                          << ' ' << h.str();
    }
}

// Layouts are delivered like the databases: a missing one is written, one the
// user has, under any case of its name, is kept.
TEST(DeliveredFiles, MissingLayoutsAreWrittenAndOwnOnesKept) {
    ASSERT_FALSE(data::DeliveredLayouts().empty());
    testing_support::TempFolder folder;
    const std::string name(data::DeliveredLayouts().front().fileName);
    std::filesystem::create_directories(folder / "Reports");
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // next call looks for it.
    std::ofstream(folder / "Reports" / kv::ToLower(name)) << "# my own\n";
    const auto made = data::EnsureDeliveredFiles(folder.path());
    EXPECT_EQ(std::count(made.begin(), made.end(), "Reports/" + name), 0);
    // On a file system that ignores case the delivered name also finds the user's file, so
    // existing is allowed as long as both names lead to the same file.
    EXPECT_FALSE(
        std::filesystem::exists(folder / "Reports" / name) &&
        !std::filesystem::equivalent(folder / "Reports" / name, folder / "Reports" / kv::ToLower(name)));

    std::filesystem::remove(folder / "Reports" / kv::ToLower(name));
    EXPECT_EQ(data::EnsureDeliveredFiles(folder.path()), std::vector<std::string>{"Reports/" + name});
    std::ifstream in(folder / "Reports" / name, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), data::DeliveredLayouts().front().sql);
}

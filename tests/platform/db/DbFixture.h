#pragma once
#include <gtest/gtest.h>

#include "platform/db/Connection.h"
#include "platform/db/Files.h"
#include "platform/db/Recordset.h"
#include "platform/db/ServerFormCheck.h"
#include "tests/support/TempFolder.h"

// What only an SQLite file has (its header, its log, loose column types):
// such a test says so and is skipped when the files are the server's.
#define SKIP_ON_SERVER(why)                          \
    do {                                             \
        if (db::UsesServer()) GTEST_SKIP() << (why); \
    } while (0)

// A scratch database with a small party table, opened on a fresh connection.
class DbTest : public ::testing::Test {
protected:
    void SetUp() override {
        file = folder / "T11.sdb";
        db::CreateDatabase(file,
                           "CREATE TABLE Party (PartyId INTEGER NOT NULL PRIMARY KEY, "
                           "Name VARCHAR(50) COLLATE NOCASE, City VARCHAR(30) COLLATE NOCASE DEFAULT 'Pune', "
                           "Limit1 DOUBLE, OpenDt DATE);",
                           1);
        cn.Open(file);
    }
    // A server's schema outlives the test's folder.
    void TearDown() override {
        cn.Close();
        if (db::UsesServer() && !file.empty()) db::RemoveDatabase(file);
    }

    void AddParty(int id, const char* name, const char* city, double limit, const char* date) {
        cn.Execute("INSERT INTO Party VALUES (?, ?, ?, ?, ?)",
                   {id, name, city, limit, date ? db::Value(date) : db::Value(db::null)});
    }

    long long Count(const char* where = "1=1") {
        db::Recordset rs;
        rs.Open(cn, std::string("SELECT COUNT(*) FROM Party WHERE ") + where);
        return rs[0].ToLong();
    }

    testing_support::TempFolder folder;
    std::filesystem::path file;
    db::Connection cn;
};

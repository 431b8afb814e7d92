// Rows fed from memory into one INSERT ... SELECT.
#include "platform/db/RowFeed.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/db/Error.h"
#include "platform/db/Transaction.h"
#include "tests/platform/db/DbFixture.h"

namespace {

struct Fed {
    int id;
    std::string name;
    double limit;
    bool dated;
};

std::int64_t Feed(db::Connection& cn, const std::vector<Fed>& rows, const std::string& table = "Party") {
    return db::InsertFed(cn, "INSERT INTO " + table + " (PartyId, Name, Limit1, OpenDt)", 4, rows.size(),
                         [&](std::size_t r, int c, db::FeedCell& out) {
                             const Fed& f = rows[r];
                             switch (c) {
                                 case 0:
                                     return out.Integer(f.id);
                                 case 1:
                                     return out.Text(f.name);
                                 case 2:
                                     return out.Real(f.limit);
                                 default:
                                     return f.dated ? out.Text("2024-04-01") : out.Null();
                             }
                         });
}

// Values as stored: the column's affinity applies, a text holds quotes and
// nothing of it runs, an empty text stays empty and not Null, rows go in in
// order and columns not fed take their defaults.
TEST_F(DbTest, FedRowsGoInAsBoundValuesWould) {
    SKIP_ON_SERVER("storage classes and rowid are SQLite's");
    const db::SqliteOnly fileOnly;
    cn.Execute(
        "CREATE TABLE Fed (PartyId INTEGER NOT NULL UNIQUE, Name VARCHAR(50), City VARCHAR(30) DEFAULT "
        "'Pune', Limit1 DOUBLE, OpenDt DATE)");
    const std::vector<Fed> rows = {
        {3, "O'Brien'); DROP TABLE Fed; --", 2, true}, {1, "", 1.5, false}, {2, "Shah", 1e-3, true}};
    EXPECT_EQ(Feed(cn, rows, "Fed"), 3);
    std::string got;
    db::Recordset rs;
    for (rs.Open(cn,
                 "SELECT rowid, PartyId, Name, typeof(Name), Limit1, typeof(Limit1), City, coalesce(OpenDt, "
                 "'null') FROM Fed ORDER BY rowid");
         !rs.Eof(); rs.MoveNext())
        for (int i = 0; i < 8; ++i) got += rs.Get(i).ToString() + (i < 7 ? "|" : "\n");
    EXPECT_EQ(got,
              "1|3|O'Brien'); DROP TABLE Fed; --|text|2|real|Pune|2024-04-01\n"
              "2|1||text|1.5|real|Pune|null\n"
              "3|2|Shah|text|0.001|real|Pune|2024-04-01\n");
    EXPECT_EQ(Feed(cn, {}), 0);
}

// A row that breaks a constraint fails the statement whole: the rows before
// it in the same feed are not kept, the caller's earlier writes are (under
// a savepoint, as a caller that goes on asks).
TEST_F(DbTest, AFailingFedRowFailsTheWholeFeed) {
    AddParty(2, "Kept", "Pune", 0, nullptr);
    db::Transaction t(cn);
    EXPECT_THROW(
        {
            db::Savepoint sp(cn);
            Feed(cn, {{1, "A", 0, false}, {2, "Clash", 0, false}, {4, "B", 0, false}});
        },
        db::Error);
    t.Commit();
    EXPECT_EQ(Count(), 1);
    EXPECT_THROW(db::InsertFed(cn, "INSERT INTO Party (PartyId)", db::kMaxFedColumns + 1, 1,
                               [](std::size_t, int, db::FeedCell& out) { out.Null(); }),
                 db::Error);
}

}  // namespace

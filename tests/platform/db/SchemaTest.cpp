// What a file holds, asked as the upgrade, the merge and the reports ask it.
#include "platform/db/Schema.h"
#include "platform/db/StatementText.h"

#include <algorithm>

#include "tests/platform/db/DbFixture.h"

namespace {

// Adds to the fixture's Party two tables whose keys are made in different ways: BillId is unique
// by the table's own constraint, No by a separate index, PartyId only leads an index that is not
// unique, and Pair has a primary key of two columns.
class FileSchema : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        // The texts and their order are part of the expectations: tables are listed as made, after
        // the Party of the base set-up, and the statements of Bill_No and Bill_Gone are compared
        // with what is written here.
        cn.ExecuteScript(
            "CREATE TABLE Bill (BillId INTEGER NOT NULL UNIQUE, PartyId INTEGER DEFAULT 0, "
            "No VARCHAR(10) COLLATE NOCASE DEFAULT '', Amt DOUBLE);"
            "CREATE INDEX Bill_Party ON Bill (PartyId, No);"
            "CREATE UNIQUE INDEX Bill_No ON Bill (No);"
            "CREATE TABLE Pair (A INTEGER NOT NULL, B INTEGER NOT NULL, PRIMARY KEY (A, B));"
            "CREATE TRIGGER Bill_Gone AFTER DELETE ON Bill BEGIN DELETE FROM Party WHERE PartyId = "
            "OLD.PartyId; "
            "END;");
    }

    // A column without a default shows "-", which keeps it apart from one whose default is the
    // empty text, shown as ''. The last number is the place in the primary key, counted from 1,
    // and 0 means outside it. So "PartyId INTEGER 0 0" has the default 0 and no part in the key.
    static std::string Describe(const db::ColumnInfo& c) {
        return c.name + " " + c.type + " " + (c.notNull ? "not null " : "") + c.dflt.value_or("-") + " " +
               std::to_string(c.keyPosition);
    }
    // A table that is not found gives an empty list, so front() and back() are only for tables
    // known to exist.
    std::vector<std::string> Columns(std::string_view table, std::string_view attached = {}) {
        std::vector<std::string> out;
        for (const auto& c : db::TableColumns(cn, table, attached)) out.push_back(Describe(c));
        return out;
    }
};

using Names = std::vector<std::string>;

TEST_F(FileSchema, TablesAndTheirColumns) {
    EXPECT_EQ(db::TableNames(cn), (Names{"Party", "Bill", "Pair"})) << "in the order they were made";
    EXPECT_TRUE(db::TableExists(cn, "bill"));
    EXPECT_FALSE(db::TableExists(cn, "Bill_Party")) << "an index is no table";
    EXPECT_FALSE(db::TableExists(cn, "Nothing"));
    // rfind from position 0 can match only at the start, so a result of 0 means "begins with". The
    // name is asked in capitals but the statement comes back as it was written.
    EXPECT_EQ(db::TableStatement(cn, "BILL").rfind("CREATE TABLE Bill (BillId", 0), 0u);
    EXPECT_EQ(db::TableStatement(cn, "Nothing"), "");

    // BillId is UNIQUE but no primary key, hence its key position 0. A default comes back as SQL
    // text with its quotes, and the collation of No is not part of its type.
    EXPECT_EQ(Columns("bill"), (Names{"BillId INTEGER not null - 0", "PartyId INTEGER 0 0",
                                      "No VARCHAR(10) '' 0", "Amt DOUBLE - 0"}));
    EXPECT_EQ(Columns("Party").front(), "PartyId INTEGER not null - 1");
    EXPECT_EQ(Columns("Pair"), (Names{"A INTEGER not null - 1", "B INTEGER not null - 2"}));
    cn.Execute("ALTER TABLE Pair ADD COLUMN C TEXT DEFAULT 'x'");
    EXPECT_EQ(Columns("Pair").back(), "C TEXT 'x' 0") << "a column added is known as one made with the table";
    cn.Execute("ALTER TABLE Party DROP COLUMN City");
    // Takes away the column added above, so Pair must come back to its two columns with their key
    // positions unchanged.
    cn.Execute("ALTER TABLE Pair DROP COLUMN C");
    EXPECT_EQ(Columns("party"), (Names{"PartyId INTEGER not null - 1", "Name VARCHAR(50) - 0",
                                       "Limit1 DOUBLE - 0", "OpenDt DATE - 0"}))
        << "a column dropped leaves the others as they were";
    EXPECT_EQ(Columns("Pair"), (Names{"A INTEGER not null - 1", "B INTEGER not null - 2"}));
    EXPECT_TRUE(Columns("Nothing").empty());

    // A file attached under a name is asked by that name.
    testing_support::TempFolder other;
    db::CreateDatabase(other / "M1.sdb", "CREATE TABLE Stock (PrdId INTEGER NOT NULL, Qty DOUBLE DEFAULT 0);",
                       1);
    // The path is bound as a value, so quotes or blanks in it need no escaping.
    cn.Execute("ATTACH DATABASE ? AS mst", {(other / "M1.sdb").string()});
    EXPECT_EQ(Columns("Stock", "mst"), (Names{"PrdId INTEGER not null - 0", "Qty DOUBLE 0 0"}));
    // Without the attached name only the main file is asked, though plain SQL in SQLite would find
    // Stock in the attached file too.
    EXPECT_TRUE(Columns("Stock").empty());
    cn.Execute("DETACH DATABASE mst");
}

TEST_F(FileSchema, IndexesTriggersAndTheLayoutStamp) {
    auto indexes = db::IndexesOf(cn, "bill");
    ASSERT_EQ(indexes.size(), 3u);
    // Finds an index by its columns, because the one a UNIQUE constraint brings has no name chosen
    // here and the order of the list is not part of the test. Columns must match in number, order
    // and case, so {"No"} finds Bill_No and not Bill_Party.
    const auto over = [&](const Names& columns) {
        return *std::find_if(indexes.begin(), indexes.end(),
                             [&](const db::IndexInfo& i) { return i.columns == columns; });
    };
    EXPECT_TRUE(over({"BillId"}).unique);
    EXPECT_EQ(over({"BillId"}).statement, "") << "the table's UNIQUE brings it";
    EXPECT_EQ(over({"No"}).name, "Bill_No");
    EXPECT_TRUE(over({"No"}).unique);
    EXPECT_EQ(over({"No"}).statement, "CREATE UNIQUE INDEX Bill_No ON Bill (No)");
    EXPECT_EQ(over({"PartyId", "No"}).name, "Bill_Party");
    EXPECT_FALSE(over({"PartyId", "No"}).unique);

    // The column is matched without regard to case, and it makes no difference whether a
    // constraint or a CREATE UNIQUE INDEX made it unique.
    EXPECT_TRUE(db::UniqueOn(cn, "Bill", "billid"));
    EXPECT_TRUE(db::UniqueOn(cn, "Bill", "No"));
    EXPECT_FALSE(db::UniqueOn(cn, "Bill", "PartyId")) << "it leads an index that is not unique";
    EXPECT_FALSE(db::UniqueOn(cn, "Pair", "A")) << "a key of two columns is unique only together";

    const auto triggers = db::TriggersOf(cn, "BILL");
    ASSERT_EQ(triggers.size(), 1u);
    EXPECT_EQ(triggers[0].name, "Bill_Gone");
    EXPECT_EQ(triggers[0].table, "Bill");
    EXPECT_EQ(triggers[0].statement.rfind("CREATE TRIGGER Bill_Gone AFTER DELETE ON Bill", 0), 0u);
    // The trigger deletes from Party but fires on Bill, so it is listed under Bill alone. Asked
    // without a table, the call below counts the triggers of the whole file.
    EXPECT_TRUE(db::TriggersOf(cn, "Party").empty());
    EXPECT_EQ(db::TriggersOf(cn).size(), 1u);

    EXPECT_EQ(db::LayoutVersion(cn), 1);
    db::SetLayoutVersion(cn, 27);
    // Closing and opening again shows that the stamp is stored in the file and is not just
    // remembered by the connection.
    cn.Close();
    cn.Open(file);
    EXPECT_EQ(db::LayoutVersion(cn), 27);
}

// The server answers the questions above from the texts that made the objects:
// the forms the delivered files write.
TEST(StatementText, ReadsWhatMadeTheObjects) {
    // Small letters, IF NOT EXISTS, a qualifier, a bracketed name with a blank and a closing
    // semicolon all at once. The kept text has the opening keywords in capitals and loses IF NOT
    // EXISTS and the semicolon, while the name and what follows stay as written.
    const auto made =
        db::text::ReadMade("create unique index if not exists main.[Bill No] ON \"Bill\" (No);\n");
    ASSERT_TRUE(made);
    EXPECT_EQ(made->kind, "INDEX");
    EXPECT_TRUE(made->unique && made->ifNotExists);
    EXPECT_EQ(made->qualifier, "main");
    EXPECT_EQ(made->name, "Bill No");
    EXPECT_EQ(made->table, "Bill");
    EXPECT_EQ(made->kept, "CREATE UNIQUE INDEX main.[Bill No] ON \"Bill\" (No)") << "as SQLite keeps it";

    // The column list after UPDATE OF stands between the event and ON, and the body names another
    // table, X. The reader has to pass over the first and stop before the second to answer SF2.
    const auto trigger = db::text::ReadMade(
        "CREATE TRIGGER SF2_Sum AFTER UPDATE OF SF1Id, Qty ON SF2 BEGIN UPDATE X SET a = 1; END");
    ASSERT_TRUE(trigger);
    EXPECT_EQ(trigger->table, "SF2");
    EXPECT_TRUE(db::text::ReadMade("CREATE TEMP TABLE w (a)")->temp);
    EXPECT_FALSE(db::text::ReadMade("INSERT INTO t VALUES (1)"));

    // Each column tries a different form: a bracketed name, a type of two words, a signed default,
    // a default in brackets, no type at all, and a comma inside a type that must not end the
    // column. The constraints at the end are not columns.
    const auto table = db::text::ReadTable(
        "CREATE TABLE T (Id INTEGER PRIMARY KEY, [Doc No] VARCHAR(10) NOT NULL DEFAULT '' COLLATE NOCASE, "
        "Rate DOUBLE PRECISION DEFAULT -1.5, Dt DATE DEFAULT (date('now')), Tag, Amt NUMERIC(12, 2) UNIQUE, "
        "CONSTRAINT u UNIQUE (Tag, Dt), CHECK (Rate > 0))");
    std::vector<std::string> described;
    for (const auto& c : table.columns)
        described.push_back(c.name + "|" + c.type + "|" + (c.notNull ? "nn" : "") + "|" +
                            c.dflt.value_or("-") + "|" + std::to_string(c.keyPosition));
    // Id is not marked "nn", since PRIMARY KEY alone does not set the flag, and the bracketed
    // default of Dt loses its outer brackets.
    EXPECT_EQ(described,
              (Names{"Id|INTEGER||-|1", "Doc No|VARCHAR(10)|nn|''|0", "Rate|DOUBLE PRECISION||-1.5|0",
                     "Dt|DATE||date('now')|0", "Tag|||-|0", "Amt|NUMERIC(12, 2)||-|0"}));
    EXPECT_EQ(table.uniques, (std::vector<Names>{{"Amt"}, {"Tag", "Dt"}}))
        << "an INTEGER key brings no index";
    // Unlike the single INTEGER key above, a primary key of two columns is listed among the
    // uniques.
    EXPECT_EQ(db::text::ReadTable("CREATE TABLE P (A TEXT, B INT, PRIMARY KEY (A, B))").uniques,
              (std::vector<Names>{{"A", "B"}}));
    // An expression has no column name and gives an empty text, which keeps c in third place.
    // COLLATE and DESC are dropped.
    EXPECT_EQ(db::text::ReadIndexColumns("CREATE INDEX i ON t (a COLLATE NOCASE, upper(b), c DESC)"),
              (Names{"a", "", "c"}));
}

}  // namespace

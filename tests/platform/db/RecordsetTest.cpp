/*
 * Checks how query results are read, moved through and edited, on a Party table filled with three
 * rows. A recordset is opened as a forward-only stream, or with a held cursor that can scroll,
 * count, search and, under an optimistic lock, write changes back. Several tests read one query in
 * two ways in step and demand equal values, once as stream against held rows and twice as
 * RowReader against held rows. Edits are confirmed with separate queries, so that the table is
 * checked and not just the recordset. The remaining tests cover a closed connection, rows deleted
 * elsewhere and columns added elsewhere.
 */
#include "platform/base/Text.h"
#include "platform/db/RowReader.h"
#include "tests/platform/db/DbFixture.h"

using db::Cursor;
using db::Lock;
using db::Recordset;

class RecordsetTest : public DbTest {
protected:
    // The rows differ in ways the tests depend on: Pune and pune differ only in case, one name
    // starts in lower case, one date is null, and the limits 1000, 2500.5 and 0 add up to 3500.5.
    // Changing a value here breaks expectations further down.
    void SetUp() override {
        DbTest::SetUp();
        AddParty(1, "Asha Traders", "Pune", 1000, "2026-04-01");
        AddParty(2, "bharat steel", "Nasik", 2500.5, nullptr);
        AddParty(3, "Chetan & Co", "pune", 0, "2026-05-15");
    }
    // Edits need both the keyset cursor and the optimistic lock. The default selection is ordered,
    // so the current row after opening is party 1.
    void OpenEditable(Recordset& rs, const char* sql = "SELECT * FROM Party ORDER BY PartyId") {
        rs.Open(cn, sql, {}, Cursor::Keyset, Lock::Optimistic);
    }
};

TEST_F(RecordsetTest, ForwardOnlyStreamsRowsByNameAndPosition) {
    Recordset rs;
    rs.Open(cn, "SELECT * FROM Party WHERE City = ? ORDER BY PartyId", {"PUNE"});
    // A stream does not know its length before it has been read, so the count is -1 and not 2.
    EXPECT_EQ(rs.RecordCount(), -1);
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(rs["partyid"].ToLong(), 1);  // names matched without regard to case
    EXPECT_EQ(rs[1].ToString(), "Asha Traders");
    EXPECT_EQ(rs["OpenDt"].value().type(), db::Value::Type::Date);
    rs.MoveNext();
    EXPECT_EQ(rs["Name"].ToString(), "Chetan & Co");
    rs.MoveNext();
    EXPECT_TRUE(rs.Eof());
    // Past the end, a stream refuses to step in either direction, but MoveFirst still works.
    EXPECT_THROW(rs.MovePrevious(), db::Error);
    EXPECT_THROW(rs.MoveNext(), db::Error);
    rs.MoveFirst();  // runs the query again
    EXPECT_EQ(rs["PartyId"].ToLong(), 1);
    EXPECT_THROW(rs["NoSuchField"], db::Error);
}

TEST_F(RecordsetTest, NullIsToldApartFromEmptyText) {
    cn.Execute("UPDATE Party SET City = '' WHERE PartyId = 1");
    cn.Execute("UPDATE Party SET City = NULL WHERE PartyId = 2");
    Recordset rs;
    // ToString gives an empty text for both rows, so IsNull is the one way to tell them apart.
    rs.Open(cn, "SELECT City, OpenDt FROM Party ORDER BY PartyId", {}, Cursor::Static);
    EXPECT_FALSE(rs["City"].IsNull());
    EXPECT_EQ(rs["City"].ToString(), "");
    rs.MoveNext();
    EXPECT_TRUE(rs["City"].IsNull());
    EXPECT_EQ(rs["City"].ToString(), "");
    EXPECT_TRUE(rs["OpenDt"].IsNull());
}

// A streamed row's fields are read as stored; they must read as the held
// row's Values do, whatever the storage class.
namespace {

// The value a field view shows.
db::Value Viewed(const db::FieldView& v) {
    // The type says which member of the view holds the value, and the others must not be read. A
    // type not listed gives a default Value.
    switch (v.type) {
        case db::Value::Type::Integer:
            return static_cast<long long>(v.integer);
        case db::Value::Type::Double:
            return v.number;
        case db::Value::Type::Text:
            return v.text;
        case db::Value::Type::Date:
            return v.date;
        case db::Value::Type::Null:
            return db::null;
        default:
            return {};
    }
}

}  // namespace

TEST_F(RecordsetTest, StreamedAndHeldRowsReadAlike) {
    SKIP_ON_SERVER("an untyped column is SQLite's");
    const db::SqliteOnly fileOnly;
    cn.Execute("CREATE TABLE Mixed (N, Day DATE)");
    // A column declared without a type keeps whatever storage class it is given, so one column can
    // hold integers, reals, null, text and a blob. The texts include one with a number in front,
    // an empty one and one with a leading space, where conversions to a number could easily
    // differ.
    const char* values[] = {"7", "2.5", "3.5", "-2.5", "NULL", "'12abc'", "''", "' 4.5'", "X'4142'", "1e3"};
    for (const char* v : values)
        cn.Execute(std::string("INSERT INTO Mixed VALUES (") + v + ", '2024-04-01')");
    // SQLite does not check dates, so a DATE column can hold text that is no date. Both ways of
    // reading must treat it alike.
    cn.Execute("INSERT INTO Mixed VALUES (5, 'not a day')");
    Recordset streamed, held;
    const char* sql = "SELECT N, Day, N * 1.0 FROM Mixed ORDER BY rowid";
    streamed.Open(cn, sql);
    held.Open(cn, sql, {}, Cursor::Static);
    int row = 0;
    // Both recordsets advance together, so the same row is compared each time. The third field is
    // an expression and has no declared column type to go by.
    for (; !streamed.Eof(); streamed.MoveNext(), held.MoveNext(), ++row)
        for (int f = 0; f < 3; ++f) {
            SCOPED_TRACE("row " + std::to_string(row) + ", field " + std::to_string(f));
            EXPECT_EQ(streamed[f].ToString(), held[f].ToString());
            EXPECT_EQ(streamed[f].ToDouble(), held[f].ToDouble());
            EXPECT_EQ(streamed[f].ToLong(), held[f].ToLong());
            EXPECT_EQ(streamed[f].IsNull(), held[f].IsNull());
            EXPECT_EQ(streamed[f].ToDate(), held[f].ToDate());
            EXPECT_EQ(Viewed(streamed.View(f)), held.Get(f));
            EXPECT_EQ(Viewed(held.View(f)), held.Get(f));
        }
    // Ten values from the list and the row with the bad date make eleven. Without the count, a
    // stream that ended at once would pass.
    EXPECT_EQ(row, 11);
    EXPECT_TRUE(held.Eof());
}

// The row reader gives each field as the held recordset's Value converts it,
// on either engine: a text reused from row to row, a null as empty or 0, a
// date or nothing.
TEST_F(RecordsetTest, RowReaderReadsFieldsAsTheRecordsetDoes) {
    const char* sql = "SELECT PartyId, Name, City, Limit1, OpenDt, Limit1 * 2 FROM Party ORDER BY PartyId";
    cn.Execute("UPDATE Party SET City = NULL WHERE PartyId = 3");
    db::RowReader reader(cn, sql);
    Recordset held;
    held.Open(cn, sql, {}, Cursor::Static);
    // Both texts are declared outside the loop on purpose: reading into a used string must replace
    // all of its old content.
    std::string name, city;
    int rows = 0;
    // The reader starts before the first row and needs Next to reach it, while the recordset
    // stands on its first row once opened. That is why only the recordset moves in the loop's
    // step.
    for (; reader.Next(); held.MoveNext(), ++rows) {
        ASSERT_FALSE(held.Eof());
        SCOPED_TRACE("row " + std::to_string(rows));
        EXPECT_EQ(reader.Integer(0), held[0].ToLong());
        reader.Text(1, name);
        reader.Text(2, city);
        EXPECT_EQ(name, held[1].ToString());
        EXPECT_EQ(city, held[2].ToString());
        EXPECT_EQ(reader.Number(3), held[3].ToDouble());
        EXPECT_EQ(reader.Number(5), held[5].ToDouble());
        EXPECT_EQ(reader.Integer(3), held[3].ToLong());
        const db::Value day = held.Get(4);
        EXPECT_EQ(reader.DateOf(4), day.IsMissing() ? std::nullopt : std::optional(day.ToDate()));
    }
    EXPECT_EQ(rows, 3);
    EXPECT_TRUE(held.Eof());
    EXPECT_FALSE(reader.Next()) << "past the last row it stays there";
    EXPECT_EQ(name, "Chetan & Co") << "a shorter text after a longer one";
    // The row before held Nasik, so a null must clear the text and not leave it as it was.
    EXPECT_EQ(city, "");

    db::RowReader none(cn, "SELECT Name FROM Party WHERE PartyId = ?", {99});
    EXPECT_FALSE(none.Next());
    // The error may come from the constructor or from the first Next, as both are inside the
    // checked expression.
    EXPECT_THROW(db::RowReader(cn, "SELECT NoSuchColumn FROM Party").Next(), db::Error);
}

// On a file a column may hold any storage class: each reads as the Value.
TEST_F(RecordsetTest, RowReaderReadsEveryStorageClassAsTheValue) {
    SKIP_ON_SERVER("an untyped column is SQLite's");
    const db::SqliteOnly fileOnly;
    cn.Execute("CREATE TABLE Mixed (N, Day DATE)");
    for (const char* v : {"7", "2.5", "-2.5", "NULL", "'12abc'", "''", "' 4.5'", "X'4142'", "1e3"})
        cn.Execute(std::string("INSERT INTO Mixed VALUES (") + v + ", '2024-04-01')");
    cn.Execute("INSERT INTO Mixed VALUES (5, 'not a day')");
    cn.Execute("INSERT INTO Mixed VALUES (6, NULL)");
    const char* sql = "SELECT N, Day FROM Mixed ORDER BY rowid";
    db::RowReader reader(cn, sql);
    Recordset held;
    held.Open(cn, sql, {}, Cursor::Static);
    std::string text;
    // Text, number and integer are all read from the same untyped field, so each conversion meets
    // each storage class. The last two rows bring a day that is no date and a day that is null.
    for (int row = 0; reader.Next(); held.MoveNext(), ++row) {
        SCOPED_TRACE("row " + std::to_string(row));
        reader.Text(0, text);
        EXPECT_EQ(text, held[0].ToString());
        EXPECT_EQ(reader.Number(0), held[0].ToDouble());
        EXPECT_EQ(reader.Integer(0), held[0].ToLong());
        const db::Value day = held.Get(1);
        EXPECT_EQ(reader.DateOf(1), day.IsMissing() ? std::nullopt : std::optional(day.ToDate()));
    }
    EXPECT_TRUE(held.Eof());
}

// Whatever the engine, a field reads back as the same kind of value.
TEST_F(RecordsetTest, ValuesComeBackTypedAlikeOnEitherEngine) {
    using T = db::Value::Type;
    struct Case {
        const char* expr;
        T type;
        const char* text;
    } cases[] = {
        {"COUNT(*)", T::Integer, "3"},
        {"SUM(PartyId)", T::Integer, "6"},
        {"SUM(Limit1)", T::Double, "3500.5"},
        {"MIN(Name)", T::Text, "Asha Traders"},
        {"SUM(CASE WHEN PartyId = 1 THEN 1 ELSE 0 END)", T::Integer, "1"},
        {"COUNT(*) > 2", T::Integer, "1"},
        {"MAX(CASE WHEN PartyId > 9 THEN PartyId END)", T::Null, ""},
    };
    // The engines differ by nature: in PostgreSQL a comparison is boolean and a sum of bigint is
    // numeric. Both have to come back as Integer, so COUNT(*) > 2 over three rows reads as 1.
    for (const auto& c : cases) {
        Recordset rs;
        rs.Open(cn, std::string("SELECT ") + c.expr + " FROM Party");
        const db::Value v = rs[0].value();
        EXPECT_EQ(v.type(), c.type) << c.expr;
        EXPECT_EQ(v.ToString(), c.text) << c.expr;
    }
    Recordset rs;
    rs.Open(cn, "SELECT OpenDt FROM Party WHERE PartyId = ?", {3});
    EXPECT_EQ(rs[0].value(), db::Value(kv::Date::FromYmd(2026, 5, 15)));
}

TEST_F(RecordsetTest, EmptySelectionIsBothBofAndEof) {
    for (Cursor c : {Cursor::ForwardOnly, Cursor::Static}) {
        Recordset rs;
        rs.Open(cn, "SELECT * FROM Party WHERE 1 = 2", {}, c);
        EXPECT_TRUE(rs.Eof());
        EXPECT_TRUE(rs.Bof());
        // The columns are known even when no row comes back.
        EXPECT_EQ(rs.FieldCount(), 5);
    }
}

TEST_F(RecordsetTest, ScrollingMovesBookmarksAndCount) {
    Recordset rs;
    rs.Open(cn, "SELECT * FROM Party ORDER BY PartyId", {}, Cursor::Static);
    EXPECT_EQ(rs.RecordCount(), 3);
    rs.MoveLast();
    EXPECT_EQ(rs["PartyId"].ToLong(), 3);
    const auto mark = rs.GetBookmark();
    rs.MovePrevious();
    rs.MovePrevious();
    EXPECT_EQ(rs["PartyId"].ToLong(), 1);
    // Two steps back from row 3 reach row 1, and this third one goes before it. Bof is then true
    // and Eof stays false, and a bookmark still leads back from there.
    rs.MovePrevious();
    EXPECT_TRUE(rs.Bof());
    EXPECT_FALSE(rs.Eof());
    rs.SetBookmark(mark);
    EXPECT_EQ(rs["PartyId"].ToLong(), 3);
    rs.MoveFirst();
    EXPECT_EQ(rs["PartyId"].ToLong(), 1);
}

TEST_F(RecordsetTest, FindMovesForwardFromTheCurrentRow) {
    Recordset rs;
    rs.Open(cn, "SELECT * FROM Party ORDER BY PartyId", {}, Cursor::Static);
    // The criteria follow the Access style: * is the wildcard, # encloses a date, and = Null finds
    // a null, which SQL's own = would not. Text is compared without regard to case, so City <>
    // 'pune' passes over Pune in row 1 and stops at Nasik. Limit1 >= 1000 stops on the current row
    // itself, while > moves on to 2500.5.
    struct Case {
        const char* criteria;
        long long id;  // 0: not found
    } cases[] = {
        {"PartyId = 2", 2},        {"Name = 'BHARAT STEEL'", 2}, {"Name Like 'ch*'", 3},
        {"Name Like '*steel'", 2}, {"City <> 'pune'", 2},        {"Limit1 > 1000", 2},
        {"Limit1 >= 1000", 1},     {"OpenDt = #2026-05-15#", 3}, {"OpenDt = Null", 2},
        {"Name = 'Nobody'", 0},
    };
    for (const auto& c : cases) {
        rs.MoveFirst();
        const bool found = rs.Find(c.criteria);
        EXPECT_EQ(found, c.id != 0) << c.criteria;
        if (c.id) {
            EXPECT_EQ(rs["PartyId"].ToLong(), c.id) << c.criteria;
        } else {
            EXPECT_TRUE(rs.Eof()) << c.criteria;
        }
    }
    // From row 2 the search must give party 3. Party 1 also matches but lies behind the current
    // row.
    rs.MoveFirst();
    rs.MoveNext();
    EXPECT_TRUE(rs.Find("City = 'Pune'"));  // searching starts at the current row
    EXPECT_EQ(rs["PartyId"].ToLong(), 3);
    EXPECT_THROW(rs.Find("Name ~ 'x'"), db::Error);
}

TEST_F(RecordsetTest, AddNewUpdateAndDefaults) {
    Recordset rs;
    // A selection without rows still supplies the columns to fill in. The new row joins the
    // recordset although 1 = 2 excludes it, which is why the count below is 1.
    OpenEditable(rs, "SELECT * FROM Party WHERE 1 = 2");
    rs.AddNew();
    rs["PartyId"] = 4;
    rs["Name"] = "Dinesh's Mill";
    rs["OpenDt"] = kv::Date::FromYmd(2026, 6, 1);
    EXPECT_EQ(rs.GetEditMode(), db::EditMode::Add);
    rs.Update();
    EXPECT_EQ(rs["City"].ToString(), "Pune");  // the column default, read back
    EXPECT_EQ(rs.RecordCount(), 1);

    Recordset check;
    check.Open(cn, "SELECT Name, City, OpenDt FROM Party WHERE PartyId = 4");
    EXPECT_EQ(check["Name"].ToString(), "Dinesh's Mill");
    EXPECT_EQ(check["OpenDt"].ToDate(), kv::Date::FromYmd(2026, 6, 1));

    // Nothing reaches the table before Update, so cancelling leaves no row with id 5.
    rs.AddNew();
    rs["PartyId"] = 5;
    rs.CancelUpdate();
    EXPECT_EQ(Count("PartyId = 5"), 0);
}

TEST_F(RecordsetTest, EditingTheCurrentRowAndMovingSavesIt) {
    Recordset rs;
    OpenEditable(rs);
    // Assigning to a field of the current row starts the edit, with no separate call before it.
    rs["Limit1"] = 1500.0;
    rs.MoveNext();             // moving off an edited row saves it
    rs["Name"] = db::Value();  // empty is stored as null
    rs.Update();
    EXPECT_EQ(Count("PartyId = 1 AND Limit1 = 1500"), 1);
    EXPECT_EQ(Count("PartyId = 2 AND Name IS NULL"), 1);
    EXPECT_EQ(Count(), 3);
}

TEST_F(RecordsetTest, DeleteInALoopRemovesEveryRow) {
    Recordset rs;
    OpenEditable(rs, "SELECT * FROM Party WHERE City = 'Pune'");
    // After Delete the position stays at the removed row, so MoveNext is still needed and skips
    // nothing. The city matches in either case, so parties 1 and 3 go and only party 2 remains.
    while (!rs.Eof()) {
        rs.Delete();
        rs.MoveNext();
    }
    EXPECT_EQ(Count(), 1);
    EXPECT_EQ(rs.RecordCount(), 0);
    rs.Requery();
    EXPECT_TRUE(rs.Eof());
}

TEST_F(RecordsetTest, UpdatingARowSomeoneElseDeletedFails) {
    Recordset rs;
    OpenEditable(rs);
    // The row is deleted through a second connection after rs has loaded it, so rs cannot know
    // until it writes. The assignment is accepted and Update is the call that fails.
    db::Connection other;
    other.Open(file);
    other.Execute("DELETE FROM Party WHERE PartyId = 1");
    rs["Name"] = "Changed";
    try {
        rs.Update();
        FAIL();
    } catch (const db::Error& e) {
        EXPECT_EQ(e.kind(), db::ErrorKind::RowGone);
    }
    // The failed edit is dropped, so the recordset is not left in the middle of a change.
    EXPECT_EQ(rs.GetEditMode(), db::EditMode::None);
}

TEST_F(RecordsetTest, ReadOnlyAndJoinedSelectionsRefuseEdits) {
    Recordset ro;
    ro.Open(cn, "SELECT * FROM Party", {}, Cursor::Static, Lock::ReadOnly);
    // A read-only recordset refuses at the assignment, before any Update.
    EXPECT_THROW(ro["Name"] = "x", db::Error);
    Recordset joined;
    // A join can be opened with an editable cursor and read, and is refused only when a row is to
    // be added.
    joined.Open(cn, "SELECT a.Name, b.Name AS Other FROM Party a JOIN Party b ON b.PartyId = a.PartyId", {},
                Cursor::Keyset, Lock::Optimistic);
    EXPECT_EQ(joined.RecordCount(), 3);
    EXPECT_THROW(joined.AddNew(), db::Error);
}

TEST_F(RecordsetTest, RequerySeesNewRows) {
    Recordset rs;
    rs.Open(cn, "SELECT * FROM Party WHERE PartyId > ?", {1}, Cursor::Static);
    EXPECT_EQ(rs.RecordCount(), 2);
    AddParty(7, "New", "X", 0, nullptr);
    // Requery runs the same statement with the value 1 it was opened with, so parties 2, 3 and 7
    // are found.
    rs.Requery();
    EXPECT_EQ(rs.RecordCount(), 3);
}

TEST_F(RecordsetTest, CaseIsIgnoredInComparisonsAndOrder) {
    Recordset rs;
    rs.Open(cn, "SELECT Name FROM Party WHERE Name = 'ASHA TRADERS'");
    EXPECT_FALSE(rs.Eof());
    rs.Open(cn, "SELECT Name FROM Party ORDER BY Name", {}, Cursor::Static);
    std::vector<std::string> names;
    for (; !rs.Eof(); rs.MoveNext()) names.push_back(rs["Name"].ToString());
    // In plain byte order bharat steel would come last, because lower-case letters sort after
    // capitals.
    EXPECT_EQ(names, (std::vector<std::string>{"Asha Traders", "bharat steel", "Chetan & Co"}));
    rs.Open(cn, "SELECT COUNT(DISTINCT City) FROM Party");
    // Pune and pune count as one city, with Nasik as the second.
    EXPECT_EQ(rs[0].ToLong(), 2);
}

TEST_F(RecordsetTest, ClosedRecordsetAndConnection) {
    Recordset rs;
    rs.Open(cn, "SELECT * FROM Party");
    // Closing the connection under an open recordset must lead to an error on the next move, not
    // to a read from a statement that is gone. The recordset can still be closed afterwards.
    cn.Close();
    EXPECT_THROW(rs.MoveNext(), db::Error);
    rs.Close();
    try {
        rs.MoveNext();
        FAIL();
    } catch (const db::Error& e) {
        EXPECT_EQ(e.kind(), db::ErrorKind::ClosedConnection);
    }
}

// A column another desk adds (or an upgrade step drops) shows in the next
// selection of the table, whichever way it is read: the prepared statement
// kept from before the change maps no stale columns.
TEST_F(RecordsetTest, ATableChangedOnAnotherConnectionIsReadWithItsColumnsAsTheyAreNow) {
    const char* sql = "SELECT * FROM Party ORDER BY PartyId";
    struct Way {
        const char* name;
        Cursor cursor;
        Lock lock;
    };
    for (const Way& w :
         {Way{"streamed", Cursor::ForwardOnly, Lock::ReadOnly}, Way{"held", Cursor::Static, Lock::ReadOnly},
          Way{"editable", Cursor::Keyset, Lock::Optimistic}}) {
        // The table is rebuilt for each way of reading, so each starts from two columns and sees
        // the third one arrive.
        cn.Execute("DROP TABLE IF EXISTS Party");
        cn.Execute("CREATE TABLE Party (PartyId INTEGER NOT NULL PRIMARY KEY, Name VARCHAR(50))");
        cn.Execute("INSERT INTO Party VALUES (1, 'Asha Traders')");
        {
            // The block ends the first recordset before the other connection alters the table. The
            // same SQL text is opened again afterwards, which is what could bring back a kept
            // statement.
            Recordset rs;
            rs.Open(cn, sql, {}, w.cursor, w.lock);
            ASSERT_EQ(rs.FieldCount(), 2) << w.name;
        }
        db::Connection other;
        other.Open(file);
        other.Execute("ALTER TABLE Party ADD COLUMN Region VARCHAR(20) DEFAULT 'West'");
        other.Close();

        Recordset rs;
        rs.Open(cn, sql, {}, w.cursor, w.lock);
        // The count is asserted first because field 2 exists only if the new column was seen.
        ASSERT_EQ(rs.FieldCount(), 3) << w.name;
        // The server folds unquoted names to lower case.
        EXPECT_TRUE(kv::IEquals(rs.FieldName(2), "Region")) << w.name << ": " << rs.FieldName(2);
        EXPECT_EQ(rs["Region"].ToString(), "West") << w.name;
        EXPECT_EQ(rs["Name"].ToString(), "Asha Traders") << w.name;
    }
}

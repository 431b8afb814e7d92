/*
 * Runs small SELECTs to check the Visual Basic style functions that SQL on the connection can
 * call. One test evaluates single expressions and compares the result as text. The other puts
 * Format and Month into a WHERE clause over stored rows.
 */
#include "tests/platform/db/DbFixture.h"

class JetFunctionsTest : public DbTest {
protected:
    db::Value Eval(const std::string& expr) {
        db::Recordset rs;
        rs.Open(cn, "SELECT " + expr);
        return rs[0].value();
    }
};

TEST_F(JetFunctionsTest, TextAndDateFunctions) {
    struct Case {
        const char* expr;
        const char* text;
    } cases[] = {
        {"Ucase('mnuSal1')", "MNUSAL1"},
        {"Lcase('ABC')", "abc"},
        {"Trim('  x  ')", "x"},
        {"Val('12.5kg')", "12.5"},
        {"Val(' 1 2')", "12"},
        {"Val('abc')", "0"},
        {"Format('2026-04-07', 'yyyyMMdd')", "20260407"},
        {"Format('2026-04-07 10:30:00', 'yyyy-MM-dd')", "2026-04-07"},
        {"Month('2026-04-07')", "4"},
        {"Year('2026-04-07')", "2026"},
        {"Mid('ABCDEF', 2, 3)", "BCD"},
        {"Mid('ABCDEF', 4)", "DEF"},
        {"Mid('ABC', 9)", ""},
        {"Len('ABC')", "3"},
    };
    for (const auto& c : cases) EXPECT_EQ(Eval(c.expr).ToString(), c.text) << c.expr;
    // Null needs its own check, because ToString gives an empty text for a null too.
    EXPECT_TRUE(Eval("Ucase(NULL)").IsNull());
    EXPECT_TRUE(Eval("Month(NULL)").IsNull());
}

TEST_F(JetFunctionsTest, UsableInQueriesOnStoredDates) {
    AddParty(1, "A", "X", 0, "2026-04-01");
    AddParty(2, "B", "X", 0, "2026-05-20");
    db::Recordset rs;
    // The April row fails both conditions: 20260401 sorts below 20260501, and its month is 4.
    rs.Open(cn, "SELECT Name FROM Party WHERE Format(OpenDt, 'yyyyMMdd') >= ? AND Month(OpenDt) = 5 LIMIT 1",
            {"20260501"});
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(rs["Name"].ToString(), "B");
}

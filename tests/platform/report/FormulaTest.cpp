/*
 * Checks how formula texts become SQL and how layout texts become a ReportLayout. CompileText runs
 * ParseFormula and then Compile with a TestResolver, so a test sees the SQL text apart from the
 * values bound to its placeholders. Some tests compare that text, others run it on a small
 * database to compare results. Nesting has a limit, and a long run of one operator must stay on
 * one level to keep within it. The last tests cover named formulas and the layout parser, whose
 * errors must name the layout file.
 */
#include "platform/report/Formula.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/db/Recordset.h"
#include "platform/report/ReportError.h"
#include "platform/report/ReportLayout.h"
#include "tests/support/TempFolder.h"

namespace {

// Fields become quoted names, named formulas parameters; layout names are unknown.
struct TestResolver : report::Resolver {
    // Keeps the letter case of the formula, so the expected SQL shows names exactly as they were
    // written.
    report::Sql Field(const std::string& t, const std::string& f) override {
        return {"\"" + t + "\".\"" + f + "\"", {}};
    }
    report::Sql Name(const std::string& n) override { throw report::FormulaError("unknown name " + n, 0); }
    // The bound value carries the name with an "@" in front, which lets a test see which named
    // formula was asked for.
    report::Sql Formula(const std::string& n) override { return {"?", {db::Value("@" + n)}}; }
};

report::Sql CompileText(const std::string& text) {
    // The resolver lives only for this call; the returned Sql holds its own text and values. A
    // FormulaError from either step passes through to the test.
    TestResolver r;
    return report::Compile(*report::ParseFormula(text), r);
}

}  // namespace

TEST(Formula, CompilesToSqlWithEveryValueBound) {
    struct Case {
        const char* formula;
        const char* sql;
        db::Params params;
    };
    // Values are listed in the order of their placeholders. Division is written as "* 1.0 /"
    // because SQL divides two integers without a remainder: 3 / 4 would give 0. In the last case
    // the minus binds first, then "*" and "/" from left to right, and "&" last. A doubled quote
    // inside a text stands for one, so 'O''Neil' is bound as O'Neil.
    const Case cases[] = {
        {"{Sp.SPId} = 12 and {SP.SPId} = {SPDet.SPId}",
         "((\"Sp\".\"SPId\" = ?) AND (\"SP\".\"SPId\" = \"SPDet\".\"SPId\"))",
         {12}},
        {"{SPOrd.DocDate} >= date(2005,04,01)And not {SP.DocId} In [1, 2.5]",
         "((\"SPOrd\".\"DocDate\" >= ?) AND (NOT (\"SP\".\"DocId\" IN (?, ?))))",
         {kv::Date::FromYmd(2005, 4, 1), 1, 2.5}},
        // Nothing is in an empty list, not even a missing value.
        {"{OpStk.PrdId} in []", "(1 = 0)", {}},
        {"Ucase({Hundi1.DocPref}) = 'O''Neil' or Trim(Left({SPDet.PrdExt5},2)) = \"\"",
         "((upper(\"Hundi1\".\"DocPref\") = ?) OR (trim(substr(\"SPDet\".\"PrdExt5\", 1, ?)) = ?))",
         {"O'Neil", 2, ""}},
        {"{TmpDStock.DocDate} <= DateTime(2024,1,31,23,59,59)",
         "(\"TmpDStock\".\"DocDate\" <= ?)",
         {kv::Date::FromYmd(2024, 1, 31, 23, 59, 59)}},
        {"-{A.Q} * 2 / 4 & {@Name}", "((((- \"A\".\"Q\") * ?) * 1.0 / ?) || ?)", {2, 4, "@Name"}},
    };
    for (const auto& c : cases) {
        const auto sql = CompileText(c.formula);
        EXPECT_EQ(sql.text, c.sql) << c.formula;
        EXPECT_EQ(sql.params, c.params) << c.formula;
    }
}

TEST(Formula, MalformedFormulasAreRefused) {
    // Among these, date() takes numbers and not a field, 29 February 2023 is no day, left() lacks
    // its count, and a second term needs an operator before it.
    for (const char* bad :
         {"{SP.SPId} = 1;", "{SP.SPId} = 'open", "{SP.SPId = 1", "{SP.} = 1", "{SP.SPId} =", "({SP.SPId} = 1",
          "nosuch({SP.A})", "date(2024, {SP.M}, 1) = 1", "date(2023,2,29) = 1", "left({SP.A})",
          "{SP.SPId} = 1 {SP.SPId}", "{SP.SPId} == 1"}) {
        EXPECT_THROW(CompileText(bad), report::FormulaError) << bad;
    }
}

// "and" binds tighter than "or". A run of one operator shares a single pair of parentheses instead
// of one pair per term, and a run of divisions needs its "* 1.0" once, since the result is no
// longer an integer after that.
TEST(Formula, ChainsOfOneOperatorAreOneLevel) {
    const struct {
        const char* formula;
        const char* sql;
    } cases[] = {
        {"{A.X} = 1 or {A.X} = 2 Or {A.X} = 3",
         "((\"A\".\"X\" = ?) OR (\"A\".\"X\" = ?) OR (\"A\".\"X\" = ?))"},
        {"{A.X} and {A.Y} or {A.Z} and {A.X} and {A.Y}",
         "((\"A\".\"X\" AND \"A\".\"Y\") OR (\"A\".\"Z\" AND \"A\".\"X\" AND \"A\".\"Y\"))"},
        // Left to right, a new level where the operator changes.
        {"{A.X} - 1 - 2 + 3 + 4", "((\"A\".\"X\" - ? - ?) + ? + ?)"},
        {"{A.X} - (1 - 2)", "(\"A\".\"X\" - (? - ?))"},
        {"{A.X} / 2 / 4 * 3", "((\"A\".\"X\" * 1.0 / ? / ?) * ?)"},
        {"{A.X} & 'a' & 'b'", "(\"A\".\"X\" || ? || ?)"},
    };
    for (const auto& c : cases) EXPECT_EQ(CompileText(c.formula).text, c.sql) << c.formula;

    // Thousands of terms: every term's own parentheses and a few for the runs.
    std::string formula = "{A.X} = 0";
    // The first term stands before the loop, which adds 4999 more.
    const int terms = 5000;
    for (int i = 1; i < terms; ++i) formula += " or {A.X} = " + std::to_string(i);
    const auto sql = CompileText(formula);
    EXPECT_EQ(sql.params.size(), static_cast<std::size_t>(terms));
    // Each comparison has its own pair, which makes 5000, and the bound leaves room for 156 more.
    // A pair for each "or" would come to nearly 10000.
    EXPECT_LT(std::count(sql.text.begin(), sql.text.end(), '('), terms + terms / 32);
}

TEST(Formula, NestingDeeperThanTheLimitIsAFormulaError) {
    const int limit = report::kMaxFormulaNesting;
    auto repeat = [](const std::string& s, int n) {
        std::string out;
        for (int i = 0; i < n; ++i) out += s;
        return out;
    };
    // Writes "{A.X} + 1 - 2 + 1 ...", where no two neighbouring operators are equal, so n terms
    // make n levels.
    auto alternating = [](int n) {
        std::string out = "{A.X}";
        for (int i = 0; i < n; ++i) out += i % 2 ? " - 2" : " + 1";
        return out;
    };
    // Each text reaches depth n by another construct: parentheses, "not", minus, a function call,
    // a comparison, a list entry and changing operators. They must all count against the same
    // limit.
    auto nested = [&](int n) {
        return std::vector<std::string>{
            repeat("(", n) + "{A.X}" + repeat(")", n),
            repeat("not ", n) + "{A.X}",
            repeat("- ", n) + "1",
            repeat("ucase(", n) + "{A.X}" + repeat(")", n),
            repeat("{A.X} = (", n) + "{A.X}" + repeat(")", n),
            "{A.X} in [" + repeat("(", n) + "1" + repeat(")", n) + "]",
            // The operator changes at every term: each change is a level.
            alternating(n),
        };
    };
    for (const auto& text : nested(limit)) EXPECT_NO_THROW(CompileText(text)) << text;
    // The first depth is one past the limit. The huge ones must end in the same error and not
    // exhaust the call stack.
    for (int n : {limit + 1, 2000, 100000}) {
        for (const auto& text : nested(n)) {
            try {
                CompileText(text);
                ADD_FAILURE() << "nested " << n << " deep was read: " << text.substr(0, 40);
            } catch (const report::FormulaError& e) {
                EXPECT_NE(
                    std::string(e.what()).find("nests deeper than " + std::to_string(limit) + " levels"),
                    std::string::npos)
                    << e.what();
            }
        }
    }
}

TEST(Formula, RightCountsFromTheEndAndWritesItsTextOnce) {
    testing_support::TempFolder folder;
    // The table is not used; the database is there to give the SELECT below a connection to run
    // on.
    db::CreateDatabase(folder / "E.sdb", "CREATE TABLE T (Id INTEGER);", 1);
    db::Connection cn;
    cn.Open(folder / "E.sdb");
    auto value = [&](const std::string& formula) {
        const auto sql = CompileText(formula);
        db::Recordset rs;
        rs.Open(cn, "SELECT " + sql.text, sql.params);
        return rs.Get(0).ToString();
    };
    EXPECT_EQ(value("right('abcdef', 2)"), "ef");
    EXPECT_EQ(value("right('abc', 5)"), "abc");
    EXPECT_EQ(value("right('abc', 0)"), "");
    EXPECT_EQ(value("right('abc', -1)"), "");
    // The inner calls give "bcdef" and then "cdef", whose last three characters are "def".
    EXPECT_EQ(value("right(right(right('abcdef', 5), 4), 3)"), "def");

    std::string deep = "'abcdef'";
    // A right() that wrote its argument twice would double the text at each level, about a million
    // copies after 20.
    for (int i = 0; i < 20; ++i) deep = "right(" + deep + ", 6)";
    EXPECT_LT(CompileText(deep).text.size(), 2000u);
}

// A chain of labels on one value writes the value once and picks as the chain would.
TEST(Formula, LabelChainsOnOneValueReadItOnce) {
    testing_support::TempFolder folder;
    // The code '11' shows that whole values are compared and not beginnings. The empty and the
    // NULL code match no label and fall to the last branch.
    db::CreateDatabase(folder / "E.sdb",
                       "CREATE TABLE T (N INTEGER, Code TEXT); INSERT INTO T VALUES (1, '1'), (2, '2'), "
                       "(3, '11'), (4, ''), (5, NULL);",
                       1);
    db::Connection cn;
    cn.Open(folder / "E.sdb");
    const std::string chain =
        "iif(trim({T.Code}) = '1', 'VAT', iif(trim({T.Code}) = '2', 'CST', iif(trim({T.Code}) = '11', 'URD', "
        "'')))";
    const auto sql = CompileText(chain);
    // The shared trim() is written once, and the values are bound in the order label test, label,
    // and so on, with the final default last.
    EXPECT_EQ(sql.text, "(CASE trim(\"T\".\"Code\") WHEN ? THEN ? WHEN ? THEN ? WHEN ? THEN ? ELSE ? END)");
    EXPECT_EQ(sql.params, (db::Params{"1", "VAT", "2", "CST", "11", "URD", ""}));
    // Another value further down, or one condition alone, stays as written.
    EXPECT_EQ(CompileText("iif({T.Code} = '1', 'a', iif({T.Other} = '2', 'b', 'c'))").text,
              "iif((\"T\".\"Code\" = ?), ?, iif((\"T\".\"Other\" = ?), ?, ?))");
    EXPECT_EQ(CompileText("iif({T.Code} = '1', 'a', 'b')").text, "iif((\"T\".\"Code\" = ?), ?, ?)");

    std::vector<std::string> labels;
    db::Recordset rs;
    rs.Open(cn, "SELECT " + sql.text + " FROM T ORDER BY N", sql.params);
    for (; !rs.Eof(); rs.MoveNext()) labels.push_back(rs.Get(0).ToString());
    EXPECT_EQ(labels, (std::vector<std::string>{"VAT", "CST", "URD", "", ""}));
}

TEST(Formula, DaysCountsWholeDaysBetweenTwoDates) {
    testing_support::TempFolder folder;
    db::CreateDatabase(folder / "E.sdb", "CREATE TABLE T (Id INTEGER);", 1);
    db::Connection cn;
    cn.Open(folder / "E.sdb");
    auto value = [&](const std::string& formula) {
        const auto sql = CompileText(formula);
        db::Recordset rs;
        rs.Open(cn, "SELECT " + sql.text, sql.params);
        return rs.Get(0).ToLong();
    };
    EXPECT_EQ(value("days(date(2024,5,31), date(2024,6,30))"), 30);
    EXPECT_EQ(value("days(date(2024,7,20), date(2024,6,30))"), -20) << "not yet due";
    EXPECT_EQ(value("days(date(2024,2,28), date(2024,3,1))"), 2) << "a leap year's February";
    // From midnight to 18:30 on the next day is about 1.77 days, which counts as 1. A date given
    // as text works like date().
    EXPECT_EQ(value("days('2024-05-31', datetime(2024,6,1,18,30,0))"), 1) << "part of a day is not a day";
}

TEST(Formula, NamedFormulaValuesAreText) {
    // The text between the outer quotes is taken as it stands, with its blanks and without
    // doubling inner quotes, unlike a text in a formula. The last case does not end in a quote, so
    // it is kept whole and is not calculated.
    const struct {
        const char* text;
        const char* name;
        const char* value;
    } cases[] = {
        {"CompName= 'Sai's Works'", "CompName", "Sai's Works"},
        {"RIW = 'Rupees Ten only'", "RIW", "Rupees Ten only"},
        {"CompPhone='020-1234 / '", "CompPhone", "020-1234 / "},
        {"BBeneCap= ''", "BBeneCap", ""},
        {"RptTitle= '{SP.SPId}' + 1", "RptTitle", "'{SP.SPId}' + 1"},
    };
    for (const auto& c : cases) {
        const auto nv = report::ParseNamedFormula(c.text);
        EXPECT_EQ(nv.name, c.name);
        EXPECT_EQ(nv.value, c.value);
    }
    EXPECT_THROW(report::ParseNamedFormula("No equals"), report::FormulaError);
    EXPECT_THROW(report::ParseNamedFormula("Bad Name = 'x'"), report::FormulaError);
}

TEST(Layout, ReadsSlotsAndRefusesWhatItCannotRead) {
    const auto layout = report::ParseLayout(
        "columns 40\n"
        "table SP file 0\n"
        "field amt = {SP.Amt} format 0.00\n"
        "== detail\n"
        "b|No [[x]] [amt] [ amt] [amt ] [ amt ]\n",
        "T.rpt");
    ASSERT_EQ(layout.detail.lines.size(), 1u);
    const auto& line = layout.detail.lines[0];
    EXPECT_TRUE(line.bold);
    ASSERT_EQ(line.literals.size(), 1u);
    // "[[" gives one bracket in the literal, while "]]" outside a slot stays as it is.
    EXPECT_EQ(line.literals[0].second, "No [x]]");
    ASSERT_EQ(line.slots.size(), 4u);
    // The blank inside the brackets decides: none is Auto, before the name is Right, after it is
    // Left, on both sides is Center.
    const report::Align aligns[] = {report::Align::Auto, report::Align::Right, report::Align::Left,
                                    report::Align::Center};
    // "No [x]]" takes columns 0 to 6 and a blank takes 7. A slot is as wide as its brackets, so
    // the four start at 8, 14, 21 and 28.
    int column = 8;
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(line.slots[i].column, column);
        EXPECT_EQ(line.slots[i].align, aligns[i]);
        column += line.slots[i].width + 1;
    }

    // Each text breaks one rule: 11 characters do not fit 10 columns, a group header needs a
    // group, and two header lines with one footer line fill a page of three and leave no room for
    // details.
    for (const char* bad :
         {"tabel SP file 0\n", "table SP\n", "table SP file 0\ntable SP file 1\n",
          "table SP file 0\n== detail\n |[open\n", "table SP file 0\n== middle\n",
          "table SP file 0\n== group header 1\n", "columns 10\ntable SP file 0\n== detail\n |12345678901\n",
          "table SP file 0\n== detail\nno bar\n", "table SP file 0\n== detail\n |[{SP.A} +]\n",
          "table SP file 0\nfield a = {SP.A} fmt x\n", "table SP file 0 join {SP.A} = 1\n",
          "lines 3\ntable SP file 0\n== page header\n |a\n |b\n== page footer\n |c\n"}) {
        try {
            report::ParseLayout(bad, "Bad.rpt");
            ADD_FAILURE() << bad;
        } catch (const report::Error& e) {
            // A broken formula inside a slot also counts as a bad layout, and the file's name has
            // to be in the message.
            EXPECT_EQ(e.kind(), report::ErrorKind::BadLayout) << bad;
            EXPECT_NE(e.description().find("Bad.rpt"), std::string::npos);
        }
    }
}

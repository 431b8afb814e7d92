#include "platform/report/Formula.h"

#include <gtest/gtest.h>

#include "platform/report/Error.h"
#include "platform/report/Layout.h"

namespace {

// Fields become quoted names, named formulas parameters; layout names are unknown.
struct TestResolver : report::Resolver {
    report::Sql Field(const std::string& t, const std::string& f) override {
        return {"\"" + t + "\".\"" + f + "\"", {}};
    }
    report::Sql Name(const std::string& n) override { throw report::FormulaError("unknown name " + n, 0); }
    report::Sql Formula(const std::string& n) override { return {"?", {db::Value("@" + n)}}; }
};

report::Sql CompileText(const std::string& text) {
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
    const Case cases[] = {
        {"{Sp.SPId} = 12 and {SP.SPId} = {SPDet.SPId}",
         "((\"Sp\".\"SPId\" = ?) AND (\"SP\".\"SPId\" = \"SPDet\".\"SPId\"))",
         {12}},
        {"{SPOrd.DocDate} >= date(2005,04,01)And not {SP.DocId} In [1, 2.5]",
         "((\"SPOrd\".\"DocDate\" >= ?) AND (NOT (\"SP\".\"DocId\" IN (?, ?))))",
         {kv::Date::FromYmd(2005, 4, 1), 1, 2.5}},
        {"{OpStk.PrdId} in []", "(\"OpStk\".\"PrdId\" IN ())", {}},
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
    for (const char* bad :
         {"{SP.SPId} = 1;", "{SP.SPId} = 'open", "{SP.SPId = 1", "{SP.} = 1", "{SP.SPId} =", "({SP.SPId} = 1",
          "nosuch({SP.A})", "date(2024, {SP.M}, 1) = 1", "date(2023,2,29) = 1", "left({SP.A})",
          "{SP.SPId} = 1 {SP.SPId}", "{SP.SPId} == 1"}) {
        EXPECT_THROW(CompileText(bad), report::FormulaError) << bad;
    }
}

TEST(Formula, NamedFormulaValuesAreText) {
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
    EXPECT_EQ(line.literals[0].second, "No [x]]");
    ASSERT_EQ(line.slots.size(), 4u);
    const report::Align aligns[] = {report::Align::Auto, report::Align::Right, report::Align::Left,
                                    report::Align::Center};
    int column = 8;
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(line.slots[i].column, column);
        EXPECT_EQ(line.slots[i].align, aligns[i]);
        column += line.slots[i].width + 1;
    }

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
            EXPECT_EQ(e.kind(), report::ErrorKind::BadLayout) << bad;
            EXPECT_NE(e.description().find("Bad.rpt"), std::string::npos);
        }
    }
}

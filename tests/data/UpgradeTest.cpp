// Files made by an earlier program are brought up to the layout the scripts
// give new files; a file made by a later program is refused.
#include "data/Upgrade.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <set>
#include <sstream>

#include "data/DeliveredFiles.h"
#include "platform/base/Text.h"
#include "platform/db/Connection.h"
#include "platform/db/Files.h"
#include "platform/db/Keys.h"
#include "platform/db/Recordset.h"
#include "platform/db/Schema.h"
#include "tests/support/DeliveredCache.h"
#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The script of a delivered file as the program before the upgrade steps had it.
fs::path EarlierScript(const std::string& name) {
    return fs::path(KV_SOURCE_DIR) / "tests/data/earlier" / (name + ".sql");
}

// A file as the earlier program made it from its script.
void MakeEarlier(const fs::path& file, const std::string& name) {
    const std::string sql = ReadText(EarlierScript(name));
    const auto at = sql.find("-- version:");
    ASSERT_NE(at, std::string::npos) << name;
    db::CreateDatabase(file, sql, static_cast<int>(kv::Val(sql.substr(at + 11, 4))));
}

std::vector<std::string> Tables(const db::Connection& cn) {
    std::vector<std::string> tables = db::TableNames(cn);
    std::sort(tables.begin(), tables.end(),
              [](const std::string& a, const std::string& b) { return kv::ToLower(a) < kv::ToLower(b); });
    return tables;
}

std::string Cell(const db::Value& v) { return db::TypeName(v.type()) + ":" + v.ToString(); }

// A statement as SQLite keeps it, without its comments and layout, so that
// only what it makes counts: collations, constraints and index order included.
std::string Statement(const std::string& text) {
    if (text.empty()) return "-";
    std::string out;
    bool space = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        if (ch == '-' && i + 1 < text.size() && text[i + 1] == '-') {
            while (i < text.size() && text[i] != '\n') ++i;
            space = true;
            continue;
        }
        if (std::isspace(static_cast<unsigned char>(ch))) {
            space = true;
            continue;
        }
        const bool tight = ch == '(' || ch == ')' || ch == ',';
        if (space && !tight && !out.empty() && out.back() != '(' && out.back() != ',') out += ' ';
        space = false;
        out += static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    }
    return out;
}

// A table's statement, its columns with type, not-null, default and key, its
// indexes with their columns and statements, and its rows.
std::string DescribeTable(const db::Connection& cn, const std::string& table) {
    std::ostringstream out;
    out << Statement(db::TableStatement(cn, table)) << "\n";
    for (const db::ColumnInfo& c : db::TableColumns(cn, table))
        out << c.name << " " << c.type << " " << c.notNull << " "
            << (c.dflt ? Cell(db::Value(*c.dflt)) : Cell(db::Value(db::Null{}))) << " " << c.keyPosition
            << "\n";
    for (const db::IndexInfo& i : db::IndexesOf(cn, table)) {
        out << "index " << i.name << " " << i.unique << " (";
        for (const std::string& column : i.columns) out << column << " ";
        out << ") " << Statement(i.statement) << "\n";
    }
    std::vector<std::string> rows;
    db::Recordset rs;
    rs.Open(cn, "SELECT * FROM \"" + table + "\"");
    for (; !rs.Eof(); rs.MoveNext()) {
        std::string row = "row ";
        for (int i = 0; i < rs.FieldCount(); ++i) row += Cell(rs.Get(i)) + "|";
        rows.push_back(row + "\n");
    }
    std::sort(rows.begin(), rows.end());
    for (const auto& row : rows) out << row;
    return out.str();
}

std::string DescribeTable(const fs::path& file, const std::string& table) {
    db::Connection cn;
    cn.Open(file);
    return DescribeTable(cn, table);
}

// Everything a file holds: its layout stamp, every table, and any view or trigger.
std::string Describe(const fs::path& file, const std::set<std::string, kv::ILess>& leaveOut = {}) {
    db::Connection cn;
    cn.Open(file);
    std::string text = "layout " + std::to_string(data::FileLayout(cn)) + "\n";
    for (const auto& table : Tables(cn))
        if (!leaveOut.count(table)) text += "table " + table + "\n" + DescribeTable(cn, table);
    auto triggers = db::TriggersOf(cn);
    std::sort(triggers.begin(), triggers.end(), [](const db::TriggerInfo& a, const db::TriggerInfo& b) {
        return kv::ToLower(a.name) < kv::ToLower(b.name);
    });
    for (const db::TriggerInfo& t : triggers)
        text += "trigger " + t.name + " " + Statement(t.statement) + "\n";
    return text;
}

bool HasTable(const fs::path& file, const std::string& table) {
    db::Connection cn;
    cn.Open(file);
    const auto tables = Tables(cn);
    return std::any_of(tables.begin(), tables.end(), [&](const auto& t) { return kv::IEquals(t, table); });
}

void SetLayout(const fs::path& file, int layout) {
    db::Connection cn;
    cn.Open(file);
    db::SetLayoutVersion(cn, layout);
}

class Upgrade : public ::testing::Test {
protected:
    void SetUp() override {
        // The delivered files as the build's cache holds them: made from
        // their scripts for every test, they cost the server seconds each.
        testing_support::InstallDeliveredFiles(folder.path());
        fs::create_directories(folder / "old");
    }

    // A file made by the earlier program, beside the fresh ones.
    fs::path Earlier(const std::string& name) {
        const fs::path file = folder / "old" / name;
        MakeEarlier(file, name);
        return file;
    }

    testing_support::TempFolder folder;
};

}  // namespace

TEST(UpgradeSteps, EveryDeliveredFileHasItsListUpToItsScriptsVersion) {
    for (const auto& f : data::DeliveredFiles()) {
        const auto& list = data::StepsOf(f.name);
        EXPECT_EQ(list.Last(), f.version)
            << f.name << ": a new step raises the script's version to its number";
        int expected = list.first;
        for (const auto& step : list.steps) {
            EXPECT_EQ(step.number, ++expected) << f.name;
            EXPECT_FALSE(step.what.empty()) << f.name;
        }
    }
    EXPECT_EQ(data::StepLists().size(), data::DeliveredFiles().size());
}

// The steps bring an earlier file to exactly what the script makes today:
// tables, columns with their types and defaults, indexes and delivered rows.
TEST_F(Upgrade, EarlierFilesOfEveryKindTakeTheScriptsLayout) {
    for (const auto& list : data::StepLists()) {
        if (list.steps.empty()) continue;
        const std::string name(list.deliveredFile);
        SCOPED_TRACE(name);
        ASSERT_TRUE(fs::exists(EarlierScript(name))) << "keep the earlier script of " << name;
        const fs::path old = Earlier(name);

        std::vector<int> all;
        for (const auto& step : list.steps) all.push_back(step.number);
        EXPECT_EQ(data::UpgradeFile(old, name), all);
        EXPECT_TRUE(data::UpgradeFile(old, name).empty()) << "a second run has nothing to do";

        // The marks' rows follow the keys the file held (the fresh file's
        // delivered rows have none), so only their layout is compared.
        const std::set<std::string, kv::ILess> leaveOut = {"KeyMarks"};
        EXPECT_EQ(Describe(old, leaveOut), Describe(folder / name, leaveOut));

        const bool marks = std::any_of(list.steps.begin(), list.steps.end(),
                                       [](const auto& s) { return s.what.find("key marks") == 0; });
        if (marks) {
            const std::string layout = DescribeTable(old, "KeyMarks");
            EXPECT_EQ(
                layout.substr(0, layout.find("row ")),
                "CREATE TABLE KEYMARKS(TBLNAME TEXT NOT NULL UNIQUE COLLATE NOCASE,LASTID INTEGER NOT NULL "
                "DEFAULT 0)\nTblName TEXT 1 Null: 0\nLastId INTEGER 1 Text:0 0\nindex "
                "sqlite_autoindex_KeyMarks_1 1 (TblName ) -\n");
            if (HasTable(folder / name, "KeyMarks")) {
                const std::string fresh = DescribeTable(folder / name, "KeyMarks");
                EXPECT_EQ(layout.substr(0, layout.find("row ")), fresh.substr(0, fresh.find("row ")));
            }
        }
    }
}

// Rows an earlier program wrote keep their values; the new columns read their defaults.
TEST_F(Upgrade, RowsKeepTheirValuesAndNewColumnsTheirDefaults) {
    const fs::path year = Earlier("ZQDATF.MDB");
    {
        db::Connection cn;
        cn.Open(year);
        cn.Execute(
            "INSERT INTO SP (SPId, DocPref, DocNo, DocId, DocDate, Act1Id) VALUES (3, 'A', 7, 165, "
            "'2024-05-02', 40)");
        cn.Execute(
            "INSERT INTO SPDet (SPDetId, SPId, SrNo, PrdId, Qty, Rate) VALUES (9, 3, 1, 12, 2.5, 100)");
        cn.Execute("INSERT INTO OpBal (OpBalId, NewId, OldId, ActId, OpAmt) VALUES (1, 1, 1, 40, -500)");
    }
    data::UpgradeFile(year, "ZQDATF.MDB");
    db::Connection cn;
    cn.Open(year);
    db::Recordset rs;
    rs.Open(cn, "SELECT DocPref, DocNo, DocDate, Act1Id, SpExt FROM SP WHERE SPId = 3");
    EXPECT_EQ(rs["DocPref"].ToString(), "A");
    EXPECT_EQ(rs["DocNo"].ToLong(), 7);
    EXPECT_EQ(rs["DocDate"].ToDate(), kv::Date::FromYmd(2024, 5, 2));
    EXPECT_EQ(rs["Act1Id"].ToLong(), 40);
    EXPECT_EQ(rs["SpExt"].value(), db::Value(""));
    rs.Open(
        cn,
        "SELECT Qty, Rate, Disc3Val, InsVal, ExVal, EduVal, SalRate, PGdnId FROM SPDet WHERE SPDetId = 9");
    EXPECT_EQ(rs["Qty"].ToDouble(), 2.5);
    EXPECT_EQ(rs["Rate"].ToDouble(), 100);
    for (const char* added : {"Disc3Val", "InsVal", "ExVal", "EduVal", "SalRate", "PGdnId"}) {
        EXPECT_FALSE(rs[added].IsNull()) << added;
        EXPECT_EQ(rs[added].ToDouble(), 0) << added;
    }
    rs.Open(cn, "SELECT OpAmt FROM OpBal WHERE OpBalId = 1 AND CostId = 0 AND LocId = 0 AND OpExt = ''");
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(rs[0].ToDouble(), -500);
}

// The marks start at the keys the file held: a key whose row is deleted after
// the upgrade is not given again.
TEST_F(Upgrade, KeyMarksStartAtEachTablesHighestKey) {
    const fs::path year = Earlier("ZQDATF.MDB");
    {
        db::Connection cn;
        cn.Open(year);
        cn.Execute("INSERT INTO SP (SPId, DocNo) VALUES (3, 1), (12, 2)");
        cn.Execute("INSERT INTO SPDet (SPDetId, SPId) VALUES (9, 3)");
    }
    data::UpgradeFile(year, "ZQDATF.MDB");
    db::Connection cn;
    cn.Open(year);
    EXPECT_EQ(cn.Execute("DELETE FROM SP WHERE SPId = 12"), 1);
    db::Recordset rs;
    rs.Open(cn, "SELECT group_concat(TblName || LastId) FROM (SELECT * FROM KeyMarks ORDER BY TblName)");
    EXPECT_EQ(rs[0].ToString(), "SP12,SPDet9");  // empty tables get no mark
    rs.Close();
    cn.BeginTrans();
    EXPECT_EQ(db::NextKey(cn, "SP", "SPId"), 13);
    EXPECT_EQ(db::NextKey(cn, "SF1", "SF1Id"), 1);
    cn.RollbackTrans();
}

TEST_F(Upgrade, AFileOfALaterProgramIsRefusedAndLeftAlone) {
    const fs::path file = folder / "T11.sdb";
    db::CopyDatabase(folder / "ZQDATF.MDB", file);
    const int last = data::StepsOf("ZQDATF.MDB").Last();
    SetLayout(file, last + 1);
    const std::string before = Describe(file);
    try {
        data::UpgradeFile(file, "ZQDATF.MDB");
        FAIL() << "a later file was taken";
    } catch (const db::Error& e) {
        EXPECT_NE(e.description().find("'T11.sdb' was made by a later version of the program"),
                  std::string::npos)
            << e.description();
    }
    EXPECT_EQ(Describe(file), before);
}

// A step that cannot be done leaves the file as it was, its earlier steps too.
TEST_F(Upgrade, AFailingStepLeavesTheFileAsItWas) {
    const fs::path year = Earlier("ZQDATF.MDB");
    {
        db::Connection cn;
        cn.Open(year);
        cn.Execute("ALTER TABLE SP ADD COLUMN Mine INTEGER");
        cn.Execute("INSERT INTO SP (SPId, Mine) VALUES (1, 5)");
    }
    const std::string before = Describe(year);
    try {
        data::UpgradeFile(year, "ZQDATF.MDB");
        FAIL() << "a column the program does not know was dropped";
    } catch (const db::Error& e) {
        EXPECT_NE(e.description().find("'ZQDATF.MDB' could not be brought up to date (step 5"),
                  std::string::npos)
            << e.description();
        EXPECT_NE(e.description().find("the table SP holds the column Mine"), std::string::npos)
            << e.description();
    }
    EXPECT_EQ(Describe(year), before);
    EXPECT_FALSE(HasTable(year, "KeyMarks"));
}

// A company with one file of a later program is refused before any of its
// files is touched.
TEST_F(Upgrade, ACompanyIsCheckedWholeBeforeAnyFileIsTouched) {
    data::CompanyFiles co;
    const auto make = [&](const std::string& file, const std::string& tmpl, bool earlier) {
        if (earlier)
            MakeEarlier(folder / file, tmpl);
        else
            db::CopyDatabase(folder / tmpl, folder / file);
        return (folder / file).string();
    };
    co.master = make("M1.sdb", "ZQDATM1.MDB", true);
    co.year = make("T11.sdb", "ZQDATF.MDB", true);
    co.printFormats = make("F1.sdb", "ZQDATFR.MDB", false);
    co.settings = make("X1.sdb", "ZQDATS.MDB", true);
    co.security = make("S1.sdb", "ZQDATSEC.MDB", false);
    SetLayout(co.security, data::StepsOf("ZQDATSEC.MDB").Last() + 1);
    const std::string master = Describe(co.master);
    EXPECT_THROW(data::UpgradeCompanyFiles(co), db::Error);
    EXPECT_EQ(Describe(co.master), master);

    SetLayout(co.security, data::StepsOf("ZQDATSEC.MDB").Last());
    const std::pair<const std::string*, const char*> earlier[] = {
        {&co.master, "ZQDATM1.MDB"}, {&co.year, "ZQDATF.MDB"}, {&co.settings, "ZQDATS.MDB"}};
    int steps = 0;
    for (const auto& [file, tmpl] : earlier) steps += static_cast<int>(data::StepsOf(tmpl).steps.size());
    EXPECT_EQ(data::UpgradeCompanyFiles(co), steps);
    EXPECT_EQ(data::UpgradeCompanyFiles(co), 0);
    for (const auto& [file, tmpl] : earlier) {
        db::Connection cn;
        cn.Open(*file);
        EXPECT_EQ(data::FileLayout(cn), data::StepsOf(tmpl).Last()) << *file;
    }
}

// A settings file that already holds the print formats keeps them and their rows.
TEST_F(Upgrade, ThePrintFormatStepKeepsATableAlreadyThere) {
    const auto& list = data::StepsOf("ZQDATS.MDB");
    const auto step = std::find_if(list.steps.begin(), list.steps.end(),
                                   [](const auto& s) { return s.what.find("PrnFrmt") == 0; });
    ASSERT_NE(step, list.steps.end());
    const fs::path file = folder / "X1.sdb";
    db::CopyDatabase(folder / "ZQDATS.MDB", file);
    {
        db::Connection cn;
        cn.Open(file);
        cn.Execute(
            "INSERT INTO PrnFrmt (PrnFrmtId, NewID, OldId, DocId, FrmtName) VALUES (4, 1, 1, 12, 'Own.rpt')");
    }
    SetLayout(file, step->number - 1);
    EXPECT_EQ(data::UpgradeFile(file, "ZQDATS.MDB").front(), step->number);
    db::Connection cn;
    cn.Open(file);
    db::Recordset rs;
    rs.Open(cn, "SELECT FrmtName FROM PrnFrmt WHERE PrnFrmtId = 4");
    EXPECT_EQ(rs[0].ToString(), "Own.rpt");
    EXPECT_EQ(Describe(file, {"PrnFrmt"}), Describe(folder / "ZQDATS.MDB", {"PrnFrmt"}));
}

// Definitions made before the bills' layouts gain their rows; a row the file
// already holds under one of their keys stays.
TEST_F(Upgrade, TheBillLayoutsJoinTheFormatListAndItsOwnRowsStay) {
    const fs::path file = folder / "defs.mdb";
    db::CopyDatabase(folder / "ZQDATSet1.mdb", file);
    {
        db::Connection cn;
        cn.Open(file);
        cn.Execute("DELETE FROM FrmtList WHERE FrmtListId BETWEEN 340 AND 346");
        cn.Execute(
            "INSERT INTO FrmtList (FrmtListId, DocId, WinText, FrmtName) VALUES (341, 165, 'W', 'Own.rpt')");
    }
    SetLayout(file, 5);
    EXPECT_EQ(data::UpgradeFile(file, "ZQDATSet1.mdb"), (std::vector<int>{6, 7, 8, 9}));
    db::Connection cn;
    cn.Open(file);
    db::Recordset rs;
    rs.Open(cn, "SELECT FrmtListId, FrmtName FROM FrmtList WHERE FrmtListId BETWEEN 340 AND 346 ORDER BY 1");
    std::vector<std::string> names;
    for (; !rs.Eof(); rs.MoveNext()) names.push_back(rs[1].ToString());
    EXPECT_EQ(names,
              (std::vector<std::string>{"rptSalInv.rpt", "Own.rpt", "RptSalesBillPP.rpt", "RptSalesAnex.rpt",
                                        "RptSalEx3.rpt", "RptSalEx4.rpt", "RptPurBill.rpt"}));
}

// Definitions made before the print format window listed the printed
// documents gain them; an entry form the file holds under one of their keys stays.
TEST_F(Upgrade, ThePrintedDocumentsJoinTheFormListAndItsOwnRowsStay) {
    const fs::path file = folder / "defs.mdb";
    db::CopyDatabase(folder / "ZQDATSet1.mdb", file);
    {
        db::Connection cn;
        cn.Open(file);
        cn.Execute("DELETE FROM FormList WHERE DocType = 'PRN'");
        cn.Execute(
            "INSERT INTO FormList (FormListId, FormName, FormUsrName, DocType, DocId) VALUES (4, 'frmOwn', "
            "'Own Form', 'SALEX', 7)");
    }
    SetLayout(file, 6);
    EXPECT_EQ(data::UpgradeFile(file, "ZQDATSet1.mdb"), (std::vector<int>{7, 8, 9}));
    db::Connection cn;
    cn.Open(file);
    EXPECT_EQ(db::QueryText(cn, "SELECT FormUsrName FROM FormList WHERE FormListId = 4"), "Own Form");
    EXPECT_EQ(db::QueryKey(cn, "SELECT DocId FROM FormList WHERE FormUsrName = 'GDN - For Process'"), 130);
}

// Definitions made before the returns were merged gain their kinds; a kind
// the file names its own way keeps its row.
TEST_F(Upgrade, TheReturnKindsJoinTheKindList) {
    const fs::path file = folder / "defs.mdb";
    db::CopyDatabase(folder / "ZQDATSet1.mdb", file);
    {
        db::Connection cn;
        cn.Open(file);
        cn.Execute("DELETE FROM DocIdDef WHERE DocId IN (11, 12) AND ERPDocType = '1'");
        cn.Execute(
            "INSERT INTO DocIdDef (DocId, ERPDocType, DocName, DocType, MdlId) VALUES (12, '1', 'Own "
            "return', "
            "'PRRT', 19)");
    }
    SetLayout(file, 7);
    EXPECT_EQ(data::UpgradeFile(file, "ZQDATSet1.mdb"), (std::vector<int>{8, 9}));
    EXPECT_EQ(data::UpgradeFile(file, "ZQDATSet1.mdb"), std::vector<int>{});
    db::Connection cn;
    cn.Open(file);
    EXPECT_EQ(db::QueryText(cn, "SELECT DocType FROM DocIdDef WHERE DocId = 11 AND ERPDocType = '1'"),
              "SLRT");
    EXPECT_EQ(db::QueryText(cn, "SELECT DocName FROM DocIdDef WHERE DocId = 12 AND ERPDocType = '1'"),
              "Own return");
}

// Definitions made before the print formats had classes mark the orders'
// documents and gain their layouts.
TEST_F(Upgrade, TheOrdersPrintedDocumentsTakeTheirClass) {
    const fs::path file = folder / "defs.mdb";
    db::CopyDatabase(folder / "ZQDATSet1.mdb", file);
    {
        db::Connection cn;
        cn.Open(file);
        cn.Execute("DELETE FROM FrmtList WHERE FrmtListId BETWEEN 350 AND 352");
        cn.Execute("ALTER TABLE FrmtList DROP COLUMN ERPDocType");
        cn.Execute("ALTER TABLE FormList DROP COLUMN ERPDocType");
    }
    SetLayout(file, 8);
    EXPECT_EQ(data::UpgradeFile(file, "ZQDATSet1.mdb"), std::vector<int>{9});
    SetLayout(file, 8);
    EXPECT_EQ(data::UpgradeFile(file, "ZQDATSet1.mdb"), std::vector<int>{9});
    db::Connection cn;
    cn.Open(file);
    EXPECT_EQ(db::QueryText(cn,
                            "SELECT group_concat(FormUsrName, ',') FROM (SELECT FormUsrName FROM FormList "
                            "WHERE ERPDocType = '2' ORDER BY FormUsrName)"),
              "Buying Requisition,Purchase Order,Sales Order");
    EXPECT_EQ(db::QueryKey(cn, "SELECT COUNT(*) FROM FrmtList WHERE ERPDocType = '2' AND DocId = 2"), 1);
    EXPECT_EQ(db::QueryKey(cn, "SELECT COUNT(*) FROM FrmtList WHERE ERPDocType = '2'"), 3);
}

// A settings file made while the orders' print formats were the bills' of the
// same kinds: the order and the bill each still print what they printed, and
// each is set apart from then on. Rows of other kinds and classes stay single.
TEST_F(Upgrade, OrderPrintFormatsAreSplitFromTheBillsOfTheirKinds) {
    const fs::path file = folder / "X1.sdb";
    db::CopyDatabase(folder / "ZQDATS.MDB", file);
    {
        db::Connection cn;
        cn.Open(file);
        cn.Execute(
            "INSERT INTO PrnFrmt (PrnFrmtId, NewID, OldId, DocId, ERPDocType, FrmtName, FrmtListId, "
            "FormListId, "
            "RptHdng) VALUES (4, 1, 1, 2, '', 'RptTrdInv.rpt', 301, 103, 'TAX INVOICE'), "
            "(5, 1, 2, 2, '', '66', 0, 103, ''), (6, 1, 1, 165, '', 'rptSalInv.rpt', 340, 41, ''), "
            "(7, 1, 1, 1, '4', 'RptSOA.rpt', 0, 0, 'AMENDMENT'), (8, 1, 1, 1, '1', 'Mine.rpt', 0, 0, "
            "'MINE')");
    }
    const auto formats = [&] {
        db::Connection cn;
        cn.Open(file);
        return db::QueryText(
            cn,
            "SELECT group_concat(r, ';') FROM (SELECT OldId || '|' || DocId || '|' || ERPDocType "
            "|| '|' || FrmtName || '|' || FrmtListId || '|' || RptHdng AS r FROM PrnFrmt "
            "ORDER BY DocId, ERPDocType, OldId)");
    };
    SetLayout(file, 15);
    EXPECT_EQ(data::UpgradeFile(file, "ZQDATS.MDB"), std::vector<int>{16});
    const std::string split = formats();
    EXPECT_EQ(split,
              "1|1|1|Mine.rpt|0|MINE;1|1|2|Mine.rpt|0|MINE;1|1|4|RptSOA.rpt|0|AMENDMENT;"
              "1|2||RptTrdInv.rpt|301|TAX INVOICE;2|2||66|0|;1|2|2|RptTrdInv.rpt|301|TAX INVOICE;2|2|2|66|0|;"
              "1|165||rptSalInv.rpt|340|");
    SetLayout(file, 15);
    EXPECT_EQ(data::UpgradeFile(file, "ZQDATS.MDB"), std::vector<int>{16});
    EXPECT_EQ(formats(), split);
    db::Connection cn;
    cn.Open(file);
    EXPECT_EQ(db::QueryKey(cn, "SELECT MIN(PrnFrmtId) FROM PrnFrmt WHERE ERPDocType = '2'"), 9)
        << "the copies take keys above the file's own";
}

// A year file whose party opening stock lacks the second quantity and unit
// gets them, its rows kept with 0 in both.
TEST_F(Upgrade, PartyOpeningStockGetsItsSecondUnit) {
    const fs::path file = folder / "T11.sdb";
    db::CopyDatabase(folder / "ZQDATF.MDB", file);
    {
        db::Connection cn;
        cn.Open(file);
        cn.Execute("ALTER TABLE OpStkPrty DROP COLUMN Qty4");
        cn.Execute("ALTER TABLE OpStkPrty DROP COLUMN UnitId1");
        cn.Execute(
            "INSERT INTO OpStkPrty (OpStkPrtyId, NewId, OldId, ActId, PrdId, Qty) VALUES (3, 1, 1, 7, 4, 5)");
    }
    SetLayout(file, 13);
    const std::vector<int> steps = data::UpgradeFile(file, "ZQDATF.MDB");
    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(steps.front(), 14);
    db::Connection cn;
    cn.Open(file);
    db::Recordset rs;
    rs.Open(cn, "SELECT Qty, Qty4, UnitId1 FROM OpStkPrty WHERE OpStkPrtyId = 3");
    EXPECT_EQ(rs["Qty"].ToDouble(), 5);
    EXPECT_EQ(rs["Qty4"].ToDouble(), 0);
    EXPECT_EQ(rs["UnitId1"].ToInt(), 0);
    rs.Close();
    cn.Execute("DELETE FROM OpStkPrty");
    cn.Close();
    EXPECT_EQ(Describe(file), Describe(folder / "ZQDATF.MDB"));
}

// A year file made before the voucher headers' key index gets it.
TEST_F(Upgrade, VoucherHeadersGetTheirKeyIndex) {
    const fs::path file = folder / "T11.sdb";
    db::CopyDatabase(folder / "ZQDATF.MDB", file);
    {
        db::Connection cn;
        cn.Open(file);
        cn.Execute("DROP INDEX File1_Key");
    }
    SetLayout(file, 15);
    EXPECT_EQ(data::UpgradeFile(file, "ZQDATF.MDB").front(), 16);
    EXPECT_EQ(Describe(file), Describe(folder / "ZQDATF.MDB"));
}

// A year file with stock lines from before the stock sums gets them filled
// from its lines, and the triggers that keep them.
TEST_F(Upgrade, StockSumsAreFilledFromTheLinesThere) {
    const fs::path file = folder / "T11.sdb";
    db::CopyDatabase(folder / "ZQDATF.MDB", file);
    {
        db::Connection cn;
        cn.Open(file);
        for (const char* t :
             {"SF2_SumAdd", "SF2_SumDel", "SF2_SumUpd", "SF1_SumAdd", "SF1_SumDel", "SF1_SumUpd"})
            cn.Execute(std::string("DROP TRIGGER ") + t);
        cn.Execute("DROP TABLE StkSum");
        cn.Execute(
            "INSERT INTO SF1 (SF1Id, NewID, OldId, DocId, DocDate) VALUES (1, 1, 1, 170, '2024-05-02'), "
            "(2, 1, 1, 165, '2024-05-09 10:30:00'), (3, 1, 1, 165, NULL)");
        cn.Execute(
            "INSERT INTO SF2 (SF2Id, SF1Id, PrdId, Qty) VALUES (1, 1, 4, 5), (2, 2, 4, 2), (3, 2, 4, 1), "
            "(4, 3, 4, 7), (5, 9, 4, 8)");
    }
    SetLayout(file, 25);
    EXPECT_EQ(data::UpgradeFile(file, "ZQDATF.MDB"), (std::vector<int>{26, 27}));
    {
        db::Connection cn;
        cn.Open(file);
        db::Recordset rs;
        std::string rows;
        for (rs.Open(cn, "SELECT PrdId, Lvl, Span, DocId, Qty FROM StkSum ORDER BY Lvl, Span, DocId");
             !rs.Eof(); rs.MoveNext())
            rows += rs[0].ToString() + " " + rs[1].ToString() + " " + rs[2].ToString() + " " +
                    rs[3].ToString() + " " + rs[4].ToString() + "\n";
        rs.Close();
        EXPECT_EQ(rows, "4 1 2024-05 165 3\n4 1 2024-05 170 5\n4 2 2024-05-02 170 5\n4 2 2024-05-09 165 3\n");
        cn.Execute("DELETE FROM SF2 WHERE SF2Id = 1");  // the triggers are there
        rs.Open(cn, "SELECT SUM(Qty) FROM StkSum WHERE DocId = 170");
        EXPECT_EQ(rs[0].ToDouble(), 0);
        rs.Close();
        for (const char* t : {"SF1", "SF2", "StkSum"}) cn.Execute(std::string("DELETE FROM ") + t);
    }
    EXPECT_EQ(Describe(file), Describe(folder / "ZQDATF.MDB"));
}

// Deleting or re-dating a document with two lines of one product leaves the
// sums a rebuild from the lines gives; a year file with the headers' earlier
// triggers, which wrote a sums row once a line, gets the summing ones.
TEST_F(Upgrade, StockSumsFollowDocumentsWithTwoLinesOfOneProduct) {
    const fs::path file = folder / "T11.sdb";
    db::CopyDatabase(folder / "ZQDATF.MDB", file);
    const auto sums = [&] {
        db::Connection cn;
        cn.Open(file);
        db::Recordset rs;
        std::string rows;
        for (rs.Open(cn,
                     "SELECT PrdId, Lvl, Span, DocId, Qty FROM StkSum WHERE Qty <> 0 ORDER BY PrdId, Lvl, "
                     "Span, DocId");
             !rs.Eof(); rs.MoveNext())
            rows += rs[0].ToString() + " " + rs[1].ToString() + " " + rs[2].ToString() + " " +
                    rs[3].ToString() + " " + rs[4].ToString() + "\n";
        return rows;
    };
    {
        db::Connection cn;
        cn.Open(file);
        cn.Execute("DROP TRIGGER SF1_SumDel");
        cn.Execute(
            "CREATE TRIGGER SF1_SumDel AFTER DELETE ON SF1 BEGIN INSERT INTO StkSum (NewID, OldId, PrdId, "
            "Lvl, "
            "Span, DocId, Qty) SELECT OLD.NewID, OLD.OldId, SF2.PrdId, 2, substr(OLD.DocDate, 1, 10), "
            "OLD.DocId, "
            "-COALESCE(SF2.Qty, 0) FROM SF2 WHERE SF2.SF1Id = OLD.SF1Id ON CONFLICT (NewID, OldId, PrdId, "
            "Lvl, "
            "Span, DocId) DO UPDATE SET Qty = Qty + excluded.Qty; END");
    }
    SetLayout(file, 26);
    EXPECT_EQ(data::UpgradeFile(file, "ZQDATF.MDB"), std::vector<int>{27});
    EXPECT_EQ(Describe(file), Describe(folder / "ZQDATF.MDB"));
    {
        db::Connection cn;
        cn.Open(file);
        cn.Execute(
            "INSERT INTO SF1 (SF1Id, NewID, OldId, DocId, DocDate) VALUES (1, 1, 1, 170, '2024-05-02'), "
            "(2, 1, 1, 170, '2024-05-09'), (3, 1, 1, 165, '2024-05-20'), (4, 1, 1, 165, '2024-05-21')");
        cn.Execute(
            "INSERT INTO SF2 (SF2Id, SF1Id, PrdId, Qty) VALUES (1, 1, 4, 5), (2, 1, 4, 2), (3, 1, 6, 1), "
            "(4, 2, 4, 3), (5, 2, 4, 4), (6, 3, 4, 1), (7, 3, 4, 1), (8, 4, 6, 9), (9, 4, 6, 1)");
        cn.Execute("DELETE FROM SF1 WHERE SF1Id = 1");
        cn.Execute("UPDATE SF1 SET DocDate = '2024-05-12' WHERE SF1Id = 2");  // the same month
        cn.Execute("UPDATE SF1 SET DocDate = '2024-06-01' WHERE SF1Id = 3");  // another month
        cn.Execute("UPDATE SF1 SET DocId = 170 WHERE SF1Id = 4");
    }
    const std::string kept = sums();
    EXPECT_EQ(kept,
              "4 1 2024-05 170 7\n4 1 2024-06 165 2\n4 2 2024-05-12 170 7\n4 2 2024-06-01 165 2\n"
              "6 1 2024-05 170 10\n6 2 2024-05-21 170 10\n");
    SetLayout(file, 25);  // the stock sums' step fills them again from the lines
    EXPECT_EQ(data::UpgradeFile(file, "ZQDATF.MDB"), (std::vector<int>{26, 27}));
    EXPECT_EQ(sums(), kept);
}

// The installation's own files are brought up when the program prepares its
// folder; their rows stay.
TEST_F(Upgrade, InstallationFilesAreBroughtUpAtStart) {
    testing_support::TempFolder install;
    for (const char* name : {"ZQSYSDB.MDB", "ZQDATSet1.mdb", "Settings.mdb", "DataWork.mdb"})
        MakeEarlier(install / name, name);
    {
        db::Connection sys;
        sys.Open(install / "ZQSYSDB.MDB");
        sys.Execute("INSERT INTO NewMst (NewId, NewName) VALUES (1, 'Shree Metals')");
    }
    const auto made = data::EnsureDeliveredFiles(install.path());
    for (const char* name : {"ZQSYSDB.MDB", "ZQDATSet1.mdb", "Settings.mdb", "DataWork.mdb"}) {
        EXPECT_EQ(std::count(made.begin(), made.end(), name), 0) << name << " is kept, not made again";
        db::Connection cn;
        cn.Open(install / name);
        EXPECT_EQ(data::FileLayout(cn), data::FindDeliveredFile(name)->version) << name;
    }
    db::Connection sys;
    sys.Open(install / "ZQSYSDB.MDB");
    db::Recordset rs;
    rs.Open(sys, "SELECT NewName, NewRes1 FROM NewMst WHERE NewId = 1");
    EXPECT_EQ(rs["NewName"].ToString(), "Shree Metals");
    EXPECT_TRUE(rs["NewRes1"].IsNull()) << "existing rows keep what they held";
    sys.Close();

    SetLayout(install / "Settings.mdb", data::StepsOf("Settings.mdb").Last() + 1);
    EXPECT_THROW(data::EnsureDeliveredFiles(install.path()), db::Error);
}

// A work file made before the scratch tables and without key marks gets both.
TEST_F(Upgrade, TheWorkFileGetsItsScratchTablesAndKeyMarks) {
    const fs::path file = folder / "old" / "DataWork.mdb";
    db::CopyDatabase(folder / "DataWork.mdb", file);
    {
        db::Connection cn;
        cn.Open(file);
        for (const char* table : {"SPFldDet", "SPPrdDet", "KeyMarks"})
            cn.Execute(std::string("DROP TABLE ") + table);
    }
    SetLayout(file, 3);
    data::UpgradeFile(file, "DataWork.mdb");
    EXPECT_EQ(Describe(file), Describe(folder / "DataWork.mdb"));
}

// A year file from before the later tax switches keeps its choices; of the
// added switches only the six that replaced earlier columns are shown, the
// others are added off. A file
// without a switched row gets one with every column shown.
TEST_F(Upgrade, TaxSwitchesKeepTheUsersChoice) {
    const fs::path file = folder / "T11.sdb";
    for (const bool withRow : {true, false}) {
        SCOPED_TRACE(withRow);
        db::CopyDatabase(folder / "ZQDATF.MDB", file);
        {
            db::Connection cn;
            cn.Open(file);
            cn.Execute("DROP TABLE TaxDetails");
            cn.Execute(
                "CREATE TABLE TaxDetails (DocDate INTEGER, BillNo INTEGER, Party INTEGER, ExciseDBas "
                "INTEGER, "
                "ExciseDPer INTEGER, ExciseDVal INTEGER, ServiceBas INTEGER, ServicePer INTEGER, ServiceVal "
                "INTEGER, ECessVal INTEGER, HseVal INTEGER, Vat0Bas INTEGER, Vat4Bas INTEGER, Vat4Val "
                "INTEGER, "
                "Vat12Bas INTEGER, Vat12Val INTEGER, VatOthBas INTEGER, VatOthVal INTEGER, CSTBas INTEGER, "
                "CSTVal "
                "INTEGER, AddAmt INTEGER, LessAmt INTEGER, RoundAmt INTEGER, NetAmt INTEGER)");
            if (withRow)
                cn.Execute("INSERT INTO TaxDetails (DocDate, BillNo, Party, NetAmt) VALUES (1, 1, 0, 1)");
        }
        SetLayout(file, 18);
        EXPECT_EQ(data::UpgradeFile(file, "ZQDATF.MDB").front(), 19);
        db::Connection cn;
        cn.Open(file);
        db::Recordset rs;
        rs.Open(cn,
                "SELECT COUNT(*) AS n, MIN(Party) AS party, MIN(BillNoNew) AS billNo, MIN(BillDate) AS "
                "billDate, MIN(CSTNo) AS cst, MIN(Pack) AS pack, MIN(TotFreeQty) AS freeQty FROM TaxDetails");
        EXPECT_EQ(rs["n"].ToLong(), 1);
        EXPECT_EQ(rs["billNo"].ToLong(), 1);
        EXPECT_EQ(rs["billDate"].ToLong(), 1);
        EXPECT_EQ(rs["cst"].ToLong(), 1);
        EXPECT_EQ(rs["party"].ToString(), withRow ? "0" : "1");
        EXPECT_EQ(rs["pack"].ToString(), withRow ? "0" : "1");
        EXPECT_EQ(rs["freeQty"].ToString(), withRow ? "0" : "1");
    }
}

/*
 * Gives report tests a folder of their own in which a report can run from start to end.
 * PrepareSampleFolder creates the layout and the empty tables, and ReportTest::SetUp makes that
 * folder the program folder and fills the tables. SetUpSample then points a ReportControl at these
 * files, and Read fetches what a report wrote.
 */
#pragma once
// A program folder with the sample layout and two small data files: the
// documents of a year with their lines (T.sdb) and the parties of the company (M.sdb).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/db/Connection.h"
#include "platform/report/ReportControl.h"
#include "tests/support/TempFolder.h"

// The sample layout in the folder's report folder, and the two data files
// with their tables, empty.
inline void PrepareSampleFolder(const std::filesystem::path& folder) {
    const auto reports = folder / std::string(report::kReportFolder);
    std::filesystem::create_directories(reports);
    // The layout comes from the source tree, whose path the build supplies as KV_SOURCE_DIR.
    // copy_file throws if the target exists, so a folder can be prepared once.
    std::filesystem::copy_file(std::string(KV_SOURCE_DIR) + "/data/reports/RptSample.rpt",
                               reports / "RptSample.rpt");
    // The last argument is the version that ReadDatabaseVersion later gives back; tests use it to
    // see that the file was not overwritten.
    db::CreateDatabase(
        folder / "T.sdb",
        "CREATE TABLE SP (SPId INTEGER NOT NULL PRIMARY KEY, DocId INTEGER, "
        "DocPref VARCHAR(10) COLLATE NOCASE, DocNo INTEGER, DocDate DATE, Act1Id INTEGER, "
        "NetAmt DOUBLE);"
        "CREATE TABLE SPDet (SPDetId INTEGER NOT NULL PRIMARY KEY, SPId INTEGER, SrNo SMALLINT, "
        "Qty DOUBLE, Rate DOUBLE);",
        1);
    db::CreateDatabase(
        folder / "M.sdb",
        "CREATE TABLE ActMst (ActId INTEGER NOT NULL PRIMARY KEY, ActName VARCHAR(50) COLLATE NOCASE);", 1);
}

class ReportTest : public ::testing::Test {
protected:
    void SetUp() override {
        PrepareSampleFolder(folder.path());
        // This setting is shared by the whole process, so each test must set it again to its own
        // folder before it runs a report.
        report::SetProgramFolder(folder.path());
        db::Connection cn;
        cn.Open(folder / "M.sdb");
        cn.Execute(
            "INSERT INTO ActMst VALUES (1, 'Anand Traders'), (2, 'Bharat Steels'), (3, 'Chetan & Sons')");
        // The same connection moves on from the parties to the documents.
        cn.Open(folder / "T.sdb");
        // Kinds 161 and 165 are in the selection, 170 and the March document are not.
        const struct {
            int id, kind, no;
            const char* date;
            int party;
            double amount;
        } docs[] = {
            {1, 165, 1, "2024-04-02", 1, 1500},      {2, 165, 2, "2024-04-03", 2, 123456.785},
            {3, 161, 3, "2024-04-05", 1, 250.5},     {4, 170, 4, "2024-04-06", 1, 999},
            {5, 165, 5, "2024-04-09", 3, 75},        {6, 165, 6, "2024-04-11", 2, 2000},
            {7, 165, 7, "2024-04-15", 1, 310.25},    {8, 161, 8, "2024-04-18", 3, 42},
            {9, 165, 9, "2024-04-20", 2, 18000},     {10, 165, 10, "2024-04-22", 1, 600},
            {11, 165, 11, "2024-04-25", 3, 1234.5},  {12, 165, 12, "2024-04-28", 2, 5},
            {13, 165, 13, "2024-05-02", 1, 7777.77}, {14, 165, 14, "2024-05-04", 3, 12},
            {15, 165, 15, "2024-05-06", 1, 100},     {16, 165, 99, "2024-03-31", 1, 5000},
        };
        for (const auto& d : docs) {
            cn.Execute("INSERT INTO SP VALUES (?, ?, 'SB', ?, ?, ?, ?)",
                       {d.id, d.kind, d.no, d.date, d.party, d.amount});
            // Each document gets one line with the document's own id, a quantity of 1 and its
            // amount as the rate.
            cn.Execute("INSERT INTO SPDet VALUES (?, ?, 1, 1, ?)", {d.id, d.id, d.amount});
        }
    }

    // The sample, set up as a report window does.
    void SetUpSample(report::ReportControl& cr) {
        // Clears what an earlier use of the control left, so a test may call this again.
        cr.Reset();
        cr.ReportFileName = "RptSample.rpt";
        cr.SelectionFormula = "{SP.DocDate} >= date(2024,04,01) and {SP.DocId} in [161, 165]";
        // The inner quote needs no doubling in a named formula.
        cr.Formulas[1] = "CompName= 'Sai's Engineering Works'";
        cr.Formulas[2] = "RptHdng = 'Sales from 01-04-2024'";
        cr.DataFiles[0] = (folder / "T.sdb").string();
        cr.DataFiles[1] = (folder / "M.sdb").string();
    }

    static std::string Read(const std::filesystem::path& file) {
        // Binary, so line ends and page breaks arrive unchanged. A file that cannot be opened
        // gives an empty string.
        std::ifstream in(file, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

    // GoogleTest builds a new fixture for each test, so no test sees another's files.
    testing_support::TempFolder folder;
};

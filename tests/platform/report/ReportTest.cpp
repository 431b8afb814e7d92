/*
 * Runs whole reports in the folder of ReportTest and checks what comes out of the printer, file
 * and window destinations. Some tests fill a ReportControl and call PrintReport; others write a
 * small layout, call RenderReport with ReportSettings and compare the text from ToText. Refusals
 * are checked by the kind of report::Error and by files and tables staying as they were. The last
 * tests print repeatedly while data or layouts change, because prints keep connections and parsed
 * layouts between them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iomanip>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/print/PrintSystem.h"
#include "platform/print/RecordingPrinter.h"
#include "platform/report/Formula.h"
#include "platform/report/NumberFormat.h"
#include "platform/report/ReportError.h"
#include "tests/platform/report/ReportFixture.h"

namespace {

// Runs the report for its error. A report that succeeds is recorded as a test failure, so the
// Output returned then is just a filler. Exceptions other than report::Error pass through.
report::ErrorKind KindOf(report::ReportControl& cr) {
    try {
        cr.PrintReport();
    } catch (const report::Error& e) {
        return e.kind();
    }
    ADD_FAILURE() << "the report ran";
    return report::ErrorKind::Output;
}

// The digits as printf's fixed form gives them, then grouped: the form the fast one stands in for.
std::string FormatNumberByPrintf(double v, std::string_view pattern) {
    const auto dot = pattern.find('.');
    // For "#,##0.00" the dot is at 5 of 8 characters, which leaves 2 decimals.
    const int decimals = dot == std::string_view::npos ? 0 : static_cast<int>(pattern.size() - dot - 1);
    const double scale = std::pow(10.0, decimals);
    // Rounds halves away from zero before printing, since printf alone would turn 2.5 into "2"
    // under "0" where "3" is wanted. From 1e15 up the value goes to printf as it is.
    if (std::fabs(v) < 1e15) v = std::round(v * scale) / scale;
    char buf[400];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    std::string s = buf;
    // A value that rounds to nothing loses its minus: -0.004 prints as "-0.00" and becomes "0.00".
    if (s.find_first_not_of("-0.") == std::string::npos) s.erase(0, s[0] == '-');
    if (pattern.find(',') == std::string_view::npos) return s;
    const bool negative = s[0] == '-';
    const auto end = s.find('.') == std::string::npos ? s.size() : s.find('.');
    // Indian grouping: the last three digits, then pairs.
    std::string whole = s.substr(negative, end - negative);
    // For 1234567 the commas go in at 4 and then at 2, giving 12,34,567. The position is signed so
    // that a number of fewer than three digits starts below zero and skips the loop.
    for (auto at = static_cast<long>(whole.size()) - 3; at > 0; at -= 2) whole.insert(at, ",");
    return (negative ? "-" : "") + whole + s.substr(end);
}

// A report's text lines joined by ';', blanks and trailing empty lines dropped.
std::string Joined(const std::string& text) {
    // Blanks inside a line go too, so expected texts read "AnandTraders". Empty lines between
    // others stay visible as a second ';'.
    std::string joined;
    for (char c : text)
        if (c == '\n')
            joined += ';';
        else if (c != ' ')
            joined += c;
    while (!joined.empty() && joined.back() == ';') joined.pop_back();
    return joined;
}

}  // namespace

TEST(ReportNumbers, PatternsGivePrintfsDigitsGrouped) {
    EXPECT_EQ(report::FormatNumber(1234567.5, "#,##0.00"), "12,34,567.50");
    EXPECT_EQ(report::FormatNumber(-0.004, "0.00"), "0.00");
    EXPECT_EQ(report::FormatNumber(2.5, "0"), "3");
    EXPECT_EQ(report::FormatNumber(-1e20, "#,##0"), "-10,00,00,00,00,00,00,00,00,000");
    // Mostly values on or near a rounding edge. The last two are the ones that reach the branch
    // for 1e15 and above.
    std::vector<double> values = {0.005, 1.005, 2.675, -2.675, 0.125, 999999999999.995, 1e15, -3e17};
    std::uint64_t x = 88172645463325252ull;
    // The generator starts from a fixed number, so each run tests the same values. They stay below
    // 1e14, with signs alternating and powers of ten from -3 to 9.
    for (int i = 0; i < 20000; ++i) {
        x ^= x << 13, x ^= x >> 7, x ^= x << 17;
        const double v =
            static_cast<double>(x % 100000000) / 1000.0 * std::pow(10.0, static_cast<int>(x % 13) - 3);
        values.push_back(i % 2 ? v : -v);
    }
    for (double v : values)
        for (const char* p : {"0", "0.0", "0.00", "#,##0.00", "0.000", "#,##0", "0.00000"})
            ASSERT_EQ(report::FormatNumber(v, p), FormatNumberByPrintf(v, p))
                << std::setprecision(17) << v << ' ' << p;
}

TEST_F(ReportTest, PrinterGetsTheTextsPositionsAndPageBreaks) {
    std::vector<print::RecordingPrinter::Op> ops;
    // The report owns its printer and destroys it before PrintReport returns, so the recorded
    // operations are copied out in the destructor, while the base class still holds them.
    struct Keeper : print::RecordingPrinter {
        std::vector<Op>* sink = nullptr;
        ~Keeper() override { *sink = ops(); }
    };
    print::PrintSystem system;
    // Ownership goes to the caller. The printer writes to the local list when it is destroyed, so
    // that list is declared first and outlives it.
    system.openPrinter = [&ops] {
        auto p = std::make_unique<Keeper>();
        p->sink = &ops;
        return std::unique_ptr<print::Printer>(std::move(p));
    };
    print::ScopedPrintSystem scoped(system);

    report::ReportControl cr;
    SetUpSample(cr);
    cr.Destination = report::Destination::Printer;
    cr.PrintReport();

    using Kind = print::RecordingPrinter::Op::Kind;
    ASSERT_FALSE(ops.empty());
    EXPECT_EQ(ops.back().kind, Kind::EndDoc);
    int pageBreaks = 0;
    for (const auto& op : ops) pageBreaks += op.kind == Kind::NewPage;
    // The 14 selected documents do not fit one page of 30 lines and need exactly two.
    EXPECT_EQ(pageBreaks, 1);

    // The grid of the A4 page less its half-inch margins: 80 columns, 30 lines.
    const double cell = (11906 - 1440) / 80.0, line = (16838 - 1440) / 30.0;
    // Returns the first text operation with exactly this text, or null. The pointer stays valid
    // because the list no longer changes.
    auto find = [&](const std::string& text) -> const print::RecordingPrinter::Op* {
        for (const auto& op : ops)
            if (op.kind == Kind::Text && op.text == text) return &op;
        return nullptr;
    };
    const auto* name = find("Sai's Engineering Works");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->page, 1);
    EXPECT_TRUE(name->font.bold);
    // The name is on the first line, directly below the top margin of 720, half of 1440.
    EXPECT_DOUBLE_EQ(name->y, 720);
    // The name has 23 characters, and (78 - 23) / 2 is 27.5, cut to 27 whole cells.
    EXPECT_DOUBLE_EQ(name->x, 720 + 27 * cell);  // centred in its slot of 78
    const auto* grand = find("Grand total");
    ASSERT_NE(grand, nullptr);
    EXPECT_EQ(grand->page, 2);
    EXPECT_DOUBLE_EQ(grand->x, 720);
    // Every text sits on a grid line.
    for (const auto& op : ops)
        if (op.kind == Kind::Text) {
            // The distance from the top margin in lines; rounding it must change nothing beyond
            // floating point error.
            const double l = (op.y - 720) / line;
            EXPECT_NEAR(l, std::round(l), 1e-9) << op.text;
        }
}

TEST_F(ReportTest, FormulasCannotChangeTheQuery) {
    report::ReportControl cr;
    SetUpSample(cr);
    cr.Destination = report::Destination::File;
    cr.PrintFileName = "Out.txt";
    // Quotes, semicolons and SQL in a text are only text: no document matches.
    cr.SelectionFormula =
        "{ActMst.ActName} = 'x'' or ''1''=''1' or {ActMst.ActName} = 'a\"; DROP TABLE SP; --'";
    // This text is shown in the report, so it must appear in the output letter for letter.
    cr.Formulas[1] = "CompName= 'A'); DELETE FROM SP; --'";
    cr.PrintReport();
    const std::string out = Read(folder / "Out.txt");
    // The report still prints its headings although no document was selected, and that is where
    // the name is found.
    EXPECT_NE(out.find("A'); DELETE FROM SP; --"), std::string::npos);
    EXPECT_EQ(out.find("Anand"), std::string::npos);

    // Statements after the formula are not a formula at all.
    for (const char* bad :
         {"{SP.SPId} = 1; DROP TABLE SP", "{SP.SPId} = 1) OR (1 = 1", "{SP.SPId\"} = 1", "{SP.SPId} = 1 --",
          "{Nowhere.SPId} = 1", "{SP.NoSuchField} = 1", "date(2024,2,30) = 1"}) {
        // Covers a second statement, a closing bracket too many, a quote in a field name, an SQL
        // comment, an unknown table, an unknown field and a date that does not exist. The message
        // must say that the selection formula is at fault.
        cr.SelectionFormula = bad;
        try {
            cr.PrintReport();
            ADD_FAILURE() << bad << " ran";
        } catch (const report::Error& e) {
            EXPECT_EQ(e.kind(), report::ErrorKind::BadFormula) << bad;
            EXPECT_NE(e.description().find("selection formula"), std::string::npos) << e.description();
        }
    }
    // An empty selection is valid, so the next error can come only from the named formula.
    cr.SelectionFormula.clear();
    cr.Formulas[3] = "no equals sign";
    EXPECT_EQ(KindOf(cr), report::ErrorKind::BadFormula);

    db::Connection cn;
    cn.Open(folder / "T.sdb");
    db::Recordset rs;
    rs.Open(cn, "SELECT COUNT(*) FROM SP");
    // All 16 documents are still there, the two outside the usual selection included.
    EXPECT_EQ(rs.Get(0).ToInt(), 16);
}

TEST_F(ReportTest, LongChainsRunAndTooDeepFormulasAreFormulaErrors) {
    report::ReportControl cr;
    SetUpSample(cr);
    cr.Destination = report::Destination::File;
    cr.PrintFileName = "Out.txt";
    cr.PrintReport();
    // The output of the plain selection, with which the longer ones are compared.
    const std::string plain = Read(folder / "Out.txt");

    // A chain of thousands of terms, and a formula as deep as formulas may go,
    // select what the plain selection does.
    std::string chain = "{SP.SPId} = 0";
    // The numbers 0 to 2999 cover all 16 ids, so joining this chain with "and" removes no
    // document.
    for (int i = 1; i < 3000; ++i) chain += " or {SP.SPId} = " + std::to_string(i);
    std::string nots;
    // An even number of "not" leaves the condition as it was; an odd one would turn it round. The
    // nesting limit has to be even for this comparison to hold.
    for (int i = 0; i < report::kMaxFormulaNesting - 2; ++i) nots += "not ";
    for (const std::string& selection :
         {cr.SelectionFormula + " and (" + chain + ")",
          nots + "{SP.DocId} in [161, 165] and {SP.DocDate} >= date(2024,04,01)"}) {
        cr.SelectionFormula = selection;
        // Removed first, so a print that wrote nothing could not pass with the text of the one
        // before.
        std::filesystem::remove(folder / "Out.txt");
        cr.PrintReport();
        EXPECT_EQ(Read(folder / "Out.txt"), plain) << selection.substr(0, 60);
    }

    // Deeper than the limit, or deeper than the storage engine reads: a formula error.
    std::string iifs = "1";
    // Builds 20 nested iif calls, each holding the previous one as its middle argument.
    for (int i = 0; i < 20; ++i) iifs = "iif({SP.DocId} = 165, " + iifs + ", 0)";
    std::vector<std::string> tooDeep = {std::string(3000, '(') + "{SP.DocId} = 165" + std::string(3000, ')')};
    if (!db::UsesServer()) tooDeep.push_back(iifs + " = 1");  // the server reads deeper than SQLite
    for (const std::string& selection : tooDeep) {
        cr.SelectionFormula = selection;
        try {
            cr.PrintReport();
            ADD_FAILURE() << selection.substr(0, 60) << " ran";
        } catch (const report::Error& e) {
            EXPECT_EQ(e.kind(), report::ErrorKind::BadFormula) << e.description();
            // Both limits, the formula reader's own and the storage engine's, must lead to a
            // message about nesting.
            EXPECT_NE(e.description().find("nest"), std::string::npos) << e.description();
        }
    }
}

TEST_F(ReportTest, NamesWithFoldersAndDatabasesAreRefused) {
    report::ReportControl cr;
    SetUpSample(cr);
    // A layout is named without a folder, whichever slash is used, and neither ".." nor an empty
    // name is accepted.
    for (const char* name : {"../RptSample.rpt", "Reports/RptSample.rpt", "..\\RptSample.rpt", "..", ""}) {
        cr.ReportFileName = name;
        EXPECT_EQ(KindOf(cr), report::ErrorKind::BadFileName) << name;
    }
    cr.ReportFileName = "rptsample.RPT";  // names are matched as Windows matched them
    cr.Destination = report::Destination::File;
    // A database ending is refused even where no such file exists, as with New.sdb.
    for (const char* name : {"../out.txt", "sub/out.txt", "C:\\out.txt", "T.sdb", "ZQSYSDB.MDB", "New.sdb"}) {
        cr.PrintFileName = name;
        EXPECT_EQ(KindOf(cr), report::ErrorKind::BadFileName) << name;
    }
    // The version can still be read from the file, so no report text went over the database.
    EXPECT_EQ(db::ReadDatabaseVersion(folder / "T.sdb"), 1);

    // A database's log, shared-memory or journal file, whatever the case, and an
    // SQLite database of any ending (the server's are no files); a name that
    // only looks like one is written.
    std::vector<const char*> refused = {"T.sdb-wal", "T.sdb-shm", "ZQSYSDB.MDB-journal", "t.SDB-WAL",
                                        "New.sdb-journal"};
    // Copies of a database under harmless endings: the name gives nothing away, so the content has
    // to be looked at. Their "-wal" and "-shm" names are refused along with them.
    if (!db::UsesServer()) {
        std::filesystem::copy_file(folder / "M.sdb", folder / "Backup.bak");
        std::filesystem::copy_file(folder / "M.sdb", folder / "Plain.txt");
        refused.insert(refused.end(), {"Backup.bak", "Backup.bak-wal", "Plain.txt", "Plain.txt-shm"});
    }
    for (const char* name : refused) {
        cr.PrintFileName = name;
        EXPECT_EQ(KindOf(cr), report::ErrorKind::BadFileName) << name;
        // Only the two copies made above may exist; a refused name must not leave even an empty
        // file.
        EXPECT_EQ(std::filesystem::exists(folder / name),
                  std::string_view(name) == "Backup.bak" || std::string_view(name) == "Plain.txt")
            << name;
    }
    // No database called Notes.txt exists, so this ending is just part of an ordinary name.
    cr.PrintFileName = "Notes.txt-wal";
    cr.PrintReport();
    EXPECT_NE(Read(folder / "Notes.txt-wal").find("Grand total"), std::string::npos);

    cr.ReportFileName = "RptMissing.rpt";
    EXPECT_EQ(KindOf(cr), report::ErrorKind::MissingLayout);
    EXPECT_FALSE(report::LayoutExists("RptMissing.rpt"));
    EXPECT_TRUE(report::LayoutExists("RPTSAMPLE.rpt"));

    cr.ReportFileName = "RptSample.rpt";
    // The sample reads its parties from data file 1, so removing that entry must be reported.
    cr.DataFiles.erase(1);
    EXPECT_EQ(KindOf(cr), report::ErrorKind::DataFile);
    cr.DataFiles[1] = (folder / "Gone.sdb").string();
    EXPECT_EQ(KindOf(cr), report::ErrorKind::DataFile);
    // Opening a data file for a report must not create it, as SQLite by default would.
    EXPECT_FALSE(std::filesystem::exists(folder / "Gone.sdb"));
}

TEST_F(ReportTest, AFullPathIsTakenAndAMissingFolderIsNamed) {
    report::ReportControl cr;
    SetUpSample(cr);
    cr.Destination = report::Destination::File;
    std::filesystem::create_directories(folder / "Out");
    // A path to an existing folder is accepted, while the relative names with folders in the test
    // above are refused.
    cr.PrintFileName = (folder / "Out" / "Ledger.txt").string();
    cr.PrintReport();
    EXPECT_NE(Read(folder / "Out" / "Ledger.txt").find("Grand total"), std::string::npos);

    cr.PrintFileName = (folder / "Nowhere" / "Ledger.txt").string();
    try {
        cr.PrintReport();
        ADD_FAILURE() << "written into a missing folder";
    } catch (const report::Error& e) {
        EXPECT_EQ(e.kind(), report::ErrorKind::BadFileName);
        // The message names the folder and not the file, since the folder is what the user has to
        // correct.
        EXPECT_EQ(e.description(), "The folder " + (folder / "Nowhere").string() + " does not exist.");
    }
    // A full path is no way round the databases' guard.
    cr.PrintFileName = (folder / "T.sdb").string();
    EXPECT_EQ(KindOf(cr), report::ErrorKind::BadFileName);
    EXPECT_EQ(db::ReadDatabaseVersion(folder / "T.sdb"), 1);
}

TEST_F(ReportTest, WindowRichTextAndSubreports) {
    // A main report that shows a subreport with its own selection in its footer.
    std::ofstream(folder / "Reports" / "RptMain.rpt") << "table ActMst file 0\n"
                                                         "sort -{ActMst.ActId}\n"
                                                         "subreport SubDocs file RptSubDocs.rpt\n"
                                                         "== detail\n"
                                                         "b|[{ActMst.ActName}   ]\n"
                                                         "== report footer\n"
                                                         " |Documents of {@Who}:\n"
                                                         "s|SubDocs\n";
    // {@Who} stands inside a slot here, so it is calculated; in the main report's footer it is
    // plain text and prints as written.
    std::ofstream(folder / "Reports" / "RptSubDocs.rpt") << "table SP file 0\n"
                                                            "sort {SP.DocNo}\n"
                                                            "== detail\n"
                                                            " |  [{SP.DocNo}] [{@Who}  ]\n";
    report::ReportControl cr;
    cr.ReportFileName = "RptMain.rpt";
    cr.DataFiles[0] = (folder / "M.sdb").string();
    // Set on the main report alone. The subreport shows "Anand" without a formula of its own, so
    // it takes the main report's.
    cr.Formulas[0] = "Who= 'Anand'";
    // The settings belong to the control and are reached by reference, under the name that the
    // layout gives the subreport.
    auto& sub = cr.Subreport("SubDocs");
    sub.DataFiles[0] = (folder / "T.sdb").string();
    // Party 1 has documents 1 and 3 below number 4, so the subreport prints two lines.
    sub.SelectionFormula = "{SP.Act1Id} = 1 and {SP.DocNo} < 4";

    std::vector<std::string> shown;
    report::WindowOptions options;
    // The handler is shared by the process and refers to local variables. It is taken out again
    // right after the print.
    report::SetPreviewWindow([&](const report::Document& doc, const report::WindowOptions& o) {
        shown.push_back(report::ToText(doc));
        options = o;
    });
    for (int id : {118, 122, 120, 117, 121, 124, 126, 119, 125, 123}) cr.SetWindowOption(id, 1);
    // Option 67 carries a value and not a switch; it arrives as the window's state.
    cr.SetWindowOption(67, 2);
    // A number that stands for no option is an error and is not ignored.
    EXPECT_THROW(cr.SetWindowOption(99, 1), report::Error);
    cr.PrintReport();
    report::SetPreviewWindow(nullptr);
    ASSERT_EQ(shown.size(), 1u);
    // The descending sort on ActId puts party 3 first. The document number is set to the right of
    // a 12-column slot after two blanks, hence the 13 blanks before it.
    EXPECT_EQ(shown[0],
              "Chetan & Sons\nBharat Steels\nAnand Traders\nDocuments of {@Who}:\n             1 Anand\n     "
              "        3 Anand\n");
    EXPECT_TRUE(options.showPrintBtn && options.showExportBtn && options.showNavigationCtls &&
                options.showCloseBtn);
    EXPECT_EQ(options.state, 2);

    cr.Destination = report::Destination::File;
    cr.PrintFileType = report::kFileTypeWord;
    cr.PrintFileName = "Main.doc";
    cr.PrintReport();
    const std::string rtf = Read(folder / "Main.doc");
    // The Word file type writes RTF, although the file is named .doc.
    EXPECT_EQ(rtf.rfind("{\\rtf1", 0), 0u);
    EXPECT_NE(rtf.find("\\b Chetan & Sons"), std::string::npos);
    // Braces are control characters in RTF and need a backslash to show as text.
    EXPECT_NE(rtf.find("Documents of \\{@Who\\}:"), std::string::npos);

    // One option is switched off so that the checks after Reset show it coming back on. Reset must
    // also return the destination from File to Window.
    cr.SetWindowOption(118, 0);
    cr.Reset();
    EXPECT_TRUE(cr.ReportFileName.empty() && cr.DataFiles.empty());
    // A fresh control's preview has the standard buttons and its close box.
    const auto& w = cr.Window;
    EXPECT_TRUE(w.showPrintBtn && w.showExportBtn && w.showZoomCtl && w.showNavigationCtls &&
                w.showCloseBtn && w.controlBox);
    EXPECT_EQ(w.state, 0);
    EXPECT_EQ(cr.Destination, report::Destination::Window);
}

namespace {

// A filter table narrows the rows by what the selection asks of it and never
// repeats a row, whether the selection asks anything of it or not.
TEST_F(ReportTest, AFilterTableFiltersWithoutMultiplying) {
    {
        // The block closes this connection before any report runs. The new party has no documents,
        // which matters for the first expectation below.
        db::Connection cn;
        cn.Open(folder / "M.sdb");
        cn.Execute("INSERT INTO ActMst VALUES (4, 'Dinesh Metals')");
    }
    std::ofstream(folder / std::string(report::kReportFolder) / "Parties.rpt")
        << "columns 30\nlines 20\npaper A4 portrait\n"
           "table ActMst file 1\n"
           "table SP file 0 filter join {SP.Act1Id} = {ActMst.ActId}\n"
           "sort {ActMst.ActName}\n"
           "== detail\n |[{ActMst.ActName}      ]\n";
    // Unlike Joined, this keeps the blanks inside a name and drops empty lines wherever they
    // stand.
    const auto names = [&](const std::string& selection) {
        report::ReportSettings s;
        s.SelectionFormula = selection;
        s.DataFiles[0] = (folder / "T.sdb").string();
        s.DataFiles[1] = (folder / "M.sdb").string();
        std::string text = report::ToText(report::RenderReport(report::ReportFolder(), "Parties.rpt", s));
        std::string joined;
        for (std::size_t at = 0, end; at < text.size(); at = end + 1) {
            end = text.find('\n', at);
            // The last line may lack a line end; setting end to the size finishes the loop after
            // it.
            if (end == std::string::npos) end = text.size();
            const std::string line = text.substr(at, end - at);
            if (line.find_first_not_of(" \r") != std::string::npos)
                joined += line.substr(0, line.find_last_not_of(" \r") + 1) + ";";
        }
        return joined;
    };
    // Dinesh Metals appears without a document because nothing is asked of SP. Anand Traders has
    // eight documents and still appears once.
    EXPECT_EQ(names(""), "Anand Traders;Bharat Steels;Chetan & Sons;Dinesh Metals;");
    // Kind 161 has documents 3 and 8, of parties 1 and 3.
    EXPECT_EQ(names("{SP.DocId} = 161"), "Anand Traders;Chetan & Sons;");
    EXPECT_EQ(names("{SP.DocId} = 170 and {ActMst.ActId} < 3"), "Anand Traders;");
    EXPECT_EQ(names("{SP.DocId} = 1"), "");
}

// What only a group header shows is its group's first row's, at either level,
// whatever the group's later rows hold.
TEST_F(ReportTest, GroupHeadersShowTheirFirstRows) {
    std::ofstream(folder / std::string(report::kReportFolder) / "Groups.rpt")
        << "columns 30\nlines 60\npaper A4 portrait\n"
           "table SP file 0\n"
           "sort {SP.DocNo}\ngroup {SP.Act1Id}\ngroup {SP.DocId}\n"
           "== group header 1\n |A [{SP.DocDate}]\n"
           "== group header 2\n |B [{SP.NetAmt} ]\n"
           "== detail\n |C [{SP.DocNo}]\n";
    report::ReportSettings s;
    // Leaves 14 documents, without the one of kind 170 and the one from March.
    s.SelectionFormula = "{SP.DocDate} >= date(2024,04,01) and {SP.DocId} in [161, 165]";
    s.DataFiles[0] = (folder / "T.sdb").string();
    // Groups are ordered before the sort. Party 1 begins with kind 161, so its header shows
    // document 3's date, 05/04/2024, although document 1 is earlier. Each B line shows the amount
    // of the first document of its kind, 250.5 and then 1500 for party 1.
    EXPECT_EQ(Joined(report::ToText(report::RenderReport(report::ReportFolder(), "Groups.rpt", s))),
              "A05/04/2024;B250.5;C3;B1500;C1;C7;C10;C13;C15;A03/04/2024;B123456.785;C2;C6;C9;C12;"
              "A18/04/2024;B42;C8;B75;C5;C11;C14");
}

// A total divided by another, written out or by the fields' names, per group
// and over the report; a divisor of 0 shows nothing.
TEST_F(ReportTest, ATotalDividedByAnother) {
    std::ofstream(folder / std::string(report::kReportFolder) / "Average.rpt")
        << "columns 40\nlines 60\npaper A4 portrait\n"
           "table SP file 0\n"
           "sort {SP.DocNo}\ngroup {SP.Act1Id}\n"
           "field qty = sum({SP.DocNo})\n"
           "field value = sum({SP.DocNo} * {SP.NetAmt})\n"
           "field rate = value / qty  format 0.00\n"
           "field each = sum({SP.NetAmt}) / count({SP.SPId})  format 0.00\n"
           "== group footer 1\n |G [{SP.Act1Id}] [ rate   ] [ each   ]\n"
           "== report footer\n |T [ rate   ]\n";
    db::Connection cn;
    cn.Open(folder / "T.sdb");
    // Kind 200 occurs nowhere in the sample data, so the selection below sees these three rows
    // alone.
    cn.Execute(
        "INSERT INTO SP (SPId, DocId, DocNo, Act1Id, NetAmt) VALUES (101, 200, 1, 1, 10), "
        "(102, 200, 3, 1, 20), (103, 200, 0, 2, 5)");
    report::ReportSettings s;
    s.SelectionFormula = "{SP.DocId} = 200";
    s.DataFiles[0] = (folder / "T.sdb").string();
    // Party 1: (10 + 60) / 4 and 30 / 2; party 2 has no quantity to divide by.
    EXPECT_EQ(Joined(report::ToText(report::RenderReport(report::ReportFolder(), "Average.rpt", s))),
              "G117.5015.00;G25.00;T17.50");
}

// Groups on a whole-number field come in the selection's order of their
// values: nulls first, then by value, each keeping the sort; a text in such a
// field comes after the numbers, as the selection sorts it.
TEST_F(ReportTest, GroupsOnWholeNumbersComeInTheSelectionsOrder) {
    if (db::UsesServer()) GTEST_SKIP() << "only SQLite keeps 2.5 or a text in a whole-number column";
    std::ofstream(folder / std::string(report::kReportFolder) / "ByParty.rpt")
        << "columns 30\nlines 60\npaper A4 portrait\n"
           "table SP file 0\n"
           "sort -{SP.DocNo}\ngroup {SP.Act1Id}\n"
           "== group header 1\n |G [{SP.Act1Id}   ]\n"
           "== detail\n |[{SP.DocNo}]\n";
    db::Connection cn;
    cn.Open(folder / "T.sdb");
    // DocNo tells the rows apart in the output: 2 has no party, 4 has party 2.5, and parties 1 and
    // 2 have two rows each.
    cn.Execute(
        "INSERT INTO SP (SPId, DocId, DocNo, Act1Id) VALUES (101, 200, 1, 2), (102, 200, 2, NULL), "
        "(103, 200, 3, 1), (104, 200, 4, 2.5), (105, 200, 5, 2), (106, 200, 6, 1)");
    report::ReportSettings s;
    s.SelectionFormula = "{SP.DocId} = 200";
    s.DataFiles[0] = (folder / "T.sdb").string();
    const auto run = [&] {
        return Joined(report::ToText(report::RenderReport(report::ReportFolder(), "ByParty.rpt", s)));
    };
    // The group without a party prints an empty "G" and comes first. Within a group the numbers
    // fall, as the descending sort asks, and 2.5 is a group of its own and is not merged with 2.
    EXPECT_EQ(run(), "G;2;G1;6;3;G2;5;1;G2.5;4");
    cn.Execute("UPDATE SP SET Act1Id = 'x' WHERE SPId = 101");
    // Row 101, with DocNo 1, leaves party 2 and forms the last group.
    EXPECT_EQ(run(), "G;2;G1;6;3;G2;5;G2.5;4;Gx;1");
}

// A print keeps its read connection for the next print over the same files;
// that connection sees what was saved since, never reads a replaced file, and
// closes before the program's own connection does, so the program's close
// still folds the write-ahead log into the file.
TEST_F(ReportTest, KeptReadConnectionsFollowTheFilesAndTheProgramsClose) {
    std::ofstream(folder / std::string(report::kReportFolder) / "Names.rpt")
        << "columns 30\nlines 20\npaper A4 portrait\n"
           "table ActMst file 0\n"
           "sort {ActMst.ActName}\n"
           "== detail\n |[{ActMst.ActName}      ]\n";
    const auto mst = folder / "M.sdb";
    const auto names = [&] {
        report::ReportSettings s;
        s.DataFiles[0] = mst.string();
        return Joined(report::ToText(report::RenderReport(report::ReportFolder(), "Names.rpt", s)));
    };
    const auto wal = std::filesystem::path(mst.string() + "-wal");

    db::Connection program;
    program.Open(mst);
    // This first print opens the connection that is kept for the prints that follow.
    EXPECT_EQ(names(), "AnandTraders;BharatSteels;Chetan&Sons");
    program.Execute("INSERT INTO ActMst VALUES (4, 'Dinesh Metals')");
    EXPECT_EQ(names(), "AnandTraders;BharatSteels;Chetan&Sons;DineshMetals");
    if (!db::UsesServer()) {
        // While the program's connection is open, its insert leaves a log file beside the
        // database. A server has no such file.
        ASSERT_TRUE(std::filesystem::exists(wal));
    }
    program.Close();
    // SQLite removes the log when the last connection closes. A read connection still held for
    // reports would keep it there.
    EXPECT_FALSE(std::filesystem::exists(wal));

    // Printing again after the close opens the file anew, which leaves a kept connection in place
    // when the file is replaced next.
    EXPECT_EQ(names(), "AnandTraders;BharatSteels;Chetan&Sons;DineshMetals");
    db::CreateDatabase(mst,
                       "CREATE TABLE ActMst (ActId INTEGER PRIMARY KEY, ActName VARCHAR(50));"
                       "INSERT INTO ActMst VALUES (1, 'Zenith Alloys');",
                       1);
    // A connection still reading the old file would return the four earlier names.
    EXPECT_EQ(names(), "ZenithAlloys");
}

// What prints keep between them (a layout's parse, a kept connection's table
// columns) follows an edited layout and a column added since.
TEST_F(ReportTest, KeptLayoutsAndColumnsFollowTheirFiles) {
    const auto layout = folder / std::string(report::kReportFolder) / "Cities.rpt";
    // Slot texts are padded with blanks to 22 characters, which keeps the layout file's size equal
    // from one call to the next.
    const auto write = [&](const std::string& slot) {
        std::ofstream(layout) << "columns 30\nlines 20\npaper A4 portrait\n"
                                 "table ActMst file 0\n"
                                 "sort {ActMst.ActId}\n"
                                 "== detail\n |["
                              << slot << "]\n";
    };
    const auto mst = folder / "M.sdb";
    const auto print = [&] {
        report::ReportSettings s;
        s.DataFiles[0] = mst.string();
        return Joined(report::ToText(report::RenderReport(report::ReportFolder(), "Cities.rpt", s)));
    };
    write("{ActMst.ActName}      ");
    // From here on the layout's parse and the columns of ActMst, still without City, may be kept.
    EXPECT_EQ(print(), "AnandTraders;BharatSteels;Chetan&Sons");

    db::Connection program;
    program.Open(mst);
    program.Execute("ALTER TABLE ActMst ADD COLUMN City VARCHAR(20)");
    program.Execute("UPDATE ActMst SET City = 'Pune'");
    write("{ActMst.City}         ");  // the same length: only the text differs
    // Needs both the new layout and the new column: the old parse would print names, and the old
    // column list would not know City.
    EXPECT_EQ(print(), "Pune;Pune;Pune");
    write("{ActMst.ActId}        ");
    EXPECT_EQ(print(), "1;2;3");
}

}  // namespace

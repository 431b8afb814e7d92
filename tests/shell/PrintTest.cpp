// The printer, print folder and report layout lookups, list printing in text
// and window mode, and the report preview's settings, in a company.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>

#include "platform/print/PrintSystem.h"
#include "platform/print/RecordingPrinter.h"
#include "platform/report/ReportControl.h"
#include "platform/report/ReportError.h"
#include "platform/ui/Ui.h"
#include "shell/PrintLookups.h"
#include "shell/ReportWindow.h"
#include "shell/UnitBoxes.h"
#include "shell/WorkingContext.h"
#include "shell/mdlTextPrint.h"
#include "shell/mdlZQWLvwPrnt.h"
#include "tests/support/TestCompany.h"

namespace fs = std::filesystem;
using testing_support::TestCompany;

namespace {

using Op = print::RecordingPrinter::Op;

// The machine's printers as a test sets them: installed queues, the default
// printer to draw on and the raw jobs sent.
struct Printers {
    // The front of this list also serves as the default printer's name.
    std::vector<std::string> installed{"Office_Laser", "EPSON-LX"};
    bool ready = true;
    double pageHeight = 15840;  // eleven inches: 66 lines
    std::optional<print::Error> sendFails;
    struct Job {
        std::string queue, bytes;
    };
    std::vector<Job> jobs;
    std::vector<Op> drawn;  // what the last printer closed had drawn
    double drawnHeight = 0;

    // openPrinter gives the printer away in a unique_ptr, so it is gone by the time a test looks
    // at the result. This one leaves a copy of its record behind in the Printers object it came
    // from.
    struct Keeper : print::RecordingPrinter {
        Keeper(double height, Printers& owner) : RecordingPrinter(11906, height), owner_(owner) {}
        // This body runs before the RecordingPrinter base is destroyed, so its record can still be
        // read. Each printer overwrites what the one before it left.
        ~Keeper() override {
            owner_.drawn = ops();
            owner_.drawnHeight = ScaleHeight();
        }
        Printers& owner_;
    };

    // The functions keep a pointer to this object and read its fields when called. A test can
    // therefore change installed, ready, pageHeight or sendFails at any moment, but the object
    // must stay in place while the system is in use.
    print::PrintSystem System() {
        print::PrintSystem s;
        s.installedPrinters = [this] { return installed; };
        s.defaultPrinterName = [this] { return installed.empty() ? std::string() : installed.front(); };
        s.sendRaw = [this](const fs::path& file, const std::string& queue) {
            if (sendFails) throw *sendFails;
            std::ifstream in(file, std::ios::binary);
            std::ostringstream bytes;
            bytes << in.rdbuf();
            jobs.push_back({queue, bytes.str()});
        };
        s.openPrinter = [this]() -> std::unique_ptr<print::Printer> {
            if (!ready) throw print::Error(print::ErrorKind::NoSuchPrinter, "No printer is available.");
            return std::make_unique<Keeper>(pageHeight, *this);
        };
        return s;
    }
};

class frmListPrint : public ui::Form {
public:
    frmListPrint() : Form("frmListPrint") {}
    KV_CONTROL(ui::ListView, Lvw);
};

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The lines of a text print; each must end in a carriage return and line feed.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t from = 0;
    for (std::size_t end; (end = text.find("\r\n", from)) != std::string::npos; from = end + 2)
        lines.push_back(text.substr(from, end - from));
    // from reaches the size only if the text ends in a line end or is empty. Left-over text fails
    // the test and is not returned as a line.
    EXPECT_EQ(from, text.size()) << "the last line is ended too";
    return lines;
}

// Joined to the text with + because a hex escape takes in the hex digits behind it: "\x12" and
// "AB" in one literal would no longer start with the byte 0x12. The byte does not count in the
// column widths.
const std::string kNormal = "\x12", kCondensed = "\x0f", kExpanded = "\x0e";

class Printing : public ::testing::Test {
protected:
    // Replaces the whole table, so a test can call it repeatedly with the fixed id 1. The values
    // are bound, so quotes or semicolons in a name are stored as given.
    void SetPrintSet(const std::string& printer, const std::string& folder = "") {
        co.exec(TestCompany::kSet, "Delete from PrintSet");
        co.exec(TestCompany::kSet,
                "Insert into PrintSet (PrintSetId, NewID, PrintName, LocFldr) values (1, ?, ?, ?)",
                {Ctx().intNewId, printer, folder});
    }

    // The content is no real layout: it satisfies a lookup that asks whether the file exists, but
    // no report can be printed from it.
    void AddLayout(const std::string& name) { std::ofstream(report::ReportFolder() / name) << "layout\n"; }

    // A list with columns of these widths (twips) and alignments.
    ui::ListView& List(std::vector<std::pair<int, int>> columns,
                       const std::string& tag = "Stock Statement~") {
        // Columns are added to those already there. A test that prints several lists must clear
        // ColumnHeaders and ListItems before it calls this again.
        auto& lvw = form->Lvw;
        int n = 0;
        for (const auto& [width, alignment] : columns)
            lvw.ColumnHeaders.Add("Col" + std::to_string(++n), width, alignment);
        lvw.SetTag(tag);
        return lvw;
    }

    // The text is the first column and sub items count from 1, so subItems[0] lands in the second
    // column.
    ui::ListItem& Row(ui::ListView& lvw, const std::string& text, std::vector<std::string> subItems = {},
                      bool bold = false) {
        auto& item = lvw.ListItems.Add(text);
        for (std::size_t i = 0; i < subItems.size(); ++i)
            item.SetSubItems(static_cast<int>(i + 1), subItems[i]);
        item.SetBold(bold);
        return item;
    }

    // The last argument makes PrintLvw write the file without sending it, so printers.jobs stays
    // as it was.
    std::vector<std::string> PrintedLines(ui::ListView& lvw) {
        EXPECT_TRUE(PrintLvw(lvw, kLvwTextMode, true));
        return Lines(ReadFile(LvwPrintFile()));
    }

    // The order of these members matters: the scoped print system points into printers, so
    // printers must be built before it and destroyed after it. The company comes first and goes
    // last.
    TestCompany co;
    Printers printers;
    print::ScopedPrintSystem scoped{printers.System()};
    std::shared_ptr<frmListPrint> form = ui::New<frmListPrint>();
};

}  // namespace

// ---- lookups ----

TEST_F(Printing, ThePrinterNamePassesOnlyForLpt1OrAnInstalledPrinter) {
    EXPECT_EQ(GetPrinterName(Ctx().intNewId), "") << "no printer setting";
    // Case and outer blanks do not matter for the match, yet the name comes back just as stored: "
    // epson-lx " matches the queue EPSON-LX and keeps its blanks. The whole name must match, so
    // "LPT1:" or a queue name inside other text gives nothing.
    const std::pair<const char*, const char*> cases[] = {
        {"lpt1 ", "lpt1 "},
        {"LPT1", "LPT1"},
        {" epson-lx ", " epson-lx "},
        {"Office_Laser", "Office_Laser"},
        {"OldDotMatrix", ""},
        {"", ""},
        {"LPT1:", ""},
        {"EPSON-LX; rm -rf ~", ""},
        {"$(EPSON-LX)", ""},
    };
    for (const auto& [stored, expected] : cases) {
        SetPrintSet(stored);
        EXPECT_EQ(GetPrinterName(Ctx().intNewId), expected) << stored;
    }
    printers.installed.clear();
    SetPrintSet("EPSON-LX");
    EXPECT_EQ(GetPrinterName(Ctx().intNewId), "") << "no printer installed";
}

TEST_F(Printing, ThePrintFolderIsTheCompanysOrTheProgramFolder) {
    const auto before = std::distance(fs::directory_iterator(co.folder.path()), fs::directory_iterator());
    SetLocalFolder(Ctx().intNewId);
    EXPECT_EQ(Ctx().strLocFldr, Ctx().strAppPath.string()) << "no setting";
    // A folder made only of blanks counts as no setting.
    SetPrintSet("LPT1", "  ");
    SetLocalFolder(Ctx().intNewId);
    EXPECT_EQ(Ctx().strLocFldr, Ctx().strAppPath.string());
    EXPECT_EQ(std::distance(fs::directory_iterator(co.folder.path()), fs::directory_iterator()), before)
        << "nothing is created for the program folder";

    const std::string prints = (co.folder.path() / "Prints").string();
    SetPrintSet("LPT1", prints);
    SetLocalFolder(Ctx().intNewId);
    EXPECT_EQ(Ctx().strLocFldr, prints);
    EXPECT_TRUE(fs::is_directory(prints));

    // One level only: a missing parent is reported and the setting kept.
    const std::string deep = (co.folder.path() / "No" / "Prints").string();
    SetPrintSet("LPT1", deep);
    co.expectMsgContaining("(Get local folder) ");
    // The failure does not fall back to the program folder: strLocFldr takes the stored name
    // although no such folder exists.
    SetLocalFolder(Ctx().intNewId);
    EXPECT_EQ(co.dialogs.lastBox().Title, "Informative message");
    EXPECT_EQ(Ctx().strLocFldr, deep);
    EXPECT_FALSE(fs::exists(co.folder.path() / "No"));
}

TEST_F(Printing, ANewCompanyStartsWithTheReportLayoutsOfItsDocuments) {
    const std::string set = TestCompany::kSet;
    // All fourteen rows start with an empty heading. The count is taken again after the rewrite,
    // where 28 would mean that the rows were added a second time.
    EXPECT_EQ(co.count(set, "Select count(*) from PrnFrmt where NewID = ? and OldId = 1 and RptHdng = ''",
                       {Ctx().intNewId}),
              14);
    struct Row {
        int docId;
        const char* name;
        int frmtListId, formListId;
    };
    const Row rows[] = {{7, "RptSALStdVatPrd.rpt", 95, 2},  {77, "RptQuatationSR.rpt", 4, 4},
                        {8, "RptQuatationSR.rpt", 136, 24}, {12, "RptPurBill.rpt", 37, 7},
                        {69, "RptJVWP.rpt", 73, 12},        {5, "RptSLStdVatPrd8X6.rpt", 101, 23}};
    // The SQL names company 1 outright, so this works only while the test company has that number.
    auto check = [&] {
        for (const auto& r : rows) {
            const std::string where =
                " from PrnFrmt where NewID = 1 and OldId = 1 and DocId = " + std::to_string(r.docId);
            EXPECT_EQ(co.value(set, "Select FrmtName" + where).ToString(), r.name) << r.docId;
            EXPECT_EQ(co.value(set, "Select FrmtListId" + where).ToLong(), r.frmtListId) << r.docId;
            EXPECT_EQ(co.value(set, "Select FormListId" + where).ToLong(), r.formListId) << r.docId;
        }
    };
    check();

    // Written again, the rows are found and set back; other layouts stay.
    co.exec(set, "Update PrnFrmt set FrmtName = 'Mine.rpt', RptHdng = 'Mine' where DocId = 8");
    // This row shares DocId 8 but has OldId 2, so it shows whether the rewrite tells rows apart by
    // both.
    co.exec(set, "Insert into PrnFrmt (PrnFrmtId, NewID, OldId, DocId, FrmtName) values (50, 1, 2, 8, '55')");
    WriteDefaultPrintFormats(Ctx().cnSet, Ctx().intNewId);
    check();
    EXPECT_EQ(co.count(set, "Select count(*) from PrnFrmt where OldId = 1"), 14);
    EXPECT_EQ(co.value(set, "Select RptHdng from PrnFrmt where OldId = 1 and DocId = 8").ToString(), "");
    EXPECT_EQ(co.value(set, "Select FrmtName from PrnFrmt where PrnFrmtId = 50").ToString(), "55");
}

TEST_F(Printing, TextPrintsAndReportsRefuseTheSameOutputNames) {
    AddLayout("RptPNL.rpt");
    report::ReportControl cr;
    cr.ReportFileName = "RptPNL.rpt";
    cr.Destination = report::Destination::File;
    // True only when the name itself is refused. Another report error, or none, counts as
    // accepted, because the placeholder layout fails for reasons of its own.
    const auto refusedByReport = [&](const std::string& name) {
        cr.PrintFileName = name;
        try {
            cr.PrintReport();
        } catch (const report::Error& e) {
            return e.kind() == report::ErrorKind::BadFileName;
        }
        return false;
    };
    // Besides names with a folder part and the empty name, these are database files, their -wal
    // and -shm companions and report layouts, in either letter case. A print written over one of
    // the files would destroy its content.
    for (const char* name : {"../x", "sub/x.txt", "", "M1.sdb", "ZQSYSDB.MDB", "T11.sdb-wal",
                             "DataWork.mdb-shm", "RptPNL.rpt", "other.RPT"}) {
        EXPECT_FALSE(ResolveOutputFile(name).has_value()) << name;
        EXPECT_TRUE(refusedByReport(name)) << name;
    }
    EXPECT_EQ(ResolveOutputFile(" x.txt"), co.folder.path() / "x.txt");
    EXPECT_FALSE(refusedByReport("x.txt")) << "the layout itself fails, not the name";
}

TEST_F(Printing, TheReportFileOfAKindIsGivenOnlyWhenItsLayoutExists) {
    std::filesystem::remove(report::ReportFolder() / "RptPurBill.rpt");  // delivered: taken away here
    // GetRptFile puts the full path of the layout in its message, while GetRptFileHdng gives only
    // the stored name.
    const std::string folder = report::ReportFolder().string() + "/";
    co.expectMsg(
        "No print format is chosen for this document. Please choose one in the menu "
        "'Administration\\Settings & Definitions\\Document Print Format Definition'.");
    EXPECT_EQ(GetRptFile(99), "") << "a kind without a layout row";
    EXPECT_EQ(co.dialogs.lastBox().Title, "Information message");
    EXPECT_EQ(co.dialogs.lastBox().Icon, ui::vbInformation);

    co.expectMsg("The file " + folder + "RptPurBill.rpt does not exsits");
    EXPECT_EQ(GetRptFile(12), "");
    AddLayout("RptPurBill.rpt");
    EXPECT_EQ(GetRptFile(12), "RptPurBill.rpt");

    // Stored names are bare file names: a path is missing even where a file lies.
    std::ofstream(co.folder.path() / "Outside.rpt") << "layout\n";
    // The absolute name is a case of its own: on a POSIX system std::filesystem drops the left
    // side when it joins a folder to an absolute path, so a plain join and existence check would
    // find the file.
    for (const char* name : {"../Outside.rpt", "..\\Outside.rpt", "/etc/passwd"}) {
        co.exec(TestCompany::kSet, "Update PrnFrmt set FrmtName = ? where OldId = 1 and DocId = 12", {name});
        co.expectMsg("The file " + folder + name + " does not exsits");
        EXPECT_EQ(GetRptFile(12), "") << name;
    }
}

TEST_F(Printing, TheFormatAndHeadingOfAKindLookForAFileOnlyForAReportLayout) {
    std::filesystem::remove(report::ReportFolder() / "RptPurBill.rpt");  // delivered: taken away here
    const std::string set = TestCompany::kSet;
    // Kind 12 now has two rows, OldId 1 for the report layout and OldId 2 for the text layout. The
    // text layout's name '8' is returned without a file behind it.
    co.exec(set,
            "Insert into PrnFrmt (PrnFrmtId, NewID, OldId, DocId, FrmtName, RptHdng) values (50, ?, 2, 12, "
            "'8', 'Tax Invoice')",
            {Ctx().intNewId});
    EXPECT_EQ(GetRptFileHdng(12, kTextLayout), (std::array<std::string, 2>{"8", "Tax Invoice"}));
    EXPECT_EQ(GetRptFileHdng(99, kTextLayout), (std::array<std::string, 2>{"", ""}));
    co.expectMsgContaining("No print format is chosen for this document.");
    EXPECT_EQ(GetRptFileHdng(99, kReportLayout), (std::array<std::string, 2>{"", ""}));

    co.exec(set, "Update PrnFrmt set RptHdng = 'Purchase Bill' where OldId = 1 and DocId = 12");
    // A missing file empties the name but not the heading, so a caller has to test the first
    // element.
    co.expectMsg("The file RptPurBill.rpt does not exists");
    EXPECT_EQ(GetRptFileHdng(12, kReportLayout), (std::array<std::string, 2>{"", "Purchase Bill"}));
    EXPECT_EQ(co.dialogs.lastBox().Title, "Informative message");
    AddLayout("RptPurBill.rpt");
    EXPECT_EQ(GetRptFileHdng(12, kReportLayout),
              (std::array<std::string, 2>{"RptPurBill.rpt", "Purchase Bill"}));

    co.exec(set, "Update PrnFrmt set FrmtName = '../Reports/RptPurBill.rpt' where OldId = 1 and DocId = 12");
    co.expectMsg("The file ../Reports/RptPurBill.rpt does not exists");
    EXPECT_EQ(GetRptFileHdng(12, kReportLayout)[0], "");
}

TEST_F(Printing, TheReportPreviewShowsAllItsButtonsMaximised) {
    report::ReportControl cr;
    SetRptWindow(cr);
    const auto& w = cr.Window;
    for (bool on : {w.showPrintBtn, w.showExportBtn, w.showZoomCtl, w.showNavigationCtls, w.showCloseBtn,
                    w.showCancelBtn, w.showPrintSetupBtn, w.showRefreshBtn, w.showSearchBtn, w.showGroupTree,
                    w.controlBox})
        EXPECT_TRUE(on);
    EXPECT_EQ(w.state, 2);
}

// ---- lists as text ----

TEST_F(Printing, TextColumnsTakeTheirWidthAndThePrintItsPitchFromTheHeaders) {
    struct Case {
        std::vector<std::pair<int, int>> columns;
        std::string row;
    };
    // A character is 144 twips, and the last one of each column is a blank: 1440 twips give nine
    // characters of text. 11520 twips make a line of 80, which stays normal; 11664 make 81, and
    // the print turns condensed. 216 twips, one and a half characters, leave only the blank, while
    // one twip more leaves room for a letter. The centred "AB" has seven blanks to share, three at
    // the left and four at the right.
    const Case cases[] = {
        {{{11520, ui::lvwColumnLeft}}, kNormal + "AB" + std::string(77, ' ') + " "},
        {{{11664, ui::lvwColumnLeft}}, kCondensed + "AB" + std::string(78, ' ') + " "},
        {{{216, ui::lvwColumnLeft}, {1440, ui::lvwColumnLeft}}, kNormal + " " + "CD       " + " "},
        {{{217, ui::lvwColumnLeft}, {1440, ui::lvwColumnLeft}}, kNormal + "A " + "CD       " + " "},
        {{{1440, ui::lvwColumnCenter}, {1440, ui::lvwColumnRight}},
         kNormal + "   AB    " + "       CD" + " "},
    };
    for (const auto& c : cases) {
        form->Lvw.ColumnHeaders.Clear();
        form->Lvw.ListItems.Clear();
        auto& lvw = List(c.columns);
        Row(lvw, "AB", c.columns.size() > 1 ? std::vector<std::string>{"CD"} : std::vector<std::string>{});
        const auto lines = PrintedLines(lvw);
        ASSERT_EQ(lines.size(), 67u);
        EXPECT_EQ(lines[11], c.row) << c.columns.front().first;
        EXPECT_EQ(lines[9].substr(0, 1), c.row.substr(0, 1)) << "the titles in the same pitch";
    }
}

TEST_F(Printing, TextRowsFormatNumbersInRightAlignedColumnsAndSetGroupsApart) {
    // The alignment decides whether a number is formatted: "12.5" becomes 12.50 in a right-aligned
    // column and stays as it is in the left-aligned one. " 1e3 " is read as 1000, and "N.A."
    // passes unchanged.
    auto& lvw = List({{1440, ui::lvwColumnRight},
                      {1440, ui::lvwColumnLeft},
                      {1440, ui::lvwColumnRight},
                      {216, ui::lvwColumnLeft}});
    Row(lvw, "7", {"Bolts", "12.5"});
    Row(lvw, "N.A.", {"Nuts", "N.A."});
    Row(lvw, "-3", {"12.5", " 1e3 "});
    // A bold row whose visible sub items are empty is a group title, printed alone and without
    // padding. Bold is not enough by itself: Total has "40" in the third column and prints as an
    // ordinary row.
    Row(lvw, "Raw Material", {}, true);
    Row(lvw, "Finished Goods", {"", "", "hidden"}, true);  // nothing shows in a column of no width
    Row(lvw, "Total", {"", "40"}, true);
    const auto lines = PrintedLines(lvw);
    const std::vector<std::string> expected = {
        kNormal + "     7.00 " + "Bolts     " + "    12.50 " + " ",
        kNormal + "     N.A. " + "Nuts      " + "     N.A. " + " ",
        kNormal + "    -3.00 " + "12.5      " + "  1000.00 " + " ",
        kExpanded + kCondensed + "Raw Material",
        kExpanded + kCondensed + "Finished Goods",
        kNormal + "    Total " + "          " + "    40.00 " + " ",
    };
    ASSERT_GE(lines.size(), 17u);
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 11, lines.begin() + 17), expected);
}

TEST_F(Printing, TextPagesFollowEachOtherByLineCount) {
    auto& lvw = List({{1440, ui::lvwColumnLeft}, {1440, ui::lvwColumnRight}});
    for (int i = 1; i <= 60; ++i) Row(lvw, "Item " + std::to_string(i), {std::to_string(i)});
    const auto lines = PrintedLines(lvw);

    // The page header.
    EXPECT_EQ(lines[0], "");
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[2], std::string(22, ' ') + kExpanded + TestCompany::kCompanyName);
    EXPECT_EQ(lines[5], "");
    EXPECT_EQ(lines[6], kNormal + AlignText(80, "Stock Statement", kAlignLeft));
    EXPECT_EQ(lines[7], kNormal + std::string(65, ' ') + "Page No - 1");
    EXPECT_EQ(lines[8], kNormal + std::string(80, '-'));
    EXPECT_EQ(lines[9], kNormal + "Col1      " + "     Col2 ");
    EXPECT_EQ(lines[10], kNormal + std::string(80, '-'));

    // 66 lines a page: 11 header lines, 53 rows and the rule; then the next header.
    EXPECT_EQ(lines[11], kNormal + "Item 1    " + "     1.00 ");
    EXPECT_EQ(lines[63], kNormal + "Item 53   " + "    53.00 ");
    EXPECT_EQ(lines[64], kNormal + std::string(80, '-'));
    // Page 2 starts at index 65, so 65 + n is its line n. On page 1 the header takes indexes 0 to
    // 10, the 53 rows 11 to 63 and the rule 64.
    EXPECT_EQ(lines[65 + 2], lines[2]);
    EXPECT_EQ(lines[65 + 7], kNormal + std::string(65, ' ') + "Page No - 2");
    EXPECT_EQ(lines[65 + 11], kNormal + "Item 54   " + "    54.00 ");
    EXPECT_EQ(lines[65 + 17], kNormal + "Item 60   " + "    60.00 ");
    EXPECT_EQ(lines[65 + 18], kNormal + std::string(80, '-'));
    // The last page is filled to 67 lines.
    ASSERT_EQ(lines.size(), 65u + 67u);
    for (std::size_t i = 65 + 19; i < lines.size(); ++i) EXPECT_EQ(lines[i], "") << i;
}

TEST_F(Printing, TextHeadingsComeFromTheTag) {
    struct Case {
        std::string tag;
        std::vector<std::string> headings;
    };
    const std::string wide(100, 'W');
    // Each part of the tag ended by "~" gives a heading line if it is not empty: "A~B" prints A
    // and drops B. The heading of 100 characters does not fit in 80 and is set condensed, in a
    // width of 130.
    const Case cases[] = {
        {"A~B", {kNormal + AlignText(80, "A", kAlignLeft)}},
        {"", {}},
        {"~", {}},
        {"Stock~As on 31-03-2025~",
         {kNormal + AlignText(80, "Stock", kAlignLeft),
          kNormal + AlignText(80, "As on 31-03-2025", kAlignLeft)}},
        {wide + "~", {kCondensed + AlignText(130, wide, kAlignLeft)}},
    };
    for (const auto& c : cases) {
        form->Lvw.ColumnHeaders.Clear();
        form->Lvw.ListItems.Clear();
        auto& lvw = List({{1440, ui::lvwColumnLeft}}, c.tag);
        for (int i = 1; i <= 60; ++i) Row(lvw, "Item " + std::to_string(i));
        const auto lines = PrintedLines(lvw);
        // Ten header lines are fixed: six above the headings, then page number, rule, titles and
        // rule. With two headings 52 rows fit on page 1, with none 54, and the closing rule stays
        // at index 64.
        const std::size_t header = 10 + c.headings.size();
        EXPECT_EQ(std::vector<std::string>(lines.begin() + 6,
                                           lines.begin() + 6 + static_cast<long>(c.headings.size())),
                  c.headings)
            << c.tag;
        EXPECT_EQ(lines[6 + c.headings.size()], kNormal + std::string(65, ' ') + "Page No - 1") << c.tag;
        // Every page keeps its length whatever the heading lines.
        EXPECT_EQ(lines[header - 1], kNormal + std::string(80, '-')) << c.tag;
        EXPECT_EQ(lines[64], kNormal + std::string(80, '-')) << c.tag;
        EXPECT_EQ(lines[65 + 6 + c.headings.size()], kNormal + std::string(65, ' ') + "Page No - 2") << c.tag;
    }
}

TEST_F(Printing, TextWithoutAPageHeightEndsThePrintUnsent) {
    auto& lvw = List({{1440, ui::lvwColumnLeft}});
    Row(lvw, "Bolts");
    SetPrintSet("EPSON-LX");
    co.dialogs.clearBoxes();
    // Two ways to have no page height: first the printer cannot be opened, then it opens with a
    // height of 0. Both must end in the same message.
    for (bool ready : {false, true}) {
        printers.ready = ready;
        printers.pageHeight = 0;
        co.expectMsg("Please check your default printer is ready.");
        EXPECT_FALSE(PrintLvw(lvw, kLvwTextMode));
        EXPECT_EQ(co.dialogs.lastBox().Title, "Information message");
    }
    EXPECT_EQ(co.dialogs.boxes().size(), 2u) << "one box for each print";
    EXPECT_TRUE(printers.jobs.empty());
    EXPECT_FALSE(fs::exists(LvwPrintFile()));
}

TEST_F(Printing, TheTextGoesWholeToTheCompanysPrinterOrTheDefaultQueue) {
    auto& lvw = List({{1440, ui::lvwColumnLeft}});
    Row(lvw, "Bolts");
    // The queue is the stored name without outer blanks, its letter case kept. An empty queue name
    // stands for the default queue, which is what lpt1 and a name that is not installed get.
    const std::pair<const char*, const char*> cases[] = {{"EPSON-LX", "EPSON-LX"},
                                                         {" epson-lx", "epson-lx"},
                                                         {"lpt1 ", ""},
                                                         {"OldDotMatrix", ""},
                                                         {"EPSON-LX && lp", ""}};
    for (const auto& [stored, queue] : cases) {
        SetPrintSet(stored);
        printers.jobs.clear();
        EXPECT_TRUE(PrintLvw(lvw, kLvwTextMode)) << stored;
        ASSERT_EQ(printers.jobs.size(), 1u) << stored;
        EXPECT_EQ(printers.jobs[0].queue, queue) << stored;
        // The job holds the bytes as sendRaw found them. They equal the finished file only if
        // everything was written out before the send.
        EXPECT_EQ(printers.jobs[0].bytes, ReadFile(LvwPrintFile())) << "the file is whole when it is sent";
        EXPECT_EQ(Lines(printers.jobs[0].bytes).size(), 67u);
    }
    printers.jobs.clear();
    EXPECT_TRUE(PrintLvw(lvw, kLvwTextMode, true));
    EXPECT_TRUE(printers.jobs.empty()) << "the file only";
    EXPECT_FALSE(PrintLvw(lvw, 2));
}

TEST_F(Printing, AFailedSendIsReportedAndTheFileStays) {
    auto& lvw = List({{1440, ui::lvwColumnLeft}});
    Row(lvw, "Bolts");
    SetPrintSet("EPSON-LX");
    printers.sendFails =
        print::Error(print::ErrorKind::NoSuchPrinter, "The printer 'EPSON-LX' does not exist.");
    co.expectMsg("(Printing) 52 The printer 'EPSON-LX' does not exist.");
    EXPECT_FALSE(PrintLvw(lvw, kLvwTextMode));
    EXPECT_EQ(co.dialogs.lastBox().Title, "Information Message");
    // The text is written before the send is tried and is not removed when that fails.
    EXPECT_NE(ReadFile(LvwPrintFile()).find("Bolts"), std::string::npos);
}

// ---- lists on the page printer ----

TEST_F(Printing, WindowRowsStayOnTheirPageAboveTheFooterRule) {
    printers.pageHeight = 16838;  // A4
    auto& lvw = List({{2880, ui::lvwColumnLeft}, {1440, ui::lvwColumnRight}});
    for (int i = 1; i <= 150; ++i) Row(lvw, "Item " + std::to_string(i), {std::to_string(i)});
    EXPECT_TRUE(PrintLvw(lvw, kLvwWindowMode));

    const auto& ops = printers.drawn;
    ASSERT_FALSE(ops.empty());
    EXPECT_EQ(ops.back().kind, Op::Kind::EndDoc);
    // The rule lies 360 twips above the bottom, at 16838 - 360 = 16478. A double holds whole
    // numbers like this exactly, so the rule can be found with ==.
    const double footer = printers.drawnHeight - 360;
    int pages = 1, rows = 0;
    std::vector<int> footers;
    for (const auto& op : ops) {
        if (op.kind == Op::Kind::NewPage) ++pages;
        if (op.kind == Op::Kind::Line && op.y == footer && op.y2 == footer) footers.push_back(op.page);
        if (op.kind != Op::Kind::Text) continue;
        // A line of text is taken as 24 twips high for each point of its size: nine point needs
        // 216 and may start no lower than 16478 - 216 = 16262.
        EXPECT_LE(op.y + op.font.size * 24, footer) << op.text << " on page " << op.page;
        if (op.text.rfind("Item ", 0) == 0) ++rows;
    }
    EXPECT_GE(pages, 3);
    EXPECT_EQ(rows, 150);
    // Comparing with 1, 2, 3 and so on catches a page without a rule, a page with two and a last
    // page left open.
    std::vector<int> everyPage;
    for (int p = 1; p <= pages; ++p) everyPage.push_back(p);
    EXPECT_EQ(footers, everyPage) << "one footer rule on every page";

    const auto page2 = [&] {
        std::vector<std::string> texts;
        for (const auto& op : ops)
            if (op.kind == Op::Kind::Text && op.page == 2) texts.push_back(op.text);
        return texts;
    }();
    ASSERT_GE(page2.size(), 5u);
    EXPECT_EQ(page2[0], TestCompany::kCompanyName);
    EXPECT_NE(std::find(page2.begin(), page2.end(), " Page No:-2"), page2.end());
}

TEST_F(Printing, WindowCellsAreAlignedOrPrintedWholeAtTheLeftEdge) {
    // A cell of 1080 twips holds ten characters of 108, so the twelve letters in the second row
    // are cut.
    auto& lvw = List({{1080, ui::lvwColumnRight}, {1080, ui::lvwColumnRight}});
    Row(lvw, "ABCDEFGHIJ", {"12.5"});  // nine point: ten characters fill 1080 twips
    Row(lvw, "ABCDEFGHIJKL", {"AB"});
    Row(lvw, "Stores", {}, true);
    EXPECT_TRUE(PrintLvw(lvw, kLvwWindowMode));
    // Gives the first match in drawing order. The pointer leads into printers.drawn and holds only
    // until another printer is closed.
    auto find = [&](const std::string& text) -> const Op* {
        for (const auto& op : printers.drawn)
            if (op.kind == Op::Kind::Text && op.text == text) return &op;
        return nullptr;
    };
    // The list starts at 360 and its right edge is 360 + 1080 + 1080 = 2520. "12.5" is drawn as
    // 12.50, which takes 5 * 108 = 540 twips and so starts at 1980. The group title starts at 360
    // although its column is right-aligned.
    const struct {
        const char* text;
        double x;
        bool bold;
    } cells[] = {{"ABCDEFGHIJ", 360, false},
                 {"12.50", 360 + 1080 + 1080 - 5 * 108, false},
                 {"AB", 360 + 1080 + 1080 - 2 * 108, false},
                 {"Stores", 360, true}};
    for (const auto& c : cells) {
        const Op* op = find(c.text);
        ASSERT_NE(op, nullptr) << c.text;
        EXPECT_EQ(op->x, c.x) << c.text;
        EXPECT_EQ(op->font.bold, c.bold) << c.text;
    }
    EXPECT_EQ(find("ABCDEFGHIJKL"), nullptr);
    EXPECT_NE(find("ABCDEFGHIJ"), nullptr);
}

TEST_F(Printing, WindowModeWithoutAPrinterIsReported) {
    auto& lvw = List({{1440, ui::lvwColumnLeft}});
    Row(lvw, "Bolts");
    printers.ready = false;
    // Window mode passes on the printer's own error text, where text mode answers the same failure
    // with its request to check the default printer.
    co.expectMsg("(Printing) 52 No printer is available.");
    EXPECT_FALSE(PrintLvw(lvw, kLvwWindowMode));
}

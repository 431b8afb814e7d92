// The print formats, margins and report print settings as their units keep
// them in a company's files.
#include <gtest/gtest.h>

#include <thread>

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "printing/formats/FormatDefinition.h"
#include "printing/formats/MarginSetting.h"
#include "printing/formats/ReportPrintSettings.h"
#include "tests/printing/PrintingCompany.h"

using namespace printing_tests;

namespace {

// Works on the units' functions directly, without windows, through connections opened on the
// company's own files.
class FormatSettings : public PrintingCompany {
protected:
    // Each call makes a separate connection, which lets two threads stand for two desks.
    db::Connection Open(const char* file) {
        db::Connection cn;
        cn.Open(co.path(file).string());
        return cn;
    }
};

TEST_F(FormatSettings, MarginLinesTakeTheDigitsAndStopAtTheColumnsLimit) {
    struct Case {
        const char* typed;
        int lines;
    };
    // "012" loses its leading zero and gives 12. The twenty nines do not fit a 64-bit integer, so
    // the limit has to hold while digits are read, not after a plain conversion.
    for (const Case& c :
         {Case{"", 0}, {"0", 0}, {"7", 7}, {"012", 12}, {"32767", 32767}, {"99999999999999999999", 32767}})
        EXPECT_EQ(printing::MarginLines(c.typed), c.lines) << c.typed;
}

// Both threads write the same kind through their own connections, so a save that looked for a row
// and then inserted one unguarded could leave two.
TEST_F(FormatSettings, TwoDesksSavingOneKindAtOnceLeaveOneRow) {
    const auto desk = [this](int top) {
        db::Connection cn = Open(kFrmt);
        for (int i = 0; i < 15; ++i) printing::SaveMarginSetting(cn, 62, {"CD", top, i});
    };
    std::thread a(desk, 1), b(desk, 2);
    a.join();
    b.join();
    EXPECT_EQ(co.count(kFrmt, "SELECT COUNT(*) FROM Frmt1 WHERE DocId = 62"), 1);
    // Each desk ends with i = 14, so the last save overall carries a bottom margin of 14 whichever
    // desk wins. The top margin may be 1 or 2 and is not checked.
    EXPECT_EQ(co.value(kFrmt, "SELECT BotMargin FROM Frmt1 WHERE DocId = 62").ToLong(), 14);
}

TEST_F(FormatSettings, ANewCompanyHasNoMargins) {
    EXPECT_EQ(co.count(kFrmt, "SELECT COUNT(*) FROM Frmt1"), 0);
}

TEST_F(FormatSettings, AFailedSettingsInsertKeepsTheOldRow) {
    db::Connection cn = Open(kSet);
    printing::ReportPrintSettings s;
    s.printer = "Old Printer";
    printing::SaveReportPrintSettings(cn, s);
    // The trigger lets everything before the insert happen and then aborts it. Whatever the save
    // did to the old row by then must be undone.
    co.exec(kSet,
            "CREATE TRIGGER Refuse BEFORE INSERT ON RptPrnSet BEGIN SELECT RAISE(ABORT, 'refused'); END");
    s.printer = "New Printer";
    EXPECT_THROW(printing::SaveReportPrintSettings(cn, s), db::Error);
    const auto kept = printing::ReadReportPrintSettings(cn, 0);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->printer, "Old Printer");
}

TEST_F(FormatSettings, NamesWithApostrophesAreStoredAsTyped) {
    db::Connection set = Open(kSet), dat = Open("ZQDATSet1.mdb");
    printing::ReportPrintSettings s;
    s.printer = " Ravi's Laser ";
    s.fonts[printing::ColumnBody] = {"O'Brien Sans", 9.5, true, false};
    printing::SaveReportPrintSettings(set, s);
    const auto read = printing::ReadReportPrintSettings(set, 0);
    ASSERT_TRUE(read);
    // The blanks around the name are trimmed, while the apostrophe inside it stays.
    EXPECT_EQ(read->printer, "Ravi's Laser");
    EXPECT_EQ(read->fonts[printing::ColumnBody].name, "O'Brien Sans");
    EXPECT_DOUBLE_EQ(read->fonts[printing::ColumnBody].size, 9.5);

    // The export invoice's layout carries an apostrophe in its shown name.
    const auto doc = printing::FindPrintedDocument(dat, "Sales Invoice - Excise");
    ASSERT_TRUE(doc);
    // One save writes to two files: the shown name goes to the delivered list and the heading to
    // the company's PrnFrmt row, so both are read back.
    printing::SaveFormatDefinition(dat, set, 1,
                                   {*doc, "Export Invoice (Buyer's Codes)", 345, "Buyer's copy", 0});
    EXPECT_EQ(co.value("ZQDATSet1.mdb", "SELECT FrmtUsrName FROM FrmtList WHERE FrmtListId = 345").ToString(),
              "Export Invoice (Buyer's Codes)");
    EXPECT_EQ(co.value(kSet, "SELECT RptHdng FROM PrnFrmt WHERE OldId = 1 AND DocId = 165").ToString(),
              "Buyer's copy");
}

}  // namespace

/*
 * Checks the helpers the windows share: keys and single values from a database, the company
 * heading, dates against the financial year, texts and numbers, and walks over the controls of a
 * window. The fixture resets the global context before each of its tests and sets the year from 1
 * April 2003 to 31 March 2004, which the date helpers are measured against. Boxes are announced to
 * the scripted dialogs before the call that raises them, and a driver acts as the user on small
 * windows made for these tests. The last-year test builds a company instead, and the digits test
 * needs neither.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <iomanip>
#include <random>

#include "data/DeliveredFiles.h"
#include "platform/ui/Ui.h"
#include "shell/ContextNotices.h"
#include "shell/FormValues.h"
#include "shell/LibFun01.h"
#include "shell/LibProc01.h"
#include "shell/QAUtil01.h"
#include "shell/UnitBoxes.h"
#include "shell/WorkingContext.h"
#include "shell/YearNotices.h"
#include "shell/mdlDate.h"
#include "tests/support/FormDriver.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestCompany.h"

using kv::Date;
using testing_support::TestCompany;
using namespace ui;

namespace {

// A window with one control of each kind the walks tell apart.
class frmWalk : public Form {
public:
    frmWalk() : Form("frmWalk") {
        // The tags steer the walks: Enter does not leave a box tagged NOENTER, and clearing a form
        // empties only the label tagged "val".
        txtName.SetTag("NOENTER");
        lblTotal.SetTag("val");
        Fg.SetCols(3);
        Fg.SetRows(21);
        for (const char* s : {"ABC", "Def", "XYZ"}) cboKind.AddItem(s);
        cboKind.SetItemData(1, 7);
        // A list of this style takes no text of its own, which is what makes an unknown text fail
        // for cboList and not for cboKind.
        cboList.SetStyle(vbComboDropdownList);
        cboList.AddItem("ONE");
        // Records each selection, so a test can see the items a helper passes on its way and not
        // only where it ends.
        cboKind.Click = [this] { clicks.push_back(cboKind.ListIndex()); };
        SetLayout(layout::Column(
            {layout::Field(lblName, txtName), layout::Field(lblKind, cboKind),
             layout::Field(lblList, cboList), layout::Field(lblDate, dtpDate),
             layout::Row({layout::Item(chkDone), layout::Item(lblTotal), layout::Item(lblFixed)}),
             layout::Fill(Fg), layout::Buttons({layout::Item(cmdSave)})}));
    }
    KV_CONTROL(Label, lblName, "Name");
    KV_CONTROL(TextBox, txtName);
    KV_CONTROL(Label, lblKind, "Kind");
    KV_CONTROL(ComboBox, cboKind);
    KV_CONTROL(Label, lblList, "List");
    KV_CONTROL(ComboBox, cboList);
    KV_CONTROL(Label, lblDate, "Date");
    KV_CONTROL(DatePicker, dtpDate);
    KV_CONTROL(CheckBox, chkDone, "Done");
    KV_CONTROL(Label, lblTotal, "123.00");
    KV_CONTROL(Label, lblFixed, "Total");
    KV_CONTROL(FlexGrid, Fg);
    KV_CONTROL(CommandButton, cmdSave, "&Save");
    std::vector<int> clicks;
};

// Windows with product lists, and one whose "CboPrd" is no list at all.
class frmPrdLists : public Form {
public:
    frmPrdLists() : Form("frmPrdLists") {
        SetLayout(layout::Column({layout::Item(CboPrd), layout::Item(CmbPrd)}));
    }
    KV_CONTROL(ComboBox, CboPrd);
    KV_CONTROL(TextBox, CmbPrd);  // only combo boxes of this name take products
};

// Here the name that should belong to a combo box belongs to a text box, so adding a product fails
// in this window.
class frmPrdText : public Form {
public:
    frmPrdText() : Form("frmPrdText") { SetLayout(layout::Column({layout::Item(CboPrd)})); }
    KV_CONTROL(TextBox, CboPrd);
};

class ShellHelpers : public ::testing::Test {
protected:
    // The context is global and would carry values over from the test before. The year is set
    // last, after the two calls that prepare the context.
    void SetUp() override {
        ResetContext(folder.path());
        InitGlobals();
        Ctx().dtYrFr = Date::FromYmd(2003, 4, 1);
        Ctx().dtYrTo = Date::FromYmd(2004, 3, 31);
    }
    // Members are destroyed in reverse order, so the folder, declared first, outlasts the dialogs
    // and the driver.
    testing_support::TempFolder folder;
    testing_support::ScriptedDialogs dialogs;
    testing_support::FormDriver user;
};

}  // namespace

TEST_F(ShellHelpers, DataHelpersAndTheirBoxes) {
    db::CreateDatabase(folder / "T.sdb",
                       "CREATE TABLE SP (SPId INTEGER, Qty DOUBLE); CREATE TABLE Empty (Id INTEGER);"
                       "CREATE TABLE Nulls (Id INTEGER); INSERT INTO Nulls VALUES (NULL);"
                       "INSERT INTO SP VALUES (41, 0), (7, NULL);",
                       1);
    db::Connection cn;
    cn.Open(folder / "T.sdb");
    // Max over an empty table is null, which counts as 0, so the first key is 1.
    EXPECT_EQ(GetNextId(cn, "Select Max(Id) from Empty"), 1);
    EXPECT_EQ(GetNextId(cn, "Select Max(SPId) from SP"), 42);
    EXPECT_EQ(GetNextId(cn, "Select Max(Id) from Nulls"), 1);
    // Keys the key helper gave stay given after their rows are gone.
    cn.Execute("CREATE TABLE KeyMarks (TblName TEXT UNIQUE COLLATE NOCASE, LastId INTEGER)");
    // The mark wins over the table when it is higher: SP holds 41 but is marked 60, so the next
    // key is 61. "Empty" has no rows, and its mark of 5 gives 6.
    cn.Execute("INSERT INTO KeyMarks VALUES ('SP', 60), ('Empty', 5)");
    EXPECT_EQ(GetNextId(cn, "Select Max(SPId) from SP"), 61);
    // The table and its key are recognised in the statement whatever the case and spacing.
    EXPECT_EQ(GetNextId(cn, " select max( Id ) FROM empty "), 6);
    EXPECT_EQ(GetNextId(cn, "Select Max(Id) from Nulls"), 1);
    // With a condition the mark of 60 is left out: the highest SPId below 40 is 7, so the result
    // is 8.
    EXPECT_EQ(GetNextId(cn, "Select Max(SPId) from SP where SPId < ?", {}, {40}), 8);  // a series number
    EXPECT_EQ(GetNextId(cn, "Select Max(Qty) from SP"), 1);  // not the key: the marks do not count
    EXPECT_EQ(GetFieldValue(cn, "Select Qty from SP where SPId = ?", {99}).ToString(), "");
    // A null field and a missing row both come back as an empty text, while a stored 0 stays a
    // number.
    EXPECT_EQ(GetFieldValue(cn, "Select Qty from SP where SPId = ?", {7}), db::Value(""));
    EXPECT_TRUE(GetFieldValue(cn, "Select Qty from SP where SPId = ?", {41}).IsNumber());
    EXPECT_TRUE(RecordExists(cn, "Select * from SP where SPId = ?", {41}));

    dialogs.expectMsgContaining("Dorvane library detected following error (01/03).");
    // After an error the result is 0, which cannot be mistaken for a key, as keys start at 1.
    EXPECT_EQ(GetNextId(cn, "Select Max(Id) from Missing"), 0);
    EXPECT_EQ(dialogs.lastBox().Title, "Dorvane internal error(LibFun01/03) []");
    EXPECT_EQ(dialogs.lastBox().Icon, vbCritical);
    dialogs.expectMsgContaining("Dorvane library detected following error (01/04).");
    // The return value is the same as for "no such row"; only the box tells that the statement
    // failed.
    EXPECT_FALSE(RecordExists(cn, "Select * from"));
    EXPECT_EQ(dialogs.lastBox().Title, "Dorvane internal error(LibFun01/04)");
    dialogs.expectMsgContaining(
        "Please write down the above error number and message, and contact Dorvane support");
    EXPECT_EQ(GetFieldValue(cn, "Select x from Missing").ToString(), "");
    EXPECT_EQ(dialogs.lastBox().Title, "Dorvane internal error (LibFun01/01)");
}

TEST_F(ShellHelpers, CompanyHeadingFromNewMst) {
    data::EnsureDeliveredFiles(folder.path());
    db::Connection cn;
    cn.Open(folder / "ZQSYSDB.MDB");
    cn.Execute(
        "INSERT INTO NewMst (NewId, NewName, NewCity, NewPhone) VALUES (1, 'Shree Metals', 'Pune', NULL)");
    // An old value is put in first, so that the null column is seen to clear the field and not
    // merely to leave it empty.
    Ctx().strCompPhone = "old";
    LoadCompanyInfo(1, cn);
    EXPECT_EQ(Ctx().strCompName, "Shree Metals");
    EXPECT_EQ(Ctx().strCompCity, "Pune");
    EXPECT_EQ(Ctx().strCompPhone, "");  // a null column leaves the field empty

    dialogs.expectMsg("Not found any company defined till now, Please create the firm and then proceed.");
    LoadCompanyInfo(9, cn);
    EXPECT_EQ(dialogs.lastBox().Title, "First message");
    EXPECT_EQ(Ctx().strCompName, "Shree Metals");  // kept
}

TEST_F(ShellHelpers, DatesAgainstTheYear) {
    dialogs.expectMsg("Date is ealier than the selected financial year. 01-04-2003 will be assigned.");
    EXPECT_EQ(FitDateToYear(Ctx().dtYrFr, Ctx().dtYrTo, Date::FromYmd(2003, 3, 15)),
              Date::FromYmd(2003, 4, 1));
    EXPECT_EQ(dialogs.lastBox().Title, "Validation message");
    dialogs.expectMsg("Date is after the selected financial year. 31-03-2004 will be assigned.");
    EXPECT_EQ(FitDateToYear(Ctx().dtYrFr, Ctx().dtYrTo, Date::FromYmd(2004, 4, 1)),
              Date::FromYmd(2004, 3, 31));
    // The last day with a time of day is still in the year.
    const Date lastDay = Date::FromYmd(2004, 3, 31, 18, 30);
    EXPECT_EQ(FitDateToYear(Ctx().dtYrFr, Ctx().dtYrTo, lastDay), lastDay);
    // Still two boxes: the last day was accepted without a message.
    EXPECT_EQ(dialogs.boxes().size(), 2u);

    // A date before the year is replaced by the year's last day, one inside it is kept.
    EXPECT_EQ(DefEndDate(Date::FromYmd(2003, 1, 1)), Ctx().dtYrTo);
    EXPECT_EQ(DefEndDate(Date::FromYmd(2003, 6, 1)), Date::FromYmd(2003, 6, 1));
    dialogs.expectMsg("Date is out of financial year");
    EXPECT_FALSE(ChkInYear(Date::FromYmd(2005, 1, 1)));
    EXPECT_EQ(dialogs.lastBox().Title, "Validation Message");

    Ctx().dtWorkDate = Date::FromYmd(2003, 9, 9);
    EXPECT_EQ(DefWorkDate(), Date::FromYmd(2003, 9, 9));
    Ctx().dtWorkDate = {};
    EXPECT_EQ(DefWorkDate(), Ctx().dtYrTo);  // today lies after the year

    // 1900 can be divided by 100 but not by 400, so it is no leap year; 2000 is one. A month
    // outside 1 to 12 gives 0.
    EXPECT_EQ(DaysInMonth(2, 1900), 28);
    EXPECT_EQ(DaysInMonth(2, 2000), 29);
    EXPECT_EQ(DaysInMonth(13, 2000), 0);
    // The form that takes a name gives 29 here whatever the number form says, and it knows the
    // month only in this spelling.
    EXPECT_EQ(DaysInMonthName("February", 1900), 29);
    EXPECT_EQ(DaysInMonthName("february", 2000), 0);

    EXPECT_EQ(StrToDate("", ShowNotice), Date());
    // The day comes first: 05/04 is 5 April, not 4 May.
    EXPECT_EQ(StrToDate("05/04/2026", ShowNotice), Date::FromYmd(2026, 4, 5));
    EXPECT_EQ(StrToDate("31-Mar-2004", ShowNotice), Date::FromYmd(2004, 3, 31));
}

TEST(CompanyYears, LastYearOfTheCompany) {
    TestCompany co(TestCompany::Chosen);  // its year runs from 1 April 2024
    // Company 1 gets a second year that follows its first without a gap. Company 2 gets one year
    // whose file name points out of the folder.
    co.exec(TestCompany::kSys,
            "INSERT INTO OldMst (OldId, NewId, OldFrDt, OldToDt, DbName) VALUES "
            "(2, 1, '2025-04-01', '2026-03-31', 'T12.sdb'), (3, 2, '2024-04-01', '2025-03-31', "
            "'../ZQSYSDB.MDB')");
    const db::Connection& sys = Ctx().cnSys2;
    const Date start = Date::FromYmd(2025, 4, 1);
    // The last year is the one that ends the day before the start: 31 March 2025 for 1 April. A
    // start of 2 April leaves a gap and finds none.
    EXPECT_TRUE(HasLastYear(start, 1, 2, sys, ShowNotice));
    EXPECT_FALSE(HasLastYear(Date::FromYmd(2025, 4, 2), 1, 2, sys, ShowNotice));
    db::Connection last = OpenLastYearConn(start, 1, 2, sys, ShowNotice);
    ASSERT_TRUE(last.IsOpen());
    EXPECT_EQ(std::filesystem::path(last.Path()).filename(), TestCompany::kTrn);
    // No year ends on 31 March 2027, so the connection comes back closed and no box is expected.
    EXPECT_FALSE(OpenLastYearConn(Date::FromYmd(2027, 4, 1), 1, 2, sys, ShowNotice).IsOpen());
    // A stored name that leaves the program folder is refused.
    co.expectMsgContaining("(Util-01/19 Last connection) ");
    EXPECT_FALSE(OpenLastYearConn(Date::FromYmd(2025, 4, 1), 2, 4, sys, ShowNotice).IsOpen());
}

TEST_F(ShellHelpers, TextsAndNumbers) {
    // Zero decimals means two, so 12.345 gives "12.35". A result that rounds to zero loses its
    // minus sign, and 1.005 rounds up to "1.01" although its binary value lies just below the
    // half.
    struct Case {
        double value;
        int decimals;
        const char* text;
    } cases[] = {{12.345, 0, "12.35"},         {12.345, 2, "12.35"}, {7, 3, "7.000"},
                 {1234567.5, 2, "1234567.50"}, {-2.5, 0, "-2.50"},   {0.004, 2, "0.00"},
                 {-0.004, 2, "0.00"},          {1.005, 2, "1.01"}};
    for (const auto& c : cases)
        EXPECT_EQ(FormatDec(c.value, c.decimals), c.text) << c.value << ' ' << c.decimals;
    EXPECT_EQ(StripQuotes(" O'Neil's "), "ONeils");
    // Only the quotes go here; the blanks at both ends stay, whereas StripQuotes removes them too.
    EXPECT_EQ(ReplaceStr(" O'Neil's ", "'", ""), " ONeils ");
    EXPECT_EQ(ReplaceStr("abc", "'", ""), "abc");
    EXPECT_EQ(NumKeyFilter("12", '5'), '5');
    EXPECT_EQ(NumKeyFilter("12", '.'), '.');
    // The result is the key to let through, and 0 drops it. A second point is dropped because the
    // text already has one; code 8, the backspace, passes.
    EXPECT_EQ(NumKeyFilter(" 1.2 ", '.'), 0);
    EXPECT_EQ(NumKeyFilter("12", 'a'), 0);
    EXPECT_EQ(NumKeyFilter("12", 8), 8);
}

// The fast digits give printf's own: sums of amounts, halves, tiny and huge values.
TEST(FormatDecDigits, SameAsPrintf) {
    // The slow reference form. Printing the scaled value with 15 digits first removes the binary
    // error: 1.005 * 100 is slightly under 100.5, prints as 100.5 and rounds to 101, which gives
    // "1.01".
    const auto printfForm = [](double value, int decimals) {
        if (decimals <= 0) decimals = 2;
        const double scale = std::pow(10.0, decimals);
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.15g", value * scale);
        double units = std::round(std::strtod(buf, nullptr));
        // Replaces a negative zero by a plain one, which would otherwise print as "-0.00".
        if (units == 0) units = 0;
        std::snprintf(buf, sizeof buf, "%.*f", decimals, units / scale);
        return std::string(buf);
    };
    // A fixed seed gives the same values on every run, so a failure can be repeated.
    std::mt19937_64 gen(7);
    std::vector<double> values = {0.0, -0.0, 0.005, -0.005, 2.675, 1e-7, 999999999999.995, 1e14, 1e16, -3e20};
    for (int i = 0; i < 20000; ++i) {
        // The exponent runs from -4 to 11, so the values reach from tiny fractions to amounts far
        // beyond a trillion.
        const double magnitude = std::pow(10.0, static_cast<int>(gen() % 16) - 4);
        const double v = static_cast<double>(gen() % 2000000) / 1000.0 * magnitude;
        values.push_back(i % 3 ? v : -v);
        values.push_back(std::round(v * 1000) / 1000 + 0.005);  // halves of a cent
        // Next to a half of the last place, where the digits decide the rounding.
        const double half = (static_cast<double>(gen() % 100000) + 0.5) / std::pow(10.0, gen() % 5);
        // Walks four representable steps down from the half and adds, for each, a value just above
        // it, so both directions of rounding are tried.
        for (double x = half, k = 0; k < 4; ++k) {
            x = std::nextafter(x, 0.0);
            values.push_back(x);
            values.push_back(std::nextafter(half, 1e300) + (half - x));
        }
    }
    // ASSERT stops at the first difference, since more than a million comparisons could fail at
    // once. Seventeen digits are enough to identify the failing double exactly.
    for (double v : values)
        for (int d : {0, 1, 2, 3, 4, 6})
            ASSERT_EQ(FormatDec(v, d), printfForm(v, d)) << std::setprecision(17) << v << ' ' << d;
}

TEST_F(ShellHelpers, ClearingAndEnablingWalks) {
    auto form = New<frmWalk>();
    auto& f = *form;
    user.show(f);
    f.txtName.SetText("x");
    f.cboKind.SetListIndex(2);
    f.chkDone.SetValue(vbChecked);
    f.Fg.SetTextMatrix(20, 1, "last line");
    // The grid shrinks from 21 rows to the heading and one blank row. The untagged label keeps its
    // text, and the date becomes today's.
    ClearForm(f);
    EXPECT_EQ(f.txtName.Text(), "");
    EXPECT_EQ(f.cboKind.ListIndex(), -1);
    EXPECT_EQ(f.chkDone.Value(), vbUnchecked);
    EXPECT_EQ(f.Fg.Rows(), 2);
    EXPECT_EQ(f.Fg.TextMatrix(1, 1), "");
    EXPECT_EQ(f.lblTotal.Caption(), "");
    EXPECT_EQ(f.lblFixed.Caption(), "Total");
    EXPECT_EQ(f.dtpDate.Value(), Date::Today());

    ClearDisableControls(f);
    EXPECT_FALSE(f.txtName.Enabled());
    EXPECT_FALSE(f.Fg.Enabled());
    EXPECT_FALSE(f.cmdSave.Enabled());
    // Labels are left out when the controls are disabled.
    EXPECT_TRUE(f.lblFixed.Enabled());
    EnableControls(f);
    EXPECT_TRUE(f.txtName.Enabled());
    EXPECT_TRUE(f.cmdSave.Enabled());
}

TEST_F(ShellHelpers, ComboSelectionByTextOrItemData) {
    auto form = New<frmWalk>();
    auto& f = *form;
    user.show(f);
    // The text is compared without its outer blanks and without regard to case.
    SetComboValue(f.cboKind, 0, " abc ");
    EXPECT_EQ(f.cboKind.ListIndex(), 0);
    SetComboValue(f.cboKind, 0, "xyz");
    // The first call stopped at item 0; the second passed 0 and 1 on its way to 2, which makes
    // four clicks.
    EXPECT_EQ(f.clicks, (std::vector<int>{0, 0, 1, 2}));  // every item passed is selected
    // A number other than 0 selects by item data and not by text: 7 belongs to item 1. The number
    // -1 removes the selection.
    SetComboValue(f.cboKind, 7, "");
    EXPECT_EQ(f.cboKind.ListIndex(), 1);
    SetComboValue(f.cboKind, 99, "");
    EXPECT_EQ(f.cboKind.ListIndex(), 1);  // no item holds 99: left alone
    SetComboValue(f.cboKind, -1, "");
    EXPECT_EQ(f.cboKind.ListIndex(), -1);
    SetComboValue(f.cboKind, 0, "New kind");
    EXPECT_EQ(f.cboKind.Text(), "New kind");

    dialogs.expectMsgContaining("(Util-01/04) ");
    SetComboValue(f.cboList, 0, "TWO");
    EXPECT_EQ(dialogs.lastBox().Title, "Informative message");
    // The search had already selected "ONE" on its way, and that selection stays after the
    // failure.
    EXPECT_EQ(f.cboList.ListIndex(), 0);
}

TEST_F(ShellHelpers, EnterMovesOnExceptFromNoEnterBoxes) {
    auto form = New<frmWalk>();
    auto& f = *form;
    f.cboKind.KeyPress = [&](int& k) { EnterAsTab(f.ActiveControl(), k); };
    f.txtName.KeyPress = [&](int& k) { EnterAsTab(f.ActiveControl(), k); };
    user.show(f);
    user.focus(f.txtName);
    user.press(vbKeyReturn);
    EXPECT_EQ(f.ActiveControl(), &f.txtName);
    user.focus(f.cboKind);
    // From an untagged control Enter goes on to the next one that can take the focus, past the
    // label between the two lists.
    user.press(vbKeyReturn);
    EXPECT_EQ(f.ActiveControl(), &f.cboList);
}

TEST_F(ShellHelpers, ProductListsAndDatesTellFailuresInAnInformativeBox) {
    auto lists = New<frmPrdLists>();
    auto text = New<frmPrdText>();
    user.show(*lists);
    user.show(*text);
    dialogs.expectMsgContaining("(Util-01/01) ");
    // The call names no window, so both are shown beforehand for it to find them. The text box in
    // one raises the error box, and the list in the other still receives the product.
    AddPrdToCombos(42, "Bolt M8");
    EXPECT_EQ(dialogs.lastBox().Title, "Informative message");
    ASSERT_EQ(lists->CboPrd.ListCount(), 1);
    EXPECT_EQ(lists->CboPrd.List(0), "Bolt M8");
    EXPECT_EQ(lists->CboPrd.ItemData(0), 42);
    EXPECT_EQ(lists->CmbPrd.Text(), "");

    dialogs.expectMsgContaining("(Util-01/02) ");
    // There is no month 13, so the date comes back empty after a box; an empty text gives the same
    // result without one.
    EXPECT_EQ(StrToDate("05/13/2026", ShowNotice), Date());
    EXPECT_EQ(dialogs.lastBox().Title, "Informative message");
}

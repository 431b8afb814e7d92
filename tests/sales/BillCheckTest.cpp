// The sales bill's checks before a save, without its window: each refusal
// names its box and field, the questions go through the caller.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/Constants.h"
#include "rules/AmountLimits.h"
#include "sales/BillCheck.h"
#include "sales/LineCalc.h"
#include "shell/WorkingContext.h"
#include "tests/support/InArea.h"

using namespace sales;
using namespace sales::col;

namespace {

// Runs CheckBill on sales bills held in memory and looks at the refusal it gives back; an empty
// result means the bill may be saved. The fixture builds a bill that passes, and a test spoils a
// value, switches a setting, or does both before calling Check. Questions raised on the way are
// kept in asked and get the reply held in answer, so a test sets answer first and reads asked
// afterwards. Nothing clears asked between calls, so its count runs over the whole test.
class BillCheck : public testing_support::InArea<> {
protected:
    static kv::Date Day(int d) { return kv::Date::FromYmd(2024, 4, d); }

    // Passes under default settings, so a test has to spoil only what it is about. The three dates
    // are the same day and both times are 10:00, which shows that equal dates and times are
    // accepted.
    SalesBill Whole() const {
        SalesBill b;
        b.head.docNo = 1;
        b.head.docDate = Day(10);
        b.head.partyId = party;
        b.dueDate = b.issDate = b.remvDate = Day(10);
        b.issTime = b.remvTime = "10:00";
        b.gross = b.net = 100;
        SalesLine l;
        l.prdId = product;
        l.prdName = "Steel Tubes";
        l.qty = 5;
        b.lines.push_back(l);
        return b;
    }
    // The bill with every compulsory field filled.
    SalesBill Complete() const {
        SalesBill b = Whole();
        b.dcNo = b.poNo = b.jobName = b.colour = b.lrNo = b.chapterHead = b.vehNo = b.remark = "x";
        b.dutyRate = 16;
        b.exGoodId = 1;
        b.lines[0].nos = 1;
        b.lines[0].packId = 1;
        b.lines[0].exVal = 16;
        return b;
    }
    // Without s the default settings apply. The callback stands in for the message box: it records
    // the question and returns answer, where true means go on.
    document::Check Check(const SalesBill& b, const BillSettings& s = {}) {
        return CheckBill(Ctx().cnTrn, {.newId = 1, .oldId = Ctx().intOldId}, b, s,
                         [this](const document::Refusal& q) {
                             asked.push_back(q);
                             return answer;
                         });
    }

    // GoogleTest builds a new fixture for every test, so the account and product are added anew,
    // asked starts empty and answer starts as true.
    long party = co.addAccount("ACME TRADERS");
    long product = co.addProduct("Steel Tubes");
    std::vector<document::Refusal> asked;
    bool answer = true;
};

// Some cases spoil two things to pin the order of the checks. "no gross" also clears the party yet
// expects the gross message, "no party" also clears the number, and "no challan" clears the lines
// but must be stopped at the compulsory field first.
TEST_F(BillCheck, EachRefusalNamesItsFieldInOrder) {
    BillSettings compulsory;
    compulsory.compulsoryFields = true;
    BillSettings consignee;
    consignee.consigneeShown = 1;
    BillSettings noExcise;
    noExcise.exciseShown = false;
    // For the case where the setting alone brings the refusal: the unchanged bill has no customer,
    // which matters once consigneeShown is 1.
    const std::function<void(SalesBill&)> none = [](SalesBill&) {};
    const struct {
        const char* what;
        std::function<void(SalesBill&)> change;
        BillSettings settings;
        const char* field;
        const char* text;
        // Lines are counted from 1 in a refusal; 0 means that it concerns no particular line.
        int line = 0;
    } cases[] = {
        {"no gross",
         [](SalesBill& b) { b.gross = 0, b.head.partyId = 0; },
         {},
         "",
         "Gross amount of bill can not be zero!"},
        {"no net", [](SalesBill& b) { b.net = -1; }, {}, "", "Net amount of bill can not be zero!"},
        {"no party",
         [](SalesBill& b) { b.head.partyId = 0, b.head.docNo = 0; },
         {},
         "TxtParty",
         "Please select the Account."},
        {"no customer", none, consignee, "TxtCustCode", "Please select the Customer."},
        {"no number",
         [](SalesBill& b) { b.head.docNo = 0; },
         {},
         "txtDocNo",
         "Please enter the document number."},
        {"no challan", [](SalesBill& b) { b.lines.clear(); }, compulsory, "TxtDcNo", "Enter DC No."},
        {"no lines", [](SalesBill& b) { b.lines.clear(); }, {}, "Fg", "Please select at least one product."},
        {"a line without packages",
         [this](SalesBill& b) {
             // Replaces the bill handed in, because under the compulsory setting Whole would be
             // refused for an earlier empty field before the packing count is reached.
             b = Complete();
             b.lines[0].nos = 0;
         },
         compulsory, "Fg", "Enter Packing Nos.", 1},
        {"due before the bill",
         [](SalesBill& b) { b.dueDate = Day(9); },
         {},
         "DTPDueDate",
         "The due date should be greather than or equal to document date"},
        {"removed another day",
         [](SalesBill& b) { b.remvDate = Day(11); },
         {},
         "DTPRemDate",
         "Document Date, Invoice Preparation Date, Date of Removal should be same."},
        {"removed before prepared",
         [](SalesBill& b) { b.remvTime = "09:59"; },
         {},
         "DTPRemTime",
         "Time of invoice can not be greater than time of Removal."},
        {"dates unchecked without excise", [](SalesBill& b) { b.remvDate = Day(11), b.remvTime = "09:59"; },
         noExcise, "DTPRemTime", "Time of invoice can not be greater than time of Removal."},
        // The values the save itself refuses are met here first, on their box.
        {"due days beyond the calendar",
         [](SalesBill& b) { b.dueDays = "99999999"; },
         {},
         "TxtDueDays",
         "The due days take the due date beyond the calendar."},
        {"a line's rate too large",
         [](SalesBill& b) { b.lines[0].rate = 1e21; },
         {},
         "Fg",
         kAmountOutOfRangeText,
         1},
    };
    // Each case changes a fresh bill, so no change carries over to the next. The assertion on r
    // stops the test before an empty result is dereferenced.
    for (const auto& c : cases) {
        SalesBill b = Whole();
        c.change(b);
        const document::Check r = Check(b, c.settings);
        ASSERT_TRUE(r) << c.what;
        EXPECT_EQ(r->field, c.field) << c.what;
        EXPECT_EQ(r->text, c.text) << c.what;
        EXPECT_EQ(r->line, c.line) << c.what;
    }
    // The unspoilt bills must pass, or the cases above could be refused for a reason other than
    // their own change.
    EXPECT_FALSE(Check(Whole()));
    EXPECT_FALSE(Check(Complete(), compulsory));
    EXPECT_TRUE(asked.empty());
}

// The product has no stock entered, so the balance is 0 against the 5 on the line. Setting 1
// refuses outright, setting 2 leaves it to the user.
TEST_F(BillCheck, StockBeyondTheBalanceIsRefusedOrAsked) {
    BillSettings refuse, ask;
    refuse.negativeStock = 1;
    ask.negativeStock = 2;
    const std::string text = StockText("Steel Tubes", 0, 5);

    const document::Check refused = Check(Whole(), refuse);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->text, text);
    EXPECT_EQ(refused->title, "Stock Control Message");
    EXPECT_EQ(refused->icon, ui::vbExclamation);
    EXPECT_TRUE(refused->field.empty());

    // A "no" still yields a refusal, so the save stops, but its text is empty because the user has
    // already seen the question. The single entry in asked also shows that setting 1 asked
    // nothing.
    answer = false;
    const document::Check declined = Check(Whole(), ask);
    ASSERT_TRUE(declined);
    EXPECT_TRUE(declined->text.empty()) << "nothing more to show";
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].text, text + "\r\rDo you want to issue more than balance stock?");
    EXPECT_EQ(asked[0].title, "Stock Contyrol Message");
    // With Yes and No shown, the second button is No, so pressing Enter does not issue the stock.
    EXPECT_EQ(asked[0].icon, ui::vbYesNo | ui::vbQuestion | ui::vbDefaultButton2);

    answer = true;
    EXPECT_FALSE(Check(Whole(), ask));
}

// The rates are set as 100 and 4 and must appear in the question with two decimals. As with stock,
// declining gives a refusal without text and accepting lets the same bill through.
TEST_F(BillCheck, TheTaxQuestionShowsTheFooterRates) {
    BillSettings s;
    s.taxConfirm = 1;
    SalesBill b = Whole();
    b.taxOn = 100;
    b.sTaxRate = 4;
    answer = false;
    const document::Check r = Check(b, s);
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->text.empty());
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].text,
              "You had given tax on 100.00 % amount,\rAnd tax is 4.00\rDo you want to continue?");
    EXPECT_EQ(asked[0].title, "Confirmation message");
    answer = true;
    EXPECT_FALSE(Check(b, s));
}

}  // namespace

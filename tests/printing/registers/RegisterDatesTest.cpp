// The date checks of the register windows at Ok, with their boxes.
#include "printing/registers/RegisterDates.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/InArea.h"

namespace {

// Checks registers::CheckDates in its three modes against a financial year of 1 April 2024 to 31
// March 2025. A table gives the mode, the two dates, the box expected and the refusal that tells a
// window where to put the focus. CheckDates takes the dates by reference and may move them, so
// each row passes copies.
kv::Date Day(int y, int m, int d) { return kv::Date::FromYmd(y, m, d); }

class RegisterDates : public testing_support::InArea<> {};

TEST_F(RegisterDates, DateChecksRefuseFitOrTestTheYear) {
    using registers::DateCheck;
    using registers::DateRefusal;
    // The year is tested before the order: 1 May to 1 March 2024 is also reversed, yet it reports
    // the year, with the focus on From although To is the date outside. A reversed pair inside the
    // year gets no focus, and equal dates pass.
    struct Case {
        DateCheck check;
        kv::Date from, to;
        std::string box;  // "" for none
        DateRefusal refusal;
    } cases[] = {
        {DateCheck::Refusing, Day(2024, 3, 31), Day(2024, 4, 30), "Out of financial year.",
         DateRefusal::FocusFrom},
        {DateCheck::Refusing, Day(2024, 4, 1), Day(2025, 4, 1), "Out of financial year.",
         DateRefusal::FocusTo},
        {DateCheck::Refusing, Day(2024, 5, 1), Day(2024, 3, 1), "Out of financial year.",
         DateRefusal::FocusFrom},
        {DateCheck::Refusing, Day(2024, 5, 2), Day(2024, 5, 1),
         "From Date Should not be Greater than To Date", DateRefusal::NoFocus},
        {DateCheck::Refusing, Day(2024, 5, 1), Day(2024, 5, 1), "", DateRefusal::None},
        {DateCheck::InYear, Day(2024, 3, 31), Day(2024, 4, 30), "Date is out of financial year",
         DateRefusal::FocusFrom},
        {DateCheck::InYear, Day(2024, 4, 1), Day(2025, 4, 1), "Date is out of financial year",
         DateRefusal::FocusTo},
        {DateCheck::InYear, Day(2024, 6, 1), Day(2024, 5, 1), "From Date Should not be Greater than To Date",
         DateRefusal::NoFocus},
        {DateCheck::Fitting, Day(2024, 6, 1), Day(2024, 5, 1), "From Date Should not be Greater than To Date",
         DateRefusal::NoFocus},
    };
    for (const Case& k : cases) {
        // The box is queued before the call that raises it; an empty text queues none.
        if (!k.box.empty()) co.expectMsg(k.box);
        kv::Date from = k.from, to = k.to;
        EXPECT_EQ(registers::CheckDates(k.check, from, to), k.refusal) << k.from.Format("yyyy-MM-dd");
    }
    // The summary moves a date outside the year to its bound, with the notice.
    kv::Date from = Day(2024, 3, 31), to = Day(2024, 4, 1);
    co.expectMsgContaining("Date is ealier than the selected financial year.");
    EXPECT_EQ(registers::CheckDates(DateCheck::Fitting, from, to), DateRefusal::None);
    // 31 March was moved to 1 April, which equals To, and an equal pair is accepted.
    EXPECT_EQ(from, Day(2024, 4, 1));
}

}  // namespace

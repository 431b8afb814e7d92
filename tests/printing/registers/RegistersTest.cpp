// The register unit on its own: what each member hands its report control for
// a kind, a period and the filters chosen, and which date check a member runs at Ok.
#include <gtest/gtest.h>

#include "printing/registers/Registers.h"
#include "shell/WorkingContext.h"
#include "tests/support/InArea.h"

using registers::Criteria;
using registers::Member;
using registers::Register;

namespace {

// The arguments run year, month, day, so Day(2025, 3, 31) is 31 March 2025.
kv::Date Day(int y, int m, int d) { return kv::Date::FromYmd(y, m, d); }

// Fixture for the register tests. It puts the company's phone and name into the working context
// before each test, because the headings built by RegisterSettings and RegistrationSettings are
// expected to carry them.
class Registers : public testing_support::InArea<> {
protected:
    Registers() {
        Ctx().strCompPhone = "0250 2456";
        Ctx().strCompName = "Ram's Metals";
    }
    // Criteria for 1 April 2024 to 31 March 2025 with party, customer and product left unset. A
    // test that needs a filter adds it to the result, so an unfiltered case also shows that no
    // filter condition is written.
    static Criteria Year(Register reg, int kind) {
        return {.reg = reg, .kind = kind, .from = Day(2024, 4, 1), .to = Day(2025, 3, 31)};
    }
};

// Company 3 and its year 2 in the working context, the period the whole year.
class Selections : public Registers {
protected:
    // The two ids differ on purpose: with 3 and 2, a formula that mixed up NewId and OldId would
    // not match the expected text.
    Selections() {
        Ctx().intNewId = 3;
        Ctx().intOldId = 2;
    }
};

// Compares whole formulas as text, so the blanks, the letter case of the field names and the order
// of the conditions all count. A change that means the same to the report but is spelled
// differently fails here.
TEST_F(Selections, EachMemberSpellsItsOwn) {
    // Opening expected of the date wise and summary members. It ends right after "{SP.DocId} = "
    // so that a case can go on with its kind, and it has company and year before the kind. The two
    // blanks before the first "and" of its second line are part of the text.
    const std::string dates =
        "{Sp.docdate} >= date(2024,04,01) and {Sp.docdate} <= date(2025,03,31)  and "
        "{SP.NewId} = 3 and {SP.OldId} = 2 and {SP.DocId} = ";
    // Opening expected of the product wise, party wise and combined members. Here the join to
    // SPDet comes before the kind, company and year follow after it, and no blank stands between
    // the first date and "and".
    const std::string picked =
        "{Sp.DocDate} >= date(2024,04,01)and {Sp.DocDate} <= date(2025,03,31) and "
        "{SP.SPId} = {SPDet.SPId} and {SP.DocId} = ";
    // Takes the criteria by value, changes that copy and hands it back. Year returns a temporary,
    // which the change lambdas could not take directly through their Criteria& parameter.
    auto with = [](Criteria c, auto change) {
        change(c);
        return c;
    };
    // One register with its filters, and the complete formula expected for it.
    struct Case {
        Criteria c;
        std::string selection;
    } cases[] = {
        {Year({Member::DateWise}, 125), dates + "125 and {SP.SPId} = {SPDet.SPId}"},
        {with(Year({Member::DateWise}, 179), [](Criteria& c) { c.party = 7; }),
         dates + "179 and {SP.SPId} = {SPDet.SPId} and {SP.Act1Id} = 7"},
        // A party only narrows issues to and receipts from production.
        {with(Year({Member::DateWise}, 125), [](Criteria& c) { c.party = 7; }),
         dates + "125 and {SP.SPId} = {SPDet.SPId}"},
        {with(Year({Member::Summary}, 165), [](Criteria& c) { c.customer = 4; }),
         dates + "165 and {SP.SPId} = {SPDet.SPId} and {SP.CustId} = 4"},
        {with(Year({Member::ProductWise}, 128), [](Criteria& c) { c.product = 17; }),
         picked + "128 and {SP.NewId} = 3 and {SP.OldId} = 2 and {PrdMst.PrdId} = 17"},
        {with(Year({Member::PartyWise}, 170), [](Criteria& c) { c.party = 7; }),
         picked + "170 and {SP.NewId} = 3 and {SP.OldId} = 2 and {ActMst.ActId} = 7"},
        {with(Year({Member::PartyProductWise}, 128),
              [](Criteria& c) {
                  // With both filters set the product condition is written first, joined by "and",
                  // and the party condition second, joined by "And".
                  c.product = 17;
                  c.party = 7;
              }),
         picked + "128 and {SP.NewId} = 3 and {SP.OldId} = 2 and {PrdMst.PrdId} = 17 And {ActMst.ActId} = 7"},
        {Year({Member::ProductGroupWise}, 179),
         "{Sp.DocDate} >= date(2024,04,01) and {Sp.DocDate} <= date(2025,03,31) and {SP.SPId} = {SPDet.SPId} "
         "and {SP.DocId} in [130, 179, 181]  and {SP.NewId} = 3"},
        // Other kinds get their kind condition, or every kind would print under one title.
        {Year({Member::ProductGroupWise}, 165),
         "{Sp.DocDate} >= date(2024,04,01)and {Sp.DocDate} <= date(2025,03,31) and {SP.SPId} = {SPDet.SPId} "
         "and "
         "{SP.OldId} = 2 and {SP.NewId} = 3 and {SP.OldId} = 2 and {SP.DocId} = 165"},
        {Year({Member::DateWise, true}, 125),
         dates + "125 and {SP.SPId} = {SPDet.SPId} And {SpDet.Qty2} > 0"},
        {Year({Member::Summary, true}, 125), dates + "125 and {SP.SPId} = {SPDet.SPId} And {SpDet.Qty2} > 0"},
        {with(Year({Member::ProductWise, true}, 125), [](Criteria& c) { c.product = 17; }),
         picked + "125 and {SP.NewId} = 3 and {SP.OldId} = 2 And {SpDet.Qty2} > 0 and {PrdMst.PrdId} = 17"},
        {with(Year({Member::ProductPartyWise, true}, 125), [](Criteria& c) { c.party = 7; }),
         picked + "125 and {SP.NewId} = 3 and {SP.OldId} = 2 And {SpDet.Qty2} > 0 And {ActMst.ActId} = 7"},
    };
    // EXPECT_EQ lets the loop go on after a mismatch, so one run lists every formula that differs.
    for (const Case& k : cases) EXPECT_EQ(registers::Selection(k.c), k.selection);
}

// The fixture has put company 3 and year 2 into the context, so their absence from these formulas
// shows that they are left out, not that they were blank.
TEST_F(Selections, TheRegistrationReportsHaveNoCompanyOrYear) {
    // Mode 1 selects kind 165 in the formula below, and the party given here adds the Act1Id
    // condition.
    registers::RegistrationCriteria c{.mode = 1, .from = Day(2024, 4, 1), .to = Day(2025, 3, 31), .party = 7};
    EXPECT_EQ(
        registers::RegistrationSettings(c).SelectionFormula,
        "{SP.DocId} = 165 and {SP.DocDate} >= date(2024,04,01) and {SP.DocDate} <= date(2025,03,31) and "
        "{SP.Act1Id} = 7 and {SP.SPId} = {SPDet.SPId}");
    // Resetting the party removes its condition altogether instead of comparing with 0.
    c.party.reset();
    // The same period under mode 2 selects kind 228.
    c.mode = 2;
    const auto all = registers::RegistrationSettings(c);
    EXPECT_EQ(
        all.SelectionFormula,
        "{SP.DocId} = 228 and {SP.DocDate} >= date(2024,04,01) and {SP.DocDate} <= date(2025,03,31) and "
        "{SP.SPId} = {SPDet.SPId}");
    EXPECT_EQ(all.Formulas.at(6), "CompState= ''");
    // The phone goes to slot 7 as CompPhone here, while RegisterSettings puts it in slot 6 as
    // CompPhone1. The two sets of headings cannot share slot numbers.
    EXPECT_EQ(all.Formulas.at(7), "CompPhone='0250 2456'");
    EXPECT_EQ(all.DataFiles.size(), 4u);
    EXPECT_TRUE(all.Password.empty());
    // Mode 4 gives no selection at all, even though the period is still set.
    c.mode = 4;
    EXPECT_TRUE(registers::RegistrationSettings(c).SelectionFormula.empty());
    // The mode lookup can come back empty, as it does for 0 below, so a caller has to test the
    // result before reading the layout or caption from it.
    EXPECT_EQ(registers::RegistrationModeOf(3)->layout, "RptPurReg.rpt");
    EXPECT_EQ(registers::RegistrationModeOf(2)->caption, "Sales register labour charges");
    EXPECT_FALSE(registers::RegistrationModeOf(0));
}

// Titles are compared whole, with their quotes and blanks. Dates appear as day/month/year here,
// unlike the date(year,month,day) form in the selections.
TEST_F(Registers, TitlesNameTheKindAsEachMemberDoes) {
    // Built apart from the table because this title also needs the party's name, which is expected
    // before the closing quote.
    Criteria party = Year({Member::DateWise}, 179);
    party.party = 7;
    party.partyName = "Ram's Traders";
    // Shared ending of the titles, closing quote included. It starts with a blank, so a kind
    // without a name, such as 161 date wise, leaves two blanks before "Report".
    const std::string period = " Report - from 01/04/2024 to 31/03/2025'";
    // The wording depends on the member as well as the kind: 179 is "Issue To Production" date
    // wise for a party, "Consumption" by product group, and has no name party wise.
    struct Case {
        Criteria c;
        std::string title;
    } cases[] = {
        {Year({Member::DateWise}, 161), "RptTitle = 'Date Wise " + period},
        {Year({Member::DateWise}, 125), "RptTitle = 'Date Wise GRN - Non-Returnable" + period},
        {party,
         "RptTitle = 'Date Wise Issue To Production Report - from 01/04/2024 to 31/03/2025 for the party "
         "Ram's Traders'"},
        {Year({Member::Summary}, 170),
         "RptTitle = ' Purchase Voucher Summary Report - from 01/04/2024 to 31/03/2025'"},
        {Year({Member::PartyWise}, 173), "RptTitle = 'Party Wise DDN - Process Return" + period},
        {Year({Member::PartyWise}, 179), "RptTitle = 'Party Wise " + period},
        {Year({Member::ProductGroupWise}, 179), "RptTitle ='Consumption" + period},
        {Year({Member::PartyProductWise}, 128), "RptTitle = 'Party wise product wise GDN - Sales" + period},
        {Year({Member::ProductPartyWise}, 179), "RptTitle = 'Product wise party wise " + period},
        {Year({Member::DateWise, true}, 125), "RptTitle = 'Date Wise Rejection" + period},
        {Year({Member::Summary, true}, 125),
         "RptTitle = ' Rejection Summary Report - from 01/04/2024 to 31/03/2025'"},
        {Year({Member::PartyProductWise, true}, 125), "RptTitle = 'Party Wise Rejecton" + period},
        {Year({Member::ProductPartyWise, true}, 125), "RptTitle = 'Product Wise Rejection" + period},
    };
    for (const Case& k : cases) EXPECT_EQ(registers::Title(k.c), k.title);
}

// Pairs each register and kind with its layout file. An empty name means that the member has no
// layout for the kind: 209 has one date wise, but none as a summary or product wise.
TEST_F(Registers, LayoutsByMemberAndKind) {
    // The byNumbers flag matters only for some kinds: the summary of 228 changes to the layout
    // ending in "No", while that of 125 stays rptGRNSummary.rpt.
    struct Case {
        Register reg;
        int kind;
        bool byNumbers;
        std::string layout;
    } cases[] = {
        {{Member::DateWise}, 125, false, "rptGRNReport.rpt"},
        {{Member::DateWise}, 164, false, "rptDCReport164.rpt"},
        {{Member::DateWise}, 209, false, "rptIssuDept.rpt"},
        {{Member::DateWise}, 0, false, ""},
        {{Member::Summary}, 165, false, "rptSummarySal165.rpt"},
        {{Member::Summary}, 228, true, "rptSummarySal165No.rpt"},
        {{Member::Summary}, 125, true, "rptGRNSummary.rpt"},
        {{Member::Summary}, 209, false, ""},
        {{Member::ProductWise}, 161, false, "rptPrdWseSal165New.rpt"},
        {{Member::ProductWise}, 209, false, ""},
        {{Member::PartyWise}, 170, false, "RptPurPrtyVXN.rpt"},
        {{Member::PartyWise}, 180, false, ""},
        {{Member::ProductGroupWise}, 179, false, "RptPrdGrpWse.rpt"},
        {{Member::ProductGroupWise}, 172, false, ""},
        {{Member::ProductGroupWise}, 165, false, "rptPrdWseSal165.rpt"},
        {{Member::PartyProductWise}, 164, false, "rptPrtyWseDC164.rpt"},
        {{Member::PartyProductWise}, 173, false, ""},
        {{Member::ProductPartyWise}, 125, false, "rptPrdPrtyWseGRN.rpt"},
        {{Member::ProductPartyWise}, 228, false, ""},
        // The rejection registers print their receipt layout whatever the kind.
        {{Member::PartyWise, true}, 165, false, "rptPrtyWseGRN.rpt"},
        {{Member::PartyProductWise, true}, 125, false, "rptPrtyPrdWseGRN.rpt"},
    };
    // The message adds the member's number and the kind, because two empty or similar layout names
    // would not tell which case failed.
    for (const Case& k : cases)
        EXPECT_EQ(registers::LayoutOf(k.reg, k.kind, k.byNumbers), k.layout)
            << static_cast<int>(k.reg.member) << " " << k.kind;
    // A window name gives back both the member and the rejection side. Names that belong to no
    // register give an empty result, which has to be tested before use.
    EXPECT_EQ(registers::RegisterOfWindow("RptRejPrtyPrdWse")->member, Member::PartyProductWise);
    EXPECT_FALSE(registers::RegisterOfWindow("RptRejPrdGrpWse"));
    EXPECT_FALSE(registers::RegisterOfWindow("RptSODatewise"));
}

// Checks which numbered slots the headings and data files land in. Slot numbers are the keys that
// the settings are read by, so moving a file to another slot changes the result even when the list
// of files stays the same.
TEST_F(Registers, HeadingAndDataFilesBySlot) {
    const auto& c = Ctx();
    // Writes the slots as one string, with "-" after a slot whose file name is empty. "0123456-7-"
    // therefore means that slots 6 and 7 exist but hold no file, which differs from "012345",
    // where they are absent.
    auto slots = [](const report::ReportSettings& s) {
        std::string used;
        for (const auto& [slot, file] : s.DataFiles) used += std::to_string(slot) + (file.empty() ? "-" : "");
        return used;
    };
    const auto dateWise = registers::RegisterSettings(Year({Member::DateWise}, 125));
    EXPECT_EQ(dateWise.Formulas.at(1), "CompName= 'Ram's Metals'");
    EXPECT_EQ(dateWise.Formulas.at(6), "CompPhone1= '0250 2456'");
    EXPECT_EQ(dateWise.DataFiles.at(0), c.strTrnPath);
    EXPECT_EQ(dateWise.DataFiles.at(5), c.strMstPath);
    EXPECT_TRUE(dateWise.Password.empty());
    EXPECT_EQ(slots(dateWise), "012345");
    // The kind decides the number of files as well: date wise 170 fills eight slots where 125
    // fills six.
    EXPECT_EQ(slots(registers::RegisterSettings(Year({Member::DateWise}, 170))), "01234567");
    EXPECT_EQ(slots(registers::RegisterSettings(Year({Member::Summary}, 165))), "012345");
    EXPECT_EQ(slots(registers::RegisterSettings(Year({Member::ProductWise}, 125))), "0123456-7-");
    EXPECT_EQ(slots(registers::RegisterSettings(Year({Member::ProductWise}, 165))), "01234567");
    // On the rejection side date wise 125 gains slots 6 and 7, both empty, while the summary below
    // keeps its six.
    EXPECT_EQ(slots(registers::RegisterSettings(Year({Member::DateWise, true}, 125))), "0123456-7-");
    EXPECT_EQ(slots(registers::RegisterSettings(Year({Member::Summary, true}, 125))), "012345");
}

// The rejection flag alone moves the summary from Fitting to Refusing, so DateCheckOf needs the
// whole register and not just its member.
TEST_F(Registers, EachMemberChecksItsDatesItsOwnWay) {
    using registers::DateCheck;
    EXPECT_EQ(registers::DateCheckOf({Member::Summary}), DateCheck::Fitting);
    EXPECT_EQ(registers::DateCheckOf({Member::Summary, true}), DateCheck::Refusing);
    EXPECT_EQ(registers::DateCheckOf({Member::ProductPartyWise, true}), DateCheck::InYear);
}

}  // namespace

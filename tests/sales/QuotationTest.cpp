// The quotation's line arithmetic, its checks, and its save, load and delete
// on a company's files.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "document/core/DocContext.h"
#include "platform/db/Recordset.h"
#include "rules/StoredStamp.h"
#include "rules/rows/DocumentRows.h"
#include "rules/rows/QuotationRows.h"
#include "sales/Quotation.h"
#include "shell/WorkingContext.h"
#include "tests/support/InArea.h"
#include "tests/support/SecondDesk.h"

using namespace sales;

// Checks quotations at two levels. The first tests need no files: they type values into a line's
// cells and compare the cells worked out from them. The rest build a quotation with Typed, save it
// into a company's files, and look at the stored rows and at what LoadQuotation gives back. They
// also cover numbering by prefix, edits from a deleted or outdated copy, a save that fails
// halfway, and two processes saving at once.
TEST(QuotLineArithmetic, EachCellWorksOutTheCellsAfterIt) {
    QuotLine l;
    l.prdId = 1;
    // The steps run in order on one line, each starting from the cells the last one left. Typing
    // tax value 45 on 950 gives 4.74 percent, rounded; with amount 1000 typed at the end, the tax
    // is worked out from that rate and comes to 45.03, not 45.
    const struct {
        QuotCell cell;
        double value;
        double rate, amount, discRate, discVal, taxRate, taxVal, total;
    } steps[] = {
        {QuotCell::Rate, 250, 250, 0, 0, 0, 0, 0, 0},  // no quantity yet
        {QuotCell::Qty, 4, 250, 1000, 0, 0, 0, 0, 1000},
        {QuotCell::DiscRate, 10, 250, 1000, 10, 100, 0, 0, 900},
        {QuotCell::TaxRate, 4, 250, 1000, 10, 100, 4, 36, 936},
        {QuotCell::DiscVal, 50, 250, 1000, 5, 50, 4, 38, 988},
        {QuotCell::TaxVal, 45, 250, 1000, 5, 50, 4.74, 45, 995},
        {QuotCell::Qty, 3, 250, 750, 5, 37.5, 4.74, 33.77, 746.27},
        {QuotCell::Amount, 1000, 333.33, 1000, 5, 50, 4.74, 45.03, 995.03},
    };
    for (const auto& s : steps) {
        ASSERT_TRUE(EnterQuotCell(l, s.cell, s.value)) << s.value;
        EXPECT_DOUBLE_EQ(l.rate, s.rate) << s.value;
        EXPECT_DOUBLE_EQ(l.amount, s.amount) << s.value;
        EXPECT_DOUBLE_EQ(l.discRate, s.discRate) << s.value;
        EXPECT_DOUBLE_EQ(l.discVal, s.discVal) << s.value;
        EXPECT_DOUBLE_EQ(l.taxRate, s.taxRate) << s.value;
        EXPECT_DOUBLE_EQ(l.taxVal, s.taxVal) << s.value;
        EXPECT_DOUBLE_EQ(l.total, s.total) << s.value;
    }
    // A typed amount changes the rate and never the quantity: 1000 / 3 = 333.33 while the 3 stays.
    EXPECT_DOUBLE_EQ(l.qty, 3);
}

TEST(QuotLineArithmetic, RefusalsAndDivisionsByNothing) {
    QuotLine l;
    const QuotLine before = l;
    // Quantity, rate and amount refuse zero, while discount and tax refuse only negative values. A
    // refused entry must leave the line exactly as it was.
    for (QuotCell c : {QuotCell::Qty, QuotCell::Rate, QuotCell::Amount}) EXPECT_FALSE(EnterQuotCell(l, c, 0));
    for (QuotCell c : {QuotCell::DiscRate, QuotCell::DiscVal, QuotCell::TaxRate, QuotCell::TaxVal})
        EXPECT_FALSE(EnterQuotCell(l, c, -1));
    EXPECT_EQ(l, before);

    // Values on no amount and an amount on no quantity leave the derived cell.
    l.discRate = 7;
    l.taxRate = 3;
    l.rate = 12;
    // With amount 0 there is nothing to take a percentage of, so the rate of 7 stays and no
    // division by zero takes place.
    ASSERT_TRUE(EnterQuotCell(l, QuotCell::DiscVal, 5));
    EXPECT_DOUBLE_EQ(l.discRate, 7);
    // Brings the taxable value, amount less discount, back to 0, so that the tax entry below also
    // meets an empty base.
    l.discVal = 0;
    ASSERT_TRUE(EnterQuotCell(l, QuotCell::TaxVal, 2));
    EXPECT_DOUBLE_EQ(l.taxRate, 3);
    // With quantity 0 no rate can be derived from the amount, so 12 stays although 80 is accepted.
    ASSERT_TRUE(EnterQuotCell(l, QuotCell::Amount, 80));
    EXPECT_DOUBLE_EQ(l.rate, 12);
    EXPECT_DOUBLE_EQ(l.amount, 80);
    // Zero is a discount or tax of its own.
    ASSERT_TRUE(EnterQuotCell(l, QuotCell::TaxRate, 0));
    // The kept 7 percent now applies: 80 − 5.60 = 74.40, and the zero tax adds nothing.
    EXPECT_DOUBLE_EQ(l.total, 74.4);
}

TEST(QuotLineArithmetic, AnotherProductKeepsTheTaxRateButNotAStaleTaxValue) {
    QuotLine l;
    PlaceQuotProduct(l, 1, "A", "Alpha", 1, "Nos", 50);
    // These entries make 2 × 50 = 100, less 10, plus 4 percent of 90 = 3.60. That 3.60 is the tax
    // value that must not survive the change of product.
    EnterQuotCell(l, QuotCell::Qty, 2);
    EnterQuotCell(l, QuotCell::DiscRate, 10);
    EnterQuotCell(l, QuotCell::TaxRate, 4);
    l.taxCode = 1;
    PlaceQuotProduct(l, 2, "B", "Beta", 3, "Kg", 100);
    // The new product starts again at quantity 1 and without discount. The kept 4 percent is
    // applied to the new amount of 100, giving tax 4 and total 104.
    EXPECT_DOUBLE_EQ(l.qty, 1);
    EXPECT_DOUBLE_EQ(l.amount, 100);
    EXPECT_DOUBLE_EQ(l.discRate, 0);
    EXPECT_DOUBLE_EQ(l.discVal, 0);
    EXPECT_DOUBLE_EQ(l.taxRate, 4);
    EXPECT_DOUBLE_EQ(l.taxVal, 4);
    EXPECT_DOUBLE_EQ(l.total, 104);
    EXPECT_EQ(l.taxCode, 1);
    EXPECT_EQ(l.unitName, "Kg");
}

TEST(QuotLineArithmetic, TaxTypesByCode) {
    EXPECT_EQ(QuotTaxName(11), "URD");
    EXPECT_EQ(QuotTaxName(10), "S.T.");
    // Code 0 and a code without a name both give an empty text, not an error.
    EXPECT_EQ(QuotTaxName(0), "");
    EXPECT_EQ(QuotTaxName(5), "");
}

namespace {

// Gives the tests a company with one party, one unit and two products. Files and scope are taken
// from the current working context on every call, so a test that changes the context's connections
// changes where Save writes.
class QuotationFiles : public testing_support::InArea<> {
protected:
    document::DocFiles files() const { return document::CurrentDocFiles(); }
    document::DocScope scope() const { return document::CurrentDocScope(); }
    static kv::Date QuotDay(int month, int day) { return kv::Date::FromYmd(2024, month, day); }

    // Line a comes to 4 × 250 − 50 + 45 = 995, and line b gets its rate from 1000 / 2.5 = 400.
    // Product and unit names are left empty, so names seen after loading must come from the
    // masters. The apostrophes test quoting in SQL, and term 1 appears twice on purpose.
    Quotation Typed(const std::string& prefix = "Q", long no = 1) {
        Quotation q;
        q.head.docPref = prefix;
        q.head.docNo = no;
        q.head.docDate = QuotDay(6, 3);
        q.head.partyId = party;
        q.billNo = "Ref's 7";
        q.billDate = QuotDay(6, 1);
        q.remark = "valid a month";
        QuotLine a;
        a.srNo = 1;
        PlaceQuotProduct(a, rod, "", "", nos, "", 250);
        EnterQuotCell(a, QuotCell::Qty, 4);
        // The discount goes in before the tax, as the tax rate is worked out on what the discount
        // leaves: 45 on 950 is 4.74 percent.
        EnterQuotCell(a, QuotCell::DiscVal, 50);
        EnterQuotCell(a, QuotCell::TaxVal, 45);
        a.taxCode = 11;
        QuotLine b;
        b.srNo = 2;
        PlaceQuotProduct(b, nut, "", "", 0, "", 0);
        EnterQuotCell(b, QuotCell::Qty, 2.5);
        EnterQuotCell(b, QuotCell::Amount, 1000);
        q.lines = {a, b};
        q.terms = {{1, "Delivery", "ex works"}, {2, "Payment", "30 days"}, {1, "Delivery", "Ram's godown"}};
        return q;
    }
    Quotation Save(const Quotation& q) { return SaveQuotation(files(), scope(), q); }
    long long Count(const std::string& sql, const db::Params& p = {}) { return co.count(kTrn, sql, p); }

    long party = co.addAccount("Ram's Traders", 4);
    // Must stay above the two products, because members are initialised in the order they are
    // declared and both products take this unit.
    long nos = co.addUnit("Nos");
    long rod = co.addProduct("Brass Rod", nos);
    long nut = co.addProduct("Steel Nut", nos);
};

}  // namespace

TEST_F(QuotationFiles, ChecksInTheirOrder) {
    const auto text = [](const document::Check& c) { return c ? c->text : std::string("passes"); };
    Quotation q = Typed();
    EXPECT_EQ(text(CheckQuotation(q)), "passes");
    Quotation p = q;
    p.head.partyId = 0;
    // Party and number are both missing here, and the party is the one reported. Once it is filled
    // in, the number comes next.
    p.head.docNo = 0;
    EXPECT_EQ(text(CheckQuotation(p)), "Please select the party.");
    p.head.partyId = party;
    EXPECT_EQ(CheckQuotation(p)->field, "TxtDocNo");
    EXPECT_EQ(text(CheckQuotation(p)), "Please enter the document number.");
    p = q;
    p.lines.clear();
    EXPECT_EQ(text(CheckQuotation(p)), "Please select at least one product.");
    p = q;
    p.lines[1].total = 0;
    const auto line = CheckQuotation(p);
    EXPECT_EQ(text(line), "Total Amount should not be zero.");
    EXPECT_EQ(line->line, 2);
    EXPECT_EQ(line->title, "Validation message");
    p = q;
    // Each total is above zero, so the check by line passes, but the sum of 0.002 counts as
    // nothing for the voucher as a whole.
    p.lines[1].total = 0.001;
    p.lines[0].total = 0.001;
    EXPECT_EQ(text(CheckQuotation(p)), "The Net value of voucher is zero.");

    // A line with a product needs an amount, while a line without a product is taken as blank and
    // passes.
    QuotLine bare{.prdId = rod};
    EXPECT_EQ(text(CheckQuotLine(bare)), "Amount should not be zero.");
    EXPECT_EQ(text(CheckQuotLine(QuotLine{})), "passes");
}

TEST_F(QuotationFiles, SavesTheHeaderLinesAndTermsAndShowsThemAgain) {
    const Quotation typed = Typed("q1 ", 5);
    const Quotation saved = Save(typed);
    ASSERT_GT(saved.head.key, 0);
    const auto h = rows::Load<rows::SP>(files().cnTrn, saved.head.key);
    ASSERT_TRUE(h);
    EXPECT_EQ(h->DocId, 77);
    // The prefix is stored as typed, with its small letter and trailing space, although numbering
    // treats it as the same series as "Q1".
    EXPECT_EQ(h->DocPref, "q1 ");
    EXPECT_EQ(h->DocNo, 5);
    EXPECT_EQ(h->Act1Id, party);
    // The party's account was added under group 4, and the saved header carries that group beside
    // the account.
    EXPECT_EQ(h->Grp1Id, 4);
    EXPECT_EQ(h->Grp2Id, 6);
    EXPECT_EQ(h->Act2Id, 2);
    EXPECT_EQ(h->BillNo, "Ref's 7");
    EXPECT_EQ(h->IssTime, "00:00");
    // This is the day of the scope, not the quotation's own date of 3 June.
    EXPECT_EQ(h->DCDate, scope().today);
    EXPECT_EQ(h->DueDays, "");
    EXPECT_EQ(h->UserId, 0);

    const auto lines = rows::LoadOf<rows::SPDet>(files().cnTrn, saved.head.key);
    ASSERT_EQ(lines.size(), 2u);
    // The tax code is stored as text, and code 0 as an empty text that loads as 0 again.
    EXPECT_EQ(lines[0].PrdExt5, "11");
    EXPECT_EQ(lines[1].PrdExt5, "");
    EXPECT_EQ(lines[0].RgEntNo, " ");
    // The second discount columns hold the line's tax rate and tax value.
    EXPECT_DOUBLE_EQ(lines[0].Disc2Rate, 4.74);
    EXPECT_DOUBLE_EQ(lines[0].Disc2Val, 45);
    EXPECT_DOUBLE_EQ(lines[1].Qty, 2.5);
    EXPECT_DOUBLE_EQ(lines[1].Rate, 400);
    // All three terms are kept, the repeated one included.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM SPTerm WHERE SPId = ?", {saved.head.key}), 3);

    const auto shown = LoadQuotation(files(), saved.head.key);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->lines[0].prdName, "Brass Rod");
    EXPECT_EQ(shown->lines[0].unitName, "Nos");
    EXPECT_EQ(QuotTaxName(shown->lines[0].taxCode), "URD");
    EXPECT_EQ(shown->lines[1].taxCode, 0);
    // The total after loading is again 1000 − 50 + 45.
    EXPECT_DOUBLE_EQ(shown->lines[0].total, 995);
    EXPECT_EQ(shown->terms[2].value, "Ram's godown");
    EXPECT_EQ(shown->terms[2].name, "");  // no such term in the master
    EXPECT_EQ(shown->billNo, "Ref's 7");
    EXPECT_EQ(shown->remark, "valid a month");
}

TEST_F(QuotationFiles, AnAmountTypedOnAQuantityComesBackAsRateTimesQuantity) {
    Quotation q = Typed();
    q.lines.resize(1);
    // Starts from a blank line, so no discount or tax from Typed plays a part in the amounts
    // below.
    q.lines[0] = QuotLine{.srNo = 1};
    PlaceQuotProduct(q.lines[0], rod, "", "", nos, "", 0);
    EnterQuotCell(q.lines[0], QuotCell::Qty, 3);
    EnterQuotCell(q.lines[0], QuotCell::Amount, 1000);
    EXPECT_DOUBLE_EQ(q.lines[0].rate, 333.33);
    EXPECT_DOUBLE_EQ(q.lines[0].amount, 1000);
    const auto shown = LoadQuotation(files(), Save(q).head.key);
    ASSERT_TRUE(shown);
    // The amount comes back as 333.33 × 3 = 999.99 and not as the 1000 typed, because the rounded
    // rate is what is kept.
    EXPECT_DOUBLE_EQ(shown->lines[0].amount, 999.99);
}

TEST_F(QuotationFiles, NumbersOneSeriesPerPrefixWhateverItsCase) {
    const Quotation first = Save(Typed("q1 ", 1));
    // The number is taken in "Q1": the next of that series, without a word.
    const Quotation second = Save(Typed("Q1", 1));
    // The number gives way and the prefix does not: the second quotation becomes 2 but keeps its
    // own spelling, "Q1".
    EXPECT_EQ(second.head.docNo, 2);
    EXPECT_EQ(second.head.docPref, "Q1");
    // Neither the leading space nor the small letter makes a new series. With 1 and 2 taken, the
    // next is 3.
    EXPECT_EQ(document::NextDocNo(files().cnTrn, QuotationDocs(scope()), " q1"), 3);
    EXPECT_EQ(document::FindDoc(files().cnTrn, QuotationDocs(scope()), "Q1", 1), first.head.key);
    // Another kind's number is no quotation's.
    co.exec(kTrn, "INSERT INTO SP (SPId, DocPref, DocNo, NewID, OldId, DocId) VALUES (900, 'Q1', 7, ?, ?, 1)",
            {Ctx().intNewId, Ctx().intOldId});
    // Number 7 is taken only by a document of kind 1, so the quotation gets it as typed.
    EXPECT_EQ(Save(Typed("Q1", 7)).head.docNo, 7);
}

TEST_F(QuotationFiles, AnEditKeepsItsKeyAndNumberAndRenewsItsRows) {
    const Quotation saved = Save(Typed("Q", 3));
    Quotation edit = *LoadQuotation(files(), saved.head.key);
    // Prefix and number are changed on the copy to show that a save with a key ignores them and
    // keeps the stored ones.
    edit.head.docPref = "X";
    edit.head.docNo = 99;
    edit.lines.pop_back();
    edit.terms.resize(1);
    const Quotation again = Save(edit);
    EXPECT_EQ(again.head.key, saved.head.key);
    EXPECT_EQ(again.head.docPref, "Q");
    EXPECT_EQ(again.head.docNo, 3);
    // Still one header, with one line and one term left: the old rows were replaced, not added to.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM SP"), 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM SPDet"), 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM SPTerm"), 1);
    const auto shown = LoadQuotation(files(), saved.head.key);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->lines, edit.lines);
}

TEST_F(QuotationFiles, AnEditOfADeletedQuotationWritesNothing) {
    const Quotation saved = Save(Typed());
    Quotation edit = *LoadQuotation(files(), saved.head.key);
    // Deleting removes the header, lines and terms together, as the three counts below show, while
    // the copy in memory still holds the key.
    DeleteQuotation(files().cnTrn, saved.head.key);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM SP") + Count("SELECT COUNT(*) FROM SPDet") +
                  Count("SELECT COUNT(*) FROM SPTerm"),
              0);
    // An edit whose header is gone is refused; it neither brings the quotation back nor leaves
    // lines without a header.
    EXPECT_THROW(Save(edit), document::DocumentGone);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM SPDet"), 0);
    EXPECT_FALSE(LoadQuotation(files(), saved.head.key));
}

TEST_F(QuotationFiles, AnEditFromACopyAnotherDeskOutdatedIsRefused) {
    testing_support::SecondDesk b(co);
    const long key = Save(Typed()).head.key;
    // Both desks load the same stored state before either saves, so whoever saves second is
    // working from an outdated copy.
    Quotation deskA = *LoadQuotation(files(), key);
    Quotation deskB = *LoadQuotation(b.Files(), key);
    deskB.remark = "B's terms";
    SaveQuotation(b.Files(), scope(), deskB);
    deskA.remark = "A's terms";
    // The first save wins. The later one is refused, so B's remark is not overwritten unseen.
    EXPECT_THROW(Save(deskA), DocumentChanged);
    EXPECT_EQ(co.value(kTrn, "SELECT DocRmk FROM SP WHERE SPId = ?", {key}).ToString(), "B's terms");
    // The copy a save gives back is the stored one: it saves again.
    Quotation again = *LoadQuotation(files(), key);
    again.remark = "A's terms";
    // The returned copy replaces the loaded one, so the next save starts from what is now stored
    // and needs no reload.
    again = Save(again);
    again.remark = "A's second thought";
    Save(again);
    EXPECT_EQ(co.value(kTrn, "SELECT DocRmk FROM SP WHERE SPId = ?", {key}).ToString(), "A's second thought");
}

TEST_F(QuotationFiles, AFailedSaveWritesNothing) {
    // Makes the write of the terms fail, so the header and lines must be undone with them.
    co.exec(kTrn, "CREATE TRIGGER no_terms BEFORE INSERT ON SPTerm BEGIN SELECT RAISE(ABORT, 'full'); END");
    EXPECT_ANY_THROW(Save(Typed()));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM SP") + Count("SELECT COUNT(*) FROM SPDet"), 0);
}

TEST_F(QuotationFiles, TwoDesksNumberAHundredQuotationsOnceEach) {
    std::vector<pid_t> children;
    for (int desk = 0; desk < 2; ++desk) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        // Both desks are children and the parent only waits, so nothing but their saves reaches
        // the counts below.
        if (pid == 0) {
            int code = 0;
            try {
                WorkingContext& c = Ctx();
                // Save works through the context's connections, so each is replaced by one the
                // child opened itself. SQLite connections must not be used on both sides of a
                // fork.
                for (auto [cn, file] : {std::pair{&c.cnTrn, kTrn}, {&c.cnMst, kMst}, {&c.cnSet, kSet}}) {
                    db::Connection own;
                    own.Open(co.path(file));
                    *cn = own;
                }
                // There is no retry loop here, so a desk must wait long enough for the other's
                // lock; a save that gives up ends the child with code 1.
                c.cnTrn.SetBusyTimeout(20000);
                for (int i = 0; i < 50; ++i) Save(Typed("Q", 1));  // both propose number 1
            } catch (...) {
                code = 1;
            }
            // Leaves at once, without the fixture's teardown, which belongs to the parent.
            _exit(code);
        }
        children.push_back(pid);
    }
    for (pid_t pid : children) {
        int status = 0;
        // Both children must have ended before the rows are counted.
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    // 100 different numbers between 1 and 100, with 100 headers in all, mean that each number was
    // given exactly once.
    EXPECT_EQ(Count("SELECT count(DISTINCT DocNo) FROM SP WHERE DocId = 77 AND DocNo BETWEEN 1 AND 100"),
              100);
    EXPECT_EQ(Count("SELECT count(*) FROM SP"), 100);
    // Each of the 100 must have its own 2 lines and 3 terms, so no rows were lost or put under the
    // other desk's key.
    EXPECT_EQ(
        Count("SELECT count(*) FROM SP s WHERE (SELECT count(*) FROM SPDet d WHERE d.SPId = s.SPId) = 2 "
              "AND (SELECT count(*) FROM SPTerm t WHERE t.SPId = s.SPId) = 3"),
        100);
}

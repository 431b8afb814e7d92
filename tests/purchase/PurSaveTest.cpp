// Saving a gathered purchase invoice in one transaction: its rows, the
// mirrored voucher on the chosen purchase account, the TDS journal, the
// settlement of the supplier's items and nothing left behind by a failure.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cmath>

#include "billwise/BillWise.h"
#include "billwise/BillWiseRows.h"
#include "document/core/DocNumbers.h"
#include "links/LinkRows.h"
#include "masters/MastersForms.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "purchase/PurDelete.h"
#include "purchase/PurHeader.h"
#include "purchase/PurLoad.h"
#include "purchase/PurSave.h"
#include "purchase/PurchaseForms.h"
#include "rules/TaxType.h"
#include "sales/BillLoad.h"
#include "shell/WorkingContext.h"
#include "tests/support/TestCompany.h"

using namespace purchase;
using testing_support::TestCompany;

namespace {

// Selectors that co.exec, co.value, co.count and co.path take to choose a database. Here the
// invoice, voucher and link rows are reached through kTrn, the tax definition through kSet and the
// link definitions through kMst.
constexpr const char* kMst = TestCompany::kMst;
constexpr const char* kTrn = TestCompany::kTrn;
constexpr const char* kSet = TestCompany::kSet;

kv::Date Day(int y, int m, int d) { return kv::Date::FromYmd(y, m, d); }

// GoogleTest builds a new fixture object for each test, so the company, its two accounts and its
// product are set up anew and key or number expectations do not depend on the order in which the
// tests run.
class PurSave : public ::testing::Test {
protected:
    // Static, because it is handed to the constructor of co while the fixture itself is still
    // being built.
    static void RegisterWindows() {
        RegisterMastersForms();
        RegisterPurchaseForms();
    }

    // The fixed date lies two days after the invoice date used by Doc, so no result hangs on the
    // clock. newId 1 and the context's old id must match the values that DefineAll, Definition and
    // Offer write into their rows.
    document::DocScope Scope() const {
        return {.newId = 1, .oldId = Ctx().intOldId, .locId = 0, .userId = -1, .today = Day(2024, 4, 12)};
    }

    // The argument stays unchanged; keys and the final number come back in the returned document.
    // Passing that result in again makes the next call an edit, while passing the first document
    // again makes another new invoice.
    PurDoc Save(const PurDoc& d, const billwise::Plan& bw = {}) {
        auto& c = Ctx();
        return SavePurInv({c.cnTrn, c.cnMst, c.cnSet, c.cnWork, 0}, Scope(), d, bw);
    }

    // Builds a line without duty or tax: assessable value and amount both start as quantity times
    // rate, so 10 at 86.67 gives 866.70 in both. A test that adds duty, tax or a discount must
    // overwrite kAmount and, where needed, kAssVal itself, as nothing here recalculates them.
    static PurLine Line(int sr, long prdId, double qty, double rate) {
        PurLine l;
        PurLineColumns().SetText(l, col::kSr, std::to_string(sr));
        PurLineColumns().SetText(l, col::kPrdId, std::to_string(prdId));
        PurLineColumns().SetText(l, col::kQty, std::to_string(qty));
        PurLineColumns().SetText(l, col::kRate, std::to_string(rate));
        PurLineColumns().SetText(l, col::kAssVal, std::to_string(qty * rate));
        PurLineColumns().SetText(l, col::kAmount, std::to_string(qty * rate));
        PurLineColumns().SetText(l, col::kStExc, "Excise");
        return l;
    }

    // The result has no key, no lines and no net. The caller must set a net, because a save with a
    // net of zero is refused.
    PurDoc Doc(const std::string& prefix, long no) const {
        PurDoc d;
        d.head.docPref = prefix;
        d.head.docNo = no;
        d.head.docDate = d.dueDate = d.billDate = Day(2024, 4, 10);
        d.head.partyId = supplier;
        d.purActId = purAct;
        d.billNo = "INV/7";
        return d;
    }

    // Goods of 866.70, duty 100, cesses 2 and 1, VAT 40, footer discount 10,
    // rounded up by 0.30 to 1000.
    PurDoc Posted() const {
        PurDoc d = Doc("A", 1);
        PurLine l = Line(1, product, 10, 86.67);
        PurLineColumns().SetText(l, col::kDuty, "100");
        PurLineColumns().SetText(l, col::kECessVal, "2");
        PurLineColumns().SetText(l, col::kHECessVal, "1");
        PurLineColumns().SetText(l, col::kTaxTypeId, "1");
        PurLineColumns().SetText(l, col::kTaxVal, "40");
        // 866.70 + 100 + 2 + 1 + 40 = 1009.70 for the line. The footer values below then give
        // 1009.70 - 10 + 0.30 = 1000, and the voucher balances only while these figures agree.
        PurLineColumns().SetText(l, col::kAmount, "1009.70");
        d.lines.push_back(l);
        d.discVal = 10;
        d.roundOff = 0.30;
        d.net = 1000;
        return d;
    }

    // A definition in force from April with a ledger for every component.
    void DefineAll() {
        // DocId 170 is the kind the invoice's voucher carries, and 1 April lies before the invoice
        // date of 10 April, which puts the definition in force for it.
        co.exec(kSet, "INSERT INTO TaxSet1 (TaxSet1Id, NewId, OldId, TaxDt, DocId) VALUES (1, 1, ?, ?, 170)",
                {Ctx().intOldId, Day(2024, 4, 1).ToIso()});
        // act points at the fixture field that receives the new ledger's id, so a test can name
        // the expected ledger afterwards.
        struct Slot {
            int valType;
            const char* sTaxType;
            long* act;
        };
        // The rows of ValType 2 differ by their tax type; the other three are told apart by
        // ValType alone and leave the tax type blank.
        const Slot slots[] = {{2, "1", &vatAct},    {2, "2", &cstAct}, {2, "12", &dutyAct},
                              {2, "13", &eCessAct}, {2, "14", &heAct}, {2, "15", &insAct},
                              {5, "", &addAct},     {1, "", &discAct}, {6, "", &lessAct}};
        long id = 1;
        for (const Slot& s : slots) {
            *s.act = co.addAccount("Ledger " + std::to_string(id), 10);
            // id is raised in the parameter list, after the ledger has been named with it, so the
            // first round makes "Ledger 1" and TaxSet2Id 1.
            co.exec(
                kSet,
                "INSERT INTO TaxSet2 (TaxSet2Id, TaxSet1Id, ValType, STaxType, ValActId) VALUES (?, 1, ?, ?, "
                "?)",
                {id++, s.valType, std::string(s.sTaxType), *s.act});
        }
    }

    // tag holds the ChqNo column, by which the tests recognise what a voucher line stands for; the
    // purchase line has an empty one.
    struct VLine {
        long id, actId;
        std::string effect;
        double amt;
        std::string tag;
    };
    std::vector<VLine> Lines(long file1Id) {
        db::Recordset rs;
        rs.Open(Ctx().cnTrn,
                "SELECT File2Id, ActId, ActEffect, Amt, ChqNo FROM File2 WHERE File1Id = ? ORDER BY File2Id",
                {file1Id});
        std::vector<VLine> out;
        for (; !rs.Eof(); rs.MoveNext())
            out.push_back({static_cast<long>(rs[0].ToLong()), static_cast<long>(rs[1].ToLong()),
                           rs[2].ToString(), rs[3].ToDouble(), rs[4].ToString()});
        return out;
    }
    // Returns the first match as a pointer into the caller's vector, or null when no line has the
    // tag. With a temporary vector the pointer is good only until the end of that same expression.
    const VLine* Tagged(const std::vector<VLine>& lines, const std::string& tag) {
        for (const VLine& l : lines)
            if (l.tag == tag) return &l;
        return nullptr;
    }
    // Debits less credits of the voucher, its header included.
    double Imbalance(long file1Id) {
        // The header counts as one more line: effect 1 adds, the other side subtracts. For the
        // Posted invoice with its ledgers this is -1000 + 866.70 - 10 + 40 + 100 + 2 + 1 + 0.30 =
        // 0. Rounding to two decimals removes binary remainders, so that callers can compare with
        // exactly 0. The id must belong to an existing voucher, since its header is read without
        // an end check.
        db::Recordset rs;
        rs.Open(Ctx().cnTrn, "SELECT ActEffect, DocAmt FROM File1 WHERE File1Id = ?", {file1Id});
        double sum = rs[0].ToString() == "1" ? rs[1].ToDouble() : -rs[1].ToDouble();
        for (const VLine& l : Lines(file1Id)) sum += l.effect == "1" ? l.amt : -l.amt;
        return std::round(sum * 100) / 100;
    }
    long long Count(const std::string& sql, const db::Params& p = {}) { return co.count(kTrn, sql, p); }

    // Must stay the first data member: members are initialised in the order of their declaration,
    // and the accounts and the product below are created through co.
    TestCompany co{TestCompany::LoggedIn, RegisterWindows};
    long supplier = co.addAccount("STEEL SUPPLIERS");
    long purAct = co.addAccount("Local Purchase", 7);
    long product = co.addProduct("Steel Tubes");
    // These stay 0 until DefineAll fills them; a test that compares ledgers by them has to call it
    // first.
    long vatAct = 0, cstAct = 0, dutyAct = 0, eCessAct = 0, heAct = 0, insAct = 0, addAct = 0, discAct = 0,
         lessAct = 0;
};

TEST_F(PurSave, VoucherMirrorsTheSalesSideOnTheChosenPurchaseAccount) {
    DefineAll();
    const PurDoc saved = Save(Posted());
    const long f1 = saved.keys.file1Id;
    // The supplier is credited (effect 2) with the whole net in the header row, so File2 holds
    // just the other side. "1000.0" is how SQLite turns a real number into text.
    EXPECT_EQ(co.value(kTrn,
                       "SELECT DocId || '/' || ActId || '/' || ActEffect || '/' || DocAmt FROM File1 "
                       "WHERE File1Id = ?",
                       {f1})
                  .ToString(),
              "170/" + std::to_string(supplier) + "/2/1000.0");
    const auto lines = Lines(f1);
    struct Want {
        std::string tag;
        long act;
        std::string effect;
        double amt;
    };
    // With a ledger for each component the purchase account keeps the bare goods value of 866.70.
    // Account 26 takes the round-off; it is not among the ledgers DefineAll creates. The lines are
    // looked up by tag, so their order does not matter here.
    const Want wants[] = {{"", purAct, "1", 866.70}, {"6", discAct, "2", 10},  {"7", vatAct, "1", 40},
                          {"18", dutyAct, "1", 100}, {"19", eCessAct, "1", 2}, {"20", heAct, "1", 1},
                          {"17", 26, "1", 0.30}};
    // The equal count also proves that components without a value, such as C.S.T. and insurance,
    // got no line although a ledger is defined for them.
    ASSERT_EQ(lines.size(), std::size(wants));
    for (const Want& w : wants) {
        const VLine* l = Tagged(lines, w.tag);
        ASSERT_NE(l, nullptr) << w.tag;
        EXPECT_EQ(l->actId, w.act) << w.tag;
        EXPECT_EQ(l->effect, w.effect) << w.tag;
        EXPECT_NEAR(l->amt, w.amt, 0.001) << w.tag;
    }
    EXPECT_EQ(Imbalance(f1), 0);

    // VAT gone on re-save: its line goes, the others stay under their keys.
    PurDoc edit = saved;
    // Without the VAT the line is 1009.70 - 40 = 969.70, and the net becomes 969.70 - 10 + 0.30 =
    // 960.
    PurLineColumns().SetText(edit.lines[0], col::kTaxVal, "0");
    PurLineColumns().SetText(edit.lines[0], col::kAmount, "969.70");
    edit.roundOff = 0.30;
    edit.net = 960;
    const auto after = Lines(Save(edit).keys.file1Id);
    EXPECT_EQ(Tagged(after, "7"), nullptr);
    for (const VLine& l : after) {
        const VLine* before = Tagged(lines, l.tag);
        // A line found here but not among the earlier ones would mean that the edit had added a
        // tag; equal ids show that rows were updated in place rather than deleted and written
        // again.
        ASSERT_NE(before, nullptr) << l.tag;
        EXPECT_EQ(l.id, before->id) << l.tag;
    }
    EXPECT_NEAR(Tagged(after, "")->amt, 866.70, 0.001);
    EXPECT_EQ(Imbalance(f1), 0);
}

TEST_F(PurSave, VoucherBalancesWithoutADefinitionAndDropsAStaleRoundOff) {
    // No definition in force: the VAT stays in the purchase line, the round-off on 26.
    PurDoc saved = Save(Posted());
    auto lines = Lines(saved.keys.file1Id);
    ASSERT_EQ(lines.size(), 2u);
    // With no ledgers for them, duty, cesses, VAT and discount stay inside the purchase line:
    // 1009.70 - 10 = 999.70. The 0.30 on account 26 completes the 1000.
    EXPECT_NEAR(Tagged(lines, "")->amt, 999.70, 0.001);
    EXPECT_EQ(Tagged(lines, "17")->actId, 26);
    EXPECT_EQ(Imbalance(saved.keys.file1Id), 0);

    // Only goods: one purchase line of the net and no round-off line left behind.
    saved.lines = {Line(1, product, 10, 100)};
    saved.discVal = saved.roundOff = 0;
    saved.net = 1000;
    lines = Lines(Save(saved).keys.file1Id);
    // The earlier save wrote a line tagged 17; a count of one shows that the edit removed it when
    // the round-off became 0.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NEAR(lines[0].amt, 1000, 0.001);
    EXPECT_EQ(Imbalance(saved.keys.file1Id), 0);
}

TEST_F(PurSave, RowsCarryTheInvoiceFields) {
    PurDoc d = Posted();
    d.addOthRate = 2;
    d.addOthVal = 20;
    d.billType = 3;
    // This line adds 5 at 10, that is 50 of assessable value. The net is left at 1000, since this
    // test looks at the SP, SPDet and Ex1 rows and not at the voucher.
    PurLine urd = Line(2, product, 5, 10);
    PurLineColumns().SetText(urd, col::kTaxTypeId, "11");
    PurLineColumns().SetText(urd, col::kDuty, "5");
    d.lines.push_back(urd);
    const PurDoc saved = Save(d);

    // The footer addition of 2 % and 20 lands in SurRate and SurVal, while AddOthVal, DiscVal and
    // STaxVal stay 0 although the invoice has a discount of 10 and VAT of 40. Code that reads the
    // SP row must not expect those amounts there.
    EXPECT_EQ(
        co.value(kTrn,
                 "SELECT SurRate || '/' || SurVal || '/' || AddOthVal || '/' || DiscVal || '/' || STaxVal || "
                 "'/' || Ext1 || '/' || Act2Id FROM SP WHERE SPId = ?",
                 {saved.head.key})
            .ToString(),
        "2.0/20.0/0.0/0.0/0.0/3/" + std::to_string(purAct));
    db::Recordset rs;
    rs.Open(Ctx().cnTrn,
            "SELECT PrdExt5, DRemark, SPDetExt, Add1Rate, ExPUnit FROM SPDet WHERE SPId = ? ORDER BY SrNo",
            {saved.head.key});
    // PrdExt5 holds the tax type followed by one more digit, here 0. Type 1 is stored as "10" and
    // type 11 as "110", so the type has to be read with LineTaxType and not by taking the first
    // digit.
    const char* codes[] = {"10", "110"};
    for (const char* code : codes) {
        ASSERT_FALSE(rs.Eof());
        EXPECT_EQ(rs[0].ToString(), code);
        EXPECT_EQ(LineTaxType(rs[0].ToString(), TaxCodeKind::TypeAndMark),
                  std::string(code) == "10" ? 1 : 11);
        // The two text columns are stored as a single blank, not as an empty string, and Add1Rate
        // as 1.
        EXPECT_EQ(rs[1].ToString(), " ");
        EXPECT_EQ(rs[2].ToString(), " ");
        EXPECT_EQ(rs[3].ToDouble(), 1);
        rs.MoveNext();
    }
    // Two lines of one product: one register row with their sums.
    EXPECT_EQ(
        co.value(kTrn,
                 "SELECT count(*) || '/' || sum(ExQty) || '/' || sum(AssVal) || '/' || sum(ExAmt) || '/' || "
                 "sum(ETAmt) FROM Ex1 WHERE ExTrnId = ?",
                 {saved.head.key})
            .ToString(),
        "1/15.0/916.7/105.0/2.0");

    // Ext1 keeps what others wrote after the bill type.
    co.exec(kTrn, "UPDATE SP SET Ext1 = '3XY' WHERE SPId = ?", {saved.head.key});
    PurDoc edit = saved;
    // The direct UPDATE above changed the row after saved was returned, so the stamp is read again
    // for the edit to start from the row's present state.
    edit.stamp = PurStamp(Ctx().cnTrn, saved.head.key);  // as loaded after that write
    edit.billType = 1;
    Save(edit);
    // Only the first character changes, from 3 to 1; the "XY" behind it survives the save.
    EXPECT_EQ(co.value(kTrn, "SELECT Ext1 FROM SP WHERE SPId = ?", {saved.head.key}).ToString(), "1XY");
}

TEST_F(PurSave, TheExciseRowStatesTheValueDutyWasChargedOn) {
    // Two lines of one product: 10 at 100 less 10 % (duty on 900, amount
    // 1090.25 with cesses and tax) and 1 at 50 (duty on 45 after its discount).
    PurDoc d = Doc("P", 1);
    PurLine first = Line(1, product, 10, 100), second = Line(2, product, 1, 50);
    // Line put the gross 1000 here; 900 is what remains after the 10 % discount, and duty of 144
    // is 16 % of that.
    PurLineColumns().SetText(first, col::kAssVal, "900.00");
    PurLineColumns().SetText(first, col::kDuty, "144.00");
    PurLineColumns().SetText(first, col::kAmount, "1090.25");
    PurLineColumns().SetText(second, col::kAssVal, "45.00");
    d.lines = {first, second};
    d.net = 1135.25;
    const PurDoc saved = Save(d);
    // 900 + 45 = 945. Quantity times rate would give 1000 + 50 = 1050, and the line amounts would
    // be higher too, so the figure can only come from kAssVal.
    EXPECT_DOUBLE_EQ(co.value(kTrn, "SELECT AssVal FROM Ex1 WHERE ExTrnId = ?", {saved.head.key}).ToDouble(),
                     945);
}

TEST_F(PurSave, TakenNumberMovesOnAndNoStockWritesNoMovement) {
    Save(Posted());
    PurDoc second = Posted();
    // Blanks and case do not make a different prefix: " a " counts as "A", where number 1 is
    // already taken, so the save moves on to 2.
    second.head.docPref = " a ";
    second.dontUpdateStock = true;
    const PurDoc saved = Save(second);
    EXPECT_EQ(saved.head.docNo, 2);
    EXPECT_EQ(second.head.docNo, 1) << "the typed invoice stays as it was";
    EXPECT_EQ(saved.keys.sf1Id, 0);
    // The one movement belongs to the first invoice.
    EXPECT_EQ(Count("SELECT count(*) FROM SF1"), 1);
    // The cross-reference row for the stock side is written even without a movement and then holds
    // 0 in place of its key.
    EXPECT_EQ(Count("SELECT count(*) FROM MdlsDefM WHERE MdlFrTrnId = ? AND EngnId = 2 AND EngnFrTrnId = 0",
                    {saved.head.key}),
              1);

    // Unticked on an edit: the movement comes back under a new key.
    PurDoc edit = saved;
    edit.dontUpdateStock = false;
    const PurDoc moved = Save(edit);
    EXPECT_GT(moved.keys.sf1Id, 0);
    EXPECT_EQ(Count("SELECT count(*) FROM SF2 WHERE SF1Id = ?", {moved.keys.sf1Id}), 1);
}

TEST_F(PurSave, TdsJournalIsWrittenKeepsItsNumberAndIsDeleted) {
    PurDoc d = Posted();
    // Pairs of rate and value, the second pair left blank. 2 % of 1000 is 20.00, then 2 % and 1 %
    // of that 20 are 0.40 and 0.20, which makes the 20.60 expected in the journal below.
    d.tds = {"2", "20.00", "", "", "2", "0.40", "1", "0.20"};
    PurDoc saved = Save(d);
    const long jv = saved.keys.tdsFile1Id;
    ASSERT_GT(jv, 0);
    db::Recordset rs;
    rs.Open(Ctx().cnTrn,
            "SELECT DocPref, DocNo, DocId, ActId, ActEffect, DocAmt, DocTime FROM File1 WHERE File1Id = ?",
            {jv});
    EXPECT_EQ(rs[0].ToString(), "Auto");
    EXPECT_EQ(rs[2].ToString(), "69");
    // The journal runs against the invoice voucher: the supplier is debited in the header, and a
    // single line credits kTdsAccount.
    EXPECT_EQ(rs[3].ToLong(), supplier);
    EXPECT_EQ(rs[4].ToString(), "1");
    EXPECT_NEAR(rs[5].ToDouble(), 20.60, 0.001);
    EXPECT_TRUE(rs[6].ToString().find(':') != std::string::npos);
    const long firstNo = static_cast<long>(rs[1].ToLong());
    const auto lines = Lines(jv);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].actId, kTdsAccount);
    EXPECT_EQ(lines[0].effect, "2");
    // This System row ties the invoice to its journal: ScrId is the invoice key, DstId the
    // journal's File1Id.
    EXPECT_EQ(
        Count("SELECT count(*) FROM System WHERE SystemId = ? AND ScrId = ? AND DstId = ? AND DstDocId = 69",
              {saved.keys.tdsSystemId, saved.head.key, jv}),
        1);
    EXPECT_EQ(
        Count("SELECT count(*) FROM SP1 WHERE SPId = ? AND F1Val = 20 AND F2Val = 0.4", {saved.head.key}), 1);

    saved = Save(saved);
    EXPECT_EQ(saved.keys.tdsFile1Id, jv);
    EXPECT_EQ(co.value(kTrn, "SELECT DocNo FROM File1 WHERE File1Id = ?", {jv}).ToLong(), firstNo)
        << "an edit keeps the journal's number";

    // Clearing the TDS fields on an edit must remove the journal's header, its line and the link
    // together; the key in the returned document goes back to 0.
    saved.tds = {};
    saved = Save(saved);
    EXPECT_EQ(saved.keys.tdsFile1Id, 0);
    EXPECT_EQ(Count("SELECT count(*) FROM File1 WHERE File1Id = ?", {jv}), 0);
    EXPECT_EQ(Count("SELECT count(*) FROM File2 WHERE File1Id = ?", {jv}), 0);
    EXPECT_EQ(Count("SELECT count(*) FROM System"), 0);
}

TEST_F(PurSave, FailureAfterTheVoucherLeavesNoRowAndGivesTheKeysBack) {
    // Puts the last key given out for each table into one string. The ordering makes two snapshots
    // comparable with a plain string compare.
    const auto marks = [&] {
        return co
            .value(kTrn,
                   "SELECT group_concat(TblName || LastId) FROM (SELECT * FROM KeyMarks ORDER BY TblName)")
            .ToString();
    };
    PurDoc d = Posted();
    d.tds = {"2", "20.00", "", "", "", "", "", ""};
    const std::string before = marks();
    // RAISE(ABORT) undoes just the failing statement and leaves earlier changes of the transaction
    // in place. The empty tables below therefore depend on the save rolling back the whole
    // transaction.
    co.exec(kTrn,
            "CREATE TRIGGER fail_xref BEFORE INSERT ON MdlsDefM BEGIN SELECT RAISE(ABORT, 'disk'); END");
    EXPECT_ANY_THROW(Save(d));
    for (const char* table : {"SP", "SP1", "SPDet", "SF1", "SF2", "Ex1", "File1", "File2", "System", "AgA1"})
        EXPECT_EQ(Count(std::string("SELECT count(*) FROM ") + table), 0) << table;
    EXPECT_EQ(marks(), before);

    co.exec(kTrn, "DROP TRIGGER fail_xref");
    // Save left d as it was, so the same document can be saved again once the trigger is gone. The
    // two rows counted next are one invoice's full set of cross-references.
    const PurDoc saved = Save(d);
    EXPECT_EQ(Count("SELECT count(*) FROM MdlsDefM WHERE MdlFrTrnId = ?", {saved.head.key}), 2);
}

// A net the window never gives is refused with its message, and nothing is
// written: below nothing it would post the ledger lines and no open item.
TEST_F(PurSave, ANetOfNothingOrBelowIsRefused) {
    // 0.001 is above zero but comes to 0.00 at two decimals, so it has to be refused like zero
    // itself.
    for (const double net : {-100.0, 0.0, 0.001}) {
        PurDoc d = Posted();
        d.net = net;
        try {
            Save(d);
            ADD_FAILURE() << net << ": saved";
        } catch (const document::Refused& e) {
            EXPECT_EQ(e.refusal().text, "The net value is zero.") << net;
            EXPECT_EQ(e.refusal().field, "Fg") << net;
        }
    }
    EXPECT_EQ(Count("SELECT count(*) FROM SP") + Count("SELECT count(*) FROM File1"), 0);
}

TEST_F(PurSave, EditedInvoiceDeletedMeanwhileIsRefused) {
    PurDoc saved = Save(Posted());
    // saved still carries the key of the row removed here. The save must report this and not
    // quietly insert the invoice as a new one.
    co.exec(kTrn, "DELETE FROM SP");
    EXPECT_THROW(Save(saved), document::DocumentGone);
}

TEST_F(PurSave, SupplierItemOpensAndAnEditBelowAPaymentGivesTheExcessBack) {
    auto& c = Ctx();
    PurDoc d = Posted();
    // The plan is listed from the invoice before it is saved. The last argument is 1 for a
    // document that is new and 2, as further down, for one being edited.
    const billwise::Plan bw = billwise::AsListed(c.cnMst, c.cnTrn, PurBillDoc(Scope(), d, supplier), 1);
    PurDoc saved = Save(d, bw);
    // Built again from the saved document, because that one carries the final number and keys by
    // which the item is found.
    const billwise::BwDoc own = PurBillDoc(Scope(), saved, supplier);
    EXPECT_EQ(billwise::ItemAmount(c.cnTrn, billwise::FindOwnItem(c.cnTrn, billwise::KeyOf(own), "2")), 1000);

    // A payment settles 700 of it.
    billwise::BwDoc pay = own;
    // The payment starts as a copy of the invoice's description, which keeps the same supplier.
    // The sides are swapped, and another DocId and prefix give it a key of its own; file1Id is 0
    // because no voucher is written for it.
    pay.ownSide = "1";
    pay.itemSide = "2";
    pay.docId = 68;
    pay.docPref = "P";
    pay.file1Id = 0;
    pay.amount = 700;
    {
        // Listing pairs the 700 with the supplier's open item, and SaveAdjustment stores it. The
        // block closes this transaction before the next Save works on the same connection.
        const billwise::AdjResult r = billwise::ListAdjustment(c.cnMst, c.cnTrn, pay, 1);
        db::Transaction t(c.cnTrn);
        billwise::SaveAdjustment(c.cnMst, c.cnTrn, pay, r);
        t.Commit();
    }

    // Lowered to 500: the decision the window takes, then the save.
    PurDoc edit = saved;
    // 509.70 - 10 + 0.30 = 500, which is 200 less than the payment already settled.
    PurLineColumns().SetText(edit.lines[0], col::kAmount, "509.70");
    edit.net = 500;
    const billwise::Listing l =
        billwise::ListAdjustment(c.cnMst, c.cnTrn, PurBillDoc(Scope(), edit, supplier), 2);
    ASSERT_TRUE(billwise::NeedsGiveBack(l));
    billwise::Plan giveBack;
    billwise::AddAdjust(giveBack, PurBillDoc(Scope(), edit, supplier), 2);
    // Marks the plan's single entry as the decision to give the excess back to the payment.
    giveBack[0].negative = true;
    Save(edit, giveBack);
    std::vector<double> adjusted;
    for (const auto& a : billwise::DocAdjustments(c.cnTrn, billwise::KeyOf(pay), "1"))
        adjusted.push_back(a.adjAmt);
    // Of the 700 paid, 500 stay set against the invoice. The other 200 become the payment's own
    // open item, checked next.
    EXPECT_EQ(adjusted, std::vector<double>{500});
    EXPECT_EQ(billwise::ItemAmount(c.cnTrn, billwise::FindOwnItem(c.cnTrn, billwise::KeyOf(pay), "1")), 200);
}

TEST_F(PurSave, TwoDesksNumberFiftyInvoicesWithoutLoss) {
    std::vector<pid_t> children;
    for (int desk = 0; desk < 2; ++desk) {
        // The child inherits the fixture with its open connections. SQLite connections must not be
        // used across a fork, so the child opens its own below and calls SavePurInv directly,
        // because Save would use those of the context.
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            int code = 0;
            try {
                db::Connection mst, trn, set;
                mst.Open(co.path(kMst));
                trn.Open(co.path(kTrn));
                set.Open(co.path(kSet));
                // The desks write to one database file at the same time. The timeout lets one wait
                // up to 20 seconds for the other's lock instead of failing at once.
                trn.SetBusyTimeout(20000);
                for (int i = 0; i < 25; ++i) {
                    // Both desks type the same number: the save moves it on.
                    SavePurInv({trn, mst, set, mst, 0}, Scope(), Posted(), {});
                }
            } catch (...) {
                code = 1;
            }
            // Leaves without running destructors or the rest of GoogleTest, so the child neither
            // tears down the company the parent still uses nor reports results. A failure reaches
            // the parent through the exit code alone.
            _exit(code);
        }
        children.push_back(pid);
    }
    for (pid_t pid : children) {
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    // Fifty different numbers between 1 and 50 mean no gap and no duplicate; the next count shows
    // that no further invoice exists outside that range.
    EXPECT_EQ(Count("SELECT count(DISTINCT DocNo) FROM SP WHERE DocPref = 'A' AND DocNo BETWEEN 1 AND 50"),
              50);
    EXPECT_EQ(Count("SELECT count(*) FROM SP"), 50);
    EXPECT_EQ(
        Count("SELECT count(*) FROM SP WHERE (SELECT count(*) FROM SPDet WHERE SPDet.SPId = SP.SPId) = 1"),
        50);
    EXPECT_EQ(Count("SELECT count(*) FROM SF1 JOIN SF2 USING (SF1Id)"), 50);
    EXPECT_EQ(Count("SELECT count(*) FROM Ex1"), 50);
    // Two cross-reference rows for each of the 50 invoices.
    EXPECT_EQ(Count("SELECT count(*) FROM MdlsDefM"), 100);
    db::Recordset rs;
    rs.Open(Ctx().cnTrn, "SELECT File1Id FROM File1", {});
    int vouchers = 0;
    for (; !rs.Eof(); rs.MoveNext(), ++vouchers) EXPECT_EQ(Imbalance(static_cast<long>(rs[0].ToLong())), 0);
    EXPECT_EQ(vouchers, 50);
}

}  // namespace

// ---- loading back, deleting, link rows ------------------------------------------

TEST_F(PurSave, LoadedBackAsSavedWithTheFooterDiscountFromTheVoucher) {
    // The footer discount is read back from its voucher line, and that line exists only when a
    // discount ledger is defined.
    DefineAll();
    PurDoc d = Posted();
    d.tds.rate = "2";
    d.tds.val = "20";
    // Product id -1 marks a line that stands for no product. It comes back with the name "As per
    // DC detail" and an empty code.
    PurLine dc = Line(2, -1, 1, 5);
    PurLineColumns().SetText(dc, col::kAmount, "5");
    d.lines.push_back(dc);
    const PurDoc saved = Save(d);
    auto& c = Ctx();

    // Looking up a number ignores blanks and case in the prefix, as the numbering on save does; a
    // number that does not exist gives 0.
    EXPECT_EQ(document::FindDoc(c.cnTrn, document::SPDocs(1, c.intOldId, kPurInvoice), " a ", 1),
              saved.head.key);
    EXPECT_EQ(document::FindDoc(c.cnTrn, document::SPDocs(1, c.intOldId, kPurInvoice), "A", 2), 0);
    const auto loaded = LoadPurInv(c.cnTrn, c.cnMst, saved.head.key);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->doc.keys, saved.keys);
    EXPECT_NEAR(loaded->doc.discVal, 10, 0.001);
    EXPECT_EQ(loaded->box[box::kDiscVal], "10.00");
    EXPECT_EQ(loaded->doc.tds.val, "20");
    EXPECT_EQ(loaded->partyName, "STEEL SUPPLIERS");
    ASSERT_EQ(loaded->doc.lines.size(), 2u);
    const PurLine& l = loaded->doc.lines[0];
    EXPECT_EQ(PurLineColumns().Text(l, col::kPrdName), "Steel Tubes");
    EXPECT_EQ(PurLineColumns().Text(l, col::kDuty), "100.00");
    EXPECT_EQ(PurLineColumns().Text(l, col::kTaxType), "VAT");
    EXPECT_EQ(PurLineColumns().Text(l, col::kAmount), "1009.70");
    EXPECT_EQ(PurLineColumns().Text(l, col::kLnkNew1), "0");
    EXPECT_EQ(PurLineColumns().Text(loaded->doc.lines[1], col::kPrdName), "As per DC detail");
    EXPECT_EQ(PurLineColumns().Text(loaded->doc.lines[1], col::kPrdCode), "");

    // Re-saved as loaded, the discount line keeps what the first save booked.
    PurDoc again = loaded->doc;
    again.discVal = loaded->doc.discVal;
    again.net = 1000;
    Save(again);
    // Loading and saving unchanged must not alter the booked discount, or it would drift with each
    // edit.
    EXPECT_NEAR(Tagged(Lines(saved.keys.file1Id), "6")->amt, 10, 0.001);

    // An invoice without lines is no invoice.
    co.exec(kTrn, "DELETE FROM SPDet");
    // Both ways in agree: the lookup gives 0 and the load gives nothing once the detail rows are
    // gone, even though the SP row is still there.
    EXPECT_EQ(document::FindDoc(c.cnTrn, document::SPDocs(1, c.intOldId, kPurInvoice), "A", 1), 0);
    EXPECT_FALSE(LoadPurInv(c.cnTrn, c.cnMst, saved.head.key));
}

// VAT or C.S.T. at 0 % comes back as chosen; an invoice saved before the
// choice was kept tells it by its CST figures.
TEST_F(PurSave, TheTaxOptionComesBackAsChosen) {
    auto& c = Ctx();
    long no = 0;
    // The two rounds differ just in the option. No tax amount is given, so the choice cannot be
    // told from the figures, and it comes back right only because it is stored.
    for (const bool cst : {false, true}) {
        PurDoc d = Doc("A", ++no);
        d.lines.push_back(Line(1, product, 10, 100));
        PurLineColumns().SetText(d.lines.back(), col::kAmount, "1000");
        d.net = 1000;
        d.cst = cst;
        const PurDoc saved = Save(d);
        EXPECT_EQ(LoadPurInv(c.cnTrn, c.cnMst, saved.head.key)->cst, cst) << cst;
        // TaxOption 0 stands for a row without a stored choice. The load then falls back on the
        // C.S.T. figures; there are none here, so even the invoice saved with cst true comes back
        // as false.
        co.exec(kTrn, "UPDATE SP SET TaxOption = 0 WHERE SPId = ?", {saved.head.key});
        EXPECT_FALSE(LoadPurInv(c.cnTrn, c.cnMst, saved.head.key)->cst) << "saved before, " << cst;
    }
}

TEST_F(PurSave, DeleteTakesEverythingAndHandsThePaymentBack) {
    auto& c = Ctx();
    PurDoc d = Posted();
    // Gives the invoice a TDS journal as well, so that the delete has a second voucher and a
    // System row to remove.
    d.tds.val = "20";
    const billwise::Plan bw = billwise::AsListed(c.cnMst, c.cnTrn, PurBillDoc(Scope(), d, supplier), 1);
    const PurDoc saved = Save(d, bw);
    billwise::BwDoc pay = PurBillDoc(Scope(), saved, supplier);
    pay.ownSide = "1";
    pay.itemSide = "2";
    pay.docId = 68;
    pay.docPref = "P";
    pay.file1Id = 0;
    pay.amount = 400;
    {
        const billwise::AdjResult r = billwise::ListAdjustment(c.cnMst, c.cnTrn, pay, 1);
        db::Transaction t(c.cnTrn);
        billwise::SaveAdjustment(c.cnMst, c.cnTrn, pay, r);
        t.Commit();
    }
    // The 400 fit wholly into the invoice's 1000, so the payment has no open item of its own at
    // this point and the lookup gives 0.
    ASSERT_EQ(billwise::FindOwnItem(c.cnTrn, billwise::KeyOf(pay), "1"), 0) << "wholly used";

    DeletePurInv(c.cnTrn, c.cnMst, Scope(), saved.head.key);
    for (const char* table : {"SP", "SPDet", "SF1", "SF2", "File2", "MdlsDefM", "Ex1", "SP1", "System"})
        EXPECT_EQ(Count(std::string("SELECT count(*) FROM ") + table), 0) << table;
    EXPECT_EQ(Count("SELECT count(*) FROM File1 WHERE File1Id IN (?, ?)",
                    {saved.keys.file1Id, saved.keys.tdsFile1Id}),
              0);
    // Restricted to DocId 170, because the payment's own rows must outlive the invoice.
    EXPECT_EQ(Count("SELECT count(*) FROM AgA1 WHERE DocId = 170"), 0);
    // With the invoice gone nothing is settled any more, and the full 400 are open again under the
    // payment.
    EXPECT_EQ(billwise::ItemAmount(c.cnTrn, billwise::FindOwnItem(c.cnTrn, billwise::KeyOf(pay), "1")), 400);
}

TEST_F(PurSave, FailedDeleteLeavesTheInvoice) {
    auto& c = Ctx();
    const PurDoc saved = Save(Posted());
    // The trigger fires for a row being deleted, so the invoice needs its Ex1 row for the failure
    // to happen. The voucher and the SP row must then both still be there.
    co.exec(kTrn, "CREATE TRIGGER no_ex1 BEFORE DELETE ON Ex1 BEGIN SELECT RAISE(ABORT, 'refused'); END");
    EXPECT_THROW(DeletePurInv(c.cnTrn, c.cnMst, Scope(), saved.head.key), std::exception);
    EXPECT_EQ(Count("SELECT count(*) FROM SP"), 1);
    EXPECT_EQ(Count("SELECT count(*) FROM File1 WHERE File1Id = ?", {saved.keys.file1Id}), 1);
}

class PurLinkRows : public PurSave {
protected:
    // States that a document of kind nextKind can be drawn from one of kind baseKind. With
    // baseKind 170 the purchase invoice is the base that gets offered.
    void Definition(long id, int baseKind, int nextKind) {
        co.exec(
            kMst,
            "INSERT INTO AgQDef (AgQDefId, NewId, DocType1, DocId1, DocType2, DocId2) VALUES (?, 1, '1', ?, "
            "'1', ?)",
            {id, baseKind, nextKind});
    }
    // An offer of a base document of class 2 with one line of the product.
    long Offer(long id, long trnId) {
        // trnId serves as both the source's key and its number, and definition 9 is the one the
        // drawing tests put into agQDefId. Reusing id for the line row is possible because an
        // offer has a single line.
        co.exec(
            kTrn,
            "INSERT INTO LnkNew1 (LnkNew1Id, NewId, OldId, AgQDefId, DocType, TrnId, DocId, DocPref, DocNo, "
            "ActId) VALUES (?, 1, ?, 9, '2', ?, 153, 'PO', ?, ?)",
            {id, Ctx().intOldId, trnId, trnId, supplier});
        co.exec(
            kTrn,
            "INSERT INTO LnkNew2 (LnkNew2Id, LnkNew1Id, SrNo, PrdId, Qty, Rate) VALUES (?, ?, 1, ?, 10, 5)",
            {id, id, product});
        return id;
    }
    // Quantities 1, 2 and 3 at a rate of 10 give 10 + 20 + 30 = 60.
    PurDoc ThreeLines() const {
        PurDoc d = Doc("L", 1);
        for (int i = 1; i <= 3; ++i) d.lines.push_back(Line(i, product, i, 10));
        d.net = 60;
        return d;
    }
};

TEST_F(PurLinkRows, OfferedUnderEveryDefinitionAndReplacedOnResave) {
    PurDoc d = ThreeLines();
    Save(d);
    EXPECT_EQ(Count("SELECT count(*) FROM LnkNew1"), 0) << "no definition based on the invoice";
    // Clearing both tables frees number 1, so d can be saved as a new invoice once the definitions
    // exist.
    co.exec(kTrn, "DELETE FROM SP");
    co.exec(kTrn, "DELETE FROM SPDet");
    Definition(1, 170, 165);
    Definition(2, 170, 171);
    const PurDoc saved = Save(d);
    EXPECT_EQ(Count("SELECT count(*) FROM LnkNew1 WHERE TrnId = ? AND DocType = '1' AND DocId = 170",
                    {saved.head.key}),
              2);
    // Two definitions with three lines each give 6 rows; after the edit drops one line, 2 times 2
    // leaves 4.
    EXPECT_EQ(Count("SELECT count(*) FROM LnkNew2"), 6);
    EXPECT_EQ(co.value(kTrn,
                       "SELECT group_concat(SrNo) FROM LnkNew2 WHERE LnkNew1Id = (SELECT min(LnkNew1Id) "
                       "FROM LnkNew1)")
                  .ToString(),
              "1,2,3");
    const auto keys = co.value(kTrn, "SELECT group_concat(LnkNew1Id) FROM LnkNew1").ToString();
    PurDoc edit = saved;
    edit.lines.pop_back();
    Save(edit);
    // The offer headers must keep their keys on an edit, since drawn documents refer to them by
    // LnkNew1Id; the line rows follow the new content.
    EXPECT_EQ(co.value(kTrn, "SELECT group_concat(LnkNew1Id) FROM LnkNew1").ToString(), keys);
    EXPECT_EQ(Count("SELECT count(*) FROM LnkNew2"), 4);
}

TEST_F(PurLinkRows, DrawnRowsOnePerSourceInOrderOfFirstUse) {
    const long a = Offer(501, 1), b = Offer(502, 2);
    PurDoc d = ThreeLines();
    // Status "2" together with agQDefId marks the invoice as drawn from other documents; the
    // definition must be the one the offers carry.
    d.head.status = "2";
    d.agQDefId = 9;
    const long sources[] = {a, b, a};
    for (std::size_t i = 0; i < 3; ++i)
        PurLineColumns().SetText(d.lines[i], col::kLnkNew1, std::to_string(sources[i]));
    const PurDoc saved = Save(d);
    EXPECT_EQ(Count("SELECT count(*) FROM LnkTrn1 WHERE TrnId = ? AND AgQDefId = 9", {saved.head.key}), 1);
    EXPECT_EQ(Count("SELECT count(*) FROM LnkTrn2"), 2);
    EXPECT_EQ(Count("SELECT count(*) FROM LnkTrn3"), 3);
    EXPECT_EQ(
        co.value(kTrn, "SELECT t2.TrnId FROM LnkTrn3 t3 JOIN LnkTrn2 t2 USING (LnkTrn2Id) WHERE t3.SrNo = 3")
            .ToLong(),
        1);

    // Deleted, the invoice takes its drawn rows with it.
    auto& c = Ctx();
    DeletePurInv(c.cnTrn, c.cnMst, Scope(), saved.head.key);
    for (const char* table : {"LnkTrn1", "LnkTrn2", "LnkTrn3"})
        EXPECT_EQ(Count(std::string("SELECT count(*) FROM ") + table), 0) << table;
}

TEST_F(PurLinkRows, VanishedSourceStopsTheSave) {
    PurDoc d = ThreeLines();
    d.head.status = "2";
    d.agQDefId = 9;
    // No offer has the key 777, as if the source had been withdrawn between choosing it and
    // saving. The empty tables below show that the refusal leaves no part of the invoice behind.
    for (PurLine& l : d.lines) PurLineColumns().SetText(l, col::kLnkNew1, "777");
    EXPECT_THROW(Save(d), links::LinkSourceGone);
    EXPECT_EQ(Count("SELECT count(*) FROM SP"), 0);
    EXPECT_EQ(Count("SELECT count(*) FROM LnkTrn1"), 0);
}

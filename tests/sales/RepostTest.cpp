// Reposting saved invoices by the definitions now in force: component lines
// come and go with the definition, the voucher always balances its header,
// a second run changes nothing, and an invoice without a voucher is named
// and left alone.
#include <cmath>
#include <cstdio>

#include "sales/BillSave.h"
#include "sales/FrmSplitAmtUtil.h"
#include "sales/Repost.h"
#include "sales/frmActSetKest.h"
#include "tests/sales/InSales.h"

using namespace sales;
using namespace sales::col;

// Fixture that saves sales invoices through the real save, or lays down purchase invoices as raw
// rows, then reposts and reads the voucher back. ActEffect "1" and "2" are the two sides of a
// voucher; amounts are stored positive and the side gives the direction.
class Repost : public InSales {
protected:
    // A fixed day in place of the clock, so the runs do not depend on when they are made.
    document::DocScope Scope() const {
        return {.newId = 1, .oldId = Ctx().intOldId, .locId = 0, .userId = -1, .today = Day(2024, 4, 12)};
    }

    // The bill goes in by const reference and the saved one comes back with its keys filled. The
    // voucher is found through keys.file1Id of the returned bill, not of the one passed in.
    SalesBill Save(const SalesBill& b) {
        auto& c = Ctx();
        return SaveBill({c.cnTrn, c.cnMst, c.cnSet, c.cnWork, 1}, Scope(), b, {});
    }

    // Reposts all that is in the year file, so a test with several invoices sees them handled in
    // one pass. A failure is reported here; the names of the invoices passed over go back to the
    // test.
    std::vector<std::string> Run() {
        auto& c = Ctx();
        const RepostRun run = RepostAll({c.cnTrn, c.cnMst, c.cnSet, c.cnWork}, Scope());
        EXPECT_FALSE(run.failure);
        return run.skipped;
    }

    // A definition of the kind from the day with one component's ledger.
    void Define(long id, const kv::Date& from, int valType, const std::string& sTaxType, long act,
                int docId = kSalesInvoice) {
        // The head row is written once for an id. Another call with the same id adds one more
        // component under it, and its date and document kind are then ignored.
        if (co.count(kSet, "SELECT count(*) FROM TaxSet1 WHERE TaxSet1Id = ?", {id}) == 0)
            co.exec(kSet,
                    "INSERT INTO TaxSet1 (TaxSet1Id, NewId, OldId, TaxDt, DocId) VALUES (?, 1, ?, ?, ?)",
                    {id, Ctx().intOldId, from.ToIso(), docId});
        // The key is one above the highest in use; ifnull makes it 1 in an empty table.
        co.exec(kSet,
                "INSERT INTO TaxSet2 (TaxSet2Id, TaxSet1Id, ValType, STaxType, ValActId) VALUES ((SELECT "
                "ifnull(max(TaxSet2Id), 0) + 1 FROM TaxSet2), ?, ?, ?, ?)",
                {id, valType, sTaxType, act});
    }

    // Goods of 999.60 with VAT of 124.95 on them and a footer VAT value,
    // rounded by roundOff.
    SalesBill VatBill(long docNo, double roundOff, double footerVat = 0) {
        // Tax code "1" is the STaxType the definitions name. roundOff carries its own sign: 0.45
        // makes the net 1125.00. A footer VAT of 20 raises that to 1145.00 without any line to
        // account for it.
        SalesBill b = Bill(kSalesInvoice, "INV", docNo);
        SalesLine l = Line(1, product, 1, 999.60);
        l.taxCode = "1";
        l.taxVal = 124.95;
        l.amount = 1124.55;
        b.lines.push_back(l);
        b.gross = 1124.55;
        b.sTaxVal = footerVat;
        b.roundOff = roundOff;
        b.net = 1124.55 + footerVat + roundOff;
        return b;
    }

    // A purchase invoice as its save leaves it, keyed id throughout: lines of
    // {PrdExt5, goods, line discount, tax}, the voucher crediting the party
    // with the net and debiting the main amount to purAct, and extra lines
    // {account, effect, amount, tag}.
    struct PLine {
        std::string prdExt5;
        double goods, disc, tax;
    };
    struct VLine {
        long actId;
        std::string effect;
        double amt;
        std::string tag;
    };
    long Purchase(long id, long purAct, const std::vector<PLine>& lines, double roundOff, double net,
                  const std::vector<VLine>& extra = {}) {
        // The same id is the invoice's key, its number and the voucher's key, so the returned
        // value serves to find either.
        co.exec(
            kTrn,
            "INSERT INTO SP (SPId, DocPref, DocNo, NewID, OldId, DocId, DocDate, Act1Id, Act2Id, RoundUp) "
            "VALUES (?, 'PUR', ?, 1, ?, 170, '2024-04-10', ?, ?, ?)",
            {id, id, Ctx().intOldId, party, purAct, roundOff});
        // sr is raised in the first value and read again in the third; a braced list is evaluated
        // from left to right, so both give the same number. Id 1 gets the line keys 11, 12 and so
        // on, which stay distinct between invoices for up to ten lines each.
        int sr = 0;
        for (const PLine& l : lines)
            co.exec(kTrn,
                    "INSERT INTO SPDet (SPDetId, SPId, SrNo, PrdId, Qty, Rate, Disc1Val, STax1Val, PrdExt5) "
                    "VALUES (?, ?, ?, ?, 1, ?, ?, ?, ?)",
                    {id * 10 + ++sr, id, sr, product, l.goods, l.disc, l.tax, l.prdExt5});
        co.exec(
            kTrn,
            "INSERT INTO File1 (File1Id, DocId, NewId, OldId, ActId, ActEffect, DocAmt) VALUES (?, '170', 1, "
            "?, ?, '2', ?)",
            {id, Ctx().intOldId, party, net});
        // The main amount is what makes the voucher balance: extra lines on side 1 lower it, those
        // on side 2 raise it. A net of 985 with 15 on side 2 gives 985 + 15 = 1000.
        double main = net;
        for (const VLine& v : extra) main += v.effect == "1" ? -v.amt : v.amt;
        std::vector<VLine> all{{purAct, "1", main, ""}};
        all.insert(all.end(), extra.begin(), extra.end());
        for (const VLine& v : all)
            co.exec(kTrn,
                    "INSERT INTO File2 (File2Id, File1Id, ActId, ActEffect, Amt, ChqNo) VALUES ((SELECT "
                    "ifnull(max(File2Id), 0) + 1 FROM File2), ?, ?, ?, ?, ?)",
                    {id, v.actId, v.effect, v.amt, v.tag});
        // Ties the invoice to its voucher under EngnId 1. An invoice without this row counts as
        // having no voucher and is passed over.
        co.exec(kTrn,
                "INSERT INTO MdlsDefM (MdlDefMId, MdlId, MdlFrTrnId, EngnId, EngnFrTrnId) VALUES (?, 19, ?, "
                "1, ?)",
                {id, id, id});
        return id;
    }

    static std::string Paise(double amount) {
        char text[32];
        std::snprintf(text, sizeof text, "%.2f", amount);
        return text;
    }

    // The voucher's lines in key order: key, account, effect, amount, tag.
    std::string Dump(long file1Id) {
        // The line's key is part of the text on purpose: a line deleted and written again under a
        // new key shows up as a change even with equal amounts. An empty tag leaves a space at the
        // end of its line.
        db::Recordset rs;
        rs.Open(Ctx().cnTrn,
                "SELECT File2Id, ActId, ActEffect, Amt, ChqNo FROM File2 WHERE File1Id = ? ORDER BY File2Id",
                {file1Id});
        std::string out;
        for (; !rs.Eof(); rs.MoveNext())
            out += (out.empty() ? "" : "; ") + rs[0].ToString() + " " + rs[1].ToString() + " " +
                   rs[2].ToString() + " " + Paise(rs[3].ToDouble()) + " " + rs[4].ToString();
        return out;
    }

    // Reads a single value, so it suits accounts that have one line in the voucher.
    double Amount(long file1Id, long actId) {
        return co.value(kTrn, "SELECT Amt FROM File2 WHERE File1Id = ? AND ActId = ?", {file1Id, actId})
            .ToDouble();
    }

    // The header's side less every line's other side, to the paise.
    double Imbalance(long file1Id) {
        db::Recordset rs;
        rs.Open(Ctx().cnTrn, "SELECT ActEffect, DocAmt FROM File1 WHERE File1Id = ?", {file1Id});
        // Side and amount are copied out before the same recordset is opened again for the lines.
        const std::string side = rs[0].ToString();
        double sum = rs[1].ToDouble();
        rs.Open(Ctx().cnTrn, "SELECT ActEffect, Amt FROM File2 WHERE File1Id = ?", {file1Id});
        // A line on the header's side adds and one on the other side takes away. A header of
        // 1125.00 against lines of 999.60, 124.95 and 0.45 leaves 0.
        for (; !rs.Eof(); rs.MoveNext())
            sum += rs[0].ToString() == side ? rs[1].ToDouble() : -rs[1].ToDouble();
        // Without the rounding, remainders of binary fractions would spoil the exact comparison
        // with 0.
        return std::round(sum * 100) / 100;
    }
};

TEST_F(Repost, ALaterDefinitionMovesVatToItsAccountAndASecondRunChangesNothing) {
    const long f1 = Save(VatBill(1, 0.45)).keys.file1Id;
    const std::string before = Dump(f1);  // no definition: sales line and round-off
    // The line's key is remembered to show later that reposting changes the sales line in place
    // and does not write a new one.
    const long salesLine =
        co.value(kTrn, "SELECT File2Id FROM File2 WHERE File1Id = ? AND ActId = 2", {f1}).ToLong();

    const long vatAct = co.addAccount("Output VAT", 10);
    Define(1, Day(2024, 4, 1), 2, "1", vatAct);
    EXPECT_TRUE(Run().empty());
    EXPECT_NE(Dump(f1), before);
    // The sales line held 1124.55 with the VAT inside; the 124.95 has now moved out of it.
    EXPECT_NEAR(Amount(f1, kSalesAccount), 999.60, 0.001);
    EXPECT_EQ(co.value(kTrn, "SELECT File2Id FROM File2 WHERE File1Id = ? AND ActId = 2", {f1}).ToLong(),
              salesLine);
    EXPECT_EQ(
        co.value(kTrn, "SELECT Amt || ' ' || ActEffect || ' ' || ChqNo FROM File2 WHERE ActId = ?", {vatAct})
            .ToString(),
        "124.95 2 7");
    // A positive round-off on a sale stands on side 2, like the VAT, with a tag of its own.
    EXPECT_EQ(co.value(kTrn, "SELECT ActEffect || ' ' || ChqNo FROM File2 WHERE ActId = 26").ToString(),
              "2 17");
    EXPECT_EQ(Imbalance(f1), 0);

    // The dumps hold keys as well as amounts, so lines replaced by equal ones under new keys would
    // fail here too.
    const std::string after = Dump(f1);
    EXPECT_TRUE(Run().empty());
    EXPECT_EQ(Dump(f1), after);
}

TEST_F(Repost, AnInvoiceBeforeEveryDefinitionLosesItsComponentLines) {
    const long vatAct = co.addAccount("Output VAT", 10), discAct = co.addAccount("Discount", 10);
    Define(1, Day(2024, 4, 1), 2, "1", vatAct);
    // The same id again, so this adds the discount to the definition just made.
    Define(1, Day(2024, 4, 1), 1, "", discAct);
    SalesBill b = VatBill(1, -0.35);
    b.lines[0].discVal = 10;  // 999.60 - 10 + 124.95 - 0.35
    b.net = 1114.20;
    const long f1 = Save(b).keys.file1Id;
    // Sales, VAT, discount and round-off. An ASSERT, since the rest is about two of these lines
    // going away.
    ASSERT_EQ(co.count(kTrn, "SELECT count(*) FROM File2 WHERE File1Id = ?", {f1}), 4);
    // The discount has its own line, so the sales line shows the goods before the 10 are taken
    // off.
    EXPECT_NEAR(Amount(f1, kSalesAccount), 999.60, 0.001);

    // Moves the one definition past the invoice, so none is in force on its day.
    co.exec(kSet, "UPDATE TaxSet1 SET TaxDt = '2024-05-01'");
    Run();
    EXPECT_EQ(co.count(kTrn, "SELECT count(*) FROM File2 WHERE File1Id = ? AND ActId IN (?, ?)",
                       {f1, vatAct, discAct}),
              0);
    // VAT and discount are back inside the sales line, which is the net without the round-off:
    // 1114.20 + 0.35 = 1114.55.
    EXPECT_NEAR(Amount(f1, kSalesAccount), 1114.55, 0.001);
    // A negative round-off changes the side and not the sign: 0.35 on side 1.
    EXPECT_EQ(co.value(kTrn, "SELECT ActEffect FROM File2 WHERE ActId = 26").ToString() + " " +
                  Paise(co.value(kTrn, "SELECT Amt FROM File2 WHERE ActId = 26").ToDouble()),
              "1 0.35");
    EXPECT_EQ(Imbalance(f1), 0);
}

TEST_F(Repost, ABillWithAFooterVatValueStillBalances) {
    // The footer VAT is in the net but has no line: it stays in the sales line.
    const long f1 = Save(VatBill(1, 0.45, 20.00)).keys.file1Id;
    // Defined after the save, so it is the reposting that splits off the VAT.
    Define(1, Day(2024, 4, 1), 2, "1", co.addAccount("Output VAT", 10));
    Run();
    // 999.60 + 20.00 = 1019.60; with 124.95 of VAT and 0.45 of round-off that makes up the net of
    // 1145.00.
    EXPECT_NEAR(Amount(f1, kSalesAccount), 1019.60, 0.001);
    EXPECT_EQ(Imbalance(f1), 0);
}

TEST_F(Repost, AnInvoiceWithoutVoucherIsNamedOnceAndLeftAlone) {
    const SalesBill orphan = Save(VatBill(2, 0.45));
    const long noLines = Save(VatBill(3, 0.45)).keys.file1Id;
    const long reposted = Save(VatBill(4, 0.45)).keys.file1Id;
    // Cuts the tie and leaves the voucher's lines in place, so their dump can show that they were
    // not touched.
    co.exec(kTrn, "DELETE FROM MdlsDefM WHERE MdlFrTrnId = ? AND EngnId = 1", {orphan.head.key});
    // This invoice keeps its voucher but has no lines to work amounts from. It too stays as it
    // was, though the box does not name it.
    co.exec(kTrn, "DELETE FROM SPDet WHERE SPId = (SELECT SPId FROM SP WHERE DocNo = 3)");
    const std::string orphanLines = Dump(orphan.keys.file1Id), noLinesBefore = Dump(noLines);
    Define(1, Day(2024, 4, 1), 2, "1", co.addAccount("Output VAT", 10));

    // Comes in by the button on the settings form, which has to bring up the utility as the active
    // form.
    auto& posting = co.open<frmActSetKest>();
    co.user.click(posting.cmdRepost);
    auto* f = dynamic_cast<FrmSplitAmtUtil*>(ui::ActiveForm());
    ASSERT_NE(f, nullptr);
    co.expectMsg("These invoices have no account voucher and were left as they are:\rSales invoice INV 2");
    co.user.click(f->CmdUpdate);

    EXPECT_EQ(Dump(orphan.keys.file1Id), orphanLines);
    EXPECT_EQ(Dump(noLines), noLinesBefore);
    // A missing voucher taken for key 0 would leave stray lines here.
    EXPECT_EQ(co.count(kTrn, "SELECT count(*) FROM File2 WHERE File1Id = 0"), 0);
    // The invoice passed over does not hold up the others: this one is reposted in the same pass.
    EXPECT_NEAR(Amount(reposted, kSalesAccount), 999.60, 0.001);
    EXPECT_EQ(Imbalance(reposted), 0);
}

TEST_F(Repost, AFailureRollsThePassBackAndIsReportedWhateverItSays) {
    const long first = Save(VatBill(1, 0.45)).keys.file1Id;
    const long second = Save(VatBill(2, 0.45)).keys.file1Id;
    Define(1, Day(2024, 4, 1), 2, "1", co.addAccount("Output VAT", 10));
    const std::string firstLines = Dump(first);
    // Makes the database refuse a change to the second voucher. An update is sure to come, as the
    // sales line has to go from 1124.55 to 999.60. The text raised sounds like trouble with the
    // transaction itself and still has to reach the user.
    co.exec(kTrn,
            "CREATE TRIGGER fail_repost BEFORE UPDATE ON File2 WHEN OLD.File1Id = " + std::to_string(second) +
                " BEGIN SELECT RAISE(ABORT, 'No transaction is active.'); END");

    auto& f = co.open<FrmSplitAmtUtil>();
    co.expectMsgContaining("(Saving): No transaction is active.");
    co.user.click(f.CmdUpdate);
    // Whatever the pass had already done to the first invoice is undone as well: one transaction
    // covers them all.
    EXPECT_EQ(Dump(first), firstLines);
    // A level above 0 would mean a transaction left open behind the failed pass.
    EXPECT_EQ(Ctx().cnTrn.TransLevel(), 0);
}

TEST_F(Repost, APurchaseInvoiceMirrorsTheSalesSideOnItsOwnPurchaseAccount) {
    const long purAct = co.addAccount("Purchase Steel", 7), vatAct = co.addAccount("Input VAT", 10);
    // The kind has to be given as 170, which Purchase writes; left out, the definition would be
    // one for sales invoices.
    Define(1, Day(2024, 4, 1), 2, "1", vatAct, 170);
    // VAT on the first line; the second's tax is of type 11 and stays in the main line.
    const long f1 = Purchase(1, purAct, {{"11", 999.75, 0, 50}, {"111", 200, 0, 10}}, 0.25, 1260.00);
    // The type is what follows the first character of PrdExt5, so "11" is type 1 and "111" type
    // 11. The net is 999.75 + 50 + 200 + 10 + 0.25 = 1260.00.
    Run();
    // Main line: 1260.00 - 50.00 - 0.25 = 1209.75, with the second line's tax of 10 still inside.
    // The party is on side 2, so the rest, a positive round-off included, is on side 1. The new
    // lines take keys 2 and 3; the space before the first semicolon is the main line's empty tag.
    EXPECT_EQ(Dump(f1), "1 " + std::to_string(purAct) + " 1 1209.75 ; 2 " + std::to_string(vatAct) +
                            " 1 50.00 7; 3 26 1 0.25 17");
    EXPECT_EQ(Imbalance(f1), 0);
    const std::string after = Dump(f1);
    Run();
    EXPECT_EQ(Dump(f1), after);
}

TEST_F(Repost, APurchaseInvoiceKeepsTheFooterDiscountItsVoucherBooked) {
    const long purAct = co.addAccount("Purchase Steel", 7), discAct = co.addAccount("Discount", 10);
    Define(1, Day(2024, 4, 1), 1, "", discAct, 170);
    // A line discount of 5 and a footer discount of 10 that the invoice stores as 0.
    const long f1 = Purchase(1, purAct, {{"10", 1000, 5, 0}}, 0, 985.00, {{discAct, "2", 15, "6"}});
    // The goods of 1000 less 15 give the net of 985. The invoice's lines account for 5 of the
    // discount, so the other 10 can be learnt from the voucher alone.
    const std::string before = Dump(f1);
    Run();
    EXPECT_EQ(Dump(f1), before);
    EXPECT_EQ(Imbalance(f1), 0);
}

// A saved sales bill loaded back by its key: header, lines worked out again,
// the keys of what it posted, and its detail texts and extra fields in the
// loading window's scratch rows, so that a re-save keeps them.
#include <sstream>
#include <string>
#include <vector>

#include "billwise/BillWise.h"
#include "document/core/DocNumbers.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "sales/BillLoad.h"
#include "sales/BillSave.h"
#include "sales/BillSettings.h"
#include "tests/sales/InSales.h"

using namespace sales;
using namespace sales::col;

class BillLoad : public InSales {
protected:
    static constexpr long kEntering = 1, kViewing = 2;  // two windows' scratch keys

    document::DocScope Scope() const {
        return {.newId = 1, .oldId = Ctx().intOldId, .locId = 0, .userId = -1, .today = Day(2024, 4, 12)};
    }
    SalesBill Save(const SalesBill& b, long winKey = kEntering) {
        auto& c = Ctx();
        return SaveBill({c.cnTrn, c.cnMst, c.cnSet, c.cnWork, winKey}, Scope(), b, {});
    }
    std::optional<LoadedBill> Load(long spId, const BillSettings& s = {}) {
        auto& c = Ctx();
        return LoadBill({c.cnTrn, c.cnMst, c.cnSet, c.cnWork, kViewing}, spId, s, {});
    }
    void Scratch(const std::string& sql, const db::Params& params) { Ctx().cnWork.Execute(sql, params); }
    std::string ScratchText(const std::string& sql, const db::Params& params) {
        db::Recordset rs;
        rs.Open(Ctx().cnWork, sql, params);
        return rs.Eof() ? "" : rs[0].ToString();
    }

    // A detail text of the first line and an extra field, as the entering window holds them.
    void EnterTexts() {
        Scratch(
            "INSERT INTO SPPrdDet (SPPrdDetId, SPId, PrdId, SrNo, PrdDet, WinKey) VALUES (1, 0, ?, 1, "
            "'Heat 42', ?)",
            {product, kEntering});
        Scratch(
            "INSERT INTO SPFldDet (SpFldDetId, SPId, SPFldDocType, SPFldId, SpFldVal, WinKey) VALUES (1, 0, "
            "'1', 3, 'Gate 2', ?)",
            {kEntering});
    }

    // A bill of two lines: 24 at 120 a dozen with VAT, and one "as per DC".
    SalesBill Typed() {
        co.exec(kMst, "UPDATE PrdMst SET PrdCode = 'P01' WHERE PrdId = ?", {product});
        co.exec(kMst,
                "INSERT INTO PrdDetFld (PrdDetFldId, PrdId, PrdFldId, PrdFldVal) VALUES (1, ?, 9, '12')",
                {product});
        SalesBill b = Bill(kSalesInvoice, "inv", 7);
        b.consigneeId = co.addAccount("SHIP TO");
        b.dueDays = "15";
        b.remark = "by road";
        b.issTime = "10:30";
        b.sTaxType = 5;
        b.discRate = 10;
        b.discVal = 30.2;
        SalesLine l = Line(1, product, 24, 120, 12);
        l.taxCode = "1";
        l.taxRate = 5;
        l.taxVal = 12;
        b.lines.push_back(l);
        b.lines.push_back(Line(2, -1, 1, 50));
        b.net = 262;
        return b;
    }
};

TEST_F(BillLoad, SavedBillComesBackWithItsKeysLinesAndScratchRows) {
    EnterTexts();
    const SalesBill saved = Save(Typed());

    const auto loaded = Load(saved.head.key);
    ASSERT_TRUE(loaded);
    const SalesBill& b = loaded->bill;
    EXPECT_FALSE(b.head.isNew);
    EXPECT_EQ(b.head.docPref, "inv");
    EXPECT_EQ(b.head.docNo, 7);
    EXPECT_EQ(b.head.docDate, Day(2024, 4, 10));
    EXPECT_EQ(b.dueDays, "15");
    EXPECT_EQ(b.remark, "by road");
    EXPECT_EQ(b.issTime, "10:30");
    EXPECT_EQ(b.sTaxType, 5);
    EXPECT_EQ(loaded->partyName, "ACME TRADERS");
    EXPECT_EQ(loaded->consigneeName, "SHIP TO");
    // Every key the save held comes back, so an edit rewrites rather than adds.
    EXPECT_GT(b.keys.file1Id, 0);
    EXPECT_EQ(b.keys.file1Id, saved.keys.file1Id);
    EXPECT_EQ(b.keys.sf1Id, saved.keys.sf1Id);
    EXPECT_EQ(b.keys.mdlVoucherId, saved.keys.mdlVoucherId);
    EXPECT_EQ(b.keys.mdlStockId, saved.keys.mdlStockId);

    ASSERT_EQ(b.lines.size(), 2u);
    const SalesLine& dozen = b.lines[0];
    EXPECT_EQ(dozen.prdCode, "P01");
    EXPECT_EQ(dozen.rate, 120);  // per dozen again, stored per unit
    EXPECT_EQ(dozen.refRate, 120);
    EXPECT_EQ(dozen.taxType, "VAT");
    EXPECT_EQ(dozen.amount, 252.00);
    EXPECT_NE(dozen.ex1Id, 0);
    EXPECT_EQ(b.lines[1].prdCode, "");
    EXPECT_EQ(b.lines[1].prdName, "As per DC detail");
    // The gross follows from the lines, the discount is the one saved.
    EXPECT_EQ(b.gross, 302);
    EXPECT_EQ(b.discVal, 30.2);
    EXPECT_EQ(b.net, 271.8);

    EXPECT_EQ(
        ScratchText("SELECT PrdDet FROM SPPrdDet WHERE WinKey = ? AND SPId = ?", {kViewing, saved.head.key}),
        "Heat 42");
    EXPECT_EQ(ScratchText("SELECT SpFldVal FROM SPFldDet WHERE WinKey = ? AND SPId = ?",
                          {kViewing, saved.head.key}),
              "Gate 2");

    // Loaded twice, the scratch rows are not doubled; a re-save from them keeps the texts.
    ASSERT_TRUE(Load(saved.head.key));
    EXPECT_EQ(ScratchText("SELECT count(*) FROM SPPrdDet WHERE WinKey = ?", {kViewing}), "1");
    const SalesBill again = Save(b, kViewing);
    EXPECT_EQ(again.head.key, saved.head.key);
    EXPECT_EQ(
        Count(kTrn, "SELECT count(*) FROM SPPrdDet WHERE SPId = ? AND PrdDet = 'Heat 42'", {saved.head.key}),
        1);
    EXPECT_EQ(Count(kTrn, "SELECT count(*) FROM SpFldDet WHERE SPId = ?", {saved.head.key}), 1);
    EXPECT_EQ(Count(kTrn, "SELECT count(*) FROM File1"), 1);
    EXPECT_EQ(Count(kTrn, "SELECT count(*) FROM SF1"), 1);
}

TEST_F(BillLoad, BillsThatCannotBeShown) {
    EXPECT_FALSE(Load(99));
    co.exec(kTrn,
            "INSERT INTO SP (SPId, DocPref, DocNo, NewID, OldId, DocId) VALUES (5, 'INV', 1, 1, ?, 165)",
            {Ctx().intOldId});
    EXPECT_FALSE(Load(5));  // a bill without lines
    EXPECT_EQ(document::FindDoc(Ctx().cnTrn, document::SPDocs(1, Ctx().intOldId, kSalesInvoice), "INV", 1),
              0);
}

TEST_F(BillLoad, ExciseHiddenSinceTheSaveShowsAsNone) {
    SalesBill b = Typed();
    b.exciseVal = 40;
    b.dutyRate = 12;
    const SalesBill saved = Save(b);
    co.exec(kTrn, "UPDATE SP SET ExcVal = 40, ExcRate = 12 WHERE SPId = ?", {saved.head.key});
    BillSettings hidden;
    hidden.exciseShown = false;
    const auto loaded = Load(saved.head.key, hidden);
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(loaded->exciseHidden);
    EXPECT_EQ(loaded->bill.dutyRate, 0);
    EXPECT_EQ(loaded->bill.lines[0].exVal, 0);
    EXPECT_FALSE(Load(saved.head.key)->exciseHidden);
}

// VAT or C.S.T. at 0 % comes back as chosen; a bill saved before the choice
// was kept tells it by its VAT rate.
TEST_F(BillLoad, TheTaxOptionComesBackAsChosen) {
    long no = 0;
    for (const bool cst : {false, true}) {
        SalesBill b = Bill(kSalesInvoice, "tx", ++no);
        b.lines.push_back(Line(1, product, 10, 100));
        b.net = 1000;
        b.cst = cst;
        const SalesBill saved = Save(b);
        EXPECT_EQ(Load(saved.head.key)->bill.cst, cst) << cst;
        co.exec(kTrn, "UPDATE SP SET TaxOption = 0 WHERE SPId = ?", {saved.head.key});
        EXPECT_TRUE(Load(saved.head.key)->bill.cst) << "saved before, " << cst;
    }
}

TEST_F(BillLoad, NumberIsFoundWhateverThePrefixCase) {
    const SalesBill saved = Save(Typed());
    const int year = Ctx().intOldId;
    struct Case {
        int docId;
        const char* prefix;
        long docNo;
        long found;
    };
    const Case cases[] = {{kSalesInvoice, " INV", 7, saved.head.key},
                          {kSalesInvoice, "inv", 8, 0},
                          {kSalesInvoice, "EXP", 7, 0},
                          {kLabourCharges, "inv", 7, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(document::FindDoc(Ctx().cnTrn, document::SPDocs(1, year, c.docId), c.prefix, c.docNo),
                  c.found)
            << c.prefix << c.docNo;
}

TEST_F(BillLoad, TradingBillShowsItsPurchaseBill) {
    co.exec(kTrn,
            "INSERT INTO SP (SPId, DocPref, DocNo, NewID, OldId, DocId, BillNo, BillDate) VALUES (50, 'P', "
            "1, 1, ?, "
            "170, 'PB-9', '2024-04-05')",
            {Ctx().intOldId});
    SalesBill b = Typed();
    b.tradingBill = true;
    b.purBillId = 50;
    const auto loaded = Load(Save(b).head.key);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->purBillText, "Purchase Bill No : PB-9 Purchase Bill Date 05-Apr-2024");
    b.purBillId = 0;
    b.head.docNo = 8;
    EXPECT_EQ(Load(Save(b).head.key)->purBillText, "");
}

// A due date moved by hand is the open item's and comes back; the lines are
// worked out again with the party's own MRP abatement on the bill's date.
TEST_F(BillLoad, DueDateAndThePartysAbatementComeBackAsSaved) {
    co.exec(
        kMst,
        "INSERT INTO PrtyWEx (PrtyWExId, NewId, LocId, DefDate, ActId, MRPPer) VALUES (1, 1, 0, ?, ?, 40)",
        {Day(2024, 4, 1), party});
    SalesBill b = Bill(kSalesInvoice, "inv", 8);
    b.dueDays = "15";
    b.dueDate = Day(2024, 5, 10);
    SalesLine l = Line(1, product, 10, 70);
    l.mrp = 100.00;
    l.exRate = 10.00;
    l.assVal = 600.00;  // 10 x (100 less 40 %)
    l.exVal = 60.00;
    l.amount = 760.00;
    b.lines.push_back(l);
    b.net = 760;
    auto& c = Ctx();
    const billwise::Plan bw = billwise::AsListed(c.cnMst, c.cnTrn, BillDoc(Scope(), b, party), 1);
    const SalesBill saved = SaveBill({c.cnTrn, c.cnMst, c.cnSet, c.cnWork, kEntering}, Scope(), b, bw);
    EXPECT_EQ(
        Count(kTrn, "SELECT COUNT(*) FROM AgA1 WHERE DocId = ? AND DueDate = '2024-05-10'", {kSalesInvoice}),
        1);

    BillSettings s;
    s.exciseOnMrp = 1;
    s.mrpPercent = 25;  // the settings' abatement, which the party's overrides
    const auto loaded = Load(saved.head.key, s);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->mrpPercent, 40);
    EXPECT_EQ(loaded->bill.lines[0].assVal, 600.00);
    EXPECT_EQ(loaded->bill.lines[0].amount, 760.00);
    ASSERT_TRUE(loaded->bill.dueDate);
    EXPECT_EQ(*loaded->bill.dueDate, Day(2024, 5, 10));
    EXPECT_EQ(loaded->bill.dueDays, "15");
}

namespace {

// What a load gives of a bill, as text: every field a batch reads differently.
std::string Shown(const LoadedBill& l) {
    const SalesBill& b = l.bill;
    std::ostringstream out;
    out << b.head.docId << ' ' << b.head.docPref << b.head.docNo << ' ' << b.head.partyId << ' '
        << l.partyCode << '/' << l.partyName << '/' << l.consigneeName << '/' << l.customerName << ' '
        << l.mrpPercent << ' ' << (b.dueDate ? b.dueDate->ToIso() : "-") << ' ' << b.keys.file1Id << ' '
        << b.keys.sf1Id << ' ' << b.keys.mdlVoucherId << ' ' << b.keys.mdlStockId << ' ' << b.keys.lnkTrn1Id
        << ' ' << b.bociId << ' ' << b.bankActId << ' ' << b.gross << ' ' << b.discVal << ' ' << b.net << ' '
        << l.purBillText << '\n';
    for (const SalesLine& x : b.lines)
        out << "  " << x.srNo << ' ' << x.prdId << ' ' << x.prdCode << '/' << x.prdName << '/' << x.packName
            << '/' << x.unitName << ' ' << x.unitFactor << ' ' << x.qty << ' ' << x.rate << ' ' << x.assVal
            << ' ' << x.exVal << ' ' << x.taxType << ' ' << x.taxVal << ' ' << x.amount << ' ' << x.ex1Id
            << '\n';
    return out.str();
}

}  // namespace

// A run over many bills reads them as a batch: each comes out as its own
// load gives it, its scratch rows too, and none takes another's rows.
TEST_F(BillLoad, ABatchGivesEachBillAsItsOwnLoadDoes) {
    EnterTexts();
    std::vector<long> keys{Save(Typed()).head.key};
    Scratch("DELETE FROM SPPrdDet", {});
    Scratch("DELETE FROM SPFldDet", {});
    // Another party with an abatement of its own, and a bill of that party before it.
    const long other = co.addAccount("BETA MILLS");
    co.exec(
        kMst,
        "INSERT INTO PrtyWEx (PrtyWExId, NewId, LocId, DefDate, ActId, MRPPer) VALUES (1, 1, 0, ?, ?, 40)",
        {Day(2024, 4, 5), other});
    for (const int day : {1, 10}) {
        SalesBill b = Bill(kSalesInvoice, "ot", day);
        b.head.partyId = other;
        b.head.docDate = Day(2024, 4, day);
        SalesLine l = Line(1, product, 10, 70);
        l.mrp = 100;
        l.exRate = 10;
        b.lines.push_back(l);
        b.lines.push_back(Line(2, co.addProduct("Steel Rods"), 3, 40));
        b.net = 820;
        keys.push_back(Save(b).head.key);
    }
    keys.push_back(99);  // no such bill

    BillSettings s;
    s.exciseOnMrp = 1;
    s.mrpPercent = 25;
    auto& c = Ctx();
    const document::DocFiles files{c.cnTrn, c.cnMst, c.cnSet, c.cnWork, kViewing};
    const auto scratch = [&] {
        std::string rows;
        db::Recordset rs;
        for (rs.Open(
                 c.cnWork,
                 "SELECT SPId, SPDetId, PrdId, SrNo, PrdDet FROM SPPrdDet WHERE WinKey = ? UNION ALL SELECT "
                 "SPId, SPFldId, 0, 0, SpFldVal FROM SPFldDet WHERE WinKey = ? ORDER BY 1, 2, 3, 4, 5",
                 {kViewing, kViewing});
             !rs.Eof(); rs.MoveNext())
            for (int i = 0; i < 5; ++i) rows += rs[i].ToString() + (i < 4 ? ":" : "\n");
        return rows;
    };
    std::vector<std::string> alone;
    std::vector<double> abatement;
    for (const long key : keys) {
        const auto l = LoadBill(files, key, s, {});
        alone.push_back(l ? Shown(*l) : "none");
        abatement.push_back(l ? l->mrpPercent : 0);
    }
    EXPECT_EQ(abatement, (std::vector<double>{25, 25, 40, 0}));  // the party's in force from the 5th
    const std::string aloneScratch = scratch();
    Scratch("DELETE FROM SPPrdDet", {});
    Scratch("DELETE FROM SPFldDet", {});

    db::Transaction t(c.cnWork);
    const BillBatch batch(files, keys);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const auto l = LoadBill(files, keys[i], s, {}, batch);
        EXPECT_EQ(l ? Shown(*l) : "none", alone[i]) << keys[i];
        if (l) {
            EXPECT_EQ(l->bill.stamp, 0u);
        }
    }
    t.Commit();
    EXPECT_NE(aloneScratch, "");
    EXPECT_EQ(scratch(), aloneScratch);
}

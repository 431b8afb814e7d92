// The trading sales invoice's save: its checks, its number in the series it
// shares with the excise sales bill, the issues from the register, the
// posting with its round-off, and an edit that writes the lines afresh.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "document/core/DocNumbers.h"
#include "platform/base/Text.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "rules/rows/DocumentRows.h"
#include "rules/rows/RegisterRows.h"
#include "rules/rows/VoucherRows.h"
#include "sales/BillSave.h"
#include "sales/SalesBill.h"
#include "shell/WorkingContext.h"
#include "tests/support/InArea.h"
#include "trading/BatchPick.h"
#include "trading/Register.h"
#include "trading/SalSave.h"

using namespace trading;

namespace {

// Exercises the trading sales invoice from end to end against a test company's database: saving,
// editing, loading, deleting, batch lookup and numbering. The fixture builds an invoice in memory,
// works out its footer and hands it to SaveTrdSales, and the tests then read back the rows of the
// document, its register issues, its stock and its voucher. Saved documents carry the keys and the
// number given, so a later edit, load or delete in the same test starts from the returned value.
// The footer has to be worked out again whenever the lines change, because the save takes the
// amounts from the document.
kv::Date May(int d) { return kv::Date::FromYmd(2024, 5, d); }

// Each test gets a fresh fixture, so its buyer, product and tables start anew. The helpers build
// on each other: Sold makes a line, SalFooter totals the lines, Invoice joins both into a document
// and Save stores it. A test that alters the lines after Invoice must call SalFooter again before
// it saves, or the footer still holds the old total.
class TrdSalSave : public testing_support::InArea<> {
protected:
    // Today is fixed at 20 May, later than the dates the tests give their documents (1 to 12 May),
    // so results do not depend on the day the tests run. The oldId comes from the context, as it
    // does in Bill, so that invoices and inserted bills fall in the same series.
    document::DocScope Scope() const {
        return {.newId = 1, .oldId = Ctx().intOldId, .locId = 0, .userId = -1, .today = May(20)};
    }
    // Returns the document as stored, which may differ from the one passed in: a proposed number
    // that is already taken is replaced. With 1 to 6 used in the series, an invoice proposing 4
    // comes back as 7.
    TrdSalDoc Save(const TrdSalDoc& d) {
        auto& c = Ctx();
        return SaveTrdSales({c.cnTrn, c.cnMst, c.cnSet, c.cnWork, 0}, Scope(), d);
    }
    // Ids and the batch reference are set as plain text, while quantity and rate go through
    // ValidateSalCell so that the line's value is worked out as if typed. The rate goes last, when
    // the quantity is already there: 10 at 100.37 gives 1003.70. Entry and page together name the
    // register batch.
    TrdSalLine Sold(double qty, double rate, const char* entry = "E1") const {
        TrdSalLine l;
        TrdSalLineColumns().SetText(l, scol::kPrdId, std::to_string(product));
        TrdSalLineColumns().SetText(l, scol::kUnitId, "1");
        TrdSalLineColumns().SetText(l, scol::kEntryNo, entry);
        TrdSalLineColumns().SetText(l, scol::kPageNo, "P1");
        TrdSalLineColumns().SetText(l, scol::kTaxTypeId, "11");
        ValidateSalCell(l, scol::kQty, std::to_string(qty));
        ValidateSalCell(l, scol::kRate, std::to_string(rate));
        return l;
    }
    // The footer amounts as shown and the net rounded to the rupee.
    static void SalFooter(TrdSalDoc& d, double disc, double vat, double ao) {
        // This must come first, since it fills dblGross from the lines, and the net below is built
        // on that figure. The boxes and the net are then overwritten with the amounts the test
        // asks for.
        CalculatingNet(d.footer, d.lines, {});
        TrdSalFooter& f = d.footer;
        f.box[sbox::kDiscVal] = std::to_string(disc);
        f.box[sbox::kSTaxVal] = std::to_string(vat);
        f.box[sbox::kAOVal] = std::to_string(ao);
        // Rounding to two decimals removes the residue of binary fractions before the rupee
        // rounding. Gross 1103.70 with discount 100, tax 50 and other 10 gives 1063.70, a net of
        // 1064 and a round-off of 0.30. A net such as 1063.20 would go down to 1063, with a
        // round-off of -0.20.
        f.dblNet = std::round((f.dblGross - disc + vat + ao) * 100) / 100;
        f.net = std::to_string(std::floor(f.dblNet + 0.5));
        f.round = std::to_string(kv::Val(f.net) - f.dblNet);
    }
    // The default invoice has two lines: 10 at 100.37 from entry E1, and 2 at 50 from an entry
    // called "nowhere", which matches no batch unless a test creates one. Gross is 1003.70 + 100 =
    // 1103.70, so the net is 1104 with 0.30 rounded off.
    TrdSalDoc Invoice(const char* prefix = "S", long no = 1) const {
        TrdSalDoc d;
        d.head.docPref = prefix;
        d.head.docNo = no;
        d.head.docDate = d.dueDate = May(10);
        d.head.partyId = buyer;
        d.lines = {Sold(10, 100.37), Sold(2, 50, "nowhere")};
        SalFooter(d, 0, 0, 0);
        return d;
    }
    // An excise sales bill of the shared series.
    void Bill(long spId, const char* prefix, long no, int docId = document::kExciseSalesBill) {
        // Only the columns that place the bill in a series are filled, with one detail row under
        // the same id. Passing another docId makes a document of a different kind with the same
        // prefix.
        co.exec(kTrn, "INSERT INTO SP (SPId, NewId, OldId, DocId, DocPref, DocNo) VALUES (?, 1, ?, ?, ?, ?)",
                {spId, Ctx().intOldId, docId, std::string(prefix), no});
        co.exec(kTrn, "INSERT INTO SPDet (SPDetId, SPId) VALUES (?, ?)", {spId, spId});
    }
    // Adds the head and its lines with signs, plus for effect "1" and minus for anything else, so
    // a balanced voucher gives zero. The head counts as one side of the entry and must be
    // included. Callers compare with a tolerance because the amounts are doubles.
    double Imbalance(long file1Id) {
        const auto head = rows::Load<rows::File1>(Ctx().cnTrn, file1Id);
        double sum = head->ActEffect == "1" ? head->DocAmt : -head->DocAmt;
        for (const rows::File2& l : rows::LoadOf<rows::File2>(Ctx().cnTrn, file1Id))
            sum += l.ActEffect == "1" ? l.Amt : -l.Amt;
        return sum;
    }
    // Keys the voucher's lines by ChqNo, where the posting leaves a tag for each footer amount;
    // the sales line has an empty tag. Lines with the same tag would overwrite one another, so the
    // size of the map counts distinct tags, not rows.
    std::map<std::string, rows::File2> ByTag(long file1Id) {
        std::map<std::string, rows::File2> tags;
        for (const rows::File2& l : rows::LoadOf<rows::File2>(Ctx().cnTrn, file1Id)) tags[l.ChqNo] = l;
        return tags;
    }

    long buyer = co.addAccount("BUYER");
    long product = co.addProduct("P01");
};

TEST_F(TrdSalSave, RefusalsThatDifferFromThePurchaseVouchers) {
    // The order belongs to an account other than the invoice's buyer, which is all the first
    // refusal needs.
    co.exec(kTrn, "INSERT INTO SPOrd (SPOrdId, ActId) VALUES (4, ?)", {buyer + 1});
    TrdSalDoc d = Invoice();
    d.orderId = 4;
    auto r = CheckInvoice(Ctx().cnTrn, d);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->text, "Party Name of SO and Sales Invoice is not matching.");
    d = Invoice();
    TrdSalLineColumns().SetText(d.lines[1], scol::kValue, "0");
    r = CheckInvoice(Ctx().cnTrn, d);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->text, "Value should not be zero.");
    EXPECT_EQ(r->line, 2);
    EXPECT_THROW(Save(d), document::Refused);
    EXPECT_EQ(co.count(kTrn, "SELECT COUNT(*) FROM SP"), 0);
}

TEST_F(TrdSalSave, InvoicesAndExciseBillsShareOneRunOfNumbers) {
    for (long no : {1, 2, 3}) Save(Invoice("S", no));
    Bill(100, "S", 4);
    Bill(101, " s", 5);
    Bill(102, "S", 9, 228);  // a kind of its own
    const auto series = document::SPSeriesDocs(1, Ctx().intOldId, kTrdSales);
    // The run reaches 5 through the bill stored under " s", so prefixes match whatever their case
    // and outer spaces. The 9 under kind 228 is ignored, otherwise the answer would be 10.
    EXPECT_EQ(document::NextDocNo(Ctx().cnTrn, series, "S"), 6);
    // Number 3 is already held by an invoice, so the save moves on to the next free one, 6,
    // although the prefix is typed differently.
    EXPECT_EQ(Save(Invoice("s ", 3)).head.docNo, 6);
    // The bill's side counts the invoices too; other kinds keep their own.
    const auto bills = document::SPSeriesDocs(1, Ctx().intOldId, document::kExciseSalesBill);
    EXPECT_EQ(document::NextDocNo(Ctx().cnTrn, bills, "S"), 7);
    EXPECT_TRUE(document::DocNoTaken(Ctx().cnTrn, bills, "S", 6));
    EXPECT_EQ(document::NextDocNo(Ctx().cnTrn, document::SPSeriesDocs(1, Ctx().intOldId, 228), "X"), 1);
    // A number only a bill holds is still taken.
    EXPECT_EQ(Save(Invoice("S", 4)).head.docNo, 7);
}

TEST_F(TrdSalSave, LinesIssueFromTheirBatchesAndTheVoucherBalancesWithItsRoundOff) {
    co.exec(kTrn, "INSERT INTO PrdEnt (PrdEntId, PrdId, RgEntNo, RgPgNo) VALUES (5, ?, 'E1', 'P1')",
            {product});
    // The definition is dated 1 May, before the invoice's 10 May, and belongs to document kind 2,
    // so it applies to the invoice saved below.
    co.exec(kSet, "INSERT INTO TaxSet1 (TaxSet1Id, NewId, OldId, TaxDt, DocId) VALUES (1, 1, ?, ?, 2)",
            {Ctx().intOldId, May(1).ToIso()});
    long id = 1;
    std::map<int, long> ledger;
    // One ledger is made for each amount type: 1 takes the discount, 2 the tax and 5 the other
    // amount. They reappear below under the voucher tags 6, 7 and 8.
    for (const auto& [valType, sTaxType] : {std::pair{1, ""}, {2, "1"}, {5, ""}}) {
        ledger[valType] = co.addAccount("Ledger " + std::to_string(id), 10);
        co.exec(
            kSet,
            "INSERT INTO TaxSet2 (TaxSet2Id, TaxSet1Id, ValType, STaxType, ValActId) VALUES (?, 1, ?, ?, ?)",
            {id++, valType, std::string(sTaxType), ledger[valType]});
    }
    TrdSalDoc d = Invoice();
    // The invoice has type 2 while the only tax ledger is defined under type '1'. The posting must
    // still find that ledger, and the SP row must still keep the 2.
    d.sTaxType = 2;
    SalFooter(d, 100, 50, 10);  // gross 1103.70: net 1063.70 rounds to 1064
    const TrdSalDoc saved = Save(d);

    const auto moves = rows::LoadOf<rows::PrdEntDet>(Ctx().cnTrn, saved.head.key);
    // The second line names no batch, yet it writes its own movement with PrdEntId 0. The size is
    // asserted first because the rows are then read by index.
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_EQ(moves[0].PrdEntId, 5);
    EXPECT_EQ(moves[0].DocId, kIssueDoc);
    EXPECT_EQ(moves[1].PrdEntId, 0);
    const auto lines = rows::LoadOf<rows::SPDet>(Ctx().cnTrn, saved.head.key);
    EXPECT_EQ(lines[0].PrdExt5, "11");
    EXPECT_EQ(rows::Load<rows::SP>(Ctx().cnTrn, saved.head.key)->STaxType, 2);

    auto tags = ByTag(saved.keys.file1Id);
    ASSERT_EQ(tags.size(), 5u);
    // The sales line carries the gross, 1103.70, because discount, tax and other amount have lines
    // of their own. Against the party's 1064 the lines give 1103.70 - 100 + 50 + 10 + 0.30 = 1064,
    // so the voucher balances only with the round-off under tag 17.
    EXPECT_NEAR(tags[""].Amt, 1063.70 + 100 - 50 - 10, 1e-9);
    EXPECT_EQ(tags["6"].ActId, ledger[1]);
    EXPECT_EQ(tags["7"].ActId, ledger[2]);  // type '1' whatever the invoice's
    EXPECT_EQ(tags["8"].ActId, ledger[5]);
    EXPECT_NEAR(tags["17"].Amt, 0.30, 1e-9);
    EXPECT_NEAR(Imbalance(saved.keys.file1Id), 0, 1e-9);
    EXPECT_EQ(
        co.count(kTrn, "SELECT COUNT(*) FROM MdlsDefM WHERE MdlFrTrnId = ? AND MdlId = 3", {saved.head.key}),
        2);

    // The edit keeps the keys, writes the lines afresh and drops the discount line.
    TrdSalDoc edit = saved;
    // With the second line gone the gross is 1003.70, and without a discount the net is 1063.70,
    // again rounded to 1064. The counts of one below prove that the old detail, stock and register
    // rows were replaced rather than added to.
    edit.lines.pop_back();
    SalFooter(edit, 0, 50, 10);
    const TrdSalDoc again = Save(edit);
    EXPECT_EQ(again.keys, saved.keys);
    EXPECT_EQ(co.count(kTrn, "SELECT COUNT(*) FROM SPDet WHERE SPId = ?", {saved.head.key}), 1);
    EXPECT_EQ(co.count(kTrn, "SELECT COUNT(*) FROM SF2 WHERE SF1Id = ?", {saved.keys.sf1Id}), 1);
    EXPECT_EQ(co.count(kTrn, "SELECT COUNT(*) FROM PrdEntDet WHERE SPId = ?", {saved.head.key}), 1);
    tags = ByTag(saved.keys.file1Id);
    EXPECT_FALSE(tags.count("6"));
    EXPECT_NEAR(Imbalance(saved.keys.file1Id), 0, 1e-9);
}

TEST_F(TrdSalSave, WithoutADefinitionThePartyAndOneSalesLine) {
    TrdSalDoc d = Invoice();
    // The discount brings 1103.70 down to exactly 1000.00, so no round-off line is due. With no
    // definition to name ledgers, the single sales line carries the net of 1000 rather than the
    // gross, and the voucher still balances against the party.
    SalFooter(d, 103.70, 0, 0);  // nothing to round
    const TrdSalDoc saved = Save(d);
    const auto tags = ByTag(saved.keys.file1Id);
    ASSERT_EQ(tags.size(), 1u);
    EXPECT_NEAR(tags.at("").Amt, kv::Val(d.footer.net), 1e-9);
    EXPECT_NEAR(Imbalance(saved.keys.file1Id), 0, 1e-9);
}

TEST_F(TrdSalSave, ABillOfTheSharedSeriesIsNeverRewrittenAsAnInvoice) {
    Bill(100, "S", 4);
    TrdSalDoc d = Invoice("S", 4);
    // The document claims to be an edit of row 100, which exists but is an excise sales bill. The
    // save must look at the kind as well as the key, and must leave the stored DocId as it was.
    d.head.isNew = false;
    d.head.key = 100;
    EXPECT_THROW(Save(d), document::DocumentGone);
    EXPECT_EQ(co.value(kTrn, "SELECT DocId FROM SP WHERE SPId = 100").ToLong(), document::kExciseSalesBill);
}

}  // namespace

namespace {

TEST_F(TrdSalSave, TheBatchesOfAProductWithThePurchaseThatOpenedThem) {
    const long maker = co.addAccount("MAKER", 5), dealer = co.addAccount("DEALER", 5);
    // Writes a purchase head and detail, then the register receipt that points to both. The
    // detail's key is ten times the document's, so the receipt and the row holding the duty per
    // unit and the cess rate stay linked. The receipt is written in its own transaction, which
    // must be committed before the batches are read.
    auto Purchase = [&](long spId, long party, const char* entry, double qty, double perUnit) {
        co.exec(kTrn, "INSERT INTO SP (SPId, DocId, Act2Id, UpStk) VALUES (?, 1, ?, '1')", {spId, party});
        co.exec(kTrn, "INSERT INTO SPDet (SPDetId, SPId, PrdId, ExPUnit, ECessRate) VALUES (?, ?, ?, ?, 2)",
                {spId * 10, spId, product, perUnit});
        db::Transaction t(Ctx().cnTrn);
        WriteReceipt(Ctx().cnTrn, {.spId = spId, .date = May(2), .prefix = "RG", .docNo = spId},
                     {.prdId = product, .entryNo = entry, .pageNo = "1", .spDetId = spId * 10, .qty = qty});
        t.Commit();
    };
    Purchase(3, maker, "10", 40, 1);
    Purchase(2, dealer, "2", 10, 12.5);
    Purchase(4, maker, "2", 99, 7);  // tops up entry 2: the first purchase still speaks for it
    Purchase(5, dealer, "A", 5, 1);
    const auto list = BatchesOfProduct(Ctx().cnTrn, Ctx().cnMst, product);
    ASSERT_EQ(list.size(), 3u);
    // Four purchases give three batches, since two of them share entry 2. Numbered entries come in
    // numeric order, 2 before 10, where plain text order would reverse them; the entry "A" comes
    // ahead of both.
    EXPECT_EQ(list[0].entryNo, "A");
    EXPECT_EQ(list[1].entryNo, "2");
    EXPECT_EQ(list[2].entryNo, "10");
    EXPECT_EQ(list[1].purSPId, 2);
    EXPECT_EQ(list[1].supplier, "DEALER");
    // The quantity stays at the first purchase's 10, not 109 with the later 99, and the duty per
    // unit stays at 12.5, not 7.
    EXPECT_EQ(list[1].purchaseQty, 10);
    EXPECT_EQ(list[1].exPerUnit, 12.5);
    EXPECT_EQ(list[1].eCessRate, 2);
    EXPECT_EQ(list[2].supplier, "MAKER");
    EXPECT_TRUE(BatchesOfProduct(Ctx().cnTrn, Ctx().cnMst, product + 1).empty());
}

TEST_F(TrdSalSave, AShownInvoiceGivesItsOwnIssueBackAndADeleteFreesTheBatch) {
    co.exec(kTrn, "INSERT INTO SP (SPId, DocId, Act2Id, UpStk) VALUES (50, 1, ?, '1')", {buyer});
    {
        db::Transaction t(Ctx().cnTrn);
        WriteReceipt(Ctx().cnTrn, {.spId = 50, .date = May(1), .prefix = "RG", .docNo = 1},
                     {.prdId = product, .entryNo = "E1", .pageNo = "P1", .spDetId = 500, .qty = 30});
        t.Commit();
    }
    const TrdSalDoc saved = Save(Invoice());
    // This second invoice issues another 10 from E1, but on 12 May. The batch quantity shown for
    // the first invoice is as of its own date, so it must stay 30; counting the later issue would
    // make it 20.
    TrdSalDoc later = Invoice("S", 9);
    later.head.docDate = later.dueDate = May(12);
    later.lines.pop_back();
    SalFooter(later, 0, 0, 0);
    Save(later);  // an issue after the invoice's day

    const auto shown = LoadTrdSales(Ctx().cnTrn, Ctx().cnMst, saved.head.key,
                                    [](double net) { return std::floor(net + 0.5); });
    ASSERT_TRUE(shown);
    EXPECT_FALSE(shown->readOnly);
    EXPECT_EQ(shown->doc.keys, saved.keys);
    const TrdSalLine& first = shown->doc.lines[0];
    EXPECT_EQ(TrdSalLineColumns().Text(first, scol::kPurSPId), "50");
    EXPECT_EQ(TrdSalLineColumns().Text(first, scol::kBatchQty), "30");  // 30 received, its own 10 given back
    EXPECT_EQ(TrdSalLineColumns().Text(first, scol::kTaxType), "URD");
    const TrdSalLine& unbatched = shown->doc.lines[1];
    EXPECT_EQ(TrdSalLineColumns().Text(unbatched, scol::kPurSPId), "0");
    // There is no receipt behind this line, so no purchase is named, and the quantity shown is
    // just the 2 the invoice itself issued.
    EXPECT_EQ(TrdSalLineColumns().Text(unbatched, scol::kBatchQty), "2");
    // The loaded footer is text with two decimals, worked out with the rounding function passed to
    // the load: 1103.70 becomes 1104.00 with 0.30 rounded off.
    EXPECT_EQ(shown->doc.footer.net, "1104.00");
    EXPECT_EQ(shown->doc.footer.round, "0.30");

    DeleteTrdSales(Ctx().cnTrn, Scope(), shown->doc);
    for (const char* table : {"SP", "SPDet", "PrdEntDet"})
        EXPECT_EQ(co.count(kTrn, std::string("SELECT COUNT(*) FROM ") + table + " WHERE SPId = ?",
                           {saved.head.key}),
                  0)
            << table;
    EXPECT_EQ(co.count(kTrn, "SELECT COUNT(*) FROM File1 WHERE File1Id = ?", {saved.keys.file1Id}), 0);
    EXPECT_EQ(co.count(kTrn, "SELECT COUNT(*) FROM SF1 WHERE SF1Id = ?", {saved.keys.sf1Id}), 0);
    EXPECT_EQ(co.count(kTrn, "SELECT COUNT(*) FROM MdlsDefM WHERE MdlFrTrnId = ?", {saved.head.key}), 0);
    // The batch itself must outlive the delete, since the receipt and the later invoice still use
    // it. Of the 30 received only the later 10 are out, which leaves 20; before the delete it was
    // 10.
    EXPECT_EQ(co.count(kTrn, "SELECT COUNT(*) FROM PrdEnt"), 1);
    EXPECT_EQ(AvailableQty(Ctx().cnTrn, BatchKey(Ctx().cnTrn, product, "E1", "P1"), May(12), 0), 20);

    // A bill of the shared series shows read-only and is not deleted here.
    Bill(100, "S", 4);
    const auto bill = LoadTrdSales(Ctx().cnTrn, Ctx().cnMst, 100, {});
    ASSERT_TRUE(bill);
    EXPECT_TRUE(bill->readOnly);
    EXPECT_THROW(DeleteTrdSales(Ctx().cnTrn, Scope(), bill->doc), document::DocumentGone);
}

}  // namespace

namespace {

// The rows an invoice writes, as text, without the line keys an edit renews.
std::string TrdSalRows() {
    const struct {
        const char* table;
        const char* columns;
    } tables[] = {
        {"SP", "*"},
        {"SPDet",
         "SPId, SrNo, PrdId, Qty, UnitId, Rate, Disc1Rate, Disc1Val, Disc2Rate, Disc2Val, ExRate, ExPUnit, "
         "RgEntNo, RgPgNo, PrdExt5, STax1Rate, STax1Val, EDVal, ECessRate, ECessVal, HECessRate, "
         "HECessVal, PackId, ArtNo"},
        {"SF1", "*"},
        {"SF2", "SF1Id, PrdId, Qty, UnitId, Rate"},
        {"File1", "*"},
        {"File2", "*"},
        {"MdlsDefM", "*"},
        {"PrdEntDet", "PrdEntId, DocId, SPId, SF1Id, DocDate, DocPref, DocNo, PrdQty, UnitId, PrdRate"},
    };
    std::string all;
    for (const auto& t : tables) {
        db::Recordset rs;
        rs.Open(Ctx().cnTrn, std::string("SELECT ") + t.columns + " FROM " + t.table + " ORDER BY 1, 2");
        for (; !rs.Eof(); rs.MoveNext()) {
            all += t.table;
            // Each row starts with its table's name and has its fields parted by bars, so a failed
            // comparison shows which table and row differ.
            for (int i = 0; i < rs.FieldCount(); ++i) all += "|" + rs.Get(i).ToString();
            all += "\n";
        }
    }
    return all;
}

TEST_F(TrdSalSave, AShownInvoiceSavedUnchangedLeavesEveryRowButTheRenewedLineKeys) {
    // Both entries of the default invoice get a batch here, including "nowhere", so each line has
    // a register link that must survive the round trip.
    co.exec(kTrn, "INSERT INTO PrdEnt (PrdEntId, PrdId, RgEntNo, RgPgNo) VALUES (5, ?, 'E1', 'P1')",
            {product});
    co.exec(kTrn, "INSERT INTO PrdEnt (PrdEntId, PrdId, RgEntNo, RgPgNo) VALUES (6, ?, 'nowhere', 'P1')",
            {product});
    co.exec(kSet, "INSERT INTO TaxSet1 (TaxSet1Id, NewId, OldId, TaxDt, DocId) VALUES (1, 1, ?, ?, 2)",
            {Ctx().intOldId, May(1).ToIso()});
    co.exec(kSet,
            "INSERT INTO TaxSet2 (TaxSet2Id, TaxSet1Id, ValType, STaxType, ValActId) VALUES (1, 1, 1, '', ?)",
            {co.addAccount("Discounts", 10)});
    const auto rupee = [](double net) { return std::floor(net + 0.5); };
    TrdSalDoc d = Invoice();
    for (const auto& [code, text] : {std::pair{sbox::kDiscRate, "2"},
                                     {sbox::kSTaxRate, "4"},
                                     {sbox::kAORate, "1"},
                                     {sbox::kSurRate, "0.5"}})
        d.footer.box[code] = text;
    CalculatingNet(d.footer, d.lines, rupee);
    // Guards the test's own data: if the rates happened to give a whole rupee, the round-off would
    // no longer be covered.
    ASSERT_NE(d.footer.round, "0.00");
    d.remark = "two batches, a URD line and a round-off";
    Save(d);
    const long spId = co.value(kTrn, "SELECT SPId FROM SP").ToLong();
    const std::string before = TrdSalRows();

    const auto shown = LoadTrdSales(Ctx().cnTrn, Ctx().cnMst, spId, rupee);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->doc.footer.net, d.footer.net);
    // The document saved here is the loaded one, not the one first built. A field that the load
    // drops or formats differently would change a row and show up in the comparison.
    Save(shown->doc);
    EXPECT_EQ(TrdSalRows(), before);
}

}  // namespace

namespace {

TEST_F(TrdSalSave, AnEditedInvoiceGivesItsOwnIssueBackToThePickersStock) {
    // The receipt of 5 goes into the stock tables SF1 and SF2 with no batch in the register, and
    // that is enough for PickerStock to count it.
    co.exec(kTrn, "INSERT INTO SP (SPId, NewId, OldId, DocId, UpStk) VALUES (50, 1, ?, 1, '1')",
            {Ctx().intOldId});
    co.exec(kTrn, "INSERT INTO SF1 (SF1Id, NewID, OldId, DocId, DocDate) VALUES (50, 1, ?, 1, ?)",
            {Ctx().intOldId, May(1).ToIso()});
    co.exec(kTrn, "INSERT INTO SF2 (SF2Id, SF1Id, PrdId, Qty) VALUES (50, 50, ?, 5)", {product});
    TrdSalDoc d = Invoice();
    d.lines.pop_back();
    TrdSalLineColumns().SetText(d.lines[0], scol::kQty, "5");
    ValidateSalCell(d.lines[0], scol::kQty, "5");
    SalFooter(d, 0, 0, 0);
    EXPECT_EQ(PickerStock(Ctx().cnTrn, Scope(), d, product), 5);
    const TrdSalDoc saved = Save(d);
    // The same stock is seen from two sides. A new invoice finds 5 - 5 = 0 left, while the saved
    // one, opened for editing, gets its own issue back: 5 - 5 + 5 = 5. Without that, an unchanged
    // line could not be picked again.
    EXPECT_EQ(PickerStock(Ctx().cnTrn, Scope(), Invoice("S", 2), product), 0);
    EXPECT_EQ(PickerStock(Ctx().cnTrn, Scope(), saved, product), 5);
}

// Two desks number in the shared series at once: one saves trading invoices,
// the other excise sales bills; every number is given once.
TEST_F(TrdSalSave, TwoDesksNumberInvoicesAndBillsOfOneSeriesOnce) {
    // Bills 1 to 10 are in place first, so the next free number is 11, the one both desks will
    // propose.
    for (long no = 1; no <= 10; ++no) Bill(100 + no, "S", no);
    // Only a lock clash is tried again, without a limit; any other database error is thrown on and
    // fails the desk. The whole save is repeated, so it must leave nothing behind when it clashes.
    const auto retried = [](const auto& save) {
        for (;;) {
            try {
                save();
                return;
            } catch (const db::Error& e) {
                if (e.kind() != db::ErrorKind::LockClash) throw;
            }
        }
    };
    const auto bills = [&](db::Connection& mst, db::Connection& trn, db::Connection& set,
                           db::Connection& work) {
        for (int i = 0; i < 25; ++i) {
            sales::SalesBill b;
            b.head.docPref = "S";
            b.head.docNo = 11;  // both desks propose the same number
            b.head.docDate = May(10);
            b.head.partyId = buyer;
            b.partyGroupId = 4;
            sales::SalesLine l;
            l.srNo = 1;
            l.prdId = product;
            l.qty = 1;
            l.rate = 10;
            l.amount = 10;
            b.lines = {l};
            b.net = 10;
            retried([&] { sales::SaveBill({trn, mst, set, work, 1}, Scope(), b, {}); });
        }
    };
    // A second process is used so that the two desks compete for the database through locks, as
    // separate programs would.
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        int code = 0;
        try {
            // The child opens connections of its own, because those copied by the fork belong to
            // the parent. The short busy timeout makes a clash surface quickly as an error, so
            // that the retry path is really used.
            db::Connection mst, trn, set, work;
            for (auto [cn, path] :
                 {std::pair{&mst, co.path(kMst)}, {&trn, co.path(kTrn)}, {&set, co.path(kSet)}}) {
                cn->Open(path.string());
                cn->SetBusyTimeout(20);
            }
            work.Open(Ctx().strWorkPath);
            bills(mst, trn, set, work);
        } catch (...) {
            // The exception must be stopped here. If it left the test body, the child would carry
            // on as a second copy of the test program.
            code = 1;
        }
        // Leaves without running the exit handlers and destructors inherited from the parent,
        // which would otherwise act on its test state. The connections above are already closed,
        // since their scope has ended.
        _exit(code);
    }
    auto& c = Ctx();
    c.cnTrn.SetBusyTimeout(20);
    for (int i = 0; i < 25; ++i) {
        TrdSalDoc d = Invoice("S", 11);
        d.lines.pop_back();
        SalFooter(d, 0, 0, 0);
        retried([&] { Save(d); });
    }
    int status = 0;
    // The child has to finish before anything is counted. A child killed by a signal fails the
    // check as well as one that returns 1.
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    c.cnTrn.SetBusyTimeout(5000);
    EXPECT_EQ(
        co.value(kTrn,
                 "SELECT count(*) || '/' || count(DISTINCT DocNo) || '/' || min(DocNo) || '/' || max(DocNo) "
                 "FROM SP WHERE DocPref = 'S' AND DocNo > 10")
            .ToString(),
        "50/50/11/60");
    // Fifty saves from 11 must end at 60, with no gap and no number given twice. The two counts by
    // kind show that each desk got all 25 of its documents in; the ten bills set up beforehand are
    // left out by DocNo > 10.
    EXPECT_EQ(co.count(kTrn, "SELECT count(*) FROM SP WHERE DocId = 2"), 25);
    EXPECT_EQ(co.count(kTrn, "SELECT count(*) FROM SP WHERE DocId = 165 AND DocNo > 10"), 25);
    // Each whole: a balanced voucher and a stock head under each number.
    db::Recordset rs;
    rs.Open(c.cnTrn, "SELECT File1Id FROM File1 WHERE DocPref = 'S' AND DocNo > 10");
    int vouchers = 0;
    for (; !rs.Eof(); rs.MoveNext(), ++vouchers) EXPECT_NEAR(Imbalance(rs[0].ToLong()), 0, 0.001);
    EXPECT_EQ(vouchers, 50);
    EXPECT_EQ(co.count(kTrn, "SELECT count(DISTINCT DocNo) FROM SF1 WHERE DocPrefix = 'S' AND DocNo > 10"),
              50);
}

}  // namespace

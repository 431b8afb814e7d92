// The trading purchase voucher's save: its checks, the rows of a new voucher
// with its register receipts, the posting by the definition in force, and an
// edit that rewrites only the header and the account voucher.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "document/core/DocScope.h"
#include "platform/db/Error.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "rules/rows/DocumentRows.h"
#include "rules/rows/RegisterRows.h"
#include "rules/rows/VoucherRows.h"
#include "shell/WorkingContext.h"
#include "tests/support/InArea.h"
#include "trading/Register.h"
#include "trading/TrdPurSave.h"

using namespace trading;

namespace {

kv::Date April(int d) { return kv::Date::FromYmd(2024, 4, d); }

// Fixture for the save tests. Voucher builds a valid document in memory, Save sends it through
// SaveTrdPurchase on the area's connections, and Lines, Tagged and Imbalance read back what was
// posted. A test runs on a fixture of its own, so it may count the rows of a whole table without a
// filter.
class TrdPurSave : public testing_support::InArea<> {
protected:
    // Today is April 20 while the vouchers are dated April 10, so a test can tell a stamp taken
    // from the scope from one taken from the document date.
    document::DocScope Scope() const {
        return {.newId = 1, .oldId = Ctx().intOldId, .locId = 0, .userId = -1, .today = April(20)};
    }
    // The document returned carries the row keys and the number really used, which may differ from
    // the one passed in. Callers read both from the result; saving that result again is an edit.
    TrdPurDoc Save(const TrdPurDoc& d) {
        auto& c = Ctx();
        return SaveTrdPurchase({c.cnTrn, c.cnMst, c.cnSet, c.cnWork, 0}, Scope(), d);
    }

    // The ids and register numbers are set as plain text. Two lines built here share product,
    // entry and page number, so they fall into one batch. Tax type 11 is the one shown as URD.
    TrdPurLine Line(double qty, double rate, const char* taxType = "1") const {
        TrdPurLine l;
        TrdPurLineColumns(2).SetText(l, pcol::kPrdId, std::to_string(product));
        TrdPurLineColumns(2).SetText(l, pcol::kUnitId, "1");
        TrdPurLineColumns(2).SetText(l, pcol::kEntryNo, "RG12");
        TrdPurLineColumns(2).SetText(l, pcol::kPageNo, "RG12");
        TrdPurLineColumns(2).SetText(l, pcol::kTaxTypeId, taxType);
        // Quantity and rate go through the validator, which computes the amount and total from
        // them; plain SetText would leave the total empty, and a line of no total is refused.
        // Line(10, 100) thus gets an amount of 1000.
        ValidateCell(l, pcol::kQty, std::to_string(qty), DutyMode::PerUnit, 2);
        ValidateCell(l, pcol::kRate, std::to_string(rate), DutyMode::PerUnit, 2);
        return l;
    }
    // The footer amounts as shown; the net follows from them.
    static void Footer(TrdPurDoc& d, double d1, double d2, double vat, double sur, double tot) {
        // This must come first: it takes the gross from the lines, and the net below is built on
        // it. The default voucher gives 10 x 100 + 5 x 20 = 1100. With amounts 10, 5, 49.25, 0 and
        // 9.85 the net becomes 1100 - 15 + 49.25 + 9.85 = 1144.10.
        CalculatingNet(d.footer, d.lines);
        // The first element names std::pair and fixes the type of the list; the bare braces after
        // it convert to that type.
        for (const auto& [code, v] : {std::pair{pbox::kDiscVal, d1},
                                      {pbox::kLOVal, d2},
                                      {pbox::kSTaxVal, vat},
                                      {pbox::kSurVal, sur},
                                      {pbox::kTOTVal, tot}})
            d.footer.box[code] = std::to_string(v);
        d.footer.dblNet = d.footer.dblGross - d1 - d2 + vat + sur + tot;
        d.footer.net = std::to_string(d.footer.dblNet);
    }
    // A voucher that passes every check as it stands, so a test changes just the part it is about.
    // The due date equals the document date, the earliest one accepted. The footer is filled last
    // because it reads the lines.
    TrdPurDoc Voucher(const char* prefix = "RG", long no = 12) const {
        TrdPurDoc d;
        d.head.docPref = prefix;
        d.head.docNo = no;
        d.head.docDate = d.dueDate = April(10);
        d.head.partyId = supplier;
        d.lines = {Line(10, 100), Line(5, 20, "11")};
        Footer(d, 0, 0, 0, 0, 0);
        return d;
    }
    // A definition for the purchase voucher from April: discounts, VAT and surcharge have ledgers.
    void Define() {
        // The definition is dated April 1, before the vouchers of April 10, so it is in force for
        // them. A test calls Define before its first Save, or the whole net lands on the purchase
        // account.
        co.exec(kSet, "INSERT INTO TaxSet1 (TaxSet1Id, NewId, OldId, TaxDt, DocId) VALUES (1, 1, ?, ?, 1)",
                {Ctx().intOldId, April(1).ToIso()});
        long id = 1;
        // Each tuple points at the member that receives the new account's id, so a test can
        // compare posted lines with vatAct or surAct afterwards. No row is written for TOT, which
        // therefore stays in the purchase line.
        for (const auto& [valType, sTaxType, act] :
             {std::tuple{1, "", &discAct}, {2, "1", &vatAct}, {4, "", &surAct}}) {
            *act = co.addAccount("Ledger " + std::to_string(id), 10);
            // The running id is used for the ledger's name first and raised only here, so ledger
            // and definition row share the numbers 1 to 3. Braced initialisers are evaluated from
            // left to right, which makes the increment in the list well defined.
            co.exec(kSet,
                    "INSERT INTO TaxSet2 (TaxSet2Id, TaxSet1Id, ValType, STaxType, ValActId) VALUES (?, 1, "
                    "?, ?, ?)",
                    {id++, valType, std::string(sTaxType), *act});
        }
    }
    std::vector<rows::File2> Lines(long file1Id) { return rows::LoadOf<rows::File2>(Ctx().cnTrn, file1Id); }
    // Finds a posted line by the tag kept in ChqNo: empty for the purchase line, 6 for the
    // discounts, 7 for VAT, 10 for the surcharge. The pointer goes into the caller's vector, so
    // that vector must outlive it and must not be reassigned while it is in use. Null means no
    // such line.
    static const rows::File2* Tagged(const std::vector<rows::File2>& lines, const std::string& tag) {
        for (const rows::File2& l : lines)
            if (l.ChqNo == tag) return &l;
        return nullptr;
    }
    // Debits less credits of the voucher, its header included.
    double Imbalance(long file1Id) {
        // The header must exist, as it is read without a test. Effect 1 counts as plus and
        // anything else as minus, so a balanced voucher sums to zero: a purchase line of +1100
        // against a header of -1100.
        const auto head = rows::Load<rows::File1>(Ctx().cnTrn, file1Id);
        double sum = head->ActEffect == "1" ? head->DocAmt : -head->DocAmt;
        for (const rows::File2& l : Lines(file1Id)) sum += l.ActEffect == "1" ? l.Amt : -l.Amt;
        return sum;
    }

    // These initialisers write to the company's masters before the test body runs. The three
    // ledger ids below stay 0 until Define fills them.
    long supplier = co.addAccount("ACME TRADERS", 5);
    long product = co.addProduct("P01");
    long discAct = 0, vatAct = 0, surAct = 0;
};

// The first three cases break two rules at once, so the text that comes back also proves which
// check runs first. Without a party and without a number, for instance, the party is named. The
// later cases rely on everything before them being in order.
TEST_F(TrdPurSave, EachRefusalInOrder) {
    // Order 4 belongs to an account other than the supplier, so a voucher that names it fails the
    // party comparison.
    co.exec(kTrn, "INSERT INTO SPOrd (SPOrdId, ActId) VALUES (4, ?)", {supplier + 1});
    const struct {
        const char* what;
        std::function<void(TrdPurDoc&)> change;
        const char* field;
        const char* text;
        // The refused line counted from 1: the second element, d.lines[1], is reported as 2. Zero
        // stands for a refusal that concerns no single line.
        int line = 0;
    } cases[] = {
        {"no supplier", [](TrdPurDoc& d) { d.head.partyId = 0, d.head.docNo = 0; }, "TxtPartyCode",
         "Please select the party."},
        {"no number", [](TrdPurDoc& d) { d.head.docNo = 0, d.lines.clear(); }, "TxtDocNo",
         "Please enter the document number."},
        {"another party's order", [](TrdPurDoc& d) { d.orderId = 4, d.lines.clear(); }, "CmbParty",
         "Party Name of PO and Purchase Voucher is not matching."},
        {"no lines", [](TrdPurDoc& d) { d.lines.clear(); }, "Fg", "Please select at least one product."},
        {"a line of no total",
         [](TrdPurDoc& d) { TrdPurLineColumns(2).SetText(d.lines[1], pcol::kTotal, "0"); }, "Fg",
         "Total Amount should not be less than or equal to zero.", 2},
        {"no gross", [](TrdPurDoc& d) { d.footer.gross = "0.00"; }, "Fg",
         "The gross value of voucher is zero."},
        {"no net", [](TrdPurDoc& d) { d.footer.net = "0.00"; }, "Fg", "The net value is zero."},
        {"due before the voucher", [](TrdPurDoc& d) { d.dueDate = April(9); }, "DTPDueDate",
         "The due date should be greather than or equal to document date"},
    };
    // Each case starts from a fresh valid voucher, so no change leaks into the next one.
    for (const auto& c : cases) {
        TrdPurDoc d = Voucher();
        c.change(d);
        const document::Check r = CheckVoucher(Ctx().cnTrn, d);
        ASSERT_TRUE(r) << c.what;
        EXPECT_EQ(r->field, c.field) << c.what;
        EXPECT_EQ(r->text, c.text) << c.what;
        EXPECT_EQ(r->line, c.line) << c.what;
        // Save has to refuse by itself as well, without relying on a caller having run
        // CheckVoucher.
        EXPECT_THROW(Save(d), document::Refused) << c.what;
    }
    // None of the refused saves may leave a header behind.
    EXPECT_EQ(co.count(kTrn, "SELECT COUNT(*) FROM SP"), 0);
    // The unchanged voucher passes, so the refusals above came from the changes and not from the
    // base document.
    EXPECT_FALSE(CheckVoucher(Ctx().cnTrn, Voucher()));
}

// The second voucher asks for number 12 again under " rg ". The prefix is trimmed for storage and
// compared without regard to case, so both belong to one series and the second moves to 13. The
// rest of the test follows that moved number through every table, where a row still holding 12
// would betray a number taken too early.
TEST_F(TrdPurSave, ANewVoucherWritesEveryRowUnderOneNumber) {
    const TrdPurDoc first = Save(Voucher("RG", 12));
    const TrdPurDoc second = Save(Voucher(" rg ", 12));  // another desk's number: the next one
    EXPECT_EQ(second.head.docNo, 13);

    const auto sp = rows::Load<rows::SP>(Ctx().cnTrn, second.head.key);
    ASSERT_TRUE(sp);
    EXPECT_EQ(sp->DocPref, "rg");
    EXPECT_EQ(sp->DocNo, 13);
    EXPECT_EQ(sp->DocId, kTrdPurchase);
    EXPECT_EQ(sp->Act1Id, kPurchaseAccount);
    EXPECT_EQ(sp->Act2Id, supplier);
    EXPECT_EQ(sp->UpStk, "1");
    EXPECT_EQ(sp->File1Id, second.keys.file1Id);
    // The stamp is the scope's today, not the document date of April 10.
    EXPECT_EQ(sp->DCDate, April(20));

    const auto lines = rows::LoadOf<rows::SPDet>(Ctx().cnTrn, second.head.key);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].SrNo, 1);
    EXPECT_EQ(lines[0].Qty, 10);
    EXPECT_EQ(lines[0].PrdExt5, "1");
    EXPECT_EQ(lines[1].PrdExt5, "11");  // URD whole
    EXPECT_EQ(co.value(kTrn, "SELECT DocNo FROM SF1 WHERE SF1Id = ?", {second.keys.sf1Id}).ToLong(), 13);
    // One stock row for each of the two lines.
    EXPECT_EQ(co.count(kTrn, "SELECT COUNT(*) FROM SF2 WHERE SF1Id = ?", {second.keys.sf1Id}), 2);
    EXPECT_EQ(co.value(kTrn, "SELECT DocNo FROM File1 WHERE File1Id = ?", {second.keys.file1Id}).ToLong(),
              13);

    // Both vouchers topped up one batch; the movements carry the moved number.
    EXPECT_EQ(co.count(kTrn, "SELECT COUNT(*) FROM PrdEnt"), 1);
    // Movements are loaded by the voucher's key, so those of the first voucher in the same batch
    // do not appear here.
    const auto moves = rows::LoadOf<rows::PrdEntDet>(Ctx().cnTrn, second.head.key);
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_EQ(moves[0].DocNo, 13);
    EXPECT_EQ(moves[0].DocPref, "rg");
    // The movement points back at the very line that caused it; rows in the right number but
    // linked to other lines would fail here.
    EXPECT_EQ(moves[0].SPDetId, lines[0].SPDetId);
    EXPECT_EQ(moves[0].SF1Id, second.keys.sf1Id);

    // Two cross-reference rows belong to one voucher. The test with two desks relies on the same
    // figure when it expects 100 rows for 50 vouchers.
    EXPECT_EQ(
        co.count(kTrn, "SELECT COUNT(*) FROM MdlsDefM WHERE MdlFrTrnId = ? AND MdlId = 3", {first.head.key}),
        2);
    // Nothing posted apart: the whole net on the purchase account.
    const auto posted = Lines(second.keys.file1Id);
    // Define was not called, so there is no ledger to split anything off to, and a single line
    // carries 10 x 100 + 5 x 20 = 1100.
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].ActId, kPurchaseAccount);
    EXPECT_EQ(posted[0].ActEffect, "1");
    EXPECT_DOUBLE_EQ(posted[0].Amt, 1100);
    EXPECT_DOUBLE_EQ(Imbalance(second.keys.file1Id), 0);
}

// First the split of the net over the ledgers, then an edit that must reuse the existing rows, and
// last an edit that has to fail as a whole. Dates, keys and row counts together tell rows updated
// in place from rows deleted and written anew.
TEST_F(TrdPurSave, PartsWithLedgersLeaveThePurchaseLineAndAnEditRewritesThemInPlace) {
    Define();
    TrdPurDoc d = Voucher();
    Footer(d, 10, 5, 49.25, 0, 9.85);  // TOT has no ledger
    const TrdPurDoc saved = Save(d);
    auto posted = Lines(saved.keys.file1Id);
    // Purchase, discounts and VAT. The surcharge has a ledger too, but its amount is 0 and it gets
    // no line.
    ASSERT_EQ(posted.size(), 3u);
    const rows::File2* purchase = Tagged(posted, "");
    ASSERT_TRUE(purchase);
    // The key is copied out because posted is reassigned after the edit, which ends the life of
    // the pointer.
    const long purchaseKey = purchase->File2Id;
    // 1144.10 + 15 - 49.25 = 1109.85, which is the gross of 1100 plus the TOT of 9.85 that has
    // nowhere else to go.
    EXPECT_NEAR(purchase->Amt, 1144.10 + 15 - 49.25, 1e-9);  // net, discounts back, VAT out
    ASSERT_TRUE(Tagged(posted, "6"));
    // Both discounts, 10 and 5, share one line on the opposite side to the purchase.
    EXPECT_DOUBLE_EQ(Tagged(posted, "6")->Amt, 15);
    EXPECT_EQ(Tagged(posted, "6")->ActEffect, "2");
    EXPECT_EQ(Tagged(posted, "7")->ActId, vatAct);
    EXPECT_DOUBLE_EQ(Imbalance(saved.keys.file1Id), 0);

    // The edit drops the VAT and adds a surcharge; lines and register stay.
    const auto lines = co.count(kTrn, "SELECT COUNT(*) FROM SPDet");
    const auto moves = co.count(kTrn, "SELECT COUNT(*) FROM PrdEntDet");
    // Starting from the saved document keeps its keys, and those make the next Save an edit
    // instead of a new voucher.
    TrdPurDoc edit = saved;
    // The net is now 1100 - 15 + 3 + 9.85 = 1097.85. Discounts put back and the surcharge taken
    // out, the purchase line again comes to 1109.85.
    Footer(edit, 10, 5, 0, 3, 9.85);
    // The date moves so that rewritten rows can be told from untouched ones further down. The due
    // date has to move along, since one before the document date is refused.
    edit.head.docDate = April(11);
    edit.dueDate = April(11);
    const TrdPurDoc again = Save(edit);
    EXPECT_EQ(again.keys, saved.keys);
    posted = Lines(saved.keys.file1Id);
    // A part that fell to zero loses its line; it is not left behind with the old amount.
    EXPECT_FALSE(Tagged(posted, "7"));
    ASSERT_TRUE(Tagged(posted, "10"));
    EXPECT_EQ(Tagged(posted, "10")->ActId, surAct);
    // The same key as before the edit: the purchase line was updated, not replaced.
    EXPECT_EQ(Tagged(posted, "")->File2Id, purchaseKey);
    EXPECT_DOUBLE_EQ(Imbalance(saved.keys.file1Id), 0);
    EXPECT_EQ(co.count(kTrn, "SELECT COUNT(*) FROM SPDet"), lines);
    EXPECT_EQ(co.count(kTrn, "SELECT COUNT(*) FROM PrdEntDet"), moves);
    // The register keeps the old date while the stock head below takes the new one. Equal counts
    // alone would not show that the movements were left alone.
    EXPECT_EQ(co.value(kTrn, "SELECT DocDate FROM PrdEntDet ORDER BY PrdEntDetId").ToDate(), April(10));
    EXPECT_EQ(co.value(kTrn, "SELECT DocDate FROM SF1").ToDate(), April(11));

    // An edit whose account header went meanwhile writes nothing.
    co.exec(kTrn, "DELETE FROM File1");
    // A visible change in the header, there only to show later whether any part of the refused
    // edit got through.
    edit.remark = "changed";
    // Caught by hand instead of with EXPECT_THROW because the text of the refusal matters too.
    try {
        Save(edit);
        ADD_FAILURE() << "saved";
    } catch (const document::Refused& r) {
        EXPECT_EQ(r.refusal().text, kVoucherGoneText);
    }
    // The remark is still empty, so the voucher header was not changed before the missing account
    // header was noticed.
    EXPECT_EQ(co.value(kTrn, "SELECT DocRmk FROM SP WHERE SPId = ?", {saved.head.key}).ToString(), "");
}

}  // namespace

namespace {

// Every row of the tables a voucher writes, as text.
std::string TrdPurRows(testing_support::TestCompany& co) {
    // One line a row, the table's name first and then each column after a bar, such as SP|1|RG.
    // Two such texts are equal only if no row was added, dropped or changed in value; a row
    // rewritten with the same values does not show.
    std::string all;
    for (const char* table :
         {"SP", "SPDet", "SF1", "SF2", "File1", "File2", "MdlsDefM", "PrdEnt", "PrdEntDet"}) {
        db::Recordset rs;
        // Sorting by the first column keeps the text independent of the order in which the rows
        // happen to be stored.
        rs.Open(Ctx().cnTrn, std::string("SELECT * FROM ") + table + " ORDER BY 1");
        for (; !rs.Eof(); rs.MoveNext()) {
            all += table;
            for (int i = 0; i < rs.FieldCount(); ++i) all += "|" + rs.Get(i).ToString();
            all += "\n";
        }
    }
    (void)co;
    return all;
}

// A round trip: what Load reads must be enough for Save to write the same rows again. A field that
// the load loses or rounds differently shows up as a difference in the two texts.
TEST_F(TrdPurSave, AShownVoucherSavedUnchangedLeavesEveryRowAsItWas) {
    Define();
    TrdPurDoc d = Voucher();
    // A discount and a cess rate on one line give the load more than plain quantities to bring
    // back.
    ValidateCell(d.lines[0], pcol::kDisc1Rate, "10", DutyMode::PerUnit, 2);
    ValidateCell(d.lines[0], pcol::kECessRate, "2", DutyMode::PerUnit, 2);
    Footer(d, 10, 5, 49.25, 4.93, 9.85);
    d.remark = "first";
    const TrdPurDoc saved = Save(d);
    // Taken before the load, so a load that wrote something would be noticed as well.
    const std::string before = TrdPurRows(co);

    const auto shown = LoadTrdPurchase(Ctx().cnTrn, Ctx().cnMst, saved.head.key, 2);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->keys, saved.keys);
    // The row stores the code 11; the load has to supply the name shown beside it.
    EXPECT_EQ(TrdPurLineColumns(2).Text(shown->lines[1], pcol::kTaxType), "URD");
    EXPECT_EQ(TrdPurLineColumns(2).Text(shown->lines[1], pcol::kTaxTypeId), "11");
    EXPECT_NEAR(shown->footer.dblNet, saved.footer.dblNet, 0.001);
    // The loaded document carries the keys, so this is an edit and not a second voucher.
    Save(*shown);
    EXPECT_EQ(TrdPurRows(co), before);
}

// Both vouchers use entry and page RG12 and so fill one batch. The first delete meets a sale from
// that batch and must remove nothing; once the sale's movement is gone, the same delete takes the
// voucher and leaves the batch and the other voucher.
TEST_F(TrdPurSave, ADeleteTakesEveryRowButTheBatchesUnlessASaleDrewOnThem) {
    const TrdPurDoc saved = Save(Voucher());
    const TrdPurDoc other = Save(Voucher("RG", 20));
    // A sale from the batch both vouchers topped up.
    co.exec(kTrn, "INSERT INTO SP (SPId, DocId, UpStk) VALUES (90, 2, '1')");
    {
        db::Transaction t(Ctx().cnTrn);
        // The entry number is written in lower case on purpose: the issue must still find the
        // batch filled under RG12. One unit out of the 30 received is enough to block the delete.
        WriteIssue(Ctx().cnTrn, {.spId = 90, .date = April(15), .prefix = "S", .docNo = 1},
                   {.prdId = product, .entryNo = "rg12", .pageNo = "RG12", .spDetId = 91, .qty = 1});
        t.Commit();
    }
    const auto shown = LoadTrdPurchase(Ctx().cnTrn, Ctx().cnMst, saved.head.key, 2);
    try {
        DeleteTrdPurchase(Ctx().cnTrn, Scope(), *shown);
        ADD_FAILURE() << "deleted";
    } catch (const document::Refused& r) {
        EXPECT_EQ(r.refusal().text, kDrawnOnText);
        EXPECT_EQ(r.refusal().title, "Message");
    }
    // Both lines are still there, so the refusal did not stop halfway through a delete.
    EXPECT_EQ(co.count(kTrn, "SELECT COUNT(*) FROM SPDet WHERE SPId = ?", {saved.head.key}), 2);

    // Only the sale's movement goes, while its SP row 90 stays. That the delete now succeeds shows
    // that it looks at the register and not at the sales vouchers.
    co.exec(kTrn, "DELETE FROM PrdEntDet WHERE SPId = 90");
    DeleteTrdPurchase(Ctx().cnTrn, Scope(), *shown);
    // Table and key names are joined into the statement because a bound parameter can stand only
    // for a value. MdlsDefM refers to the voucher under a column name of its own.
    for (const auto& [table, key] :
         {std::pair{"SP", "SPId"}, {"SPDet", "SPId"}, {"PrdEntDet", "SPId"}, {"MdlsDefM", "MdlFrTrnId"}})
        EXPECT_EQ(co.count(kTrn, std::string("SELECT COUNT(*) FROM ") + table + " WHERE " + key + " = ?",
                           {saved.head.key}),
                  0)
            << table;
    // The keys come from the saved document, as the header that held them has been deleted by now.
    EXPECT_EQ(co.count(kTrn, "SELECT COUNT(*) FROM SF1 WHERE SF1Id = ?", {saved.keys.sf1Id}), 0);
    EXPECT_EQ(co.count(kTrn, "SELECT COUNT(*) FROM File2 WHERE File1Id = ?", {saved.keys.file1Id}), 0);
    EXPECT_EQ(co.count(kTrn, "SELECT COUNT(*) FROM File1 WHERE File1Id = ?", {saved.keys.file1Id}), 0);
    // The batch remains, since the other voucher still has its movements in it.
    EXPECT_EQ(co.count(kTrn, "SELECT COUNT(*) FROM PrdEnt"), 1);
    EXPECT_EQ(co.count(kTrn, "SELECT COUNT(*) FROM SPDet WHERE SPId = ?", {other.head.key}), 2);
}

// Another desk sells from the batch between the window's check and the
// delete: the delete's own check refuses, and nothing goes.
TEST_F(TrdPurSave, ASaleFromAnotherDeskAfterTheCheckStopsTheDelete) {
    const TrdPurDoc saved = Save(Voucher());
    ASSERT_FALSE(PurchaseDrawnOn(Ctx().cnTrn, saved.head.key));  // the window's check
    // The child sends one byte through this pipe when its sale is over, and the parent waits for
    // it before going on.
    int sold[2];
    ASSERT_EQ(pipe(sold), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    // The child must leave through _exit. Falling out of this block would make it a second test
    // runner, and a normal exit would run the parent's exit handlers and flush its buffered output
    // twice.
    if (pid == 0) {
        close(sold[0]);
        int code = 0;
        try {
            // A connection of its own, opened by path, and not the one inherited over the fork.
            db::Connection trn;
            trn.Open(co.path(kTrn).string());
            trn.SetBusyTimeout(2000);
            db::Transaction t(trn);
            WriteIssue(trn, {.spId = 90, .date = April(15), .prefix = "S", .docNo = 1},
                       {.prdId = product, .entryNo = "RG12", .pageNo = "RG12", .spDetId = 91, .qty = 1});
            t.Commit();
        } catch (...) {
            // A failure in the child cannot reach the parent's test report, so it travels as the
            // exit code: 1 for an exception, 2 for a failed write.
            code = 1;
        }
        const char c = 'S';
        if (write(sold[1], &c, 1) != 1) code = 2;
        _exit(code);
    }
    // With the parent's copy of the write end closed, a child that dies early gives end of file
    // here; otherwise the read would wait for ever.
    close(sold[1]);
    char c = 0;
    // A read that fails, for instance when a signal interrupts it, is tried again. End of file
    // returns 0 and ends the loop as the byte does.
    while (read(sold[0], &c, 1) < 0) {
    }
    close(sold[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const auto shown = LoadTrdPurchase(Ctx().cnTrn, Ctx().cnMst, saved.head.key, 2);
    EXPECT_THROW(DeleteTrdPurchase(Ctx().cnTrn, Scope(), *shown), document::Refused);
    // The header and both movements survive, so the refusal came before any row was removed.
    EXPECT_EQ(co.count(kTrn, "SELECT COUNT(*) FROM SP WHERE SPId = ?", {saved.head.key}), 1);
    EXPECT_EQ(co.count(kTrn, "SELECT COUNT(*) FROM PrdEntDet WHERE SPId = ?", {saved.head.key}), 2);
}

// Two desks save vouchers of one series at once, each into the same batch
// not yet in the register: every number once, one batch, every voucher whole.
TEST_F(TrdPurSave, TwoDesksNumberVouchersOnceAndShareOneNewBatch) {
    // A fresh document is built at each call, so a repeated attempt again proposes number 1 and
    // carries nothing over from the failed one. Entry E1 and page P1 are not in the register yet,
    // so the desks also race to create the batch.
    const auto voucher = [this] {
        TrdPurDoc d = Voucher("RG", 1);  // both desks propose the same number
        for (TrdPurLine& l : d.lines) {
            TrdPurLineColumns(2).SetText(l, pcol::kEntryNo, "E1");
            TrdPurLineColumns(2).SetText(l, pcol::kPageNo, "P1");
        }
        return d;
    };
    // One desk's work: 25 vouchers, each tried until it is saved. Only a lock clash is repeated;
    // other errors leave the loop and fail the test. The connections are parameters because the
    // two processes must not share any.
    const auto saveAll = [&](db::Connection& mst, db::Connection& trn, db::Connection& set,
                             db::Connection& work) {
        for (int i = 0; i < 25; ++i)
            for (;;) {
                try {
                    SaveTrdPurchase({trn, mst, set, work, 0}, Scope(), voucher());
                    break;
                } catch (const db::Error& e) {
                    if (e.kind() != db::ErrorKind::LockClash) throw;
                }
            }
    };
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        int code = 0;
        try {
            db::Connection mst, trn, set, work;
            for (auto [cn, path] :
                 {std::pair{&mst, co.path(kMst)}, {&trn, co.path(kTrn)}, {&set, co.path(kSet)}}) {
                cn->Open(path.string());
                // A short wait makes the desks run into each other, so that clashes come up as
                // errors and the retry is really used.
                cn->SetBusyTimeout(20);
            }
            work.Open(Ctx().strWorkPath);
            saveAll(mst, trn, set, work);
        } catch (...) {
            code = 1;
        }
        _exit(code);
    }
    auto& c = Ctx();
    // The same short wait for this desk; the longer one is set again after the child has ended.
    c.cnTrn.SetBusyTimeout(20);
    saveAll(c.cnMst, c.cnTrn, c.cnSet, c.cnWork);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    c.cnTrn.SetBusyTimeout(5000);

    // Rows, distinct numbers, lowest and highest in one text. Fifty distinct numbers between 1 and
    // 50 leave room for neither a gap nor a duplicate.
    EXPECT_EQ(co.value(kTrn,
                       "SELECT count(*) || '/' || count(DISTINCT DocNo) || '/' || min(DocNo) || '/' || "
                       "max(DocNo) FROM SP WHERE DocPref = 'RG'")
                  .ToString(),
              "50/50/1/50");
    // One batch for the triple, holding both lines of every voucher.
    EXPECT_EQ(co.count(kTrn, "SELECT count(*) FROM PrdEnt"), 1);
    // Found by product, entry and page number, the three values that identify a batch.
    const long batch = BatchKey(c.cnTrn, product, "E1", "P1");
    ASSERT_GT(batch, 0);
    // 50 vouchers of 2 lines make 100 matches. Comparing the two DocNo columns catches a movement
    // that kept the proposed number 1 after its voucher had moved on.
    EXPECT_EQ(co.count(kTrn,
                       "SELECT count(*) FROM SPDet d JOIN PrdEntDet m ON m.SPDetId = d.SPDetId "
                       "AND m.SPId = d.SPId JOIN SP s ON s.SPId = d.SPId "
                       "WHERE m.PrdEntId = ? AND m.DocNo = s.DocNo",
                       {batch}),
              100);
    // The same total without the join: no movement exists beyond those tied to a line.
    EXPECT_EQ(co.count(kTrn, "SELECT count(*) FROM PrdEntDet"), 100);
    // Each whole under its own number: stock head, account voucher, cross-references.
    EXPECT_EQ(co.count(kTrn, "SELECT count(DISTINCT DocNo) FROM SF1 WHERE DocPrefix = 'RG'"), 50);
    EXPECT_EQ(co.count(kTrn, "SELECT count(*) FROM SF2"), 100);
    EXPECT_EQ(co.count(kTrn, "SELECT count(*) FROM MdlsDefM WHERE MdlId = 3"), 100);
    db::Recordset rs;
    // A voucher whose account header is missing or differently numbered drops out of this join,
    // which is why the rows are counted and compared with 50 at the end.
    rs.Open(c.cnTrn,
            "SELECT f.File1Id FROM SP s JOIN File1 f ON f.File1Id = s.File1Id AND f.DocNo = s.DocNo "
            "WHERE s.DocPref = 'RG'");
    int vouchers = 0;
    for (; !rs.Eof(); rs.MoveNext(), ++vouchers) {
        EXPECT_FALSE(Lines(rs[0].ToLong()).empty());
        EXPECT_NEAR(Imbalance(rs[0].ToLong()), 0, 0.001);
    }
    EXPECT_EQ(vouchers, 50);
}

}  // namespace

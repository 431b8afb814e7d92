// The receipt's checks, save, rate-only save and delete on the company's files.
#include <sys/wait.h>
#include <unistd.h>

#include "links/LinkRows.h"
#include "platform/db/Error.h"
#include "rules/rows/StockRows.h"
#include "stores/ReceiptRates.h"
#include "stores/ReceiptSave.h"
#include "tests/stores/StoresCompany.h"
#include "tests/support/RoundTrip.h"

using namespace stores;

namespace {

// Receipts are built in memory, saved to the company's database files, and judged by counting the
// rows that land in each table. Line and Typed make a receipt as a desk would enter it, Save
// writes it, and most tests then load it back, change it, save it again or delete it. OfferedUnder
// and Source put link rows on file and have to run before the save that should use them. The tests
// share the files and the working context of StoresCompany, and Count sees whole tables, so a test
// holding several receipts must narrow its SQL to one key or kind.
class ReceiptSave : public StoresCompany {
protected:
    // A negative rec means everything received was accepted. Line(rod, 90, 12.5, 100) gives 100
    // received, 90 accepted and 10 rejected, while Line(rod, 5) gives 5, 5 and 0. Pass rec
    // explicitly when acc is 0, or the line receives nothing at all.
    ReceiptLine Line(long prd, double acc, double rate = 10, double rec = -1) {
        ReceiptLine l;
        l.prdId = prd;
        l.chlQty = l.recQty = rec < 0 ? acc : rec;
        l.accQty = acc;
        l.rejQty = l.recQty - acc;
        l.rate = rate;
        l.unitId = nos;
        // Has to be non-zero, because the checks refuse a non-returnable receipt line without a
        // pack.
        l.packId = 3;
        return l;
    }
    // A new receipt of the supplier with the lines given, serials in grid order.
    Receipt Typed(std::vector<ReceiptLine> lines, long docNo = 1, int docId = kGrnNonReturnable) {
        Receipt r;
        r.head = {.docId = docId, .docPref = "A", .docNo = docNo, .docDate = Day(6, 3), .partyId = supplier};
        // Serials are overwritten by position, starting at 1, so they match the line numbers that
        // refusals report and the SrNo values the SQL looks for.
        for (std::size_t i = 0; i < lines.size(); ++i) lines[i].srNo = static_cast<long>(i) + 1;
        r.lines = std::move(lines);
        return r;
    }
    // Returns the receipt with the keys and number it was given. The argument is left untouched,
    // so a test can save the same typed receipt again as a new one.
    Receipt Save(const Receipt& r) { return SaveReceipt(files(), scope(), r); }
    long Count(const std::string& sql) { return co.count(kTrn, sql); }
    // Adds up the product's balance over all days. COALESCE turns the sum of no rows into 0, so a
    // result of 0 does not tell an absent row from an emptied one; tests that care count WTRate
    // itself.
    double BalQty(long prd) {
        return co.value(kTrn, "SELECT COALESCE(SUM(BalQty), 0) FROM WTRate WHERE PrdId = ?", {prd})
            .ToDouble();
    }
    // Link definitions whose base is the non-returnable receipt.
    void OfferedUnder(std::initializer_list<long> defs, const char* baseEdit = "0") {
        // Each definition makes a saved receipt write one LnkNew1 row, with one LnkNew2 row under
        // it per accepted line. Two definitions and three lines therefore give 2 and 6 rows.
        for (long id : defs)
            co.exec(
                kMst,
                "INSERT INTO AgQDef (AgQDefId, NewId, DocType1, DocId1, DocType2, DocId2, BaseEdit) VALUES "
                "(?, ?, '1', 125, '1', 170, ?)",
                {id, Ctx().intNewId, baseEdit});
    }
    // An offer of a dispatch the receipt can draw on.
    void Source(long lnkNew1Id, long trnId) {
        // The caller picks the key, so that a receipt line can name this row in its lnkNew1Id.
        // TrnId doubles as the document number, and tests use it to tell which source a drawn line
        // ended up under.
        rows::LnkNew1 o;
        o.LnkNew1Id = lnkNew1Id;
        o.NewId = Ctx().intNewId;
        o.OldId = Ctx().intOldId;
        o.AgQDefId = 9;
        o.DocType = "1";
        o.TrnId = trnId;
        o.DocId = 131;
        o.DocPref = "D";
        o.DocNo = trnId;
        rows::Insert(Ctx().cnTrn, o);
    }
};

TEST_F(ReceiptSave, ChecksRefuseInOrder) {
    Extra(1, "Gate Pass", "1");
    Extra(2, "Weight", "3");
    // The same receipt is judged under both rule sets: plain refuses a line with nothing accepted,
    // qc lets it pass.
    const EntryRules plain{}, qc{.qcSystem = true};
    Receipt ok = Typed({Line(rod, 5)});
    ok.extras = ExtraFields(Ctx().cnMst, Ctx().intNewId, kGrnNonReturnable);
    // The values are set by position, so the fields must come back in the order they were defined:
    // Gate Pass first, then Weight.
    ok.extras[0].value = "G1";
    ok.extras[1].value = "2";
    EXPECT_FALSE(CheckReceipt(files(), scope(), ok, plain, false));

    struct Case {
        const char* what;
        std::function<void(Receipt&)> change;
        bool headerRequired;
        std::string text, field;
        int line;
    };
    const std::vector<Case> cases{
        {"no party", [](Receipt& r) { r.head.partyId = 0; }, false, "Please select the party.", "TxtParty",
         0},
        {"no number", [](Receipt& r) { r.head.docNo = 0; }, false, "Please enter the document number.",
         "txtDocNo", 0},
        {"header asked", [](Receipt& r) { r.orderNo = "P1"; }, true, "Enter DC No.", "txtDCNo", 0},
        {"no line", [](Receipt& r) { r.lines.clear(); }, false, "Please select at least one product.", "Fg",
         0},
        {"unit asked",
         [](Receipt& r) {
             r.orderNo = r.dcNo = r.lrNo = r.vehNo = r.transport = r.remark = "x";
             r.lines[1].unitId = 0;
         },
         true, "Select Unit of product.", "Fg", 2},
        {"nothing accepted", [](Receipt& r) { r.lines[0].accQty = 0; }, false,
         "Accepted Quantity can not be zero.", "Fg", 1},
        {"no pack", [](Receipt& r) { r.lines[0].packId = 0; }, false, "Enter Packing Method.", "Fg", 1},
        {"above pending", [](Receipt& r) { r.head.status = "2", r.lines[0].pending = 4; }, false,
         "Quantity can not be more than balance quantity.", "Fg", 1},
        {"blank value", [](Receipt& r) { r.extras[0].value = " "; }, false, "Blank Value is not allowded.",
         "fgExtra", 1},
        {"zero value", [](Receipt& r) { r.extras[1].value = "0"; }, false,
         "Value can not be Less than or equal to zero or blank.", "fgExtra", 2},
    };
    for (const Case& c : cases) {
        // A fresh copy per case keeps one change from leaking into the next. The second line is
        // there so a refusal can point at a row other than the first.
        Receipt r = ok;
        r.lines.push_back(Line(nut, 2));
        c.change(r);
        const auto refusal = CheckReceipt(files(), scope(), r, plain, c.headerRequired);
        // Stops the test here, since the next lines read through the refusal.
        ASSERT_TRUE(refusal) << c.what;
        EXPECT_EQ(refusal->text, c.text) << c.what;
        EXPECT_EQ(refusal->field, c.field) << c.what;
        EXPECT_EQ(refusal->line, c.line) << c.what;
    }
    // With quality control a line may wait for its acceptance.
    Receipt waiting = ok;
    // 5 received and 0 accepted, the state that the plain rules refuse in the table above.
    waiting.lines[0].accQty = 0;
    EXPECT_FALSE(CheckReceipt(files(), scope(), waiting, qc, false));
}

TEST_F(ReceiptSave, ADcNumberStandsOnOneReceiptOfTheParty) {
    Seed(3, "A", 3, {rod});
    // Stored with spaces and in capitals, then typed below as dc-7, so the match has to ignore
    // both the surrounding spaces and the case. The message quotes the number as typed and the
    // holder as prefix plus number, A3.
    co.exec(kTrn, "UPDATE SP SET DCNo = ' DC-7 ' WHERE SPId = 3");
    Receipt r = Typed({Line(rod, 5)});
    r.dcNo = "dc-7";
    const auto refusal = CheckReceipt(files(), scope(), r, {}, false);
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->text, "DC No. dc-7 has already used in GRN No. A3");
    EXPECT_EQ(refusal->icon, ui::vbExclamation);
    EXPECT_EQ(refusal->title, "Validation message");

    // Three receipts with the same DC number that must pass: one of the rejection kind, one of
    // another party, and the stored receipt itself being edited. Without the last exception no
    // receipt with a DC number could be saved again.
    Receipt rejection = r, other = r, itself = r;
    rejection.head.docId = kGrnRejection;
    other.head.partyId = sales;
    itself.head.isNew = false;
    itself.head.key = 3;
    for (const Receipt* passes : {&rejection, &other, &itself})
        EXPECT_FALSE(CheckReceipt(files(), scope(), *passes, {}, false));
}

TEST_F(ReceiptSave, ANewReceiptWritesEveryRowAndComesBackAsSaved) {
    OfferedUnder({1, 2});
    Extra(1, "Gate Pass", "1");
    Receipt r = Typed({Line(rod, 90, 12.5, 100), Line(nut, 4), Line(rod, 6)});
    r.partyCode = "S1";
    r.dcNo = "DC-1";
    r.remark = "first lot";
    r.lines[0].remark = "dry";
    r.lines[0].packs = 4;
    r.extras = ExtraFields(Ctx().cnMst, Ctx().intNewId, kGrnNonReturnable);
    r.extras[0].value = "G1";
    for (ReceiptLine& l : r.lines) l.amount = l.accQty * l.rate;
    r.lines[0].prdCode = "BR";

    const Receipt saved = Save(r);
    EXPECT_GT(saved.head.key, 0);
    EXPECT_FALSE(saved.head.isNew);
    EXPECT_TRUE(r.head.isNew);  // the caller's copy stays as typed
    EXPECT_EQ(
        Count("SELECT count(*) FROM SP WHERE Grp2Id = 6 AND Act2Id = 2 AND UpStk = '1' AND SttsId = '1' "
              "AND DocDate = '2024-06-03'"),
        1);
    EXPECT_EQ(Count("SELECT count(*) FROM SPDet"), 3);
    EXPECT_EQ(Count("SELECT count(*) FROM SF1 WHERE DocPrefix = 'A' AND DocNo = 1 AND DocId = 125"), 1);
    EXPECT_EQ(Count("SELECT count(*) FROM SF2 WHERE Qty IN (90, 4, 6)"), 3);
    EXPECT_EQ(Count("SELECT count(*) FROM LnkNew1 WHERE DocType = '1' AND TrnId = " +
                    std::to_string(saved.head.key)),
              2);
    // Two definitions times three lines. The offers carry rate 0 even though the lines were typed
    // with rates of 12.5 and 10.
    EXPECT_EQ(Count("SELECT count(*) FROM LnkNew2 WHERE Rate = 0"), 6);
    EXPECT_EQ(Count("SELECT count(*) FROM LnkNew2 WHERE SrNo = 3 AND Qty = 6"), 2);
    EXPECT_EQ(Count("SELECT count(*) FROM SpFldDet WHERE SpFldVal = 'G1' AND SPFldDocType = '1'"), 1);
    EXPECT_EQ(Count("SELECT count(*) FROM MdlsDefM WHERE MdlId = 19 AND EngnId = 2"), 1);
    EXPECT_DOUBLE_EQ(BalQty(rod), 96);
    EXPECT_DOUBLE_EQ(BalQty(nut), 4);

    // Loaded again it holds what the save gave; saved unchanged it comes back the same.
    const auto loaded = LoadReceipt(files(), scope(), saved.head.key);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->head, saved.head);
    EXPECT_EQ(std::tie(loaded->sf1Id, loaded->mdlDefMId), std::tie(saved.sf1Id, saved.mdlDefMId));
    EXPECT_EQ(loaded->extras, saved.extras);
    // Saving an unchanged receipt must return an equal one, keys included; the next line checks
    // that the files agree as well.
    EXPECT_EQ(Save(*loaded), *loaded);
    EXPECT_EQ(*LoadReceipt(files(), scope(), saved.head.key), *loaded);
    // Still 96 and not 192: the second save must not count the accepted quantity again.
    EXPECT_DOUBLE_EQ(BalQty(rod), 96);
}

TEST_F(ReceiptSave, EditKeepsItsKeysAndMovesTheAverageByTheChange) {
    OfferedUnder({1});
    const Receipt first = Save(Typed({Line(rod, 10)}));
    // Remembered because the offer has to keep its key through an edit: receipts that draw on it
    // refer to it by LnkNew1Id.
    const long lnkNew1 = co.value(kTrn, "SELECT LnkNew1Id FROM LnkNew1").ToLong();
    const long firstLine = co.value(kTrn, "SELECT SPDetId FROM SPDet").ToLong();
    EXPECT_DOUBLE_EQ(BalQty(rod), 10);

    Receipt edited = *LoadReceipt(files(), scope(), first.head.key);
    edited.lines[0].accQty = 5;
    // Moved together with the accepted quantity, so that 5 accepted and 5 rejected still make the
    // 10 received.
    edited.lines[0].rejQty = 5;
    const Receipt second = Save(edited);
    EXPECT_EQ(second.head.key, first.head.key);
    EXPECT_EQ(second.sf1Id, first.sf1Id);
    EXPECT_EQ(second.mdlDefMId, first.mdlDefMId);
    EXPECT_EQ(co.value(kTrn, "SELECT LnkNew1Id FROM LnkNew1").ToLong(), lnkNew1);
    EXPECT_NE(co.value(kTrn, "SELECT SPDetId FROM SPDet").ToLong(), firstLine);  // lines take new keys
    // The balance goes from 10 to 5, a change of -5. Adding the new quantity without taking off
    // the old would give 15.
    EXPECT_DOUBLE_EQ(BalQty(rod), 5);

    // A line taken away takes its acceptance with it; nothing accepted leaves only the document.
    Receipt emptied = *LoadReceipt(files(), scope(), first.head.key);
    emptied.lines[0].accQty = 0;
    Save(emptied);
    EXPECT_DOUBLE_EQ(BalQty(rod), 0);
    // The edit must remove the stock, link and module rows of the earlier save, not just skip
    // writing new ones.
    for (const char* table : {"SF1", "SF2", "LnkNew1", "LnkNew2", "MdlsDefM"})
        EXPECT_EQ(Count(std::string("SELECT count(*) FROM ") + table), 0) << table;
    EXPECT_EQ(Count("SELECT count(*) FROM SPDet"), 1);

    Receipt regained = *LoadReceipt(files(), scope(), first.head.key);
    // The reverse step: the stock rows are gone by now, so this edit has to create them afresh
    // under an existing document.
    regained.lines[0].accQty = 8;
    Save(regained);
    EXPECT_DOUBLE_EQ(BalQty(rod), 8);
    DeleteReceipt(files(), scope(), first.head.key);
    // The delete takes the last 8 back out of the average. WTRate is left out of the list below
    // because only its balance is promised here, not the absence of rows.
    EXPECT_DOUBLE_EQ(BalQty(rod), 0);
    for (const char* table : {"SP", "SPDet", "SF1", "SF2", "LnkNew1", "LnkNew2", "MdlsDefM", "SpFldDet"})
        EXPECT_EQ(Count(std::string("SELECT count(*) FROM ") + table), 0) << table;
}

TEST_F(ReceiptSave, NothingAcceptedWritesTheDocumentOnly) {
    OfferedUnder({1});
    // 20 received and all 20 rejected. Not even an empty WTRate row may appear, though a link
    // definition is on file.
    Save(Typed({Line(rod, 0, 10, 20)}));
    EXPECT_EQ(Count("SELECT count(*) FROM SP"), 1);
    EXPECT_EQ(Count("SELECT count(*) FROM SPDet"), 1);
    for (const char* table : {"SF1", "SF2", "LnkNew1", "LnkNew2", "MdlsDefM", "SpFldDet", "WTRate"})
        EXPECT_EQ(Count(std::string("SELECT count(*) FROM ") + table), 0) << table;
}

TEST_F(ReceiptSave, ATakenNumberMovesToTheEndOfItsSeries) {
    // The prefix "a " counts as the same series as "A", so number 1 is taken. The new number
    // follows the highest in the series, 41, giving 42; the gap at 2 is not filled.
    Seed(1, "a ", 1, {rod});
    Seed(2, "A", 41, {rod});
    const Receipt saved = Save(Typed({Line(rod, 1)}, 1));
    EXPECT_EQ(saved.head.docNo, 42);
    EXPECT_EQ(Count("SELECT count(*) FROM SP WHERE DocNo = 42"), 1);
}

TEST_F(ReceiptSave, LinesDrawnFromLinksShareOneRowPerSource) {
    Source(51, 7);
    Source(52, 8);
    Receipt r = Typed({Line(rod, 5), Line(nut, 3), Line(rod, 2), Line(nut, 0, 10, 4)});
    r.head.status = "2";
    r.agQDefId = 9;
    // Comparing addresses picks out the second line, since the loop has no index.
    for (ReceiptLine& l : r.lines) l.lnkNew1Id = &l == &r.lines[1] ? 52 : 51;
    const Receipt saved = Save(r);
    EXPECT_EQ(Count("SELECT count(*) FROM LnkTrn1 WHERE AgQDefId = 9"), 1);
    EXPECT_EQ(Count("SELECT count(*) FROM LnkTrn2"), 2);
    EXPECT_EQ(Count("SELECT count(*) FROM LnkTrn3 WHERE Rate = 0"), 3);
    EXPECT_EQ(Count("SELECT count(*) FROM LnkTrn3 t3 JOIN LnkTrn2 t2 ON t2.LnkTrn2Id = t3.LnkTrn2Id WHERE "
                    "t3.SrNo = 3 AND t2.TrnId = 7"),
              1);
    EXPECT_GT(saved.lnkTrn1Id, 0);

    // Reloaded and saved again it draws the same.
    const auto loaded = LoadReceipt(files(), scope(), saved.head.key);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->lines[1].lnkNew1Id, 52);
    Save(*loaded);
    // The counts stay the same because a save replaces the earlier draws; adding to them would
    // double the rows.
    EXPECT_EQ(Count("SELECT count(*) FROM LnkTrn2"), 2);
    EXPECT_EQ(Count("SELECT count(*) FROM LnkTrn3"), 3);
    EXPECT_EQ(Count("SELECT count(*) FROM LnkTrn1"), 1);

    // A source another desk took away stops the save whole.
    co.exec(kTrn, "DELETE FROM LnkNew1 WHERE LnkNew1Id = 52");
    // Copied from the typed receipt, so it is a new one that still names source 52. Its lines on
    // source 51 are valid, yet none of it may be kept: SP still holds just the first receipt.
    Receipt late = r;
    late.head.docNo = 2;
    EXPECT_THROW(Save(late), links::LinkSourceGone);
    EXPECT_EQ(Count("SELECT count(*) FROM SP"), 1);
}

// The receipts no menu opens keep quantities only: every line in stock at its
// accepted quantity, prices 0, no average rates.
TEST_F(ReceiptSave, AVariantKeepsQuantitiesOnly) {
    for (long id : {1, 2})
        co.exec(
            kMst,
            "INSERT INTO AgQDef (AgQDefId, NewId, DocType1, DocId1, DocType2, DocId2, BaseEdit) VALUES (?, "
            "?, '1', 168, '1', 128, '0')",
            {id, Ctx().intNewId});
    Extra(1, "Gate", "0", kGrnSalesReturn);
    Extra(2, "Seal", "2", kGrnSalesReturn);
    Extra(3, "Note", "1", kGrnSalesReturn);
    Source(51, 7);
    Source(52, 8);
    Receipt r = Typed({Line(rod, 8, 12.5, 10), Line(nut, 3), Line(rod, 2)}, 5, kGrnSalesReturn);
    r.head.docPref = " sr ";
    // This typed value must not survive: the saved row has an empty BillNo and today's date as its
    // BillDate.
    r.billNo = "typed";
    r.head.status = "2";
    r.agQDefId = 9;
    const long sources[] = {51, 52, 51};
    for (std::size_t i = 0; i < r.lines.size(); ++i) r.lines[i].lnkNew1Id = sources[i];
    // Seal is left blank on purpose. All three fields must be written, the blank one included.
    r.extras = {{1, "Gate", "0", "G1"}, {2, "Seal", "2", ""}, {3, "Note", "1", "x"}};
    const Receipt saved = Save(r);
    const std::string key = std::to_string(saved.head.key);
    EXPECT_EQ(co.count(kTrn,
                       "SELECT count(*) FROM SP WHERE DocPref = ' sr ' AND DocNo = 5 AND BillNo = '' AND "
                       "BillDate = ? AND Act2Id = 2 AND Grp2Id = 6 AND UpStk = '1' AND SttsId = '2'",
                       {scope().today}),
              1);
    // The stock document keeps its own status of 1 although the receipt was saved with status 2.
    EXPECT_EQ(Count("SELECT count(*) FROM SF1 WHERE DocPrefix = ' sr ' AND DocId = 168 AND SttsId = '1'"), 1);
    EXPECT_EQ(Count("SELECT count(*) FROM SPDet WHERE Qty = 10 AND Qty1 = 10 AND Qty2 = 2 AND Qty3 = 8 AND "
                    "Rate = 0 AND PackId = 0 AND SPId = " +
                    key),
              1);
    EXPECT_EQ(Count("SELECT count(*) FROM SF2 WHERE Rate = 0"), 3);
    EXPECT_EQ(Count("SELECT count(*) FROM SF2 WHERE Qty = 8 AND UnitId = " + std::to_string(nos)), 1);
    EXPECT_EQ(Count("SELECT count(*) FROM LnkNew1 WHERE TrnId = " + key), 2);
    EXPECT_EQ(Count("SELECT count(*) FROM LnkNew2 WHERE Qty = 8 AND Rate = 0"), 2);
    EXPECT_EQ(Count("SELECT count(*) FROM LnkTrn2"), 2);
    EXPECT_EQ(Count("SELECT count(*) FROM LnkTrn3 t3 JOIN LnkTrn2 t2 ON t2.LnkTrn2Id = t3.LnkTrn2Id WHERE "
                    "t3.SrNo = 3 AND t2.TrnId = 7"),
              1);
    EXPECT_EQ(Count("SELECT count(*) FROM SpFldDet WHERE SPId = " + key), 3);
    EXPECT_EQ(Count("SELECT count(*) FROM MdlsDefM WHERE MdlFrTrnId = " + key), 1);
    EXPECT_EQ(Count("SELECT count(*) FROM WTRate"), 0);

    // Reloaded and saved unchanged, twice: the same rows, the same keys.
    const testing_support::RowRules rules{
        .audit = {"LnkTrn3.LnkTrn2Id"},
        .rekeyed = {"SPDet", "SF2", "LnkNew2", "LnkTrn2", "LnkTrn3", "SpFldDet"}};
    const auto before = testing_support::ReadRows(co.path(kTrn), rules);
    // The second round starts from rows that a repeated save wrote, which catches drift that a
    // single round would miss.
    for (int i = 0; i < 2; ++i) {
        const auto loaded = LoadReceipt(files(), scope(), saved.head.key);
        ASSERT_TRUE(loaded);
        Save(*loaded);
    }
    EXPECT_EQ(testing_support::RowDiff(before, testing_support::ReadRows(co.path(kTrn), rules)), "");

    // A typed one takes a taken number's next; the checks refuse no accepted quantity.
    Receipt typed = Typed({Line(rod, 0, 10, 10)}, 5, kGrnSalesReturn);
    // "SR" falls in the same series as the stored " sr ", so number 5 is taken and the save below
    // answers 6.
    typed.head.docPref = "SR";
    const EntryRules none = ReadEntryRules(files(), scope(), kGrnSalesReturn);
    const auto refusal = CheckReceipt(files(), scope(), typed, none, false);
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->text, "Accepted Quantity can not be zero.");
    typed.lines[0].accQty = 4;
    // A missing pack, refused for a non-returnable receipt, is accepted for this kind.
    typed.lines[0].packId = 0;
    typed.lines[0].unitId = 0;
    EXPECT_FALSE(CheckReceipt(files(), scope(), typed, none, false));
    EXPECT_EQ(Save(typed).head.docNo, 6);

    // Delete takes every row and leaves the sources' lines pending again.
    DeleteReceipt(files(), scope(), saved.head.key);
    // These can be counted whole because the second receipt drew on no source. The tables after
    // them are narrowed to the deleted key, as that receipt's own rows remain.
    for (const char* table : {"LnkTrn1", "LnkTrn2", "LnkTrn3"})
        EXPECT_EQ(Count(std::string("SELECT count(*) FROM ") + table), 0) << table;
    EXPECT_EQ(Count("SELECT count(*) FROM SPDet WHERE SPId = " + key), 0);
    EXPECT_EQ(Count("SELECT count(*) FROM SpFldDet WHERE SPId = " + key), 0);
    EXPECT_EQ(Count("SELECT count(*) FROM LnkNew1 WHERE TrnId = " + key), 0);
    EXPECT_EQ(Count("SELECT count(*) FROM WTRate"), 0);
}

TEST_F(ReceiptSave, AnEditToAnotherDayMovesTheWholeQuantityThere) {
    // Sums the balance of one day; date() drops any time of day so the stored value can match the
    // ISO day.
    const auto onDay = [&](const kv::Date& day) {
        return co
            .value(kTrn, "SELECT COALESCE(SUM(BalQty), 0) FROM WTRate WHERE PrdId = ? AND date(WTDate) = ?",
                   {rod, day.ToIso()})
            .ToDouble();
    };
    const Receipt first = Save(Typed({Line(rod, 10)}));
    Receipt moved = *LoadReceipt(files(), scope(), first.head.key);
    moved.head.docDate = Day(6, 9);
    moved.lines[0].accQty = 7;
    moved.lines[0].rejQty = 3;
    Save(moved);
    // All 10 leave 3 June and the new 7 land on 9 June. Posting only the difference of -3 to
    // either day would leave both wrong.
    EXPECT_DOUBLE_EQ(onDay(Day(6, 3)), 0);
    EXPECT_DOUBLE_EQ(onDay(Day(6, 9)), 7);
}

TEST_F(ReceiptSave, AFailureLeavesNothingBehind) {
    // The weighted averages fail: the receipt goes with them.
    co.exec(kTrn, "DROP TABLE WTRate");
    EXPECT_ANY_THROW(Save(Typed({Line(rod, 5)})));
    for (const char* table : {"SP", "SPDet", "SF1", "SF2", "MdlsDefM"})
        EXPECT_EQ(Count(std::string("SELECT count(*) FROM ") + table), 0) << table;
}

TEST_F(ReceiptSave, AnEditOfAReceiptDeletedMeanwhileIsRefused) {
    Receipt gone = Typed({Line(rod, 5)});
    gone.head.isNew = false;
    // No receipt has this key. The save must refuse and not fall back to inserting the receipt as
    // a new one.
    gone.head.key = 77;
    EXPECT_THROW(Save(gone), document::DocumentGone);
    EXPECT_EQ(Count("SELECT count(*) FROM SP"), 0);
}

TEST_F(ReceiptSave, RatesOnlyFollowTheirLines) {
    // Both lines hold the same product, so the new rates can only be placed correctly by line, not
    // by product.
    Receipt saved = Save(Typed({Line(rod, 5, 10), Line(rod, 3, 10)}));
    saved.lines[0].rate = 11;
    saved.lines[1].rate = 12;
    SaveReceiptRates(files(), saved);
    // The inner query sorts by SrNo before the rates are joined into one text, so the order in the
    // text shows which line got which rate.
    EXPECT_EQ(
        co.value(kTrn, "SELECT group_concat(Rate) FROM (SELECT Rate FROM SPDet ORDER BY SrNo)").ToString(),
        "11.0,12.0");
    EXPECT_EQ(
        co.value(kTrn, "SELECT group_concat(Rate) FROM (SELECT Rate FROM SF2 ORDER BY SrNo)").ToString(),
        "11.0,12.0");
    // Changing rates leaves the quantities alone: 5 + 3 is still 8.
    EXPECT_DOUBLE_EQ(BalQty(rod), 8);
}

TEST_F(ReceiptSave, RatesFromTheNewestPurchaseOrderOnOrBeforeTheReceipt) {
    // The only order that may supply a cost: of type 2 and dated before the receipt of 3 June. Its
    // landed rate comes out above the bare 100. Nut has no usable order, so its line must keep the
    // typed rate of 10.
    Order(1, 2, rod, 100, Day(5, 10), 10);
    Order(2, 1, nut, 50, Day(5, 1));  // a sales order is no purchase cost
    Order(3, 2, nut, 70, Day(7, 1));  // after the receipt
    const double landed = LandedOrderRate(files(), scope(), rod);
    // False while there is no receipt whose rates could be updated.
    EXPECT_FALSE(UpdateReceiptRates(files(), scope(), kGrnNonReturnable));
    Save(Typed({Line(rod, 5), Line(nut, 3), Line(rod, 0, 10, 2)}));

    std::vector<int> lines;
    EXPECT_TRUE(UpdateReceiptRates(files(), scope(), kGrnNonReturnable,
                                   [&](int, int, int line, int) { lines.push_back(line); }));
    EXPECT_EQ(lines, (std::vector<int>{1, 2, 3}));
    EXPECT_GT(landed, 100);
    for (const auto& [sr, rate] : {std::pair{1, landed}, {2, 10.0}, {3, landed}}) {
        EXPECT_DOUBLE_EQ(co.value(kTrn, "SELECT Rate FROM SPDet WHERE SrNo = ?", {sr}).ToDouble(), rate)
            << sr;
        if (sr < 3) {  // the stock line agrees
            EXPECT_DOUBLE_EQ(co.value(kTrn, "SELECT Rate FROM SF2 WHERE SrNo = ?", {sr}).ToDouble(), rate)
                << sr;
        }
    }
    EXPECT_FALSE(UpdateReceiptRates(files(), scope(), kReceiptFromProduction));
}

TEST_F(ReceiptSave, TwoDesksNumberFiftyReceiptsWithoutLoss) {
    // The receipts for processing and back from processing share the save.
    for (int docId : {kGrnNonReturnable, kGrnForProcess, kGrnProcessReturn, kGrnNonMaster, kGrnOnLoan,
                      kGrnReSale, kGrnSalesReturn, kGrnVendorReturn}) {
        std::vector<pid_t> children;
        for (int desk = 0; desk < 2; ++desk) {
            // Real processes are used, not threads, so the two desks compete through the
            // database's file locks as separate programs do.
            const pid_t pid = fork();
            ASSERT_GE(pid, 0);
            if (pid == 0) {
                int code = 0;
                try {
                    // A desk of its own: the weighted averages write on the context's connection.
                    WorkingContext& c = Ctx();
                    // An SQLite connection must not be carried across a fork, so the child
                    // replaces all three inherited ones before its first query.
                    for (auto [cn, file] : {std::pair{&c.cnTrn, kTrn}, {&c.cnMst, kMst}, {&c.cnSet, kSet}}) {
                        db::Connection own;
                        own.Open(co.path(file));
                        *cn = own;
                    }
                    // Lets a desk wait for the other's write lock; otherwise a save that meets a
                    // locked file would fail instead of taking its turn.
                    c.cnTrn.SetBusyTimeout(20000);
                    // Every receipt asks for number 1, so all but the first of each kind must be
                    // moved on while the other desk is doing the same.
                    for (int i = 0; i < 25; ++i) Save(Typed({Line(rod, 2)}, 1, docId));  // both type number 1
                } catch (...) {
                    code = 1;
                }
                // Ends the child at once, without returning into the test runner or running the
                // fixture's cleanup on files the parent and the other desk still use. The exit
                // code is its only report, which is why every exception is turned into 1 above.
                _exit(code);
            }
            children.push_back(pid);
        }
        for (pid_t pid : children) {
            int status = 0;
            waitpid(pid, &status, 0);
            // WIFEXITED is tested first, so a child killed by a signal also counts as a failure.
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << docId;
        }
        const std::string kind = " WHERE DocId = " + std::to_string(docId);
        // 50 distinct numbers within 1 to 50 leave no gap, and the total of 50 below rules out
        // duplicates and lost receipts.
        EXPECT_EQ(Count("SELECT count(DISTINCT DocNo) FROM SP" + kind + " AND DocNo BETWEEN 1 AND 50"), 50)
            << docId;
        EXPECT_EQ(Count("SELECT count(*) FROM SP" + kind), 50) << docId;
        // One joined row per receipt shows that each has its stock document, its single stock line
        // and its module row, with no half-written save among them.
        EXPECT_EQ(
            Count("SELECT count(*) FROM SF1 JOIN SF2 USING (SF1Id) JOIN MdlsDefM ON EngnFrTrnId = SF1Id" +
                  kind),
            50)
            << docId;
    }
    // Only the non-returnable receipts count here: 2 desks x 25 receipts x 2 pieces = 100. Each
    // further kind that posted to the averages would add another 100.
    EXPECT_DOUBLE_EQ(BalQty(rod), 100);  // the processing receipts and the variants leave the averages alone
}

}  // namespace

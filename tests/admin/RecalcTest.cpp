// Recalculating saved bills: a bill saved right comes out of the run exactly
// as saved (every row of its header, lines, voucher and settlement); a stored
// rate or a definition changed since moves it as an edit and save would; a
// settlement is given back or spread; a refused one leaves its bill alone;
// any other failure leaves the group as it was.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <functional>

#include "admin/AdminForms.h"
#include "admin/Recalc.h"
#include "admin/RecalcWIP.h"
#include "app/Forms.h"
#include "billwise/BillWise.h"
#include "billwise/Plan.h"
#include "platform/base/Text.h"
#include "platform/db/Error.h"
#include "platform/db/Recordset.h"
#include "platform/db/Schema.h"
#include "platform/db/Transaction.h"
#include "purchase/PurHeader.h"
#include "purchase/PurInvoice.h"
#include "purchase/PurSave.h"
#include "rules/Rounding.h"
#include "sales/BillSave.h"
#include "sales/BillSettings.h"
#include "sales/Footer.h"
#include "sales/LineCalc.h"
#include "shell/UnitBoxes.h"
#include "shell/WorkingContext.h"
#include "tests/sales/LineFields.h"
#include "tests/support/InArea.h"

namespace {

kv::Date Day(int y, int m, int d) { return kv::Date::FromYmd(y, m, d); }

// One typed cell of a line. A line is given as a list of these, so a case names just the columns
// that differ from an empty line.
struct Cell {
    int col;
    std::string text;
};

// Most tests here follow one pattern: bills are worked and saved through the window's own
// calculation and save functions, something is changed or nothing is, Run works the group, and the
// tables are compared. The expected state then comes from a save and not from rows written by
// hand. Two tests insert their rows directly, because they need header amounts that start at 0.
class Recalc : public testing_support::InArea<RegisterAdminForms, app::BindBillRecalcs> {
protected:
    document::DocScope Scope() const {
        // Today is fixed at 12 April 2024, after the bills of the 10th and the receipt of the
        // 11th, so no result depends on the day the tests are run.
        return {.newId = 1, .oldId = Ctx().intOldId, .locId = 0, .userId = -1, .today = Day(2024, 4, 12)};
    }
    static document::DocFiles Files() {
        auto& c = Ctx();
        return {c.cnTrn, c.cnMst, c.cnSet, c.cnWork, 0};
    }

    // An exception from the run passes through to the test; the test of a failing third bill
    // relies on that. The default is the sales kinds, so purchase tests must name theirs.
    admin::RecalcRun Run(const char* kinds = admin::kRecalcSalesKinds) {
        return admin::ReCalcDocs({Files(), Ctx().cnSys}, Scope(), kinds);
    }

    // Every row of the tables a bill's recalculation may touch, in key order,
    // each value with its type.
    std::string Rows() {
        std::string out;
        for (const char* table : {"SP", "SPDet", "File1", "File2", "AgA1", "AgA2"}) {
            out += std::string(table) + ":\n";
            db::Recordset rs;
            // Ordering by the first column makes two snapshots comparable as plain strings even if
            // the rows were rewritten in another order.
            rs.Open(Ctx().cnTrn, std::string("SELECT * FROM ") + table + " ORDER BY 1");
            for (; !rs.Eof(); rs.MoveNext()) {
                // The type name goes in beside the value, so an amount that comes back as another
                // type fails the comparison even when it reads the same.
                for (int i = 0; i < rs.FieldCount(); ++i)
                    out += (i ? "|" : "") + db::TypeName(rs.Get(i).type()) + ":" + rs.Get(i).ToString();
                out += "\n";
            }
        }
        return out;
    }

    // The company rounds its sales bills' nets up to the rupee.
    void RoundToRupee() {
        std::string options = co.value(kSys, "SELECT NewRes1 FROM NewMst WHERE NewId = 1").ToString();
        // An option string shorter than five characters is filled with '0' first, so that indexes
        // 3 and 4 exist. An empty one ends as 00061; a longer one keeps its other positions.
        if (options.size() < 5) options.resize(5, '0');
        options[3] = '6';
        options[4] = '1';
        co.exec(kSys, "UPDATE NewMst SET NewRes1 = ? WHERE NewId = 1", {options});
    }

    // A definition of the kind from April with a ledger for each component.
    void DefineAll(int docId) {
        // The kind serves as the definition's key too, so a test can define two kinds side by side
        // without a clash.
        const long set1 = docId;
        co.exec(kSet, "INSERT INTO TaxSet1 (TaxSet1Id, NewId, OldId, TaxDt, DocId) VALUES (?, 1, ?, ?, ?)",
                {set1, Ctx().intOldId, Day(2024, 4, 1).ToIso(), docId});
        struct Slot {
            int valType;
            const char* sTaxType;
        };
        // Each slot is a pair of value type and tax type, and each gets an account of its own. The
        // account's name carries the kind and the pair, so a test can tell from the name which
        // slot was posted: "Ledger 150 212" is kind 150, value type 2, tax type 12.
        const Slot slots[] = {{1, ""},   {2, "1"}, {2, "2"}, {2, "12"}, {2, "13"},
                              {2, "14"}, {5, ""},  {6, ""},  {2, "15"}};
        // The key is the highest one in the table plus one, with 0 standing in for an empty table,
        // so a second definition goes on where the first ended.
        for (const Slot& s : slots)
            co.exec(
                kSet,
                "INSERT INTO TaxSet2 (TaxSet2Id, TaxSet1Id, ValType, STaxType, ValActId) VALUES ((SELECT "
                "ifnull(max(TaxSet2Id), 0) + 1 FROM TaxSet2), ?, ?, ?, ?)",
                {set1, s.valType, std::string(s.sTaxType),
                 co.addAccount(
                     "Ledger " + std::to_string(docId) + " " + std::to_string(s.valType) + s.sTaxType, 10)});
    }

    // ---- a sales bill worked and saved as its window does ----

    sales::SalesBill SalesBill(long docNo, const std::vector<std::vector<Cell>>& lines,
                               long partyId = 0) const {
        // Only the typed state is built here. No amount is worked until SaveSales, so a test may
        // still change rates, product or party on the bill it gets back.
        sales::SalesBill b;
        b.head.docId = sales::kSalesInvoice;
        b.head.docPref = "INV";
        b.head.docNo = docNo;
        b.head.docDate = Day(2024, 4, 10);
        // A party of 0 means the fixture's own trader; the cash test passes its own account.
        b.head.partyId = partyId > 0 ? partyId : party;
        b.partyGroupId = 4;
        int sr = 0;
        for (const auto& cells : lines) {
            sales::SalesLine l;
            l.srNo = ++sr;
            l.prdId = product;
            for (const Cell& c : cells) testing_support::PutSalesCell(l, c.col, c.text);
            b.lines.push_back(l);
        }
        return b;
    }

    sales::FooterRules SalesFooterRules(const sales::BillSettings& s) const {
        sales::FooterRules r;
        r.taxOnGiven = s.taxOnPercent == 1;
        // The rounding is a callback that captures nothing and goes to the system connection when
        // it is called. A rounding changed between two bills therefore counts from the next footer
        // calculation.
        r.round = [](double net) { return RoundNet(Ctx().cnSys, 1, net, kCompanyRounding, ShowNotice); };
        return r;
    }

    // Worked as the window does: each line, the whole footer, then the footer boxes typed (edit codes).
    sales::SalesBill SaveSales(sales::SalesBill b, const std::vector<int>& typed = {}) {
        auto& c = Ctx();
        sales::BillSettings s;
        // The settings are read again for each save, so a test that has just rewritten them gets a
        // bill worked under the new ones.
        sales::ReadBillSettings(s, 1, b.head.docId, c.cnSet, c.cnSys);
        const sales::LineRules rules = sales::RulesOf(s, false, 0);
        // The lines come before the footer, because the footer is worked from their amounts.
        for (sales::SalesLine& l : b.lines) sales::CalcLine(l, sales::col::kQty, rules);
        sales::CalcFooter(b, sales::foot::kFullRecompute, SalesFooterRules(s));
        // Typed boxes are replayed after the full recompute, in the order given, as edits on a
        // finished footer. The rate itself must already be on the bill; the code only says which
        // box was edited.
        for (const int code : typed) sales::CalcFooter(b, code, SalesFooterRules(s));
        const billwise::Plan plan =
            billwise::PartyPlan(c.cnMst, sales::BillDoc(Scope(), b, b.head.partyId), true);
        // Each step of the plan gets its adjustment list before SaveBill is called, since the save
        // takes the lists with the plan. The bill was passed by value, so the caller's copy stays
        // as typed and the keys are to be read from the one returned.
        billwise::Plan listed = plan;
        for (billwise::Step& step : listed)
            step.result = billwise::ListAdjustment(c.cnMst, c.cnTrn, step.doc, 1);
        return sales::SaveBill(Files(), Scope(), b, listed);
    }

    // The voucher's lines as tag:side:amount, joined by spaces. A line without a tag starts with
    // the colon, as in ":2:1000.00". The tags sort as text, which puts 17 to 20 before 6, 7 and 8;
    // expected strings must keep that order.
    std::string Voucher(long file1Id) {
        db::Recordset rs;
        rs.Open(Ctx().cnTrn,
                "SELECT ChqNo, ActEffect, Amt FROM File2 WHERE File1Id = ? ORDER BY ChqNo, ActEffect, Amt",
                {file1Id});
        std::string out;
        for (; !rs.Eof(); rs.MoveNext())
            out += (out.empty() ? "" : " ") + rs.Get(0).ToString() + ":" + rs.Get(1).ToString() + ":" +
                   Fixed(rs.Get(2), 2);
        return out;
    }

    // The value goes through a double, so 1000 and 1000.0 print alike. Voucher and Figures thus
    // compare amounts, while Rows compares storage types as well.
    static std::string Fixed(const db::Value& v, int places) {
        char text[64];
        std::snprintf(text, sizeof text, "%.*f", places, v.ToDouble());
        return text;
    }

    // The first row of `sql` on the year file, its values by spaces: a number
    // to the places given as printf's %.Nf writes it, or as it reads (-1).
    std::string Figures(const std::string& sql, std::initializer_list<int> places,
                        const db::Params& params = {}) {
        db::Recordset rs;
        rs.Open(Ctx().cnTrn, sql, params);
        std::string out;
        int i = 0;
        for (const int p : places) {
            // The list of places also says how many columns are read, so it needs one entry for
            // each selected column, in order. The index has moved on by the time the separator is
            // chosen, hence the test against 1 for the first value.
            const db::Value v = rs.Get(i++);
            out += (i > 1 ? " " : "") + (p < 0 ? v.ToString() : Fixed(v, p));
        }
        return out;
    }

    // The header's side less every line's other side, to the paise.
    double Imbalance(long file1Id) {
        db::Recordset rs;
        rs.Open(Ctx().cnTrn, "SELECT ActEffect, DocAmt FROM File1 WHERE File1Id = ?", {file1Id});
        // Side and amount are copied out before the recordset is opened again on the lines, which
        // replaces the header row.
        const std::string side = rs[0].ToString();
        double sum = rs[1].ToDouble();
        rs.Open(Ctx().cnTrn, "SELECT ActEffect, Amt FROM File2 WHERE File1Id = ?", {file1Id});
        for (; !rs.Eof(); rs.MoveNext())
            sum += rs[0].ToString() == side ? rs[1].ToDouble() : -rs[1].ToDouble();
        // Lines on the header's own side add and the others subtract. The excise bill gives
        // 1102.00 + 100.00 - 1202.00 = 0. Rounding to the paise removes what binary fractions
        // leave behind, so callers can compare with 0 exactly.
        return std::round(sum * 100) / 100;
    }

    // The bill and its voucher have separate keys, so the voucher is found through the link row in
    // MdlsDefM. The amount read is the voucher's, not one kept on the bill.
    double Net(long spId) {
        return co
            .value(kTrn,
                   "SELECT DocAmt FROM File1 WHERE File1Id = (SELECT EngnFrTrnId FROM MdlsDefM WHERE "
                   "EngnId = 1 AND MdlFrTrnId = ?)",
                   {spId})
            .ToDouble();
    }

    // An invoice of one line with a footer discount of 10 and footer VAT of
    // 40, saved as its window saves it.
    purchase::PurDoc SavePurchase() {
        using namespace purchase;
        auto& c = Ctx();
        PurDoc d;
        d.head.docId = kPurInvoice;
        d.head.docPref = "P";
        d.head.docNo = 1;
        d.head.docDate = d.dueDate = d.billDate = Day(2024, 4, 10);
        d.head.partyId = co.addAccount("STEEL SUPPLIER", 5);
        d.purActId = co.addAccount("PURCHASES", 7);
        const LineRules rules;
        PurLine l;
        PurLineColumns().SetText(l, col::kSr, "1");
        PurLineColumns().SetText(l, col::kPrdId, std::to_string(product));
        PurLineColumns().SetText(l, col::kStExc, "ST");
        // Quantity and the two rates go through CommitCell with the line rules, whereas the serial
        // number, product and type above are set as plain text.
        CommitCell(l, col::kQty, "10", rules);
        CommitCell(l, col::kRate, "100", rules);
        CommitCell(l, col::kExRate, "12", rules);
        d.lines.push_back(l);
        PurFooter f;
        f.ResetLast();
        // Every box gets a readable zero before the two amounts are put in. The discount and the
        // VAT are given as amounts, with no rate set beside them.
        for (std::string& box : f.box) box = "0.00";
        f.box[box::kDiscVal] = "10.00";
        f.box[box::kVatVal] = "40.00";
        f.lastEdit = box::kAsStored;
        CalcFooter(f, d.lines);
        // The footer works on text boxes and the document holds numbers, so each box is converted
        // under the same index.
        for (int code = 0; code < box::kCount; ++code)
            d.footer[static_cast<std::size_t>(code)] = kv::Val(f.box[static_cast<std::size_t>(code)]);
        // The loop fills only the footer array. Discount, tax, rounding and net have fields of
        // their own on the document and must be set separately.
        d.discVal = 10;
        d.sTaxVal = 40;
        d.roundOff = kv::Val(f.round);
        d.net = kv::Val(f.net);
        billwise::Plan plan = billwise::PartyPlan(c.cnMst, PurBillDoc(Scope(), d, d.head.partyId), true);
        for (billwise::Step& step : plan)
            step.result = billwise::ListAdjustment(c.cnMst, c.cnTrn, step.doc, 1);
        return SavePurInv(Files(), Scope(), d, plan);
    }

    // These initialisers run while the fixture is being constructed, so the company must be ready
    // by the end of the base class's construction and not first in SetUp.
    long party = co.addAccount("ACME TRADERS");
    long product = co.addProduct("Steel Tubes");
};

using namespace sales::col;

// The excise bill of the example: Q 10 at 100, 10 % off, duty 16 % with its
// cesses, VAT 4 %.
std::vector<std::vector<Cell>> ExciseLine() {
    // Worked through: 1000 less 100 is 900; duty 16 % is 144.00, and the cesses on the duty are
    // 2.88 and 1.44. That makes 1048.32, and VAT of 4 % on it is 41.93, which gives 1090.25.
    return {{{kQty, "10"},
             {kRate, "100"},
             {kDiscRate, "10"},
             {kExRate, "16"},
             {kECessRate, "2"},
             {kHECessRate, "1"},
             {kTaxCode, "1"},
             {kTaxRate, "4"}}};
}

// Six different bills are saved into one group and worked in a single run, so the snapshot also
// shows that one bill's work does not spill into another's rows.
TEST_F(Recalc, BillsSavedRightComeOutAsSaved) {
    // Rounding and definition are in place before the first save. Set later, they would be a
    // change since the save and the run would rightly move the bills.
    RoundToRupee();
    DefineAll(sales::kSalesInvoice);
    // The footer fields have defaults, so a case states only what it adds to its lines.
    struct Case {
        const char* name;
        std::vector<std::vector<Cell>> lines;
        double surRate = 0, discRate = 0;
        bool cst = false;
    };
    const Case cases[] = {
        {"excise bill with add-other, every component on its ledger", ExciseLine(), 1, 0, true},
        {"footer discount", ExciseLine(), 0, 5},
        {"URD line", {{{kQty, "10"}, {kRate, "100"}, {kTaxCode, "11"}, {kTaxRate, "4"}}}},
        {"unit factor", {{{kQty, "50"}, {kRate, "1000"}, {kUnitFactor, "100"}}}},
        {"packing", {{{kQty, "10"}, {kRate, "100"}, {kPackFwd, "5"}, {kTaxCode, "1"}, {kTaxRate, "4"}}}},
        {"two lines, one untaxed",
         {{{kQty, "3"}, {kRate, "33.33"}, {kTaxCode, "1"}, {kTaxRate, "12.5"}},
          {{kQty, "1"}, {kRate, "7.77"}}}},
    };
    // This product holds the factor 100 in its field 9, the same number that the "unit factor"
    // case types into the line, so both sources agree.
    co.exec(kMst, "INSERT INTO PrdDetFld (PrdDetFldId, PrdId, PrdFldId, PrdFldVal) VALUES (1, ?, 9, '100')",
            {co.addProduct("Factored")});
    long no = 0;
    for (const Case& c : cases) {
        sales::SalesBill b = SalesBill(++no, c.lines);
        if (std::string(c.name) == "unit factor")
            b.lines[0].prdId = co.value(kMst, "SELECT PrdId FROM PrdDetFld WHERE PrdFldId = 9").ToLong();
        b.surRate = c.surRate;
        b.discRate = c.discRate;
        b.cst = c.cst;
        // The surcharge box is replayed only for a bill that has a surcharge rate; the others keep
        // the footer of the full recompute.
        SaveSales(b, c.surRate > 0 ? std::vector<int>{sales::foot::kSurRate} : std::vector<int>{});
    }
    const std::string saved = Rows();
    const admin::RecalcRun run = Run();
    EXPECT_TRUE(run.found);
    // A bill counts as worked even when nothing in it moved: the count is the number of cases
    // although the rows below are unchanged.
    EXPECT_EQ(run.worked, static_cast<long>(std::size(cases)));
    EXPECT_TRUE(run.refused.empty());
    EXPECT_EQ(Rows(), saved);

    // The example's figures, and the URD line's tax where the save posted it.
    EXPECT_EQ(
        Figures("SELECT EDVal, ECessVal, HECessVal, STax1Val FROM SPDet WHERE SPId = (SELECT SPId FROM SP "
                "WHERE DocNo = 1)",
                {2, 2, 2, 2}),
        "144.00 2.88 1.44 41.93");
    const long first = co.value(kTrn, "SELECT File1Id FROM File1 WHERE DocNo = 1").ToLong();
    EXPECT_EQ(Figures("SELECT DocAmt FROM File1 WHERE File1Id = ?", {2}, {first}), "1102.00");
    // The surcharge of 1 % on 1090.25 is 10.90, which makes 1101.15, and 0.85 lifts it to the
    // whole rupee, 1102.00. Side 2 adds up to 1202.00, and the discount of 100.00 on side 1 brings
    // it to the same net.
    EXPECT_EQ(Voucher(first),
              ":2:1000.00 17:2:0.85 18:2:144.00 19:2:2.88 20:2:1.44 6:1:100.00 7:2:41.93 8:2:10.90");
    const long urd = co.value(kTrn, "SELECT File1Id FROM File1 WHERE DocNo = 3").ToLong();
    // The line of tax type 11 keeps its tax, 4 % of 1000 = 40.00, but its voucher has no row with
    // the tax tag 7. Both halves are checked, so that neither a lost tax nor a posted one passes.
    EXPECT_EQ(co.count(kTrn, "SELECT count(*) FROM File2 WHERE File1Id = ? AND ChqNo = '7'", {urd}), 0);
    EXPECT_DOUBLE_EQ(
        co.value(kTrn, "SELECT STax1Val FROM SPDet WHERE SPId = (SELECT SPId FROM SP WHERE DocNo = 3)")
            .ToDouble(),
        40.00);
    // 50 x 1000 divided by the unit factor 100 is 500.
    EXPECT_EQ(Figures("SELECT DocAmt FROM File1 WHERE DocNo = 4", {2}), "500.00");
    // The bill number is printed with a failure, since the loop would not otherwise show which
    // case is out of balance.
    for (long n = 1; n <= no; ++n)
        EXPECT_EQ(Imbalance(co.value(kTrn, "SELECT File1Id FROM File1 WHERE DocNo = ?", {n}).ToLong()), 0)
            << n;
}

// Each case writes its settings, saves one bill, runs and compares, then empties the tables. The
// comparison of rows shows that run and window agree; the figures show that the setting had its
// effect, which equal rows alone would not prove.
TEST_F(Recalc, EachSettingOfTheKindWorksAsTheWindowWorkedIt) {
    // The sales bill's document settings: excise shown, and the options given by position.
    const auto settings = [&](const std::vector<std::pair<int, char>>& options) {
        std::string set1(50, '0');
        set1[10] = '1';
        // Positions count from 1 and the string from 0, so option 21 lands at index 20.
        for (const auto& [position, value] : options) set1[static_cast<std::size_t>(position - 1)] = value;
        // The row is inserted under the fixed key 900 each time, so the last case's row has to go
        // first.
        co.exec(kSet, "DELETE FROM DocSet WHERE NewId = 1 AND DocId IN (161, 165)");
        co.exec(kSet, "INSERT INTO DocSet (DocSetId, NewId, DocId, Set1) VALUES (900, 1, 165, ?)", {set1});
    };
    struct Case {
        const char* name;
        std::vector<std::pair<int, char>> options;
        std::vector<std::vector<Cell>> lines;
        const char* figures;  // added value, duty, tax, net
    };
    // Worked through with 2 % added: 1000 - 100 + 20 = 920, duty 147.20, cesses 2.94 and 1.47,
    // packing 5, together 1076.61. Tax of 4 % is 43.06 and the net 1119.67.
    const std::vector<std::vector<Cell>> example = {{{kQty, "10"},
                                                     {kRate, "100"},
                                                     {kDiscRate, "10"},
                                                     {kAddRate, "2"},
                                                     {kExRate, "16"},
                                                     {kECessRate, "2"},
                                                     {kHECessRate, "1"},
                                                     {kPackFwd, "5"},
                                                     {kTaxCode, "1"},
                                                     {kTaxRate, "4"}}};
    // The figures are picked so that the option shows. With the added 20 kept out of excise, duty
    // is 16 % of 1000 = 160.00 and not 163.20. Duty on 1234.50 is 197.52, taken to 198. Tax on
    // 308.64 is 12.3456, kept as 12.346; the net would be 320.99 with two decimals as well, so
    // there the tax column decides.
    const Case cases[] = {
        {"packing",
         {},
         {{{kQty, "10"}, {kRate, "100"}, {kPackFwd, "5"}, {kTaxCode, "1"}, {kTaxRate, "4"}}},
         "0.00 0.00 40.200 1045.20"},
        {"2 % of the gross added",
         {{21, '1'}, {22, '2'}},
         {{{kQty, "10"}, {kRate, "100"}, {kAddRate, "2"}}},
         "20.00 0.00 0.000 1020.00"},
        {"added, not in excise",
         {{21, '1'}, {22, '2'}, {48, '1'}},
         {{{kQty, "10"}, {kRate, "100"}, {kAddRate, "2"}, {kExRate, "16"}}},
         "20.00 160.00 0.000 1180.00"},
        {"duty in whole rupees",
         {{45, '1'}},
         {{{kQty, "1"}, {kRate, "1234.50"}, {kExRate, "16"}}},
         "0.00 198.00 0.000 1432.50"},
        {"tax to three decimals",
         {{46, '3'}},
         {{{kQty, "1"}, {kRate, "308.64"}, {kTaxCode, "1"}, {kTaxRate, "4"}}},
         "0.00 0.00 12.346 320.99"},
        // The old formulas gave 1114.67: the bill's packing is in its amount too.
        {"the old recalculation's example", {{21, '1'}, {22, '2'}}, example, "20.00 147.20 43.060 1119.67"},
    };
    long no = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings(c.options);
        const sales::SalesBill saved = SaveSales(SalesBill(++no, c.lines));
        const std::string rows = Rows();
        // Exactly one bill, because the tables were emptied after the case before.
        EXPECT_EQ(Run().worked, 1);
        EXPECT_EQ(Rows(), rows);
        EXPECT_EQ(Imbalance(saved.keys.file1Id), 0);
        EXPECT_EQ(
            Figures("SELECT Add1Val, EDVal, STax1Val, (SELECT DocAmt FROM File1) FROM SPDet", {2, 2, 3, 2}),
            c.figures);
        // The figures query reads File1 and SPDet without a condition, so only one bill may be
        // present. The link rows in MdlsDefM go too, or they would point at bills that no longer
        // exist.
        for (const char* table : {"SP", "SPDet", "File1", "File2", "AgA1", "AgA2", "MdlsDefM"})
            co.exec(kTrn, std::string("DELETE FROM ") + table);
    }
}

// Discount and VAT stand in the footer as amounts and not on the line, so the run has to carry
// them over from the saved bill to get the same rows.
TEST_F(Recalc, APurchaseInvoiceWithFooterVatAndDiscountComesOutAsSaved) {
    DefineAll(purchase::kPurInvoice);
    const purchase::PurDoc saved = SavePurchase();
    // A voucher of a single line would compare equal without showing anything about the
    // components, so the test stops here unless there are more.
    ASSERT_GT(co.count(kTrn, "SELECT count(*) FROM File2 WHERE File1Id = ?", {saved.keys.file1Id}), 1);

    const std::string rows = Rows();
    EXPECT_EQ(Run(admin::kRecalcPurchaseKinds).worked, 1);
    EXPECT_EQ(Rows(), rows);
    EXPECT_EQ(Imbalance(saved.keys.file1Id), 0);
}

TEST_F(Recalc, EachPurchaseKindPostsUnderItsOwnDefinition) {
    DefineAll(purchase::kPurInvoice);
    DefineAll(150);
    const purchase::PurDoc saved = SavePurchase();
    // The bill is saved as an ordinary purchase invoice and turned into kind 150 afterwards. Its
    // voucher therefore starts on the first definition's ledgers, and only the run can move it to
    // the second's.
    co.exec(kTrn, "UPDATE SP SET DocId = 150 WHERE SPId = ?", {saved.head.key});
    // The kind is written as text in File1 and as a number in SP.
    co.exec(kTrn, "UPDATE File1 SET DocId = '150' WHERE File1Id = ?", {saved.keys.file1Id});
    EXPECT_EQ(Run(admin::kRecalcPurchaseKinds).worked, 1);
    // Two lookups are needed, since the voucher line is in the year file and the account's name in
    // the master file.
    const auto ledger = [&](const char* tag) {
        return co
            .value(kMst, "SELECT ActName FROM ActMst WHERE ActId = ?",
                   {co.value(kTrn, "SELECT ActId FROM File2 WHERE File1Id = ? AND ChqNo = ?",
                             {saved.keys.file1Id, std::string(tag)})
                        .ToLong()})
            .ToString();
    };
    EXPECT_EQ(ledger("18"), "Ledger 150 212") << "the duty";
    EXPECT_EQ(ledger("6"), "Ledger 150 1") << "the discount";
    EXPECT_EQ(Imbalance(saved.keys.file1Id), 0);
}

// The header starts at 0 and there are no voucher or settlement rows, so whatever is found
// afterwards was written by the run: 4 x 25 = 100 in the header, one line against it and one open
// item.
TEST_F(Recalc, ATradingPurchaseVoucherIsSettledOnItsSupplier) {
    const long supplier = co.addAccount("DUTY PAID SUPPLIER", 5);
    // The supplier is in Act2Id here and another account in Act1Id. A run that took the party from
    // the first would settle the voucher on the wrong account.
    co.exec(kTrn,
            "INSERT INTO SP (SPId, DocPref, DocNo, NewID, OldId, DocId, DocDate, Act1Id, Grp1Id, Act2Id, "
            "STaxType) "
            "VALUES (1, 'TP', 1, 1, ?, 1, '2024-04-10', 3, 7, ?, 1)",
            {Ctx().intOldId, supplier});
    co.exec(
        kTrn,
        "INSERT INTO SPDet (SPDetId, SPId, SrNo, PrdId, Qty, Rate, PrdExt5) VALUES (1, 1, 1, ?, 4, 25, '1')",
        {product});
    co.exec(kTrn,
            "INSERT INTO File1 (File1Id, DocId, DocPref, DocNo, NewId, OldId, ActId, ActEffect, DocAmt) "
            "VALUES (1, "
            "'1', 'TP', 1, 1, ?, ?, '2', 0)",
            {Ctx().intOldId, supplier});
    // This row ties the bill to its voucher; the keys are both 1 here, but they are separate
    // numberings.
    co.exec(
        kTrn,
        "INSERT INTO MdlsDefM (MdlDefMId, MdlId, MdlFrTrnId, EngnId, EngnFrTrnId) VALUES (1, 3, 1, 1, 1)");
    EXPECT_EQ(Run(admin::kRecalcPurchaseExciseKinds).worked, 1);
    EXPECT_DOUBLE_EQ(co.value(kTrn, "SELECT DocAmt FROM File1 WHERE File1Id = 1").ToDouble(), 100);
    EXPECT_EQ(Figures("SELECT ActId, ActEffect, DocAmt FROM AgA1", {-1, -1, 2}),
              std::to_string(supplier) + " 2 100.00");
    // One untagged line on side 1 faces the header's side 2, so the two cancel.
    EXPECT_EQ(Voucher(1), ":1:100.00");
    EXPECT_EQ(Imbalance(1), 0);
}

TEST_F(Recalc, AChangedRateRoundingOrDefinitionGivesWhatASaveUnderTheChangeWrites) {
    // Two twins: one saved under the change, the other saved before it and recalculated.
    const auto twins = [&](const std::function<void()>& change,
                           const std::function<void(sales::SalesBill&)>& edit) {
        sales::SalesBill before = SalesBill(1, ExciseLine());
        SaveSales(before);
        // The change falls between the two saves. When it updates stored lines, only the first
        // bill's line exists yet; the second bill gets the same rate through its edit, before it
        // is saved.
        change();
        sales::SalesBill after = SalesBill(2, ExciseLine());
        edit(after);
        const sales::SalesBill saved = SaveSales(after);
        Run();
        const auto bill = [&](long no) {
            // The twins differ in number and keys, so they are compared by their figures and
            // voucher lines instead of whole rows.
            return Figures(
                "SELECT RoundUp, STaxVal, DiscVal, (SELECT sum(STax1Val + EDVal) FROM SPDet WHERE SPDet.SPId "
                "= "
                "SP.SPId) FROM SP WHERE DocNo = ?",
                {2, 2, 2, 2}, {no});
        };
        EXPECT_EQ(bill(1), bill(2));
        const long f1 = co.value(kTrn, "SELECT File1Id FROM File1 WHERE DocNo = 1").ToLong();
        EXPECT_EQ(Voucher(f1), Voucher(saved.keys.file1Id));
        EXPECT_EQ(Imbalance(f1), 0);
        // Only the year file is emptied, so that bill numbers 1 and 2 can be used again. A
        // definition or rounding set by one block stays in force for the blocks after it, for both
        // twins alike.
        co.exec(kTrn, "DELETE FROM SP"), co.exec(kTrn, "DELETE FROM SPDet"),
            co.exec(kTrn, "DELETE FROM File1");
        co.exec(kTrn, "DELETE FROM File2"), co.exec(kTrn, "DELETE FROM AgA1"),
            co.exec(kTrn, "DELETE FROM AgA2");
        co.exec(kTrn, "DELETE FROM MdlsDefM");
    };
    {
        SCOPED_TRACE("a definition");
        twins([&] { DefineAll(sales::kSalesInvoice); }, [](sales::SalesBill&) {});
    }
    {
        SCOPED_TRACE("the rounding");
        twins([&] { RoundToRupee(); }, [](sales::SalesBill&) {});
    }
    {
        SCOPED_TRACE("a stored tax rate");
        // At 5 % the tax on 1048.32 is 52.42 in place of 41.93.
        twins([&] { co.exec(kTrn, "UPDATE SPDet SET STax1Rate = 5"); },
              [](sales::SalesBill& b) { b.lines[0].taxRate = 5; });
    }
}

// One bill is moved down and then up, so each stage starts from the settlement that the stage
// before left behind.
TEST_F(Recalc, TheSettlementIsGivenBackSpreadOrNotMade) {
    auto& c = Ctx();
    // A receipt of 700 against the bill of 1000, whose rate then halves.
    const sales::SalesBill bill = SaveSales(SalesBill(1, {{{kQty, "10"}, {kRate, "100"}}}));
    billwise::BwDoc receipt;
    receipt.newId = 1;
    receipt.oldId = static_cast<std::int16_t>(c.intOldId);
    receipt.actId = party;
    receipt.ownSide = "2";
    receipt.itemSide = "1";
    receipt.docId = 62;
    receipt.docPref = "RC";
    receipt.docNo = 1;
    receipt.docDate = receipt.dueDate = Day(2024, 4, 11);
    // A key well away from those of the saved bills; the receipt is only an item to settle against
    // and has no voucher row of its own here.
    receipt.file1Id = 9001;
    receipt.amount = 700;
    {
        // The receipt's list is made and saved inside one transaction on the year file and counts
        // only from the commit.
        db::Transaction t(c.cnTrn);
        billwise::SaveAdjustment(c.cnMst, c.cnTrn, receipt,
                                 billwise::ListAdjustment(c.cnMst, c.cnTrn, receipt, 1));
        t.Commit();
    }
    co.exec(kTrn, "UPDATE SPDet SET Rate = 50 WHERE SPId = ?", {bill.head.key});
    Run();
    EXPECT_DOUBLE_EQ(Net(bill.head.key), 500);
    // At 500 the bill can take no more than 500 of the receipt's 700, so the other 200 must come
    // back as the receipt's open item.
    EXPECT_DOUBLE_EQ(co.value(kTrn, "SELECT sum(AdjAmt) FROM AgA2").ToDouble(), 500);
    EXPECT_DOUBLE_EQ(
        co.value(kTrn, "SELECT sum(DocAmt) FROM AgA1 WHERE DocNo = 1 AND DocPref = 'RC'").ToDouble(), 200);

    // Raised again to 1200: the receipt's 200 left open is taken; the bill's own item is the rest
    // of its amount, 500 of it still adjusted by the receipt.
    co.exec(kTrn, "UPDATE SPDet SET Rate = 120 WHERE SPId = ?", {bill.head.key});
    Run();
    // The 500 already adjusted plus the 200 that was open make the full 700.
    EXPECT_DOUBLE_EQ(co.value(kTrn, "SELECT sum(AdjAmt) FROM AgA2").ToDouble(), 700);
    // 1200 less the 200 newly taken is 1000.
    EXPECT_DOUBLE_EQ(
        co.value(kTrn, "SELECT sum(DocAmt) FROM AgA1 WHERE DocPref = 'INV' AND DocNo = 1").ToDouble(), 1000);
    ;

    // A cash party is never settled.
    const long cashGroup =
        co.value(kMst, "SELECT ActGrpId FROM ActGrpMst WHERE upper(trim(ActGrpType)) = 'CASH'").ToLong();
    const long cash = co.addAccount("CASH SALE", cashGroup);
    // The rate is doubled after the save so that the run has a real change to write; the count
    // below then covers the save and the run together.
    SaveSales(SalesBill(2, {{{kQty, "1"}, {kRate, "10"}}}, cash));
    co.exec(kTrn, "UPDATE SPDet SET Rate = 20 WHERE SPId = (SELECT SPId FROM SP WHERE DocNo = 2)");
    Run();
    EXPECT_EQ(co.count(kTrn, "SELECT count(*) FROM AgA1 WHERE ActId = ?", {cash}), 0);
}

// All four bills have a change waiting, so work done on other bills before the failure would show
// in the rows if it were not undone.
TEST_F(Recalc, AFailureAtTheThirdBillLeavesTheGroupAsItWas) {
    for (long no = 1; no <= 4; ++no) SaveSales(SalesBill(no, {{{kQty, "10"}, {kRate, "100"}}}));
    co.exec(kTrn, "UPDATE SPDet SET Rate = 90");
    // The snapshot is taken after the rates are changed, since that edit is not part of the run
    // and must survive it.
    const std::string before = Rows();
    const long third = co.value(kTrn, "SELECT File1Id FROM File1 WHERE DocNo = 3").ToLong();
    // The trigger refuses the new amount of the third bill's voucher only, which fails the run in
    // the middle of its writing.
    co.exec(kTrn, "CREATE TRIGGER fail_third BEFORE UPDATE OF DocAmt ON File1 WHEN NEW.File1Id = " +
                      std::to_string(third) + " BEGIN SELECT RAISE(ABORT, 'disk gone'); END");
    // Such a failure is thrown to the caller and does not end up in the list of refused bills.
    EXPECT_ANY_THROW(Run());
    EXPECT_EQ(Rows(), before);
    co.exec(kTrn, "DROP TRIGGER fail_third");
    // With the trigger gone the same group goes through, so the failed run left nothing behind
    // that blocks the next one. 10 x 90 is 900.
    Run();
    EXPECT_DOUBLE_EQ(Net(co.value(kTrn, "SELECT SPId FROM SP WHERE DocNo = 3").ToLong()), 900);
}

// Two processes work on the same files, one recalculating 30 bills and one saving new ones. How
// their work interleaves differs from run to run, so the checks hold for any number of bills saved
// from 0 to 10.
TEST_F(Recalc, BillsSavedWhileTheGroupRunsAreKeptAndEveryVoucherBalances) {
    for (long no = 1; no <= 30; ++no) SaveSales(SalesBill(no, {{{kQty, "10"}, {kRate, "100"}}}));
    co.exec(kTrn, "UPDATE SPDet SET Rate = 90");
    // The bill another desk saves, worked before the desks start.
    sales::SalesBill typed = SalesBill(100, {{{kQty, "1"}, {kRate, "10"}}});
    {
        sales::BillSettings s;
        sales::ReadBillSettings(s, 1, typed.head.docId, Ctx().cnSet, Ctx().cnSys);
        sales::CalcLine(typed.lines[0], kQty, sales::RulesOf(s, false, 0));
        sales::CalcFooter(typed, sales::foot::kFullRecompute, SalesFooterRules(s));
    }
    const std::string work = Ctx().cnWork.Path();
    const auto desk = [&](const std::function<int(db::Connection&, db::Connection&, db::Connection&,
                                                  db::Connection&, db::Connection&)>& job) {
        const pid_t pid = fork();
        // The parent returns at once, with the child's process number or a negative one if the
        // fork failed; the child never gets past the _exit below.
        if (pid != 0) return pid;
        int code = 255;
        try {
            // Each child opens its own connections, because an SQLite connection must not be
            // carried across a fork.
            db::Connection sys, mst, trn, set, wrk;
            sys.Open(co.path(kSys));
            mst.Open(co.path(kMst));
            trn.Open(co.path(kTrn));
            set.Open(co.path(kSet));
            wrk.Open(work);
            // A desk that finds the year file locked waits up to 30 seconds before it gives up, so
            // short overlaps do not surface as errors.
            trn.SetBusyTimeout(30000);
            code = job(sys, mst, trn, set, wrk);
        } catch (...) {
            code = 255;
        }
        // _exit ends the child without running the exit handlers or flushing the output buffers it
        // copied from the test process.
        _exit(code);
    };
    const pid_t recalc = desk([&](auto& sys, auto& mst, auto& trn, auto& set, auto& wrk) {
        // The count may exceed 30 when the other desk's bills are already saved as the group is
        // read.
        return admin::ReCalcDocs({{trn, mst, set, wrk, 0}, sys}, Scope(), admin::kRecalcSalesKinds).worked >=
                       30
                   ? 0
                   : 1;
    });
    // The number of bills saved travels back as the exit code. It is at most 10, so it cannot be
    // mistaken for the 255 that stands for a failure.
    const pid_t saver = desk([&](auto&, auto& mst, auto& trn, auto& set, auto& wrk) {
        int saved = 0;
        for (long i = 0; i < 10; ++i) {
            // Each attempt starts from a fresh copy of the worked bill, so nothing that a save
            // wrote into the last one is carried over.
            sales::SalesBill b = typed;
            b.head.docNo = 100 + i;
            try {
                sales::SaveBill({trn, mst, set, wrk, 0}, Scope(), b, {});
                ++saved;
            } catch (const db::Error& e) {
                // A lock clash is an accepted outcome: that bill is not saved and not counted. Any
                // other database error fails the desk.
                if (e.kind() != db::ErrorKind::LockClash) return 255;
            }
            // The pause of 20 ms spreads the saves out over the time the group is being worked.
            usleep(20000);
        }
        return saved;
    });
    ASSERT_GT(recalc, 0);
    ASSERT_GT(saver, 0);
    int status = 0;
    waitpid(recalc, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    waitpid(saver, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    const int saved = WEXITSTATUS(status);
    // This also catches the failure code 255.
    EXPECT_LE(saved, 10);
    // The bills in the file must match the count the saver reported: none lost to the run, and
    // none left from a refused save.
    EXPECT_EQ(co.count(kTrn, "SELECT count(*) FROM SP"), 30 + saved);
    EXPECT_EQ(co.count(kTrn, "SELECT count(*) FROM File1 WHERE DocNo <= 30 AND DocAmt = 900"), 30);
    db::Recordset rs;
    for (rs.Open(Ctx().cnTrn, "SELECT File1Id FROM File1"); !rs.Eof(); rs.MoveNext())
        EXPECT_EQ(Imbalance(rs[0].ToLong()), 0);
}

// Found is false both for a group without bills and for an empty list of kinds, and neither case
// throws.
TEST_F(Recalc, AnEmptyGroupFindsNothing) {
    EXPECT_FALSE(Run().found);
    EXPECT_FALSE(Run(admin::kRecalcSalesExciseKinds).found);
    EXPECT_FALSE(Run("").found);
}

TEST(RecalcKinds, ListsAndSides) {
    EXPECT_EQ(admin::KindsOf("6, 8,13"), (std::vector<int>{6, 8, 13}));
    // Parts that are not whole numbers are dropped without an error: "1;2" is no number because of
    // the semicolon, nor are "x" and the empty part after the last comma.
    EXPECT_EQ(admin::KindsOf(" 1;2, x,"), std::vector<int>{});
    EXPECT_TRUE(admin::PartyDebited(165));
    EXPECT_TRUE(admin::PartyDebited(14));
    EXPECT_TRUE(admin::PartyDebited(2));
    EXPECT_FALSE(admin::PartyDebited(142));
    EXPECT_FALSE(admin::PartyDebited(170));
    EXPECT_FALSE(admin::PartyDebited(229));
    EXPECT_FALSE(admin::PartyDebited(1));
}

}  // namespace

// ---- the second window's older formulas ----

namespace {

using admin::WipGroup;

// One line goes through five sets of options. Disc2Rate acts as the tax rate in these formulas, so
// its 4 is 4 % tax and not a discount.
TEST(RecalcWipLine, OlderFormulasByOptionAndGroup) {
    const admin::WipLineIn line{.qty = 10,
                                .qty2 = 4,
                                .rate = 100,
                                .disc1Rate = 10,
                                .disc2Rate = 4,
                                .disc3Rate = 5,
                                .insVal = 7,
                                .exRate = 2,
                                .exVal = 20,
                                .eduVal = 3};
    struct Case {
        const char* name;
        admin::WipOptions options;
        WipGroup group;
        double disc1, disc3, tax, total, edu, ins;
    };
    // Per Qty2 the first discount is 4 x 10 = 40: 960 less 5 % is 912, tax 36.48, and with 20 and
    // 3 the total is 971.48. Without a discount option 1000 less 50 is 950, tax 38, total 1011.
    // The insurance of 7 is kept for purchases, 0 for the two sales groups, and is not in any
    // total.
    const Case cases[] = {
        // 1000 - 100 - 45 = 855, tax 34.20, stored duty 20 and cess 3 in the total.
        {"percent discount, stored excise", {.discount = 1}, WipGroup::Sales, 100, 45, 34.20, 912.20, 3, 0},
        {"discount per Qty2", {.discount = 2}, WipGroup::Purchase, 40, 48, 36.48, 971.48, 3, 7},
        {"no discount option", {}, WipGroup::SalesExcise, 0, 50, 38, 1011, 3, 0},
        // Inclusive: the tax is inside 855 and out of the total.
        {"inclusive tax",
         {.discount = 1, .inclusive = 3},
         WipGroup::Sales,
         100,
         45,
         855 - 855 / 1.04,
         878,
         3,
         0},
        // Excise from rates: duty 2 x 10, cess 0; a purchase line keeps its insurance, gets no cess.
        {"excise from rates", {.discount = 1, .excise = 1}, WipGroup::Purchase, 100, 45, 34.20, 909.20, 0, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const admin::WipLineOut out = admin::WipLine(line, c.options, c.group);
        EXPECT_DOUBLE_EQ(out.disc1, c.disc1);
        EXPECT_DOUBLE_EQ(out.disc3, c.disc3);
        // The inclusive tax is a difference of two doubles, about 32.88, so it is compared with a
        // tolerance.
        EXPECT_NEAR(out.tax, c.tax, 1e-9);
        EXPECT_DOUBLE_EQ(out.total, c.total);
        EXPECT_DOUBLE_EQ(out.eduVal, c.edu);
        EXPECT_DOUBLE_EQ(out.insVal, c.ins);
    }
    admin::WipLineIn untaxed = line;
    // At a rate of 0 the inclusive formula takes 855 / 1 from 855, so no tax is split out.
    untaxed.disc2Rate = 0;
    EXPECT_DOUBLE_EQ(admin::WipLine(untaxed, {.discount = 1, .inclusive = 3}, WipGroup::Sales).tax, 0);
}

TEST_F(Recalc, TheSecondWindowPostsTheTaxByTheBillsOwnTaxType) {
    EXPECT_TRUE(ui::IsFormRegistered("FrmRecalWIP"));
    co.exec(kSet,
            "INSERT INTO FormDef (FormDefId, NewID, OldId, MenuName, FormName, Ext1) VALUES (900, 1, ?, "
            "'mnuSales1', "
            "'frmSalBilNew', '1111111111')",
            {Ctx().intOldId});
    DefineAll(sales::kSalesInvoice);
    // Two bills of 10 x 100 at 4 %: one of tax type 1, one of a type without a ledger.
    for (long id = 1; id <= 2; ++id) {
        // The bills are alike except for the tax type. Type 9 has no slot in DefineAll, so only
        // the first bill's tax has a ledger to go to.
        co.exec(kTrn,
                "INSERT INTO SP (SPId, DocPref, DocNo, NewID, OldId, DocId, DocDate, Act1Id, Act2Id, Grp2Id, "
                "STaxType) VALUES (?, 'W', ?, 1, ?, 165, '2024-04-10', ?, 2, 6, ?)",
                {id, id, Ctx().intOldId, party, id == 1 ? 1 : 9});
        co.exec(
            kTrn,
            "INSERT INTO SPDet (SPDetId, SPId, SrNo, PrdId, Qty, Rate, Disc2Rate) VALUES (?, ?, 1, ?, 10, "
            "100, 4)",
            {id, id, product});
        co.exec(kTrn,
                "INSERT INTO File1 (File1Id, DocId, DocPref, DocNo, NewId, OldId, ActId, ActEffect, DocAmt) "
                "VALUES "
                "(?, '165', 'W', ?, 1, ?, ?, '1', 0)",
                {id, id, Ctx().intOldId, party});
        co.exec(kTrn,
                "INSERT INTO MdlsDefM (MdlDefMId, MdlId, MdlFrTrnId, EngnId, EngnFrTrnId) VALUES (?, 19, ?, "
                "1, ?)",
                {id, id, id});
    }
    const admin::RecalcRun run =
        admin::RecalcDocsWIP({Files(), Ctx().cnSys}, Scope(), admin::kWipSalesKinds, WipGroup::Sales);
    EXPECT_EQ(run.worked, 2);
    // The tax of 40 has its own line for type 1; without a ledger it stays in the untagged line,
    // 1040 in one sum. The vouchers balance both ways.
    EXPECT_EQ(Voucher(1), ":2:1000.00 7:2:40.00");
    EXPECT_EQ(Voucher(2), ":2:1040.00");
    // The line keeps its tax of 40 even where the voucher does not show it separately.
    EXPECT_DOUBLE_EQ(co.value(kTrn, "SELECT Disc2Val FROM SPDet WHERE SPDetId = 2").ToDouble(), 40);
    EXPECT_EQ(Imbalance(1), 0);
    EXPECT_EQ(Imbalance(2), 0);
    // Both headers started at 0, so the party's two open items of 1040 come from this run.
    EXPECT_DOUBLE_EQ(co.value(kTrn, "SELECT sum(DocAmt) FROM AgA1 WHERE ActId = ?", {party}).ToDouble(),
                     2080);
}

}  // namespace

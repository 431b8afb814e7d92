// The trading sales invoice's text print: a whole print against its golden
// file, the sections' rows and figures, and the print's missing settings,
// missing purchase and printer failures.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/print/PrintSystem.h"
#include "platform/ui/Constants.h"
#include "platform/ui/Dialogs.h"
#include "shell/UnitBoxes.h"
#include "shell/WorkingContext.h"
#include "tests/support/InArea.h"
#include "trading/SalPrint.h"

using namespace trading;

namespace {

// Saves an invoice, and where needed the purchase behind it, then prints it as text and compares
// the bytes in Bill.txt with those handed to the print queue. The fixture replaces the print
// system, so a send is recorded in jobs or, with refuse_ set, fails like an unknown printer.
// SavePurchase needs the key that SaveInvoice returns, and both must run before Print. Files are
// read in binary, so line ends and control bytes count in the comparison. The section test skips
// the database rows and calls the row builders directly.
std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class TrdSalPrint : public testing_support::InArea<> {
protected:
    TrdSalPrint() {
        system_.sendRaw = [this](const std::filesystem::path& file, const std::string& queue) {
            if (refuse_) throw print::Error(print::ErrorKind::NoSuchPrinter, "no such queue");
            // The bytes are copied at the moment of sending, so a job keeps its content when a
            // later print overwrites the file.
            jobs.emplace_back(queue, ReadBytes(file));
        };
        scoped_.emplace(system_);
        const long unit = co.addUnit("Nos");
        // Tests pick products by position: the first three are sold, the fourth is only on the
        // purchase. The first name has 44 characters, more than the 34 that a body row keeps.
        for (const auto& [name, mark, tariff] :
             {std::tuple{"Copper rod 12 mm bright drawn annealed grade", "CR12", "74071010"},
              {"Brass strip", "BS-2", "74092100"},
              {"Solder wire", "SW", "80030010"},
              {"Tin ingot", "TI", "80011000"}}) {
            const long p = co.addProduct(name, unit);
            co.exec(kMst, "UPDATE PrdMst SET PrdIdMark = ?, PrdTerifCls = ? WHERE PrdId = ?",
                    {std::string(mark), std::string(tariff), p});
            products.push_back(p);
        }
        Party(buyer, "Jain Traders", "Range IV");
        Party(supplier, "Excel Metals Pvt Ltd", "Range II Bhosari");
        // The print needs this format row; without it the user gets a message and no bill.
        co.exec("F1.sdb",
                "INSERT INTO Frmt1 (FrmtId, DocId, FrmtName, TopMargin, BotMargin) VALUES (1, 2, 'T', 2, 1)");
    }
    void Party(long id, const std::string& name, const std::string& range) {
        co.exec(
            kMst,
            "INSERT INTO ActDet (ActId, MAdd1, MAdd2, MCity, ExRegNo, ECCNo, ExRng, ExDiv, ExCom) VALUES (?, "
            "'12 Market Yard', 'Gultekdi', 'Pune', ?, ?, ?, 'Division III', 'Pune I')",
            {id, "ER-" + name.substr(0, 4), "ECC-" + name.substr(0, 5), range});
    }
    TrdSalLine Sold(long prdId, double qty, double rate, double exPUnit) const {
        TrdSalLine l;
        TrdSalLineColumns().SetText(l, scol::kPrdId, std::to_string(prdId));
        TrdSalLineColumns().SetText(l, scol::kUnitId, "1");
        TrdSalLineColumns().SetText(l, scol::kEntryNo, "E12");
        TrdSalLineColumns().SetText(l, scol::kPageNo, "3");
        TrdSalLineColumns().SetText(l, scol::kTaxTypeId, "1");
        // Has to come before quantity and rate, since typing those works out the line's value and
        // duty.
        TrdSalLineColumns().SetText(l, scol::kExPerUnit, std::to_string(exPUnit));
        ValidateSalCell(l, scol::kQty, std::to_string(qty));
        ValidateSalCell(l, scol::kRate, std::to_string(rate));
        return l;
    }
    // Three lines of 2,510 with a duty of 1,234.50, VAT 5 %, add-other 0.5 %.
    long SaveInvoice() {
        TrdSalDoc d;
        d.head.docPref = "TS";
        d.head.docNo = 7;
        d.head.docDate = d.dueDate = kv::Date::FromYmd(2024, 5, 10);
        d.head.partyId = buyer;
        d.dueDays = "30";
        d.dcNo = "DC-4";
        d.dcDate = kv::Date::FromYmd(2024, 5, 9);
        d.issDate = d.remDate = kv::Date::FromYmd(2024, 5, 10);
        d.issTime = "10:30";
        d.remTime = "11:15";
        // 10 x 100 + 5 x 200 + 1 x 510 is 2,510, and the duty is 10 x 100 + 5 x 46.90, or
        // 1,234.50; the third line bears none.
        d.lines = {Sold(products[0], 10, 100, 100), Sold(products[1], 5, 200, 46.9),
                   Sold(products[2], 1, 510, 0)};
        d.footer.box[sbox::kSTaxRate] = "5.00";
        d.footer.box[sbox::kAORate] = "0.50";
        // Comes after the lines and both rates, which it turns into the footer amounts that are
        // saved.
        CalculatingNet(d.footer, d.lines, {});
        auto& c = Ctx();
        return SaveTrdSales({c.cnTrn, c.cnMst, c.cnSet, c.cnWork, 0},
                            {.newId = 1, .oldId = c.intOldId, .today = kv::Date::FromYmd(2024, 5, 20)}, d)
            .head.key;
    }
    // A purchase voucher of ten lines, the 3rd and 7th of products on the invoice.
    void SavePurchase(long invoice) {
        co.exec(kTrn,
                "INSERT INTO SP (SPId, NewId, OldId, DocId, DocPref, DocNo, DocDate, Act1Id, Act2Id, BillNo) "
                "VALUES (500, 1, ?, 1, 'RG', 3, '2024-04-20', 3, ?, 'SB-2291')",
                {Ctx().intOldId, supplier});
        for (int sr = 1; sr <= 10; ++sr) {
            const long prd = sr == 3 ? products[0] : sr == 7 ? products[2] : products[3];
            co.exec(kTrn,
                    "INSERT INTO SPDet (SPDetId, SPId, SrNo, PrdId, Qty, UnitId, Rate, Disc1Val, Disc2Val, "
                    "ExRate, "
                    "ExPUnit) VALUES (?, 500, ?, ?, 100, 1, 90.5, 25, 5.5, 16, 14.48)",
                    {5000 + sr, sr, prd});
        }
        // This row and the next link the invoice to its purchase: the detail row names the invoice
        // and points to the entry, and the entry names voucher 500.
        co.exec(kTrn,
                "INSERT INTO RGAgnst (RgAgnstId, SPId, PrdId, RgEntNo, Qty) VALUES (1, 500, ?, 'E12', 100)",
                {products[0]});
        co.exec(kTrn, "INSERT INTO RGAgnstD (RgAgnstDId, RgAgnstId, SPId, Qty) VALUES (1, 1, ?, 10)",
                {invoice});
    }
    void Print(long invoice, const std::string& printer = "") {
        auto& c = Ctx();
        PrintBillTxt({.cnTrn = c.cnTrn,
                      .cnMst = c.cnMst,
                      .cnFrmt = c.cnFrmt,
                      .company = {.eccNo = "AAACS1234EXM001", .exRegNo = "EXREG/77"},
                      .round = {},
                      .tell = ShowNotice},
                     invoice, co.path("Bill.txt").parent_path(), printer);
    }
    std::string Written() { return ReadBytes(co.path("Bill.txt")); }

    // Both accounts are added before the constructor body runs, which already uses their keys.
    long buyer = co.addAccount("Jain Traders");
    long supplier = co.addAccount("Excel Metals Pvt Ltd", 5);
    std::vector<long> products;
    std::vector<std::pair<std::string, std::string>> jobs;
    bool refuse_ = false;

private:
    // Declared before scoped_ and so destroyed after it: the scope ends while the print system it
    // was given still exists. The members that the send callback uses are declared earlier still.
    print::PrintSystem system_;
    std::optional<print::ScopedPrintSystem> scoped_;
};

TEST_F(TrdSalPrint, AWholePrintMatchesItsGoldenFileAndGoesToTheDefaultQueue) {
    const long invoice = SaveInvoice();
    SavePurchase(invoice);
    Print(invoice);
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].first, "");  // "LPT1" for an empty name
    const std::string golden = ReadBytes(KV_SOURCE_DIR "/tests/trading/golden/Bill.txt");
    // ReadBytes returns an empty text for a file it cannot open, so a missing golden file stops
    // the test here.
    ASSERT_FALSE(golden.empty());
    EXPECT_EQ(Written(), golden);
    EXPECT_EQ(jobs[0].second, golden);
}

TEST_F(TrdSalPrint, SectionsFillTheirRowsAndPrintFiguresAsTheyRead) {
    BillTxtDoc inv;
    BillTxtRow row{.srNo = 1, .prdId = 1, .prdName = std::string(40, 'N'), .qty = 2, .rate = 10};
    // Three lines are padded with four empty rows to seven, while nine lines get no padding, so
    // only the first body ends in an empty row.
    for (const auto& [lines, empty] : {std::pair{3, 4}, {9, 0}}) {
        inv.rows.assign(static_cast<std::size_t>(lines), row);
        const auto body = PrnBillBody(inv);
        ASSERT_EQ(body.size(), static_cast<std::size_t>(lines + empty)) << lines;
        EXPECT_EQ(body[0].size(), 135u);
        EXPECT_EQ(body[0].substr(5, 35), std::string(34, 'N') + " ");  // cut at 34
        EXPECT_EQ(body.back().empty(), empty > 0);
    }
    // Ten purchase lines, two on the invoice: two rows, none empty.
    BillTxtDoc pur;
    for (long p = 1; p <= 10; ++p) pur.rows.push_back({.srNo = p, .prdId = p, .qty = 1});
    const auto tail = PrnPurBody(pur, {3, 7}, "Excel", "30");
    ASSERT_EQ(tail.size(), 2u + 5u);
    EXPECT_EQ(tail[0].substr(0, 2), "3 ");
    EXPECT_EQ(tail[0].size(), 132u);
    EXPECT_EQ(tail[4], "     Excel");
    EXPECT_EQ(tail[6], std::string(53, ' ') + "30");

    TrdSalDoc shown;
    shown.footer.box[sbox::kSTaxVal] = "125.50";
    shown.footer.box[sbox::kAOVal] = "10.50";
    shown.footer.exAmt = "1234.50";
    shown.footer.net = "2000.00";
    shown.sTaxType = 10;
    const auto foot = PrnBillFoot(inv, shown, {.name = std::string(40, 'B'), .exRng = std::string(40, 'R')});
    // 125.50 prints without its last zero, while 10.50 in the next row keeps it. No tax rate was
    // set, so only blanks stand before the percent sign.
    EXPECT_EQ(foot[2].substr(107), "VAT       " + std::string("    % ") + "       125.5");
    EXPECT_EQ(foot[3].substr(123), "       10.50");
    // The duty of 1234.50 is spelled digit by digit without its last zero, then padded to 40
    // places.
    EXPECT_EQ(foot[4].substr(17, 40), "** One Two Three Four Point Five **     ");
    EXPECT_EQ(foot[6].substr(95, 12), "URD         ");
    EXPECT_EQ(foot[10].substr(13, 36), std::string(35, 'B') + " ");
    EXPECT_EQ(foot[11].substr(99), std::string(30, 'R'));
    const auto supp = PrnSuppBlock(pur, {.exRng = std::string(50, 'R')});
    // The supplier's range is cut at 47 characters, not at 30 as in the foot: starting at offset
    // 88, it ends at 135, the width of a body row.
    EXPECT_EQ(supp[1].substr(88), std::string(47, 'R'));
}

TEST_F(TrdSalPrint, WithoutItsPrintFormatNothingIsPrinted) {
    const long invoice = SaveInvoice();
    co.exec("F1.sdb", "DELETE FROM Frmt1");
    co.expectMsg("Please define settings of bill printing.");
    Print(invoice);
    EXPECT_EQ(dialogs.lastBox().Title, "Validation message.");
    EXPECT_EQ(dialogs.lastBox().Icon, ui::vbInformation);
    EXPECT_TRUE(jobs.empty());
    // The missing format stops the print before anything is left behind, neither a job nor a file.
    EXPECT_FALSE(std::filesystem::exists(co.path("Bill.txt")));
}

// No against-register row: the box, then the invoice's own lines in the
// purchase section and the print is sent; a wrong printer keeps the file.
TEST_F(TrdSalPrint, AMissingPurchaseSkipsTheSupplierAndAFailedSendKeepsTheFile) {
    // SavePurchase is not called, so no row leads from this invoice to a purchase.
    const long invoice = SaveInvoice();
    co.expectMsg("Purchase of this product not found, there is some problem in data.");
    Print(invoice, "Office_Epson");
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].first, "Office_Epson");
    const std::string text = Written();
    EXPECT_EQ(text.find("Excel Metals"), std::string::npos);
    // Different first and last positions prove that the name occurs at least twice.
    EXPECT_NE(text.find("Brass strip"), text.rfind("Brass strip"));  // on the invoice and again below

    refuse_ = true;
    co.expectMsg("Purchase of this product not found, there is some problem in data.");
    co.expectMsg("Invalid Printer Name.");
    Print(invoice, "Nowhere");
    EXPECT_EQ(dialogs.lastBox().Title, "Message");
    // The same invoice prints the same bytes, so this shows that a failed send neither removes nor
    // cuts short the file.
    EXPECT_EQ(Written(), text);

    co.expectMsg("Invoice has not been selected.");
    // No invoice was saved under this key, so the print ends with the message announced above.
    Print(invoice + 99);
}

}  // namespace

/*
 * Builds the text print of a trading invoice as fixed-column lines and writes them through a
 * TextPrintJob. ReadBillTxtDoc and ReadBillTxtParty load plain structs, and the Prn functions turn
 * those into vectors of strings without a connection, so layout and reading can be changed apart.
 * PrintBillTxt sets the order: header, lines, footer, supplier block, purchase lines.
 * FindAgainstPurchase decides whether the last part comes from the purchase voucher or from the
 * invoice itself. A text lands on the form by its place in the line and the number of lines before
 * it, so blank lines and runs of spaces are part of the layout.
 */
#include "trading/SalPrint.h"

#include <map>

#include "document/print/TextPrintJob.h"
#include "masters/Lookups.h"
#include "platform/base/Text.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "rules/rows/DocumentRows.h"
#include "shell/mdlTextPrint.h"

namespace trading {

namespace {

// Widths are layout: changing one moves whatever follows on the same line.
std::string TxtL(std::string_view text, int width) { return PadStr(text, width, "L"); }
std::string TxtR(std::string_view text, int width) { return PadStr(text, width, "R"); }
std::string TxtNum(double value) { return PlainNumber(value); }
std::string TxtDay(const std::optional<kv::Date>& d) { return d ? d->Format("dd-MM-yyyy") : std::string(); }
// Keeps hours and minutes, so "10:45:30" gives "10:45"; a shorter or empty text passes whole, as
// substr from 0 does not throw.
std::string TxtClock(const std::string& time) { return time.substr(0, 5); }

// Fewer lines than the stationery's seven rows leave the rest empty.
constexpr int kBillTxtRows = 7;

// The count comes from the caller rather than from out, because PrnPurBody also counts lines it
// leaves out. A count of 3 adds 4 blanks; 7 or more adds none and cuts nothing.
void TxtFillRows(std::vector<std::string>& out, std::size_t counted) {
    for (std::size_t n = counted; n < kBillTxtRows; ++n) out.emplace_back();
}

// A footer row of the tax column: caption, rate and "% ", value.
std::string TxtFooterItem(std::size_t lead, std::string_view caption, std::string_view rate,
                          std::string_view value) {
    // The fields take 10 + 4 + 2 + 12 = 28 columns, so a lead of 107 ends the value at column 135,
    // where gross, round-off and net end too.
    return std::string(lead, ' ') + TxtL(caption, 10) + TxtL(kv::Trim(rate), 4) + "% " + TxtR(value, 12);
}

}  // namespace

// Serves the invoice and the purchase voucher alike, since both are read from the same header and
// line rows by their id.
std::optional<BillTxtDoc> ReadBillTxtDoc(const db::Connection& cnTrn, const db::Connection& cnMst,
                                         long spId) {
    const auto sp = rows::Load<rows::SP>(cnTrn, spId);
    if (!sp) return std::nullopt;
    const auto lines = rows::LoadOf<rows::SPDet>(cnTrn, spId);
    if (lines.empty()) return std::nullopt;
    BillTxtDoc d;
    d.spId = spId;
    d.act1Id = sp->Act1Id;
    d.act2Id = sp->Act2Id;
    d.docPref = sp->DocPref;
    d.docNo = sp->DocNo;
    d.docDate = sp->DocDate.value_or(kv::Date{});
    d.dcNo = sp->DCNo;
    d.dcDate = sp->DCDate;
    d.poNo = sp->PONo;
    d.poDate = sp->PODate;
    d.billNo = sp->BillNo;
    d.issDate = sp->IssDate;
    d.issTime = sp->IssTime;
    d.remDate = sp->RemvDate;
    d.remTime = sp->RemvTime;
    d.roundUp = sp->RoundUp;
    // Turned round to key and name and loaded once, so that lines need no unit query of their own.
    // An unknown key gives an empty name.
    std::map<long, std::string> units;
    for (const auto& [name, key] : masters::UnitList(cnMst)) units.emplace(key, name);
    const auto unitName = [&](long key) {
        const auto u = units.find(key);
        return u == units.end() ? std::string() : u->second;
    };
    for (const rows::SPDet& s : lines) {
        BillTxtRow r{.srNo = s.SrNo,
                     .prdId = s.PrdId,
                     .unitName = unitName(s.UnitId),
                     .qty = s.Qty,
                     .rate = s.Rate,
                     .disc1Val = s.Disc1Val,
                     .disc2Val = s.Disc2Val,
                     .exRate = s.ExRate,
                     .exPUnit = s.ExPUnit,
                     .entryNo = s.RgEntNo,
                     .pageNo = s.RgPgNo};
        db::Recordset p;
        // A product gone from the masters leaves its texts empty, but the line stays with its
        // quantity and rates.
        p.Open(cnMst, "SELECT PrdName, PrdIdMark, PrdTerifCls, PrdUnit1Id FROM PrdMst WHERE PrdId = ?",
               {s.PrdId});
        if (!p.Eof()) {
            r.prdName = p[0].ToString();
            r.idMark = p[1].ToString();
            r.tariff = p[2].ToString();
            // The master's first unit is kept beside the line's own unit: PrnBillBody prints the
            // line's, PrnPurBody this one.
            r.firstUnitName = unitName(static_cast<long>(p[3].ToLong()));
        }
        d.rows.push_back(std::move(r));
    }
    return d;
}

BillTxtParty ReadBillTxtParty(const db::Connection& cnMst, long actId) {
    BillTxtParty p;
    db::Recordset rs;
    // The LEFT JOIN keeps an account that has no ActDet row, so its name is still read.
    rs.Open(cnMst,
            "SELECT ActMst.ActName, ActDet.MAdd1, ActDet.MAdd2, ActDet.MCity, ActDet.ExRegNo, ActDet.ECCNo, "
            "ActDet.ExRng, ActDet.ExDiv, ActDet.ExCom FROM ActMst LEFT JOIN ActDet ON ActDet.ActId = "
            "ActMst.ActId WHERE ActMst.ActId = ?",
            {actId});
    if (rs.Eof()) return p;
    // Must stand in the order of the SELECT columns, as they are matched by index alone; a new
    // column needs its place here and a higher loop limit.
    std::string* fields[] = {&p.name,  &p.add1,  &p.add2,  &p.city, &p.exRegNo,
                             &p.eccNo, &p.exRng, &p.exDiv, &p.exCom};
    for (int i = 0; i < 9; ++i) *fields[i] = rs[i].ToString();
    return p;
}

// Goes from the invoice to its first RGAgnstD row, from there to the RGAgnst row, and takes that
// row's SPId as the voucher. Just one voucher is followed, the one behind the lowest RgAgnstDId,
// even when the invoice has more such rows.
AgainstPurchase FindAgainstPurchase(const db::Connection& cnTrn, const db::Connection& cnMst,
                                    long invoiceId) {
    db::Recordset rs;
    rs.Open(cnTrn, "SELECT RgAgnstId FROM RGAgnstD WHERE SPId = ? ORDER BY RgAgnstDId LIMIT 1", {invoiceId});
    // With no register row, here or in the next step, keepsInvoice stays true and the invoice's
    // own lines are printed instead.
    if (rs.Eof()) return {.problem = "Purchase of this product not found, there is some problem in data."};
    const long agnstId = static_cast<long>(rs[0].ToLong());
    rs.Close();
    rs.Open(cnTrn, "SELECT SPId FROM RGAgnst WHERE RgAgnstId = ? ORDER BY RgAgnstId LIMIT 1", {agnstId});
    if (rs.Eof()) return {.problem = "There is some problem in data, purchase of this product not found."};
    auto voucher = ReadBillTxtDoc(cnTrn, cnMst, static_cast<long>(rs[0].ToLong()));
    // The register names a voucher that is gone or has no lines; unlike the two cases above, this
    // ends the print.
    if (!voucher)
        return {.problem = "There may be problem in data, purchase of this product not found.",
                .keepsInvoice = false};
    return {.voucher = std::move(voucher)};
}

// Gives 16 lines, blanks and the closing control line included, so an added line pushes the whole
// rest of the print down.
std::vector<std::string> PrnBillHead(const BillTxtDoc& inv, const BillTxtCompany& company) {
    std::vector<std::string> out;
    // The 11 double-width characters take the room of 22, as do the 13 + 9 columns before the
    // dates of the next two lines. Double width is switched off before the date.
    out.push_back(std::string(47, ' ') + kDoubleWidth +
                  TxtL(inv.docPref + kv::Trim(std::to_string(inv.docNo)), 11) + kDoubleWidthOff + " " +
                  inv.docDate.Format("dd-MM-yyyy"));
    out.push_back(std::string(47, ' ') + TxtL(inv.dcNo, 13) + std::string(9, ' ') + TxtDay(inv.dcDate));
    out.push_back(std::string(47, ' ') + TxtL(inv.poNo, 13) + std::string(9, ' ') + TxtDay(inv.poDate));
    out.emplace_back();
    out.push_back(std::string(8, ' ') + TxtL(company.eccNo, 20));
    out.push_back(std::string(11, ' ') + TxtL(company.exRegNo, 20));
    out.insert(out.end(), 3, std::string());
    out.push_back(std::string(19, ' ') + TxtDay(inv.issDate) + " " + TxtClock(inv.issTime));
    out.push_back(std::string(20, ' ') + TxtDay(inv.remDate) + " " + TxtClock(inv.remTime));
    out.insert(out.end(), 4, std::string());
    // Condensed print starts after the header, on a line of its own, because the lines that follow
    // run to 135 columns.
    out.emplace_back(1, kCondensed);
    return out;
}

// The fields and gaps add up to 135 columns, the right edge the footer amounts keep. Both amounts
// are worked out here: quantity 10 at rate 5 prints 50, with no discount taken off.
std::vector<std::string> PrnBillBody(const BillTxtDoc& inv) {
    std::vector<std::string> out;
    for (const BillTxtRow& r : inv.rows)
        out.push_back(" " + TxtL(kv::Trim(std::to_string(r.srNo)), 2) + "  " + TxtL(r.prdName, 34) + " " +
                      TxtL(r.idMark, 13) + " " + TxtR(TxtNum(r.qty), 7) + " " + TxtL(r.unitName, 4) + " " +
                      TxtR(TxtNum(r.rate), 10) + " " + TxtL(r.tariff, 11) + " " + TxtR(TxtNum(r.exRate), 4) +
                      " " + TxtR(TxtNum(r.exPUnit), 9) + "  " + TxtR(TxtNum(r.qty * r.exPUnit), 10) + " " +
                      TxtR(TxtNum(r.rate * r.qty), 18));
    TxtFillRows(out, out.size());
    return out;
}

// Amounts come from the footer texts of the shown invoice; only the round-off and the register
// entry are taken from the stored document.
std::vector<std::string> PrnBillFoot(const BillTxtDoc& inv, const TrdSalDoc& shown,
                                     const BillTxtParty& buyer) {
    const TrdSalFooter& f = shown.footer;
    const auto box = [&](int code) { return kv::Trim(f.box[static_cast<std::size_t>(code)]); };
    // Entry and page number are printed once, from the first line; without lines they stay blank.
    const BillTxtRow* first = inv.rows.empty() ? nullptr : &inv.rows.front();
    const std::string net = kv::Trim(f.net);
    const int type = static_cast<int>(shown.sTaxType);
    // Tax types count from 1 and the table from 0, so type 1 takes entry 0. A type outside the
    // table prints blank instead of reading past its end.
    const std::string taxType = type >= 1 && type <= static_cast<int>(kTrdSTaxTypes.size())
                                    ? kTrdSTaxTypes[static_cast<std::size_t>(type - 1)]
                                    : std::string();
    std::vector<std::string> out;
    out.emplace_back();
    out.push_back(std::string(30, ' ') + TxtL(first ? first->entryNo : "", 10) + std::string(25, ' ') +
                  TxtL(first ? first->pageNo : "", 10) + std::string(48, ' ') + TxtR(kv::Trim(f.gross), 12));
    out.push_back(
        TxtFooterItem(107, scap::kSTax, box(sbox::kSTaxRate), TxtNum(kv::Val(box(sbox::kSTaxVal)))));
    // Here 38 + 12 + 57 makes 107, the same start as the lines that use a lead of 107; the next
    // line reaches it with 17 + 40 + 50.
    out.push_back(std::string(38, ' ') + TxtL(kv::Trim(f.exAmt), 12) +
                  TxtFooterItem(57, scap::kAO, box(sbox::kAORate), box(sbox::kAOVal)));
    out.push_back(std::string(17, ' ') + TxtL(DigitsInWords(kv::Val(f.exAmt)), 40) +
                  TxtFooterItem(50, scap::kSur, box(sbox::kSurRate), box(sbox::kSurVal)));
    out.push_back(TxtFooterItem(107, scap::kDisc, box(sbox::kDiscRate), box(sbox::kDiscVal)));
    out.push_back(std::string(95, ' ') + TxtL(taxType, 12) + std::string(15, ' ') +
                  TxtR(TxtNum(inv.roundUp), 13));
    out.push_back(std::string(40, ' ') + TxtL(net, 12) + std::string(70, ' ') + TxtR(net, 13));
    out.push_back(" " + TxtL(DigitsInWords(kv::Val(net)), 65));
    out.emplace_back();
    const std::string lead(13, ' ');
    out.push_back(lead + TxtL(buyer.name, 35) + std::string(60, ' ') + TxtL(buyer.exRegNo, 21));
    out.push_back(lead + TxtL(buyer.add1, 35) + std::string(51, ' ') + TxtL(buyer.exRng, 30));
    out.push_back(lead + TxtL(buyer.add2, 35) + std::string(51, ' ') + TxtL(buyer.exDiv, 30));
    out.push_back(lead + TxtL(buyer.city, 35) + std::string(60, ' ') + TxtL(buyer.exCom, 22));
    out.push_back(std::string(99, ' ') + TxtL(buyer.eccNo, 29));
    return out;
}

// Ten lines with the four blanks at the end. The bill number comes from the voucher, the rest from
// the supplier's account.
std::vector<std::string> PrnSuppBlock(const BillTxtDoc& voucher, const BillTxtParty& s) {
    const std::string lead(13, ' ');
    std::vector<std::string> out;
    out.push_back(lead + TxtL(s.name, 35) + std::string(23, ' '));
    out.push_back(lead + TxtL(s.add1, 35) + std::string(40, ' ') + TxtL(s.exRng, 47));
    out.push_back(lead + TxtL(s.add2, 35) + std::string(50, ' ') + TxtL(s.exDiv, 37));
    out.push_back(lead + TxtL(s.city, 35) + std::string(70, ' ') + TxtL(s.exCom, 17));
    out.push_back(std::string(118, ' ') + TxtL(voucher.billNo, 11));
    out.push_back(lead + TxtL(s.exRegNo, 20) + std::string(66, ' ') + TxtL(s.eccNo, 37));
    out.insert(out.end(), 4, std::string());
    return out;
}

std::vector<std::string> PrnPurBody(const BillTxtDoc& doc, const std::set<long>& invoiceProducts,
                                    const std::string& act2Name, const std::string& dueDays) {
    std::vector<std::string> out;
    for (const BillTxtRow& r : doc.rows) {
        // A voucher may hold products this invoice does not sell; those are skipped. When the
        // invoice stands in for the voucher, each line passes, as the set was built from it.
        if (!invoiceProducts.contains(r.prdId)) continue;
        // The amount is net of both line discounts: 10 at 5 with discounts of 2 and 3 prints 45.
        out.push_back(TxtL(kv::Trim(std::to_string(r.srNo)), 2) + "  " + TxtL(r.prdName, 34) + " " +
                      TxtL(r.idMark, 13) + " " + TxtR(TxtNum(r.qty), 7) + " " + TxtL(r.firstUnitName, 4) +
                      std::string(5, ' ') + TxtR(TxtNum(r.qty * r.rate - r.disc1Val - r.disc2Val), 12) +
                      std::string(8, ' ') + TxtL(r.tariff, 8) + "  " + TxtR(TxtNum(r.exRate), 4) + " " +
                      TxtR(TxtNum(r.exPUnit), 12) + " " + TxtR(TxtNum(r.qty * r.exPUnit), 14));
    }
    TxtFillRows(out, doc.rows.size());
    out.insert(out.end(), 2, std::string());
    // The name belongs to the document's second account: the supplier on a voucher, the sales
    // account on an invoice written by SaveTrdSales.
    out.push_back(std::string(5, ' ') + act2Name);
    out.emplace_back();
    out.push_back(std::string(53, ' ') + dueDays);
    return out;
}

void PrintBillTxt(const BillTxtSources& src, long spId, const std::filesystem::path& folder,
                  std::string_view printerName) {
    // The printer name is copied into the callback, so the job does not depend on the caller's
    // string_view. The same printer is given for whatever code is asked.
    document::JobPlace place{.cnFrmt = &src.cnFrmt,
                             .cnTrn = &src.cnTrn,
                             .cnMst = &src.cnMst,
                             .docKind = kTrdSales,
                             .docKey = spId,
                             .programFolder = folder,
                             .printerOf = [printer = std::string(printerName)](int) { return printer; },
                             .tell = src.tell};
    const auto tell = [&src](const std::string& text) { TellTo(src.tell, {.text = text}); };
    // Filled by the first callback and dereferenced unchecked by the second, which therefore may
    // run only after the first has returned true.
    std::optional<BillTxtDoc> invoice;
    std::optional<ShownTrdSales> shown;
    document::TextPrintJob job(document::FrameOf(document::Module::TradingInvoice), place);
    job.Run(
        [&](document::TextPrintJob&) {
            // The stored rows give the lines and header; the shown form gives the footer texts and
            // due days. Both must load before a line is written.
            invoice = ReadBillTxtDoc(src.cnTrn, src.cnMst, spId);
            if (invoice) shown = LoadTrdSales(src.cnTrn, src.cnMst, spId, src.round);
            if (invoice && shown) return true;
            tell("Invoice has not been selected.");
            return false;
        },
        [&](document::TextPrintJob& file) {
            const auto write = [&file](const std::vector<std::string>& lines) {
                for (const std::string& line : lines) file.Line(line);
            };
            file.Blank(file.GetMargins().top);
            write(PrnBillHead(*invoice, src.company));
            write(PrnBillBody(*invoice));
            write(PrnBillFoot(*invoice, shown->doc, ReadBillTxtParty(src.cnMst, invoice->act1Id)));

            const AgainstPurchase against = FindAgainstPurchase(src.cnTrn, src.cnMst, spId);
            // Points at the document whose lines close the print: the invoice unless a voucher is
            // found, null when neither may be used. Both targets live until the callback ends.
            const BillTxtDoc* rows = &*invoice;
            if (against.voucher) {
                write(PrnSuppBlock(*against.voucher, ReadBillTxtParty(src.cnMst, against.voucher->act2Id)));
                rows = &*against.voucher;
            } else {
                // Without a voucher the supplier block is left out and its reason told.
                tell(against.problem);
                if (!against.keepsInvoice) rows = nullptr;
            }
            if (!rows) {
                tell("Could not proceed printing, there is some problem in data");
                // The sections written so far stay in the file; the purchase lines and bottom
                // margin are not added.
                return;
            }
            std::set<long> products;
            for (const BillTxtRow& r : invoice->rows) products.insert(r.prdId);
            write(PrnPurBody(*rows, products, ReadBillTxtParty(src.cnMst, rows->act2Id).name,
                             shown->doc.dueDays));
            file.Blank(file.GetMargins().bottom);
        });
}

}  // namespace trading

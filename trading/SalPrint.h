#pragma once
// The trading sales invoice's text print on preprinted excise-invoice
// stationery: the invoice's header, lines and footer with the buyer's excise
// particulars, then the supplier's particulars and the lines of the purchase
// voucher the goods were sold against. Each section is built as text lines
// over loaded documents; PrintBillTxt writes them to "Bill.txt" and sends the
// file raw to the company's printer.
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Date.h"
#include "shell/Notices.h"
#include "trading/SalSave.h"

namespace db {
class Connection;
}

namespace trading {

// Printer control bytes of the stationery.
inline constexpr char kDoubleWidth = '\x0E';
inline constexpr char kDoubleWidthOff = '\x14';
inline constexpr char kCondensed = '\x0F';

// A line of a document with its product's master fields.
struct BillTxtRow {
    long srNo = 0, prdId = 0;
    std::string prdName, idMark, tariff, unitName, firstUnitName;
    double qty = 0, rate = 0, disc1Val = 0, disc2Val = 0, exRate = 0, exPUnit = 0;
    std::string entryNo, pageNo;
};

// An invoice or purchase voucher as the print reads it, lines in their order.
struct BillTxtDoc {
    long spId = 0, act1Id = 0, act2Id = 0;
    std::string docPref, dcNo, poNo, billNo, issTime, remTime;
    long docNo = 0;
    kv::Date docDate;
    std::optional<kv::Date> dcDate, poDate, issDate, remDate;
    double roundUp = 0;
    std::vector<BillTxtRow> rows;
};
// None when the document is gone or has no lines.
std::optional<BillTxtDoc> ReadBillTxtDoc(const db::Connection& cnTrn, const db::Connection& cnMst, long spId);

// A party's address and excise particulars; empty texts when it is gone.
struct BillTxtParty {
    std::string name, add1, add2, city, exRegNo, eccNo, exRng, exDiv, exCom;
};
BillTxtParty ReadBillTxtParty(const db::Connection& cnMst, long actId);

// The purchase voucher an invoice's goods were sold against, through the
// against-register rows; the text of the box that stops the search else.
struct AgainstPurchase {
    std::optional<BillTxtDoc> voucher;
    std::string problem;
    bool keepsInvoice = true;  // the invoice's own lines stand in for the voucher's
};
AgainstPurchase FindAgainstPurchase(const db::Connection& cnTrn, const db::Connection& cnMst, long invoiceId);

// The company's excise particulars printed in the header.
struct BillTxtCompany {
    std::string eccNo, exRegNo;
};

std::vector<std::string> PrnBillHead(const BillTxtDoc& invoice, const BillTxtCompany& company);
std::vector<std::string> PrnBillBody(const BillTxtDoc& invoice);
// The footer from the invoice as its window shows it (boxes, labels, tax type).
std::vector<std::string> PrnBillFoot(const BillTxtDoc& invoice, const TrdSalDoc& shown,
                                     const BillTxtParty& buyer);
std::vector<std::string> PrnSuppBlock(const BillTxtDoc& voucher, const BillTxtParty& supplier);
// The lines of the document whose product is on the invoice, filled up to
// seven by the count of all its lines, then the tail with the due days.
std::vector<std::string> PrnPurBody(const BillTxtDoc& doc, const std::set<long>& invoiceProducts,
                                    const std::string& act2Name, const std::string& dueDays);

// What the print reads: the year, masters and print-format files, the
// company's particulars and the invoice window's net rounding.
struct BillTxtSources {
    const db::Connection& cnTrn;
    const db::Connection& cnMst;
    const db::Connection& cnFrmt;
    BillTxtCompany company;
    NetRounding round;
    // What the print and its job tell: missing data or settings, a failed send.
    Tell tell;
};

// Writes "Bill.txt" in the folder for the invoice and sends it to the printer
// ("LPT1" or empty: the default queue). Missing settings or data end the print
// or skip a section with their notices; a failed send shows its box and the file
// stays.
void PrintBillTxt(const BillTxtSources& src, long spId, const std::filesystem::path& folder,
                  std::string_view printerName);

}  // namespace trading

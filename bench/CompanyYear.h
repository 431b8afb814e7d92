#pragma once
// A seeded company-year for the stock and valuation benchmarks: products with
// groups and rate rows, opening stock for part of them, a year of receipt and
// issue documents whose lines move stock (SP/SPDet with SF1/SF2 and their
// cross-reference), purchase orders, and the weighted-average settings. The
// same seed gives the same company every time.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/base/Date.h"

namespace db {
class Connection;
}

namespace bench_data {

struct CompanyYearSize {
    int products = 2000;
    int productGroups = 20;
    int mainGroups = 2;  // the product groups are spread over them in turn
    int parties = 100;
    int documents = 20000;
    int linesPerDocument = 10;
    int purchaseOrders = 2000;
    int linesPerOrder = 3;
    // Sales orders "SO" 1, 2, ... over the year, of linesPerOrder lines each.
    int salesOrders = 0;
    double openingShare = 0.5;  // of the products
    // Offers under link definitions 1 and 2 (AgQDef, made by the benchmark)
    // for every sales invoice, as a year of saves with those links leaves them.
    bool offers = false;
    // Journal vouchers of a header and lines over the parties and ledgers, and
    // a bill-wise item for every sales invoice, a third of them adjusted.
    int vouchers = 0;
    int linesPerVoucher = 4;
    // The books: that many accounts spread over a group of every type the
    // books read (CASH, BANK, PURC, SALE, EXPN, INCO, LIAB, ASST, EMPY), each
    // with an opening balance, and that many account vouchers of kinds 62 to 71
    // of one to three contra lines among them; a fifth of the vouchers stand on
    // the cash account or one of five banks. A fifth are the postings of sales
    // bills (165, "S") and purchase invoices (170, "P") instead, each with its
    // bill (no lines, no stock) and the bill's cross-references.
    int bookAccounts = 0;
    int bookVouchers = 0;
    // PrdSource rows: that many suppliers a product, taken from the parties in turn.
    int suppliersPerProduct = 0;
    // A first extra product field, the location, with a value for every product.
    bool locationField = false;
    // That many excess (83) and as many shortage (82) documents of stock lines
    // only, each of linesPerDocument lines, spread over the year.
    int adjustments = 0;
    // A minimum and a maximum stock level for every product.
    bool stockLevels = false;
    // A physical count on the year's last day for every tenth product.
    bool lastDayCounts = false;
    // Bills of material dated at the year's start: the last bomOutputs
    // products, each made of bomInputs others taken from the rest.
    int bomOutputs = 0;
    int bomInputs = 5;
    // That many chains of three of those bills, each bill of a chain taking the
    // next one's output as a further input: bills three levels deep.
    int bomChains = 0;
    // Every sales order offers its lines under the sales-order link
    // kSalesOrderLink (AgQDef, made by the benchmark), and every other order
    // has half of its first line drawn by a challan on the order's day.
    bool salesOrderOffers = false;
    // Job work with the first party, that many documents of each kind, of
    // linesPerDocument lines: openings with it (219) and dispatches to it
    // (130) of inputs; receipts from it (172), sales bills (165) and
    // rejections (199) of outputs; and as many production receipts (180) of
    // outputs with a rejected quantity.
    int jobWorkDocuments = 0;
    // Of the bills, the first deepBills made three levels deep: their first
    // input is the output of a bill whose first input is again an output.
    // Needs bomOutputs of three times as many.
    int deepBills = 0;
    // Production documents of linesPerDocument lines, kinds 179, 180, 181 and
    // 182 in turn over the year, every fifth for the first party: issues of
    // inputs, receipts of outputs with a rejected quantity; the batch kinds
    // drawn from their product's bill (File1Id) under a batch number. Each
    // with its stock header's cross-reference (19, engine 2); an issue's lines
    // also in work in progress (PSF1/PSF2, engine 3). Needs bomOutputs.
    int productionDocuments = 0;
    // The register of duty-paid batches: that many batches over the products
    // in turn, each opened by a line of a trading purchase voucher (1), and
    // movements up to registerMovements in all, the rest half top-ups of
    // purchase vouchers and half issues of trading sales invoices (2), each
    // document of linesPerDocument lines with its stock rows (SP/SPDet,
    // SF1/SF2), keyed above every other document.
    int registerBatches = 0;
    int registerMovements = 0;
    // Taxed bills over the year, keyed from kFirstTaxedDoc: that many sales
    // invoices (165) and purchase invoices (170) of 1 to 12 lines at VAT 0, 4,
    // 5, 12.5 or 13.5, CST 2 or 4, S.T. or URD, half of them with excise, and
    // every party with its LST and CST numbers.
    int taxedSales = 0;
    int taxedPurchases = 0;
    // The excise register as the invoice saves write it: an Ex1 line for every
    // line of the sales (165) and purchase (170) invoices, every third sale
    // line considered; and 300 PLA rows over the year, deposits and payments in turn.
    bool exciseLines = false;
    // Tax definitions at the three levels, keyed from kFirstTaxDefinition:
    // every main group, every other sub group (with a later one dated after
    // the year's first day), every fifth product (with an older one before
    // it) and a rate-0 row for every seventh.
    bool taxDefinitions = false;
    std::uint32_t seed = 21;
};

// Kinds the generated documents use.
inline constexpr std::int16_t kReceiptNote = 125;
inline constexpr std::int16_t kPurchaseInvoice = 170;
inline constexpr std::int16_t kSalesInvoice = 165;
inline constexpr std::int16_t kDispatchForProcess = 130;
inline constexpr std::int16_t kPurchaseOrder = 2;
inline constexpr std::int16_t kShortage = 82;
inline constexpr std::int16_t kExcess = 83;
inline constexpr std::int16_t kSalesOrder = 1;
inline constexpr std::int16_t kTradingPurchase = 1;
inline constexpr std::int16_t kTradingSale = 2;
// The register's documents are keyed from here on, their lines from ten times it.
inline constexpr long long kFirstRegisterDoc = 4000001;
inline constexpr long long kFirstTaxedDoc = 6000001;
// The bills behind the book vouchers' bill postings, and the offset of their
// stock cross-references' keys from their voucher ones.
inline constexpr long long kFirstBookBill = 8000001;
inline constexpr long long kBookBillStockRefs = 500000;
// The link definition of the sales orders' offers.
inline constexpr long long kSalesOrderLink = 3;
// The books' accounts are numbered from here; the first five are the banks.
inline constexpr long long kFirstBookAccount = 100001;
inline constexpr long long kCashAccount = 1;

// The year file's upgrade step that fills the stock sums and makes their triggers.
inline constexpr int kStockSumsStep = 26;

struct CompanyYearCounts {
    int products = 0;
    int openingLines = 0;
    int documents = 0;
    int stockLines = 0;
    int adjustmentLines = 0;
    int orders = 0;
    int orderLines = 0;
    int offerLines = 0;
    int voucherLines = 0;
    int billItems = 0;
    int bookVoucherLines = 0;
    int registerDocuments = 0;
    int registerMovements = 0;
    int taxedLines = 0;
    double analyseMs = 0;    // the statistics of the filled files
    double stockSumsMs = 0;  // the stock sums filled from the stock lines, and their triggers made
};

// Fills company 1, year 1 (1 April 2024 to 31 March 2025) of the open files:
// masters through cnMst, the year through cnTrn and the settings through cnSet,
// each in one transaction, then gives the master and year files their planner
// statistics, as the program does after a bulk fill. The files must hold no
// rows of their own yet beyond the delivered ones.
CompanyYearCounts GenerateCompanyYear(db::Connection& cnMst, db::Connection& cnTrn, db::Connection& cnSet,
                                      const CompanyYearSize& size = {});

// Writes the filled files as another desk's data folder: consistent copies of
// the installation database, the master file and the year file under their
// own names in folder, the source of a merge.
void WriteSourceFolder(db::Connection& cnSys, db::Connection& cnMst, db::Connection& cnTrn,
                       const std::string& folder);

// The books' year: a few masters and documents, 1,000 book accounts over groups
// of every type and 100,000 account vouchers.
inline constexpr CompanyYearSize kBooksYear{.products = 10,
                                            .productGroups = 2,
                                            .parties = 10,
                                            .documents = 10,
                                            .purchaseOrders = 0,
                                            .bookAccounts = 1000,
                                            .bookVouchers = 100000};

// The floor of the books' statements: each account's debits less credits from
// the year start to `to`, opening balances included, in one grouped query of
// company 1, year 1 through plain SQLite; ids: the accounts as a list ("3, 7"),
// "" for all.
std::map<long long, double> AccountBalances(const db::Connection& cnTrn, const std::string& ids,
                                            const kv::Date& to);
// The same on statements kept from call to call, as the program keeps its own.
class RawStatements;
std::map<long long, double> AccountBalances(RawStatements& raw, const std::string& ids, const kv::Date& to);
// Every account's balance to `to` with the least reading: each part once in its
// covering index with no grouping in SQL, the lines kept to the year's headers
// by a bit a header key, the sums made in memory.
std::map<long long, double> SummedAccountBalances(RawStatements& raw, const kv::Date& to);

// Whether the floor's balances are the program's: the same accounts with a
// balance other than 0, each to the paisa.
bool SameBalances(const std::map<long long, double>& ours, const std::map<std::int64_t, double>& program);

}  // namespace bench_data

#pragma once
// A sales bill gathered from its window: the header values, the typed lines,
// its flags and the keys of the rows it posted. The window fills it; the row
// writers and the save work on it.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "document/core/AutoDocs.h"
#include "document/core/DocScope.h"
#include "platform/base/Date.h"
#include "sales/SalesColumns.h"

namespace sales {

// The four kinds one sales bill window serves, by its intDecide.
inline constexpr int kSalesInvoice = 165;
inline constexpr int kLabourCharges = 228;
inline constexpr int kProforma = 221;
inline constexpr int kCommercial = 259;
// The purchase invoice, which trading bills and reposting read.
inline constexpr int kPurchaseInvoice = 170;
// intDecide 1-4 to the document kind; 0 for any other.
int KindOfDecide(int intDecide);

// One line of the bill: the grid's columns as typed values (the grid's column
// numbers are in SalesColumns.h). Figures the line works out hold what the
// grid shows: two decimals, the tax value the tax decimals.
struct SalesLine {
    int srNo = 0;
    std::string prdCode, prdName;
    double nos = 0;  // packing numbers
    std::string packName;
    double qty = 0;
    std::string unitName;
    double rate = 0;  // of unitFactor units when that is above 0
    double mrp = 0;
    double discRate = 0, discVal = 0;
    double addRate = 0, addVal = 0;  // the added column
    double assVal = 0;               // assessable value
    double exRate = 0, exPerUnit = 0, exVal = 0;
    double eCessRate = 0, eCessVal = 0, heCessRate = 0, heCessVal = 0;
    double packFwd = 0;   // packing and forwarding of the line
    std::string taxType;  // tax kind name
    double taxRate = 0, taxVal = 0;
    double amount = 0;
    std::string remark;
    long prdId = 0, packId = 0;
    long lnkNew2Id = 0, lnkNew1Id = 0;  // offered source line and source offer of a linked line
    double pendingQty = 0;              // pending quantity of the source line
    double refRate = 0;                 // the rate as loaded or brought from the source
    long unitId = 0;
    std::string prdExt4;    // serial number of the offered source line
    std::string taxCode;    // tax kind code
    double unitFactor = 0;  // the rate is per that many units
    long ex1Id = 0;         // excise register row of a saved line

    // SPDet.Rate: the rate of one unit when the line has a unit factor.
    double UnitRate() const { return unitFactor > 0 ? rate / unitFactor : rate; }
};

// Keys of one automatic production document of the bill (issue, receipt or
// automatic issue) and of the rows that tie it to the bill.
using AutoDocKeys = document::AutoDocKeys;

// Kinds of the automatic production documents.
inline constexpr int kProdIssue = 179;
inline constexpr int kProdReceipt = 180;
inline constexpr int kAutoIssue = 500;

// Keys of the rows a saved bill posted elsewhere, found by its load.
struct PostedKeys {
    long sf1Id = 0;                         // stock header
    long file1Id = 0;                       // account voucher
    long mdlVoucherId = 0;                  // cross-reference row of the voucher
    long mdlStockId = 0;                    // cross-reference row of the stock movement
    long lnkTrn1Id = 0;                     // what the bill drew
    AutoDocKeys receipt, issue, autoIssue;  // 180, 179, 500
    AutoDocKeys& Auto(int kind) {
        return kind == kProdReceipt ? receipt : kind == kProdIssue ? issue : autoIssue;
    }
};

struct SalesBill {
    document::DocHead head{.docId = kSalesInvoice};  // key: SP.SPId
    // The production mode the window read: "2" books an issue to production,
    // "3" the issue and a receipt from production.
    std::string productionMode;
    long agQDefId = 0;  // link definition the lines were drawn under

    long partyGroupId = 0, consigneeId = 0, customerId = 0;
    long exGoodId = 0;
    std::string dueDays, dcNo;
    // The due date the window shows, which may have been moved by hand; none:
    // the bill date plus the due days.
    std::optional<kv::Date> dueDate;
    std::optional<kv::Date> dcDate;
    long dcKey = 0;
    std::string poNo;
    std::optional<kv::Date> poDate;
    std::string booking, newDocNo, destination, chapterHead, hundi;
    long sTaxType = 0;
    std::optional<kv::Date> issDate, remvDate, lrDate;
    std::string issTime, remvTime;  // "hh:mm"
    std::string remark, addRemark, vehNo, lrNo, transport, jobName, colour;
    bool dontUpdateStock = false;
    bool tradingBill = false;
    double balQty = 0;
    long purBillId = 0, purPrdId = 0;  // trading bill's purchase line
    long bociId = 0, bankActId = 0;    // bank information

    // Footer. The gross, the added-column total and the sub-totals follow
    // from the lines; cst: the footer tax is the C.S.T. amount, not VAT.
    double gross = 0, addedTotal = 0, subTot1 = 0, subTot2 = 0;
    bool cst = false;
    // The discount was typed as a value: every recompute keeps the value and
    // takes the rate from it, as a rate rounded to two decimals would not give it back.
    bool discByValue = false;
    double discRate = 0, discVal = 0, packRate = 0, packVal = 0;
    double exciseVal = 0, etRate = 0, etVal = 0;
    double sTaxRate = 0, sTaxVal = 0, aoRate = 0, aoVal = 0, taxOn = 0;
    double totRate = 0, totVal = 0, surRate = 0, surVal = 0, lessOthRate = 0, lessOthVal = 0;
    double insurance = 0, dutyRate = 0, roundOff = 0, net = 0;

    std::vector<SalesLine> lines;  // the entry row is not a line
    PostedKeys keys;
    // The stored bill's digest when it was loaded; an edit save is refused
    // when another desk changed the bill since (0: not checked).
    std::uint64_t stamp = 0;

    bool IsProforma() const { return head.docId == kProforma; }
    bool MovesStock() const { return !IsProforma() && !dontUpdateStock; }
};

// The bill's due date: the one shown, else the bill date plus the due days.
kv::Date DueDateOf(const SalesBill& bill);
// The date dueDays after docDate, held within the dates the date boxes hold
// (1601 to 9999) however many days are typed.
kv::Date DueDateAfter(const kv::Date& docDate, std::string_view dueDays);
// Whether dueDays after docDate is still a date the boxes hold.
bool DueDaysFit(const kv::Date& docDate, std::string_view dueDays);
// The most digits the due days box takes: days enough to reach the calendar's end.
inline constexpr int kDueDaysDigits = 7;

}  // namespace sales

#pragma once
// Loading a saved sales bill: its header, footer and lines into a SalesBill
// with the keys of every row it posted, and its line detail texts and extra
// field values copied into the window's scratch rows. Every way a bill comes
// back on screen (its number, the series, the search, the end of a save, the
// detail dialogs) goes through LoadBill with the bill's key.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "document/core/DocScope.h"
#include "sales/Footer.h"
#include "sales/SalesBill.h"

namespace db {
class Connection;
}
namespace rows {
struct SPDet;
}

namespace sales {

struct BillSettings;

// The digest of the stored bill's header and lines (SalesBill::stamp).
std::uint64_t BillStamp(const db::Connection& cnTrn, long spId);

// The bill of key spId as stored: its header, footer amounts and the keys of
// what it posted, without its lines; none when there is no such bill. What a
// delete removes is read by this inside the delete's own transaction.
std::optional<SalesBill> StoredBill(const db::Connection& cnTrn, long spId);

// A loaded bill with what the window shows beside its own values.
struct LoadedBill {
    SalesBill bill;
    std::string partyCode, partyName, consigneeCode, consigneeName, customerCode, customerName;
    std::string exGoodName;
    // The trading bill's purchase invoice as the label shows it; empty for none.
    std::string purBillText;
    // Saved with an excise duty that the settings now hide (it shows as 0).
    bool exciseHidden = false;
    // Lines saved with an added-column rate while the settings have no such column.
    int linesWithLostColumn = 0;
    // The MRP abatement the lines were worked out with: the party's on the
    // bill's date, else the settings'.
    double mrpPercent = 0;
};

// A failure while the lines were read, told apart from one of the header.
class BodyLoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The stored rows of many bills read at once, for a run that loads every
// bill of a year (the recalculation): a few statements a batch rather than a
// dozen a bill. What such a run changes as it goes (the open items) is still
// read bill by bill.
class BillBatch {
public:
    BillBatch(const document::DocFiles& files, std::span<const long> spIds);
    ~BillBatch();
    BillBatch(const BillBatch&) = delete;
    BillBatch& operator=(const BillBatch&) = delete;
    bool Holds(long spId) const;
    // The stored lines of a bill it holds, in line order.
    const std::vector<rows::SPDet>& Lines(long spId) const;

    struct Rows;
    const Rows& rows() const { return *rows_; }

private:
    std::unique_ptr<Rows> rows_;
};

// The bill of key spId as the window shows it: the lines worked out again
// with the settings, then the footer (with the memory of the window's boxes).
// None when there is no such bill or it has no lines.
std::optional<LoadedBill> LoadBill(const document::DocFiles& files, long spId, const BillSettings& settings,
                                   const FooterRules& footer, FooterMemory* memory = nullptr);
// The same from a batch that holds the bill, inside the caller's transaction
// on the work file. Its stamp is 0: a bill so loaded is worked in place,
// never saved as an edit.
std::optional<LoadedBill> LoadBill(const document::DocFiles& files, long spId, const BillSettings& settings,
                                   const FooterRules& footer, const BillBatch& batch);

}  // namespace sales

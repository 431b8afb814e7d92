#pragma once
// Reading a saved purchase invoice back: its header, its lines by the grid's
// columns, its footer boxes, TDS and the keys of every row it owns. Every way
// an invoice comes back on screen (its number, the series, the search, the end
// of a save) goes through LoadPurInv with the invoice's key. Also its series.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "purchase/PurInvoice.h"
#include "purchase/PurSave.h"
#include "rules/SeriesRows.h"

namespace db {
class Connection;
}

namespace purchase {

// The invoices of a prefix (every prefix when it is empty) in key order.
std::vector<series::SeriesRow> PurSeries(const db::Connection& cnTrn, int newId, int oldId,
                                         const std::string& prefix);

// The keys of the rows the invoice owns, each 0 when not found.
PurKeys LoadPurKeys(const db::Connection& cnTrn, long spId);

// The grid lines in SrNo order, each with every column the grid shows.
std::vector<PurLine> LoadPurLines(const db::Connection& cnTrn, const db::Connection& cnMst, long spId);

// The TDS boxes; none when the invoice has no SP1 row.
std::optional<Tds> LoadPurTDS(const db::Connection& cnTrn, long spId);

struct LoadedPurInv {
    PurDoc doc;  // header, keys, lines and TDS as saved
    std::string partyCode, partyName, exGoodName;
    // The footer boxes by code, the duty rate and the transit insurance.
    std::array<std::string, box::kCount> box;
    std::string dutyRate, transIns;
    long lnkTrn1Id = 0;
    bool tdsStored = false;
    bool cst = false;  // saved under C.S.T.: a CST rate or value is stored
};

// The invoice of key spId; none when there is no such invoice or it has no
// lines. The footer discount, kept only in the voucher, comes back from it.
std::optional<LoadedPurInv> LoadPurInv(const db::Connection& cnTrn, const db::Connection& cnMst, long spId);

}  // namespace purchase

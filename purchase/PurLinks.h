#pragma once
// Building a purchase invoice's lines from the ticked pending lines of a link
// and taking prices, duty and footer rates from the document they came from
// (or the one the link steps lead back to), and the header's references from
// the direct source.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Date.h"
#include "purchase/PurInvoice.h"

namespace db {
class Connection;
}

namespace purchase {

// A ticked pending line of the picker.
struct LinkPick {
    long prdId = 0;
    std::string qty, rate;
    long lnkNew2Id = 0, lnkNew1Id = 0;
    std::string srNo;
};

// The line of a pick: product, first unit, quantity, the rate (1 when it
// offers 0) and the source keys; duty from the rate given.
PurLine LinkedLine(const db::Connection& cnMst, int row, const LinkPick& pick, double dutyRate);

// The offer a line was drawn from.
struct LinkSource {
    std::string docType;  // "1" stock document, "2" order, "3" schedule; empty when none
    long trnId = 0;
    int docId = 0;
};
LinkSource SourceOfOffer(const db::Connection& cnTrn, long lnkNew1Id);

// What the price source changes beside the lines.
struct LinkPrices {
    std::optional<std::string> dutyRate;
    std::map<int, std::string> boxes;  // footer boxes by code
    bool selectVat = false;
    std::vector<std::string> missing;  // names of products the order does not hold
};
// Prices of an order (a schedule's order) or of a stock document applied to
// the lines. An order marks itself as CST by the tax kind "3" in the first
// character of its first line's PrdExt3, as the order window writes it.
LinkPrices ApplyLinkPrices(const db::Connection& cnTrn, LinkSource source, std::vector<PurLine>& lines);

// The header references of the direct source; a box not named stays as shown.
struct LinkRefs {
    std::optional<std::string> grnNo, orderNo, lrNo, vehNo, jobName, colour;
    std::optional<kv::Date> grnDate, orderDate, lrDate;
};
LinkRefs SourceRefs(const db::Connection& cnTrn, const db::Connection& cnDatSet, long lnkNew1Id);

// The company's link steps for the purchase invoice; 0 without a setting.
int PurLinkSteps(const db::Connection& cnSet, int newId);

}  // namespace purchase

#pragma once
// What the pending-line picker lists: the offers of a party under one link
// definition dated up to a day, and per product of each the quantity still
// pending with the offered line it came from.
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Date.h"
#include "platform/db/Value.h"

namespace db {
class Connection;
}
class LinkYears;

namespace links {

// One offer (LnkNew1) as the picker lists it.
struct PendingOffer {
    long LnkNew1Id = 0, AgQDefId = 0;
    int NewId = 0, OldId = 0;
    std::string DocType;
    int DocId = 0;
    std::string DocPref;
    long DocNo = 0;
    kv::Date DocDate;
    long ActId = 0, TrnId = 0;
};

// The offers of the open year's file, earliest first.
std::vector<PendingOffer> ReadOffers(const db::Connection& cnTrn, long agQDefId, int newId, long actId,
                                     kv::Date upTo);

// Documents of the definition's base kind (bills and orders) of the party,
// dated up to upTo and saved in the open year's file, that have no offer under
// it: saved before the definition existed, since a document's own save writes
// its offers.
long UnofferedDocuments(const db::Connection& cnTrn, const db::Connection& cnMst, long agQDefId, int newId,
                        long actId, kv::Date upTo);

// One product of an offer with something still pending.
struct PendingLine {
    long PrdId = 0;
    double balance = 0;  // rounded to the product's quantity decimals
    // The product's first offered line (lowest SrNo); nullopt when its lines are gone.
    struct Offered {
        long LnkNew2Id = 0;
        int SrNo = 0;
        double Qty = 0, Rate = 0;
    };
    std::optional<Offered> first;
    long baseLineId = 0;  // SPDetId or SPOrdDetId of the base document's line of the product
    double add1Rate = 0;  // its Add1Rate
};

// A failure met while listing an offer, to be shown once the listing goes on.
struct ListingError {
    long number = 0;
    std::string description, source;
};

// The products of an offer, in the order of its lines, with a pending balance
// above 0. A product whose balance cannot be computed is left out and its
// failure added to errors; an unknown quantity is never offered.
std::vector<PendingLine> ListOffer(LinkYears& years, const db::Connection& cnTrn, const PendingOffer& offer,
                                   std::vector<ListingError>& errors);

// The base document's line of a product and its Add1Rate: a document's SPDet,
// an order's SPOrdDet, and for a schedule the line of its order.
std::pair<long, double> BaseLine(const db::Connection& cnTrn, const std::string& docType, long trnId,
                                 long prdId);

}  // namespace links

#pragma once
// The pending lines ticked in the picker as lines of a dispatch, and the
// references the first line's base document gives the header: one routine for
// the four dispatch windows, what their kinds differ in as data.
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "stores/Dispatch.h"

namespace db {
class Connection;
}

namespace stores {

// A row of the picker's selection grid.
struct PickedLine {
    long prdId = 0;
    double pending = 0;  // the balance as the picker shows it
    double rate = 0;     // the base line's rate
    long lnkNew1Id = 0;
    bool ticked = false;
    long baseLineId = 0;  // SpDetId of the base line
};

// The header boxes the base document fills; a box without a value keeps its own.
struct DrawnRefs {
    std::optional<std::string> orderNo, invNo, dcNo, lrNo, vehNo, transport;
    std::optional<kv::Date> orderDate, invDate, dcDate, lrDate;

    friend bool operator==(const DrawnRefs&, const DrawnRefs&) = default;
};

struct DrawnLines {
    std::vector<DispatchLine> lines;  // numbered 1, 2, ...
    DrawnRefs refs;
};

// The ticked rows in their order, every line of the grid replaced. The rate:
// the sale dispatch's pick-up option (rateSrc 7 the latest sales order, 5 the
// party's sales rate), other kinds the base line's; 0 becomes 1. Processing
// kinds take quantities at the product's decimals and the second unit; the
// process return keeps the base line. progress is told each picker row; a
// lookup that fails goes to failed and the rest goes on; what a rate lookup
// tells goes to tell.
DrawnLines LinesFromPicked(const document::DocFiles& files, const db::Connection& cnDatSet,
                           const document::DocScope& scope, int docId, const kv::Date& date, long partyId,
                           int rateSrc, const std::vector<PickedLine>& picked,
                           const std::function<void(int row)>& progress = {},
                           const std::function<void(const std::exception&)>& failed = {},
                           const Tell& tell = {});

// The header references of the base document offered as lnkNew1Id.
DrawnRefs RefsOfSource(const document::DocFiles& files, const db::Connection& cnDatSet, int docId,
                       long lnkNew1Id);

}  // namespace stores

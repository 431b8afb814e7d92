#pragma once
// The link rows a bill's save writes (class "1", the SP row): the offer of its
// lines under every definition based on its kind and, for a bill built from
// links, what it drew.
#include <string>
#include <vector>

#include "document/core/DocScope.h"
#include "links/LinkRows.h"
#include "platform/db/Connection.h"

namespace document {

struct BillLinkHead {
    int docId = 0;
    long sf1Id = 0;  // 0 for a bill that moves no stock
    long grpId = 0;  // the party's group
    double net = 0;
    // Whether the save writes what the bill drew, and under which definition.
    bool draws = false;
    long agQDefId = 0;
    // The definitions the bill is offered under (BillOfferDefinitions).
    std::vector<long> offers;
};

// The link definitions based on a bill of kind docId: a read of the masters,
// made before the save takes the year file's lock.
std::vector<long> BillOfferDefinitions(const db::Connection& cnMst, const DocScope& scope, int docId);

// Lines are numbered from 1 in the bill's order. A new bill (head.isNew) has
// its key from this save, so none of its link rows is stored yet.
void WriteBillLinkRows(db::Connection& cnTrn, const DocScope& scope, const DocHead& head,
                       const BillLinkHead& bill, std::vector<links::LinkDoc::Line> lines);

// The lines of any bill that has the product, quantity, rate, remark and drawn offer of each.
template <class Line>
std::vector<links::LinkDoc::Line> BillLinkLines(const std::vector<Line>& lines) {
    std::vector<links::LinkDoc::Line> out;
    out.reserve(lines.size());
    for (const Line& l : lines)
        out.push_back({.srNo = static_cast<int>(out.size()) + 1,
                       .prdId = l.prdId,
                       .qty = l.qty,
                       .rate = l.rate,
                       .ext = l.remark,
                       .lnkNew1Id = l.lnkNew1Id});
    return out;
}

}  // namespace document

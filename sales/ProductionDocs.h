#pragma once
// The production documents a sales bill books by itself inside its save: an
// issue to production (179) of the bill-of-material inputs of what it sells,
// a receipt from production (180) of what it sells, and an automatic issue
// (500) of what an automatic-issue definition attaches to a product sold.
// The bill's values and lines go to the one writer of document/core/AutoDocs; an
// edited bill keeps their keys and numbers and rewrites their lines.
#include <map>
#include <vector>

#include "document/core/AutoDocs.h"
#include "sales/SalesBill.h"

namespace db {
class Connection;
}

namespace sales {

using document::kAutoPrefix;
using document::NextAutoNo;
using document::ZeroDefinitionQty;

// Each writes inside the caller's transaction on cnTrn and updates the
// bill's held keys of the document. Not for a proforma.
void MakeProdIssue(db::Connection& cnTrn, const db::Connection& cnMst, const document::DocScope& scope,
                   SalesBill& bill);
// Throws document::DocumentGone when the edited bill's tie names a receipt that is gone.
void MakeProdReceipt(db::Connection& cnTrn, const document::DocScope& scope, SalesBill& bill, int kind);

// An automatic-issue definition: the quantity of the product sold its lines
// are given for, and its lines.
struct AutoIssueDefinition {
    long key = 0;
    double per = 0;
    std::vector<document::AutoLine> lines;
};
// The definition each product sold takes: the latest of the company and
// location dated on or before the bill with a line of that product. The
// definitions are delivered rows nothing writes, so the save reads them in
// one statement before it takes the year file's lock. None for a proforma.
using AutoIssueDefinitions = std::map<long, AutoIssueDefinition>;
AutoIssueDefinitions ReadAutoIssueDefinitions(const db::Connection& cnMst, const document::DocScope& scope,
                                              const SalesBill& bill);

void MakeAutoIssue(db::Connection& cnTrn, const document::DocScope& scope, SalesBill& bill,
                   const AutoIssueDefinitions& definitions);

// The documents the bill's production mode asks for, in the save's order.
void MakeProductionDocs(db::Connection& cnTrn, const db::Connection& cnMst, const document::DocScope& scope,
                        SalesBill& bill, const AutoIssueDefinitions& definitions);

}  // namespace sales

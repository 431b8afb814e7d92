#pragma once
// The production documents a sales bill books by itself inside its save: an
// issue to production (179) of the bill-of-material inputs of what it sells,
// a receipt from production (180) of what it sells, and an automatic issue
// (500) of what an automatic-issue definition attaches to a product sold.
// Each is numbered in its own "Auto" series and tied to the bill by a System
// row; an edited bill keeps their keys and numbers and rewrites their lines.
#include <stdexcept>
#include <string>

#include "sales/SalesBill.h"
#include "sales/SalesBillRows.h"

namespace db {
class Connection;
}

namespace sales {

inline constexpr const char* kAutoPrefix = "Auto";

// A definition whose output (or issue) quantity is 0 cannot scale its lines.
class ZeroDefinitionQty : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The next number of the kind's "Auto" series in the company's year.
long NextAutoNo(const db::Connection& cnTrn, int newId, int oldId, int kind);

// Each writes inside the caller's transaction on cnTrn and updates the
// bill's held keys of the document. Not for a proforma.
void MakeProdIssue(db::Connection& cnTrn, const db::Connection& cnMst, const docs::DocScope& scope,
                   SalesBill& bill);
// Throws docs::DocumentGone when the edited bill's tie names a receipt that is gone.
void MakeProdReceipt(db::Connection& cnTrn, const docs::DocScope& scope, SalesBill& bill, int kind);
void MakeAutoIssue(db::Connection& cnTrn, const db::Connection& cnMst, const docs::DocScope& scope,
                   SalesBill& bill);

// The documents the bill's production mode asks for, in the save's order.
void MakeProductionDocs(db::Connection& cnTrn, const db::Connection& cnMst, const docs::DocScope& scope,
                        SalesBill& bill);

}  // namespace sales

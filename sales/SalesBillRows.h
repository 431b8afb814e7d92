#pragma once
// The rows a saved sales bill leaves in the year transaction file, one writer
// per table. Each writes inside the caller's transaction on cnTrn, takes new
// keys from the key marks and throws db::Error (links::LinkSourceGone for a
// drawn line whose offer is gone); the save sequences them. A new bill's key
// is taken by its save, so no row of its own is stored yet: for one, the
// writers look for none.
#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

#include "document/core/DocScope.h"
#include "platform/base/Date.h"
#include "sales/BillScratch.h"
#include "sales/SalesBill.h"

namespace db {
class Connection;
}

namespace sales {

// SP: a new bill takes its key (into bill.head.key) with its prefix and number;
// an edited bill keeps its key, prefix and number.
void WriteBillHeader(db::Connection& cnTrn, const document::DocScope& scope, SalesBill& bill);

// SPDet: the bill's lines are written afresh in grid order; gives their keys.
std::vector<long> WriteBillLines(db::Connection& cnTrn, const SalesBill& bill);

// SPPrdDet of the lines: each line's rows for (bill, product, line number)
// are replaced by the window's scratch rows of that line (ReadScratch under
// the window's key and the key the bill had while it was entered), tied to
// the line's key in lineKeys.
void WriteBillLineDetails(db::Connection& cnTrn, const ScratchRows& scratch, const SalesBill& bill,
                          const std::vector<long>& lineKeys);

// SF1/SF2: the stock movement of a bill that moves stock (its key into
// bill.keys.sf1Id); a bill that no longer does loses it (sf1Id 0).
void WriteBillStock(db::Connection& cnTrn, const document::DocScope& scope, SalesBill& bill);

// Ex1: one register line per grid line, found by product and line number;
// the bill's rows that no grid line keeps are deleted first. Not for a proforma.
void WriteBillExcise(db::Connection& cnTrn, const document::DocScope& scope, const SalesBill& bill);

// LnkNew1/LnkNew2 (what the bill offers) and, for a bill built from links,
// LnkTrn1-LnkTrn3 (what it drew). Not for a proforma.
// offers: the definitions read before the save (document::BillOfferDefinitions).
void WriteBillLinks(db::Connection& cnTrn, const document::DocScope& scope, const SalesBill& bill,
                    const std::vector<long>& offers);

// MdlsDefM: the voucher's and the stock movement's cross-reference rows,
// found by the bill's key or added (their keys into bill.keys).
void WriteBillCrossRefs(db::Connection& cnTrn, SalesBill& bill);

// SpFldDet: every scratch row of the window's extra fields, found by field or added.
void WriteBillFields(db::Connection& cnTrn, const ScratchRows& scratch, const SalesBill& bill);

// SPBOCI: the bill's bank information, or none when bill.bociId is 0 or less.
void WriteBillBankInfo(db::Connection& cnTrn, const document::DocScope& scope, const SalesBill& bill);

}  // namespace sales

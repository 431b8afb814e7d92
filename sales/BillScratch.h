#pragma once
// The work-database rows of the bill a window is entering (its extra-field
// values and line detail texts), kept under a key of that window so that
// open windows never clear or take each other's rows.
#include <string>
#include <vector>

#include "rules/rows/DocumentSideRows.h"

namespace db {
class Connection;
}

namespace sales {

// A key no other open window of this program holds.
long NewScratchKey();
// Removes the window's rows of both tables in one transaction.
void ClearScratch(db::Connection& cnWork, long winKey);

// The window's detail texts of one line of the bill spId (product, line
// number) replaced by the given rows' texts, each under a new key and the
// line key spDetId. Inside the caller's transaction on cnWork.
void PutLineDetail(db::Connection& cnWork, long winKey, long spId, long spDetId, long prdId, int srNo,
                   const std::vector<rows::SPPrdDet>& saved);
// One line's key and place, and the texts that replace its detail texts.
struct LineDetail {
    long spDetId = 0, prdId = 0;
    int srNo = 0;
    std::vector<rows::SPPrdDet> saved;
};
// PutLineDetail for many lines of the bill spId at once: a few statements
// however many lines.
void PutLineDetails(db::Connection& cnWork, long winKey, long spId, const std::vector<LineDetail>& lines);
// The window's extra-field values of the bill spId replaced by the given rows'.
void PutBillFields(db::Connection& cnWork, long winKey, long spId, const std::vector<rows::SpFldDet>& saved);
// The window's rows of the bill spId of both tables, read in one statement:
// the line detail texts (PrdId, SrNo, PrdDet) in key order and the extra-field
// values (SPFldDocType, SPFldId, SpFldVal) in field order. The work database
// is the program's own, so a save reads them before it takes the year file's lock.
struct ScratchRows {
    std::vector<rows::SPPrdDet> details;
    std::vector<rows::SpFldDet> fields;
};
ScratchRows ReadScratch(const db::Connection& cnWork, long winKey, long spId);
// One extra-field value of the window's bill spId: the field's row rewritten,
// or a new one. Inside the caller's transaction on cnWork.
void PutBillField(db::Connection& cnWork, long winKey, long spId, const rows::SpFldDet& field);

}  // namespace sales

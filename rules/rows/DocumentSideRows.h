#pragma once
// Rows that hang on a document of the year transaction file besides its
// lines: the excise register lines (Ex1), the detail texts of its lines
// (SPPrdDet), the values of its extra fields (SpFldDet), the bank
// information chosen for it (SPBOCI) and the TDS charges of a purchase
// invoice (SP1). Read and written through Rows.h.
#include <optional>
#include <string>

#include "platform/base/Date.h"
#include "rules/rows/Rows.h"

namespace rows {

// An excise register line; LoadOf gives those of a document key (ExTrnId).
struct Ex1 {
    long Ex1Id = 0;
    int NewId = 0, OldId = 0, LocId = 0, CostId = 0;
    std::string DocType;
    long ExSrNo = 0;
    int ExDocId = 0;
    long ExTrnId = 0;
    std::string ExDocPref;
    long ExDocNo = 0;
    std::optional<kv::Date> ExDocDate;
    long ExPrdId = 0;
    std::string IsPay;
    long ExActId = 0;
    double ExQty = 0;
    long ExUnitId = 0;
    double Rate = 0, AssVal = 0, ExRate = 0, ExAmt = 0, ETRate = 0, ETAmt = 0, HERate = 0, HEAmt = 0;
    std::string ExExt, FrDocPref, ToDocPref;
    long FrDocNo = 0, ToDocNo = 0;
    std::optional<kv::Date> FrDate, ToDate;

    friend bool operator==(const Ex1&, const Ex1&) = default;
};

// A detail text of a document line; LoadOf gives those of a document key.
struct SPPrdDet {
    long SPPrdDetId = 0, SPId = 0, SPDetId = 0, PrdId = 0;
    std::string PrdDet;
    int SrNo = 0;

    friend bool operator==(const SPPrdDet&, const SPPrdDet&) = default;
};

// The value of one extra field of a document; LoadOf gives those of a document key.
struct SpFldDet {
    long SpFldDetId = 0, SPId = 0;
    std::string SPFldDocType;
    long SPFldId = 0;
    std::string SpFldVal;
    int SpFldDocId = 0;

    friend bool operator==(const SpFldDet&, const SpFldDet&) = default;
};

// The bank information of a bill; LoadOf gives those of a document key (SPid).
struct SPBOCI {
    long SPBOCIId = 0, SPid = 0;
    int NewId = 0, OldId = 0, LocId = 0, DocId = 0;
    std::string DocPref;
    long DocNo = 0, ActId = 0, BOCIId = 0;

    friend bool operator==(const SPBOCI&, const SPBOCI&) = default;
};

// The TDS charges of a purchase invoice: F1 TDS, F2 education cess, F3 higher
// education cess, F4 surcharge; LoadOf gives those of a document key.
struct SP1 {
    long SP1Id = 0, SPId = 0;
    double F1Rate = 0, F1Val = 0, F2Rate = 0, F2Val = 0, F3Rate = 0, F3Val = 0, F4Rate = 0, F4Val = 0;

    friend bool operator==(const SP1&, const SP1&) = default;
};

}  // namespace rows

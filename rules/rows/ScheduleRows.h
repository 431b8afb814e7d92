#pragma once
// The delivery-schedule tables of the year transaction file: a schedule of
// an open order (SPOrdSch), its product lines (SPOrdSchD) and their periods
// (PrdSch). Read and written through rules/rows/Rows.h; these structs are
// their only readers and writers.
#include <optional>
#include <string>

#include "platform/base/Date.h"
#include "rules/rows/Rows.h"

namespace rows {

struct SPOrdSch {
    long SpOrdSchId = 0;
    std::string SchPref;
    long SchNo = 0;
    long SPOrdId = 0;
    int DocId = 0;
    std::optional<kv::Date> SchDate, SchFrDt, SchToDt;
    std::string SchRmk, SchExt;

    friend bool operator==(const SPOrdSch&, const SPOrdSch&) = default;
};

// A line of a schedule; LoadOf gives those of a schedule by SrNo.
struct SPOrdSchD {
    long SpOrdSchDId = 0, SPOrdSchId = 0;
    int SrNo = 0;
    long DetPrdId = 0;
    std::string SchType;
    double PrdQty = 0, PrdRate = 0;
    std::string PrdDRmk, PrdDExt;

    friend bool operator==(const SPOrdSchD&, const SPOrdSchD&) = default;
};

// A delivery period; LoadOf gives those of a schedule in the order they were saved.
struct PrdSch {
    long PrdSchId = 0, SpOrdSchDId = 0, SpOrdSchId = 0, SchPrdId = 0;
    double SchMonth = 0;
    std::optional<kv::Date> SchFrDt, SchToDt;
    double SchQty = 0;
    std::string PrdSchRmk;

    friend bool operator==(const PrdSch&, const PrdSch&) = default;
};

}  // namespace rows

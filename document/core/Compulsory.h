#pragma once
// The header fields a company may make compulsory on the sales bill and the
// purchase invoice, checked in one order.
#include <string>

#include "document/core/Refusal.h"

namespace document {

struct CompulsoryFields {
    std::string dcField;  // the control of the first field: challan (sales) or receipt note (purchase)
    std::string dcNo, orderNo, jobWork, colour, lrNo, chapterHead, vehicleNo;
    double dutyRate = 0;
    long exGoodId = 0;
    std::string remark;
};

// The first field left empty, with its notice; none when every field is filled.
Check FirstMissingField(const CompulsoryFields& f);

}  // namespace document

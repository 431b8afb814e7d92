/*
 * Checks the header boxes of a bill in a fixed order and hands back the first one unfilled with
 * its notice, or a null box when none is.
 */
#include "sales/BillWindowSave.h"

#include "platform/base/Text.h"
#include "shell/WorkingContext.h"

namespace sales {

MissingField FirstMissingField(const CompulsoryBoxes& b) {
    const auto blank = [](const auto& box) { return kv::Trim(box.Text()).empty(); };
    const MissingField fields[] = {
        {blank(b.dcNo) ? &b.dcNo : nullptr, "Enter DC No."},
        {blank(b.orderNo) ? &b.orderNo : nullptr, "Enter Order No."},
        {b.jobWork.Text().empty() ? &b.jobWork : nullptr, "Enter jobWork Name."},
        {b.colour.Text().empty() ? &b.colour : nullptr, "Enter Color Name."},
        {blank(b.lrNo) ? &b.lrNo : nullptr, "Enter LR No."},
        {blank(b.chapterHead) ? &b.chapterHead : nullptr, "Enter Chapter Head No."},
        {blank(b.vehicleNo) ? &b.vehicleNo : nullptr, "Enter Vehicle No."},
        {kv::Val(b.dutyRate.Text()) == 0 ? &b.dutyRate : nullptr, "Enter Excise Duty Rate."},
        {static_cast<long>(kv::Val(b.exGood.Tag())) == 0 ? &b.exGood : nullptr, "Select Excisable Goods."},
        {blank(b.remark) ? &b.remark : nullptr, "Enter document remark."},
    };
    for (const MissingField& f : fields)
        if (f.box) return f;
    return {};
}

}  // namespace sales

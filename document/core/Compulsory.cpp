/*
 * Tests a bill's compulsory header fields in a fixed order and returns a notice for the first one
 * missing.
 */
#include "document/core/Compulsory.h"

#include "platform/base/Text.h"
#include "platform/ui/Constants.h"

namespace document {

Check FirstMissingField(const CompulsoryFields& f) {
    // Text of spaces alone counts as empty where this is used. Numbers have no separate mark for
    // not given, so a duty rate of 0 or a goods key of 0 is missing.
    const auto blank = [](const std::string& text) { return kv::Trim(text).empty(); };
    // Job work and colour count as given when they hold only spaces.
    const struct {
        bool missing;
        const char* field;
        const char* text;
    } fields[] = {
        {blank(f.dcNo), f.dcField.c_str(), "Enter DC No."},
        {blank(f.orderNo), "TxtOrderNo", "Enter Order No."},
        {f.jobWork.empty(), "TxtJW", "Enter jobWork Name."},
        {f.colour.empty(), "TxtColor", "Enter Color Name."},
        {blank(f.lrNo), "txtLRNo", "Enter LR No."},
        {blank(f.chapterHead), "cmbChptNo", "Enter Chapter Head No."},
        {blank(f.vehicleNo), "txtVehNo", "Enter Vehicle No."},
        {f.dutyRate == 0, "txtDutyRate", "Enter Excise Duty Rate."},
        {f.exGoodId == 0, "CboExGood", "Select Excisable Goods."},
        {blank(f.remark), "txtRmk", "Enter document remark."},
    };
    // The order of the table decides which notice shows: with LR number and vehicle number both
    // blank, the user is asked for the LR number first.
    for (const auto& m : fields)
        if (m.missing) return Refusal{m.field, m.text, "Validation Message", ui::vbInformation};
    return std::nullopt;
}

}  // namespace document

#pragma once
// What the sales bill's and the purchase invoice's windows share when they
// save: the header fields a company may make compulsory.
#include "platform/ui/Controls.h"

namespace sales {

// The compulsory header fields, checked in this order.
struct CompulsoryBoxes {
    ui::TextBox& dcNo;  // the challan (sales) or receipt note (purchase) number
    ui::TextBox& orderNo;
    ui::TextBox& jobWork;
    ui::TextBox& colour;
    ui::TextBox& lrNo;
    ui::ComboBox& chapterHead;
    ui::TextBox& vehicleNo;
    ui::TextBox& dutyRate;
    ui::ComboBox& exGood;
    ui::TextBox& remark;
};

struct MissingField {
    ui::Control* box = nullptr;  // null when every field is filled
    const char* text = "";
};

// The first field left empty, with its notice.
MissingField FirstMissingField(const CompulsoryBoxes& b);

}  // namespace sales

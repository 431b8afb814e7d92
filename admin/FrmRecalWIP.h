#pragma once
// The second "Recalculate Utility", which no menu opens: the same groups by
// the older formulas, with a stock frame whose boxes stay asleep.
#include "admin/FrmRecalc.h"

class FrmRecalWIP : public FrmRecalc {
public:
    FrmRecalWIP();

    KV_CONTROL(ui::Frame, Frame2, "Recalculate for stock");
    KV_CONTROL(ui::CheckBox, chkITP, "&1. Issue to production");
    KV_CONTROL(ui::CheckBox, chkRFP, "&2. Receive from production");

protected:
    std::vector<Group> Groups() override;
    admin::RecalcRun Recompute(const Group& g, const admin::RecalcProgress& progress) override;
};

#pragma once
// A check's progress shown on a window's progress bar.
#include "admin/QAUtil03.h"
#include "platform/ui/Controls.h"

inline CheckProgress ProgressOn(ui::ProgressBar& bar) {
    return [&bar](long done, long total) {
        bar.SetMin(0);
        bar.SetMax(static_cast<double>(total));
        bar.SetValue(static_cast<double>(done));
    };
}

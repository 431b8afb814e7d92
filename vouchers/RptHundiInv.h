#pragma once
// The prints of the hundi on display in the hundi window: the letter to the
// financer (1), the letter to the party (2) and the bills of the hundi (3).
// The party, prefix and number are asked of the opener at Ok.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/report/ReportControl.h"
#include "platform/ui/Ui.h"
#include "shell/ReportWindow.h"

class RptHundiInv : public OutputWindow {
public:
    RptHundiInv();

    std::int16_t intDecideReport = 0;

    // The hundi on display in the window that opened this one.
    struct Shown {
        long party = 0;
        std::string prefix;
        long docNo = 0;
    };
    std::function<Shown()> shown;

protected:
    void Form_Load() override;
    void cmdOk_Click() override;
};

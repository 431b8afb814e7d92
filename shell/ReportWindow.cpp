#include "shell/ReportWindow.h"

#include <utility>

#include "platform/report/Error.h"
#include "platform/report/ReportControl.h"
#include "shell/LibFun01.h"

void SetRptWindow(report::ReportControl& cr) {
    // The preview's options by their numbers: each button and box on, state 2 (maximised).
    constexpr std::pair<int, int> kOptions[] = {{118, 1}, {122, 1}, {120, 1}, {117, 1}, {121, 1}, {124, 1},
                                                {126, 1}, {119, 1}, {125, 1}, {123, 1}, {67, 2},  {116, 1}};
    for (const auto& [id, value] : kOptions) {
        try {
            cr.SetWindowOption(id, value);
        } catch (const report::Error& e) {
            ShowLibraryInfoBox("(01/21) ", e.number(), e.description(), e.source());
        }
    }
}

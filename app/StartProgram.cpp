#include "app/StartProgram.h"

#include "app/MainStandIn.h"

namespace app {

void StartProgram(const std::filesystem::path&) {
    ui::SetAppTitle("Kestravon");
    ui::RegisterForm("MDIKest", [] { return std::make_shared<frmMainStandIn>(); });
    ui::input::Run([] { ui::GetForm("MDIKest").Show(); });
}

}  // namespace app

#include "app/Forms.h"

#include "platform/ui/Form.h"
#include "shell/MDIKest.h"
#include "shell/frmAbout.h"
#include "shell/frmCompInfo.h"
#include "shell/frmFormSetting.h"
#include "shell/frmSelAccKest.h"

namespace app {

namespace {
template <class T>
void Register(const char* name) {
    ui::RegisterForm(name, [] { return std::make_shared<T>(); });
}
}  // namespace

void RegisterForms() {
    Register<MDIKest>("MDIKest");
    Register<frmCompInfo>("frmCompInfo");
    Register<frmSelAccKest>("frmSelAccKest");
    Register<frmAbout>("frmAbout");
    Register<frmFormSetting>("frmFormSetting");
}

}  // namespace app

#include "shell/ShellForms.h"

#include <memory>

#include "platform/ui/Form.h"
#include "shell/MDIKest.h"
#include "shell/UserMngKest.h"
#include "shell/frmAbout.h"
#include "shell/frmChangePwd.h"
#include "shell/frmChnPwdEdt.h"
#include "shell/frmCompEditADM.h"
#include "shell/frmCompInfo.h"
#include "shell/frmDelCmpKest.h"
#include "shell/frmEdtDelPass.h"
#include "shell/frmFormDef.h"
#include "shell/frmFormSetting.h"
#include "shell/frmLoginKest.h"
#include "shell/frmPrdSet.h"
#include "shell/frmSecOpts.h"
#include "shell/frmSelAccKest.h"
#include "shell/frmUserMaster.h"
#include "shell/frmWIPDocSet.h"
#include "shell/frmWTDocSet.h"

namespace {

template <class T>
void Register(const char* name) {
    ui::RegisterForm(name, [] { return std::make_shared<T>(); });
}

}  // namespace

void RegisterShellForms() {
    Register<MDIKest>("MDIKest");
    Register<frmCompInfo>("frmCompInfo");
    Register<frmSelAccKest>("frmSelAccKest");
    Register<frmAbout>("frmAbout");
    Register<frmFormSetting>("frmFormSetting");
    Register<frmFormDef>("frmFormDef");
    Register<frmLoginKest>("frmLoginKest");
    Register<frmUserMaster>("frmUserMaster");
    Register<frmUserEntry>("frmUserEntry");
    Register<UserMngKest>("UserMngKest");
    Register<frmEdtDelPass>("frmEdtDelPass");
    Register<frmChangePwd>("frmChangePwd");
    Register<frmChnPwdEdt>("frmChnPwdEdt");
    Register<frmSecOpts>("frmSecOpts");
    Register<frmCompEditADM>("frmCompEditADM");
    Register<frmDelCmpKest>("frmDelCmpKest");
    Register<frmPrdSet>("frmPrdSet");
    Register<frmWIPDocSet>("frmWIPDocSet");
    Register<frmWTDocSet>("frmWTDocSet");
    RegisterLoginActions();
}

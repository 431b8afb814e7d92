/*
 * Makes the shell's windows known to the form registry and then adds the login actions.
 * StartProgram calls this before it runs Main, because Main fetches the main window by its name.
 */
#include "shell/ShellForms.h"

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

void RegisterShellForms() {
    ui::Register<MDIKest>();
    ui::Register<frmCompInfo>();
    ui::Register<frmSelAccKest>();
    ui::Register<frmAbout>();
    ui::Register<frmFormSetting>();
    ui::Register<frmFormDef>();
    ui::Register<frmLoginKest>();
    ui::Register<frmUserMaster>();
    // This window has no include of its own above: its class arrives through one of the other
    // headers, so removing an include that seems unused can break this line.
    ui::Register<frmUserEntry>();
    ui::Register<UserMngKest>();
    ui::Register<frmEdtDelPass>();
    ui::Register<frmChangePwd>();
    ui::Register<frmChnPwdEdt>();
    ui::Register<frmSecOpts>();
    ui::Register<frmCompEditADM>();
    ui::Register<frmDelCmpKest>();
    ui::Register<frmPrdSet>();
    ui::Register<frmWIPDocSet>();
    ui::Register<frmWTDocSet>();
    RegisterLoginActions();
}

#include "admin/AdminForms.h"

#include "admin/frmAutoEntRep.h"
#include "admin/frmBackUp.h"
#include "admin/frmChkEnt.h"
#include "admin/frmUpDatabase.h"
#include "platform/ui/Form.h"

void RegisterAdminForms() {
    ui::Register<frmMsg>();
    ui::Register<frmBackUp>();
    ui::Register<frmRestore>();
    ui::Register<frmChkEnt>();
    ui::Register<frmUpDatabase>();
    ui::Register<frmAutoEntRep>();
}

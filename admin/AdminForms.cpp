/*
 * Registers the form classes of the data administration with the ui layer, one template call per
 * class. A class has to be declared by an included header before its call; frmMsg and frmRestore
 * have no header under their own names here and come in through the others.
 */
#include "admin/AdminForms.h"

#include "admin/FrmRateUpdatWIP.h"
#include "admin/FrmRecalWIP.h"
#include "admin/FrmRecalc.h"
#include "admin/FrmUpBalStk.h"
#include "admin/frmAutoEntRep.h"
#include "admin/frmBackUp.h"
#include "admin/frmChkEnt.h"
#include "admin/frmData.h"
#include "admin/frmDataMng.h"
#include "admin/frmDelDat.h"
#include "admin/frmGenYear.h"
#include "admin/frmRecalWTR.h"
#include "admin/frmUpDatabase.h"
#include "platform/ui/Form.h"

void RegisterAdminForms() {
    ui::Register<frmData>();
    ui::Register<frmGenYear>();
    ui::Register<FrmUpBalStk>();
    ui::Register<frmRecalWTR>();
    ui::Register<FrmRateUpdatWIP>();
    ui::Register<frmDelDat>();
    ui::Register<frmDataMng>();
    ui::Register<frmMsg>();
    ui::Register<frmBackUp>();
    ui::Register<frmRestore>();
    ui::Register<frmChkEnt>();
    ui::Register<frmUpDatabase>();
    ui::Register<frmAutoEntRep>();
    ui::Register<FrmRecalc>();
    ui::Register<FrmRecalWIP>();
}

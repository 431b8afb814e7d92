#include "admin/AdminForms.h"

#include "admin/FrmRateUpdatWIP.h"
#include "admin/FrmUpBalStk.h"
#include "admin/frmData.h"
#include "admin/frmDataMng.h"
#include "admin/frmDelDat.h"
#include "admin/frmGenYear.h"
#include "admin/frmRecalWTR.h"
#include "platform/ui/Form.h"

void RegisterAdminForms() {
    ui::Register<frmData>();
    ui::Register<frmGenYear>();
    ui::Register<FrmUpBalStk>();
    ui::Register<frmRecalWTR>();
    ui::Register<FrmRateUpdatWIP>();
    ui::Register<frmDelDat>();
    ui::Register<frmDataMng>();
}

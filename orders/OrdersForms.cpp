/*
 * Registers the window classes of the order module with the ui layer, one template call per class
 * in a single function. A further window needs both its header included here and its own Register
 * line.
 */
#include "orders/OrdersForms.h"

#include "orders/RptSO.h"
#include "orders/RptSOPeriod.h"
#include "orders/frmPO.h"
#include "orders/frmSO.h"
#include "orders/frmSchedule.h"
#include "orders/frmSearchSO.h"
#include "platform/ui/Form.h"

void RegisterOrdersForms() {
    ui::Register<frmSO>();
    ui::Register<frmPO>();
    ui::Register<frmSOSch>();
    ui::Register<frmPOSch>();
    ui::Register<frmSearchSO>();
    ui::Register<frmSrchOrder>();
    ui::Register<frmSearchSPOA>();
    ui::Register<frmSearchSch>();
    ui::Register<RptSO>();
    ui::Register<RptSOA>();
    ui::Register<RptSOSch>();
    ui::Register<RptSODatewise>();
    ui::Register<RptSOPrdWse>();
    ui::Register<RptSOPrtyWse>();
}

#include "production/ProductionForms.h"

#include "platform/ui/Form.h"
#include "production/PdnReportWindows.h"
#include "production/RptBom.h"
#include "production/frmBOM.h"
#include "production/frmIsuPdnBOM.h"
#include "production/frmIsuRecPdn.h"
#include "production/frmSearchBOM.h"

void RegisterProductionForms() {
    ui::Register<frmBOM>();
    ui::Register<frmSearchBOM>();
    ui::Register<RptBom>();
    ui::Register<frmIsuRecPdn>();
    ui::Register<frmIsuPdnBOM>();
    ui::Register<RptPrdn>();
    ui::Register<RptPrdVar>();
    ui::Register<RptCons>();
}

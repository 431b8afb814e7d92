/*
 * Makes the production window classes known to the ui registry, one Register call for each class,
 * and opens none of them. A window added to production needs both its header and its own line
 * here, because nothing collects the classes automatically.
 */
#include "production/ProductionForms.h"

#include "platform/ui/Form.h"
#include "production/PdnReportWindows.h"
#include "production/RptAutoIsue.h"
#include "production/RptBom.h"
#include "production/RptIsuRecProdBom.h"
#include "production/RptMtrlRqmt.h"
#include "production/frmBOM.h"
#include "production/frmIsuPdnBOM.h"
#include "production/frmIsuRecPdn.h"
#include "production/frmSearchAutoIsue.h"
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
    ui::Register<RptMtrlRqmt>();
    ui::Register<RptIsuRecProdBom>();
    // Reached by no menu or window.
    ui::Register<frmSearchAutoIsue>();
    ui::Register<RptAutoIsue>();
}

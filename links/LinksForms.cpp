/*
 * Hands eight window types, three frm and five Rpt, to the UI layer with one Register call apiece;
 * a further window needs its own line here.
 */
#include "links/LinksForms.h"

#include "links/LinkReportWindows.h"
#include "links/frmLinkDef.h"
#include "links/frmPrdOrdSel.h"
#include "links/frmSearchLink.h"
#include "platform/ui/Form.h"

void RegisterLinksForms() {
    ui::Register<frmLinkDef>();
    ui::Register<frmSearchLink>();
    ui::Register<frmPrdOrdSel>();
    ui::Register<RptPendLink>();
    ui::Register<RptNonPendLink>();
    ui::Register<RptPendLinkDoc>();
    ui::Register<RptNonPendLinkDoc>();
    ui::Register<RptDocAdj23>();
}

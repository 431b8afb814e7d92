#include "links/LinksForms.h"

#include <memory>

#include "links/LinkReportWindows.h"
#include "links/frmLinkDef.h"
#include "links/frmPrdOrdSel.h"
#include "links/frmSearchLink.h"

namespace {

template <class T>
void Register(const char* name) {
    ui::RegisterForm(name, [] { return std::make_shared<T>(); });
}

}  // namespace

void RegisterLinksForms() {
    Register<frmLinkDef>("frmLinkDef");
    Register<frmSearchLink>("frmSearchLink");
    Register<frmPrdOrdSel>("frmPrdOrdSel");
    Register<RptPendLink>("RptPendLink");
    Register<RptNonPendLink>("RptNonPendLink");
    Register<RptPendLinkDoc>("RptPendLinkDoc");
    Register<RptNonPendLinkDoc>("RptNonPendLinkDoc");
    Register<RptDocAdj23>("RptDocAdj23");
}

#include "links/LinksForms.h"

#include <memory>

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
}

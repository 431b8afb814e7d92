#include "masters/ProductReport.h"

#include <string>

#include "shell/WorkingContext.h"

namespace masters {

report::ReportSettings ProductMasterReportSettings() {
    const auto& c = Ctx();
    const std::string co = std::to_string(c.intNewId);
    report::ReportSettings s;
    s.SelectionFormula =
        "{PrdGrpMn.NewId} = " + co + " And {PrdGrpMst.NewId} = " + co + " And {PrdMst.NewId} = " + co;
    // The heading goes as values: the engine never reads them as formula text.
    s.Formulas[1] = "CompName= '" + c.strCompName + "'";
    s.Formulas[2] = "Address= '" + c.strCompAdd1 + ", " + c.strCompAdd2 + "'";
    s.Formulas[4] = "City= '" + c.strCompCity + " - " + c.strCompZip + "'";
    for (int slot = 0; slot <= 2; ++slot) s.DataFiles[slot] = c.strMstPath;
    return s;
}

}  // namespace masters

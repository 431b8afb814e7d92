#pragma once
// What a tax report view opened by name takes from the dialog: the criteria
// of the run, with the dialog's progress as a hook. No view reads the
// dialog's controls.
#include "tax/TaxRun.h"

namespace tax {

class TaxView {
public:
    virtual ~TaxView() = default;
    virtual void SetCriteria(const TaxCriteria& criteria) = 0;
};

}  // namespace tax

#pragma once
// Another desk on the test company: connections of its own on the company's
// files, as a second program on the network holds them. What it saves is
// there for the first desk's next read, as on two machines.
#include "document/core/DocScope.h"
#include "platform/db/Connection.h"
#include "shell/WorkingContext.h"
#include "tests/support/TestCompany.h"

namespace testing_support {

struct SecondDesk {
    explicit SecondDesk(const TestCompany& co) {
        mst.Open(co.path(TestCompany::kMst));
        trn.Open(co.path(TestCompany::kTrn));
        set.Open(co.path(TestCompany::kSet));
        work.Open(Ctx().strWorkPath);
    }
    document::DocFiles Files() { return {trn, mst, set, work, 7}; }

    db::Connection mst, trn, set, work;
};

}  // namespace testing_support

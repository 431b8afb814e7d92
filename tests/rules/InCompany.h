#pragma once
#include <gtest/gtest.h>

#include "platform/db/Connection.h"
#include "shell/WorkingContext.h"
#include "tests/support/InArea.h"

// A company with one year open: the rules work on its files through the
// working context's connections.
class InCompany : public testing_support::InArea<> {
protected:
    db::Connection& cnMst = Ctx().cnMst;
    db::Connection& cnTrn = Ctx().cnTrn;
    db::Connection& cnSet = Ctx().cnSet;
    db::Connection& cnDatSet = Ctx().cnDatSet;
};

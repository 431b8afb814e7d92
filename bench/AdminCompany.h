#pragma once
// The generated company-year the data administration's benchmarks run over,
// made once a run.
#include <string>

#include "platform/db/Connection.h"
#include "tests/support/TestCompany.h"

namespace admin_bench {

testing_support::TestCompany& Company();
long long Rows(const db::Connection& cn, const std::string& sql);

}  // namespace admin_bench

#pragma once
// The company a report case runs on: a fresh program folder with the delivered
// files, and company 1 with its year 1, whose files are made from the delivered
// templates under the names company creation gives them. It stands in for the
// shared company fixture until that one serves report cases; only this class
// changes then.
#include <filesystem>
#include <string_view>

#include "tests/support/TempFolder.h"

namespace report_cases {

class CaseCompany {
public:
    CaseCompany();

    const std::filesystem::path& folder() const { return folder_.path(); }
    // A file of the program folder by its bare name. Throws std::runtime_error
    // for a name with a folder in it and for a file that is not there.
    std::filesystem::path File(std::string_view name) const;

private:
    testing_support::TempFolder folder_;
};

}  // namespace report_cases

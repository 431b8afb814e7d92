#pragma once
// Upgrade steps of the delivered files. Every change to the layout of a
// delivered file is one numbered step in the ordered list of its file; the
// number a file has reached is stamped in it. New files are made from the
// scripts, which already hold every step; a file made by an earlier program
// gets the steps it lacks, and a file made by a later one is refused.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace db {
class Connection;
}

namespace data {

struct UpgradeStep {
    int number;
    std::string_view what;
    // Runs the step's own statements on the file; must do nothing harmful when
    // the file already holds what the step adds.
    void (*apply)(db::Connection& file, std::string_view deliveredFile);
};

// The steps of the files made from one delivered script.
struct StepList {
    std::string_view deliveredFile;  // the script's file name
    std::string_view kind;           // "year", "master", ...
    int first;                       // stamp of a file made before the first step
    std::vector<UpgradeStep> steps;  // numbered first + 1, first + 2, ...

    // The stamp of an up-to-date file: the script's version.
    int Last() const { return first + static_cast<int>(steps.size()); }
};

const std::vector<StepList>& StepLists();
// The list of a delivered file; an unknown name is a fault of the caller.
const StepList& StepsOf(std::string_view deliveredFile);

// The step a file has reached.
int FileLayout(const db::Connection& file);

// Brings a file made from the delivered file up to its list's last step, in one
// transaction, and gives the numbers of the steps it ran. A file newer than the
// list is refused. Failures are db::Error naming the file; the file is then as
// it was.
std::vector<int> UpgradeFile(const std::filesystem::path& file, std::string_view deliveredFile);

// The files of a company that its choice opens.
struct CompanyFiles {
    std::string master, year, printFormats, settings, security;
};

// Every file is checked before any is touched: one newer than the program, an
// empty one or one that would still lack a table of its script after its steps
// refuses the whole company. Then each file gets its missing steps in a
// transaction of its own. Gives the number of steps run.
int UpgradeCompanyFiles(const CompanyFiles& files);

}  // namespace data

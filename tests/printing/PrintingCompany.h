#pragma once
// A company for the text prints: the machine's printers stood in by a list,
// every raw job recorded with its queue and bytes, and stock documents,
// parties, products and margins written straight into the company's files.
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/print/PrintSystem.h"
#include "tests/support/InArea.h"

namespace printing_tests {

std::string ReadBytes(const std::filesystem::path& file);
// The lines of a print file's bytes, each without its CR LF.
std::vector<std::string> SplitLines(const std::string& bytes);

struct DocLine {
    long prdId = 0;
    double qty = 0, rate = 0;
    long unitId = 0;
    double qty5 = 0;
    long unit2Id = 0;
    std::string remark;
};

class PrintingCompany : public testing_support::InArea<> {
protected:
    static constexpr const char* kFrmt = "F1.sdb";

    PrintingCompany();

    long Party(const std::string& name, const std::string& add1, const std::string& add2,
               const std::string& city);
    long Product(const std::string& name, const std::string& code = "");
    // A stock document of the kind with its lines, under the next key.
    long Document(int kind, long partyId, const std::vector<DocLine>& lines, const std::string& remark = "");
    void Margins(int kind, int top, int bottom);
    void TextFormat(int kind, const std::string& frmtName);
    void ReportFormat(int kind, const std::string& layout, const std::string& heading);
    void Printer(const std::string& name);
    // The document in hand, as a stock window hands it over.
    void InHand(int kind, long key);

    std::vector<std::pair<std::string, std::string>> jobs;  // queue ("" the default), bytes
    std::vector<std::string> installed{"Office_Epson"};
    long nextDoc = 1;
    bool refuse = false;  // the queue refuses every job

private:
    print::PrintSystem system_;
    std::optional<print::ScopedPrintSystem> scoped_;
};

}  // namespace printing_tests

/*
 * Runs report cases and says where their text differs from what is expected. A run makes a fresh
 * company, seeds it from the case's SQL scripts, turns the lines of case.txt into settings on one
 * report control, prints to a text file and reads that file back. CheckCase compares the result
 * with expected.txt; when the case asks for it, the same document is also drawn on a recording
 * printer, read back into text by position and held against the same expected text. The order
 * matters: seeds, then settings, then the print. CheckCase turns failures into messages.
 */
#include "tests/reports/ReportCase.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <tuple>

#include "platform/base/Text.h"
#include "platform/db/Connection.h"
#include "platform/print/RecordingPrinter.h"
#include "platform/report/ReportControl.h"
#include "platform/report/ReportError.h"
#include "tests/reports/CaseCompany.h"
#include "tests/reports/CaseRuns.h"

namespace fs = std::filesystem;

namespace report_cases {
namespace {

constexpr const char* kSettingsFile = "case.txt";
constexpr const char* kExpectedFile = "expected.txt";
constexpr const char* kExportName = "ReportCase.txt";

std::string Read(const fs::path& file) {
    // Binary, so that carriage returns and form feeds reach the comparison as they stand in the
    // file.
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + file.filename().string());
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The first word of the text and the rest after it, trimmed.
std::pair<std::string, std::string> SplitWord(std::string_view text) {
    const std::string t = kv::Trim(text);
    const auto blank = t.find_first_of(" \t");
    if (blank == std::string::npos) return {t, ""};
    return {t.substr(0, blank), kv::Trim(t.substr(blank))};
}

int Slot(const std::string& word) {
    // Digits only: an empty word, a sign or a letter is refused here, where std::stoi would take
    // "-1" or read "3x" as 3.
    if (word.empty() || word.find_first_not_of("0123456789") != std::string::npos)
        throw std::runtime_error("a slot number is expected, not '" + word + "'");
    return std::stoi(word);
}

// One line of case.txt applied to the settings of the report or of a subreport.
void Apply(const std::string& line, report::ReportControl& control, report::ReportSettings& settings,
           bool subreport, const CaseCompany& company) {
    auto [word, rest] = SplitWord(line);
    if (word == "sub" && !subreport) {
        auto [name, directive] = SplitWord(rest);
        if (name.empty() || directive.empty())
            throw std::runtime_error("sub needs a subreport and a setting");
        // "sub Totals formula 2 X" comes back here as "formula 2 X" on the settings of Totals.
        // With subreport set, a further sub, a layout or a run falls through to the unknown
        // setting error.
        Apply(directive, control, control.Subreport(name), true, company);
        return;
    }
    if (word == "layout" && !subreport) {
        control.ReportFileName = rest;
        return;
    }
    if (word == "run" && !subreport) {
        // Only the ReportSettings part of the control is assigned, and it is replaced whole: what
        // earlier lines set there is lost, so lines that adjust a run must follow it.
        static_cast<report::ReportSettings&>(control) = RunNamed(rest, company);
        for (const auto& [name, sub] : RunSubreports()) control.Subreport(name) = sub;
        return;
    }
    if (word == "selection") {
        settings.SelectionFormula = rest;
        return;
    }
    if (word == "file" || word == "formula" || word == "sort") {
        auto [slot, value] = SplitWord(rest);
        // In "formula 3 {A.B} + 1" the slot is 3 and the value "{A.B} + 1", inner blanks kept. A
        // slot without a value is accepted for formula and sort and sets an empty text.
        const int n = Slot(slot);
        if (word == "file")
            settings.DataFiles[n] = company.File(value).string();
        else if (word == "formula")
            settings.Formulas[n] = value;
        else
            settings.SortFields[n] = value;
        return;
    }
    throw std::runtime_error("unknown setting '" + word + "'");
}

// "drawn [N] [landscape]": the page is also drawn on a printer, on the
// layout's grid or on one of N columns, on the layout's paper or that paper
// turned, and read back by where each character landed.
struct Drawn {
    bool wanted = false;
    int columns = 0;  // 0: the layout's own
    bool landscape = false;
};

void ReadSettings(const fs::path& caseFolder, report::ReportControl& control, const CaseCompany& company,
                  Drawn& drawn) {
    std::istringstream in(Read(caseFolder / kSettingsFile));
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::string t = kv::Trim(line);
        // Skipped lines are counted too, as number goes up in the loop header, so a message gives
        // the line an editor shows.
        if (t.empty() || t[0] == '#') continue;
        try {
            if (auto [word, rest] = SplitWord(t); word == "drawn") {
                drawn.wanted = true;
                // "drawn 40 landscape" gives 40, then landscape, then an empty word that ends the
                // loop. Of two numbers the last wins, and 0 leaves the layout's own columns.
                for (auto [w, more] = SplitWord(rest); !w.empty(); std::tie(w, more) = SplitWord(more)) {
                    if (w == "landscape")
                        drawn.landscape = true;
                    else
                        drawn.columns = Slot(w);
                }
                continue;
            }
            Apply(t, control, control, false, company);
        } catch (const std::runtime_error& e) {
            throw std::runtime_error(std::string(kSettingsFile) + " line " + std::to_string(number) + ": " +
                                     e.what());
        }
    }
    // Checked after the last line, since the layout may be named anywhere in the file.
    if (kv::Trim(control.ReportFileName).empty())
        throw std::runtime_error(std::string(kSettingsFile) + " names no layout");
}

// Every <file>.sql of the case runs on that file of the company, in name order.
void Seed(const fs::path& caseFolder, const CaseCompany& company) {
    std::vector<fs::path> scripts;
    for (const auto& entry : fs::directory_iterator(caseFolder)) {
        const std::string name = entry.path().filename().string();
        if (name == kSettingsFile || name == kExpectedFile) continue;
        // An unknown file stops the case, so that a script with a misspelt extension is not passed
        // over in silence.
        if (entry.path().extension() != ".sql")
            throw std::runtime_error("the case has a file it does not know: " + name);
        scripts.push_back(entry.path());
    }
    // directory_iterator promises no order; sorting makes the seeds run alike on each machine.
    std::sort(scripts.begin(), scripts.end());
    for (const auto& script : scripts) {
        db::Connection cn;
        try {
            cn.Open(company.File(script.stem().string()));
            cn.ExecuteScript(Read(script));
        } catch (const db::Error& e) {
            throw std::runtime_error(script.filename().string() + ": " + e.description());
        }
    }
}

// A line as a message shows it: control characters written out.
std::string Shown(std::string_view line) {
    std::string out;
    for (char c : line) {
        if (c == '\f')
            out += "\\f";
        else if (c == '\t')
            out += "\\t";
        else if (c == '\r')
            out += "\\r";
        else
            out += c;
    }
    return out;
}

// "a\nb\n" gives three lines, the last one empty, and an empty text gives one. A missing final
// line break therefore shows as a missing line.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (;;) {
        const auto end = text.find('\n', start);
        lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) return lines;
        start = end + 1;
    }
}

// The page as a printer drew it, read back into text: each character goes to
// the cell of the grid that its drawn position falls in.
std::string DrawnText(report::Document doc, const Drawn& how) {
    if (how.columns > 0) doc.columns = how.columns;
    if (how.landscape && doc.paperWidth < doc.paperHeight) std::swap(doc.paperWidth, doc.paperHeight);
    print::RecordingPrinter printer(doc.paperWidth, doc.paperHeight);
    report::Draw(doc, printer);
    // Cells share out the paper inside the margins: 10 wide with margins of 1 and 80 columns gives
    // cells of 0.1.
    const double cellW = (doc.paperWidth - 2 * doc.margin) / doc.columns;
    const double lineH = (doc.paperHeight - 2 * doc.margin) / doc.lines;
    report::Document read = doc;
    for (auto& page : read.pages) page.items.clear();
    for (const auto& op : printer.ops()) {
        if (op.kind != print::RecordingPrinter::Op::Kind::Text) continue;
        const int line = static_cast<int>(std::lround((op.y - doc.margin) / lineH));
        const double charW = op.font.size * 12;  // the recording printer's advance
        double x = op.x;
        for (std::size_t i = 0; i < op.text.size();) {
            // UTF-8 continuation bytes stay with their lead byte, so a three-byte rupee sign fills
            // one cell and moves x once.
            std::size_t n = 1;
            while (i + n < op.text.size() && (static_cast<unsigned char>(op.text[i + n]) & 0xC0) == 0x80) ++n;
            // The column comes from where the character was drawn, not from its index: with an
            // advance of 1.1 cells the tenth character of a text at the margin lands 9.9 cells
            // along, in column 10 instead of 9, and the comparison shows it.
            const int column = static_cast<int>(std::lround((x - doc.margin) / cellW));
            read.pages.at(static_cast<std::size_t>(op.page - 1))
                .items.push_back({line, column, op.text.substr(i, n)});
            x += charW;
            i += n;
        }
    }
    return report::ToText(read);
}

struct Outcome {
    std::string text;   // the text export
    std::string drawn;  // the drawn page read back, when the case asks for it
    Drawn asked;
};

Outcome Run(const fs::path& caseFolder) {
    // Locals go in reverse order: the context closes what a run line opened before the company
    // itself goes.
    const CaseCompany company;
    const CaseContext context;
    report::ReportControl control;
    Outcome out;
    // A run line reads the seeded rows: the seeds go first.
    Seed(caseFolder, company);
    ReadSettings(caseFolder, control, company, out.asked);
    // The export has a bare file name; with the program folder set to the company's folder it is
    // read back from there below.
    report::SetProgramFolder(company.folder());
    control.Destination = report::Destination::File;
    control.PrintFileType = report::kFileTypeText;
    control.PrintFileName = kExportName;
    control.PrintReport();
    out.text = Read(company.folder() / kExportName);
    if (out.asked.wanted) out.drawn = DrawnText(control.LastDocument(), out.asked);
    return out;
}

}  // namespace

std::vector<fs::path> CaseFolders(const fs::path& root) {
    std::vector<fs::path> folders;
    for (const auto& entry : fs::directory_iterator(root))
        if (entry.is_directory()) folders.push_back(entry.path());
    std::sort(folders.begin(), folders.end());
    return folders;
}

std::string RunCase(const fs::path& caseFolder) { return Run(caseFolder).text; }

std::string FirstDifference(const std::string& expected, const std::string& actual) {
    if (expected == actual) return {};
    const auto want = Lines(expected), got = Lines(actual);
    for (std::size_t i = 0; i < std::max(want.size(), got.size()); ++i) {
        const std::string* w = i < want.size() ? &want[i] : nullptr;
        const std::string* g = i < got.size() ? &got[i] : nullptr;
        if (w && g && *w == *g) continue;
        std::string where = "line " + std::to_string(i + 1);
        if (w && g) {
            // Line and column count from 1, and the column counts bytes. "abc" against "abd" gives
            // column 3; "ab" against "abc" also gives 3, just past the shorter line.
            std::size_t column = 0;
            while (column < w->size() && column < g->size() && (*w)[column] == (*g)[column]) ++column;
            where += ", column " + std::to_string(column + 1);
        }
        return where + ": expected " + (w ? "\"" + Shown(*w) + "\"" : std::string("no line")) + ", got " +
               (g ? "\"" + Shown(*g) + "\"" : std::string("no line"));
    }
    return "the texts differ";  // not reached: equal lines make equal texts
}

std::string CheckCase(const fs::path& caseFolder, const fs::path& actualFile) {
    const std::string name = caseFolder.filename().string();
    Outcome outcome;
    try {
        outcome = Run(caseFolder);
    } catch (const report::Error& e) {
        return name + ": the report failed: " + e.description();
    } catch (const std::exception& e) {
        return name + ": the case cannot be run: " + e.what();
    }
    const std::string& actual = outcome.text;
    std::string expected;
    try {
        expected = Read(caseFolder / kExpectedFile);
    } catch (const std::exception& e) {
        // Without an expected text the export is still written, so it can be looked at or taken as
        // the case's expected.txt.
        std::ofstream(actualFile, std::ios::binary) << actual;
        return name + ": " + e.what() + "; the report's text is in " + actualFile.string();
    }
    const std::string difference = FirstDifference(expected, actual);
    if (difference.empty()) {
        if (!outcome.asked.wanted) return {};
        // Held against the same expected text: the drawing is checked only once the export is
        // right, and the file then holds the page read back, not the export.
        const std::string drawn = FirstDifference(expected, outcome.drawn);
        if (drawn.empty()) return {};
        std::ofstream(actualFile, std::ios::binary) << outcome.drawn;
        return name + ": as drawn on " +
               (outcome.asked.columns > 0 ? std::to_string(outcome.asked.columns) : std::string("its")) +
               " columns" + (outcome.asked.landscape ? " in landscape" : "") + ", " + drawn +
               "; the page read back is in " + actualFile.string();
    }
    std::ofstream(actualFile, std::ios::binary) << actual;
    return name + ": " + difference + "; the report's text is in " + actualFile.string();
}

}  // namespace report_cases

#pragma once
// A report layout as read from its text file (format: data/reports/README.md).
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/report/Formula.h"

namespace report {

enum class Align { Auto, Left, Right, Center };

struct Slot {
    int column = 0;  // of the page, from 0
    int width = 1;
    Align align = Align::Auto;
    NodePtr expr;
    std::string text;  // as written, for messages
};

struct BandLine {
    bool bold = false;
    std::string subreport;                              // the line stands for this subreport's output
    std::vector<std::pair<int, std::string>> literals;  // column, text
    std::vector<Slot> slots;
};

struct Band {
    std::vector<BandLine> lines;
    int Height() const { return static_cast<int>(lines.size()); }
};

struct TableDecl {
    std::string table;  // in the data file
    std::string alias;  // in formulas; the table's name unless "as" gives another
    int file = 0;       // the data-file slot
    // Filter: a table only the selection and the layout's where read; a row
    // passes when one of the table's joined rows (or none, when it has none)
    // meets them, and prints once however many rows the table holds.
    enum class Join { Cross, Inner, Left, Filter } join = Join::Cross;
    NodePtr on;
};

struct FieldDecl {
    std::string name;
    NodePtr expr;
    std::string format;
};

struct SortKey {
    bool descending = false;
    NodePtr expr;
};

struct SubreportDecl {
    std::string name;
    std::string file;
};

struct Layout {
    std::string name;
    std::string title;
    int columns = 80;
    int lines = 66;
    // Detail bands side by side, this many to a row (labels across a sheet).
    int across = 1;
    double paperWidth = 11906;  // twips; A4 portrait
    double paperHeight = 16838;
    std::vector<TableDecl> tables;
    NodePtr where;
    std::vector<SortKey> sort;
    std::vector<NodePtr> groups;
    std::vector<FieldDecl> fields;
    std::vector<SubreportDecl> subreports;
    Band reportHeader, pageHeader, detail, pageFooter, reportFooter;
    std::vector<Band> groupHeaders, groupFooters;  // by level, outermost first
};

// Throws Error (BadLayout) naming the layout and the line.
Layout ParseLayout(std::string_view text, const std::string& name);

// A layout or output name must be a bare file name.
void CheckBareName(std::string_view name, std::string_view what);
// The file of a layout in the folder, its name matched without regard to case;
// empty when there is none.
std::filesystem::path FindLayoutFile(const std::filesystem::path& folder, std::string_view name);
Layout LoadLayout(const std::filesystem::path& folder, std::string_view name);
// The same, shared with the prints before it while the file's text is the same.
std::shared_ptr<const Layout> LoadSharedLayout(const std::filesystem::path& folder, std::string_view name);

}  // namespace report

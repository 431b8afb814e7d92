/*
 * Reads a report layout from its text and finds layout files in a folder. LayoutReader goes
 * through the text once: directives come first and fill the Layout, and after the first "==" line
 * the rest are band lines. What a line refers to must therefore stand above it, as groups and
 * subreports do for the bands. Formulas are parsed on the way, so a bad one is reported with its
 * line number. LoadLayout parses at each call, while LoadSharedLayout keeps parsed layouts for all
 * threads.
 */
#include "platform/report/ReportLayout.h"

#include <cctype>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>

#include "platform/base/Text.h"
#include "platform/report/ReportError.h"

namespace report {
namespace {

// Letters, digits and underscores, not starting with a digit: "f1" passes, "1f" does not. The
// casts matter because isalpha and isalnum are undefined for negative char values.
bool IsName(std::string_view s) {
    if (s.empty() || !(std::isalpha(static_cast<unsigned char>(s[0])) || s[0] == '_')) return false;
    for (char c : s)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
    return true;
}

struct Paper {
    std::string_view name;
    double width, height;
};
// Upright sizes, width first; PaperOf swaps the two for landscape.
constexpr Paper kPapers[] = {{"A4", 11906, 16838}, {"Letter", 12240, 15840}, {"Legal", 12240, 20160}};

// Good for one Read, which moves the layout out. Each check reports through Fail, which names the
// line in lineNo_.
class LayoutReader {
public:
    LayoutReader(std::string_view text, const std::string& name) : text_(text) { layout_.name = name; }

    Layout Read() {
        std::istringstream in{std::string(text_)};
        std::string raw;
        // Points into layout_, for group bands into the groupHeaders and groupFooters vectors. It
        // stays valid because a group directive, which grows them, is only read while band is
        // still null.
        Band* band = nullptr;
        while (std::getline(in, raw)) {
            ++lineNo_;
            if (!raw.empty() && raw.back() == '\r') raw.pop_back();
            // The trimmed line decides what kind of line it is, but a band line is parsed from
            // raw, where spaces after the bar are columns.
            const std::string line = kv::Trim(raw);
            if (line.rfind("==", 0) == 0) {
                band = &BandNamed(kv::Trim(std::string_view(line).substr(2)));
                continue;
            }
            // This holds inside bands too, so an empty printed line has to be written as a lone
            // "|".
            if (line.empty() || line[0] == '#') continue;
            if (band)
                band->lines.push_back(BandLineOf(raw));
            else
                Directive(line);
        }
        // Equality fails as well: with 60 lines, a header of 55 and a footer of 5 leave none for
        // details.
        if (layout_.pageHeader.Height() + layout_.pageFooter.Height() >= layout_.lines)
            Fail("the page header and footer leave no line for the report");
        // Waits until everything is read, because columns may be set after across and the detail
        // band comes later still.
        CheckAcross();
        return std::move(layout_);
    }

private:
    [[noreturn]] void Fail(const std::string& why) const {
        throw Error(ErrorKind::BadLayout, "The report file " + layout_.name + " cannot be read, line " +
                                              std::to_string(lineNo_) + ": " + why);
    }

    // Turns a FormulaError into a layout error with the line number and the formula's text.
    NodePtr Formula(std::string_view text) const {
        try {
            return ParseFormula(text);
        } catch (const FormulaError& e) {
            Fail(std::string(e.what()) + " in '" + std::string(text) + "'");
        }
    }

    int Number(std::string_view text) const {
        const std::string t = kv::Trim(text);
        // Six digits at most keep stoi from overflowing. A sign is refused and 0 is let through,
        // so callers that need at least 1 test for it themselves.
        if (t.empty() || t.size() > 6 || t.find_first_not_of("0123456789") != std::string::npos)
            Fail("'" + t + "' is not a whole number");
        return std::stoi(t);
    }

    // Splits at the first space or tab, both parts trimmed: "A4 landscape" gives "A4" and
    // "landscape", and a single word leaves the second part empty.
    static std::pair<std::string, std::string> Word(std::string_view s) {
        const std::string t = kv::Trim(s);
        const auto sp = t.find_first_of(" \t");
        if (sp == std::string::npos) return {t, ""};
        return {t.substr(0, sp), kv::Trim(std::string_view(t).substr(sp + 1))};
    }

    void Directive(const std::string& line) {
        auto [word, rest] = Word(line);
        const std::string key = kv::ToLower(word);
        if (key == "title") {
            layout_.title = rest;
        } else if (key == "columns") {
            layout_.columns = Number(rest);
            if (layout_.columns < 1) Fail("a page needs at least one column");
        } else if (key == "lines") {
            layout_.lines = Number(rest);
            if (layout_.lines < 1) Fail("a page needs at least one line");
        } else if (key == "across") {
            layout_.across = Number(rest);
            // Kept for CheckAcross, which runs when lineNo_ has moved on to the last line.
            acrossLine_ = lineNo_;
            if (layout_.across < 1) Fail("across needs at least one detail to a row");
        } else if (key == "paper") {
            PaperOf(rest);
        } else if (key == "table") {
            Table(rest);
        } else if (key == "where") {
            layout_.where = Formula(rest);
        } else if (key == "sort") {
            Sort(rest);
        } else if (key == "group") {
            // The three vectors grow together, so one index serves a group's formula, header and
            // footer.
            layout_.groups.push_back(Formula(rest));
            layout_.groupHeaders.emplace_back();
            layout_.groupFooters.emplace_back();
        } else if (key == "field") {
            Field(rest);
        } else if (key == "subreport") {
            auto [name, more] = Word(rest);
            if (!IsName(name)) Fail("'" + name + "' is not a subreport name");
            // Without a file part, "subreport Tax" reads Tax.rpt.
            SubreportDecl s{name, name + ".rpt"};
            if (!more.empty()) {
                auto [fileWord, file] = Word(more);
                if (!kv::IEquals(fileWord, "file") || file.empty())
                    Fail("expected: subreport NAME [file FILE]");
                s.file = file;
            }
            // CheckBareName knows no line numbers, so its error is raised again through Fail,
            // which also makes it a BadLayout error.
            try {
                CheckBareName(s.file, "subreport file");
            } catch (const Error& e) {
                Fail(e.description());
            }
            layout_.subreports.push_back(std::move(s));
        } else {
            Fail("unknown line '" + word + "'");
        }
    }

    // Each detail of a row has its share of the page's columns and must keep to it.
    void CheckAcross() {
        if (layout_.across <= 1) return;
        lineNo_ = acrossLine_;
        // Whole division: 80 columns with 3 across give 26 each, and 2 stay unused. A slot at
        // column 20 may then be 6 wide but not 7.
        const int width = layout_.columns / layout_.across;
        if (width < 1) Fail("the page has fewer columns than details across");
        for (const auto& line : layout_.detail.lines) {
            if (!line.subreport.empty()) Fail("a detail printed across cannot hold a subreport");
            for (const auto& [column, text] : line.literals)
                if (column + static_cast<int>(kv::CharCount(text)) > width)
                    Fail("the detail is wider than its " + std::to_string(width) + " columns across");
            for (const auto& slot : line.slots)
                if (slot.column + slot.width > width)
                    Fail("the detail is wider than its " + std::to_string(width) + " columns across");
        }
    }

    // Sizes and orientations match in any case; without an orientation the page is upright.
    void PaperOf(const std::string& rest) {
        auto [size, orientation] = Word(rest);
        const Paper* paper = nullptr;
        for (const auto& p : kPapers)
            if (kv::IEquals(p.name, size)) paper = &p;
        if (!paper) Fail("unknown paper '" + size + "'");
        layout_.paperWidth = paper->width;
        layout_.paperHeight = paper->height;
        if (kv::IEquals(orientation, "landscape"))
            std::swap(layout_.paperWidth, layout_.paperHeight);
        else if (!orientation.empty() && !kv::IEquals(orientation, "portrait"))
            Fail("unknown orientation '" + orientation + "'");
    }

    // table NAME [as ALIAS] file N [join FORMULA | left join FORMULA | filter join FORMULA]
    void Table(const std::string& rest) {
        TableDecl t;
        auto [name, more] = Word(rest);
        // The alias is the table's own name unless "as" follows.
        t.table = t.alias = name;
        // For "Orders as o file 2 left join F", w is first "as". The branch below then takes "o"
        // as alias and moves w to "file" and after to "2 left join F".
        auto [w, after] = Word(more);
        if (kv::IEquals(w, "as")) {
            std::tie(t.alias, more) = Word(after);
            std::tie(w, after) = Word(more);
        }
        if (!IsName(t.table) || !IsName(t.alias)) Fail("'" + name + "' is not a table name");
        if (!kv::IEquals(w, "file"))
            Fail("expected: table NAME [as ALIAS] file N [join ... | left join ...]");
        auto [n, joinPart] = Word(after);
        t.file = Number(n);
        if (!joinPart.empty()) {
            auto [j, cond] = Word(joinPart);
            // The word after "left" or "filter" is read into j, so that the test below demands
            // "join" in all three forms.
            if (kv::IEquals(j, "left")) {
                t.join = TableDecl::Join::Left;
                std::tie(j, cond) = Word(cond);
            } else if (kv::IEquals(j, "filter")) {
                t.join = TableDecl::Join::Filter;
                std::tie(j, cond) = Word(cond);
            } else {
                t.join = TableDecl::Join::Inner;
            }
            if (!kv::IEquals(j, "join") || cond.empty()) Fail("expected: join FORMULA or left join FORMULA");
            t.on = Formula(cond);
        }
        // A join needs a table before it to refer to.
        if (layout_.tables.empty() && t.join != TableDecl::Join::Cross)
            Fail("the first table cannot be joined");
        // The aliases have to differ even when case is ignored. One table may appear twice under
        // two aliases.
        for (const auto& other : layout_.tables)
            if (kv::IEquals(other.alias, t.alias)) Fail("the table " + t.alias + " is named twice");
        layout_.tables.push_back(std::move(t));
    }

    // sort FORMULA, -FORMULA, ...
    void Sort(const std::string& rest) {
        std::string remaining = rest;
        for (;;) {
            const std::string t = kv::Trim(remaining);
            // A view into t, which is made anew in each round and outlives the view's use.
            std::string_view v = t;
            SortKey k;
            // The sign is taken off before parsing, so it sets the direction and is not read as a
            // minus in the formula.
            if (!v.empty() && (v[0] == '-' || v[0] == '+')) {
                k.descending = v[0] == '-';
                v.remove_prefix(1);
            }
            std::size_t end = 0;
            try {
                k.expr = ParseFormulaPrefix(v, end);
            } catch (const FormulaError& e) {
                Fail(std::string(e.what()) + " in '" + rest + "'");
            }
            layout_.sort.push_back(std::move(k));
            // For "-{T.A}, {T.B}" the first round stops at the comma, the tail is ", {T.B}", and
            // the next round starts after that comma.
            const std::string tail = kv::Trim(v.substr(end));
            if (tail.empty()) return;
            if (tail[0] != ',') Fail("a comma is expected between sort fields");
            remaining = tail.substr(1);
        }
    }

    // field NAME = FORMULA [format PATTERN]
    void Field(const std::string& rest) {
        // The first "=" ends the name, so later ones belong to the formula: "Same = {T.A} = {T.B}"
        // declares Same as a comparison.
        const auto eq = rest.find('=');
        if (eq == std::string::npos) Fail("expected: field NAME = FORMULA [format PATTERN]");
        FieldDecl f;
        f.name = kv::Trim(std::string_view(rest).substr(0, eq));
        // PageNumber is refused in any case, so no declared field can take that name.
        if (!IsName(f.name) || kv::IEquals(f.name, "PageNumber"))
            Fail("'" + f.name + "' is not a field name");
        for (const auto& other : layout_.fields)
            if (kv::IEquals(other.name, f.name)) Fail("the field " + f.name + " is named twice");
        const std::string_view body = std::string_view(rest).substr(eq + 1);
        std::size_t end = 0;
        try {
            f.expr = ParseFormulaPrefix(body, end);
        } catch (const FormulaError& e) {
            Fail(std::string(e.what()) + " in the field " + f.name);
        }
        // The formula's parser stops at a word it does not know, which leaves "format" and its
        // pattern here. The pattern is all the rest and may hold spaces.
        const auto [word, pattern] = Word(body.substr(end));
        if (!word.empty()) {
            if (!kv::IEquals(word, "format") || pattern.empty())
                Fail("only 'format PATTERN' may follow a field's formula");
            f.format = pattern;
        }
        layout_.fields.push_back(std::move(f));
    }

    // Gives the band itself, so a second heading of the same name adds lines to it.
    Band& BandNamed(const std::string& name) {
        const std::string n = kv::ToLower(name);
        if (n == "report header") return layout_.reportHeader;
        if (n == "page header") return layout_.pageHeader;
        if (n == "detail") return layout_.detail;
        if (n == "page footer") return layout_.pageFooter;
        if (n == "report footer") return layout_.reportFooter;
        for (std::string_view kind : {"group header", "group footer"}) {
            if (n.rfind(kind, 0) != 0) continue;
            const std::string level = kv::Trim(std::string_view(n).substr(kind.size()));
            // Groups count from 1 and a missing number means the first, so "group header 2" gives
            // groupHeaders[1].
            const int k = level.empty() ? 1 : Number(level);
            if (k < 1 || k > static_cast<int>(layout_.groups.size()))
                Fail("there is no group " + std::to_string(k) + " (groups come before the bands)");
            return kind == "group header" ? layout_.groupHeaders[k - 1] : layout_.groupFooters[k - 1];
        }
        Fail("unknown band '" + name + "'");
    }

    // FLAGS|TEMPLATE; in the template [ name ] is a slot as wide as its brackets.
    BandLine BandLineOf(const std::string& raw) {
        // Only the first bar separates; later ones are printed text.
        const auto bar = raw.find('|');
        if (bar == std::string::npos) Fail("a band line starts with '|' (or flags and '|')");
        BandLine line;
        bool sub = false;
        for (char c : kv::Trim(std::string_view(raw).substr(0, bar))) {
            if (c == 'b')
                line.bold = true;
            else if (c == 's')
                sub = true;
            else
                Fail(std::string("unknown flag '") + c + "'");
        }
        const std::string_view tpl = std::string_view(raw).substr(bar + 1);
        // A subreport line has no slots or literals: all after the bar is its name.
        if (sub) {
            line.subreport = kv::Trim(tpl);
            bool known = false;
            for (const auto& s : layout_.subreports) known = known || kv::IEquals(s.name, line.subreport);
            if (!known) Fail("the subreport " + line.subreport + " is not declared");
            return line;
        }
        // Columns count from 0. "Total [ x ]" gives the literal "Total" at 0 and a centred slot at
        // 6 that is 5 wide, and col ends at 11.
        int col = 0;
        std::string literal;
        int literalCol = 0;
        // Stores the text gathered so far without its outer spaces. Leading ones move the column
        // instead: "  No" begun at 4 is kept as "No" at 6. Text of spaces alone stores nothing.
        auto flush = [&] {
            const std::string t = kv::RTrim(literal);
            const std::size_t lead = t.find_first_not_of(' ');
            if (lead != std::string::npos)
                line.literals.emplace_back(literalCol + static_cast<int>(lead), t.substr(lead));
            literal.clear();
        };
        for (std::size_t i = 0; i < tpl.size();) {
            // A doubled bracket prints one "[" and takes one column, though it is two characters
            // of the template.
            if (tpl[i] == '[' && i + 1 < tpl.size() && tpl[i + 1] == '[') {
                if (literal.empty()) literalCol = col;
                literal += '[';
                i += 2;
                ++col;
                continue;
            }
            if (tpl[i] != '[') {
                if (literal.empty()) literalCol = col;
                // The bytes that continue a UTF-8 character go with its first byte, so an accented
                // letter of two bytes still takes one column.
                const auto start = i++;
                while (i < tpl.size() && (static_cast<unsigned char>(tpl[i]) & 0xC0) == 0x80) ++i;
                literal += tpl.substr(start, i - start);
                ++col;
                continue;
            }
            flush();
            // The first "]" closes the slot, so a formula with an "in [a, b]" list belongs in a
            // declared field that the slot names.
            const auto close = tpl.find(']', i);
            if (close == std::string_view::npos) Fail("a slot without its ']'");
            const std::string_view inner = tpl.substr(i + 1, close - i - 1);
            Slot s;
            s.column = col;
            // The brackets count, so "[Qty]" is 5 columns wide.
            s.width = static_cast<int>(kv::CharCount(inner)) + 2;
            s.text = kv::Trim(inner);
            if (s.text.empty()) Fail("an empty slot");
            // The padding shows the side the text keeps away from: "[ Qty]" aligns right, "[Qty ]"
            // left, "[ Qty ]" centres. The inner text cannot be empty here, which front and back
            // rely on.
            const bool leftPad = inner.front() == ' ', rightPad = inner.back() == ' ';
            s.align = leftPad && rightPad ? Align::Center
                      : leftPad           ? Align::Right
                      : rightPad          ? Align::Left
                                          : Align::Auto;
            s.expr = Formula(s.text);
            line.slots.push_back(std::move(s));
            col += static_cast<int>(kv::CharCount(inner)) + 2;
            i = close + 1;
        }
        flush();
        // col also counts spaces at the end of the template, which print nothing. So the real
        // right edge is measured before failing: on an 80 column page, 85 characters whose last
        // five are spaces pass.
        if (col > layout_.columns && !kv::Trim(tpl).empty()) {
            int used = 0;
            for (const auto& [c, t] : line.literals)
                used = std::max(used, c + static_cast<int>(kv::CharCount(t)));
            for (const auto& s : line.slots) used = std::max(used, s.column + s.width);
            if (used > layout_.columns)
                Fail("the line is " + std::to_string(used) + " columns wide; the page has " +
                     std::to_string(layout_.columns));
        }
        return line;
    }

    std::string_view text_;
    Layout layout_;
    int lineNo_ = 0;
    int acrossLine_ = 0;
};

}  // namespace

Layout ParseLayout(std::string_view text, const std::string& name) { return LayoutReader(text, name).Read(); }

// Keeps layout and output names inside their folder. Both kinds of slash are refused on every
// platform, and ".." anywhere, so "a..b" fails too.
void CheckBareName(std::string_view name, std::string_view what) {
    const std::string n = kv::Trim(name);
    if (n.empty() || n == "." || n == ".." || n.find_first_of("/\\") != std::string::npos ||
        n.find("..") != std::string::npos || n.find('\0') != std::string::npos)
        throw Error(ErrorKind::BadFileName, "The " + std::string(what) + " name '" + std::string(name) +
                                                "' must be a bare file name.");
}

std::filesystem::path FindLayoutFile(const std::filesystem::path& folder, std::string_view name) {
    CheckBareName(name, "report file");
    const std::string n = kv::Trim(name);
    std::error_code ec;
    // The exact name wins; only without it is the folder searched for a name that differs in case.
    // Of several such files the first listed is taken, and the order of listing is not fixed.
    if (std::filesystem::is_regular_file(folder / n, ec)) return folder / n;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (kv::IEquals(it->path().filename().string(), n) && it->is_regular_file(ec)) return it->path();
    // An empty path means not found, also when the folder cannot be listed.
    return {};
}

namespace {

std::pair<std::filesystem::path, std::string> ReadLayoutFile(const std::filesystem::path& folder,
                                                             std::string_view name) {
    const auto file = FindLayoutFile(folder, name);
    if (file.empty())
        throw Error(ErrorKind::MissingLayout, "The report file " + kv::Trim(name) + " does not exist.");
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // Catches a file that could not be opened. An empty file passes as empty text, since only the
    // output stream is marked as failed then.
    if (!in) throw Error(ErrorKind::MissingLayout, "The report file " + kv::Trim(name) + " cannot be read.");
    return {file, text.str()};
}

}  // namespace

// Gives the caller a layout of its own, which it may change.
Layout LoadLayout(const std::filesystem::path& folder, std::string_view name) {
    const auto [file, text] = ReadLayoutFile(folder, name);
    return ParseLayout(text, file.filename().string());
}

std::shared_ptr<const Layout> LoadSharedLayout(const std::filesystem::path& folder, std::string_view name) {
    auto [file, text] = ReadLayoutFile(folder, name);
    // Parsed once for as long as the file's text stays the same: the file is
    // still read every time, so an edited layout prints as it now reads.
    struct Parsed {
        std::string text;
        std::shared_ptr<const Layout> layout;
    };
    // Shared by all callers in the process; the mutex guards the map only.
    static std::mutex mutex;
    static std::map<std::string, Parsed> parsed;
    const std::string key = file.string();
    {
        std::lock_guard lock(mutex);
        if (const auto it = parsed.find(key); it != parsed.end() && it->second.text == text)
            return it->second.layout;
    }
    // Parsed without the lock, so a long layout holds up no other print. Two threads may parse the
    // same text at once; the later one replaces the entry, and both results stay valid.
    auto layout = std::make_shared<const Layout>(ParseLayout(text, file.filename().string()));
    std::lock_guard lock(mutex);
    // Emptying the map bounds it to 64 layouts. Prints still using one keep it alive through their
    // shared pointer.
    if (parsed.size() >= 64) parsed.clear();
    parsed[key] = {std::move(text), layout};
    return layout;
}

}  // namespace report

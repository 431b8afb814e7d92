/*
 * Builds a paged Document from a named layout, the caller's settings and the data files they name.
 * RenderReport first turns each subreport into a flat list of lines, then does the main report.
 * For each of them Query compiles the layout's formulas into one SELECT, reads its rows into
 * memory and keeps a Plan per slot, saying which selected column, total or constant the slot
 * shows. Renderer walks the rows band by band and turns slots into texts; Pager follows the same
 * walk and breaks it into pages. Query::Run has to finish before the rows are walked, and the
 * layout has to outlive all three objects.
 */
#include "platform/report/Engine.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <numeric>
#include <optional>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/base/Decimal.h"
#include "platform/base/Text.h"
#include "platform/db/Files.h"
#include "platform/db/Recordset.h"
#include "platform/db/Schema.h"
#include "platform/report/IdleReaders.h"
#include "platform/report/NumberFormat.h"
#include "platform/report/ReportError.h"
#include "platform/report/ReportLayout.h"
#include "platform/report/RowStore.h"

namespace report {
namespace {

using rowstore::Cell;
using rowstore::Row;
using rowstore::Rows;

std::string Quote(const std::string& identifier) { return "\"" + identifier + "\""; }

// ---- values on the page ----------------------------------------------------

bool IsNumberPattern(std::string_view p) { return p.find_first_not_of("#0,.") == std::string_view::npos; }

// Blank results matter to the caller: Place puts no item on the page for an empty text, so a
// missing value leaves its cells free.
std::string FormatValue(const db::Value& v, const std::string& format) {
    if (v.IsMissing()) return {};
    if (format.empty()) {
        if (v.type() == db::Value::Type::Date) return v.ToDate().Format("dd/MM/yyyy");
        return v.ToString();
    }
    if (IsNumberPattern(format)) {
        // A text counts as a number when strtod uses it up to its end. "12.5" goes through the
        // number pattern, while "12 kg" stops at the blank and is shown as it stands, as is a
        // blank text.
        if (const auto* t = v.text()) {
            char* end = nullptr;
            const std::string trimmed = kv::Trim(*t);
            const double d = std::strtod(trimmed.c_str(), &end);
            if (trimmed.empty() || *end != '\0') return *t;
            return FormatNumber(d, format);
        }
        return FormatNumber(v.ToDouble(), format);
    }
    if (v.type() == db::Value::Type::Date) return v.ToDate().Format(format);
    // The format is taken for a date pattern from here on. A text that parses as an ISO date is
    // shown by it; any other value falls through to its plain form.
    if (const auto* t = v.text())
        if (auto d = kv::Date::ParseIso(*t)) return d->Format(format);
    return v.ToString();
}

// Plain text and numbers with a number pattern are formatted from the cell itself. Dates, numbers
// without a format and texts with one are turned into a db::Value first and follow FormatValue's
// rules.
std::string FormatCell(const Cell& c, const std::string& format) {
    if (c.IsMissing()) return {};
    if (format.empty() && c.type == Cell::Type::Text) return std::string(c.Text());
    if (c.IsNumber() && !format.empty() && IsNumberPattern(format)) return FormatNumber(c.ToDouble(), format);
    return FormatValue(c.ToValue(), format);
}

// ---- one layout's data ------------------------------------------------------

struct Plan {
    // Ratio: one total divided by another (column, count over column2, count2).
    enum class Kind { Row, Constant, Aggregate, Ratio, PageNumber } kind = Kind::Row;
    // Position in the select list and so in each row's cells. It stays -1 for a constant and for
    // the page number, which read no row.
    int column = -1;
    // True counts the rows holding a value; false adds the values up. It means something for
    // Aggregate and Ratio plans alone.
    bool count = false;
    int column2 = -1;
    bool count2 = false;
    // Renderer hands out cells that borrow this value's text, so the plan has to stay in place
    // while they are in use.
    db::Value constant;
    // A slot that names a field shows it in the field's format. A slot with a formula of its own
    // has an empty format.
    std::string format;
};

// Reads the data of one layout and tells what each slot shows. It is also the Resolver handed to
// Compile, so a formula that names a field leads back into Name, which compiles that field in
// turn. Run it once per object: tables, columns and plans are appended and not cleared first.
class Query : public Resolver {
public:
    // Layout, settings and formulas are kept by reference, so the caller's objects must live as
    // long as the query.
    Query(const Layout& layout, const ReportSettings& settings,
          const std::map<std::string, std::string>& formulas)
        : layout_(layout), settings_(settings), formulas_(formulas) {}

    // The order of the steps counts. Attach comes first because Field resolves names against the
    // columns it finds, and because constants are evaluated over its connection while the slots
    // are planned.
    void Run() {
        if (layout_.tables.empty())
            Fail(ErrorKind::BadLayout, "The report file " + layout_.name + " reads no table.");
        Attach();
        // Every field must compile; only those shown, totalled or grouped on are selected.
        fieldPlans_.resize(layout_.fields.size());
        for (const auto& f : layout_.fields) CheckField(*f.expr, "the field " + f.name);
        groupColumns_.clear();
        // The position in this list is the group's level, outermost first. Renderer uses the same
        // index for the group's header and footer bands.
        for (const auto& g : layout_.groups) groupColumns_.push_back(AddColumn(CompileOrFail(*g, "a group")));
        PlanSlots(layout_.reportHeader);
        PlanSlots(layout_.pageHeader);
        PlanSlots(layout_.detail);
        PlanSlots(layout_.pageFooter);
        PlanSlots(layout_.reportFooter);
        for (const auto& b : layout_.groupHeaders) PlanSlots(b);
        for (const auto& b : layout_.groupFooters) PlanSlots(b);
        // Last, because the plans decide what is selected: a column added after this would have no
        // cell in the rows.
        Select();
    }

    const Rows& rows() const { return rows_; }

    // The rows are read: the connection waits for the next print over these files.
    void KeepConnection() {
        // Without an identity for each file Attach leaves ids_ empty, and the connection is then
        // simply dropped with the query.
        if (ids_.empty() || !cn_.IsOpen()) return;
        IdleReaders::Get().Give({files_, ids_, cn_, std::move(schemaVersions_), std::move(columnCache_)});
        // The idle pool got its own copy of the handle. After this the query has its rows and
        // plans, but can read nothing more from the files.
        cn_ = db::Connection();
    }
    const std::vector<int>& groupColumns() const { return groupColumns_; }
    // Slots are found by address, so this takes a slot of the very layout the query was made with.
    // A copy of a slot makes at() throw.
    const Plan& SlotPlan(const Slot& s) const { return plans_[slotPlans_.at(&s)]; }

    // Sql names of a formula.
    Sql Field(const std::string& table, const std::string& field) override {
        // The first table with a matching alias settles the search: a field missing there is an
        // error, even if another table has one of that name. The SQL gets the spelling of the
        // alias and of the file's column, not that of the formula.
        for (const auto& t : tables_) {
            if (!kv::IEquals(t.alias, table)) continue;
            for (const auto& c : t.columns.names)
                if (kv::IEquals(c, field)) return Sql{Quote(t.alias) + "." + Quote(c), {}};
            throw FormulaError("the table " + t.alias + " has no field " + field, 0);
        }
        throw FormulaError("the report reads no table " + table, 0);
    }

    Sql Name(const std::string& name) override {
        for (std::size_t i = 0; i < layout_.fields.size(); ++i) {
            if (!kv::IEquals(layout_.fields[i].name, name)) continue;
            // Totals are worked out by Renderer over the rows of a band, after the selection is
            // done, so they have no SQL that could stand inside another formula.
            if (IsAggregate(*layout_.fields[i].expr))
                throw FormulaError("the total " + name + " cannot be part of another formula", 0);
            // resolving_ holds the fields being compiled further up the call stack. With x = y + 1
            // and y = x + 1, compiling x enters y, then x, then meets y again and stops here
            // instead of recursing without end.
            if (resolving_.count(i)) throw FormulaError("the field " + name + " refers to itself", 0);
            resolving_.insert(i);
            Sql s = Compile(*layout_.fields[i].expr, *this);
            resolving_.erase(i);
            // The parentheses keep the field's formula whole: a field a + b used as total * 2 must
            // become (a + b) * 2, not a + b * 2.
            return Sql{"(" + s.text + ")", s.params};
        }
        throw FormulaError("unknown name " + name, 0);
    }

    Sql Formula(const std::string& name) override {
        static const std::string unset;
        // NamedValues stores its names in upper case, so the lookup has to do the same.
        const auto it = formulas_.find(kv::ToUpper(name));
        const std::string& value = it == formulas_.end() ? unset : it->second;
        // The value travels as a bound parameter and not as SQL text, so quotes or operators in it
        // have no effect on the statement. A name that was not set is no error and binds an empty
        // string.
        return Sql{"?", {db::Value(value)}};
    }

private:
    // A table of the layout as found in its file: the schema is "main" for the first file and
    // "f1", "f2" and so on for the others.
    struct Table {
        std::string alias, table, schema;
        TableColumns columns;
    };

    [[noreturn]] static void Fail(ErrorKind kind, const std::string& why) { throw Error(kind, why); }

    // For formulas written in the layout, whose errors are reported as BadLayout. Those that come
    // with the settings go through CompileText and are reported as BadFormula.
    Sql CompileOrFail(const Node& n, const std::string& where) {
        try {
            return Compile(n, *this);
        } catch (const FormulaError& e) {
            Fail(ErrorKind::BadLayout,
                 "The report file " + layout_.name + " cannot be read: " + e.what() + " in " + where + ".");
        }
    }

    static Sql CompileText(Resolver& r, const std::string& text, const std::string& what,
                           std::size_t* end = nullptr) {
        try {
            NodePtr n;
            if (end) {
                n = ParseFormulaPrefix(text, *end);
            } else {
                n = ParseFormula(text);
            }
            return Compile(*n, r);
        } catch (const FormulaError& e) {
            throw Error(ErrorKind::BadFormula, "Error in " + what + " '" + text + "': " + e.what() + ".");
        }
    }

    // Leaves cn_ open over all the data files and tables_ filled, one entry per table of the
    // layout and in the same order. Any file or table that cannot be used ends the report here,
    // before a formula is compiled.
    void Attach() {
        // The distinct files in the order the tables name them: the first is
        // opened, the others attached as f1, f2 ...
        std::vector<std::filesystem::path> given;
        // Runs parallel to the layout's tables, whereas files_ and given hold each file once.
        std::vector<std::string> schemaOfTable;
        for (const auto& t : layout_.tables) {
            const auto it = settings_.DataFiles.find(t.file);
            if (it == settings_.DataFiles.end() || kv::Trim(it->second).empty())
                Fail(ErrorKind::DataFile, "The report " + layout_.name + " has no data file " +
                                              std::to_string(t.file) + " for the table " + t.table + ".");
            const std::filesystem::path path = kv::Trim(it->second);
            std::error_code ec;
            if (!db::DatabaseExists(path))
                Fail(ErrorKind::DataFile, "The data file " + path.string() + " of the report " +
                                              layout_.name + " does not exist.");
            // Files are compared by canonical path, so two spellings of one path, such as
            // data/a.db and data/x/../a.db, lead to a single attached file.
            const std::string key = std::filesystem::weakly_canonical(path, ec).string();
            auto found = std::find(files_.begin(), files_.end(), key);
            if (found == files_.end()) {
                files_.push_back(key);
                given.push_back(path);
                found = files_.end() - 1;
            }
            const auto index = found - files_.begin();
            // For tables in the files A, B, A this gives main, f1, main. The numbers must match
            // those used by the ATTACH below.
            schemaOfTable.push_back(index == 0 ? std::string("main") : "f" + std::to_string(index));
        }
        for (const auto& f : files_)
            if (const auto id = IdentityOf(f)) ids_.push_back(*id);
        // One file without an identity is enough: the whole set is then neither looked up among
        // the idle connections nor handed to them later.
        if (ids_.size() != files_.size()) ids_.clear();  // never kept
        // A connection that KeepConnection gave back already has its files attached and query_only
        // set, so taking one skips all of the other branch.
        if (auto idle = ids_.empty() ? std::nullopt : IdleReaders::Get().Take(files_, ids_)) {
            cn_ = idle->cn;
            schemaVersions_ = std::move(idle->schemaVersions);
            columnCache_ = std::move(idle->columns);
        } else {
            // The first file has to be open before the others can be attached to its connection.
            for (std::size_t i = 0; i < given.size(); ++i) {
                try {
                    if (i == 0)
                        cn_.Open(given[i]);
                    else
                        cn_.Execute("ATTACH DATABASE ? AS f" + std::to_string(i), {given[i].string()});
                } catch (const db::Error& e) {
                    Fail(ErrorKind::DataFile,
                         "The data file " + given[i].string() + " cannot be read: " + e.description());
                }
            }
            // Whatever a formula says, a report only reads.
            cn_.Execute("PRAGMA query_only = ON");
        }
        // Columns read before are still the files' while no schema changed.
        std::vector<std::int64_t> versions;
        for (std::size_t i = 0; i < files_.size(); ++i)
            versions.push_back(
                db::QueryValue(cn_, "PRAGMA " +
                                        Quote(i == 0 ? std::string("main") : "f" + std::to_string(i)) +
                                        ".schema_version")
                    .ToLong());
        // The versions are compared as a whole, so a change in one file drops the known columns of
        // all of them. On a newly opened connection both the versions and the cache are still
        // empty, and the clearing changes nothing.
        if (versions != schemaVersions_) columnCache_.clear();
        schemaVersions_ = std::move(versions);
        for (std::size_t i = 0; i < layout_.tables.size(); ++i) {
            const auto& t = layout_.tables[i];
            Table table{t.alias, t.table, schemaOfTable[i], {}};
            // The schema is part of the key, as in f1.ORDERS, because two files may hold tables of
            // the same name.
            const std::string key = table.schema + "." + kv::ToUpper(t.table);
            if (const auto known = columnCache_.find(key); known != columnCache_.end()) {
                table.columns = known->second;
            } else {
                for (db::ColumnInfo& c : db::TableColumns(cn_, t.table, table.schema)) {
                    table.columns.names.push_back(std::move(c.name));
                    table.columns.types.push_back(std::move(c.type));
                }
                // A table without columns is not remembered; it is taken as missing and reported
                // just below.
                if (!table.columns.names.empty()) columnCache_[key] = table.columns;
            }
            if (table.columns.names.empty()) {
                const auto slot = settings_.DataFiles.find(t.file);
                Fail(ErrorKind::DataFile,
                     "The data file " + kv::Trim(slot->second) + " holds no table " + t.table + ".");
            }
            // Select reads tables_[i] together with layout_.tables[i], so each table has to be
            // added, and in this order.
            tables_.push_back(std::move(table));
        }
    }

    // A value several slots, totals or groups read is selected once.
    int AddColumn(Sql s) {
        // A group that names a field gets its formula in the parentheses Name adds, while the
        // field's own plan has it bare. Stripping them lets both share one column.
        StripOuterParens(s.text);
        // The parameters are compared too, because two different named formulas have the same text
        // "?" and differ in the bound value alone.
        for (std::size_t i = 0; i < columns_.size(); ++i)
            if (columns_[i].text == s.text && columns_[i].params == s.params) return static_cast<int>(i);
        columns_.push_back(std::move(s));
        return static_cast<int>(columns_.size()) - 1;
    }

    // "(a * b)" is "a * b"; "(a) + (b)" stays as it is.
    static void StripOuterParens(std::string& text) {
        while (text.size() >= 2 && text.front() == '(' && text.back() == ')') {
            int depth = 0;
            char quote = 0;
            bool closesEarly = false;
            // The last character is left out of the scan. If the depth is back at zero before it,
            // the first parenthesis closes early: in "(a) + (b)" that happens at the third
            // character, so nothing is stripped. "((a))" never gets there and loses both pairs,
            // one per round.
            for (std::size_t i = 0; i + 1 < text.size() && !closesEarly; ++i) {
                const char c = text[i];
                if (quote) {
                    // A doubled quote inside a literal, as in 'it''s', closes it and opens it
                    // again at once, so parentheses within literals and names stay out of the
                    // count.
                    if (c == quote) quote = 0;
                    continue;
                }
                if (c == '"' || c == '\'') {
                    quote = c;
                    continue;
                }
                depth += c == '(' ? 1 : c == ')' ? -1 : 0;
                closesEarly = depth == 0;
            }
            // A quote still open here means that the closing parenthesis at the end belongs to a
            // literal.
            if (closesEarly || quote) return;
            text = text.substr(1, text.size() - 2);
        }
    }

    // The order of the tests decides. PageNumber comes before the field names, so it wins over a
    // field called the same. Whatever is neither a name, a total, a ratio nor a constant becomes a
    // column read from the band's row.
    Plan PlanOf(const Node& n, const std::string& format, const std::string& where) {
        Plan p;
        p.format = format;
        if (n.kind == Node::Kind::Name && kv::IEquals(n.name, "PageNumber")) {
            p.kind = Plan::Kind::PageNumber;
        } else if (n.kind == Node::Kind::Name && FieldIndex(n.name) >= 0) {
            // This replaces the whole plan, so the field's format takes the place of the one
            // passed in.
            p = fieldPlan(FieldIndex(n.name));
        } else if (IsAggregate(n)) {
            p.kind = Plan::Kind::Aggregate;
            p.count = n.name == "count";
            p.column = AddColumn(CompileOrFail(*n.args[0], where));
        } else if (const auto ratio = RatioOf(n)) {
            // The two totals are selected as separate columns and divided by Renderer, so each
            // band divides the totals of its own rows: a group footer shows the group's ratio and
            // the report footer that of the whole report.
            p.kind = Plan::Kind::Ratio;
            p.count = ratio->first->name == "count";
            p.column = AddColumn(CompileOrFail(*ratio->first->args[0], where));
            p.count2 = ratio->second->name == "count";
            p.column2 = AddColumn(CompileOrFail(*ratio->second->args[0], where));
        } else if (IsConstant(n)) {
            p.kind = Plan::Kind::Constant;
            // Worked out by the database once, at planning time. It takes no column and needs no
            // row, so it shows even in a report without data.
            p.constant = Evaluate(CompileOrFail(n, where));
        } else {
            p.column = AddColumn(CompileOrFail(n, where));
        }
        return p;
    }

    // What PlanOf would compile, without selecting it.
    void CheckField(const Node& n, const std::string& where) {
        // A field that merely names another needs no check of its own, since the loop in Run comes
        // to the named field as well.
        if (n.kind == Node::Kind::Name && (kv::IEquals(n.name, "PageNumber") || FieldIndex(n.name) >= 0))
            return;
        if (const auto ratio = RatioOf(n)) {
            CompileOrFail(*ratio->first->args[0], where);
            CompileOrFail(*ratio->second->args[0], where);
            return;
        }
        CompileOrFail(IsAggregate(n) ? *n.args[0] : n, where);
    }

    // The total a side of a division stands for: a sum or count, written out
    // or named by a field of the layout.
    const Node* TotalOf(const Node& n) const {
        if (IsAggregate(n)) return &n;
        if (n.kind != Node::Kind::Name) return nullptr;
        const int i = FieldIndex(n.name);
        // One step is followed and no more: a field that names another field, which in turn is the
        // total, is not taken for a total here.
        return i >= 0 && IsAggregate(*layout_.fields[i].expr) ? layout_.fields[i].expr.get() : nullptr;
    }

    // "sum(a) / sum(b)": the two totals of a division of one total by another.
    std::optional<std::pair<const Node*, const Node*>> RatioOf(const Node& n) const {
        if (n.kind != Node::Kind::Binary || n.op != "/" || n.args.size() != 2) return std::nullopt;
        const Node* top = TotalOf(*n.args[0]);
        const Node* bottom = TotalOf(*n.args[1]);
        if (!top || !bottom) return std::nullopt;
        return std::make_pair(top, bottom);
    }

    int FieldIndex(const std::string& name) const {
        for (std::size_t i = 0; i < layout_.fields.size(); ++i)
            if (kv::IEquals(layout_.fields[i].name, name)) return static_cast<int>(i);
        // The callers test for a negative result, so this must not become 0, which is the first
        // field.
        return -1;
    }

    // Plans a field on first use and keeps the result, so slots showing the same field share its
    // column and a field that is not used adds none. The reference stays good because fieldPlans_
    // is not resized after the start of Run.
    const Plan& fieldPlan(std::size_t i) {
        auto& slot = fieldPlans_[i];
        if (!slot) {
            const auto& f = layout_.fields[i];
            slot = PlanOf(*f.expr, f.format, "the field " + f.name);
        }
        return *slot;
    }

    void PlanSlots(const Band& band) {
        for (const auto& line : band.lines)
            for (const auto& s : line.slots) {
                // The index is stored and not a pointer to the plan, as plans_ moves its elements
                // when it grows.
                slotPlans_[&s] = plans_.size();
                plans_.push_back(PlanOf(*s.expr, "", "the slot [" + s.text + "]"));
            }
    }

    db::Value Evaluate(const Sql& s) {
        try {
            db::Recordset rs;
            // There is no FROM, so the statement yields exactly one row, and its one value can be
            // read without a test for the end.
            rs.Open(cn_, "SELECT " + s.text, s.params);
            return rs.Get(0);
        } catch (const db::Error& e) {
            FailToRead(e);
        }
    }

    // The storage engine's own limits on nesting are the formulas' fault, not the data's.
    [[noreturn]] void FailToRead(const db::Error& e) const {
        // The error is told apart by the wording of SQLite's message. Any other wording is
        // reported as trouble with the data file.
        const std::string& why = e.description();
        if (why.find("parser stack overflow") != std::string::npos ||
            why.find("Expression tree is too large") != std::string::npos)
            Fail(ErrorKind::BadFormula,
                 "The formulas of the report " + layout_.name + " nest too deeply to be run: " + why);
        Fail(ErrorKind::DataFile, "The report " + layout_.name + " cannot read its data: " + why);
    }

    // Puts the statement together from compiled pieces. Parameters are matched to the question
    // marks by position, so text and parameters have to be appended together and in the order they
    // stand in the statement.
    void Select() {
        Sql sql{"SELECT ", {}};
        // A layout showing nothing but fixed texts and constants selects no column, yet its rows
        // must still be read: their number decides how often the detail band is printed.
        if (columns_.empty()) sql += "1";
        for (std::size_t i = 0; i < columns_.size(); ++i) {
            if (i) sql += ", ";
            sql += columns_[i];
        }
        sql += " FROM ";
        // Filter tables stay out of the rows: the conditions look into them.
        Sql filters{"", {}};
        // listed counts the tables that go into the rows; filter tables do not raise it. For A, a
        // filter table B and then C, the FROM reads A JOIN C, and B goes into the filters.
        for (std::size_t i = 0, listed = 0; i < layout_.tables.size(); ++i) {
            const auto& decl = layout_.tables[i];
            const auto& t = tables_[i];
            Sql& to = decl.join == TableDecl::Join::Filter ? filters : sql;
            if (decl.join == TableDecl::Join::Filter)
                to += " LEFT JOIN ";
            else if (listed++ > 0)
                to += decl.join == TableDecl::Join::Left ? " LEFT JOIN " : " JOIN ";
            to += Quote(t.schema) + "." + Quote(t.table) + " AS " + Quote(t.alias);
            // Every table a JOIN: the server binds a JOIN tighter than a comma,
            // so a later ON could not name a table listed before the comma.
            if (!decl.on && (listed > 1 || decl.join == TableDecl::Join::Filter)) to += " ON 1 = 1";
            if (decl.on) {
                to += " ON ";
                to += CompileOrFail(*decl.on, "the join of " + t.alias);
            }
        }
        std::vector<Sql> conditions;
        if (layout_.where) conditions.push_back(CompileOrFail(*layout_.where, "the layout's where"));
        // The selection formula narrows the layout's own condition and does not replace it: both
        // have to hold.
        if (!kv::Trim(settings_.SelectionFormula).empty())
            conditions.push_back(CompileText(*this, settings_.SelectionFormula, "the selection formula"));
        if (!filters.text.empty()) {
            // One row of the filter tables (or the row of nothing, when they
            // have none) meeting every condition keeps the row, once.
            Sql exists{"EXISTS (SELECT 1 FROM (SELECT 1 AS kv_one) AS kv_one", {}};
            exists += filters;
            // All conditions move inside, including those about the tables outside, since a
            // subquery can name the tables around it. With three matching filter rows a join would
            // print the row three times; EXISTS lets it through once.
            for (std::size_t i = 0; i < conditions.size(); ++i) {
                exists += i ? " AND " : " WHERE ";
                exists += conditions[i];
            }
            exists += ")";
            // The subquery now holds the earlier conditions and takes their place as the one
            // condition of the outer statement.
            conditions = {std::move(exists)};
        }
        for (std::size_t i = 0; i < conditions.size(); ++i) {
            sql += i ? " AND " : " WHERE ";
            sql += conditions[i];
        }
        std::vector<Sql> order;
        bool sortGiven = false;
        for (const auto& [slot, text] : settings_.SortFields) {
            std::string t = kv::Trim(text);
            if (t.empty()) continue;
            // A single sort field that is not blank sets aside the whole sort of the layout; the
            // two are not combined.
            sortGiven = true;
            // A leading minus gives the direction and is not part of the formula: "-o.total" sorts
            // by o.total, largest first.
            const bool descending = t[0] == '-';
            if (t[0] == '-' || t[0] == '+') t.erase(0, 1);
            Sql s = CompileText(*this, t, "the sort field " + std::to_string(slot));
            if (descending) s += " DESC";
            order.push_back(std::move(s));
        }
        if (!sortGiven)
            for (const auto& k : layout_.sort) {
                Sql s = CompileOrFail(*k.expr, "the sort");
                if (k.descending) s += " DESC";
                order.push_back(std::move(s));
            }
        // Groups on whole-number fields are put together here, keeping the
        // sort's order within each: the selection then comes sorted by the
        // sort alone, often partly in an index's order, instead of whole
        // through a sorter holding every value of every row. Any other group
        // is sorted by the selection, first.
        if (!order.empty() && !groupColumns_.empty() && GroupsOnWholeNumbers() &&
            Read(WithOrder(sql, {}, order), true))
            return;
        // ORDER BY counts columns from 1, so group column 0 is written as 1. This way is also
        // taken when the read above returned false, and it then reads everything again.
        std::vector<Sql> groups;
        for (int c : groupColumns_) groups.push_back(Sql{std::to_string(c + 1), {}});
        Read(WithOrder(sql, groups, order), false);
    }

    // The groups go before the sort keys, so the sort applies within a group. With neither, the
    // statement is returned as it came.
    static Sql WithOrder(Sql sql, const std::vector<Sql>& groups, const std::vector<Sql>& order) {
        std::size_t i = 0;
        for (const auto* keys : {&groups, &order})
            for (const auto& k : *keys) {
                sql += i++ ? ", " : " ORDER BY ";
                sql += k;
            }
        return sql;
    }

    // Every group is a table's field declared as a whole number.
    bool GroupsOnWholeNumbers() const {
        for (const auto& g : layout_.groups) {
            // A group written as a formula, or naming a field of the layout, is left to the
            // selection.
            if (g->kind != Node::Kind::Field) return false;
            // SQLite takes a declared type with INT in it, such as BIGINT, for a whole-number
            // column, but still stores a text there if it cannot be converted. That is why Read
            // looks at the values again.
            bool whole = false;
            for (const auto& t : tables_) {
                if (!kv::IEquals(t.alias, g->table)) continue;
                for (std::size_t i = 0; i < t.columns.names.size(); ++i)
                    if (kv::IEquals(t.columns.names[i], g->name))
                        whole = kv::ToUpper(t.columns.types[i]).find("INT") != std::string::npos;
                // The first table with the alias decides, as it does in Field.
                break;
            }
            if (!whole) return false;
        }
        return true;
    }

    // False, with nothing kept, when the groups are to be put together here
    // and a group's value is not a number after all.
    bool Read(const Sql& sql, bool groupHere) {
        try {
            db::Recordset rs;
            rs.Open(cn_, sql.text, sql.params);
            const int n = rs.FieldCount();
            // The rows start from nothing on each read, as Select may call this a second time with
            // another order.
            rows_ = Rows();
            rows_.SetWidth(static_cast<std::size_t>(n));
            for (; !rs.Eof(); rs.MoveNext()) {
                rows_.AddRow();
                for (int i = 0; i < n; ++i) rows_.Add(rs.View(i));
            }
        } catch (const db::Error& e) {
            FailToRead(e);
        }
        // The statement already sorted by the groups, so the rows are in their final order.
        if (!groupHere) return true;
        for (std::size_t r = 0; r < rows_.size(); ++r)
            for (int c : groupColumns_)
                if (!rows_[r][c].IsMissing() && !rows_[r][c].IsNumber()) {
                    // Select then reads again with the groups in the ORDER BY; rows kept from this
                    // try would be in the wrong order.
                    rows_ = Rows();
                    return false;
                }
        // As the selection orders them: nulls first, then by value.
        const auto less = [&](std::uint32_t a, std::uint32_t b) {
            for (int c : groupColumns_)
                if (const int k = CompareNumbers(rows_[a][c], rows_[b][c])) return k < 0;
            return false;
        };
        // Row numbers are sorted in place of the rows, which are moved once at the end.
        std::vector<std::uint32_t> order(rows_.size());
        std::iota(order.begin(), order.end(), 0u);
        if (!std::is_sorted(order.begin(), order.end(), less)) {
            // The sort has to be stable to keep the selection's order within a group. Rows (2, a),
            // (1, b), (2, c) become (1, b), (2, a), (2, c), with a still before c.
            std::stable_sort(order.begin(), order.end(), less);
            rows_.Reorder(std::move(order));
        }
        return true;
    }

    // Gives a negative, zero or positive result. With one side missing the flags are subtracted:
    // for a missing a it is 0 - 1 = -1, which puts it first, and two missing values are equal and
    // form one group.
    static int CompareNumbers(const Cell& a, const Cell& b) {
        if (a.IsMissing() || b.IsMissing())
            return static_cast<int>(b.IsMissing()) - static_cast<int>(a.IsMissing());
        // Whole numbers are compared and not subtracted, since the difference of two large ones
        // can overflow.
        if (a.type == Cell::Type::Integer && b.type == Cell::Type::Integer)
            return (a.integer > b.integer) - (a.integer < b.integer);
        // Wide enough to hold any whole number exactly.
        const long double x = a.type == Cell::Type::Integer ? static_cast<long double>(a.integer) : a.number;
        const long double y = b.type == Cell::Type::Integer ? static_cast<long double>(b.integer) : b.number;
        return (x > y) - (x < y);
    }

    const Layout& layout_;
    const ReportSettings& settings_;
    const std::map<std::string, std::string>& formulas_;
    db::Connection cn_;
    // Canonical paths, each file once; the index is the number in the schema name, with 0 for
    // main.
    std::vector<std::string> files_;
    // Either one identity per entry of files_, in the same order, or empty when the connection is
    // not to be reused.
    std::vector<FileIdentity> ids_;
    std::vector<std::int64_t> schemaVersions_;
    std::map<std::string, TableColumns> columnCache_;
    std::vector<Table> tables_;
    // The select list. An index here is the column number used by the plans, the groups and the
    // rows.
    std::vector<Sql> columns_;
    // One entry per field of the layout, empty until the field is first shown.
    std::vector<std::optional<Plan>> fieldPlans_;
    std::set<std::size_t> resolving_;
    std::vector<Plan> plans_;
    // The keys are addresses inside layout_, so the layout must neither move nor be copied while
    // the query is in use.
    std::unordered_map<const Slot*, std::size_t> slotPlans_;
    std::vector<int> groupColumns_;
    Rows rows_;
};

// ---- pages --------------------------------------------------------------------

struct Line {
    std::vector<Item> items;  // line numbers are set when placed
};

// Whose values a band shows and over which rows its totals run.
struct Scope {
    // Empty when the report has no rows; plans that read a row then show nothing.
    std::optional<std::size_t> row;
    // The range leaves out its end: from 3 to 5 covers rows 3 and 4, and equal values cover none.
    std::size_t from = 0, to = 0;
};

// Turns bands into texts from the rows of a finished query. It keeps no position of its own: the
// page number and the line come in with each call, so the same object serves the flowing subreport
// and the paged report.
class Renderer {
public:
    Renderer(const Layout& layout, const Query& query, const std::vector<std::vector<Line>>& subreports)
        : layout_(layout), q_(query), subs_(subreports) {}

    // One line comes out for each line of the band, except that a subreport line is replaced by
    // all the lines of that subreport. The result can therefore be longer or shorter than the
    // band.
    std::vector<Line> RenderBand(const Band& band, const Scope& scope, int page) const {
        std::vector<Line> out;
        out.reserve(band.lines.size());
        for (const auto& bl : band.lines) {
            if (!bl.subreport.empty()) {
                const auto& sub = subs_.at(SubreportIndex(bl.subreport));
                // The lines are copied, because a band that is printed again, for instance once
                // per group, needs them again.
                out.insert(out.end(), sub.begin(), sub.end());
                continue;
            }
            Line line;
            line.items.reserve(bl.literals.size() + bl.slots.size());
            RenderLine(bl, scope, page, 0, line.items);
            out.push_back(std::move(line));
        }
        return out;
    }

    // A line of a band without subreports, its items put at line y of to.
    void RenderLine(const BandLine& bl, const Scope& scope, int page, int y, std::vector<Item>& to) const {
        for (const auto& [col, text] : bl.literals) to.push_back(Item{y, col, text, bl.bold});
        for (const auto& s : bl.slots) {
            const Plan& p = q_.SlotPlan(s);
            Place(to, y, s, Value(p, scope, page), p.format, bl.bold);
        }
    }

    std::size_t SubreportIndex(const std::string& name) const {
        for (std::size_t i = 0; i < layout_.subreports.size(); ++i)
            if (kv::IEquals(layout_.subreports[i].name, name)) return i;
        return 0;
    }

    // The whole report as lines, without pages: a subreport's output.
    std::vector<Line> Flow() const {
        std::vector<Line> out;
        // Page 0 means that there are no pages, and a page number then shows nothing. Page header
        // and footer do not occur, since Walk does not emit them.
        Walk([&](const Band& band, const Scope& scope) {
            auto lines = RenderBand(band, scope, 0);
            out.insert(out.end(), lines.begin(), lines.end());
        });
        return out;
    }

    // Calls emit for every band in order: report header, groups and details, report footer.
    template <typename Emit>
    void Walk(Emit emit) const {
        const auto& rows = q_.rows();
        const auto& keys = q_.groupColumns();
        const std::size_t n = rows.size(), levels = keys.size();
        auto last = [&]() -> std::optional<std::size_t> {
            return n ? std::optional<std::size_t>(n - 1) : std::nullopt;
        };
        // The header shows the first row's values, but its totals already run over the whole
        // report, which is possible because all rows are in memory.
        emit(layout_.reportHeader, Scope{n ? std::optional<std::size_t>(0) : std::nullopt, 0, n});
        std::vector<std::size_t> groupStart(levels, 0);
        for (std::size_t r = 0; r < n; ++r) {
            // The first row opens every group. For later rows, levels means that no group changed.
            std::size_t changed = r == 0 ? 0 : levels;
            // Looks for the outermost key that changed; all levels inside it are closed and opened
            // again. With keys (A, 1), (A, 2), (B, 2) the second row changes level 1 alone. The
            // third changes level 0, so level 1 starts anew too, although its key is still 2.
            for (std::size_t lv = 0; r > 0 && lv < levels; ++lv)
                if (!SameKey(rows[r - 1][keys[lv]], rows[r][keys[lv]])) {
                    changed = lv;
                    break;
                }
            // Footers run from the innermost level outwards. The loop tests lv and then lowers it,
            // so it goes from levels - 1 down to changed and does nothing when no group changed. A
            // footer shows the last row of its group, r - 1.
            for (std::size_t lv = levels; r > 0 && lv-- > changed;)
                emit(layout_.groupFooters[lv], Scope{r - 1, groupStart[lv], r});
            for (std::size_t lv = changed; lv < levels; ++lv) {
                groupStart[lv] = r;
                // The end of the group is sought ahead of time, so that a header can show totals
                // over rows that are still to be printed.
                std::size_t end = r + 1;
                while (end < n && SameGroup(rows[r], rows[end], keys, lv)) ++end;
                emit(layout_.groupHeaders[lv], Scope{r, r, end});
            }
            // The range starts at row 0 and not at the group's start, so a total in a detail line
            // is a running total over the report. Pager also reads the end, r + 1, as the number
            // of rows printed.
            emit(layout_.detail, Scope{r, 0, r + 1});
        }
        // Closes the groups still open after the last row. Without rows no group was opened, and n
        // - 1 would wrap round to a huge number.
        for (std::size_t lv = levels; n > 0 && lv-- > 0;)
            emit(layout_.groupFooters[lv], Scope{n - 1, groupStart[lv], n});
        emit(layout_.reportFooter, Scope{last(), 0, n});
    }

private:
    static bool SameKey(const Cell& a, const Cell& b) {
        if (a.type == Cell::Type::Text && b.type == Cell::Type::Text) return kv::IEquals(a.Text(), b.Text());
        return a == b;
    }

    static bool SameGroup(Row a, Row b, const std::vector<int>& keys, std::size_t level) {
        // The outer keys have to match as well: (A, 2) and (B, 2) share the inner key but belong
        // to different groups.
        for (std::size_t lv = 0; lv <= level; ++lv)
            if (!SameKey(a[keys[lv]], b[keys[lv]])) return false;
        return true;
    }

    // A constant's text is borrowed from its plan.
    Cell Value(const Plan& p, const Scope& scope, int page) const {
        // Nothing is carried over from one call to the next: each total goes through the rows of
        // its scope again.
        const auto& rows = q_.rows();
        Cell c;
        switch (p.kind) {
            case Plan::Kind::PageNumber:
                if (page > 0) {
                    c.type = Cell::Type::Integer;
                    c.integer = page;
                }
                return c;
            case Plan::Kind::Constant:
                return Cell::Of(p.constant);
            case Plan::Kind::Row:
                return scope.row ? rows[*scope.row][p.column] : c;
            case Plan::Kind::Ratio: {
                // Nothing to divide by shows nothing.
                const double bottom = Total(p.column2, p.count2, scope);
                // This also covers a scope without rows, such as a page header before the first
                // detail.
                if (bottom == 0) return c;
                c.type = Cell::Type::Double;
                c.number = Total(p.column, p.count, scope) / bottom;
                return c;
            }
            case Plan::Kind::Aggregate:
                break;
        }
        if (p.count) {
            // A count is handed on as a whole number, so without a format it is shown as one and
            // not as a fraction.
            c.type = Cell::Type::Integer;
            c.integer = static_cast<long long>(Total(p.column, true, scope));
            return c;
        }
        c.type = Cell::Type::Double;
        c.number = Total(p.column, false, scope);
        return c;
    }

    // A column's sum, or the count of its rows that hold a value, over the scope.
    double Total(int column, bool count, const Scope& scope) const {
        const auto& rows = q_.rows();
        if (count) {
            long long n = 0;
            // The comparison counts as 1 or 0, so rows whose cell is missing are passed over.
            for (std::size_t r = scope.from; r < scope.to; ++r) n += !rows[r][column].IsMissing();
            return static_cast<double>(n);
        }
        double sum = 0;
        for (std::size_t r = scope.from; r < scope.to; ++r) sum += rows[r][column].ToDouble();
        return sum;
    }

    static void Place(std::vector<Item>& to, int y, const Slot& s, const Cell& v, const std::string& format,
                      bool bold) {
        std::string text = FormatCell(v, format);
        const auto width = static_cast<std::size_t>(s.width);
        const bool number = v.IsNumber();
        // A number that is too wide becomes a row of #, because cutting it would show another
        // value: 12345 in four cells would read 1234. Texts are cut at the width.
        if (kv::CharCount(text) > width)
            text = number ? std::string(width, '#') : std::string(kv::LeftChars(text, width));
        if (text.empty()) return;
        // Not negative after the cut above. With a width of 10 and a text of 4, room is 6: right
        // alignment moves the text by 6, centring by 3.
        const int room = s.width - static_cast<int>(kv::CharCount(text));
        Align a = s.align == Align::Auto ? (number ? Align::Right : Align::Left) : s.align;
        const int pad = a == Align::Right ? room : a == Align::Center ? room / 2 : 0;
        to.push_back(Item{y, s.column + pad, std::move(text), bold});
    }

    const Layout& layout_;
    const Query& q_;
    const std::vector<std::vector<Line>>& subs_;
};

// Lays the bands out on pages: the report header, then the page header, on
// the first page; the page header on every further one; the page footer at
// the foot of every page. A band is kept on one page when it fits on one.
class Pager {
public:
    Pager(const Layout& layout, const Renderer& renderer, const Query& query, Document& doc)
        : layout_(layout), r_(renderer), q_(query), doc_(doc) {}

    // Runs the walk once and places each band as it comes. The footers of finished pages are
    // written by NextPage, so the last page gets its own after the walk.
    void Run() {
        doc_.pages.emplace_back();
        bool first = true;
        r_.Walk([&](const Band& band, const Scope& scope) {
            if (layout_.across > 1) {
                if (&band == &layout_.detail) {
                    // With several details side by side, a detail just waits here until its row is
                    // full.
                    row_.push_back(scope);
                    if (static_cast<int>(row_.size()) == layout_.across) PlaceRow();
                    return;
                }
                // Any other band first prints a row that is not yet full, so details stay above
                // the footer of their group. The report footer ends the walk, so no detail is left
                // waiting.
                if (!row_.empty()) PlaceRow();
            }
            // The height of a band with a subreport depends on the subreport's lines and not on
            // the layout, so such a band is started where it falls and broken where needed. The
            // others move whole, unless the page body is still empty: a band taller than the body
            // would gain nothing from a new page.
            const bool keepTogether = !HasSubreport(band);
            // Break first, so that a page number in the band is its own page's.
            if (keepTogether && y_ + band.Height() > BodyEnd() && y_ > bodyStart_) NextPage();
            if (keepTogether)
                PlaceLines(band, scope, Page());
            else
                Place(r_.RenderBand(band, scope, Page()), false);
            // Set after the band is placed. A page break caused by this detail thus still carries
            // forward the totals without it.
            if (&band == &layout_.detail) printed_ = scope.to;
            if (first) {
                // The report header comes first, then the page header of page one.
                first = false;
                PlacePageHeader();
            }
        });
        PlacePageFooter();
    }

private:
    int Page() const { return static_cast<int>(doc_.pages.size()); }
    int BodyEnd() const { return layout_.lines - layout_.pageFooter.Height(); }

    static bool HasSubreport(const Band& band) {
        for (const auto& l : band.lines)
            if (!l.subreport.empty()) return true;
        return false;
    }

    // The texts are moved out, so a line can be put on a page just once.
    void Put(Line& line, int at) {
        for (auto& item : line.items) {
            item.line = at;
            doc_.pages.back().items.push_back(std::move(item));
        }
    }

    // A band without subreports rendered straight onto its page, breaking
    // where it runs past the body.
    void PlaceLines(const Band& band, const Scope& scope, int page) {
        for (const auto& bl : band.lines) {
            // Comes into play for a band taller than the body, which could not be kept on one
            // page.
            if (y_ >= BodyEnd()) NextPage();
            r_.RenderLine(bl, scope, page, y_++, doc_.pages.back().items);
        }
    }

    void Place(std::vector<Line> lines, bool keepTogether) {
        const int height = static_cast<int>(lines.size());
        if (keepTogether && y_ + height > BodyEnd() && y_ > bodyStart_) NextPage();
        for (auto& line : lines) {
            if (y_ >= BodyEnd()) NextPage();
            Put(line, y_++);
        }
    }

    // The details of one row side by side, each in its share of the columns,
    // filled from the left; the row moves to the next page whole.
    void PlaceRow() {
        // Rounded down: 80 columns shared by 3 give 26 each, so the details start at columns 0, 26
        // and 52 and the last two columns stay free.
        const int width = layout_.columns / layout_.across;
        // The break has to come before the details are rendered, as they take their page number
        // from Page().
        if (y_ + layout_.detail.Height() > BodyEnd() && y_ > bodyStart_) NextPage();
        std::vector<Line> lines(static_cast<std::size_t>(layout_.detail.Height()));
        for (std::size_t k = 0; k < row_.size(); ++k) {
            auto band = r_.RenderBand(layout_.detail, row_[k], Page());
            for (std::size_t i = 0; i < band.size() && i < lines.size(); ++i)
                for (auto& item : band[i].items) {
                    // Columns within the detail band count from its own left edge, so the k-th
                    // detail is moved right by k shares.
                    item.column += static_cast<int>(k) * width;
                    lines[i].items.push_back(std::move(item));
                }
        }
        Place(std::move(lines), true);
        // Run returned early for these details, so the count of printed rows is brought up to date
        // here, once the whole row is on the page.
        printed_ = row_.back().to;
        row_.clear();
    }

    // The scope for page headers and footers: totals over the rows printed so far and the values
    // of the row to come. With 20 of 50 rows printed, totals cover rows 0 to 19 and the row shown
    // is 20. After the last row it stays on that one.
    Scope BroughtForward() const {
        const auto n = q_.rows().size();
        std::optional<std::size_t> row;
        if (n) row = std::min(printed_, n - 1);
        return Scope{row, 0, printed_};
    }

    void PlacePageHeader() {
        if (!HasSubreport(layout_.pageHeader)) {
            const Scope scope = BroughtForward();
            for (const auto& bl : layout_.pageHeader.lines) {
                // A header that is too long is cut off and not continued: NextPage would place the
                // header again and so end up here without end.
                if (y_ >= BodyEnd()) break;
                r_.RenderLine(bl, scope, Page(), y_++, doc_.pages.back().items);
            }
            bodyStart_ = y_;
            return;
        }
        for (auto& line : r_.RenderBand(layout_.pageHeader, BroughtForward(), Page())) {
            if (y_ >= BodyEnd()) break;
            Put(line, y_++);
        }
        bodyStart_ = y_;
    }

    void PlacePageFooter() {
        Scope s = BroughtForward();
        // A footer looks back where a header looks ahead: after 20 printed rows it shows row 19.
        // With nothing printed yet it keeps the first row.
        if (printed_ > 0) s.row = printed_ - 1;
        // The footer has fixed lines at the foot of the page, however far the body reached, and
        // leaves y_ alone.
        int at = BodyEnd();
        if (!HasSubreport(layout_.pageFooter)) {
            for (const auto& bl : layout_.pageFooter.lines)
                r_.RenderLine(bl, s, Page(), at++, doc_.pages.back().items);
            return;
        }
        for (auto& line : r_.RenderBand(layout_.pageFooter, s, Page())) Put(line, at++);
    }

    void NextPage() {
        // The footer must be placed before the new page is added, because both the target page and
        // the page number follow from the last entry of doc_.pages.
        PlacePageFooter();
        // A page mostly holds as many texts as the fullest before it: a page
        // outgrowing its room moved every text on it.
        most_ = std::max(most_, doc_.pages.back().items.size());
        doc_.pages.emplace_back().items.reserve(most_);
        // Reset before the header is placed, which starts at y_ and sets bodyStart_ from where it
        // ends.
        y_ = 0;
        PlacePageHeader();
    }

    const Layout& layout_;
    const Renderer& r_;
    const Query& q_;
    Document& doc_;
    // The next free line of the current page, counted from 0.
    int y_ = 0;
    // The first line below the page header. While y_ is still equal to it the body is empty, and a
    // break would leave a page with nothing on it.
    int bodyStart_ = 0;
    // How many rows have had their detail placed, which is also the index of the next one.
    std::size_t printed_ = 0;
    std::size_t most_ = 0;    // texts on the fullest page yet
    std::vector<Scope> row_;  // details waiting for their row
};

// Takes the inherited values as a copy and lays the settings' own over them, leaving the caller's
// map as it was.
std::map<std::string, std::string> NamedValues(const ReportSettings& settings,
                                               std::map<std::string, std::string> inherited = {}) {
    for (const auto& [slot, text] : settings.Formulas) {
        // A blank entry sets nothing, so a value inherited under some name stays in force.
        if (kv::Trim(text).empty()) continue;
        try {
            auto nv = ParseNamedFormula(text);
            // If two entries give the same name, the later one wins.
            inherited[kv::ToUpper(nv.name)] = std::move(nv.value);
        } catch (const FormulaError& e) {
            throw Error(ErrorKind::BadFormula,
                        "Error in formula " + std::to_string(slot) + " '" + text + "': " + e.what() + ".");
        }
    }
    return inherited;
}

}  // namespace

Document RenderReport(const std::filesystem::path& layoutFolder, const std::string& layoutName,
                      const ReportSettings& settings, const SubreportSettings& subreports) {
    // The pointer is held to the end of the function: query, renderer and pager refer to the
    // layout and find slots by their address in it.
    const auto shared = LoadSharedLayout(layoutFolder, layoutName);
    const Layout& layout = *shared;
    const auto formulas = NamedValues(settings);

    // Settings for a subreport that the layout does not have stop the report, so a misspelt name
    // does not go unnoticed.
    for (const auto& [name, sub] : subreports) {
        bool known = false;
        for (const auto& decl : layout.subreports) known = known || kv::IEquals(decl.name, name);
        if (!known)
            throw Error(ErrorKind::BadLayout,
                        "The report " + layout.name + " has no subreport " + name + ".");
    }
    // Subreports see the main report's named formulas, and their own over them.
    std::vector<std::vector<Line>> subLines;
    for (const auto& decl : layout.subreports) {
        // Used for a subreport that got no settings; static, so that a reference to it outlives
        // the loop.
        static const ReportSettings none;
        const ReportSettings* own = &none;
        for (const auto& [name, sub] : subreports)
            if (kv::IEquals(name, decl.name)) own = &sub;
        const auto sharedSub = LoadSharedLayout(layoutFolder, decl.file);
        const Layout& subLayout = *sharedSub;
        const auto subFormulas = NamedValues(*own, formulas);
        Query q(subLayout, *own, subFormulas);
        q.Run();
        // Done before the next query starts, so that a later subreport or the main report over the
        // same files can take the connection up.
        q.KeepConnection();
        const std::vector<std::vector<Line>> nested;
        // nested stays empty, so a subreport line inside a subreport would have no lines to show.
        if (!subLayout.subreports.empty())
            throw Error(ErrorKind::BadLayout,
                        "The subreport " + subLayout.name + " cannot have subreports of its own.");
        // Added in the order of layout.subreports, since RenderBand uses the position there as the
        // index into these lines.
        subLines.push_back(Renderer(subLayout, q, nested).Flow());
    }

    Query query(layout, settings, formulas);
    query.Run();
    query.KeepConnection();
    Document doc;
    doc.title = layout.title;
    doc.columns = layout.columns;
    doc.lines = layout.lines;
    doc.paperWidth = layout.paperWidth;
    doc.paperHeight = layout.paperHeight;
    Renderer renderer(layout, query, subLines);
    Pager(layout, renderer, query, doc).Run();
    return doc;
}

}  // namespace report

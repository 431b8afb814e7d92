/*
 * Reads a data file and a window into sorted text and lists what two such readings do not share.
 * ReadRows and ShownBy take the readings, RowDiff and ShownDiff compare them, and an empty result
 * means equal. Rows are compared as exact text, so whatever a save may change has to be left out
 * while reading, through RowRules. Shown texts are compared more loosely, and names are left out
 * at the comparison instead.
 */
#include "tests/support/RoundTrip.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Schema.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Form.h"

namespace testing_support {

namespace {

// The star here is literal text of the rule set: "*.Column" is looked up as it stands and covers
// that column in every table.
bool Audit(const RowRules& rules, const std::string& table, const std::string& column) {
    return rules.audit.count(table + "." + column) > 0 || rules.audit.count("*." + column) > 0;
}

}  // namespace

FileRows ReadRows(const std::filesystem::path& file, const RowRules& rules) {
    db::Connection cn;
    cn.Open(file);
    std::vector<std::string> tables = db::TableNames(cn);
    // KeyMarks is dropped before any reading, so a change in that table never counts as a
    // difference.
    std::erase(tables, "KeyMarks");
    std::sort(tables.begin(), tables.end());
    FileRows out;
    for (const std::string& table : tables) {
        db::Recordset rs;
        rs.Open(cn, "SELECT * FROM \"" + table + "\"");
        std::vector<std::string>& rows = out[table];
        const bool rekeyed = rules.rekeyed.count(table) > 0;
        for (; !rs.Eof(); rs.MoveNext()) {
            std::string row;
            // In a rekeyed table the first column is taken to be its own key and skipped; the rest
            // of the row still counts.
            for (int i = rekeyed ? 1 : 0; i < rs.FieldCount(); ++i) {
                const std::string column = rs.FieldName(i);
                if (Audit(rules, table, column)) continue;
                const db::Value v = rs.Get(i);
                row += column + "=" + (v.IsNull() ? "<null>" : v.ToString()) + " ";
            }
            rows.push_back(std::move(row));
        }
        // RowDiff uses std::set_difference, which needs both lists sorted. Sorting also makes the
        // order in which rows were stored irrelevant.
        std::sort(rows.begin(), rows.end());
        // A table without rows is left out, so an empty table and an absent one read alike.
        if (rows.empty()) out.erase(table);
    }
    return out;
}

std::string RowDiff(const FileRows& before, const FileRows& after) {
    std::string out;
    std::set<std::string, kv::ILess> tables;
    for (const auto& [t, _] : before) tables.insert(t);
    for (const auto& [t, _] : after) tables.insert(t);
    static const std::vector<std::string> none;
    for (const std::string& t : tables) {
        const auto b = before.find(t), a = after.find(t);
        const auto& rb = b == before.end() ? none : b->second;
        const auto& ra = a == after.end() ? none : a->second;
        std::vector<std::string> gone, added;
        // Duplicates are counted: a row held twice before and once after gives one line with a
        // minus.
        std::set_difference(rb.begin(), rb.end(), ra.begin(), ra.end(), std::back_inserter(gone));
        std::set_difference(ra.begin(), ra.end(), rb.begin(), rb.end(), std::back_inserter(added));
        for (const auto& r : gone) out += "- " + t + ": " + r + "\n";
        for (const auto& r : added) out += "+ " + t + ": " + r + "\n";
    }
    return out;
}

Shown ShownBy(const ui::Form& form) {
    Shown out;
    for (const ui::Control* c : form.Controls()) {
        // Members of a control array share a name, so the index is added to keep their texts
        // apart.
        const std::string name = c->Name() + (c->Index() >= 0 ? "(" + std::to_string(c->Index()) + ")" : "");
        // The first class that fits decides the text. A control of none of these classes is left
        // out of the reading altogether.
        if (const auto* l = dynamic_cast<const ui::Label*>(c)) {
            out[name] = l->Caption();
        } else if (const auto* e = dynamic_cast<const ui::EditBase*>(c)) {
            out[name] = e->Text();
        } else if (const auto* k = dynamic_cast<const ui::CheckBox*>(c)) {
            out[name] = std::to_string(k->Value());
        } else if (const auto* o = dynamic_cast<const ui::OptionButton*>(c)) {
            out[name] = o->Value() ? "selected" : "";
        } else if (const auto* d = dynamic_cast<const ui::DatePicker*>(c)) {
            out[name] = d->Value().ToIso();
        } else if (const auto* g = dynamic_cast<const ui::FlexGrid*>(c)) {
            for (int r = 0; r < g->Rows(); ++r)
                for (int col = 0; col < g->Cols(); ++col)
                    out[name + "(" + std::to_string(r) + "," + std::to_string(col) + ")"] =
                        g->TextMatrix(r, col);
        }
    }
    return out;
}

namespace {

// '*' stands for any run of characters.
bool Matches(std::string_view pattern, std::string_view name) {
    // The star may take nothing or go on one character at a time. Fg(*,3) fits Fg(12,3) but not
    // Fg(12,13), since a comma must stand right before the 3.
    if (pattern.empty()) return name.empty();
    if (pattern.front() == '*')
        return Matches(pattern.substr(1), name) || (!name.empty() && Matches(pattern, name.substr(1)));
    return !name.empty() && pattern.front() == name.front() && Matches(pattern.substr(1), name.substr(1));
}

// A number shown with more or fewer decimals, or an empty box shown as 0, is
// the same figure.
bool SameFigure(const std::string& a, const std::string& b) {
    // Blank text counts as 0. Text with anything but blanks after the number is no number, so
    // 2024-05-10 is compared as text and not as 2024.
    const auto number = [](const std::string& t) -> std::optional<double> {
        if (kv::Trim(t).empty()) return 0.0;
        char* end = nullptr;
        const double v = std::strtod(t.c_str(), &end);
        if (end == t.c_str() || !kv::Trim(end).empty()) return std::nullopt;
        return v;
    };
    if (kv::IEquals(a, b)) return true;  // a name typed in small letters comes back as the master spells it
    const auto na = number(a), nb = number(b);
    return na && nb && std::abs(*na - *nb) < 0.000001;
}

}  // namespace

std::string ShownDiff(const Shown& before, const Shown& after, const std::set<std::string>& ignore) {
    const auto ignored = [&](const std::string& name) {
        return std::any_of(ignore.begin(), ignore.end(),
                           [&](const std::string& i) { return Matches(i, name); });
    };
    std::set<std::string> names;
    for (const auto& [n, _] : before) names.insert(n);
    for (const auto& [n, _] : after) names.insert(n);
    std::string out;
    for (const std::string& n : names) {
        if (ignored(n)) continue;
        const auto b = before.find(n), a = after.find(n);
        const std::string vb = b == before.end() ? "<none>" : b->second;
        const std::string va = a == after.end() ? "<none>" : a->second;
        if (vb != va && !SameFigure(vb, va)) out += n + ": '" + vb + "' -> '" + va + "'\n";
    }
    return out;
}

}  // namespace testing_support

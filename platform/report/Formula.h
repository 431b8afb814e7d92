#pragma once
// The formula language of selections, sort fields and layouts:
//   {Table.Field}  {@NamedFormula}  field names of the layout
//   numbers, 'text' or "text", date(y,m,d), datetime(y,m,d[,h,n,s])
//   = <> < > <= >=, in [a, b, ...], and or not, + - * /, & (joins texts)
//   ucase lcase trim left right mid len iif, and in layouts sum() and count(),
//   and one of them divided by another (a blank where the divisor is 0)
// A formula becomes SQL text whose every value is a bound parameter.
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/Connection.h"

namespace report {

struct Node;
using NodePtr = std::shared_ptr<const Node>;

// How deep a formula may nest: parentheses, calls, "not" and "-", and operators
// inside operators. A chain of one operator ("a or b or c") is one level.
inline constexpr int kMaxFormulaNesting = 24;

struct Node {
    enum class Kind { Literal, Field, Formula, Name, Unary, Binary, In, Call };
    Kind kind = Kind::Literal;
    db::Value value;            // Literal
    std::string table;          // Field
    std::string name;           // Field: the field; Formula, Name; Call: the function, in small letters
    std::string op;             // Unary, Binary: "-", "not", "=", "and", "&" ...
    std::vector<NodePtr> args;  // Binary: two, or more for a chain of one operator
    int depth = 0;              // operator levels from here down; 0 for a leaf
};

class FormulaError : public std::runtime_error {
public:
    FormulaError(const std::string& what, std::size_t position)
        : std::runtime_error(what), position_(position) {}
    std::size_t position() const { return position_; }

private:
    std::size_t position_;
};

// The whole text is one formula.
NodePtr ParseFormula(std::string_view text);
// A formula at the start of the text; `end` is where it stopped (at a comma, a
// word it does not know, or the end).
NodePtr ParseFormulaPrefix(std::string_view text, std::size_t& end);

struct Sql {
    std::string text;
    db::Params params;
    Sql& operator+=(const Sql& other);
    Sql& operator+=(std::string_view text);
};

// What the names of a formula stand for. Each throws FormulaError when it has no answer.
class Resolver {
public:
    virtual ~Resolver() = default;
    virtual Sql Field(const std::string& table, const std::string& field) = 0;
    virtual Sql Name(const std::string& name) = 0;
    virtual Sql Formula(const std::string& name) = 0;
};

// Aggregates (sum, count) are not SQL: the engine takes them apart first.
Sql Compile(const Node& node, Resolver& resolver);

bool IsAggregate(const Node& node);
// True when the formula reads no field of a table or of the layout.
bool IsConstant(const Node& node);

// "CompName= 'Value'": the name and the text between the outer apostrophes.
// The value is data: nothing in it is read as a formula.
struct NamedValue {
    std::string name;
    std::string value;
};
NamedValue ParseNamedFormula(std::string_view text);

}  // namespace report

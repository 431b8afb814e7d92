/*
 * Turns the text of a report formula into a tree of nodes and that tree into SQL with its values
 * held apart as parameters. The lexer cuts the text into tokens, and a recursive descent parser
 * with one token of look-ahead builds the nodes, checking function names, argument counts and
 * dates as it goes. Compile then walks the finished tree and asks the caller's Resolver what each
 * field, named formula and bare name stands for. Throughout, SQL text and its parameters are
 * joined together and in the same order, because placeholders are matched by position alone. Text
 * that cannot be read ends in a FormulaError, mostly carrying the offset of the trouble.
 */
#include "platform/report/Formula.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "platform/base/Date.h"
#include "platform/base/Text.h"

namespace report {
namespace {

// The cast matters: isalpha and isalnum are undefined for a negative char, which a byte above 127
// can be.
bool IsIdentStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool IsIdentChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// One lexical unit. A default Token is the End token, which is what the lexer hands back once the
// text is used up, however often it is asked again.
struct Token {
    enum class Kind { End, Number, Text, Field, Formula, Ident, Op };
    Kind kind = Kind::End;
    // For a Formula token this is the name after the "@", and for a Field token the part after the
    // dot.
    std::string text;   // Ident: as written; Op: the operator; Text: the value
    std::string table;  // Field
    double number = 0;
    // True when the number was written without a decimal point, so "2" is an integer and "2." is
    // not. Primary picks the type of the literal by it.
    bool integer = false;
    // Offset of the token's first character in the formula, kept for error messages and for the
    // end that ParseFormulaPrefix reports.
    std::size_t pos = 0;
};

// Cuts the formula into tokens on demand, one per call of Next, with no way back. A braced
// reference such as {Table.Field} comes out as a single token, so the parser never sees its braces
// or dot.
class Lexer {
public:
    explicit Lexer(std::string_view s) : s_(s) {}

    Token Next() {
        while (i_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[i_]))) ++i_;
        Token t;
        t.pos = i_;
        if (i_ >= s_.size()) return t;
        const char c = s_[i_];
        // A dot starts a number only when a digit follows, as in ".5". Elsewhere outside braces
        // and quotes it is no token and ends in the error below.
        if (std::isdigit(static_cast<unsigned char>(c)) ||
            (c == '.' && i_ + 1 < s_.size() && std::isdigit(static_cast<unsigned char>(s_[i_ + 1]))))
            return Number(t);
        if (c == '\'' || c == '"') return Quoted(t, c);
        if (c == '{') return Braced(t);
        if (IsIdentStart(c)) {
            const auto start = i_;
            while (i_ < s_.size() && IsIdentChar(s_[i_])) ++i_;
            t.kind = Token::Kind::Ident;
            t.text = std::string(s_.substr(start, i_ - start));
            return t;
        }
        // Two-character operators are tried first; otherwise "<=" would come out as "<" followed
        // by "=".
        for (std::string_view op : {"<>", "<=", ">="}) {
            if (s_.substr(i_, 2) == op) {
                i_ += 2;
                t.kind = Token::Kind::Op;
                t.text = std::string(op);
                return t;
            }
        }
        if (std::string_view("=<>+-*/&(),[]").find(c) != std::string_view::npos) {
            ++i_;
            t.kind = Token::Kind::Op;
            t.text = std::string(1, c);
            return t;
        }
        throw FormulaError("unexpected '" + std::string(1, c) + "'", i_);
    }

private:
    Token Number(Token& t) {
        const auto start = i_;
        while (i_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[i_]))) ++i_;
        // Digits may be missing here when the number starts with its dot: for ".5" the loop above
        // takes nothing and the branch below takes the rest.
        t.integer = true;
        if (i_ < s_.size() && s_[i_] == '.') {
            t.integer = false;
            ++i_;
            while (i_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[i_]))) ++i_;
        }
        t.kind = Token::Kind::Number;
        t.text = std::string(s_.substr(start, i_ - start));
        t.number = std::strtod(t.text.c_str(), nullptr);
        return t;
    }

    // A doubled quote inside stands for one.
    Token Quoted(Token& t, char quote) {
        ++i_;
        std::string value;
        for (;;) {
            // The error points at the opening quote, since the end of the text would say nothing
            // about which quote is unmatched.
            if (i_ >= s_.size()) throw FormulaError("text without its closing quote", t.pos);
            if (s_[i_] == quote) {
                // One character of look-ahead decides. In 'it''s' the quote after "it" is followed
                // by another, so one is kept and both are passed; the last quote stands alone and
                // closes the text. The other kind of quote is an ordinary character here.
                if (i_ + 1 < s_.size() && s_[i_ + 1] == quote) {
                    value += quote;
                    i_ += 2;
                    continue;
                }
                ++i_;
                break;
            }
            value += s_[i_++];
        }
        t.kind = Token::Kind::Text;
        t.text = std::move(value);
        return t;
    }

    std::string Ident(std::size_t at) {
        // Blanks are skipped before each part, so "{ Table . Field }" reads the same as
        // "{Table.Field}". Only spaces count here, while Next also skips tabs and line breaks
        // between tokens.
        SkipBlanks();
        const auto start = i_;
        if (i_ >= s_.size() || !IsIdentStart(s_[i_])) throw FormulaError("a name is expected here", i_);
        while (i_ < s_.size() && IsIdentChar(s_[i_])) ++i_;
        (void)at;
        return std::string(s_.substr(start, i_ - start));
    }

    void SkipBlanks() {
        while (i_ < s_.size() && s_[i_] == ' ') ++i_;
    }

    void Expect(char c, std::size_t at) {
        SkipBlanks();
        if (i_ >= s_.size() || s_[i_] != c)
            throw FormulaError(std::string("'") + c + "' is expected here", at);
        ++i_;
    }

    // {Table.Field} or {@Formula}
    Token Braced(Token& t) {
        ++i_;
        SkipBlanks();
        if (i_ < s_.size() && s_[i_] == '@') {
            ++i_;
            t.kind = Token::Kind::Formula;
            t.text = Ident(t.pos);
        } else {
            t.kind = Token::Kind::Field;
            t.table = Ident(t.pos);
            Expect('.', i_);
            t.text = Ident(t.pos);
        }
        Expect('}', i_);
        return t;
    }

    // A view, not a copy: the formula's text must outlive the lexer. Tokens hold their own
    // strings, so they do not depend on it.
    std::string_view s_;
    std::size_t i_ = 0;
};

// Recursive descent with one method per level of precedence, loosest first: or, and, not,
// comparison or "in", sum, product, minus sign, primary. Each method starts with tok_ on its first
// token and leaves it on the first token it did not use, and that is how a level sees whether one
// of its operators follows.
class Parser {
public:
    // Loads the first token, so constructing a parser can already throw FormulaError.
    explicit Parser(std::string_view s) : lex_(s) { Advance(); }

    // The whole formula: the outermost level.
    NodePtr Formula() { return Or(); }
    const Token& Current() const { return tok_; }

private:
    // A formula inside another: in parentheses, a call's argument.
    NodePtr Expression() {
        // Counted because parentheses and call arguments lead back to Or, the top of the
        // recursion.
        Nest nest(*this);
        return Or();
    }

    // One level deeper for as long as it lives; too deep is a formula error
    // rather than an exhausted stack here or in the storage engine's parser.
    struct Nest {
        explicit Nest(Parser& p) : parser(p) {
            // If this throws, the destructor does not run and depth_ stays raised. That does no
            // harm because the error ends the parse and the parser goes with it.
            if (++parser.depth_ > kMaxFormulaNesting) parser.TooDeep();
        }
        ~Nest() { --parser.depth_; }
        Nest(const Nest&) = delete;
        Nest& operator=(const Nest&) = delete;
        Parser& parser;
    };

    [[noreturn]] void TooDeep() const {
        throw FormulaError("the formula nests deeper than " + std::to_string(kMaxFormulaNesting) + " levels",
                           tok_.pos);
    }

    void Advance() { tok_ = lex_.Next(); }
    bool IsOp(std::string_view op) const { return tok_.kind == Token::Kind::Op && tok_.text == op; }
    bool IsWord(std::string_view w) const {
        return tok_.kind == Token::Kind::Ident && kv::IEquals(tok_.text, w);
    }
    void ExpectOp(std::string_view op) {
        if (!IsOp(op)) throw FormulaError("'" + std::string(op) + "' is expected here", tok_.pos);
        Advance();
    }

    NodePtr Make(Node n) const {
        // Nest limits the recursion while parsing; this limits the height of the finished tree,
        // which can grow without any nesting. In "a - b + c - d" each change of operator puts the
        // tree so far under a new node. Compile and IsConstant recurse over that height, so nodes
        // with arguments should be built through here.
        for (const auto& a : n.args) n.depth = std::max(n.depth, a->depth + 1);
        if (n.depth > kMaxFormulaNesting) TooDeep();
        return std::make_shared<const Node>(std::move(n));
    }
    NodePtr Binary(std::string op, NodePtr a, NodePtr b) const {
        Node n;
        n.kind = Node::Kind::Binary;
        n.op = std::move(op);
        n.args = {std::move(a), std::move(b)};
        return Make(std::move(n));
    }

    // Operands joined left to right by operators of one level become one node
    // per run of the same operator: "a or b or c" is one "or" of three, so the
    // tree stays flat however many terms there are.
    template <typename Operand, typename OperatorHere>
    NodePtr Chain(Operand operand, OperatorHere operatorHere) {
        // The operand callback parses one term of the next tighter level; operatorHere only looks
        // at the current token, and Advance consumes it.
        NodePtr left = operand();
        std::optional<Node> run;
        while (const auto op = operatorHere()) {
            Advance();
            // A different operator closes the run, and its node becomes the first term of the next
            // one. "a - b - c + d" gives "-" of a, b and c, then "+" of that node and d, which
            // keeps the left to right meaning.
            if (run && run->op != *op) {
                left = Make(std::move(*run));
                run.reset();
            }
            if (!run) {
                run.emplace();
                run->kind = Node::Kind::Binary;
                run->op = *op;
                run->args = {left};
            }
            run->args.push_back(operand());
        }
        // Without an operator the lone operand is returned as it is, so passing through a level
        // adds no node.
        return run ? Make(std::move(*run)) : left;
    }

    std::optional<std::string> WordOp(std::string_view w) const {
        // Gives back w and not the spelling in the text, so that op has one form for Chain to
        // compare and for Compile to test.
        return IsWord(w) ? std::optional<std::string>(w) : std::nullopt;
    }
    std::optional<std::string> SymbolOp(std::initializer_list<std::string_view> ops) const {
        for (auto op : ops)
            if (IsOp(op)) return std::string(op);
        return std::nullopt;
    }

    NodePtr Or() {
        // The operands are whole "and" chains, so "a or b and c" is "or" of a and the node for "b
        // and c".
        return Chain([this] { return And(); }, [this] { return WordOp("or"); });
    }

    NodePtr And() {
        return Chain([this] { return Not(); }, [this] { return WordOp("and"); });
    }

    NodePtr Not() {
        if (IsWord("not")) {
            // A row of "not not not" recurses without any parentheses, so each "not" has to count
            // as a level of its own.
            Nest nest(*this);
            Advance();
            Node n;
            n.kind = Node::Kind::Unary;
            n.op = "not";
            // Everything down to a comparison belongs to the "not": "not a = b" means not (a = b),
            // and "not a and b" negates only a.
            n.args = {Not()};
            return Make(std::move(n));
        }
        return Comparison();
    }

    NodePtr Comparison() {
        auto left = Sum();
        // At most one comparison is taken, and it does not chain. In "a = b = c" the second "=" is
        // left as the current token, and ParseFormula then rejects it.
        for (std::string_view op : {"=", "<>", "<", ">", "<=", ">="}) {
            if (IsOp(op)) {
                Advance();
                return Binary(std::string(op), left, Sum());
            }
        }
        if (IsWord("in")) {
            Advance();
            ExpectOp("[");
            Node n;
            n.kind = Node::Kind::In;
            // The value looked for is args[0] and the list follows from args[1], the layout
            // Compile counts on. An empty list is legal and leaves args[0] alone.
            n.args.push_back(left);
            if (!IsOp("]")) {
                n.args.push_back(Sum());
                while (IsOp(",")) {
                    Advance();
                    n.args.push_back(Sum());
                }
            }
            ExpectOp("]");
            return Make(std::move(n));
        }
        return left;
    }

    NodePtr Sum() {
        // "&" shares its level with "+" and "-", so a mix of them is grouped strictly from the
        // left.
        return Chain([this] { return Product(); }, [this] { return SymbolOp({"+", "-", "&"}); });
    }

    NodePtr Product() {
        return Chain([this] { return Unary(); }, [this] { return SymbolOp({"*", "/"}); });
    }

    NodePtr Unary() {
        if (IsOp("-")) {
            Nest nest(*this);
            Advance();
            Node n;
            n.kind = Node::Kind::Unary;
            n.op = "-";
            // The sign binds tighter than "*" and "/": "-a * b" is the product of (-a) and b.
            n.args = {Unary()};
            return Make(std::move(n));
        }
        return Primary();
    }

    NodePtr Primary() {
        Node n;
        switch (tok_.kind) {
            case Token::Kind::Number:
                // The number was read as a double, which holds whole numbers exactly up to 2^53, a
                // little above 9e15. Larger ones, and those with a decimal point, stay doubles.
                n.value = tok_.integer && tok_.number < 9e15 ? db::Value(static_cast<long long>(tok_.number))
                                                             : db::Value(tok_.number);
                Advance();
                return Make(std::move(n));
            case Token::Kind::Text:
                n.value = tok_.text;
                Advance();
                return Make(std::move(n));
            case Token::Kind::Field:
                n.kind = Node::Kind::Field;
                n.table = tok_.table;
                n.name = tok_.text;
                Advance();
                return Make(std::move(n));
            case Token::Kind::Formula:
                n.kind = Node::Kind::Formula;
                n.name = tok_.text;
                Advance();
                return Make(std::move(n));
            case Token::Kind::Ident: {
                const std::string word = tok_.text;
                // Kept before moving on, so that an unknown function or a wrong argument count is
                // reported at the function's name and not after its closing parenthesis.
                const auto at = tok_.pos;
                Advance();
                // Only the parenthesis tells a call from a bare name. A bare name keeps its
                // spelling for the Resolver; a function's name is lowered, since Call, IsAggregate
                // and Compile compare it with lower-case names.
                if (!IsOp("(")) {
                    n.kind = Node::Kind::Name;
                    n.name = word;
                    return Make(std::move(n));
                }
                Advance();
                n.kind = Node::Kind::Call;
                n.name = kv::ToLower(word);
                if (!IsOp(")")) {
                    n.args.push_back(Expression());
                    while (IsOp(",")) {
                        Advance();
                        n.args.push_back(Expression());
                    }
                }
                ExpectOp(")");
                return Call(std::move(n), at);
            }
            case Token::Kind::Op:
                if (IsOp("(")) {
                    Advance();
                    auto inner = Expression();
                    ExpectOp(")");
                    // Parentheses leave no node of their own; the shape of the tree already
                    // carries the grouping.
                    return inner;
                }
                throw FormulaError("unexpected '" + tok_.text + "'", tok_.pos);
            case Token::Kind::End:
                break;
        }
        throw FormulaError("the formula ends too early", tok_.pos);
    }

    struct FunctionArity {
        std::string_view name;
        std::size_t min, max;
    };

    // Dates are constants: their parts must be numbers.
    NodePtr Call(Node n, std::size_t at) const {
        // Names with the fewest and the most arguments each takes. Compile indexes its arguments
        // on the strength of these bounds, so a new function needs an entry here and a branch
        // there.
        static constexpr FunctionArity kFunctions[] = {
            {"date", 3, 3}, {"datetime", 3, 6}, {"ucase", 1, 1}, {"lcase", 1, 1}, {"trim", 1, 1},
            {"left", 2, 2}, {"right", 2, 2},    {"mid", 2, 3},   {"len", 1, 1},   {"iif", 3, 3},
            {"sum", 1, 1},  {"count", 1, 1},    {"days", 2, 2},  {"round", 1, 2}, {"taxtype", 2, 2},
        };
        const FunctionArity* f = nullptr;
        for (const auto& k : kFunctions)
            if (k.name == n.name) f = &k;
        if (!f) throw FormulaError("unknown function '" + n.name + "'", at);
        if (n.args.size() < f->min || n.args.size() > f->max)
            throw FormulaError("wrong number of arguments to '" + n.name + "'", at);
        // Every other function stays a call. The two date functions are folded into a literal
        // below, so the parser never hands Compile a call to them.
        if (n.name != "date" && n.name != "datetime") return Make(std::move(n));
        // Year, month, day, hour, minute, second. The minimum of three arguments always replaces
        // the first three, so only the zeros for the time are real defaults: datetime(2024, 5, 17,
        // 9) becomes 2024, 5, 17, 9, 0, 0.
        int part[6] = {0, 1, 1, 0, 0, 0};
        for (std::size_t i = 0; i < n.args.size(); ++i) {
            // A negative part is refused here too, because "-1" parses as a minus sign over a
            // literal and not as a literal.
            const Node& a = *n.args[i];
            if (a.kind != Node::Kind::Literal || !a.value.IsNumber())
                throw FormulaError("the parts of a date must be numbers", at);
            part[i] = a.value.ToInt();
        }
        // Year, month and day are compared with what the built date reports, so a date that came
        // out as another day is refused. The time parts are checked by range.
        const auto d = kv::Date::FromYmd(part[0], part[1], part[2], part[3], part[4], part[5]);
        if (d.Year() != part[0] || d.Month() != part[1] || d.Day() != part[2] || part[3] < 0 ||
            part[3] > 23 || part[4] < 0 || part[4] > 59 || part[5] < 0 || part[5] > 59)
            throw FormulaError("no such date", at);
        Node lit;
        lit.value = d;
        return Make(std::move(lit));
    }

    Lexer lex_;
    Token tok_;
    // Number of Nest objects alive, that is, how deep the current token lies.
    int depth_ = 0;
};

Sql Text(std::string_view s) { return Sql{std::string(s), {}}; }

// A literal travels as a placeholder with its value beside it, so quotes inside a text need no
// escaping in the SQL.
Sql Param(db::Value v) {
    Sql s{"?", {}};
    s.params.push_back(std::move(v));
    return s;
}

// Puts the parts between two pieces of fixed SQL with a separator. Parameters follow the order of
// the parts, so a caller may reorder parts freely, as "days" does.
Sql Wrap(std::string_view before, std::initializer_list<Sql> parts, std::string_view between,
         std::string_view after) {
    Sql s = Text(before);
    bool first = true;
    for (const auto& p : parts) {
        if (!first) s += between;
        s += p;
        first = false;
    }
    s += after;
    return s;
}

// "(a op b op c)": one pair of parentheses for the whole run.
Sql Join(const std::vector<Sql>& terms, std::string_view op) {
    Sql s = Text("(");
    for (std::size_t i = 0; i < terms.size(); ++i) {
        if (i) s += op;
        s += terms[i];
    }
    s += ")";
    return s;
}

// A long "and" or "or" is grouped in runs, so that no run is deeper than the
// storage engine's expression limit; both operators are associative.
Sql JoinLogical(std::vector<Sql> terms, std::string_view op) {
    constexpr std::size_t kRun = 64;
    // Each pass groups neighbours and keeps their order, and with it the order of the parameters.
    // 200 terms become groups of 64, 64, 64 and 8; 5000 become 79 groups and, as that is still
    // over 64, then 2.
    while (terms.size() > kRun) {
        std::vector<Sql> groups;
        for (std::size_t i = 0; i < terms.size(); i += kRun) {
            const auto end = std::min(terms.size(), i + kRun);
            groups.push_back(Join(std::vector<Sql>(std::make_move_iterator(terms.begin() + i),
                                                   std::make_move_iterator(terms.begin() + end)),
                                  op));
        }
        terms = std::move(groups);
    }
    return Join(terms, op);
}

// Recognises iif(x = literal, p, q), the one shape that can be a link of a CASE. The literal must
// stand on the right: with 'a' = x the call is compiled as an ordinary iif.
bool IsIifOnEquals(const Node& n) {
    if (n.kind != Node::Kind::Call || n.name != "iif" || n.args.size() != 3) return false;
    const Node& c = *n.args[0];
    return c.kind == Node::Kind::Binary && c.op == "=" && c.args.size() == 2 &&
           c.args[1]->kind == Node::Kind::Literal;
}

// iif(x = 'a', p, iif(x = 'b', q, r)) as CASE x WHEN 'a' THEN p WHEN 'b' THEN q
// ELSE r END, the same comparisons with x worked out once: a label chain over a
// function of the row ran that function once a label for every row.
std::optional<Sql> CompileChoice(const Node& n, Resolver& r) {
    std::optional<Sql> base;
    std::vector<const Node*> links;
    const Node* at = &n;
    // Follows the third argument from link to link. When the loop ends, "at" is whatever comes
    // after the last link, and it becomes the ELSE.
    for (; IsIifOnEquals(*at); at = at->args[2].get()) {
        Sql x = Compile(*at->args[0]->args[0], r);
        // Equal text is not enough: left(f, 1) and left(f, 2) both give the same SQL with a
        // placeholder and differ only in the parameter. On a different x the chain stops, and the
        // rest, compiled as the ELSE, may form a CASE of its own.
        if (base && (x.text != base->text || x.params != base->params)) break;
        if (!base) base = std::move(x);
        links.push_back(at);
    }
    // A single link gains nothing from CASE, so Compile falls back to the plain iif call.
    if (links.size() < 2) return std::nullopt;
    Sql s = Text("(CASE ");
    s += *base;
    for (const Node* link : links) {
        s += " WHEN ";
        s += Compile(*link->args[0]->args[1], r);
        s += " THEN ";
        s += Compile(*link->args[1], r);
    }
    s += " ELSE ";
    s += Compile(*at, r);
    s += " END)";
    return s;
}

}  // namespace

// Text and parameters must grow together: the n-th placeholder in the text belongs to the n-th
// parameter.
Sql& Sql::operator+=(const Sql& other) {
    text += other.text;
    params.insert(params.end(), other.params.begin(), other.params.end());
    return *this;
}

// For fixed SQL only. It adds no parameter, so the text must not contain a placeholder.
Sql& Sql::operator+=(std::string_view more) {
    text += more;
    return *this;
}

// Parses a formula at the start of a longer text and tells where it stopped: for "{T.A} {T.B}" end
// is 6, the start of the second field, with the blank already passed. The parser has by then read
// one token beyond the formula, so what follows must at least begin with a readable token, or this
// throws.
NodePtr ParseFormulaPrefix(std::string_view text, std::size_t& end) {
    Parser p(text);
    auto node = p.Formula();
    end = p.Current().kind == Token::Kind::End ? text.size() : p.Current().pos;
    return node;
}

// Parses a text that must be one formula and nothing more; anything left over is an error at its
// first token.
NodePtr ParseFormula(std::string_view text) {
    Parser p(text);
    auto node = p.Formula();
    if (p.Current().kind != Token::Kind::End)
        throw FormulaError("unexpected '" + p.Current().text + "'", p.Current().pos);
    return node;
}

bool IsAggregate(const Node& node) {
    return node.kind == Node::Kind::Call && (node.name == "sum" || node.name == "count");
}

// Tells whether the tree is free of fields, bare names and aggregates. A {@Formula} reference
// counts as constant, and a call is constant when all its arguments are.
bool IsConstant(const Node& node) {
    if (node.kind == Node::Kind::Field || node.kind == Node::Kind::Name || IsAggregate(node)) return false;
    for (const auto& a : node.args)
        if (!IsConstant(*a)) return false;
    return true;
}

// Builds the SQL bottom up. Operators come out in their own parentheses, so the database's
// precedence cannot regroup what the parser decided.
Sql Compile(const Node& n, Resolver& r) {
    switch (n.kind) {
        case Node::Kind::Literal:
            return Param(n.value);
        case Node::Kind::Field:
            return r.Field(n.table, n.name);
        case Node::Kind::Formula:
            return r.Formula(n.name);
        case Node::Kind::Name:
            return r.Name(n.name);
        case Node::Kind::Unary:
            // The blank after the minus keeps it from meeting a second one as "--", which starts a
            // comment in SQL.
            return Wrap(n.op == "not" ? "(NOT " : "(- ", {Compile(*n.args[0], r)}, "", ")");
        case Node::Kind::Binary: {
            std::vector<Sql> terms;
            terms.reserve(n.args.size());
            // Terms are compiled in source order, which is also the order of their parameters.
            for (const auto& arg : n.args) terms.push_back(Compile(*arg, r));
            if (n.op == "and" || n.op == "or")
                return JoinLogical(std::move(terms), " " + kv::ToUpper(n.op) + " ");
            // Division is of real numbers: 7 / 2 is 3.5.
            if (n.op == "/") terms.front() += " * 1.0";
            return Join(terms, " " + std::string(n.op == "&" ? "||" : n.op) + " ");
        }
        case Node::Kind::In: {
            // Nothing is in an empty list, a missing value neither.
            if (n.args.size() == 1) return Text("(1 = 0)");
            Sql s = Compile(*n.args[0], r);
            s += " IN (";
            for (std::size_t i = 1; i < n.args.size(); ++i) {
                if (i > 1) s += ", ";
                s += Compile(*n.args[i], r);
            }
            s += ")";
            return Wrap("(", {s}, "", ")");
        }
        case Node::Kind::Call:
            break;
    }
    // The check covers aggregates at any depth, since arguments come through Compile too. A caller
    // that allows one as a whole field has to recognise it with IsAggregate first.
    if (IsAggregate(n)) throw FormulaError(n.name + "() can only be a whole field of a layout", 0);
    if (IsIifOnEquals(n))
        if (auto choice = CompileChoice(n, r)) return std::move(*choice);
    std::vector<Sql> a;
    // Each argument is compiled once, then placed by the branches below.
    for (const auto& arg : n.args) a.push_back(Compile(*arg, r));
    if (n.name == "ucase") return Wrap("upper(", {a[0]}, "", ")");
    if (n.name == "lcase") return Wrap("lower(", {a[0]}, "", ")");
    if (n.name == "trim") return Wrap("trim(", {a[0]}, "", ")");
    if (n.name == "len") return Wrap("length(", {a[0]}, "", ")");
    // Positions in substr count from 1, so the first a[1] characters are taken.
    if (n.name == "left") return Wrap("substr(", {a[0], Text("1"), a[1]}, ", ", ")");
    if (n.name == "mid")
        return a.size() == 2 ? Wrap("substr(", {a[0], a[1]}, ", ", ")")
                             : Wrap("substr(", {a[0], a[1], a[2]}, ", ", ")");
    // Counted from the end, so the text is written once however deep it nests.
    if (n.name == "right") {
        // right(x, 3) becomes substr(x, -max(3, 0), max(3, 0)), where a negative start counts from
        // the end. The length is written twice and brings its parameters twice, while x appears
        // once; max turns a negative length into 0.
        Sql s = Wrap("substr(", {a[0]}, "", ", -max(");
        s += a[1];
        s += ", 0), max(";
        s += a[1];
        s += ", 0))";
        return s;
    }
    // Whole days from the first date to the second; negative when the second is earlier.
    if (n.name == "round")
        return a.size() == 1 ? Wrap("round(", {a[0]}, "", ")") : Wrap("round(", {a[0], a[1]}, ", ", ")");
    // The line tax type a document kind keeps in its code, as text: a function
    // the program adds to every connection (rules/TaxType).
    if (n.name == "taxtype") return Wrap("taxtype(", {a[0], a[1]}, ", ", ")");
    // The arguments are swapped so that the first date is subtracted from the second: days(1 May,
    // 4 May) is 3. The cast drops any part of a day.
    if (n.name == "days") return Wrap("CAST(julianday(", {a[1], a[0]}, ") - julianday(", ") AS INTEGER)");
    // A call rather than CASE: a text in one branch and a number in the other
    // still make a column on the server, where a column has one type.
    if (n.name == "iif") return Wrap("iif(", {a[0], a[1], a[2]}, ", ", ")");
    // Reached by a name that has an entry in kFunctions but no branch above: it would parse and
    // fail only here.
    throw FormulaError("unknown function '" + n.name + "'", 0);
}

// Splits "Name= 'value'" into the name and its value. The value is kept as plain text and is not
// parsed as a formula.
NamedValue ParseNamedFormula(std::string_view text) {
    // The first "=" divides the two, so the value may contain more of them.
    const auto eq = text.find('=');
    if (eq == std::string_view::npos)
        throw FormulaError("'=' is expected after the formula's name", text.size());
    NamedValue nv;
    // The name follows the same rules as a name inside braces, so that {@Name} is able to refer to
    // it.
    nv.name = kv::Trim(text.substr(0, eq));
    if (nv.name.empty() || !IsIdentStart(nv.name[0])) throw FormulaError("the formula has no name", 0);
    for (char c : nv.name)
        if (!IsIdentChar(c)) throw FormulaError("the formula's name '" + nv.name + "' is not a name", 0);
    // One matching pair of outer quotes is taken off, so '' gives an empty value and blanks inside
    // the quotes survive. A value without quotes is accepted as it stands, trimmed.
    std::string value = kv::Trim(text.substr(eq + 1));
    if (value.size() >= 2 && (value.front() == '\'' || value.front() == '"') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    nv.value = std::move(value);
    return nv;
}

}  // namespace report

/*
 * Rewrites SQL written for SQLite into PostgreSQL's dialect by editing a token list instead of
 * building a syntax tree. The text is tokenized, split by Statements, and each statement goes
 * through Translator::Statement: parameters first, then the rewrites for its kind (tables,
 * triggers, inserts), then those that apply to expressions in general, and last the rendering.
 * Handlers blank tokens or change their text in place where they can, so that positions already
 * found stay valid. Forms with no counterpart end in Refuse rather than passing through changed in
 * meaning. Several results call functions in the kvfn schema, which the server must have.
 */
#include "platform/db/PgDialect.h"

#include <algorithm>
#include <cctype>
#include <initializer_list>

#include "platform/base/Text.h"
#include "platform/db/Error.h"
#include "platform/db/PgTokens.h"

namespace db::pg {
namespace {

using tok::Kind;
using tok::QuoteName;
using tok::Refuse;
using tok::Render;
using tok::Token;
using tok::Tokenize;
using tok::Tokens;
using tok::Undouble;

// The text may hold several words, such as " AS kv_1". The passes compare a token's whole text, so
// a phrase packed into one token is not taken apart or rewritten again.
Token Word(std::string text) { return {Kind::Word, std::move(text)}; }
Token Space() { return {Kind::Space, " "}; }

// Reading over a token list, the spaces skipped.
struct Reader {
    // A reference, so the reader sees edits to the list at once; indexes taken before an insertion
    // or removal no longer point at the same tokens after it.
    const Tokens& t;

    // Past the last token it gives t.size() and stays there, and the Is tests are false at that
    // index. Chains such as Next(Next(i)) can therefore run off the end without a check at each
    // step.
    std::size_t Next(std::size_t i) const {
        for (++i; i < t.size(); ++i)
            if (t[i].kind != Kind::Space) return i;
        return t.size();
    }
    // Gives t.size(), not a negative value, when nothing stands before i, so callers test for the
    // start of the list with the same comparison as for its end.
    std::size_t Prev(std::size_t i) const {
        while (i-- > 0)
            if (t[i].kind != Kind::Space) return i;
        return t.size();
    }
    std::size_t First() const { return t.empty() || t[0].kind != Kind::Space ? 0 : Next(0); }
    bool Is(std::size_t i, std::string_view word) const {
        return i < t.size() && t[i].kind == Kind::Word && kv::IEquals(t[i].text, word);
    }
    bool IsAny(std::size_t i, std::initializer_list<std::string_view> words) const {
        return std::any_of(words.begin(), words.end(), [&](std::string_view w) { return Is(i, w); });
    }
    bool IsOp(std::size_t i, std::string_view op) const {
        return i < t.size() && t[i].kind == Kind::Op && t[i].text == op;
    }
    // The index of the parenthesis closing the one at `open`.
    std::size_t Close(std::size_t open) const {
        // `open` has to be the index of an opening parenthesis: the count starts there and the
        // match is where it returns to zero.
        int depth = 0;
        for (std::size_t i = open; i < t.size(); ++i) {
            if (IsOp(i, "(")) ++depth;
            if (IsOp(i, ")") && --depth == 0) return i;
        }
        Refuse("an unbalanced parenthesis");
    }
    // The first token at the depth of `from` that is `op` or one of `words`, or the
    // end of the enclosing parenthesis.
    std::size_t Find(std::size_t from, std::string_view op,
                     std::initializer_list<std::string_view> words = {}) const {
        // Starting at f in "f(b, c), d" the comma inside the call is at depth 1 and is passed
        // over; the one after it is returned. A closing parenthesis that takes the depth below
        // zero belongs to the enclosing group and ends the search.
        int depth = 0;
        for (std::size_t i = from; i < t.size(); ++i) {
            if (depth == 0 && (IsOp(i, op) || IsAny(i, words))) return i;
            if (IsOp(i, "(")) ++depth;
            if (IsOp(i, ")") && --depth < 0) return i;
        }
        return t.size();
    }
};

std::string Lower(const Token& token) { return kv::ToLower(token.text); }

// The server type of a column declared `type` (upper case, its size dropped).
// A case-blind column is plain text when it holds no letters.
std::string ColumnType(const std::string& type, bool noCase, bool caseFree) {
    // The many integer spellings, the yes/no types included, share bigint, and the decimal ones
    // share double precision. A column declared without a type is text. A type not listed is
    // refused instead of guessed at.
    static const std::map<std::string, std::string, std::less<>> kTypes = {
        {"", "text"},
        {"TEXT", "text"},
        {"VARCHAR", "text"},
        {"CHAR", "text"},
        {"NVARCHAR", "text"},
        {"CHARACTER", "text"},
        {"CLOB", "text"},
        {"MEMO", "text"},
        {"INTEGER", "bigint"},
        {"INT", "bigint"},
        {"SMALLINT", "bigint"},
        {"TINYINT", "bigint"},
        {"BIGINT", "bigint"},
        {"LONG", "bigint"},
        {"BYTE", "bigint"},
        {"COUNTER", "bigint"},
        {"BOOLEAN", "bigint"},
        {"YESNO", "bigint"},
        {"BIT", "bigint"},
        {"REAL", "double precision"},
        {"DOUBLE", "double precision"},
        {"DOUBLE PRECISION", "double precision"},
        {"FLOAT", "double precision"},
        {"SINGLE", "double precision"},
        {"MONEY", "double precision"},
        {"CURRENCY", "double precision"},
        {"NUMERIC", "double precision"},
        {"DECIMAL", "double precision"},
        {"DATE", std::string(kDateType)},
        {"DATETIME", std::string(kDateType)},
        {"TIMESTAMP", std::string(kDateType)},
        {"TIME", "text"},
        {"BLOB", "bytea"},
    };
    const auto it = kTypes.find(type);
    if (it == kTypes.end()) Refuse("the column type " + type);
    // Byte order, as SQLite's, whatever the database's default: a case-blind
    // column then folds only ASCII letters, as NOCASE does.
    if (noCase && !caseFree && it->second == "text") return "citext COLLATE \"C\"";
    if (it->second == "text" || it->second == kDateType) return it->second + " COLLATE \"C\"";
    return it->second;
}

class Translator {
public:
    // Keeps a reference to the context, which must outlive the translator.
    explicit Translator(const DialectContext& ctx) : ctx_(ctx) {}

    // One statement's tokens into the server's statements.
    std::vector<std::string> Statement(Tokens t, bool inTrigger = false) {
        // Numbering comes before any pass that moves tokens. "LIMIT ?, ?" becomes "LIMIT $2 OFFSET
        // $1", and the caller's values still bind in the order SQLite gave them; numbered after
        // the swap, they would be exchanged.
        NumberParams(t, inTrigger);
        Reader r{t};
        const std::size_t a = r.First();
        if (a == t.size()) return {};
        if (r.IsAny(a, {"PRAGMA", "ATTACH", "DETACH", "VACUUM", "REINDEX"})) Refuse(kv::ToUpper(t[a].text));
        // The rest of the statement is dropped, so a form such as BEGIN IMMEDIATE also opens a
        // plain transaction.
        if (r.Is(a, "BEGIN")) return {"BEGIN"};
        if (r.Is(a, "END")) return {"COMMIT"};
        std::size_t b = r.Next(a);
        if (r.Is(a, "CREATE")) {
            std::size_t c = b;
            if (r.IsAny(c, {"TEMP", "TEMPORARY"})) c = r.Next(c);
            // A trigger returns straight away because Trigger runs the expression passes itself on
            // each piece; running them here over the whole text would treat the body as part of
            // one statement.
            if (r.Is(c, "TRIGGER")) return Trigger(t, r.Next(c));
            // The tokens ahead of the column list keep their places when CreateTable swaps in its
            // new list, so c still points at TABLE in the next test.
            if (r.Is(c, "TABLE")) CreateTable(t, r.Next(c));
            if (r.Is(c, "VIEW")) ViewIfNotExists(t, a, c);
        } else if (r.Is(a, "DROP") && r.Is(b, "TRIGGER")) {
            return {DropTrigger(t, r.Next(b))};
        } else if (r.Is(a, "ALTER") && r.Is(b, "TABLE")) {
            AlterTable(t, r.Next(b));
        } else if (r.Is(a, "INSERT") || r.Is(a, "REPLACE")) {
            InsertOr(t, a);
        } else if (r.Is(a, "UPDATE") && r.Is(b, "OR")) {
            Refuse("UPDATE OR " + kv::ToUpper(t[r.Next(b)].text));
        }
        Expressions(t);
        NullsOrder(t);
        // plpgsql rejects a SELECT whose result goes nowhere, which is how SQLite triggers call
        // RAISE; PERFORM runs it and drops the rows.
        if (inTrigger && r.Is(r.First(), "SELECT")) t[r.First()].text = "PERFORM";
        // Runs after Expressions because it tells parameters and rewritten words from column names
        // by the "$", dot or space in them, and knows LIKE in its new form ILIKE.
        QualifyUpsert(t);
        return {Render(t)};
    }

private:
    const DialectContext& ctx_;
    // Counts up over the translator's life, so the names given to unnamed subqueries differ even
    // when these are nested.
    int subqueries_ = 0;

    void NumberParams(Tokens& t, bool inTrigger) const {
        // As SQLite numbers them: ?N is the Nth, a bare ? the one after the highest so far.
        int highest = 0;
        // "?, ?5, ?" becomes $1, $5, $6: the last one follows the highest number so far, not the
        // count of marks.
        for (auto& token : t) {
            if (token.kind != Kind::Param) continue;
            if (inTrigger) Refuse("parameters in a trigger");
            // At most five characters after the question mark, so the number fits an int when stoi
            // reads it.
            if (token.text.size() > 6) Refuse("the parameter " + token.text);
            const int n = token.text.size() > 1 ? std::stoi(token.text.substr(1)) : highest + 1;
            if (n < 1) Refuse("the parameter " + token.text);
            highest = std::max(highest, n);
            token = {Kind::Word, "$" + std::to_string(n)};
        }
    }

    // ---- tables -------------------------------------------------------------

    void CreateTable(Tokens& t, std::size_t at) const {
        Reader r{t};
        // Three steps: over IF, NOT and EXISTS to the name.
        if (r.Is(at, "IF")) at = r.Next(r.Next(r.Next(at)));
        at = r.Next(at);                                  // the name
        while (r.IsOp(at, ".")) at = r.Next(r.Next(at));  // a qualified name
        // CREATE TABLE ... AS has no column list to convert; its SELECT is handled by the general
        // passes afterwards.
        if (r.Is(at, "AS")) return;
        if (!r.IsOp(at, "(")) Refuse("this CREATE TABLE");
        const std::size_t close = r.Close(at);
        // The options after the column list are SQLite's storage choices.
        for (std::size_t i = close + 1; i < t.size(); ++i)
            if (t[i].kind == Kind::Word || t[i].text == ",") {
                if (!r.IsAny(i, {"WITHOUT", "ROWID", "STRICT"}) && t[i].text != ",")
                    Refuse("the table option " + t[i].text);
                // Emptied rather than erased, so that the loop and the index of the closing
                // parenthesis stay right.
                t[i] = {Kind::Space, ""};
            }
        // A table without a primary key has its first NOT NULL UNIQUE column as the
        // key, so that the server lets a query grouped by it read the row's other
        // columns as SQLite does.
        bool keyed = false;
        // Looks through the whole list, so a PRIMARY KEY given as a table constraint after the
        // columns counts too.
        for (std::size_t i = at; i < close; ++i) keyed = keyed || r.Is(i, "PRIMARY");
        Tokens out(t.begin(), t.begin() + static_cast<std::ptrdiff_t>(at) + 1);
        std::size_t item = at + 1;
        while (item < close) {
            // Commas inside parentheses, as in DECIMAL(10, 2) or a CHECK, do not end an item. For
            // the last item Find stops at the closing parenthesis of the list.
            const std::size_t end = std::min(r.Find(item, ","), close);
            Tokens def(t.begin() + static_cast<std::ptrdiff_t>(item),
                       t.begin() + static_cast<std::ptrdiff_t>(end));
            Reader d{def};
            // Table constraints are copied as they stand. Columns share `keyed` by reference, so
            // once one of them has been made the key, later NOT NULL UNIQUE columns stay UNIQUE.
            if (!d.IsAny(d.First(), {"PRIMARY", "UNIQUE", "CHECK", "FOREIGN", "CONSTRAINT"}))
                def = Column(def, keyed);
            out.insert(out.end(), def.begin(), def.end());
            if (end < close) out.push_back(t[end]);
            item = end + 1;
        }
        out.insert(out.end(), t.begin() + static_cast<std::ptrdiff_t>(close), t.end());
        t = std::move(out);
    }

    void AlterTable(Tokens& t, std::size_t at) const {
        Reader r{t};
        at = r.Next(at);
        while (r.IsOp(at, ".")) at = r.Next(r.Next(at));
        // Other forms, such as RENAME, have no column definition to convert and go on to the
        // general passes unchanged.
        if (!r.Is(at, "ADD")) return;
        std::size_t def = r.Next(at);
        if (r.Is(def, "COLUMN")) def = r.Next(def);
        bool keyed = true;  // a column added to a table is not its key
        Tokens column = Column(Tokens(t.begin() + static_cast<std::ptrdiff_t>(def), t.end()), keyed);
        t.resize(def);
        t.insert(t.end(), column.begin(), column.end());
    }

    // A column definition: its declared type to the server's, SQLite's column
    // options to the server's.
    Tokens Column(const Tokens& def, bool& keyed) const {
        Reader r{def};
        const std::size_t name = r.First();
        std::size_t i = r.Next(name);
        std::string type;
        // A SQLite type can be several words, so words are gathered, joined with one space, until
        // an option begins: DOUBLE PRECISION is looked up as a single name.
        while (i < def.size() && def[i].kind == Kind::Word &&
               !r.IsAny(i, {"CONSTRAINT", "PRIMARY", "NOT", "NULL", "UNIQUE", "CHECK", "DEFAULT", "COLLATE",
                            "REFERENCES", "GENERATED", "AS"})) {
            type += (type.empty() ? "" : " ") + kv::ToUpper(def[i].text);
            i = r.Next(i);
        }
        if (r.IsOp(i, "(")) i = r.Next(r.Close(i));  // the size SQLite does not hold to
        Tokens rest(def.begin() + static_cast<std::ptrdiff_t>(std::min(i, def.size())), def.end());
        bool noCase = false, primary = false;
        Tokens kept;
        Reader o{rest};
        for (std::size_t k = 0; k < rest.size(); ++k) {
            // The clause is taken out of the options because the collation goes into the type,
            // where ColumnType puts it. BINARY needs no mark, being the byte order that text
            // columns get anyway.
            if (o.Is(k, "COLLATE")) {
                const std::size_t c = o.Next(k);
                if (o.Is(c, "NOCASE"))
                    noCase = true;
                else if (!o.Is(c, "BINARY"))
                    Refuse("the collation " + (c < rest.size() ? rest[c].text : std::string()));
                k = c;
            } else if (o.Is(k, "AUTOINCREMENT")) {
            } else if (o.Is(k, "ON") && o.Is(o.Next(k), "CONFLICT")) {
                Refuse("ON CONFLICT in a column definition");
            } else {
                if (o.Is(k, "PRIMARY")) primary = true;
                kept.push_back(rest[k]);
            }
        }
        Reader k{kept};
        bool notNull = false;
        // Settled before the next loop because NOT NULL may stand after UNIQUE in the definition.
        for (std::size_t i = 0; i < kept.size(); ++i)
            notNull = notNull || (k.Is(i, "NOT") && k.Is(k.Next(i), "NULL"));
        for (std::size_t i = 0; i < kept.size() && notNull && !keyed; ++i)
            if (k.Is(i, "UNIQUE")) {
                kept[i].text = "PRIMARY KEY";
                keyed = true;
            }
        std::string server = ColumnType(type, noCase, CaseFreeColumn(def[name].text));
        // SQLite gives an INTEGER PRIMARY KEY the next key when none is inserted.
        if (primary && type == "INTEGER") server += " GENERATED BY DEFAULT AS IDENTITY";
        Tokens out(def.begin(), def.begin() + static_cast<std::ptrdiff_t>(name) + 1);
        out.push_back(Space());
        out.push_back(Word(server));
        out.push_back(Space());
        out.insert(out.end(), kept.begin(), kept.end());
        return out;
    }

    // PostgreSQL has no IF NOT EXISTS for views. The result redefines a view that is already
    // there, where SQLite would keep the old one.
    static void ViewIfNotExists(Tokens& t, std::size_t create, std::size_t view) {
        Reader r{t};
        const std::size_t ifAt = r.Next(view);
        if (!r.Is(ifAt, "IF")) return;
        t[create].text = "CREATE OR REPLACE";
        // Over IF, NOT and EXISTS to the view's name; those tokens are blanked up to it.
        const std::size_t name = r.Next(r.Next(r.Next(ifAt)));
        for (std::size_t i = ifAt; i < name; ++i) t[i] = Space();
    }

    // ---- triggers -----------------------------------------------------------

    std::string FunctionName(const Token& trigger) const {
        const std::string name = QuoteName("trg_" + trigger.text);
        return ctx_.schema.empty() ? name : QuoteName(ctx_.schema) + "." + name;
    }

    std::string DropTrigger(const Tokens& t, std::size_t at) const {
        Reader r{t};
        std::string ifExists;
        if (r.Is(at, "IF")) {
            ifExists = "IF EXISTS ";
            // Over IF and EXISTS to the trigger's name.
            at = r.Next(r.Next(at));
        }
        if (r.IsOp(r.Next(at), ".")) Refuse("a trigger of another file");
        // "DROP TRIGGER IF EXISTS x" becomes DROP FUNCTION IF EXISTS on trg_x, and CASCADE takes
        // the trigger that depends on it along.
        if (at >= t.size()) Refuse("DROP TRIGGER without a name");
        // The function's trigger goes with it.
        return "DROP FUNCTION " + ifExists + FunctionName(t[at]) + "() CASCADE";
    }

    // SQLite keeps the body in the trigger, PostgreSQL in a function the trigger runs. The result
    // is therefore two statements, the function first because the trigger names it.
    std::vector<std::string> Trigger(const Tokens& t, std::size_t at) {
        Reader r{t};
        bool ifNotExists = false;
        if (r.Is(at, "IF")) {
            ifNotExists = true;
            at = r.Next(r.Next(r.Next(at)));
        }
        if (r.IsOp(r.Next(at), ".")) Refuse("a trigger of another file");
        const Token name = t[at];
        std::size_t head = r.Next(at);
        // SQLite's timing when none is written.
        std::string timing = "BEFORE";
        if (r.IsAny(head, {"BEFORE", "AFTER"})) {
            timing = kv::ToUpper(t[head].text);
            head = r.Next(head);
        } else if (r.Is(head, "INSTEAD")) {
            timing = "INSTEAD OF";
            head = r.Next(r.Next(head));
        }
        const bool onDelete = r.Is(head, "DELETE");
        // Stops at the condition if there is one, otherwise at the body. What lies between head
        // and here is the event, its columns and the table.
        std::size_t when = head;
        while (when < t.size() && !r.IsAny(when, {"WHEN", "BEGIN"})) when = r.Next(when);
        const std::size_t begin = r.Is(when, "WHEN") ? r.Find(when, "", {"BEGIN"}) : when;
        if (begin >= t.size()) Refuse("a trigger without BEGIN");
        // Searched from the back, since a CASE in the body has an END of its own.
        std::size_t end = r.Prev(t.size());
        if (r.IsOp(end, ";")) end = r.Prev(end);
        if (!r.Is(end, "END")) Refuse("a trigger without END");

        Tokens event;
        for (std::size_t i = head; i < when; ++i) {
            // Dropped here because FOR EACH ROW is added to every trigger below; SQLite lets it be
            // left out, while PostgreSQL would then fire once per statement.
            if (r.IsAny(i, {"FOR", "EACH", "ROW"})) continue;
            event.push_back(t[i]);
        }
        Expressions(event);
        std::string condition;
        if (when != begin) {
            Tokens w(t.begin() + static_cast<std::ptrdiff_t>(r.Next(when)),
                     t.begin() + static_cast<std::ptrdiff_t>(begin));
            Expressions(w);
            // PostgreSQL requires the parentheses around the condition, which SQLite does not.
            condition = " WHEN (" + Render(w) + ")";
        }
        std::string body;
        bool rows = false;
        for (std::size_t s = r.Next(begin); s < end;) {
            const std::size_t stop = std::min(r.Find(s, ";"), end);
            Tokens statement(t.begin() + static_cast<std::ptrdiff_t>(s),
                             t.begin() + static_cast<std::ptrdiff_t>(stop));
            // Tried before Statement, which would translate such an insert as one statement and
            // lose the row-by-row effect.
            if (std::string loop = UpsertLoop(statement); !loop.empty()) {
                body += loop;
                rows = true;
            } else {
                for (const auto& out : Statement(std::move(statement), true)) body += "    " + out + ";\n";
            }
            s = stop + 1;
        }
        // The body is quoted between two $kv$ marks, so the same text inside it would end the
        // function early.
        if (body.find("$kv$") != std::string::npos) Refuse("a trigger body holding $kv$");
        // A BEFORE or INSTEAD OF trigger that returns NULL makes the server skip the row, so the
        // row is handed back: OLD for a delete, which has no NEW. The result of an AFTER trigger
        // is ignored.
        const std::string result = timing != "AFTER" ? (onDelete ? "OLD" : "NEW") : "NULL";
        const std::string function = FunctionName(name);
        std::string create = "CREATE OR REPLACE FUNCTION " + function + "() RETURNS trigger LANGUAGE plpgsql";
        if (!ctx_.schema.empty())
            create += " SET search_path = " + QuoteName(ctx_.schema) + ", kvfn, pg_catalog";
        create += std::string(" AS $kv$\n") + (rows ? "DECLARE kv_row record;\n" : "") + "BEGIN\n" + body +
                  "    RETURN " + result + ";\nEND\n$kv$";
        // IF NOT EXISTS becomes OR REPLACE, so running a schema script again puts the current
        // trigger in place. The function above is replaced in either case.
        return {create, std::string(ifNotExists ? "CREATE OR REPLACE TRIGGER " : "CREATE TRIGGER ") +
                            QuoteName(name.text) + " " + timing + " " + Render(event) + " FOR EACH ROW" +
                            condition + " EXECUTE FUNCTION " + function + "()"};
    }

    // SQLite applies an INSERT ... SELECT ... DO UPDATE row by row, so two rows of
    // one key add up; the server refuses to touch a row twice in one statement.
    // In a trigger the rows are inserted one by one: "" when the statement is
    // not such an insert.
    std::string UpsertLoop(const Tokens& t) {
        Reader r{t};
        if (!r.Is(r.First(), "INSERT")) return {};
        // Whichever comes first decides: an insert of VALUES is left to Statement.
        const std::size_t select = r.Find(r.First(), "", {"SELECT", "VALUES"});
        if (!r.Is(select, "SELECT")) return {};
        const std::size_t on = [&] {
            // A join in the SELECT has its own ON, so the search goes on until one is followed by
            // CONFLICT.
            for (std::size_t i = r.Find(select, "", {"ON"}); i < t.size(); i = r.Find(r.Next(i), "", {"ON"}))
                if (r.Is(r.Next(i), "CONFLICT")) return i;
            return t.size();
        }();
        std::size_t update = on;
        while (update < t.size() && !r.Is(update, "UPDATE")) update = r.Next(update);
        // Also the way out for DO NOTHING, which never updates a row and so needs no loop.
        if (update >= t.size()) return {};
        // The selected values under names of their own.
        Tokens rows(t.begin() + static_cast<std::ptrdiff_t>(select),
                    t.begin() + static_cast<std::ptrdiff_t>(on));
        Reader q{rows};
        std::size_t item = q.Next(0);
        if (q.IsAny(item, {"DISTINCT", "ALL"})) item = q.Next(item);
        const std::size_t from = q.Find(item, "", {"FROM"});
        Tokens aliased(rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(item));
        std::string values;
        // The names kv_1, kv_2 and so on give each value a known field in the loop's record, even
        // where the SELECT repeats a column or computes one without a name.
        for (int n = 1; item < from; ++n) {
            const std::size_t stop = std::min(q.Find(item, ","), from);
            std::size_t last = q.Prev(stop);
            // A star hides how many values there are, so they cannot be numbered or listed in
            // VALUES.
            if (q.IsOp(item, "*") || q.IsOp(last, "*"))
                Refuse("INSERT ... SELECT * ... DO UPDATE in a trigger");
            // An alias written with AS is cut off, since the item gets its new name in the same
            // place.
            if (q.Is(q.Prev(last), "AS")) last = q.Prev(q.Prev(last));
            aliased.insert(aliased.end(), rows.begin() + static_cast<std::ptrdiff_t>(item),
                           rows.begin() + static_cast<std::ptrdiff_t>(last) + 1);
            aliased.push_back(Word(" AS kv_" + std::to_string(n)));
            values += (n > 1 ? ", kv_row.kv_" : "kv_row.kv_") + std::to_string(n);
            if (stop < from) aliased.insert(aliased.end(), {rows[stop], Space()});
            item = q.Next(stop);
        }
        aliased.push_back(Space());
        aliased.insert(aliased.end(), rows.begin() + static_cast<std::ptrdiff_t>(from), rows.end());
        // The query is rendered straight into the loop and does not pass through Statement, so its
        // expressions are rewritten here. The insert below does pass through it.
        Expressions(aliased);
        Tokens insert(t.begin(), t.begin() + static_cast<std::ptrdiff_t>(select));
        insert.push_back(Word("VALUES (" + values + ")"));
        insert.push_back(Space());
        insert.insert(insert.end(), t.begin() + static_cast<std::ptrdiff_t>(on), t.end());
        std::string out = "    FOR kv_row IN " + Render(aliased) + " LOOP\n";
        for (const auto& s : Statement(std::move(insert), true)) out += "        " + s + ";\n";
        return out + "    END LOOP;\n";
    }

    // ---- inserts ------------------------------------------------------------

    void InsertOr(Tokens& t, std::size_t at) const {
        Reader r{t};
        std::string action;
        if (r.Is(at, "REPLACE")) {
            action = "REPLACE";
            t[at].text = "INSERT";
        } else if (r.Is(r.Next(at), "OR")) {
            const std::size_t orAt = r.Next(at), what = r.Next(orAt);
            action = what < t.size() ? kv::ToUpper(t[what].text) : "";
            if (action != "IGNORE" && action != "REPLACE" && action != "ABORT") Refuse("INSERT OR " + action);
            // Blanked in place, so that reading from INSERT the next words are INTO and the table,
            // as Replacing and QualifyUpsert expect.
            t[orAt] = t[what] = Space();
        } else {
            return;
        }
        if (action == "IGNORE") {
            EndClause(t, " ON CONFLICT DO NOTHING");
        } else if (action == "REPLACE") {
            EndClause(t, Replacing(t));
        }
    }

    // Appends a clause to the statement, ahead of a closing semicolon.
    static void EndClause(Tokens& t, std::string clause) {
        Reader r{t};
        const std::size_t last = r.Prev(t.size());
        // Without this the clause would land after the semicolon, outside the statement.
        if (r.IsOp(last, ";")) t.erase(t.begin() + static_cast<std::ptrdiff_t>(last), t.end());
        t.push_back(Word(std::move(clause)));
    }

    // INSERT OR REPLACE as an upsert on the table's key, which the statement shows
    // when its first column is named after the table (the house's keys: SP -> SPId,
    // ActMst -> ActId).
    static std::string Replacing(const Tokens& t) {
        Reader r{t};
        // INSERT, INTO, table: relies on InsertOr having blanked OR REPLACE before this is called.
        std::size_t table = r.Next(r.Next(r.First()));
        while (r.IsOp(r.Next(table), ".")) table = r.Next(r.Next(table));
        const std::size_t open = r.Next(table);
        if (table >= t.size() || !r.IsOp(open, "(")) Refuse("INSERT OR REPLACE without its column list");
        std::vector<std::string> columns;
        // Names are taken in lower case, as the server folds unquoted ones; the comma tokens
        // between them are passed over.
        for (std::size_t i = r.Next(open); i < r.Close(open); i = r.Next(i))
            if (t[i].kind == Kind::Word || t[i].kind == Kind::Name) columns.push_back(Lower(t[i]));
        std::string key = Lower(t[table]);
        // For ActMst the lower-case name "actmst" is cut to "act", so both actmstid and actid are
        // accepted as its key. SP is too short to cut and needs spid.
        if (key.size() > 3 && key.ends_with("mst")) key.resize(key.size() - 3);
        if (columns.empty() || (columns[0] != Lower(t[table]) + "id" && columns[0] != key + "id"))
            Refuse("INSERT OR REPLACE on a table whose key the statement does not show");
        std::string set;
        // Starts at 1 because the first column is the key the conflict is on. ActMst (ActId, Name)
        // gives a conflict on actid that sets name from excluded.
        for (std::size_t c = 1; c < columns.size(); ++c)
            set += (set.empty() ? "" : ", ") + QuoteName(columns[c]) + " = excluded." + QuoteName(columns[c]);
        // With the key as the sole column there is nothing to set, and an empty SET list would not
        // parse.
        return " ON CONFLICT (" + QuoteName(columns[0]) + ") " +
               (set.empty() ? "DO NOTHING" : "DO UPDATE SET " + set);
    }

    // In an upsert's DO UPDATE a bare column could be the row's or excluded's on the
    // server, while SQLite takes the row's: the row's are named with the table.
    static void QualifyUpsert(Tokens& t) {
        Reader r{t};
        const std::size_t insert = r.First();
        if (!r.Is(insert, "INSERT")) return;
        std::size_t table = r.Next(r.Next(insert));
        while (r.IsOp(r.Next(table), ".")) table = r.Next(r.Next(table));
        if (table >= t.size()) return;
        // A copy, since the insertions below may move the list's storage. An alias takes over
        // because the server then knows the row by the alias alone.
        Token target = t[table];
        if (r.Is(r.Next(table), "AS")) target = t[r.Next(r.Next(table))];
        std::size_t set = table;
        while (set < t.size() && !(r.Is(set, "DO") && r.Is(r.Next(set), "UPDATE"))) set = r.Next(set);
        if (set >= t.size()) return;
        set = r.Next(r.Next(set));
        int depth = 0;
        // True on the value side of an assignment: "=" turns it on and a comma turns it off for
        // the next target, both outside parentheses, so the commas of a call do not count.
        bool value = false;
        for (std::size_t i = r.Next(set); i < t.size(); i = r.Next(i)) {
            if (r.IsOp(i, "(")) {
                // A subquery has tables of its own that its bare columns may belong to, so it is
                // passed over whole.
                if (r.Is(r.Next(i), "SELECT")) {
                    i = r.Close(i);
                    continue;
                }
                ++depth;
            }
            if (r.IsOp(i, ")")) --depth;
            if (depth == 0 && r.IsOp(i, ",")) value = false;
            if (depth == 0 && r.IsOp(i, "=")) value = true;
            if (r.Is(i, "WHERE")) value = true;
            if (!value || (t[i].kind != Kind::Word && t[i].kind != Kind::Name)) continue;
            // Names already qualified, qualifiers themselves and function names stay as they are.
            if (r.IsOp(r.Prev(i), ".") || r.IsOp(r.Next(i), ".") || r.IsOp(r.Next(i), "(")) continue;
            if (t[i].kind == Kind::Word &&
                (t[i].text.find_first_of("$. ") != std::string::npos ||  // parameters, the rewrites' words
                 r.IsAny(i,
                         {"AND",    "OR",      "NOT",     "NULL",  "IS",   "IN",    "ILIKE",    "LIKE",
                          "ESCAPE", "BETWEEN", "CASE",    "WHEN",  "THEN", "ELSE",  "END",      "DISTINCT",
                          "FROM",   "EXISTS",  "COLLATE", "WHERE", "TRUE", "FALSE", "OPERATOR", "excluded"})))
                continue;
            if (r.Is(r.Prev(i), "COLLATE")) continue;
            t.insert(t.begin() + static_cast<std::ptrdiff_t>(i), {target, {Kind::Op, "."}});
            // Steps over the two inserted tokens and back onto the column; otherwise the same name
            // would be met again and qualified without end.
            i += 2;
        }
    }

    // SQLite sorts nulls first going up and last going down; the server the
    // other way. Each ORDER BY term without its own NULLS says SQLite's.
    static void NullsOrder(Tokens& t) {
        std::vector<std::pair<std::size_t, bool>> ends;  // after which token, descending
        Reader r{t};
        for (std::size_t i = 0; i < t.size(); ++i) {
            if (!r.Is(i, "ORDER") || !r.Is(r.Next(i), "BY")) continue;
            std::size_t from = r.Next(r.Next(i));
            const std::initializer_list<std::string_view> stop = {"LIMIT",     "OFFSET", "UNION", "EXCEPT",
                                                                  "INTERSECT", "ROWS",   "RANGE", "GROUPS",
                                                                  "FETCH",     "FOR",    "WINDOW"};
            // Inside parentheses Find also stops at the closing one, which keeps the last term
            // within its own subquery or window.
            const std::size_t end = r.Find(from, ";", stop);
            while (from < end) {
                const std::size_t comma = std::min(r.Find(from, ",", stop), end);
                const std::size_t last = r.Prev(comma);
                if (last < t.size() && last >= from &&
                    !(r.IsAny(last, {"FIRST", "LAST"}) && r.Is(r.Prev(last), "NULLS")))
                    ends.emplace_back(last, r.Is(last, "DESC"));
                from = comma < end ? r.Next(comma) : end;
            }
        }
        // Insertion runs from the back of the list to the front, so the positions still to be used
        // do not shift.
        std::sort(ends.begin(), ends.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        for (const auto& [at, desc] : ends) {
            const auto pos = t.begin() + static_cast<std::ptrdiff_t>(at) + 1;
            t.insert(pos, {Space(), Word(desc ? "NULLS LAST" : "NULLS FIRST")});
        }
    }

    // ---- expressions --------------------------------------------------------

    // The rewrites of SQLite's expression forms, over a whole statement.
    void Expressions(Tokens& t) {
        for (std::size_t i = 0; i < t.size(); ++i) {
            // Made anew each turn, and k with it: an insertion by a helper may move the list's
            // storage, so k must not be used after such a call.
            Reader r{t};
            Token& k = t[i];
            if (k.kind == Kind::Op) {
                if (k.text == "==") k.text = "=";
                // The alias goes in behind the closing parenthesis; the tokens inside are still
                // ahead and get their own rewrites.
                if (k.text == "(") SubqueryAlias(t, i);
                if (k.text == "+" && UnaryAt(t, i)) k.text.clear();  // SQLite's way of passing an index by
                continue;
            }
            if (k.kind == Kind::Number) {
                ConditionLiteral(t, i);
                continue;
            }
            // A quoted file name qualifies as the bare one does ("main"."SP").
            if (k.kind == Kind::Name && r.IsOp(r.Next(i), ".") && !r.IsOp(r.Prev(i), ".")) {
                Qualifier(t, i);
                continue;
            }
            if (k.kind != Kind::Word) continue;
            const std::size_t next = r.Next(i), prev = r.Prev(i);
            const bool qualified = r.IsOp(prev, ".");
            if (r.IsOp(next, ".") && !qualified) {
                Qualifier(t, i);
                continue;
            }
            const std::string w = kv::ToUpper(k.text);
            // Stands before the test for a qualifier so that t.rowid is refused too; PostgreSQL
            // tables have no such column.
            if (w == "ROWID" || w == "_ROWID_" || w == "OID") Refuse("the rowid");
            if (w.rfind("PRAGMA_", 0) == 0) Refuse("the PRAGMA function " + k.text);
            // After a dot a word is a column or table name even if it is spelled like a keyword,
            // so the rewrites below leave it alone.
            if (qualified) continue;
            if (w == "SQLITE_MASTER" || w == "SQLITE_SCHEMA") {
                k.text = "kvfn.sqlite_master";
            } else if (w == "TRIM" && r.IsOp(next, "(")) {
                // A keyword of the server's grammar, which would call its own trim.
                k.text = "\"trim\"";
            } else if (w == "CHAR" && r.IsOp(next, "(")) {
                // SQLite's char(code, ...); a type name to the server's grammar.
                k.text = "kvfn.\"char\"";
            } else if (w == "TRUE" || w == "FALSE") {
                // Boolean columns are bigint on the server, where comparing them with a real TRUE
                // would be a type error.
                k = {Kind::Number, w == "TRUE" ? "1" : "0"};
            } else if (w == "CURRENT_TIMESTAMP" || w == "CURRENT_DATE" || w == "CURRENT_TIME") {
                // SQLite gives UTC as text.
                const char* format = w == "CURRENT_DATE"   ? "YYYY-MM-DD"
                                     : w == "CURRENT_TIME" ? "HH24:MI:SS"
                                                           : "YYYY-MM-DD HH24:MI:SS";
                // The whole call sits in one token, so its parts are not taken for words to
                // rewrite.
                k.text = std::string("to_char(now() AT TIME ZONE 'UTC', '") + format + "')";
            } else if (w == "COLLATE") {
                if (r.Is(next, "NOCASE"))
                    t[next].text = kNoCaseCollation;
                else if (r.Is(next, "BINARY"))
                    t[next] = {Kind::Name, "C"};
                else
                    Refuse("the collation " + (next < t.size() ? t[next].text : std::string()));
            } else if (w == "IS") {
                Is(t, i);
            } else if (w == "LIKE") {
                Like(t, i);
            } else if (w == "GLOB") {
                Glob(t, i);
            } else if ((w == "INDEXED" && r.Is(next, "BY")) || (w == "NOT" && r.Is(next, "INDEXED"))) {
                // SQLite's choice of index: the server makes its own.
                const std::size_t last = w == "NOT" ? next : r.Next(next);
                // Covers INDEXED BY and the index name, or the two words NOT INDEXED.
                for (std::size_t d = i; d <= last && d < t.size(); ++d) t[d] = {Kind::Space, " "};
            } else if (w == "RAISE" && r.IsOp(next, "(")) {
                Raise(t, i);
            } else if (w == "REGEXP" || w == "MATCH") {
                Refuse(w);
            } else if (w == "CAST" && r.IsOp(next, "(")) {
                Cast(t, i);
            } else if (w == "LIMIT") {
                Limit(t, i);
            }
        }
    }

    // RAISE(ABORT | FAIL | ROLLBACK, message) ends the statement with the message, as
    // a constraint failure; RAISE(IGNORE) has no form.
    static void Raise(Tokens& t, std::size_t at) {
        Reader r{t};
        const std::size_t kind = r.Next(r.Next(at));
        const std::size_t comma = r.Next(kind);
        if (!r.IsAny(kind, {"ABORT", "FAIL", "ROLLBACK"}) || !r.IsOp(comma, ","))
            Refuse("RAISE without a message");
        t[at].text = "kvfn.raise_abort";
        t[kind] = {Kind::Space, " "};
        t[comma] = {Kind::Space, " "};
    }

    // Tells a sign from an addition by what stands before it. In "(+a" or "WHERE +a" it is a sign;
    // in "b + a" or ") + a" it has a left operand.
    static bool UnaryAt(const Tokens& t, std::size_t i) {
        Reader r{t};
        const std::size_t prev = r.Prev(i);
        if (prev >= t.size()) return true;
        if (t[prev].kind == Kind::Op) return t[prev].text != ")";
        return r.IsAny(prev, {"SELECT",   "WHERE", "AND",    "OR",     "NOT", "ON",     "WHEN",  "THEN",
                              "ELSE",     "BY",    "HAVING", "IN",     "IS",  "LIKE",   "ILIKE", "BETWEEN",
                              "DISTINCT", "LIMIT", "OFFSET", "VALUES", "SET", "RETURN", "CASE",  "ALL"});
    }

    // SQLite reads a subquery in FROM without a name; the server wants one.
    void SubqueryAlias(Tokens& t, std::size_t open) {
        Reader r{t};
        if (!r.IsAny(r.Prev(open), {"FROM", "JOIN"}) || !r.IsAny(r.Next(open), {"SELECT", "WITH", "VALUES"}))
            return;
        const std::size_t close = r.Close(open), next = r.Next(close);
        // A name or word after the parenthesis is the alias, or AS before it, unless it begins the
        // next clause or join.
        if (next < t.size() && (t[next].kind == Kind::Name || t[next].kind == Kind::Word) &&
            !r.IsAny(next, {"WHERE", "GROUP",  "ORDER",     "LIMIT", "OFFSET", "HAVING", "WINDOW",
                            "UNION", "EXCEPT", "INTERSECT", "JOIN",  "INNER",  "LEFT",   "RIGHT",
                            "FULL",  "CROSS",  "NATURAL",   "ON",    "USING",  "ON"}))
            return;
        t.insert(t.begin() + static_cast<std::ptrdiff_t>(close) + 1,
                 Word(" AS kv_from" + std::to_string(++subqueries_)));
    }

    // alias.table for an ATTACHed file, main.table for the own one.
    void Qualifier(Tokens& t, std::size_t i) const {
        Reader r{t};
        const std::string q = Lower(t[i]);
        const std::size_t dot = r.Next(i), name = r.Next(dot);
        const bool master = r.Is(name, "sqlite_master") || r.Is(name, "sqlite_schema");
        if (q == "main") {
            if (master) {
                // With the qualifier blanked the bare sqlite_master is still ahead of the walk,
                // which then turns it into the kvfn view like any other.
                t[i] = t[dot] = Space();
            } else if (ctx_.schema.empty()) {
                t[i] = t[dot] = {Kind::Space, ""};
            } else {
                t[i] = {Kind::Name, ctx_.schema};
            }
        } else if (q == "temp") {
            if (master) Refuse("sqlite_temp_master");
            t[i].text = "pg_temp";
        } else if (const auto it = ctx_.attached.find(q); it != ctx_.attached.end()) {
            if (master) {
                // An attached file is a schema on the server, so its catalogue comes from a
                // function given that schema's name. The table name is blanked too, or the walk
                // would rewrite it a second time.
                t[i] = Word("kvfn.sqlite_master_of('" + it->second + "')");
                t[dot] = t[name] = Space();
                return;
            }
            t[i] = {Kind::Name, it->second};
        }
    }

    // x IS y compares as equal when both are null.
    static void Is(Tokens& t, std::size_t i) {
        Reader r{t};
        std::size_t next = r.Next(i);
        const bool negated = r.Is(next, "NOT");
        if (negated) next = r.Next(next);
        if (r.IsAny(next, {"NULL", "DISTINCT"})) return;
        if (negated) {
            t[r.Next(i)] = Space();
            t[i].text += " DISTINCT FROM";
        } else {
            t[i].text += " NOT DISTINCT FROM";
        }
    }

    // SQLite's LIKE is blind to case and has no escape character unless given one.
    static void Like(Tokens& t, std::size_t i) {
        Reader r{t};
        t[i].text = "ILIKE";
        const std::size_t pattern = r.Next(i);
        if (pattern >= t.size() || r.IsOp(pattern, "(")) return;
        if (t[pattern].kind != Kind::String && t[pattern].kind != Kind::Word) return;
        // The clause must follow the complete pattern. Where a call, a qualified name or a ||
        // chain follows, this token is not its end, and ILIKE stands alone.
        if (r.IsOp(r.Next(pattern), "(") || r.IsOp(r.Next(pattern), ".") || r.IsOp(r.Next(pattern), "||"))
            return;
        if (r.Is(r.Next(pattern), "ESCAPE")) return;
        t.insert(t.begin() + static_cast<std::ptrdiff_t>(pattern) + 1, Word(" ESCAPE ''"));
    }

    // GLOB with a literal pattern as the server's regular expression, case kept.
    static void Glob(Tokens& t, std::size_t i) {
        Reader r{t};
        const std::size_t pattern = r.Next(i);
        if (pattern >= t.size() || t[pattern].kind != Kind::String)
            Refuse("GLOB with a pattern not written out");
        // The quotes are cut off and doubled apostrophes made single, so the loop sees the
        // pattern's real characters; apostrophes are doubled again on the way out.
        const std::string glob =
            Undouble(std::string_view(t[pattern].text).substr(1, t[pattern].text.size() - 2), '\'');
        std::string re = "^";
        for (std::size_t c = 0; c < glob.size(); ++c) {
            const char ch = glob[c];
            if (ch == '*') {
                re += ".*";
            } else if (ch == '?') {
                re += '.';
            } else if (ch == '[') {
                // The search begins two characters on because a ] directly after the [ is a member
                // of the set, not its end.
                const std::size_t close = glob.find(']', c + 2);
                if (close == std::string::npos) Refuse("GLOB with an open [");
                std::string set = glob.substr(c + 1, close - c - 1);
                // In a PostgreSQL bracket set a backslash escapes the next character, so it is
                // doubled to stand for itself; s++ steps over the one just added.
                for (std::size_t s = 0; s < set.size(); ++s)
                    if (set[s] == '\\') set.insert(s++, 1, '\\');
                re += "[" + set + "]";
                c = close;
            } else {
                // These have a meaning in a regular expression but none in GLOB, so "a.b" is
                // written a\.b and matches just a dot.
                if (std::string_view(".^$+(){}|\\").find(ch) != std::string_view::npos) re += '\\';
                re += ch == '\'' ? std::string("''") : std::string(1, ch);
            }
        }
        // Named with its schema because citext brings a ~ of its own that ignores case, which a
        // citext column would otherwise pick.
        t[i].text = "OPERATOR(pg_catalog.~)";
        t[pattern].text = "'" + re + "$'";
    }

    // CAST to SQLite's types with SQLite's results, through the function schema.
    static void Cast(Tokens& t, std::size_t i) {
        Reader r{t};
        const std::size_t open = r.Next(i), close = r.Close(open);
        // Searches at the depth of the argument, so the AS of a CAST nested in it is passed over;
        // that one is rewritten when the walk gets there.
        const std::size_t as = r.Find(r.Next(open), "", {"AS"});
        if (as >= close) Refuse("CAST without AS");
        std::string type;
        for (std::size_t k = r.Next(as); k < close; k = r.Next(k)) {
            if (r.IsOp(k, "(")) break;
            type += (type.empty() ? "" : " ") + kv::ToUpper(t[k].text);
        }
        std::string function;
        // Matched by part of the name and in this order, like SQLite's own rules for declared
        // types: BIGINT and INT8 both count as integer. A size such as the (10) of VARCHAR(10) was
        // left out above.
        if (type.find("INT") != std::string::npos)
            function = "cast_integer";
        else if (type.find("CHAR") != std::string::npos || type.find("CLOB") != std::string::npos ||
                 type.find("TEXT") != std::string::npos)
            function = "cast_text";
        else if (type.find("REAL") != std::string::npos || type.find("FLOA") != std::string::npos ||
                 type.find("DOUB") != std::string::npos)
            function = "cast_real";
        else if (type == "NUMERIC" || type == "DECIMAL")
            function = "cast_numeric";
        else
            Refuse("CAST AS " + type);
        t[i].text = "kvfn." + function;
        for (std::size_t k = as; k < close; ++k) t[k] = {Kind::Space, ""};
        if (t[as - 1].kind == Kind::Space) t[as - 1].text.clear();
    }

    // LIMIT m, n is LIMIT n OFFSET m; a negative limit is none.
    static void Limit(Tokens& t, std::size_t i) {
        Reader r{t};
        const std::size_t from = r.Next(i);
        const std::size_t comma = r.Find(from, ",", {"OFFSET"});
        const std::size_t end = r.Find(from, ";", {"UNION", "EXCEPT", "INTERSECT"});
        // The minus is a token of its own, so a negative literal is a minus and a number with
        // nothing after them before b. A longer expression that starts with a minus does not
        // count.
        auto negative = [&](std::size_t a, std::size_t b) {
            return r.IsOp(a, "-") && r.Next(a) < b && t[r.Next(a)].kind == Kind::Number &&
                   r.Next(r.Next(a)) >= b;
        };
        // Find may have stopped at OFFSET, at a parenthesis or at the end; the swap is for a real
        // comma within this LIMIT.
        if (comma < end && r.IsOp(comma, ",")) {
            Tokens out(t.begin(), t.begin() + static_cast<std::ptrdiff_t>(i) + 1);
            out.push_back(Space());
            if (negative(r.Next(comma), end))
                out.push_back(Word("ALL"));
            else
                out.insert(out.end(), t.begin() + static_cast<std::ptrdiff_t>(comma) + 1,
                           t.begin() + static_cast<std::ptrdiff_t>(end));
            out.insert(out.end(), {Space(), Word("OFFSET"), Space()});
            out.insert(out.end(), t.begin() + static_cast<std::ptrdiff_t>(from),
                       t.begin() + static_cast<std::ptrdiff_t>(comma));
            out.push_back(Space());
            out.insert(out.end(), t.begin() + static_cast<std::ptrdiff_t>(end), t.end());
            t = std::move(out);
        } else if (negative(from, std::min(comma, end))) {
            t[from] = Word("ALL");
            t[r.Next(from)] = {Kind::Space, ""};
        }
    }

    // SQLite takes a number as a condition (WHERE 0); the server wants a truth value.
    static void ConditionLiteral(Tokens& t, std::size_t i) {
        Reader r{t};
        if (!r.IsAny(r.Prev(i), {"WHERE", "HAVING", "ON"})) return;
        const std::size_t next = r.Next(i);
        if (next < t.size() && !r.IsOp(next, ")") && !r.IsOp(next, ";") &&
            !r.IsAny(next, {"AND", "OR", "ORDER", "GROUP", "LIMIT", "UNION", "EXCEPT", "INTERSECT", "WINDOW",
                            "ON", "RETURNING"}))
            return;
        t[i] = Word(std::stod(t[i].text) != 0 ? "TRUE" : "FALSE");
    }
};

// Splits a script's tokens into statements; a trigger's body holds semicolons up to its END.
std::vector<Tokens> Statements(const Tokens& t) {
    std::vector<Tokens> out;
    Tokens current;
    Reader r{t};
    bool trigger = false, body = false;
    int cases = 0;
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (t[i].kind == Kind::Word) {
            Reader c{current};
            // `current` holds the tokens before this one, so TRIGGER counts in a statement that
            // began with CREATE and not in DROP TRIGGER.
            const std::size_t first = c.First();
            if (c.Is(first, "CREATE") && (r.Is(i, "TRIGGER"))) trigger = true;
            // Needs the trigger flag, since a BEGIN that opens a transaction has to end at its own
            // semicolon.
            if (trigger && r.Is(i, "BEGIN")) body = true;
            if (body && r.Is(i, "CASE")) ++cases;
            if (body && r.Is(i, "END")) {
                // A CASE also closes with END. Counting the open ones keeps the body from ending
                // at the first of them, which would cut the trigger in two at the next semicolon.
                if (cases > 0)
                    --cases;
                else
                    body = trigger = false;
            }
        }
        if (r.IsOp(i, ";") && !body) {
            // Stray semicolons and blank stretches leave a list of spaces, which is not passed on
            // as a statement.
            if (Reader{current}.First() < current.size()) out.push_back(std::move(current));
            current.clear();
            trigger = false;
            continue;
        }
        current.push_back(t[i]);
    }
    // The last statement of a script may lack its semicolon.
    if (Reader{current}.First() < current.size()) out.push_back(std::move(current));
    return out;
}

}  // namespace

bool CaseFreeColumn(std::string_view name) {
    return std::any_of(kCaseFreeColumns.begin(), kCaseFreeColumns.end(),
                       [&](std::string_view c) { return kv::IEquals(c, name); });
}

// Takes at most one statement, and blank text gives an empty string. A CREATE TRIGGER still yields
// two, joined by a semicolon and a line break, so the caller must be able to run both from one
// text.
std::string Translate(std::string_view sql, const DialectContext& ctx) {
    const auto statements = Statements(Tokenize(sql));
    if (statements.size() > 1) Refuse("several statements in one");
    if (statements.empty()) return {};
    const auto out = Translator(ctx).Statement(statements[0]);
    std::string joined;
    for (const auto& s : out) joined += (joined.empty() ? "" : ";\n") + s;
    return joined;
}

std::vector<std::string> TranslateScript(std::string_view script, const DialectContext& ctx) {
    // One translator serves the whole script, so the numbers of subquery names run on from
    // statement to statement.
    Translator translator(ctx);
    std::vector<std::string> out;
    for (auto& statement : Statements(Tokenize(script)))
        for (auto& s : translator.Statement(std::move(statement))) out.push_back(std::move(s));
    return out;
}

}  // namespace db::pg

#pragma once
// What the ledger's list window shows of a run: a main line per row, its
// narration and cheque lines, then the period and grand totals.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <span>
#include <string>
#include <vector>

#include "books/Ledger.h"
#include "platform/base/Date.h"
#include "platform/db/Connection.h"

namespace books {

// The list's columns.
enum LedgerColumn {
    kColDate,
    kColDocNo,
    kColType,
    kColParticulars,
    kColInner,
    kColDebit,
    kColCredit,
    kColBalance,
    kColTrnId,
    kColDocId,
    kColMdlId,
    kColInterest,
    kColDays,
    kLedgerColumns
};

// What the lines' cells take beyond their rows: the To date, whether days
// show, and the totals of the rows listed.
struct LedgerListSums {
    kv::Date to;
    bool days = false;
    double periodDr = 0, periodCr = 0, grandDr = 0, grandCr = 0, interest = 0;
    long daySum = 0;
    void Add(const LedgerRow& r);
};

// What a line shows of its row.
enum class LedgerLineKind : std::uint8_t { Row, Narration, Cheque, PeriodTotal, GrandTotal };

// A line's cells, each made into the list's text when asked for: the lines
// only point at their rows, so the texts of a line live only while the grid
// takes them.
class LedgerCells {
public:
    // row: none for the totals' lines.
    LedgerCells(const LedgerRow* row, const LedgerListSums& sums, LedgerLineKind kind)
        : row_(row), sums_(&sums), kind_(kind) {}
    // The column's text; a blank " " where nothing shows ("" in the date).
    std::string operator[](int column) const;
    // Every column's text, in order.
    std::vector<std::string> All() const;

private:
    const LedgerRow* row_;
    const LedgerListSums* sums_;
    LedgerLineKind kind_;
};

// A line as the list adds it; valid while its list lives.
struct LedgerListLine {
    LedgerCells cells;
    bool creditBalance = false;  // the balance in red
    std::span<const int> boldCells;
};

// The lines of a run, holding its rows.
class LedgerList {
public:
    LedgerList(std::vector<LedgerRow> rows, const kv::Date& to, bool days);

    std::size_t size() const { return lines_.size(); }
    LedgerListLine operator[](std::size_t i) const;

    class iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = LedgerListLine;
        using difference_type = std::ptrdiff_t;
        iterator(const LedgerList& list, std::size_t i) : list_(&list), i_(i) {}
        LedgerListLine operator*() const { return (*list_)[i_]; }
        iterator& operator++() {
            ++i_;
            return *this;
        }
        bool operator==(const iterator& o) const { return i_ == o.i_; }

    private:
        const LedgerList* list_;
        std::size_t i_;
    };
    iterator begin() const { return {*this, 0}; }
    iterator end() const { return {*this, lines_.size()}; }

private:
    struct Line {
        std::uint32_t row;  // the row's place; the totals' lines take none
        LedgerLineKind kind;
    };

    std::vector<LedgerRow> rows_;
    std::vector<Line> lines_;
    LedgerListSums sums_;
};

// days: whether the source window asked for interest ("Days" shown).
LedgerList LedgerListLines(std::vector<LedgerRow> rows, const kv::Date& to, bool days);

// The same lines of a stored run, handed to each in order as its rows are
// read, no row kept past its lines: what a window fills its grid from. A
// line is valid during its call. Gives the lines.
std::size_t ListLedgerRun(const db::Connection& cnWork, long runId, const kv::Date& to, bool days,
                          const std::function<void(const LedgerListLine&)>& each);

// "  Ledger of <name>  From : dd-MM-yyyy  To : dd-MM-yyyy  "
std::string LedgerHeading(const std::string& accountName, const kv::Date& from, const kv::Date& to);

}  // namespace books

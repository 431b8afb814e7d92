#pragma once
// The floor of an account's ledger run (and of the cash and bank books, which
// are its runs in their own style), through plain SQLite, and what a run holds
// to check it by.
#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "bench/Statements.h"
#include "books/BookPrints.h"
#include "books/CashBank.h"
#include "books/Ledger.h"
#include "books/LedgerList.h"
#include "platform/base/Date.h"
#include "platform/base/Text.h"
#include "platform/print/TextPageWriter.h"
#include "rules/DocType.h"
#include "shell/LibFun01.h"
#include "shell/WorkingContext.h"
#include "shell/mdlTextPrint.h"

namespace bench_data {

// What a ledger run holds: its rows, their amounts and interest, and the last balance.
struct LedgerTotals {
    long long rows = 0;
    double dr = 0, cr = 0, inner = 0, interest = 0, last = 0;
    bool operator==(const LedgerTotals& o) const {
        const auto near = [](double a, double b) { return std::fabs(a - b) < 0.01; };
        return rows == o.rows && near(dr, o.dr) && near(cr, o.cr) && near(inner, o.inner) &&
               near(interest, o.interest) && near(last, o.last);
    }
};

// Every column of a ledger run's rows, for a check row by row.
inline constexpr const char* kLedgerColumns =
    "SrNo, PageNo, DocGroup, DocDate, DocNo, DocType, DocIND, Particulars, Narration, ChNo, ChBank, "
    "round(InnerCol, 2), round(DrAmt, 2), round(CrAmt, 2), round(BalAmt, 2), round(Interest, 2), TrnId, "
    "DocId, "
    "MdlId";

inline LedgerTotals LedgerRun(long long runId) {
    RawStatements raw(Ctx().cnWork);
    sqlite3_stmt* st = raw.Bound(
        "SELECT COUNT(*), TOTAL(DrAmt), TOTAL(CrAmt), TOTAL(InnerCol), TOTAL(Interest), (SELECT BalAmt FROM "
        "ActLedg WHERE ActLedgId = ?1 AND DocDate IS NOT NULL ORDER BY SrNo DESC LIMIT 1) FROM ActLedg WHERE "
        "ActLedgId = ?1",
        {runId});
    RawStep(raw.Handle(), st);
    return {sqlite3_column_int64(st, 0),  sqlite3_column_double(st, 1), sqlite3_column_double(st, 2),
            sqlite3_column_double(st, 3), sqlite3_column_double(st, 4), sqlite3_column_double(st, 5)};
}

inline std::string ColumnText(sqlite3_stmt* st, int i) {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
    return p ? p : "";
}

// Days since 1970 of a stored date's "yyyy-mm-dd".
inline long DayNumber(const char* iso) {
    int y = std::atoi(iso), m = std::atoi(iso + 5), d = std::atoi(iso + 8);
    y -= m <= 2;
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = y - era * 400, doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    return era * 146097L + yoe * 365 + yoe / 4 - yoe / 100 + doy - 719468;
}

// The ledger run's floor, through plain SQLite: the opening balance and the
// account names each from one read, the account's postings from one ordered
// read, and a row a voucher (with a row a line under a voucher that reaches
// the account on several) with its running balance and interest written by one
// prepared insert a hundred rows a statement in one transaction. Writes run
// -1 and gives its rows; they stay for the check (LedgerRun(-1)) and are
// deleted by the caller.
// The statements on the working files, prepared once and kept from run to
// run, as the program keeps its own.
struct LedgerFloorFiles {
    RawStatements mst{Ctx().cnMst}, trn{Ctx().cnTrn}, work{Ctx().cnWork};
};

inline long long LedgerRunFloor(LedgerFloorFiles& files, long long act, const kv::Date& from,
                                const kv::Date& to, std::optional<double> rate,
                                const books::BookStyle& style) {
    std::unordered_map<long long, std::string> names;
    {
        RawStatements& mst = files.mst;
        sqlite3_stmt* st = mst.Bound("SELECT ActId, ActName FROM ActMst");
        // Each name as a row takes it, cut once here.
        while (RawStep(mst.Handle(), st))
            names.emplace(sqlite3_column_int64(st, 0), ColumnText(st, 1).substr(0, 100));
    }
    static const std::string noName;
    const auto name = [&](long long id) -> const std::string& {
        const auto it = names.find(id);
        return it == names.end() ? noName : it->second;
    };
    RawStatements& trn = files.trn;
    sqlite3_stmt* st =
        trn.Bound("SELECT TOTAL(OpAmt) FROM OpBal WHERE NewId = 1 AND OldId = 1 AND ActId = ?", {act});
    RawStep(trn.Handle(), st);
    double balance = sqlite3_column_double(st, 0);
    // The header side in the account's index, each header's lines by key; the
    // line side in the account's lines, each header by key.
    const std::string columns =
        "SELECT File1.File1Id, File2.File2Id, File1.DocId, File1.DocDate, File1.DocPref, File1.DocNo, "
        "File1.ActId, File2.ActId, File1.ActEffect, File2.ActEffect, File1.DocAmt, File2.Amt, File1.DocRmk, "
        "File2.DocRmk, File1.ChqNo, File2.ChqNo, File1.DrawnBank, File2.DrawnBank ";
    const std::string period =
        "File1.NewId = 1 AND File1.OldId = 1 AND File1.DocDate >= ? AND File1.DocDate < ? AND ";
    const std::string first = from.ToIso().substr(0, 10), after = to.AddDays(1).ToIso().substr(0, 10);
    st = trn.Bound(columns + "FROM File1 INNER JOIN File2 ON File2.File1Id = File1.File1Id WHERE " + period +
                       "File1.ActId = ? UNION ALL " + columns +
                       "FROM File2 CROSS JOIN File1 WHERE File1.File1Id = File2.File1Id AND " + period +
                       "File2.ActId = ? AND File1.ActId <> ? ORDER BY 4, 1, 2",
                   {first, after, act, first, after, act, act});

    RawStatements& work = files.work;
    // The rows written a hundred a statement, as the program writes them: a
    // statement a row costs more than the rows.
    struct Out {
        long serial, docGroup;
        std::string date, no, type;
        const char* ind;
        std::string particulars, narration, chqNo, bank;
        double inner, dr, cr, bal, interest;
        long long trnId;
        int docId, mdlId;
    };
    constexpr std::size_t kBatch = 100;
    std::vector<Out> pending;
    pending.reserve(kBatch);
    const auto flush = [&] {
        if (pending.empty()) return;
        std::string sql =
            "INSERT INTO ActLedg (ActLedgId, SrNo, PageNo, DocGroup, DocDate, DocNo, DocType, DocIND, "
            "Particulars, Narration, ChNo, ChBank, InnerCol, DrAmt, CrAmt, BalAmt, Interest, TrnId, DocId, "
            "MdlId) VALUES ";
        for (std::size_t r = 0; r < pending.size(); ++r)
            sql += r ? ", (-1, ?, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"
                     : "(-1, ?, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
        sqlite3_stmt* wr = work.Bound(sql);
        int k = 0;
        const auto text = [&](const std::string& t) {
            sqlite3_bind_text(wr, ++k, t.c_str(), static_cast<int>(t.size()), SQLITE_STATIC);
        };
        for (const Out& o : pending) {
            sqlite3_bind_int64(wr, ++k, o.serial);
            sqlite3_bind_int64(wr, ++k, o.docGroup);
            if (o.date.empty())
                sqlite3_bind_null(wr, ++k);
            else
                text(o.date);
            text(o.no);
            text(o.type);
            sqlite3_bind_text(wr, ++k, o.ind, -1, SQLITE_STATIC);
            text(o.particulars);
            text(o.narration);
            text(o.chqNo);
            text(o.bank);
            sqlite3_bind_double(wr, ++k, o.inner);
            sqlite3_bind_double(wr, ++k, o.dr);
            sqlite3_bind_double(wr, ++k, o.cr);
            sqlite3_bind_double(wr, ++k, o.bal);
            sqlite3_bind_double(wr, ++k, o.interest);
            sqlite3_bind_int64(wr, ++k, o.trnId);
            sqlite3_bind_int(wr, ++k, o.docId);
            sqlite3_bind_int(wr, ++k, o.mdlId);
        }
        RawStep(work.Handle(), wr);
        pending.clear();
    };
    const long toDay = DayNumber(to.ToIso().c_str());
    long serial = 0, group = 0;
    const auto row = [&](long docGroup, const std::string& date, const std::string& no,
                         const std::string& type, const char* ind, const std::string& particulars,
                         const std::string& narration, const std::string& chqNo, const std::string& bank,
                         double inner, double dr, double cr, double bal, double interest, long long trnId,
                         int docId) {
        // A voucher's rows are of the account vouchers' module; the opening row of none.
        pending.push_back({++serial, docGroup, date, no, type, ind, particulars, narration, chqNo, bank,
                           inner, dr, cr, bal, interest, trnId, docId, trnId ? 14 : 0});
        if (pending.size() == kBatch) flush();
    };
    const auto interestOf = [&](double net, long day) {
        return rate ? net * *rate / 100 / 365 * static_cast<double>(toDay - day) : 0.0;
    };
    work.Run("BEGIN IMMEDIATE");
    const std::string none;
    // The opening row carries no running balance: its sides give it.
    row(0, from.ToIso(), none, none, "0", "Opening Balance", none, none, none, 0, balance >= 0 ? balance : 0,
        balance < 0 ? -balance : 0, 0, interestOf(balance, DayNumber(first.c_str())), 0, 0);
    struct Line {
        long long f1, act1, act2;
        int docId;
        std::string date, pref, no, effect1, effect2, rmk1, rmk2, chq1, chq2;
        double docAmt, amt;
        long long bank1, bank2;
    };
    std::vector<Line> voucher;
    const auto write = [&] {
        if (voucher.empty()) return;
        const Line& f = voucher.front();
        double dr = 0, cr = 0;
        const auto post = [&](const std::string& effect, double amount) {
            if (effect == "1") dr += amount;
            if (effect == "2") cr += amount;
        };
        if (f.act1 == act) post(f.effect1, f.docAmt);
        for (const Line& l : voucher)
            if (l.act2 == act) post(l.effect2, l.amt);
        balance += dr - cr;
        const long day = DayNumber(f.date.c_str());
        const std::string no =
            ((style.trimPrefix ? kv::Trim(f.pref) : f.pref) + kv::Trim(f.no)).substr(0, 20);
        const std::string type(GetDocType(static_cast<std::int16_t>(f.docId)).code());
        const std::string narration = kv::Trim(f.rmk1).substr(0, style.narrationWidth);
        const std::string day10 = f.date.substr(0, 10);
        if (voucher.size() == 1) {
            row(0, day10, no, type, " ", name(act == f.act1 ? f.act2 : f.act1), narration,
                f.chq1.substr(0, 20), name(f.bank1).substr(0, 50), 0, dr, cr, balance,
                interestOf(dr - cr, day), f.f1, f.docId);
        } else {
            const long g = style.groups ? ++group : 0;
            row(g, day10, no, type, " ", "(As per following detail)", narration, f.chq1.substr(0, 20),
                name(f.bank1).substr(0, 50), 0, dr, cr, balance, interestOf(dr - cr, day), f.f1, f.docId);
            for (std::size_t i = 0; i < voucher.size(); ++i) {
                const Line& l = voucher[i];
                row(g, none, none, none, i == 0 ? " " : "1", name(l.act2),
                    i == 0 ? kv::Trim(l.rmk2).substr(0, style.narrationWidth) : none,
                    i == 0 ? l.chq2.substr(0, 20) : none, i == 0 ? name(l.bank2).substr(0, 50) : none,
                    l.effect2 == "1" ? -l.amt : l.amt, 0, 0, 0, 0, l.f1, l.docId);
            }
        }
        voucher.clear();
    };
    while (RawStep(trn.Handle(), st)) {
        const long long f1 = sqlite3_column_int64(st, 0);
        if (!voucher.empty() && voucher.front().f1 != f1) write();
        voucher.push_back({f1, sqlite3_column_int64(st, 6), sqlite3_column_int64(st, 7),
                           sqlite3_column_int(st, 2), ColumnText(st, 3), ColumnText(st, 4), ColumnText(st, 5),
                           kv::Trim(ColumnText(st, 8)), kv::Trim(ColumnText(st, 9)), ColumnText(st, 12),
                           ColumnText(st, 13), ColumnText(st, 14), ColumnText(st, 15),
                           sqlite3_column_double(st, 10), sqlite3_column_double(st, 11),
                           sqlite3_column_int64(st, 16), sqlite3_column_int64(st, 17)});
    }
    write();
    flush();
    work.Run("COMMIT");
    return serial;
}

// The list's lines made into texts as the ledger window adds them to its
// grid, each line's dropped after it (the grid keeps its own): their length.
inline std::size_t CellTexts(const books::LedgerList& list) {
    std::size_t chars = 0;
    for (const books::LedgerListLine& line : list)
        for (int k = 0; k < books::kLedgerColumns; ++k) chars += line.cells[k].size();
    return chars;
}

// A stored run's lines as the list window fills its grid from them: every
// cell's text made and handed to cell, in order. Gives the lines.
template <class Cell>
std::size_t ListedCells(const db::Connection& cnWork, long runId, const kv::Date& to, bool days, Cell& cell) {
    return books::ListLedgerRun(cnWork, runId, to, days, [&](const books::LedgerListLine& line) {
        for (int k = 0; k < books::kLedgerColumns; ++k) cell(line.cells[k]);
    });
}

inline long long LedgerRunFloor(long long act, const kv::Date& from, const kv::Date& to,
                                std::optional<double> rate, const books::BookStyle& style) {
    LedgerFloorFiles files;
    return LedgerRunFloor(files, act, from, to, rate, style);
}

inline void DeleteLedgerFloor() {
    RawStatements(Ctx().cnWork).Run("DELETE FROM ActLedg WHERE ActLedgId = -1");
}

// What a list's cells hold, to check a floor's cells against the program's:
// their count and characters and a hash of their texts in order.
struct CellSum {
    std::size_t cells = 0, chars = 0;
    std::uint64_t hash = 1469598103934665603ULL;
    void operator()(std::string_view text) {
        ++cells;
        chars += text.size();
        for (const char c : text) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
        hash = (hash ^ 0x1FF) * 1099511628211ULL;
    }
    bool operator==(const CellSum&) const = default;
};

// The cells' length alone, as the grid's fill takes each text and drops it.
struct CellChars {
    std::size_t chars = 0;
    void operator()(std::string_view text) { chars += text.size(); }
};

inline CellSum CellsOf(const books::LedgerList& list) {
    CellSum sum;
    for (const books::LedgerListLine& line : list)
        for (int k = 0; k < books::kLedgerColumns; ++k) sum(line.cells[k]);
    return sum;
}

inline CellSum CellsOf(const std::vector<books::CashListLine>& lines) {
    CellSum sum;
    for (const books::CashListLine& line : lines)
        for (const std::string& cell : line.cells) sum(cell);
    return sum;
}

// A run's rows as the lists show them, read through plain SQLite in their order.
struct ListRow {
    std::string date;  // "yyyy-mm-dd...", empty for none
    std::string docNo, docType, docInd, particulars, narration, chNo, chBank;
    double inner = 0, dr = 0, cr = 0, bal = 0, interest = 0;
    long long trnId = 0;
    int docId = 0, mdlId = 0;
};

template <class Each>
void ReadListRows(RawStatements& work, long long runId, Each each) {
    sqlite3_stmt* st = work.Bound(
        "SELECT DocDate, DocNo, DocType, DocIND, Particulars, Narration, ChNo, ChBank, InnerCol, DrAmt, "
        "CrAmt, BalAmt, Interest, TrnId, DocId, MdlId FROM ActLedg WHERE ActLedgId = ? ORDER BY SrNo",
        {runId});
    ListRow r;
    while (RawStep(work.Handle(), st)) {
        r.date = ColumnText(st, 0);
        r.docNo = ColumnText(st, 1);
        r.docType = ColumnText(st, 2);
        r.docInd = ColumnText(st, 3);
        r.particulars = ColumnText(st, 4);
        r.narration = ColumnText(st, 5);
        r.chNo = ColumnText(st, 6);
        r.chBank = ColumnText(st, 7);
        r.inner = sqlite3_column_double(st, 8);
        r.dr = sqlite3_column_double(st, 9);
        r.cr = sqlite3_column_double(st, 10);
        r.bal = sqlite3_column_double(st, 11);
        r.interest = sqlite3_column_double(st, 12);
        r.trnId = sqlite3_column_int64(st, 13);
        r.docId = sqlite3_column_int(st, 14);
        r.mdlId = sqlite3_column_int(st, 15);
        each(r);
    }
}

// "dd/mm/yyyy" of a stored "yyyy-mm-dd".
inline std::string ListDate(const std::string& iso) {
    if (iso.size() < 10) return "";
    return iso.substr(8, 2) + "/" + iso.substr(5, 2) + "/" + iso.substr(0, 4);
}

// The ledger list's floor: the run's rows read once through plain SQLite and
// every cell of every line made as the list makes it (a main line a row, its
// narration and cheque lines, the period and grand totals) and handed to
// cell, in order; nothing kept but the totals. Gives the lines.
template <class Cell>
std::size_t LedgerListFloor(RawStatements& work, long long runId, const kv::Date& to, bool days, Cell& cell) {
    const auto sided = [](double v) {
        return v == 0 ? std::string(" ") : FormatDec(std::fabs(v), 2) + (v < 0 ? "Cr" : "Dr");
    };
    const auto amount = [](double v) { return v == 0 ? std::string(" ") : FormatDec(v, 2); };
    const long toDay = DayNumber(to.ToIso().c_str());
    std::size_t lines = 0;
    long long daySum = 0;
    double grandDr = 0, grandCr = 0, periodDr = 0, periodCr = 0, interest = 0;
    const auto textLine = [&](const std::string& particulars) {
        cell("");
        for (int k = 1; k < books::kLedgerColumns; ++k) cell(k == books::kColParticulars ? particulars : " ");
        ++lines;
    };
    ReadListRows(work, runId, [&](const ListRow& r) {
        const long d = r.date.empty() ? 0 : toDay - DayNumber(r.date.c_str());
        cell(ListDate(r.date));
        cell(r.docNo);
        cell(r.docType);
        cell(r.particulars);
        cell(sided(r.inner));
        cell(amount(r.dr));
        cell(amount(r.cr));
        cell(sided(r.bal));
        cell(std::to_string(r.trnId));
        cell(std::to_string(r.docId));
        cell("");
        cell(FormatDec(r.interest, 2));
        cell(days ? std::to_string(d) : " ");
        ++lines;
        if (!r.narration.empty()) textLine(OneLine(r.narration));
        if (!r.chNo.empty()) textLine(r.chBank + "  Ch.No. " + r.chNo);
        if (days) daySum += d;
        grandDr += r.dr;
        grandCr += r.cr;
        if (r.docInd != "0") periodDr += r.dr, periodCr += r.cr;
        interest += r.interest;
    });
    for (const bool grand : {false, true}) {
        cell("");
        for (int k = 1; k < books::kLedgerColumns; ++k) switch (k) {
                case books::kColInner:
                    cell(grand ? "Grand Total" : "Period Total");
                    break;
                case books::kColDebit:
                    cell(PlainNumber(grand ? grandDr : periodDr));
                    break;
                case books::kColCredit:
                    cell(PlainNumber(grand ? grandCr : periodCr));
                    break;
                case books::kColInterest:
                    cell(grand ? FormatDec(interest, 2) : " ");
                    break;
                case books::kColDays:
                    cell(grand && days ? std::to_string(daySum) : " ");
                    break;
                default:
                    cell(" ");
            }
        ++lines;
    }
    return lines;
}

// The cash book list's floor, balanced by the day: the run's rows read once
// through plain SQLite, a day's closing, blank and opening lines before the
// first row of another day, each row's lines, the last closing and the period
// total, every cell handed to cell in order. Gives the lines.
template <class Cell>
std::size_t CashListFloor(RawStatements& work, long long runId, Cell& cell) {
    std::size_t lines = 0;
    const auto line = [&](std::initializer_list<std::pair<int, std::string>> cells) {
        auto at = cells.begin();
        for (int k = 0; k < books::kCashColumns; ++k)
            if (at != cells.end() && at->first == k)
                cell((at++)->second);
            else
                cell(" ");
        ++lines;
    };
    const auto closing = [&](double carried) {
        const std::string a =
            carried == 0 ? "" : PlainNumber(std::fabs(carried)) + " " + (carried > 0 ? "Cr" : "Dr");
        if (carried > 0)
            line({{books::kCashParticulars, "Closing Balance C/F"}, {books::kCashCredit, a}});
        else if (carried < 0)
            line({{books::kCashParticulars, "Closing Balance C/F"}, {books::kCashDebit, a}});
        else
            line({{books::kCashParticulars, "Closing Balance C/F"}});
    };
    std::string key;
    double carried = 0, dr = 0, cr = 0;
    ReadListRows(work, runId, [&](const ListRow& r) {
        const bool opening = kv::Trim(r.docInd) == "0";
        if (!r.date.empty() && !opening) {
            std::string k = r.date.substr(0, 4) + r.date.substr(5, 2) + r.date.substr(8, 2);
            if (!key.empty() && k != key) {
                closing(carried);
                line({});
                const std::string a = PlainNumber(std::fabs(carried)) + " " + (carried > 0 ? "Dr" : "Cr");
                if (carried > 0)
                    line({{books::kCashParticulars, "Opening Balance B/F"}, {books::kCashDebit, a}});
                else if (carried < 0)
                    line({{books::kCashParticulars, "Opening Balance B/F"}, {books::kCashCredit, a}});
                else
                    line({{books::kCashParticulars, "Opening Balance B/F"}});
            }
            key = std::move(k);
        }
        cell(r.date.empty() ? std::string() : ListDate(r.date));
        cell(r.docNo);
        cell(r.docType);
        cell(r.particulars);
        cell(r.inner == 0 ? std::string(" ") : PlainNumber(std::fabs(r.inner)) + (r.inner < 0 ? "Cr" : "Dr"));
        cell(r.dr == 0 ? std::string(" ") : PlainNumber(r.dr));
        cell(r.cr == 0 ? std::string(" ") : PlainNumber(r.cr));
        cell(std::to_string(r.trnId));
        cell(std::to_string(r.docId));
        cell(std::to_string(r.mdlId));
        ++lines;
        if (!r.narration.empty()) line({{books::kCashParticulars, OneLine(r.narration)}});
        if (!r.chNo.empty()) line({{books::kCashParticulars, r.chBank + "  Ch.No. " + r.chNo}});
        if (!r.date.empty()) carried = opening ? r.dr - r.cr : r.bal;
        if (!opening) dr += r.dr, cr += r.cr;
    });
    closing(carried);
    line({{books::kCashInner, "Period Total"},
          {books::kCashDebit, PlainNumber(dr)},
          {books::kCashCredit, PlainNumber(cr)}});
    return lines;
}

// The text prints' floor: the run's rows read once through plain SQLite and
// the book's text written as its print writes it (the heading, each row's
// line, narration pieces and cheque line, the cash book's daily closing and
// opening lines, the ledger's pages of pageLength lines with their page
// totals, the end block), in large pieces to path. Gives the lines.
enum class TextBook { Ledger, Cash, Bank };

inline std::size_t BookTextFloor(RawStatements& work, long long runId, TextBook book,
                                 const books::BookHeading& h, const std::string& path, int pageLength = 63) {
    const std::string wide = "\x0e", condensed = "\x0f", normal = "\x12";
    const auto L = [](int w, std::string_view t) { return AlignText(w, t, kAlignLeft); };
    const auto R = [](int w, std::string_view t) { return AlignText(w, t, kAlignRight); };
    const auto C = [](int w, std::string_view t) { return AlignText(w, t, kAlignCenter); };
    const auto dec = [](double v) { return FormatDec(v, 2); };
    const auto decOrNothing = [&](double v) { return v == 0 ? std::string() : dec(v); };
    const auto sided = [&](double v) {
        return v == 0 ? std::string() : dec(std::fabs(v)) + (v < 0 ? "Cr" : "Dr");
    };
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) throw std::runtime_error("cannot write " + path);
    std::string out;
    std::size_t lines = 0;
    int page = 1, onPage = 0;
    const auto line = [&](std::string_view t) {
        if (std::all_of(t.begin(), t.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
            out.append(t);
        else
            out += print::TextPageWriter::Encode(t);
        out += "\r\n";
        ++onPage;
        ++lines;
        if (out.size() >= (1U << 16)) {
            std::fwrite(out.data(), 1, out.size(), file);
            out.clear();
        }
    };
    const bool balance = book != TextBook::Cash;
    const std::string title = book == TextBook::Ledger ? "  Ledger of "
                              : book == TextBook::Cash ? "  Daily Cash Ledger of "
                                                       : "  Bank Ledger of ";
    const int totalsWidth = book == TextBook::Cash ? 55 : 45, grandWidth = book == TextBook::Cash ? 40 : 36;
    const auto& c = Ctx();
    const std::string company =
        BlankStr(40 - static_cast<int>(kv::CharCount(c.strCompName))) + wide + c.strCompName;
    const std::string dates = "  From:" + h.from.Format("dd/MM/yyyy") + "  To:" + h.to.Format("dd/MM/yyyy");
    const auto firstHeading = [&] {
        line("");
        line(company);
        line(C(80, c.strCompAdd1 + " " + c.strCompAdd2));
        line(C(80, c.strCompCity + "-" + c.strCompZip + ", " + c.strCompState + ", " + c.strCompExtra1 +
                       ". Phone: " + c.strCompPhone + ", " + c.strCompExtra2));
        line("");
        line(title + h.accountName);
        line(dates + "   Page 1 Of 1");
        line(RepeatStr("-", 80));
        line(condensed + " " + L(8, "Date") + L(6, "DocNo ") + L(8, "DocType ") + normal +
             L(25, "Particulars") +
             (balance ? R(7, "InnerCol") + R(13, "Dr Amt ") + R(12, "Cr Amt") + R(8, "Bal Amt")
                      : R(15, "InnerCol ") + R(13, "Dr Amt ") + R(12, "Cr Amt")));
        line(RepeatStr("-", 80));
    };
    double dr = 0, cr = 0, drAll = 0, crAll = 0;
    const auto pageBreak = [&] {
        const auto amounts = [&](double d, double k) { return R(12, dec(d)) + " " + R(12, dec(k)); };
        line(normal + RepeatStr("-", 80));
        line(R(47, "Page Total without opening balance :") + amounts(dr, cr));
        line(R(47, "Page Total with opening balance :") + amounts(drAll, crAll));
        line(normal + RepeatStr("-", 80));
        line(BlankStr(60) + R(18, "Page No : " + std::to_string(page)));
        line("");
        ++page;
        onPage = 0;
        line("");
        line(company);
        line("");
        line(title + h.accountName);
        line(dates);
        line(RepeatStr("-", 80));
        line(condensed + " " + L(8, "Date") + " " + L(12, "DocNo ") + " " + L(5, "Type ") + normal +
             L(23, "Particulars") + R(7, "InnerCol") + R(13, "Dr Amt ") + R(12, "Cr Amt") + R(8, "Bal Amt"));
        line(RepeatStr("-", 80));
    };
    // A row's line in the ledger's pages: a new page once this one is full.
    const auto rowLine = [&](std::string_view t) {
        line(t);
        if (book == TextBook::Ledger && onPage == pageLength) pageBreak();
    };
    const auto balanceLine = [&](const char* caption, const books::SideTexts& t) {
        line(condensed + BlankStr(23) + normal + L(25, caption) + BlankStr(11) + R(14, t.debit) + " " +
             R(14, t.credit));
    };
    bool started = false;
    if (book == TextBook::Ledger) {
        firstHeading();
        started = true;
    }
    std::string key;
    double carried = 0;
    ReadListRows(work, runId, [&](const ListRow& r) {
        if (!started) firstHeading(), started = true;
        const bool opening = kv::Trim(r.docInd) == "0";
        if (book == TextBook::Cash && !r.date.empty() && !opening) {
            std::string k = r.date.substr(0, 4) + r.date.substr(5, 2) + r.date.substr(8, 2);
            if (!key.empty() && k != key) {
                balanceLine("Closing Balance C/F", books::CarriedTexts(carried, " ", dec));
                line("");
                balanceLine("Opening Balance B/F", books::BroughtTexts(carried, "", dec));
            }
            key = std::move(k);
        }
        if (!r.date.empty()) carried = opening ? r.dr - r.cr : r.bal;
        drAll += r.dr;
        crAll += r.cr;
        if (!opening) dr += r.dr, cr += r.cr;
        const std::string date =
            r.date.size() < 10 ? ""
                               : r.date.substr(8, 2) + "/" + r.date.substr(5, 2) + "/" + r.date.substr(2, 2);
        std::string main = condensed + " " + L(8, date) + L(9, " " + r.docNo) + L(5, r.docType) + normal +
                           L(25, r.particulars);
        if (balance)
            main += condensed + R(13, sided(r.inner) + " ") + normal + R(12, decOrNothing(r.dr)) + " " +
                    R(12, decOrNothing(r.cr)) + condensed + R(15, " " + sided(r.bal));
        else
            main += R(15, sided(r.inner) + " ") + R(12, decOrNothing(r.dr)) + " " + R(12, decOrNothing(r.cr));
        rowLine(main);
        const std::string narration = OneLine(r.narration);
        for (std::string_view rest = narration; !rest.empty();) {
            const std::string_view piece = kv::LeftChars(rest, 42);
            rowLine(condensed + BlankStr(23) + std::string(piece));
            rest.remove_prefix(piece.size());
        }
        if (!r.chNo.empty()) rowLine(condensed + BlankStr(23) + r.chBank + "  Ch.No " + r.chNo);
    });
    if (started) {
        if (book == TextBook::Cash)
            balanceLine("Closing Balance C/F", books::CarriedTexts(carried, " ", dec));
        const auto amounts = [&](double d, double k) { return R(13, dec(d)) + " " + R(13, dec(k)); };
        line(normal + RepeatStr("-", 80));
        line(R(totalsWidth, "Page Total without opening balance :") + amounts(dr, cr));
        line(R(totalsWidth, "Page Total with opening balance :") + amounts(drAll, crAll));
        line(RepeatStr("-", 80));
        line(condensed + wide + R(grandWidth, "Period Total:") + amounts(dr, cr));
        line(condensed + wide + R(grandWidth, "Grand Total:") + amounts(drAll, crAll));
    }
    std::fwrite(out.data(), 1, out.size(), file);
    std::fclose(file);
    return lines;
}

}  // namespace bench_data

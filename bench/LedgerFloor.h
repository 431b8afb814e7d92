#pragma once
// The floor of an account's ledger run (and of the cash and bank books, which
// are its runs in their own style), through plain SQLite, and what a run holds
// to check it by.
#include <sqlite3.h>

#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "bench/Statements.h"
#include "books/Ledger.h"
#include "books/LedgerList.h"
#include "platform/base/Date.h"
#include "platform/base/Text.h"
#include "rules/DocType.h"
#include "shell/WorkingContext.h"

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
        int docId;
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
            sql += r ? ", (-1, ?, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 14)"
                     : "(-1, ?, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 14)";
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
        pending.push_back({++serial, docGroup, date, no, type, ind, particulars, narration, chqNo, bank,
                           inner, dr, cr, bal, interest, trnId, docId});
        if (pending.size() == kBatch) flush();
    };
    const auto interestOf = [&](double net, long day) {
        return rate ? net * *rate / 100 / 365 * static_cast<double>(toDay - day) : 0.0;
    };
    work.Run("BEGIN IMMEDIATE");
    const std::string none;
    row(0, from.ToIso(), none, none, "0", "Opening Balance", none, none, none, 0, balance >= 0 ? balance : 0,
        balance < 0 ? -balance : 0, balance, interestOf(balance, DayNumber(first.c_str())), 0, 0);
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
        for (const std::string& cell : line.cells.All()) chars += cell.size();
    return chars;
}

inline long long LedgerRunFloor(long long act, const kv::Date& from, const kv::Date& to,
                                std::optional<double> rate, const books::BookStyle& style) {
    LedgerFloorFiles files;
    return LedgerRunFloor(files, act, from, to, rate, style);
}

inline void DeleteLedgerFloor() {
    RawStatements(Ctx().cnWork).Run("DELETE FROM ActLedg WHERE ActLedgId = -1");
}

}  // namespace bench_data

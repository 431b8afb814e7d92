#pragma once
// The levels of the drill-down browser over the open year: the account groups,
// the accounts of a group, an account's twelve months, a month's days and a
// day's voucher lines. Each fill reads its sums in one grouped query and gives
// the rows the window lists; nothing is written.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/base/Date.h"

namespace db {
class Connection;
}

namespace books {

// The open company and year the browser walks.
struct DrillScope {
    const db::Connection& cnMst;
    const db::Connection& cnTrn;
    std::int16_t newId = 0, oldId = 0;
    kv::Date yearFrom, yearTo;
};

// A line of the groups, accounts, months or days level: its text, the year's
// (month's, day's) debits and credits, the closing balance (debit positive)
// and its keys.
struct DrillRow {
    std::string text;
    double dr = 0, cr = 0, balance = 0;
    long id = 0, grpId = 0;  // the group or account; the account's group
    int month = 0, year = 0;
    kv::Date date;
};

// A level's rows, the title its print carries (ending "~") and how many
// groups, accounts or days were read.
struct DrillList {
    std::string title;
    std::vector<DrillRow> rows;
    int read = 0;
};

// Told after each group, account, month or day read: how many of how many,
// and the text the window shows meanwhile.
using DrillProgress = std::function<void(int value, int max, const std::string& text)>;

// Groups with a debit, credit or balance to show (to the paisa).
DrillList FillGrpList(const DrillScope& s, const DrillProgress& progress = {});
// The group's accounts with a debit, credit or balance to show.
DrillList FillActList(const DrillScope& s, long grpId, const DrillProgress& progress = {});
// Twelve months from the year's first; the first carries the opening balance
// only when the year starts on the first of its month. A year that starts
// mid-month ends in a thirteenth, partial month, listed after the twelfth.
DrillList FillYearList(const DrillScope& s, long actId, const DrillProgress& progress = {});
// The days of the month on which the account moved.
DrillList FillMonthList(const DrillScope& s, long actId, int month, int year,
                        const DrillProgress& progress = {});

// A voucher line of the day under the account: the other side's account and
// the amount on the side the line takes.
struct DrillLine {
    kv::Date date;
    std::string docNo, type, account;
    double dr = 0, cr = 0;
    long file1Id = 0, file2Id = 0;
    int docId = 0;
};
std::vector<DrillLine> FillDayList(const DrillScope& s, long actId, const kv::Date& day);

// The account or group's name; empty when it is gone.
std::string DrillAccountName(const DrillScope& s, long actId);
std::string DrillGroupName(const DrillScope& s, long grpId);

}  // namespace books

#pragma once
// Moving weighted average cost of a product: kept per day in WTRate as stock
// moves, or worked out on demand by replaying the year's documents of the
// kinds the company chose (WTRateDocSet).
#include <cstdint>
#include <map>
#include <span>
#include <string>

#include "platform/base/Date.h"

namespace db {
class Connection;
}

// What UpWTRate is told of a stock line.
enum class WTMove {
    Receipt = 1,
    Issue = 2,
    ReceiptUndone = 3,  // an earlier receipt taken back
    IssueUndone = 4,    // an earlier issue taken back
};

// Keeps the product's WTRate row of the day in the open company: BalQty
// gathers the day's movements; a receipt sets the day's rate from the stock
// before the day at the previous rate and the day's receipts at the newest
// order's net rate; an issue sets it back to the rate carried in. Taking back
// on a day without a row writes nothing.
//
// Runs in a transaction of its own on the year connection, a savepoint inside
// the caller's transaction, so it sees the caller's unsaved stock lines. A
// failure rolls that back and reaches the caller: inside a caller's
// transaction its save then rolls back and reports it.
void UpWTRate(const kv::Date& date, std::int64_t prdId, WTMove kind, double qty);

// One stock line handed to UpWTRates.
struct WTLine {
    kv::Date date;
    std::int64_t prdId = 0;
    WTMove kind = WTMove::Receipt;
    double qty = 0;
};

// The rows UpWTRate leaves after being called for each line in turn (keys
// included), with each product's stock, orders and daily rates read once for
// all its lines: for a document's lines, or the year's in date order when the
// rates are rebuilt. Transaction and failures as UpWTRate.
void UpWTRates(std::span<const WTLine> lines);
// The same on the given year connection: a save passes its own, so the rows
// go with its transaction.
void UpWTRates(db::Connection& cn, std::span<const WTLine> lines);

// What GetAvgRate leaves out of its replay.
inline constexpr int kLeaveOutDocument = 1;  // the document (SP) of the key
inline constexpr int kLeaveOutOrder = 2;     // the order (SPOrd) of the key

// Weighted average rate of the product at the date, to two decimals and never
// negative: the first opening-stock line and every document and order line of
// the chosen kinds up to the date, walked by date and then in the order
// written (documents before orders, lines by document key). Its scratch rows
// stay in WTRateTmp of the work connection until the next call. Failures reach
// the caller.
double GetAvgRate(std::int16_t newId, std::int16_t oldId, std::int64_t prdId, const kv::Date& date,
                  const db::Connection& cnDoc, db::Connection& cnWork, std::int64_t excludedKey,
                  int exclusionMode);

// GetAvgRate of each product at the date with nothing left out, from one read
// of the openings and one of the lines for them all; no scratch rows.
std::map<std::int64_t, double> GetAvgRates(std::int16_t newId, std::int16_t oldId,
                                           std::span<const std::int64_t> products, const kv::Date& date,
                                           const db::Connection& cnDoc);

// One scratch row of a replay.
struct WTRateTmpRow {
    kv::Date docDate;
    std::int16_t docId = 0;
    std::string erpDocType;  // "1" documents; the matched order type otherwise
    std::int64_t prdId = 0;
    double rate = 0;
    std::string inOut;  // "IN" or "Out"
    double inQty = 0;
    double outQty = 0;
};

// Adds a scratch row under the current replay's run id.
void AddWTRateTmpRow(db::Connection& cnWork, const WTRateTmpRow& row);

// Every weighted rate, for the deletion of a company's transactions (caller's transaction).
void EmptyWeightedRates(db::Connection& cnTrn);

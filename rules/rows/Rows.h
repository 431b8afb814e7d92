#pragma once
// Reading and writing the rows of the shared tables. Each table has a plain
// struct of its own (DocumentRows.h, StockRows.h, VoucherRows.h,
// CrossRefRows.h) with a member for every column under the column's name, and
// these operations; every save composes them instead of writing its own
// column lists. Keys come from the caller, never from the database.
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/Connection.h"
#include "platform/db/Keys.h"

namespace rows {

// Writes every column of a new row. A key of 0 or less is refused.
template <class Row>
void Insert(db::Connection& cn, const Row& row);

// Writes new rows as Insert does, in their order, by one statement over all
// of them (a bulk write spent most of its time starting and ending a
// statement a row).
template <class Row>
void InsertAll(db::Connection& cn, std::span<const Row> rows);

// Rewrites every column of the row with the row's key; a row that is gone is an error.
template <class Row>
void Update(db::Connection& cn, const Row& row);

template <class Row>
void Delete(db::Connection& cn, long key);

template <class Row>
std::optional<Row> Load(const db::Connection& cn, long key);

// The rows under one header (the lines of a document, stock entry or voucher,
// the cross-references of a document), in line order.
template <class Row>
std::vector<Row> LoadOf(const db::Connection& cn, long headerKey);

template <class Row>
void DeleteOf(db::Connection& cn, long headerKey);

// Load and LoadOf for many keys at once, by key: a run over many documents
// reads each table in a statement or two, not in one a document. A key
// without rows is missing from the map.
template <class Row>
std::map<long, Row> LoadMany(const db::Connection& cn, std::span<const long> keys);
template <class Row>
std::map<long, std::vector<Row>> LoadOfMany(const db::Connection& cn, std::span<const long> headerKeys);

// The rows a condition of the caller's own selects ("NewId = ? AND ..."), with
// its values bound, in key order.
template <class Row>
std::vector<Row> LoadWhere(const db::Connection& cn, const std::string& where, const db::Params& params);

// The table and key column, for the key helper.
template <class Row>
std::string_view TableName();
template <class Row>
std::string_view KeyName();

// A new key of the row's table from the key helper, inside the caller's transaction.
template <class Row>
long NewKey(db::Connection& cn) {
    return db::NextKey(cn, TableName<Row>(), KeyName<Row>());
}

// n new keys of the row's table in one step: the first of n in a row.
template <class Row>
long NewKeys(db::Connection& cn, long n) {
    return db::NextKeys(cn, TableName<Row>(), KeyName<Row>(), n);
}

// The keys of the rows' tables reserved for a save (db::KeyReservation).
template <class... Row>
db::KeyReservation ReserveKeys(db::Connection& cn) {
    return db::KeyReservation(cn, {{TableName<Row>(), KeyName<Row>()}...});
}

// Rewrites a row already stored, else adds it.
template <class Row>
void Put(db::Connection& cn, const Row& row, bool existing) {
    if (existing)
        Update(cn, row);
    else
        Insert(cn, row);
}

}  // namespace rows

#pragma once
// Moving every row of a table from one product or account key to another, and
// emptying a table, for the data management's replacement and deletion. Each
// table's statements live in the unit that writes its rows, so every table
// keeps one writer. All run inside the caller's transaction; a table the file
// lacks (made before the table came) is passed over.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/db/Connection.h"

namespace rows {

// The document kinds a move is limited to; empty: every kind.
using Kinds = std::span<const std::int16_t>;

// "UPDATE table SET column = to WHERE condition = from", and with kinds also
// "AND restrict", whose "{kinds}" becomes their list.
void MoveKey(db::Connection& cn, std::string_view table, std::string_view column, std::string_view condition,
             const db::Value& to, long long from, std::string_view restrict = {}, Kinds kinds = {});
void EmptyTable(db::Connection& cn, std::string_view table);

// Document lines (SPDet), of documents of the kinds.
void MoveDocumentProduct(db::Connection& cnTrn, long long from, long long to, Kinds kinds = {});
// A document's parties (SP), each group column stamped with group before its key moves.
void MoveDocumentAccount(db::Connection& cnTrn, long long from, long long to, const db::Value& group);
void EmptyDocuments(db::Connection& cnTrn);      // SP, SPDet
void EmptyDocumentTerms(db::Connection& cnTrn);  // SPTerm

// Stock lines (SF2), of stock headers of the kinds.
void MoveStockProduct(db::Connection& cnTrn, long long from, long long to, Kinds kinds = {});
void MoveStockParty(db::Connection& cnTrn, long long from, long long to);  // SF1
void EmptyStock(db::Connection& cnTrn);                                    // SF1, SF2, PSF1, PSF2

void MoveOpeningStockProduct(db::Connection& cnTrn, long long from, long long to);
void EmptyOpeningStock(db::Connection& cnTrn);
void EmptyOpeningStockOf(db::Connection& cnTrn, std::int16_t newId);

void MoveRegisterProduct(db::Connection& cnTrn, long long from, long long to);  // PrdEnt
void EmptyRegister(db::Connection& cnTrn);                                      // PrdEnt, PrdEntDet

void EmptyCrossRefs(db::Connection& cnTrn);  // MdlsDefM, System

// Duty lines (Ex1), of the kinds.
void MoveDutyProduct(db::Connection& cnTrn, long long from, long long to, Kinds kinds = {});
void MoveDutyAccount(db::Connection& cnTrn, long long from, long long to);
void EmptyDuty(db::Connection& cnTrn);

// Vouchers, lines and cheque rows (File1 to File3), groups before keys.
void MoveVoucherAccount(db::Connection& cnTrn, long long from, long long to, const db::Value& group);
void EmptyVouchers(db::Connection& cnTrn);  // File1 to File4

}  // namespace rows

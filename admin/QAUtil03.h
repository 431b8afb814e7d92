#pragma once
// Consistency checks of a year file: stock headers and vouchers whose document
// is gone from SP, and the second and later entries one document received in
// one engine. Each check finds what it removes with one query and removes it
// in one transaction on the connection it is given.
#include <functional>

namespace db {
class Connection;
}

// How far a check is: called with 0 and the number of rows it examines before
// it starts, and with that number again when it is done; never for an empty
// selection.
using CheckProgress = std::function<void(long done, long total)>;

// Stock headers of the stock kinds (of company newId, year oldId) whose first
// stock cross-reference names a document no longer in SP: the header, its
// lines and that cross-reference go. Gives the number of headers removed.
long ChkStkEntries(db::Connection& cnTrn, int newId, int oldId, const CheckProgress& progress = {});
// The same for the vouchers of the accounts kinds and their accounts cross-reference.
long ChkActEntries(db::Connection& cnTrn, int newId, int oldId, const CheckProgress& progress = {});
// Of the cross-references of one document in the accounts or stock engine, the
// one of the lowest key stays; every other goes with its voucher or stock
// header. Other engines are left alone. The whole file, every company.
long ChkDupEntries(db::Connection& cnTrn, const CheckProgress& progress = {});

// As ChkStkEntries and ChkActEntries; a header or voucher of those kinds with
// no cross-reference at all goes too.
long ChkStkEntriesAll(db::Connection& cnTrn, int newId, int oldId, const CheckProgress& progress = {});
long ChkActEntriesAll(db::Connection& cnTrn, int newId, int oldId, const CheckProgress& progress = {});

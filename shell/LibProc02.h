#pragma once
// Opening the voucher behind a line of a book or of the drill-down: the
// voucher's own window, chosen by the kind stored on the voucher, or the
// voucher a document's posting made traced to that document, which opens in
// its entry window on its key.
#include <cstdint>
#include <string_view>

namespace db {
class Connection;
}

// The window of a voucher kind; empty for a kind without one.
std::string_view VoucherWindowOf(int docKind);
// Whether lines of that kind stand for account vouchers rather than postings.
bool IsAccountVoucherKind(int docKind);

// Shows the voucher of that key (File1Id) handed with that kind; a line of no
// voucher hands 0 and 0. A window that is already open is asked to load it,
// which it declines while a voucher is being added or edited. lngOpenTrnId is
// 0 afterwards.
void OpenVoucherDoc(std::int32_t file1Id, std::int16_t docKind, const db::Connection& cnTrn);

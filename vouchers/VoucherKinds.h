#pragma once
// The document kinds of the payment and receipt vouchers, shared by their
// voucher-core units and the payment advice.
namespace vouchers {

inline constexpr int kPaymentVoucher = 68;
// The payment advice laid out for a receipt; no menu opens that layout.
inline constexpr int kReceiptVoucher = 67;

}  // namespace vouchers

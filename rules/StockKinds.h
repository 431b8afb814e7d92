#pragma once
// Document kinds (DocId of SP, SF1 and PSF1) that each stock function counts as
// receipts or issues. The stock tables store no direction, and the lists differ
// from function to function on purpose: a rejection receipt is stock but not
// stock with a party, the kinds above 202 are stock but no movement. Each list
// is kept exactly as its function needs it.
#include <cstdint>

namespace StockKinds {

// Stock at a date (GetStock, GetStock4).
inline constexpr std::int16_t StockReceipts[] = {
    1,   3,   6,   8,   9,   11,  13,  52,  78,  80,  83,  86,  88,  90,  92,  94,  96,  101,
    103, 107, 109, 111, 113, 115, 117, 119, 121, 123, 125, 126, 127, 132, 134, 142, 150, 151,
    153, 166, 167, 168, 169, 170, 172, 177, 180, 182, 197, 199, 200, 202, 223, 225, 229};
inline constexpr std::int16_t StockIssues[] = {
    2,   4,   5,   7,   10,  12,  14,  53,  72,  73,  79,  81,  82,  87,  89,  91,  93,
    95,  97,  100, 102, 104, 105, 106, 108, 110, 112, 114, 116, 118, 120, 122, 124, 128,
    129, 130, 131, 133, 135, 141, 146, 148, 149, 152, 156, 157, 158, 159, 161, 162, 163,
    164, 165, 171, 173, 178, 179, 181, 186, 196, 201, 209, 210, 222, 224, 228};

// Movements of a period (GetMoveQty "REC" and "ISS").
inline constexpr std::int16_t MovementReceipts[] = {
    1,   3,   6,   8,   9,   11,  13,  52,  78,  80,  83,  86,  88,  90,  92,  94,  96,
    101, 103, 107, 109, 111, 113, 115, 117, 119, 121, 123, 125, 126, 127, 132, 134, 142,
    150, 151, 153, 166, 167, 168, 169, 170, 172, 177, 180, 182, 197, 199, 200, 202};
inline constexpr std::int16_t MovementIssues[] = {
    2,   4,   5,   7,   10,  12,  14,  53,  72,  73,  79,  81,  82,  87,  89,  91,  93,  95,  97,  100, 102,
    104, 105, 106, 108, 110, 112, 114, 116, 118, 120, 122, 124, 128, 129, 130, 131, 133, 135, 141, 146, 148,
    149, 152, 156, 157, 158, 159, 161, 162, 163, 164, 165, 171, 173, 178, 179, 181, 186, 196, 201, 209};

inline constexpr std::int16_t PurchaseReturns[] = {12, 81, 91, 97};
// 142 is a sales return and a sale at once.
inline constexpr std::int16_t SalesReturns[] = {11, 80, 90, 96, 142};
inline constexpr std::int16_t Sales[] = {2,   5,   7,   14,  87,  93,  108, 110, 112, 114, 116, 118, 120, 122,
                                         124, 135, 141, 142, 146, 148, 162, 163, 165, 186, 210, 224, 228};
inline constexpr std::int16_t Purchases[] = {1,   6,   8,   13,  86,  92,  107, 109, 111, 113,
                                             115, 117, 119, 121, 123, 134, 150, 151, 170, 225};
inline constexpr std::int16_t Dispatches[] = {4,   10,  79,  89,  95,  128, 129, 130, 131, 133,
                                              149, 152, 156, 157, 158, 159, 171, 173, 178};
inline constexpr std::int16_t ReceiptNotes[] = {3,   9,   78,  88,  94,  125, 126, 127,
                                                132, 166, 167, 168, 169, 172, 177, 199};
inline constexpr std::int16_t ProductionReceipts[] = {180, 182};
inline constexpr std::int16_t Excess[] = {52, 83, 101, 103};
inline constexpr std::int16_t Shortage[] = {53, 82, 100, 102};
inline constexpr std::int16_t PhysicalStock = 198;

// Stock lying with a job-work party (GetPrtyStock).
inline constexpr std::int16_t PartyStockReceipts[] = {
    1,   3,   6,   8,   9,   11,  13,  52,  78,  80,  83,  86,  88,  90,  92,  94,  96,
    101, 103, 107, 109, 111, 113, 115, 117, 119, 121, 123, 125, 126, 127, 132, 134, 142,
    150, 151, 153, 166, 167, 168, 169, 170, 172, 177, 180, 182, 197, 200, 202};
inline constexpr std::int16_t PartyStockIssues[] = {
    2,   4,   5,   7,   10,  12,  14,  53,  72,  73,  79,  81,  82,  87,  89,  91,  93,  95,  97,  100, 102,
    104, 105, 106, 108, 110, 112, 114, 116, 118, 120, 122, 124, 128, 129, 130, 131, 133, 135, 141, 146, 148,
    149, 152, 156, 157, 158, 159, 161, 162, 163, 164, 165, 171, 173, 178, 179, 181, 186, 196, 201};

// Movements with a party (GetPrtyMoveQty).
inline constexpr std::int16_t PartyMovementReceipts[] = {
    1,   3,   6,   8,   9,   11,  13,  52,  78,  80,  83,  86,  88,  90,  92,  94,
    96,  101, 103, 107, 109, 111, 113, 115, 117, 119, 121, 123, 125, 126, 127, 132,
    134, 142, 150, 151, 153, 166, 167, 168, 169, 170, 172, 177, 180, 182, 197};
inline constexpr std::int16_t PartyMovementIssues[] = {
    2,   4,   5,   7,   10,  12,  14,  53,  72,  73,  79,  81,  82,  87,  89,  91,  93,  95,  97,  100,
    102, 104, 105, 106, 108, 110, 112, 114, 116, 118, 120, 122, 124, 128, 129, 130, 131, 133, 135, 141,
    146, 148, 149, 152, 156, 157, 158, 159, 161, 162, 163, 164, 165, 171, 173, 178, 179, 181, 186, 196};

// The older party lists (GetPrtyMoveQty2).
inline constexpr std::int16_t SecondPartyReceipts[] = {1,   3,   6,   8,   9,   11,  13,  52,  78,  80,  83,
                                                       86,  88,  90,  92,  94,  96,  101, 103, 107, 109, 111,
                                                       113, 115, 117, 119, 121, 123, 125, 126, 127, 132, 134,
                                                       142, 150, 151, 166, 167, 168, 169, 170, 172, 177, 180};
inline constexpr std::int16_t SecondPartyIssues[] = {
    2,   4,   5,   7,   10,  12,  14,  53,  72,  73,  79,  81,  82,  87,  89,  91,  93,  95,  97,
    100, 102, 104, 105, 106, 108, 110, 112, 114, 116, 118, 120, 122, 124, 128, 129, 130, 131, 133,
    135, 141, 146, 148, 149, 152, 156, 157, 158, 159, 161, 164, 171, 173, 178, 179, 181};

// Work in progress: issues to production raise it, receipts from production
// take the consumption out (PSF1/PSF2). The store sees the same kinds the
// other way round.
inline constexpr std::int16_t WorkInProgressReceipts[] = {179, 181};
inline constexpr std::int16_t WorkInProgressIssues[] = {180};

// Stock with a job-work party (GetPrtyIssQty, GetPrtyWIPQty): products
// received back from the party, and material sent to it.
inline constexpr std::int16_t JobWorkReceipts[] = {1,   3,   6,   8,   9,   11,  13,  52,  78,  80,  83,  86,
                                                   88,  90,  92,  94,  96,  101, 103, 107, 109, 111, 113, 115,
                                                   117, 119, 121, 123, 125, 126, 127, 132, 134, 150, 151, 153,
                                                   166, 167, 168, 169, 170, 172, 177, 180, 197, 199, 200};
inline constexpr std::int16_t JobWorkIssues[] = {
    2,   4,   5,   7,   10,  12,  53,  72,  73,  79,  81,  82,  87,  89,  91,  93,  95,  97,  100, 102, 104,
    105, 106, 108, 110, 112, 114, 116, 118, 120, 122, 124, 128, 130, 131, 133, 135, 141, 146, 148, 149, 152,
    156, 157, 158, 159, 161, 162, 163, 164, 165, 171, 173, 178, 179, 181, 186, 196, 201, 209, 210};
// The opening stock lying with a party.
inline constexpr std::int16_t JobWorkOpening = 219;

}  // namespace StockKinds

// The kinds a valuation takes its rates from.
namespace ValuationKinds {
inline constexpr std::int16_t Purchases[] = {1,   6,   8,   13,  86,  92,  107, 109, 111, 113,
                                             115, 117, 119, 121, 123, 134, 150, 151, 170};
inline constexpr std::int16_t Sales[] = {2,   5,   7,   14,  87,  93,  108, 110, 112, 114, 116,
                                         118, 120, 122, 124, 135, 141, 146, 148, 161, 165};
inline constexpr std::int16_t LastResort[] = {147};
// The stock valuation report's purchase list: the purchases and kind 147.
inline constexpr std::int16_t ReportPurchases[] = {1,   6,   8,   13,  86,  92,  107, 109, 111, 113,
                                                   115, 117, 119, 121, 123, 134, 147, 150, 151, 170};
// Opening-stock kinds whose rate is a product's opening rate.
inline constexpr std::int16_t Opening[] = {84, 85, 98, 99};
}  // namespace ValuationKinds

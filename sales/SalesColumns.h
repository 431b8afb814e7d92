#pragma once
// The columns of the sales bill's line grid. The entry, the load of a saved
// bill, the build from links and the save read and write a line by these
// numbers, the hidden key columns included.
namespace sales::col {

inline constexpr int kSrNo = 0;         // line number
inline constexpr int kPrdCode = 1;      // product code
inline constexpr int kPrdName = 2;      // product name
inline constexpr int kNos = 3;          // packing numbers
inline constexpr int kPackName = 4;     // pack method name
inline constexpr int kQty = 5;          // quantity
inline constexpr int kUnitName = 6;     // unit short name
inline constexpr int kRate = 7;         // rate, of kUnitFactor units when that is above 0
inline constexpr int kMrp = 8;          // MRP per unit
inline constexpr int kDiscRate = 9;     // discount %
inline constexpr int kDiscVal = 10;     // discount value
inline constexpr int kAddRate = 11;     // added column %
inline constexpr int kAddVal = 12;      // added column value
inline constexpr int kAssVal = 13;      // assessable value
inline constexpr int kExRate = 14;      // excise duty %
inline constexpr int kExPerUnit = 15;   // excise duty per unit
inline constexpr int kExVal = 16;       // excise duty value
inline constexpr int kECessRate = 17;   // education cess %
inline constexpr int kECessVal = 18;    // education cess value
inline constexpr int kHECessRate = 19;  // higher education cess %
inline constexpr int kHECessVal = 20;   // higher education cess value
inline constexpr int kPackFwd = 21;     // packing and forwarding of the line
inline constexpr int kTaxType = 22;     // tax kind name
inline constexpr int kTaxRate = 23;     // tax %
inline constexpr int kTaxVal = 24;      // tax value
inline constexpr int kAmount = 25;      // line amount
inline constexpr int kRemark = 26;      // line remark
inline constexpr int kPrdId = 27;       // product key
inline constexpr int kPackId = 28;      // pack method key
inline constexpr int kLnkNew2Id = 29;   // offered source line of a linked line
inline constexpr int kLnkNew1Id = 30;   // source offer of a linked line
inline constexpr int kPendingQty = 31;  // pending quantity of the source line
inline constexpr int kRefRate = 32;     // the rate as loaded or brought from the source
inline constexpr int kUnitId = 33;      // unit key
inline constexpr int kPrdExt4 = 34;     // serial number of the offered source line
inline constexpr int kTaxCode = 35;     // tax kind code
inline constexpr int kUnitFactor = 36;  // unit factor: the rate is per that many units
inline constexpr int kEx1Id = 37;       // excise register row of a saved line

inline constexpr int kCount = 38;

}  // namespace sales::col

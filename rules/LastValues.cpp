/*
 * Reads single values out of stored documents and products, and tests document kinds against fixed
 * lists. GetLastTrnVal checks mode and code first, then picks one of three tables to read and
 * turns the value found into a double. Its bound keys, and the column names taken from a fixed
 * table, together form the SQL. Where a db::Error is caught here, it becomes a notice through tell
 * and a result of 0, so a caller can't tell a failed read from a stored 0 by the result alone.
 */
#include "rules/LastValues.h"

#include <algorithm>
#include <iterator>
#include <string_view>

#include "platform/base/Text.h"
#include "platform/db/Recordset.h"
#include "rules/DocAmounts.h"
#include "shell/LibFun01.h"
#include "shell/WorkingContext.h"

namespace {

// Kinds whose documents have moved the stock out, or in.
constexpr std::int16_t kSalStkDocs[] = {2,   4,   5,   7,   10,  12,  53,  72,  73,  79,  81,  82,  87,
                                        89,  91,  93,  95,  97,  100, 102, 104, 105, 106, 108, 110, 112,
                                        114, 116, 118, 120, 122, 124, 128, 130, 131, 133, 135, 141, 146,
                                        148, 149, 152, 156, 157, 158, 159, 161, 162, 163, 164, 165, 171,
                                        173, 178, 179, 181, 186, 196, 201, 209, 210, 224, 225, 228};
// This list overlaps the one above: kinds 4, 10 and 72, for example, stand in both. The lists are
// separate tests, so a kind missing from one says nothing about the other.
constexpr std::int16_t kPurStkDocs[] = {3,   4,   9,   10,  72,  73,  78,  79,  88,  89,  94,  95,  125,
                                        126, 127, 128, 129, 130, 131, 132, 133, 149, 152, 153, 156, 157,
                                        158, 159, 166, 167, 168, 169, 171, 172, 173, 177, 178};
// Neither purchase list contains the other: 4 is only in the first, 1 only in this one, and 3 is
// in both. A new kind has to be considered for each list on its own.
constexpr std::int16_t kPurStkDocs2[] = {1,   3,   6,   8,   9,   11,  13,  52,  78,  80,  83,  86,  88,
                                         90,  92,  94,  96,  101, 103, 107, 109, 111, 113, 115, 117, 119,
                                         121, 123, 125, 126, 127, 132, 134, 150, 151, 153, 166, 167, 168,
                                         169, 170, 172, 177, 180, 197, 199, 200, 223, 225};

template <std::size_t N>
bool Holds(const std::int16_t (&kinds)[N], std::int16_t docId) {
    // A linear search, so the lists need not stay sorted, and N follows the array when a kind is
    // added.
    return std::find(std::begin(kinds), std::end(kinds), docId) != std::end(kinds);
}

// One readable field of a document line. The column text is joined into the SQL unbound, so it
// must stay a fixed name from the table below and never come from input.
struct LineColumn {
    int code;
    std::string_view column;
    bool latestOnly;
};
constexpr LineColumn kLineColumns[] = {
    {1, "Qty", false},      {2, "Rate", false},      {3, "UnitId", false},   {4, "Disc1Rate", false},
    {5, "Disc1Val", false}, {6, "Disc2Rate", false}, {7, "Disc2Val", false}, {8, "MRPRate", false},
    {9, "Qty3", false},     {10, "ExumRate", false}, {11, "PrdExt5", false}, {18, "ExRate", true},
    {19, "ExPUnit", true},
};
// Must match the PrdExt5 row of the table above, because both the opening stock branch and the
// text conversion in GetLastTrnVal test for it.
constexpr int kTaxTypeCode = 11;
constexpr int kExRateCode = 18;

// The pointer leads into the constant table and stays valid. Code 20 has no row, so it gives
// nullptr like an unknown code and has to be handled apart.
const LineColumn* ColumnOf(int code) {
    for (const auto& c : kLineColumns)
        if (c.code == code) return &c;
    return nullptr;
}

}  // namespace

double GetLastTrnVal(const db::Connection& cn, std::int64_t prdId, std::int16_t docId, std::int16_t newId,
                     std::int16_t oldId, int mode, int code, const kv::Date& date, const Tell& tell) {
    if (mode != kLatestLine && mode != kEarliestLine && mode != kLineOfTheDay) return 0;
    const LineColumn* line = ColumnOf(code);
    // Code 20 passes only with the latest mode, code 18 likewise through latestOnly, and code 12
    // fails for want of a row. After this test, line can be null only for code 20, whose branch
    // does not use it.
    if (code == kLastOrderRate ? mode != kLatestLine : !line || (line->latestOnly && mode != kLatestLine))
        return 0;
    // The order matches the placeholders of all three statements below: NewId, PrdId, OldId,
    // DocId. A statement with another order would need its own parameters.
    const db::Params keys = {newId, static_cast<long long>(prdId), oldId, docId};
    try {
        db::Value v;
        if (code == kLastOrderRate) {
            v = db::QueryValue(
                cn,
                "Select Rate From SpOrd, SpOrdDet Where SpOrd.SpOrdID = SpOrdDet.SpOrdId And SpOrd.NewId = "
                "? AND SpOrdDet.PrdId = ? And SpOrd.OldId = ? And SpOrd.DocId = ? Order By SPOrd.DocDate "
                "DESC, SPOrd.SPOrdId DESC, SpOrdDet.SPOrdDetId",
                keys);
        } else if (docId == kOpeningStockKind && mode == kLatestLine &&
                   (code == kTaxTypeCode || code == kExRateCode)) {
            // Only codes 11 and 18 in the latest mode read OpStk. For the same kind, other codes
            // and the earliest mode go on to Sp and SpDet.
            v = db::QueryValue(
                cn,
                std::string("Select ") + (code == kTaxTypeCode ? "TaxType" : "TaxRate") +
                    " From OpStk Where NewId = ? AND PrdId = ? And OldId = ? And DocId = ? Order By "
                    "OpStkId",
                keys);
        } else {
            std::string sql =
                "Select SpDet." + std::string(line->column) +
                " From Sp, SpDet Where Sp.SpID = SpDet.SpId And Sp.NewId = ? AND SpDet.PrdId = ? And "
                "Sp.OldId = ? And Sp.DocId = ?";
            db::Params params = keys;
            if (mode == kLatestLine) {
                // The newest date wins, then the highest SPId. Within that document the lowest
                // SPDetId comes first, so a product entered twice is read from its first line.
                sql += " Order By SP.DocDate DESC, SP.SPId DESC, SpDet.SPDetId";
            } else if (mode == kEarliestLine) {
                sql += " Order By SP.DocDate ASC, SP.SPId, SpDet.SPDetId";
            } else {
                // Comparing only the first ten characters leaves out a time stored after the date.
                // This condition must stay last, since its value is appended as the fifth
                // parameter.
                sql += " And substr(SP.DocDate, 1, 10) = ?";
                params.emplace_back(date.DateOnly().ToIso());
            }
            v = db::QueryValue(cn, sql, params);
            // The tax type is text and must become a number. A text of "25" goes to Val whole for
            // the earliest line, but as "2" in the other two modes. A missing value is left alone
            // for the checks below.
            if (code == kTaxTypeCode && !v.IsMissing()) {
                const std::string text = v.ToString();
                v = kv::Val(mode == kEarliestLine ? std::string_view(text) : kv::LeftChars(text, 1));
            }
        }
        // Finding nothing is an ordinary 0 without a notice, while a null in a line that exists is
        // reported below.
        if (v.IsEmpty()) return 0;
        if (v.IsNull()) {
            TellTo(tell, LibraryInfoNotice("(Fun 01/18) ", 94, "Invalid use of Null", "Kestravon"));
            return 0;
        }
        return v.ToDouble();
    } catch (const db::Error& e) {
        TellTo(tell, LibraryInfoNotice("(Fun 01/18) ", e));
        return 0;
    }
}

bool IsSalStkDoc(std::int16_t docId) { return Holds(kSalStkDocs, docId); }
bool IsPurStkDoc(std::int16_t docId) { return Holds(kPurStkDocs, docId); }
bool IsPurStkDoc2(std::int16_t docId) { return Holds(kPurStkDocs2, docId); }

std::string GetPrdFld1(std::int64_t prdId, const Tell& tell) {
    // There is no catch here, unlike in the neighbouring functions: tell is handed on to
    // GetFieldValue.
    return GetFieldValue(Ctx().cnMst351, "Select PrdFldVal from PrdDetFld where PrdId = ? And PrdFldId = 1",
                         {static_cast<long long>(prdId)}, tell)
        .ToString();
}

std::int64_t GetPrdByFldRange(long /*ignored*/, long value, const db::Connection& cnMst, const Tell& tell) {
    try {
        // Only db::Error is turned into a notice and 0; other exceptions pass through.
        return FindPrdByRange(value, cnMst);
    } catch (const db::Error& e) {
        TellTo(tell, LibraryInfoNotice("(01/19) ", e));
        return 0;
    }
}

double GetLineNetRate(std::int64_t spId, std::int64_t prdId, const db::Connection& cnTrn, const Tell& tell) {
    try {
        db::Recordset rs;
        rs.Open(
            cnTrn,
            "Select SpDet.Qty, SpDet.Rate, SpDet.Disc1Val, SpDet.Disc2Val, Sp.DiscRate, Sp.STaxRate, "
            "Sp.AddOthRate, Sp.LessOthRate from Sp, SpDet where Sp.NewId = ? And Sp.OldId = ? And Sp.SpId = "
            "SpDet.SpId And Sp.SpId = ? And SpDet.PrdId = ? Order By SpDet.SPDetId",
            {Ctx().intNewId, Ctx().intOldId, static_cast<long long>(spId), static_cast<long long>(prdId)});
        // If the document holds the product more than once, only the line with the lowest SPDetId
        // is used.
        if (rs.Eof()) return 0;
        const double qty = rs["Qty"].ToDouble();
        const double a = qty * rs["Rate"].ToDouble() - rs["Disc1Val"].ToDouble() - rs["Disc2Val"].ToDouble();
        // Each percentage is taken of the same amount a, not of a running total. With quantity 10,
        // rate 50 and discounts of 20 and 30, a is 450; rates of 10, 5, 2 and 1 give 450 - 45 +
        // 22.5 + 9 - 4.5 = 432, or 43.2 a unit.
        const double net = a - a * rs["DiscRate"].ToDouble() / 100 + a * rs["STaxRate"].ToDouble() / 100 +
                           a * rs["AddOthRate"].ToDouble() / 100 - a * rs["LessOthRate"].ToDouble() / 100;
        // Dividing by 1 when the quantity is not positive avoids a division by zero.
        return net / (qty > 0 ? qty : 1);
    } catch (const db::Error& e) {
        TellTo(tell, LibraryInfoNotice("(01/16) ", e));
        return 0;
    }
}

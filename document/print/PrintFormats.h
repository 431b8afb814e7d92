#pragma once
// A document kind's print formats: the text layout it prints with (its format
// code), the top and bottom margins of its text prints, and the company's
// paper size.
#include <optional>
#include <string_view>

#include "shell/Notices.h"

namespace db {
class Connection;
}

namespace document {

// The stock documents' text layouts by their codes.
inline constexpr int kJobWorkChallan = 58;
inline constexpr int kDispatchForProcessing = 62;
inline constexpr int kProcessingChallan = 64;

// The whole number a format name starts with: "58xyz" is 58, "A58" and "" are 0.
int FormatCode(std::string_view frmtName);
// The code of the company's text layout of a document kind; 0 without one,
// or after the library notice when the read fails.
int TextFormatCode(const db::Connection& cnSet, int companyId, int docKind, const Tell& tell);

struct Margins {
    int top = 0, bottom = 0;
};
// The kind's row of Frmt1; none when the kind has no margins.
std::optional<Margins> ReadMargins(const db::Connection& cnFrmt, int docKind);

}  // namespace document

// The company's paper size setting as a whole number; 0 when it has none,
// or after the library notice when the read fails.
int GetPaperSize(int companyId, const Tell& tell);

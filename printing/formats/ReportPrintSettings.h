#pragma once
// The printing preferences of a report, kept per report key in RptPrnSet of
// the company's settings file: printer, orientation, margins, page range and
// the fonts of the report's five parts. They are stored and shown again only.
#include <array>
#include <optional>
#include <string>

namespace db {
class Connection;
}

namespace printing {

struct FontSetting {
    std::string name = "Arial";
    double size = 10;
    bool bold = false, italic = false;
};

// The parts of a printed report, in the table's column order.
enum FontPart { CompanyName, CompanyAddress, ReportHeading, ColumnHead, ColumnBody, kFontParts };

inline constexpr int kPortrait = 1;
inline constexpr int kLandscape = 2;

struct ReportPrintSettings {
    long reportId = 0;
    std::string printer;
    int orientation = kPortrait;
    double topMargin = 0, leftMargin = 0;
    std::array<FontSetting, kFontParts> fonts;
    long fromPage = 0, toPage = 0;
};

// The stored row of the key as the window shows it: orientation 1 is portrait
// and any other landscape; an empty font name, a size of 0 and a bold or
// italic other than 1 keep the defaults. None without a row.
std::optional<ReportPrintSettings> ReadReportPrintSettings(const db::Connection& cnSet, long reportId);
// Replaces the key's row in one transaction. Throws db::Error; on a failure
// the old row stays.
void SaveReportPrintSettings(db::Connection& cnSet, const ReportPrintSettings& s);

}  // namespace printing

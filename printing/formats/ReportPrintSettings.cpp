/*
 * Loads and stores a report's printing preferences as one wide RptPrnSet row per report key. The
 * five font parts are handled in a loop that builds the column names from a prefix and a suffix,
 * so reading and writing agree on the names. Saving replaces the row whole instead of updating it.
 */
#include "printing/formats/ReportPrintSettings.h"

#include "platform/base/Text.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"

namespace printing {

namespace {

// The column prefix of each part's four font columns.
constexpr const char* kFontColumns[kFontParts] = {"CompFnt", "CompAddFnt", "RptFnt", "ColHdngFnt",
                                                  "ColBodyFnt"};

// The part indexes the prefixes, which must stay in the order of FontPart: part 0 with "Name"
// gives CompFntName.
std::string FontColumn(int part, const char* what) { return std::string(kFontColumns[part]) + what; }

}  // namespace

std::optional<ReportPrintSettings> ReadReportPrintSettings(const db::Connection& cnSet, long reportId) {
    db::Recordset rs;
    rs.Open(cnSet, "Select * from RptPrnSet where ReportId = ?", {reportId});
    if (rs.Eof()) return std::nullopt;
    // Starts from the struct's defaults, which the font checks below rely on when a column is
    // empty or 0.
    ReportPrintSettings s;
    s.reportId = reportId;
    s.printer = kv::Trim(rs["prnname"].ToString());
    // The column name is spelt this way in the save as well; both must match the table.
    s.orientation = rs["Orientaion"].ToInt() == kPortrait ? kPortrait : kLandscape;
    s.topMargin = rs["TopMargin"].ToDouble();
    s.leftMargin = rs["LeftMargin"].ToDouble();
    for (int part = 0; part < kFontParts; ++part) {
        FontSetting& f = s.fonts[part];
        if (const std::string name = rs[FontColumn(part, "Name")].ToString(); !name.empty()) f.name = name;
        if (const double size = rs[FontColumn(part, "Size")].ToDouble(); size != 0) f.size = size;
        f.bold = rs[FontColumn(part, "Bold")].ToInt() == 1;
        f.italic = rs[FontColumn(part, "itlc")].ToInt() == 1;
    }
    s.fromPage = rs["FrPage"].ToLong();
    s.toPage = rs["ToPage"].ToLong();
    return s;
}

void SaveReportPrintSettings(db::Connection& cnSet, const ReportPrintSettings& s) {
    // Columns and values are built side by side and must keep the same order, since the insert
    // pairs them by position alone.
    std::string columns = "ReportId, prnname, Orientaion, TopMargin, LeftMargin";
    db::Params values{s.reportId, kv::Trim(s.printer), s.orientation, s.topMargin, s.leftMargin};
    for (int part = 0; part < kFontParts; ++part) {
        const FontSetting& f = s.fonts[part];
        for (const char* what : {"Name", "Size", "Bold", "itlc"}) columns += ", " + FontColumn(part, what);
        // Same order as the suffixes in the line above: name, size, bold, italic.
        values.insert(values.end(), {f.name, f.size, f.bold ? 1 : 0, f.italic ? 1 : 0});
    }
    columns += ", FrPage, ToPage";
    values.insert(values.end(), {s.fromPage, s.toPage});
    std::string marks = "?";
    // One mark for each value: 5 leading values, 5 parts of 4 and 2 pages make 27.
    for (std::size_t i = 1; i < values.size(); ++i) marks += ", ?";

    db::Transaction t(cnSet);
    // Deleting first also covers a key without a row. The shared transaction keeps a failed insert
    // from losing the old row.
    cnSet.Execute("Delete from RptPrnSet where ReportId = ?", {s.reportId});
    cnSet.Execute("Insert into RptPrnSet (" + columns + ") values (" + marks + ")", values);
    t.Commit();
}

}  // namespace printing

#pragma once
// A company's choice of the report layout (mode 1) and the text layout (mode 2)
// each listed document prints with, kept in PrnFrmt of its settings file; the
// catalogue of documents and layouts is FormList and FrmtList of the
// definitions database.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/PrintLookups.h"

namespace db {
class Connection;
}

namespace printing {

// A layout the catalogue offers a document kind: FrmtName is the report file
// (mode 1) or the format code (mode 2).
struct LayoutEntry {
    long frmtListId = 0;
    std::string frmtName, userName, description;
};

struct PrintedDocument {
    int docId = 0;
    long formListId = 0;
    FormatClass formatClass = FormatClass::Bill;  // an order's kind numbers are its own
};

// The listed documents' names, in name order.
std::vector<std::string> PrintedDocumentNames(const db::Connection& cnDatSet);
// The document of a listed name, compared trimmed and without case.
std::optional<PrintedDocument> FindPrintedDocument(const db::Connection& cnDatSet, std::string_view name);
// The report layouts (reportLayouts) or the text layouts of a document.
std::vector<LayoutEntry> LayoutsOf(const db::Connection& cnDatSet, const PrintedDocument& doc,
                                   bool reportLayouts);
std::optional<LayoutEntry> FindLayout(const db::Connection& cnDatSet, long frmtListId);

// The company's row of a mode for a document.
struct FormatRow {
    long frmtListId = 0;
    std::string frmtName, heading;
};
std::optional<FormatRow> ReadFormatRow(const db::Connection& cnSet, int companyId, int mode,
                                       const PrintedDocument& doc);
// The heading of the company's report-layout row for that document and layout; "" without one.
std::string HeadingOf(const db::Connection& cnSet, int companyId, const PrintedDocument& doc,
                      long frmtListId);

// What the definition window saves for one document.
struct FormatDefinition {
    PrintedDocument doc;
    std::string reportShown;  // the report layout as the window shows it; "" for none
    long reportListId = 0;    // the chosen report layout; 0 for none
    std::string heading;      // kept to its first 30 characters
    long textListId = 0;      // the chosen text layout; 0 deletes the company's text layout
};

inline constexpr std::size_t kHeadingChars = 30;

// The layout's shown name back into the catalogue in one transaction, then the
// company's rows in another. Throws db::Error; a failed transaction leaves its
// file as it was.
void SaveFormatDefinition(db::Connection& cnDatSet, db::Connection& cnSet, int companyId,
                          const FormatDefinition& d);

}  // namespace printing

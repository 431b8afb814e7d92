#pragma once
// What every print path asks first, for the open company: the printer of text
// prints, the folder they are written to, and the report layout (and heading)
// a document kind prints with.
#include <array>
#include <string>
#include <string_view>

#include "shell/Notices.h"

namespace db {
class Connection;
}

// Layout kinds of a print format.
inline constexpr int kReportLayout = 1;
inline constexpr int kTextLayout = 2;

// The document class a print format is filed under (PrnFrmt.ERPDocType): one
// kind number names a bill or voucher and also an order (kind 2 is the trading
// invoice and the purchase order), so each class keeps its own rows. Rows
// written before the classes hold "" and are bills'.
enum class FormatClass { Bill, Order };
// "1" or "2", as a new row is stored.
const char* FormatClassCode(FormatClass c);
// The condition on PrnFrmt that keeps the class's rows.
const char* FormatClassCondition(FormatClass c);

// The company's printer as stored, when it is "LPT1" or a printer installed
// on the machine (compared without case and outer blanks); else "". A failing
// read of the setting is told and reads as none. (The windows call these
// lookups through shell/UnitBoxes.h, their notices in boxes.)
std::string GetPrinterName(int companyId, const Tell& tell);
// The notice of a text print the printer did not take: the network's and the
// printer name's own words, else the failure's number and description.
Notice CopyErrorNotice(long number, std::string_view description);
// Sets the print folder of the working context: the company's folder,
// created when missing (a parent that is missing is told), or the program
// folder when none is set.
void SetLocalFolder(int companyId, const Tell& tell);
// The report layout of a document kind, when the layout exists; else "" after
// a notice.
std::string GetRptFile(int docKind, FormatClass c, const Tell& tell);
// The format name and the report heading of a document kind's layout of that
// kind; a report layout that does not exist gives an empty name after a notice.
std::array<std::string, 2> GetRptFileHdng(int docKind, int layoutKind, FormatClass c, const Tell& tell);

// The report layouts a new company starts with, written into its settings file
// (rows already there are set back to them). Throws db::Error.
void WriteDefaultPrintFormats(db::Connection& cnSet, int companyId);
// The sales bill's further reports a company starts with: each one whose
// layout the company lacks, under its own key when free, else the next.
void WriteMissingDocWFrmt(db::Connection& cnSet, int companyId);

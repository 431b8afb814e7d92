#pragma once
// The boxes of the shell's units: a unit's notice shown to the user, the
// library's failure boxes, and the data helpers as a window calls them, their
// failures told in those boxes.
#include <cstdint>
#include <exception>
#include <string_view>

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "shell/LibFun01.h"
#include "shell/Notices.h"
#include "shell/PrintLookups.h"
#include "shell/mdlTextPrint.h"

// The box of a notice: its text, buttons and icon, and its title (the
// program's when it has none).
void ShowNotice(const Notice& notice);

// The critical box of the data helpers: first line, the error and the request
// to write it down.
void ShowLibraryErrorBox(std::string_view firstLine, const db::Error& e, bool withSource,
                         std::string_view title);
// The information box after which a library procedure goes on: code, then the error.
void ShowLibraryInfoBox(std::string_view code, long number, std::string_view description,
                        std::string_view source, std::string_view title = "Information message");
void ShowLibraryInfoBox(std::string_view code, const db::Error& e,
                        std::string_view title = "Information message");
// The same for a failure of a control or of anything else.
void ShowLibraryInfoBox(std::string_view code, const std::exception& e,
                        std::string_view title = "Information message");
// The critical box that ends the control walks.
void ShowProcedureErrorBox(long number, std::string_view description, std::string_view title);

// The data helpers of shell/LibFun01.h with their failures in the library's boxes.
db::Value GetFieldValue(const db::Connection& cn, std::string_view sql, const db::Params& params = {});
std::int64_t GetNextId(const db::Connection& cn, std::string_view sql, std::string_view context = {},
                       const db::Params& params = {});
bool RecordExists(const db::Connection& cn, std::string_view sql, const db::Params& params = {});

// The print lookups of shell/PrintLookups.h with their notices in boxes.
std::string GetPrinterName(int companyId);
void SetLocalFolder(int companyId);
std::string GetRptFile(int docKind, FormatClass c = FormatClass::Bill);
std::array<std::string, 2> GetRptFileHdng(int docKind, int layoutKind, FormatClass c = FormatClass::Bill);
// The box in which a print reports a failure and goes on (PrintInfoNotice).
void ShowPrintInfoBox(std::string_view code, const std::exception& e);
// The box of a text print the printer did not take (CopyErrorNotice).
void ShowCopyErrorBox(long number, std::string_view description);

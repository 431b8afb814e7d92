/*
 * Joins the shell's notices and data helpers to message boxes. The box functions build a Notice
 * from an error and pass it to ShowNotice, except the procedure error box, which calls MsgBox
 * itself. The helpers forward to overloads of the same name that take a reporter as last argument,
 * and give them ShowNotice.
 */
#include "shell/UnitBoxes.h"

#include <string>

#include "platform/ui/Constants.h"
#include "platform/ui/Dialogs.h"

void ShowNotice(const Notice& notice) {
    if (notice.title.empty())
        ui::MsgBox(notice.text, notice.buttons);
    else
        ui::MsgBox(notice.text, notice.buttons, notice.title);
}

void ShowLibraryErrorBox(std::string_view firstLine, const db::Error& e, bool withSource,
                         std::string_view title) {
    ShowNotice(LibraryErrorNotice(firstLine, e, withSource, title));
}

void ShowLibraryInfoBox(std::string_view code, long number, std::string_view description,
                        std::string_view source, std::string_view title) {
    ShowNotice(LibraryInfoNotice(code, number, description, source, title));
}

void ShowLibraryInfoBox(std::string_view code, const db::Error& e, std::string_view title) {
    ShowNotice(LibraryInfoNotice(code, e, title));
}

// The overload is chosen by the declared type of the argument: a db::Error caught as
// std::exception comes here, not to the version above.
void ShowLibraryInfoBox(std::string_view code, const std::exception& e, std::string_view title) {
    ShowNotice(LibraryInfoNotice(code, e, title));
}

void ShowProcedureErrorBox(long number, std::string_view description, std::string_view title) {
    // Number 7 with the description "No such control" gives "7, No such control" under the
    // request, after a blank line.
    ui::MsgBox("Please note down the following error message, and contact Dorvane.\n\n" +
                   std::to_string(number) + ", " + std::string(description),
               ui::vbCritical, std::string(title));
}

db::Value GetFieldValue(const db::Connection& cn, std::string_view sql, const db::Params& params) {
    // The extra ShowNotice argument selects the reporting overload; without it this function would
    // call itself without end. The same holds for the forwarding helpers below.
    return GetFieldValue(cn, sql, params, ShowNotice);
}

std::int64_t GetNextId(const db::Connection& cn, std::string_view sql, std::string_view context,
                       const db::Params& params) {
    return GetNextId(cn, sql, context, params, ShowNotice);
}

bool RecordExists(const db::Connection& cn, std::string_view sql, const db::Params& params) {
    return RecordExists(cn, sql, params, ShowNotice);
}

std::string GetPrinterName(int companyId) { return GetPrinterName(companyId, ShowNotice); }

void SetLocalFolder(int companyId) { SetLocalFolder(companyId, ShowNotice); }

std::string GetRptFile(int docKind, FormatClass c) { return GetRptFile(docKind, c, ShowNotice); }

std::array<std::string, 2> GetRptFileHdng(int docKind, int layoutKind, FormatClass c) {
    return GetRptFileHdng(docKind, layoutKind, c, ShowNotice);
}

void ShowPrintInfoBox(std::string_view code, const std::exception& e) {
    ShowNotice(PrintInfoNotice(code, e));
}

void ShowCopyErrorBox(long number, std::string_view description) {
    ShowNotice(CopyErrorNotice(number, description));
}

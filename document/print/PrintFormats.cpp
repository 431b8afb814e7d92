/*
 * Turns stored print settings into the whole numbers the prints work with. Layout names and paper
 * sizes share one leading-digit parse, FormatCode. ReadMargins catches nothing, so a database
 * exception reaches its caller.
 */
#include "document/print/PrintFormats.h"

#include <cctype>

#include "platform/base/Text.h"
#include "platform/db/Recordset.h"
#include "shell/LibFun01.h"
#include "shell/PrintLookups.h"
#include "shell/WorkingContext.h"

namespace document {

int FormatCode(std::string_view frmtName) {
    const std::string text = kv::Trim(frmtName);
    int code = 0;
    for (const char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c))) break;
        // Tested before the multiplication, so the result never passes 999999: "12345678" stops at
        // 123456.
        if (code > 99999) break;  // no layout code is that long; keep the number in range
        code = code * 10 + (c - '0');
    }
    return code;
}

int TextFormatCode(const db::Connection& cnSet, int companyId, int docKind, const Tell& tell) {
    return FormatCode(
        GetFieldValue(
            cnSet,
            std::string("Select FrmtName from PrnFrmt where NewId = ? And OldId = ? And DocId = ? And ") +
                FormatClassCondition(FormatClass::Bill) + " order by PrnFrmtId",
            {companyId, kTextLayout, docKind}, tell)
            .ToString());
}

std::optional<Margins> ReadMargins(const db::Connection& cnFrmt, int docKind) {
    db::Recordset rs;
    rs.Open(cnFrmt, "Select TopMargin, BotMargin from Frmt1 where DocId = ? order by FrmtId", {docKind});
    // No row is kept apart from a row of zeros, so the caller can tell missing margins from
    // margins of 0. With several rows the lowest FrmtId counts.
    if (rs.Eof()) return std::nullopt;
    return Margins{rs[0].ToInt(), rs[1].ToInt()};
}

}  // namespace document

int GetPaperSize(int companyId, const Tell& tell) {
    const std::string size = kv::Trim(
        GetFieldValue(Ctx().cnSet, "Select Pprsize from PrintSet where NewId = ? order by PrintSetId",
                      {companyId}, tell)
            .ToString());
    return document::FormatCode(size);
}

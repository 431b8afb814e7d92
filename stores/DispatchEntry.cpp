/*
 * Fills a grid line from a picked product and runs the delete and failure dialogs the dispatch
 * windows share. Values go straight into the grid, and a column index below zero drops its value,
 * so one routine serves windows with different columns. A delete passes the password, the stored
 * number, the link guard and the question in that order, and only then calls the window's own
 * removal through RunSave. Errors RunSave hands back go to the window's handler, or to
 * ShowDispatchFailure when it gave none.
 */
#include "stores/DispatchEntry.h"

#include <cstdint>
#include <string>

#include "document/core/DocNumbers.h"
#include "document/core/SaveRunner.h"
#include "masters/Lookups.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/LineColumns.h"
#include "rules/LockClash.h"
#include "rules/SaveFailure.h"
#include "rules/Stock.h"
#include "shell/LibFun01.h"
#include "shell/UnitBoxes.h"
#include "shell/frmEdtDelPass.h"
#include "stores/DispatchSave.h"
#include "stores/GoodsReceipt.h"

void FillProductLine(ui::FlexGrid& fg, int row, const ProductEntryCols& c, const document::DocFiles& files,
                     const document::DocScope& scope, const kv::Date& date, const masters::ProductRef& p,
                     double rate) {
    // A negative index means the window lacks the column, so the value is dropped here and the
    // calls below need no test of their own.
    const auto put = [&](int col, const std::string& text) {
        if (col >= 0) fg.SetTextMatrix(row, col, text);
    };
    put(c.code, p.code);
    put(c.prdId, std::to_string(p.id));
    put(c.unitId, std::to_string(p.unitId));
    put(c.unitName, p.unitName);
    // Tested ahead of put because the argument would be worked out first, and GetStock would then
    // run even for a window that shows no stock.
    if (c.stock >= 0)
        put(c.stock, ui::NumberCell(
                         GetStock(date, date, p.id, files.cnTrn, "CL", static_cast<std::int16_t>(scope.newId),
                                  static_cast<std::int16_t>(scope.oldId), ShowNotice),
                         -1));
    // A window that keeps the quantity's decimals shows one at them; 2 when the product gives none.
    long decimals = stores::QtyDecimals(p.ext1);
    if (decimals <= 0) decimals = 2;
    put(c.qty, c.decimals >= 0 ? FormatDec(1, static_cast<int>(decimals)) : "1");
    put(c.rate, FormatDec(rate, 2));
    // The quantity is one, so the amount equals the rate.
    put(c.amount, FormatDec(rate, 2));
    // The unit2Id column stands for the whole second-unit group: without it none of these lookups
    // run. With a quantity of one the second quantity is the factor itself, so a factor of 2.5 at
    // 2 decimals shows as 2.50.
    if (c.unit2Id >= 0) {
        const long unit2 = db::QueryKey(files.cnMst, "SELECT Unit2Id FROM PrdMst WHERE PrdId = ?", {p.id});
        const double conv = stores::UnitConvOf(files.cnMst, p.id);
        put(c.unit2Id, std::to_string(unit2));
        put(c.unitConv, ui::NumberCell(conv, -1));
        put(c.unit2Name,
            db::QueryText(files.cnMst, "SELECT UnitSName FROM UnitMst WHERE UnitId = ?", {unit2}));
        put(c.decimals, std::to_string(decimals));
        put(c.qty2, FormatDec(conv, static_cast<int>(decimals)));
    }
}

void ShowDispatchFailure(const std::exception& e, long key) {
    if (ShowLockClash(e, key)) return;
    ShowSaveFailure("Saving: ", e, key, {.advice = ""});
    ShowSaveFailure("", e, key,
                    {.title = "Help message",
                     .icon = ui::vbInformation,
                     .advice = "\r\rPlease save this bill once again"});
}

bool RunDispatchDelete(ui::Form& form, const document::DocFiles& files, const document::DocScope& scope,
                       int guardKind, long trnId, ui::TextBox& prefix, ui::TextBox& number,
                       const std::function<void()>& remove,
                       const std::function<void(const std::exception&, long)>& failed) {
    if (!AskEditDelPassword(scope.userId)) return false;
    // Errors in these lookups are reported here and end the delete before the question is asked;
    // errors from remove go through RunSave instead.
    try {
        const document::SavedNumber saved = document::SavedDocNumber(files.cnTrn, document::kSP, trnId);
        prefix.SetText(saved.prefix);
        number.SetText(std::to_string(saved.docNo));
        if (const auto refusal = stores::CanDeleteDispatch(files, scope, guardKind, trnId)) {
            ui::MsgBox(*refusal, ui::vbCritical, "Validation Message");
            return false;
        }
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(Deleting) ", e, "Informative message");
        return false;
    }
    if (ui::MsgBox("Are you sure to delete this DC?", ui::vbYesNo + ui::vbQuestion, "") != ui::vbYes)
        return false;
    // On a failure the dispatch stays shown.
    return RunSave(form, "", trnId, remove, {.otherwise = [&](const std::exception& e) {
                       if (failed)
                           failed(e, trnId);
                       else
                           ShowDispatchFailure(e, trnId);
                   }});
}

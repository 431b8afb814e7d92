#include "shell/LibProc02.h"

#include <exception>
#include <string>

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Form.h"
#include "shell/EntryWindow.h"
#include "shell/LibFun01.h"
#include "shell/WorkingContext.h"

namespace {

struct KindWindow {
    int kind;
    std::string_view window;
};

constexpr KindWindow kVoucherWindows[] = {
    {62, "frmCashDep"},   {63, "frmCashWi"},   {67, "frmRecVchrWP"}, {136, "frmRecVchrWP"},
    {68, "frmPayVchrWP"}, {69, "frmJVWP"},     {138, "frmJVWP"},     {139, "frmJVWP"},
    {70, "frmJVDbtWP"},   {137, "frmJVDbtWP"}, {71, "frmJVCdtWP"},
};

// The kind stored on the voucher; 0 when there is none.
int StoredKind(std::int32_t file1Id, const db::Connection& cnTrn) {
    return static_cast<int>(
        GetFieldValue(cnTrn, "SELECT DocId FROM File1 WHERE File1Id = ?", {static_cast<long long>(file1Id)})
            .ToDouble());
}

// Shows the window of the kind with the document of that key: a window not yet
// open loads it through lngOpenTrnId, an open one is asked to.
void ShowWindow(int kind, std::int32_t key) {
    auto& ctx = Ctx();
    const std::string_view name = VoucherWindowOf(kind);
    if (name.empty() || !ui::IsFormRegistered(name)) {
        ctx.lngOpenTrnId = 0;
        return;
    }
    ui::Form& form = ui::GetForm(name);
    if (form.Loaded()) {
        if (auto* entry = dynamic_cast<EntryWindow*>(&form)) entry->Call("LoadVoucher", key, 0);
        ctx.lngOpenTrnId = 0;
        form.Show();
        return;
    }
    ctx.lngOpenTrnId = key;
    try {
        form.Show();
    } catch (...) {
        ctx.lngOpenTrnId = 0;
        throw;
    }
    ctx.lngOpenTrnId = 0;
}

void OpenVoucher(std::int32_t file1Id, const db::Connection& cnTrn) {
    ShowWindow(StoredKind(file1Id, cnTrn), file1Id);
}

// The document a posting was made by. Only voucher kinds have a window here;
// the entry windows of bills, invoices and stock documents take no key.
void OpenSourceDoc(std::int32_t file1Id, std::int32_t sourceKey, const db::Connection& cnTrn) {
    try {
        const int kind = StoredKind(file1Id, cnTrn);
        ShowWindow(VoucherWindowOf(kind).empty() ? 0 : kind, sourceKey);
    } catch (const std::exception& e) {
        Ctx().lngOpenTrnId = 0;
        ShowLibraryInfoBox("(Opening document) ", e);
    }
}

}  // namespace

std::string_view VoucherWindowOf(int docKind) {
    for (const auto& k : kVoucherWindows)
        if (k.kind == docKind) return k.window;
    return {};
}

bool IsAccountVoucherKind(int docKind) {
    return docKind == 15 || docKind == 16 || (docKind >= 62 && docKind <= 71) ||
           (docKind >= 136 && docKind <= 139) || docKind == 160;
}

void OpenVoucherDoc(std::int32_t file1Id, std::int16_t docKind, const db::Connection& cnTrn) {
    if (file1Id == 0 && docKind == 0) return;
    if (IsAccountVoucherKind(docKind)) {
        OpenVoucher(file1Id, cnTrn);
        return;
    }
    db::Recordset rs;
    rs.Open(cnTrn, "SELECT MdlFrTrnId FROM MdlsDefM WHERE EngnFrTrnId = ? AND EngnId = 1",
            {static_cast<long long>(file1Id)});
    if (rs.Eof()) return;
    OpenSourceDoc(file1Id, static_cast<std::int32_t>(rs[0].ToLong()), cnTrn);
}

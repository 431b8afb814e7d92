#include "shell/LibProc02.h"

#include <exception>
#include <string>
#include <vector>

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Form.h"
#include "shell/EntryWindow.h"
#include "shell/LibFun01.h"
#include "shell/MenuDispatch.h"
#include "shell/UnitBoxes.h"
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

// The entry window of each kind of document that posts a voucher, with what
// it takes besides the document's key. A window that exists once and is open
// already is brought forward as it is: it may hold a document being entered.
struct DocWindow {
    int kind;
    std::string_view window;
    MenuOpen open;
    std::string_view kindMember;  // the member that sets the window's kind; empty for none
    long kindValue;
    // As its menu gives it; empty where the window's load names itself by the document.
    std::string_view caption;
};

constexpr DocWindow kDocWindows[] = {
    {165, "frmSales165", MenuOpen::NewCopy, "intDecide", 1, {}},
    {228, "frmSales165", MenuOpen::NewCopy, "intDecide", 2, {}},
    {221, "frmSales165", MenuOpen::NewCopy, "intDecide", 3, "Proforma Invoice"},
    {259, "frmSales165", MenuOpen::NewCopy, "intDecide", 4, "Sales invoice Commercial"},
    {170, "frmPur170EX", MenuOpen::Once, {}, 0, {}},
    {1, "FrmPurchase", MenuOpen::NewCopy, "LocalDocId", 1, "Purchase voucher excise"},
    {2, "FrmSales", MenuOpen::Once, {}, 0, {}},
};

const DocWindow* DocWindowOf(int kind) {
    for (const auto& w : kDocWindows)
        if (w.kind == kind) return &w;
    return nullptr;
}

// Opens the document's window on its key, through the form registry.
void ShowDocument(const DocWindow& w, std::int32_t key) {
    if (!ui::IsFormRegistered(w.window)) return;
    std::vector<MenuStep> steps;
    if (!w.kindMember.empty()) steps.push_back({MenuStep::Member, w.kindMember, {}, w.kindValue});
    // The members go before the caption, which loads the window.
    const bool open = w.open == MenuOpen::Once && ui::GetForm(w.window).Loaded();
    if (!open) steps.push_back({MenuStep::Member, "Frm_lngTrnId", {}, key});
    if (!w.caption.empty()) steps.push_back({MenuStep::Caption, {}, w.caption});
    steps.push_back({MenuStep::Show});
    RunMenuAction(w.window, w.open, steps);
}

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

// The document a posting was made by, in the window of its kind.
void OpenSourceDoc(std::int32_t file1Id, std::int32_t sourceKey, const db::Connection& cnTrn) {
    try {
        const int kind = StoredKind(file1Id, cnTrn);
        if (const DocWindow* w = DocWindowOf(kind)) {
            Ctx().lngOpenTrnId = 0;
            ShowDocument(*w, sourceKey);
            return;
        }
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

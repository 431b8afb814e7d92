/*
 * Runs what a trading document window does whatever its document: number row, dates, party, grid
 * editing, and the idle, new and editing states. The constructor wires the events; LoadFrame runs
 * later, once the derived window is built, because it calls that window's virtual hooks. lngTrnId,
 * blnNewDoc and the tag of the party box carry the document's identity from ShowHead to ReadHead,
 * so code that changes the party must keep the tag in step. SetFormDefault drops that identity and
 * is the common way back to idle. lngLastRow remembers the grid row just left, which lets the row
 * check send the cursor back.
 */
#include "trading/TrdFrame.h"

#include <exception>
#include <utility>

#include "document/core/DocNumbers.h"
#include "masters/Lookups.h"
#include "platform/base/Text.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Input.h"
#include "rules/MasterAdds.h"
#include "rules/TaxType.h"
#include "shell/FormValues.h"
#include "shell/LibFun01.h"
#include "shell/LibProc01.h"
#include "shell/QAUtil01.h"
#include "shell/UnitBoxes.h"
#include "shell/WorkingContext.h"
#include "shell/YearNotices.h"
#include "shell/frmEdtDelPass.h"
#include "trading/SalInvoice.h"

using namespace ui;
using document::DocState;

namespace {

// The group the account master proposes for a party added from a trading document.
constexpr long kTrdPartyGroup = 4;

// Parties: these group kinds, employees ('EMPY') among them.
const std::vector<std::string>& TrdPartyKinds() { return masters::kConsigneeKinds; }

}  // namespace

// The callbacks given to DocFrame use controls that are constructed after the base, so the base
// must not call them while it is itself being constructed.
TrdFrame::TrdFrame(std::string formName, TrdFrameSetup setup)
    : DocFrame(std::move(formName), {.read = [this] { return SeriesRows(); },
                                     .numberShown = [this] { return TxtDocNo.Text(); },
                                     .show = [this](long key) { ShowSaved(key); },
                                     .none =
                                         [this](series::Step step) {
                                             // With no document to show the form is emptied; a
                                             // step back also returns to the idle state, which
                                             // drops the key and proposes a prefix again.
                                             ClearForm(*this);
                                             if (step == series::Step::Previous) SetFormDefault();
                                         },
                                     .texts = kBillSeriesTexts}),
      setup_(std::move(setup)),
      party_{.code = &TxtParty,
             .name = &CmbParty,
             .kinds = &TrdPartyKinds(),
             .group = kTrdPartyGroup,
             .preset = PartyPreset::TradingBill(),
             .codeFailure = "(TxtParty Validate) ",
             .nameFailure = "(CmbParty Validate) ",
             .addFailure = "(AddAct) "} {
    SetMDIChild(true);
    SetKeyPreview(true);
    // Without this, a party the Validate handlers refuse would hold the focus and the user could
    // neither cancel nor close.
    CmdCancel.SetCausesValidation(false);
    cmdClose.SetCausesValidation(false);
    for (TextBox* box : {&TxtDocPrefix, &TxtDocNo, &TxtDueDays, &TxtParty, &txtRmk})
        box->GotFocus = [box] { SelectAllText(*box); };
    // F4 drops the list open as soon as the box is entered.
    for (ComboBox* list : {&CmbParty, &CmbSalesTaxType, &cmbPrd, &cmbPrdTax})
        list->GotFocus = [] { SendKey(vbKeyF4); };
    for (Control* c :
         {static_cast<Control*>(&TxtDocPrefix), static_cast<Control*>(&CmbParty),
          static_cast<Control*>(&TxtParty), static_cast<Control*>(&cmbPrd), static_cast<Control*>(&txtGrid)})
        NoQuote(*c);
    SetNumberRow(TxtDocPrefix, TxtDocNo,
                 {.preset = NumberRowPreset::TradingBill(),
                  .newQuestion = setup_.newQuestion,
                  .nextFailure = {.code = "(TxtDocPrefix Validate) "},
                  .findFailure = {.code = "(TxtDocNo Validate) "},
                  .up = &cmdUp,
                  .down = &cmdDown});
    DigitsOnly(TxtDueDays);

    DTPDate.Validate = [this](bool&) { FitDate(); };
    // Days and due date drive each other. With a document date of 1 April, typing 30 sets the due
    // date to 1 May; that handler then counts 30 days, finds the same number in the box and stops,
    // which ends the loop. An empty box is treated as different even at 0 days, so it gets a
    // number again.
    TxtDueDays.Change = [this] {
        DTPDueDate.SetValue(DTPDate.Value().DateOnly().AddDays(static_cast<int>(kv::Val(TxtDueDays.Text()))));
    };
    DTPDueDate.Change = [this] {
        const int days = DTPDueDate.Value().DateOnly().Serial() - DTPDate.Value().DateOnly().Serial();
        if (static_cast<int>(kv::Val(TxtDueDays.Text())) != days || TxtDueDays.Text().empty())
            TxtDueDays.SetText(std::to_string(days));
    };
    // A party that is not accepted sets Cancel, which keeps the focus in the box. The code box
    // works the same way.
    CmbParty.Validate = [this](bool& Cancel) { Cancel = !PartyByName(party_); };
    TxtParty.Validate = [this](bool& Cancel) { Cancel = !PartyByCode(party_); };

    CmdNew.Click = [this] {
        NewDoc();
        blnNewDoc = true;
    };
    CmdSearch.Click = [this] { CmdSearch_Click(); };
    CmdCancel.Click = [this] { CmdCancel_Click(); };
    cmdClose.Click = [this] { Unload(); };
}

// An empty tag reads as 0, the value used for no record.
long TrdFrame::TagKey(const Control& c) { return static_cast<long>(kv::Val(c.Tag())); }

void TrdFrame::FitDate() {
    auto& ctx = Ctx();
    const kv::Date fitted = FitDateToYear(ctx.dtYrFr, ctx.dtYrTo, DTPDate.Value());
    if (fitted != DTPDate.Value()) DTPDate.SetValue(fitted);
}

// The date is fitted here as well because its Validate handler runs only when the focus leaves the
// picker, and a save must not depend on that.
void TrdFrame::EndEntryForSave() {
    Fg.CancelEdit();
    txtGrid.SetVisible(false);
    FitDate();
}

// The order matters, because setting the days recomputes the due date from the document date. The
// date therefore goes first and the given due date last, so that it wins: 1 April with 10 days
// gives 11 April, and a due date of 16 April then turns the days into 15.
void TrdFrame::ShowHead(const document::DocHead& head, const std::string& dueDays, kv::Date dueDate) {
    lngTrnId = head.key;
    TxtDocPrefix.SetText(head.docPref);
    TxtDocNo.SetText(std::to_string(head.docNo));
    DTPDate.SetValue(head.docDate);
    TxtDueDays.SetText(dueDays);
    DTPDueDate.SetValue(dueDate);
    // A party missing from the master leaves both boxes blank, but the tag still holds its key, so
    // reading the header back does not lose it.
    const auto party = masters::AccountById(Ctx().cnMst, head.partyId);
    TxtParty.SetText(party ? party->code : "");
    TxtParty.SetTag(std::to_string(head.partyId));
    CmbParty.SetText(party ? party->name : "");
}

void TrdFrame::ReadHead(document::DocHead& head, std::string& dueDays, kv::Date& dueDate) const {
    head.key = lngTrnId;
    head.isNew = blnNewDoc;
    head.docPref = TxtDocPrefix.Text();
    head.docNo = static_cast<long>(kv::Val(TxtDocNo.Text()));
    head.docDate = DTPDate.Value().DateOnly();
    // The key comes from the tag, not from the text in the boxes.
    head.partyId = TagKey(TxtParty);
    dueDays = TxtDueDays.Text();
    dueDate = DTPDueDate.Value().DateOnly();
}

// A type that is not in the list leaves the current choice as it was.
void TrdFrame::ShowTaxType(long type) {
    for (int i = 0; i < CmbSalesTaxType.ListCount(); ++i)
        if (CmbSalesTaxType.ItemData(i) == type) CmbSalesTaxType.SetListIndex(i);
}

long TrdFrame::TaxType(long none) const {
    const int i = CmbSalesTaxType.ListIndex();
    return i >= 0 ? CmbSalesTaxType.ItemData(i) : none;
}

bool TrdFrame::LineKeyOpen(int& KeyAscii, bool locked) {
    if (!document::Enables(docState, document::DocPart::LineEntry) || KeyAscii == '\'') {
        KeyAscii = 0;
        return false;
    }
    return KeyAscii != vbKeyReturn && !locked;
}

void TrdFrame::ShowLines(std::size_t count, const std::function<void(int row)>& put) {
    Fg.SetRows(1);
    Fg.SetRows(static_cast<int>(count) + 2);
    for (std::size_t i = 0; i < count; ++i) put(static_cast<int>(i) + 1);
    Fg.SetTextMatrix(LastRow(), 0, std::to_string(LastRow()));
}

void TrdFrame::DigitsOnly(TextBox& box) {
    box.KeyPress = [](int& KeyAscii) {
        const bool taken =
            (KeyAscii >= '0' && KeyAscii <= '9') || KeyAscii == vbKeyBack || KeyAscii == vbKeyReturn;
        if (!taken) KeyAscii = 0;
    };
}

// Assigning KeyPress replaces the handler the control had, so a control can have this filter or
// DigitsOnly, not both.
void TrdFrame::NoQuote(Control& c) {
    c.KeyPress = [](int& KeyAscii) {
        if (KeyAscii == '\'') KeyAscii = 0;
    };
}

// ---- load, states and keys ----------------------------------------------------------

void TrdFrame::LoadFrame() {
    Fg.SetRows(2);
    Fg.SetTextMatrix(1, 0, "1");
    Fg.SetTag("NOENTER");
    txtGrid.SetTag("NOENTER");
    LblGross.SetTag("val");
    LblNet.SetTag("val");
    TxtDocPrefix.SetMaxLength(20);
    Fg.SetRowHeightMin(315);
    cmbPrdTax.Clear();
    for (const auto& [name, code] : kLineTaxKinds) AddComboItem(cmbPrdTax, name, code);
    cmbPrdTax.SetListIndex(0);
    CmbSalesTaxType.Clear();
    // The item data counts from 1, so the first type carries 1. ShowTaxType and TaxType work with
    // these values, not with list positions.
    for (std::size_t i = 0; i < trading::kTrdSTaxTypes.size(); ++i)
        AddComboItem(CmbSalesTaxType, trading::kTrdSTaxTypes[i], static_cast<long>(i + 1));
    // The lists are filled before a saved document is shown, since showing it selects entries in
    // them.
    FillLists();
    ClearDisableControls(*this);
    SetFormDefault();
    // The request is zeroed as it is read, so another load does not open the same document again.
    // It comes after SetFormDefault, which would otherwise wipe the key of the document shown.
    if (const long key = std::exchange(Frm_lngTrnId, 0); key > 0) ShowSaved(key);
}

// False tells the caller that the window has no such member.
bool TrdFrame::SetMember(std::string_view name, long value) {
    if (name != "Frm_lngTrnId") return false;
    Frm_lngTrnId = value;
    return true;
}

document::DocControls TrdFrame::FrameControls() {
    document::DocControls c = document::BillControls(*this);
    c.header = {&DTPDate, &TxtDueDays, &DTPDueDate, &TxtParty, &CmbParty, &CmbSalesTaxType, &txtRmk};
    return c;
}

void TrdFrame::StateShown(State s) { Fg.SetEnabled(document::Enables(s, document::DocPart::Lines)); }

// Brings the window back to no document: key, flags, party and dates are reset before the window's
// own ClearDoc runs.
void TrdFrame::SetFormDefault() {
    auto& ctx = Ctx();
    SetState(DocState::Idle);
    Fg.CancelEdit();
    TxtParty.SetTag("");
    CmbParty.SetText("");
    SetFormDates(*this);
    lngTrnId = 0;
    lngLastRow = 0;
    blnNewDoc = false;
    ClearDoc();
    try {
        // The prefix of the newest document of this kind is proposed for the next one, or a blank
        // when there is none. A failed lookup is only reported, as the reset is already done by
        // then.
        const auto newest =
            document::FindNewestDoc(ctx.cnTrn, {document::kSP, ctx.intNewId, ctx.intOldId, DocKind()});
        TxtDocPrefix.SetText(newest ? newest->prefix : "");
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(SetFormDefault) ", e);
    }
}

// ---- numbering and display -----------------------------------------------------------

long TrdFrame::NextNumber(std::string_view prefix) const {
    auto& ctx = Ctx();
    return document::NextDocNo(ctx.cnTrn, document::SPSeriesDocs(ctx.intNewId, ctx.intOldId, DocKind()),
                               prefix);
}

// Undoes a number typed over the one shown by reading the saved one again. With no document shown,
// both boxes become blank.
void TrdFrame::PutBackNumber() {
    const document::SavedNumber n = lngTrnId > 0
                                        ? document::SavedDocNumber(Ctx().cnTrn, document::kSP, lngTrnId)
                                        : document::SavedNumber{};
    TxtDocNo.SetText(n.docNo > 0 ? std::to_string(n.docNo) : "");
    TxtDocPrefix.SetText(n.prefix);
}

// The window's own kind is tried first and then the others sharing its number series. The first
// hit wins, and 0 means that none holds the number.
long TrdFrame::FindNumber(std::string_view prefix, long docNo) const {
    auto& ctx = Ctx();
    const document::DocKind kind = document::SPSeriesDocs(ctx.intNewId, ctx.intOldId, DocKind());
    std::vector<int> kinds{DocKind()};
    kinds.insert(kinds.end(), kind.alsoKinds.begin(), kind.alsoKinds.end());
    long found = 0;
    for (int k : kinds)
        if (found == 0)
            found =
                document::FindDoc(ctx.cnTrn, document::SPDocs(ctx.intNewId, ctx.intOldId, k), prefix, docNo);
    return found;
}

void TrdFrame::NumberEmptied() { ClearForm(*this); }

bool TrdFrame::ShowFound(long key) {
    if (!ShowSaved(key)) return false;
    // Shown by its number, the lines stay shut.
    Fg.SetEnabled(false);
    return true;
}

void TrdFrame::ClearForNew() {
    SetFormDefault();
    Fg.SetRows(2);
    Fg.SetTextMatrix(1, 0, "1");
}

// SetFormDefault lowers this flag, so it is raised once the new document begins. ReadHead passes
// it on as isNew.
void TrdFrame::NewStarted() {
    Fg.CancelEdit();
    blnNewDoc = true;
    DTPDate.SetFocus();
}

bool TrdFrame::NewRefused() {
    blnNewDoc = false;
    return true;
}

// Prefixes match whatever their case and outer blanks, and a blank prefix takes in the documents
// of every prefix. The rows follow the record key, not the document number.
std::vector<series::SeriesRow> TrdFrame::SeriesRows() const {
    auto& ctx = Ctx();
    std::string sql = "SELECT SPId, DocNo FROM SP WHERE NewId = ? AND OldId = ? AND DocId = ?";
    db::Params params{ctx.intNewId, ctx.intOldId, DocKind()};
    if (!kv::Trim(TxtDocPrefix.Text()).empty()) {
        sql += " AND upper(trim(DocPref)) = upper(trim(?))";
        params.push_back(TxtDocPrefix.Text());
    }
    return series::ReadSeriesRows(ctx.cnTrn, sql + " ORDER BY SPId", params);
}

std::optional<trading::TrdOrder> TrdFrame::TakeTypedOrder(TextBox& box, int orderKind, const char* code) {
    auto& ctx = Ctx();
    if (kv::Trim(box.Text()).empty()) {
        box.SetTag("");
        return std::nullopt;
    }
    std::optional<trading::TrdOrder> order;
    try {
        const long key =
            document::FindOrderByNumber(ctx.cnTrn, ctx.intNewId, ctx.intOldId, box.Text(), orderKind);
        // A number that is not found leaves "0" in the tag, which TagKey reads the same as an
        // empty one.
        box.SetTag(std::to_string(key));
        if (key == 0) return std::nullopt;
        order = trading::LoadTrdOrder(ctx.cnTrn, ctx.cnMst, key);
    } catch (const std::exception& e) {
        ShowLibraryInfoBox(code, e);
        return std::nullopt;
    }
    if (!order) {
        box.SetTag("");
        return std::nullopt;
    }
    // With no party chosen yet, the order's party is taken without a question. Answering no to the
    // question clears the tag, so the order is not linked.
    const long party = TagKey(TxtParty);
    if (party != 0 && order->partyId != party &&
        MsgBox("This order no. is not of selected party. Do you want to copy and change the party name.",
               vbQuestion | vbYesNo) != vbYes) {
        box.SetTag("");
        return std::nullopt;
    }
    const auto account = masters::AccountById(ctx.cnMst, order->partyId);
    TxtParty.SetText(account ? account->code : "");
    CmbParty.SetText(account ? account->name : "");
    TxtParty.SetTag(std::to_string(order->partyId));
    // Called last, when the boxes and the tag already hold the new party.
    PartyTaken(order->partyId);
    return order;
}

void TrdFrame::CmdSearch_Click() {
    auto& ctx = Ctx();
    if (lngTrnId > 0) PutBackNumber();
    ctx.intCurDocId = static_cast<std::int16_t>(DocKind());
    // Zeroed before the modal form opens, so a search closed without a choice is not mistaken for
    // an earlier one. The document shown before, if any, is then loaded again.
    ctx.lngSelId = 0;
    GetForm("frmSearchDoc").Show(vbModal);
    if (ctx.lngSelId > 0) lngTrnId = ctx.lngSelId;
    if (lngTrnId > 0 && ShowSaved(lngTrnId)) {
        walk_.Close();
        return;
    }
    TxtDocNo.SetText("");
    TxtDocPrefix.SetFocus();
}

bool TrdFrame::StartEdit() {
    if (!AskStartEdit()) return false;
    // The controls are opened before the state is set, so what the state closes stays closed.
    EnableControls(*this);
    SetState(DocState::Editing);
    Fg.CancelEdit();
    DTPDate.SetFocus();
    blnNewDoc = false;
    return true;
}

void TrdFrame::CmdCancel_Click() {
    Fg.CancelEdit();
    ClearForm(*this);
    Fg.SetRows(2);
    Fg.SetTextMatrix(1, 0, "1");
    ClearDisableControls(*this);
    // Comes after the clearing, so that the dates and the proposed prefix it sets are not wiped
    // again.
    SetFormDefault();
    walk_.Close();
    TxtDocPrefix.SetFocus();
    blnNewDoc = false;
}

// ---- the party ---------------------------------------------------------------------------

bool TrdFrame::AskAddAccount(const std::string& who, ComboBox& box) {
    return AskAddParty({.noun = who, .group = kTrdPartyGroup, .addFailure = "(AddAct) "}, box.Text());
}

// ---- the grid ------------------------------------------------------------------------------

void TrdFrame::SetFooterEvents(int count) {
    for (int code = 0; code < count; ++code) {
        TextBox& box = FooterBox(code);
        box.KeyPress = [](int& KeyAscii) {
            const bool taken =
                (KeyAscii >= 46 && KeyAscii <= 57) || KeyAscii == vbKeyBack || KeyAscii == vbKeyReturn;
            if (!taken) KeyAscii = 0;
        };
        box.GotFocus = [this, code] {
            FooterEntered(code);
            SelectAllText(FooterBox(code));
        };
        // Each change reports false and leaving the box reports true, so the window can tell
        // half-typed text from a finished entry. Cancel is not touched, so these boxes never hold
        // the focus.
        box.Change = [this, code] { FooterChanged(code, false); };
        box.Validate = [this, code](bool&) { FooterChanged(code, true); };
    }
}

// SetText fires the Change handlers, so showingFooter_ is up meanwhile to let the window tell
// these writes from typing. The box being typed in is skipped, or text such as "12." would be
// reformatted under the cursor. A keepBox outside the codes writes them all, and texts must hold
// at least count entries.
void TrdFrame::PutFooterBoxes(const std::string* texts, int count, int keepBox) {
    showingFooter_ = true;
    for (int code = 0; code < count; ++code) {
        if (code == keepBox) continue;
        TextBox& box = FooterBox(code);
        if (box.Text() != texts[code]) box.SetText(texts[code]);
    }
    showingFooter_ = false;
}

void TrdFrame::SetGridEvents() {
    Fg.KeyPress = [this](int& KeyAscii) { Fg_KeyPress(KeyAscii); };
    Fg.GotFocus = [this] { Fg.SetCellBackColor(0xFFFFC0); };
    // Runs while Row is still the old one, which is how Fg_EnterCell learns the row that was left.
    Fg.LeaveCell = [this] {
        Fg.SetCellBackColor(0xFFFFFF);
        lngLastRow = Fg.Row();
    };
    Fg.EnterCell = [this] { Fg_EnterCell(); };
    Fg.Validate = [this](bool& Cancel) {
        lngLastRow = Fg.Row();
        if (!RowValid(lngLastRow)) Cancel = true;
    };
}

// Checks the row left, not the one entered. The guards skip moves within a row, the heading, and a
// row number that no longer exists after a removal.
void TrdFrame::Fg_EnterCell() {
    Fg.SetCellBackColor(0xFFFFC0);
    const int left = lngLastRow;
    if (checkingRow_ || Fg.Row() == left || left < 1 || left >= Fg.Rows()) return;
    if (RowValid(left)) return;
    // Setting the row fires the cell events again. Going from a bad row 2 to row 5 and back,
    // lngLastRow becomes 5, and without the flag row 5 would be checked in turn and could pull the
    // cursor away again.
    checkingRow_ = true;
    Fg.SetRow(left);
    checkingRow_ = false;
    Fg.SetFocus();
}

// Moves the later rows up by one and drops the last. Column 0 is left alone, so the numbering
// stays unbroken: removing row 2 of 4 leaves rows 1, 2 and 3.
void TrdFrame::RemoveRow(int row) {
    for (int r = row; r < LastRow(); ++r)
        for (int c = 1; c < Fg.Cols(); ++c) Fg.SetTextMatrix(r, c, Fg.TextMatrix(r + 1, c));
    Fg.SetRows(Fg.Rows() - 1);
    CalcFooter();
}

// A last row with an empty key column is still the entry row, so a second one is not added.
void TrdFrame::AddEntryRowIfFull(int keyCol) {
    if (Fg.TextMatrix(LastRow(), keyCol).empty()) return;
    Fg.SetRows(Fg.Rows() + 1);
    Fg.SetTextMatrix(LastRow(), 0, std::to_string(LastRow()));
}

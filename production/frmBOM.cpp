/*
 * Runs the entry window for a bill of material: one output product with its quantity, a grid of
 * input products and a grid of by-products. The document frame drives the states and the number
 * boxes and calls back here to find, show and clear bills. ShowDoc spreads a bill over the
 * controls and Doc gathers it again for saving or copying. Two members carry the state between
 * events: lngTrnId is the key of the shown bill, 0 for none, and out_ is the output product with
 * its units, conversion factor and decimals. Printing passes the bill's key to the report window
 * through lngCurSpId, which must be set before that window opens.
 */
#include "production/frmBOM.h"

#include <cmath>

#include "document/core/DocScope.h"
#include "document/core/DocStateView.h"
#include "document/core/RefusalBox.h"
#include "document/core/SaveRunner.h"
#include "masters/Lookups.h"
#include "platform/base/Text.h"
#include "platform/db/Error.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Layout.h"
#include "rules/SaveFailure.h"
#include "shell/LibFun01.h"
#include "shell/LibProc01.h"
#include "shell/WorkingContext.h"
#include "shell/YearNotices.h"
#include "shell/frmEdtDelPass.h"

using namespace ui;
using document::DocState;
using production::Bom;
using production::BomProduct;

namespace {

std::string Qty(double value, int decimals) { return FormatDec(value, decimals); }

}  // namespace

// The callbacks capture this while the base class is still being built, so they are for later
// calls only. They read the controls when called, not now.
frmBOM::frmBOM()
    : DocFrame("frmBOM", {.read =
                              [this] {
                                  // The series is the one whose prefix stands in the box at the
                                  // moment of reading.
                                  std::vector<series::SeriesRow> rows;
                                  for (const auto& r : production::BomSeries(Ctx().cnMst, Ctx().intNewId,
                                                                             TxtDocPrefix.Text()))
                                      rows.push_back({r.key, r.docNo});
                                  return rows;
                              },
                          .numberShown = [this] { return kv::Trim(txtDocNo.Text()); },
                          .show = [this](long key) { ShowSaved(key); },
                          .none = [this](series::Step) { ClearAll(); },
                          .texts = {.last = "Last BOM Entry of the series",
                                    .first = "First BOM Entry of the series",
                                    .none = "No records",
                                    .noneTitle = "Search BOM Entry"}}) {
    SetCaption("BOM (Bill Of Material) Entry");
    SetKeyPreview(true);
    SSTab1.AddTab("Input Products");
    SSTab1.AddTab("By Products");
    SetupInputGrid();
    SetupByProductGrid();
    using namespace layout;
    SetLayout(Column({
        Row({Item(lblPrefix), Field(lblPref, TxtDocPrefix), Field(lblNo, txtDocNo), Item(cmdUp),
             Item(cmdDown), Field(lblDate, dtpDate)}),
        Row({Field(lblOutput, TxtPrdCode), Item(CboProduct)}),
        Row({Field(lblQty, TxtQty), Field(lblUnitCap, lblUnit), Field(lblQty2, txtQty2),
             Field(lblUnit2Cap, lblUnit2)}),
        Item(chkSec),
        Field(lblRmk, txtRmk),
        Row({Field(lblCpBOMNo, txtCpBOMNo), Item(cmdCpBOMNo), Stretch(), Item(lblLines)}),
        Tabbed(SSTab1, {Fill(Fg), Fill(Fg2)}),
        Buttons({Item(CmdNew), Item(CmdEdit), Item(CmdDelete), Item(CmdSave), Item(CmdsavePrint),
                 Item(CmdCancel), Item(CmdSearch), Item(CmdPrint), Item(cmdClose)}),
    }));
    TxtDocPrefix.SetMaxLength(20);
    // Cancel and Close must work while a box holds a value its Validate would refuse.
    CmdCancel.SetCausesValidation(false);
    cmdClose.SetCausesValidation(false);

    for (TextBox* box : {&TxtDocPrefix, &txtDocNo, &TxtPrdCode, &TxtQty, &txtQty2, &txtRmk})
        box->GotFocus = [box] { SelectAllText(*box); };
    CboProduct.GotFocus = [this] { CboProduct.SetDroppedDown(true); };
    CboProduct.LostFocus = [this] { CboProduct.SetDroppedDown(false); };

    // The number lookups show no box of their own when they fail.
    SetNumberRow(TxtDocPrefix, txtDocNo,
                 {.preset = NumberRowPreset::Raising(),
                  .newQuestion = "Do you want to add new BOM Entry?",
                  .up = &cmdUp,
                  .down = &cmdDown});
    // A date outside the year is fitted to it rather than refused, so Cancel is left alone.
    dtpDate.Validate = [this](bool&) {
        const auto& c = Ctx();
        dtpDate.SetValue(FitDateToYear(c.dtYrFr, c.dtYrTo, dtpDate.Value()));
    };
    TxtPrdCode.Validate = [this](bool& Cancel) { PrdCode_Validate(Cancel); };
    CboProduct.Validate = [this](bool& Cancel) { CboProduct_Validate(Cancel); };
    // Shared by both quantity boxes. The minus sign (45) falls just below the range, so a negative
    // quantity cannot be typed. Backspace and Return lie below it too and have to be let through
    // by name.
    const auto qtyKeys = [](int& KeyAscii) {
        if (!((KeyAscii >= 46 && KeyAscii <= 57) || KeyAscii == vbKeyBack || KeyAscii == vbKeyReturn))
            KeyAscii = 0;
    };
    TxtQty.KeyPress = qtyKeys;
    txtQty2.KeyPress = qtyKeys;
    // The second quantity follows the first as it is typed, not only when the box is left.
    TxtQty.Change = [this] { ShowSecondQty(); };
    TxtQty.Validate = [this](bool&) {
        if (!TxtQty.Text().empty()) TxtQty.SetText(Qty(kv::Val(TxtQty.Text()), out_.decimals));
    };
    txtQty2.Validate = [this](bool& Cancel) { Qty2_Validate(Cancel); };

    SSTab1.Click = [this] {
        FlexGrid& fg = SSTab1.Tab() == 0 ? Fg : Fg2;
        lblLines.SetCaption(SSTab1.Tab() == 0 ? "Input Products" : "By Products");
        // The grids are disabled outside entry, so the focus moves only to one that can take it.
        if (fg.Enabled() && fg.Visible()) fg.SetFocus();
    };
    CmdNew.Click = [this] { NewDoc(); };
    CmdEdit.Click = [this] { CmdEdit_Click(); };
    CmdDelete.Click = [this] { CmdDelete_Click(); };
    CmdSave.Click = [this] { SaveBill(); };
    // Prints only after a successful save, since SaveBill is what puts the saved key where the
    // report window finds it.
    CmdsavePrint.Click = [this] {
        if (SaveBill()) GetForm("RptBom").Show(vbModal);
    };
    CmdCancel.Click = [this] { CmdCancel_Click(); };
    CmdSearch.Click = [this] { CmdSearch_Click(); };
    CmdPrint.Click = [this] { CmdPrint_Click(); };
    cmdCpBOMNo.Click = [this] { cmdCpBOMNo_Click(); };
    cmdClose.Click = [this] { Unload(); };
}

// Fills the three product lists, then starts with no bill shown. If reading the products fails,
// the message appears and the window still opens with whatever was listed.
void frmBOM::Form_Load() {
    Move(10, 0, 12015, 7815);
    const auto& c = Ctx();
    try {
        for (const masters::ProductRef& p : masters::Products(c.cnMst, c.intNewId)) {
            CboProduct.AddItem(p.name);
            for (ComboBox* list : {&CboPrd, &CboPrd2}) {
                list->AddItem(p.name);
                // The grid lists carry the product id beside the name. NewIndex must be read right
                // after AddItem, as it refers to the latest addition. CboProduct gets no id,
                // because its text is looked up by name on validation.
                list->SetItemData(list->NewIndex(), p.id);
            }
        }
    } catch (const db::Error& e) {
        MsgBox("Populating " + std::to_string(e.number()) + " " + e.what(), vbInformation,
               "Information Message");
    }
    ClearDisableControls(*this);
    BrowseState();
}

// Drops an apostrophe in the prefix, code and name boxes, whose texts go into lookups, before the
// frame sees the key; other keys go on to the frame.
void frmBOM::Form_KeyPress(int& KeyAscii) {
    const Control* active = ActiveControl();
    if (KeyAscii == '\'' && (active == &TxtDocPrefix || active == &TxtPrdCode || active == &CboProduct)) {
        KeyAscii = 0;
        return;
    }
    DocFrame::Form_KeyPress(KeyAscii);
}

// ---- states ----

document::DocControls frmBOM::FrameControls() {
    // Starts from the usual controls of a bill and replaces only the header list with this
    // window's own boxes.
    document::DocControls c = document::BillControls(*this);
    c.header = {&dtpDate, &TxtPrdCode, &CboProduct, &TxtQty,    &txtQty2,
                &chkSec,  &txtRmk,     &txtCpBOMNo, &cmdCpBOMNo};
    return c;
}

void frmBOM::StateShown(State state) {
    // The grids are shown for scrolling while a bill is only viewed; they take keys only while entering.
    const bool lines = document::Enables(state, document::DocPart::Lines);
    for (Control* part : std::initializer_list<Control*>{&SSTab1, &Fg, &Fg2}) part->SetEnabled(lines);
}

// Brings the window to rest with no bill: grid editors hidden, output product forgotten. The key
// is zeroed before SetState, so whatever the state change triggers already finds no current bill.
void frmBOM::BrowseState() {
    for (Control* editor : std::initializer_list<Control*>{&txtGrid, &CboPrd, &txtGrid2, &CboPrd2})
        editor->SetVisible(false);
    ForgetOutput();
    lngTrnId = 0;
    SetState(DocState::Idle);
}

// With out_ empty its id is 0, which stops ShowSecondQty from calculating. The code box is not
// touched, so a caller that needs it empty clears it itself, as ShowDoc does.
void frmBOM::ForgetOutput() {
    out_ = {};
    CboProduct.SetText("");
    lblUnit.SetCaption("");
    lblUnit2.SetCaption("");
}

// Emptied boxes and grids, the output product forgotten, nothing shown.
void frmBOM::ClearAll() {
    ClearForm(*this);
    ResetGrid(Fg);
    ResetGrid(Fg2);
    ClearDisableControls(*this);
    BrowseState();
}

// The prefix and number boxes back to the shown bill's, empty when none.
void frmBOM::ShowNumberOf(long key) {
    // Without a key the database is not asked, and the default number leaves both boxes empty.
    const production::BomNumber n =
        key > 0 ? production::SavedBomNumber(Ctx().cnMst, key) : production::BomNumber{};
    TxtDocPrefix.SetText(n.prefix);
    txtDocNo.SetText(n.docNo > 0 ? std::to_string(n.docNo) : "");
}

// ---- the number boxes ----

long frmBOM::NextNumber(std::string_view prefix) const {
    return production::NextBomNo(Ctx().cnMst, Ctx().intNewId, prefix);
}

long frmBOM::FindNumber(std::string_view prefix, long docNo) const {
    return production::FindBom(Ctx().cnMst, Ctx().intNewId, prefix, docNo);
}

// The state moves to Viewing only if the bill was found; otherwise the display stays as it was.
bool frmBOM::ShowSaved(long key) {
    if (LoadKey(key)) SetState(DocState::Viewing);
    return true;
}

bool frmBOM::ShowFound(long key) {
    ShowSaved(key);
    SSTab1.SetTab(0);
    return true;
}

void frmBOM::NumberEmptied() { ClearAll(); }

// Unlike ClearAll this does not call ClearForm, so the prefix and number just entered are not
// wiped here.
void frmBOM::ClearForNew() {
    ResetGrid(Fg);
    ResetGrid(Fg2);
    BrowseState();
}

void frmBOM::NewStarted() {
    SSTab1.SetTab(0);
    dtpDate.SetFocus();
}

// With no bill shown the key is 0 and both boxes are emptied.
void frmBOM::PutBackNumber() { ShowNumberOf(lngTrnId); }

// Shows the bill under this key, or returns false before touching any control when there is none.
bool frmBOM::LoadKey(long key) {
    const auto bom = production::LoadBOM(Ctx().cnMst, key);
    if (!bom) return false;
    ShowDoc(*bom);
    return true;
}

// ---- the output product ----

void frmBOM::TakeOutput(const BomProduct& p) {
    out_ = p;
    TxtPrdCode.SetText(p.code);
    CboProduct.SetText(p.name);
    lblUnit.SetCaption(" " + p.unitName);
    lblUnit2.SetCaption(p.unit2Name);
    ShowSecondQty();
}

void frmBOM::ShowSecondQty() {
    // Without an output product there is no factor to convert by, so the box is left alone.
    if (out_.id == 0) return;
    txtQty2.SetText(Qty(kv::Val(TxtQty.Text()) * out_.conv, out_.decimals));
}

void frmBOM::PrdCode_Validate(bool& Cancel) {
    if (kv::Trim(TxtPrdCode.Text()).empty()) return;
    const auto p = production::BomProductByCode(Ctx().cnMst, Ctx().intNewId, TxtPrdCode.Text());
    if (!TakeTypedOutput(p, "Product with this code not found.")) Cancel = true;
}

// Emptying the name is the way to drop the output product, and the code goes with it. Any other
// text must name a known product, or the focus stays here.
void frmBOM::CboProduct_Validate(bool& Cancel) {
    if (kv::Trim(CboProduct.Text()).empty()) {
        TxtPrdCode.SetText("");
        ForgetOutput();
        return;
    }
    const auto p = production::BomProductByName(Ctx().cnMst, Ctx().intNewId, CboProduct.Text());
    if (!TakeTypedOutput(p, "Product with this name not found.")) Cancel = true;
}

// Shared end of the code and name lookups; false tells the caller to hold the focus. A product
// that is already an input of this bill is refused as its output.
bool frmBOM::TakeTypedOutput(const std::optional<production::BomProduct>& p, const char* notFound) {
    if (!p) {
        MsgBox(notFound, vbInformation, "Validation Message");
        return false;
    }
    // Leaving the box without a change must not run TakeOutput, which would replace the units and
    // second quantity stored with a loaded bill by newly worked out ones.
    if (p->id == out_.id) return true;
    if (IsInputTaken(p->id, 0)) return false;
    TakeOutput(*p);
    return true;
}

void frmBOM::Qty2_Validate(bool&) {
    const double second = kv::Val(txtQty2.Text());
    // A factor of 0 would make the division below impossible.
    if (second <= 0 || out_.conv == 0) return;
    // The small tolerance keeps floating-point residue from counting as a change.
    if (std::fabs(second - kv::Val(TxtQty.Text()) * out_.conv) < 1e-9) return;
    if (MsgBox("Do you want to convert first quantity as per conversion factor " +
                   kv::NumberToText(out_.conv) + " ?",
               vbQuestion + vbYesNo, "Confirmation question") == vbYes)
        TxtQty.SetText(Qty(second / out_.conv, out_.decimals));
}

// ---- the bill ----

Bom frmBOM::Doc() const {
    Bom b{.key = lngTrnId,
          .isNew = docState == DocState::Adding,
          .prefix = TxtDocPrefix.Text(),
          .docNo = static_cast<long>(kv::Val(txtDocNo.Text())),
          .date = dtpDate.Value().DateOnly(),
          .outPrdId = out_.id,
          .opQty = kv::Val(TxtQty.Text()),
          .opUnitId = out_.unitId,
          .opQty1 = kv::Val(txtQty2.Text()),
          .opUnit2Id = out_.unit2Id,
          .remark = txtRmk.Text(),
          .secondUnit = chkSec.Value() == vbChecked};
    // The entry row at the end and a row whose product was emptied are no lines.
    for (int r = Fg.FixedRows(); r < Fg.Rows(); ++r) {
        const long prdId = static_cast<long>(kv::Val(Fg.TextMatrix(r, colPrdId)));
        if (prdId == 0) continue;
        b.inputs.push_back({.srNo = static_cast<int>(b.inputs.size()) + 1,
                            .prdId = prdId,
                            .unitId = static_cast<int>(kv::Val(Fg.TextMatrix(r, colUnitId))),
                            .gross = kv::Val(Fg.TextMatrix(r, colQty)),
                            .waste = kv::Val(Fg.TextMatrix(r, colWaste)),
                            .net = kv::Val(Fg.TextMatrix(r, colNet)),
                            .rate = kv::Val(Fg.TextMatrix(r, colRate))});
    }
    // Same rules as for the inputs, with a numbering of its own that starts again at 1.
    for (int r = Fg2.FixedRows(); r < Fg2.Rows(); ++r) {
        const long prdId = static_cast<long>(kv::Val(Fg2.TextMatrix(r, col2PrdId)));
        if (prdId == 0) continue;
        b.byProducts.push_back({.srNo = static_cast<int>(b.byProducts.size()) + 1,
                                .prdId = prdId,
                                .unitId = static_cast<int>(kv::Val(Fg2.TextMatrix(r, col2UnitId))),
                                .qty = kv::Val(Fg2.TextMatrix(r, col2Qty)),
                                .rate = kv::Val(Fg2.TextMatrix(r, col2Rate))});
    }
    return b;
}

// Puts a whole bill on the screen and makes its key the current one. TakeOutput is avoided on
// purpose, since it would recalculate the second quantity instead of showing the stored one.
void frmBOM::ShowDoc(const Bom& bom) {
    // Emptied before ProductOf is called, so that products remembered for an earlier bill do not
    // serve this one.
    products_.clear();
    lngTrnId = bom.key;
    TxtDocPrefix.SetText(bom.prefix);
    txtDocNo.SetText(bom.docNo > 0 ? std::to_string(bom.docNo) : "");
    dtpDate.SetValue(bom.date);
    ForgetOutput();
    TxtPrdCode.SetText("");
    // If the product is no longer found, the code and name stay empty, but the bill's own product
    // id is still put into out_ below and goes back with the next save.
    if (const BomProduct* p = ProductOf(bom.outPrdId)) {
        out_ = *p;
        TxtPrdCode.SetText(p->code);
        CboProduct.SetText(p->name);
    }
    // The stored units and quantities, whatever the product's are now.
    out_.id = bom.outPrdId;
    // Only the id and units are overruled by the bill; the conversion factor and decimals remain
    // those of the product.
    out_.unitId = bom.opUnitId;
    out_.unit2Id = bom.opUnit2Id;
    lblUnit.SetCaption(" " + production::UnitName(Ctx().cnMst, bom.opUnitId));
    lblUnit2.SetCaption(production::UnitName(Ctx().cnMst, bom.opUnit2Id));
    TxtQty.SetText(Qty(bom.opQty, out_.decimals));
    // Has to follow the first quantity, whose Change handler can overwrite this box with a
    // calculated value.
    txtQty2.SetText(Qty(bom.opQty1, out_.decimals));
    txtRmk.SetText(bom.remark);
    chkSec.SetValue(bom.secondUnit ? vbChecked : vbUnchecked);
    ShowLines(bom);
}

// ---- the buttons ----

void frmBOM::CmdEdit_Click() {
    if (!AskStartEdit()) return;
    SetState(DocState::Editing);
    txtGrid.SetVisible(false);
    CboPrd.SetVisible(false);
    // Another number may have been typed over the shown one, so the boxes go back to the bill that
    // will be edited.
    ShowNumberOf(lngTrnId);
    dtpDate.SetFocus();
}

// Deletes the shown bill after the password and a confirmation. The number is restored before the
// question so that the user sees which bill the answer applies to. A failed delete leaves the bill
// on screen.
void frmBOM::CmdDelete_Click() {
    if (!AskEditDelPassword(Ctx().intUserId)) return;
    ShowNumberOf(lngTrnId);
    if (MsgBox("Are you sure to delete this DC?", vbQuestion + vbYesNo) != vbYes) return;
    if (!RunSave(*this, "(BOM Entry) ", lngTrnId, [&] { production::DeleteBOM(Ctx().cnMst, lngTrnId); },
                 {.box = kSaveErrorBox}))
        return;
    ClearAll();
    // The walk through the series is read again so that it no longer offers the deleted bill.
    walk_.Reread();
    TxtDocPrefix.SetFocus();
}

// Saves what is entered and, on success, clears the window for the next bill. On failure it
// returns false before anything is cleared, so the entries can be corrected and saved again.
bool frmBOM::SaveBill() {
    blnSaved = false;
    // The open cell editor is closed before Doc reads the grid.
    Fg.CancelEdit();
    const Bom bom = Doc();
    Bom saved;
    // A new bill has no key yet, so none is passed on.
    if (!RunSave(*this, "(BOM Entry) ", bom.key > 0 ? std::optional<long>(bom.key) : std::nullopt,
                 [&] { saved = production::SaveBOM(Ctx().cnMst, Ctx().intNewId, bom); },
                 {.box = kSaveErrorBox}))
        return false;
    blnSaved = true;
    // Taken from the saved bill, because a new one receives its key only there and ClearAll resets
    // lngTrnId.
    Ctx().lngCurSpId = static_cast<std::int32_t>(saved.key);
    ClearAll();
    TxtDocPrefix.SetFocus();
    return true;
}

void frmBOM::CmdCancel_Click() {
    ClearAll();
    walk_.Close();
    TxtDocPrefix.SetFocus();
}

void frmBOM::CmdSearch_Click() {
    ShowNumberOf(lngTrnId);
    const long shown = lngTrnId;
    // Zeroed first, so that closing the search without a choice cannot be mistaken for an earlier
    // selection; the bill shown before is then loaded again.
    Ctx().lngSelId = 0;
    GetForm("frmSearchBOM").Show(vbModal);
    const long key = Ctx().lngSelId > 0 ? Ctx().lngSelId : shown;
    if (key > 0 && LoadKey(key)) {
        SetState(DocState::Viewing);
        walk_.Close();
    }
}

void frmBOM::CmdPrint_Click() {
    ShowNumberOf(lngTrnId);
    // The report reads the bill by this key, so it must be set before the window opens.
    Ctx().lngCurSpId = static_cast<std::int32_t>(lngTrnId);
    GetForm("RptBom").Show(vbModal);
}

void frmBOM::cmdCpBOMNo_Click() {
    const std::string number = kv::Trim(txtCpBOMNo.Text());
    if (number.empty()) {
        MsgBox("Please enter valid BOM No.", vbInformation, "Information");
        return;
    }
    // The entry as it stands goes in together with the wanted number, and the bill that comes back
    // replaces everything on screen, including the current key.
    const auto copied =
        production::CopyBom(Ctx().cnMst, Ctx().intNewId, Doc(), static_cast<long>(kv::Val(number)));
    if (!copied) {
        MsgBox("Record not found", vbInformation, "Information");
        return;
    }
    ShowDoc(*copied);
    // Print works from the saved bill, and the copied content has not been saved yet.
    CmdPrint.SetEnabled(false);
    SSTab1.SetTab(0);
}

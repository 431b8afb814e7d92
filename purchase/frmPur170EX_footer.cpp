// The footer of the purchase invoice: its boxes mapped to the document's
// footer, the key families of the rate and value boxes, the tax options and
// the TDS boxes. The arithmetic is purchase/PurInvoice's CalcFooter.
#include "platform/base/Text.h"
#include "platform/ui/Dialogs.h"
#include "purchase/frmPur170EX.h"
#include "rules/AmountLimits.h"
#include "rules/Rates.h"
#include "shell/LibFun01.h"
#include "shell/LibProc01.h"
#include "shell/UnitBoxes.h"
#include "shell/WorkingContext.h"

using namespace ui;
using namespace purchase;

namespace {

// Backspace and Enter pass besides the codes from lowest up to 57, the digit 9. The default of 46
// begins at the decimal point; the rounding box passes 45 so that a minus sign gets in too.
bool NumberKey(int key, int lowest = 46) {
    return (key >= lowest && key <= 57) || key == vbKeyBack || key == vbKeyReturn;
}

}  // namespace

TextBox& frmPur170EX::Box(int code) {
    // The position in this table is the box code, so the order must match the codes in box:: and
    // the same codes index footer_.last and PurFooter::box. The code is not range checked; callers
    // pass 0 to kCount - 1.
    TextBox* boxes[box::kCount] = {&TxtDiscRate,  &TxtDiscVal,     &TxtSTaxRate,  &TxtSTaxVal, &txtSurRate,
                                   &txtSurVal,    &txtPackRate,    &txtPackVal,   &txtTOTRate, &txtTOTVal,
                                   &TxtAORate,    &TxtAOVal,       &TxtETRate,    &TxtETVal,   &txtAddOthRate,
                                   &txtAddOthVal, &txtLessOthRate, &txtLessOthVal};
    return *boxes[code];
}

void frmPur170EX::SetFooterEvents() {
    for (int code = 0; code < box::kCount; ++code) {
        TextBox& b = Box(code);
        b.SetMaxLength(kAmountBoxLength);
        b.GotFocus = [&b] { SelectAllText(b); };
        // Delete is noted here because the KeyPress handler records character keys. Without
        // lastEdit pointing at this box, FooterBox_Change would ignore the deletion.
        if (code <= box::kETVal)
            b.KeyDown = [this, code](int& KeyCode, int) {
                if (KeyCode == vbKeyDelete) footer_.lastEdit = code;
            };
        b.KeyPress = [this, code](int& KeyAscii) {
            const bool cst = optCST.Value();
            const bool noSub2 = kv::Val(lblSubTot2.Caption()) == 0;
            bool refused = false, enterToo = false;
            switch (code) {
                case box::kVatRate:
                    refused = !optSTax.Value();
                    break;
                case box::kVatVal:
                    refused = !optSTax.Value() || noSub2;
                    break;
                case box::kCstRate:
                    refused = !cst;
                    break;
                case box::kCstVal:
                    refused = !cst || noSub2;
                    break;
                // Surcharge and TOT take no keys while CST is chosen, in step with optCST_Click,
                // which sets both rates to zero.
                case box::kSurRate:
                case box::kTotRate:
                    refused = enterToo = cst;
                    break;
                case box::kSurVal:
                case box::kTotVal:
                    refused = enterToo = cst || noSub2;
                    break;
                case box::kETVal:
                    refused = enterToo = kv::Val(lblExcVal.Caption()) == 0;
                    break;
                default:
                    break;
            }
            // A closed VAT or CST box still lets Enter through, so the user can move on; the boxes
            // that set enterToo swallow Enter as well.
            if (refused && (enterToo || KeyAscii != vbKeyReturn)) {
                KeyAscii = 0;
                return;
            }
            // The key is kept before it may be zeroed, so a rejected letter still makes this box
            // the last edited one, while Enter leaves lastEdit as it was.
            const int key = KeyAscii;
            if (!NumberKey(KeyAscii)) KeyAscii = 0;
            if (key != vbKeyReturn) footer_.lastEdit = code;
        };
        b.Change = [this, code] { FooterBox_Change(code); };
        if (code <= box::kETVal) b.Validate = [this, code](bool&) { FooterBox_Validate(code); };
    }
    txtTransIns.GotFocus = [this] { SelectAllText(txtTransIns); };
    txtTransIns.KeyPress = [](int& KeyAscii) {
        if (!NumberKey(KeyAscii)) KeyAscii = 0;
    };
    txtTransIns.Change = [this] {
        if (kv::Val(LblGross.Caption()) != 0) CalcFooter();
    };
    txtTransIns.Validate = [this](bool&) {
        // Recalculates even with a zero gross, unlike Change above. The text is reformatted here
        // because ShowFooter does not write this box back.
        CalcFooter();
        txtTransIns.SetText(FormatDec(kv::Val(txtTransIns.Text()), 0));
    };
    TxtRound.GotFocus = [this] { SelectAllText(TxtRound); };
    TxtRound.KeyPress = [](int& KeyAscii) {
        if (!NumberKey(KeyAscii, 45)) KeyAscii = 0;
    };
    TxtRound.Validate = [this](bool&) { CalcFooter(); };
    TxtRound.SetMaxLength(kAmountBoxLength);
    for (TextBox* b : {&txtTDSRate, &txtTDSVal, &txtTDSSurRate, &txtTDSSurVal, &txtECessRate, &txtEcessVal,
                       &txtHECessRate, &txtHECessVal}) {
        b->SetMaxLength(kAmountBoxLength);
        b->GotFocus = [b] { SelectAllText(*b); };
    }
    // TDS is worked out from the net caption as it stands when the rate box is left; CalcFooter
    // does not write the TDS boxes.
    txtTDSRate.Validate = [this](bool&) {
        Tds t = TdsFromBoxes();
        TdsFromRate(t, kv::Val(LblNet.Caption()));
        TdsToBoxes(t);
    };
    txtTDSSurRate.Validate = [this](bool&) {
        Tds t = TdsFromBoxes();
        TdsSurFromRate(t);
        TdsToBoxes(t);
    };
    for (TextBox* b : {&txtECessRate, &txtHECessRate})
        b->Validate = [this, b](bool&) {
            Tds t = TdsFromBoxes();
            // The cess step works on both cess values, so this copy is what brings back the one
            // belonging to the other rate box.
            const Tds before = t;
            TdsCessFromRates(t);
            // Each rate box writes its own value only.
            if (b == &txtECessRate)
                t.heCessVal = before.heCessVal;
            else
                t.eCessVal = before.eCessVal;
            TdsToBoxes(t);
        };
    optSTax.Click = [this] { optSTax_Click(); };
    optCST.Click = [this] { optCST_Click(); };
}

void frmPur170EX::FooterBox_Change(int code) {
    // ShowFooter sets box texts while calculating_ is on; without this exit each of those writes
    // could start another calculation.
    if (calculating_) return;
    const bool exciseGuard = code == box::kETRate || code == box::kETVal;
    if (kv::Val(exciseGuard ? lblExcVal.Caption() : LblGross.Caption()) == 0) return;
    const double v = kv::Val(Box(code).Text());
    auto& last = footer_.last[static_cast<std::size_t>(code)];
    // Recalculation needs a new number and a user edit of this very box, so texts set by code with
    // lastEdit at -1 pass by. Typing "12" and then a point leaves the value at 12, equal to last,
    // and nothing is recalculated.
    if (v == last || footer_.lastEdit != code) return;
    last = v;
    CalcFooter();
}

// Repeats the test of FooterBox_Change without its zero checks, so a rate typed before there is a
// gross is still taken in on leaving the box.
void frmPur170EX::FooterBox_Validate(int code) {
    const double v = kv::Val(Box(code).Text());
    auto& last = footer_.last[static_cast<std::size_t>(code)];
    if (v != last && footer_.lastEdit == code) {
        last = v;
        CalcFooter();
    }
    // The box is read afresh, since CalcFooter may just have replaced its text.
    Box(code).SetText(FormatDec(kv::Val(Box(code).Text()), 0));
}

PurFooter frmPur170EX::FooterFromBoxes() const {
    // Starting from footer_ carries over last and lastEdit, which no control holds.
    PurFooter f = footer_;
    for (int code = 0; code < box::kCount; ++code)
        f.box[static_cast<std::size_t>(code)] = const_cast<frmPur170EX*>(this)->Box(code).Text();
    f.cst = optCST.Value();
    f.taxInProducts = settings_.taxPos == 2;
    f.transIns = txtTransIns.Text();
    f.round = TxtRound.Text();
    return f;
}

void frmPur170EX::ShowFooter(const PurFooter& f) {
    calculating_ = true;
    for (int code = 0; code < box::kCount; ++code) {
        const std::string& text = f.box[static_cast<std::size_t>(code)];
        // A box whose text already matches is left alone, including the one being typed in.
        if (Box(code).Text() != text) Box(code).SetText(text);
    }
    if (TxtRound.Text() != f.round) TxtRound.SetText(f.round);
    LblGross.SetCaption(f.gross);
    lblExcVal.SetCaption(f.excise);
    lblAmt.SetCaption(f.amt);
    lblPrdDisc.SetCaption(f.prdDisc);
    lblPackCh.SetCaption(f.packCh);
    lblECess.SetCaption(f.eCess);
    lblHEcess.SetCaption(f.heCess);
    lblTax.SetCaption(f.tax);
    lblSubTot1.SetCaption(f.subTot1);
    lblSubTot2.SetCaption(f.subTot2);
    LblNet.SetCaption(f.net);
    calculating_ = false;
}

void frmPur170EX::CalcFooter() {
    if (calculating_) return;
    PurFooter f = FooterFromBoxes();
    // The qualifier is needed: a plain CalcFooter would find this member, which takes no
    // arguments, and not the arithmetic function.
    purchase::CalcFooter(f, Lines());
    footer_ = f;
    ShowFooter(f);
}

// ---- the tax options ---------------------------------------------------------------

// A shown invoice and the link loader's own choice keep the rates they bring.
bool frmPur170EX::OpenForEntry() const { return !blnLinkLoading && docState != State::Viewing; }

void frmPur170EX::optSTax_Click() {
    if (!OpenForEntry()) return;
    auto& ctx = Ctx();
    // With -1 no box counts as edited, so the SetText calls below do not recalculate through
    // Change. That is why last is also set by hand after each one, ahead of the single CalcFooter
    // at the end.
    footer_.lastEdit = -1;
    TxtSTaxRate.SetText(FormatDec(GetPrdTax(FirstLineProduct(), ctx.intNewId, dtpDate.Value(),
                                            kv::Val(lblSubTot2.Caption()), 2, kTaxAsRate, ShowNotice),
                                  0));
    footer_.last[box::kVatRate] = kv::Val(TxtSTaxRate.Text());
    TxtAORate.SetText(FormatDec(0, 0));
    footer_.last[box::kCstRate] = 0;
    CalcFooter();
}

void frmPur170EX::optCST_Click() {
    // Tested before the message, so showing a saved invoice or loading a link neither prompts the
    // user nor loses its rates.
    if (!OpenForEntry()) return;
    auto& ctx = Ctx();
    MsgBox("By Selecting this option will make TOT & SurCharge zero.", vbInformation, "Validation Message");
    footer_.lastEdit = -1;
    TxtSTaxRate.SetText(FormatDec(0, 0));
    footer_.last[box::kVatRate] = 0;
    TxtAORate.SetText(FormatDec(GetPrdTax(FirstLineProduct(), ctx.intNewId, dtpDate.Value(),
                                          kv::Val(lblSubTot2.Caption()), 3, kTaxAsRate, ShowNotice),
                                0));
    footer_.last[box::kCstRate] = kv::Val(TxtAORate.Text());
    for (TextBox* b : {&txtSurRate, &txtTOTRate}) b->SetText(FormatDec(0, 0));
    footer_.last[box::kSurRate] = footer_.last[box::kTotRate] = 0;
    CalcFooter();
}

// ---- TDS ---------------------------------------------------------------------------

Tds frmPur170EX::TdsFromBoxes() const {
    // Filled by position, so the order has to follow the members of Tds: rate before value for the
    // tax, the surcharge and the two cesses.
    return {txtTDSRate.Text(),   txtTDSVal.Text(),   txtTDSSurRate.Text(), txtTDSSurVal.Text(),
            txtECessRate.Text(), txtEcessVal.Text(), txtHECessRate.Text(), txtHECessVal.Text()};
}

void frmPur170EX::TdsToBoxes(const Tds& t) {
    txtTDSRate.SetText(t.rate);
    txtTDSVal.SetText(t.val);
    txtTDSSurRate.SetText(t.surRate);
    txtTDSSurVal.SetText(t.surVal);
    txtECessRate.SetText(t.eCessRate);
    txtEcessVal.SetText(t.eCessVal);
    txtHECessRate.SetText(t.heCessRate);
    txtHECessVal.SetText(t.heCessVal);
}

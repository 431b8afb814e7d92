// The footer of the sales bill window: its boxes mapped to the bill, the key
// filter, the edit code each box sets and the VAT / C.S.T. choice. The
// arithmetic lives in sales/Footer.
#include <exception>

#include "platform/base/Text.h"
#include "platform/ui/Dialogs.h"
#include "rules/AmountLimits.h"
#include "rules/Rates.h"
#include "rules/Rounding.h"
#include "sales/frmSales165.h"
#include "shell/LibFun01.h"
#include "shell/LibProc01.h"
#include "shell/UnitBoxes.h"
#include "shell/WorkingContext.h"

using namespace ui;
namespace foot = sales::foot;

namespace {

// The footer's boxes and captions are gathered into a bill, sales::CalcFooter works it out, and
// the results are written back with two decimals. intFootEdit holds the code of the footer box
// last edited, or a full recompute, and tells the calculation where to start from. footMemory_
// keeps the last value taken for a box under that same code, which is how an unchanged value is
// recognised. writingFooter_ is raised while code fills the boxes, since their Change events would
// otherwise start the calculation again.
double Num(const EditBase& box) { return kv::Val(box.Text()); }

}  // namespace

// The one table that ties a box to its code. CalcFooter writes results back through it and
// SetFooterEvents wires the boxes from it, so a new rate or value box has to be entered here to
// get both.
std::vector<frmSales165::FooterBox> frmSales165::FooterBoxes() {
    return {{&TxtDiscRate, foot::kDiscRate},       {&TxtDiscVal, foot::kDiscVal},
            {&TxtSTaxRate, foot::kSTaxRate},       {&TxtSTaxVal, foot::kSTaxVal},
            {&txtPackRate, foot::kPackRate},       {&txtPackVal, foot::kPackVal},
            {&txtTOTRate, foot::kTotRate},         {&txtTOTVal, foot::kTotVal},
            {&TxtAORate, foot::kAORate},           {&TxtAOVal, foot::kAOVal},
            {&TxtETRate, foot::kETRate},           {&TxtETVal, foot::kETVal},
            {&txtSurRate, foot::kSurRate},         {&txtSurVal, foot::kSurVal},
            {&txtLessOthRate, foot::kLessOthRate}, {&txtLessOthVal, foot::kLessOthVal}};
}

// Starts from the grid's lines and adds the footer as displayed. The totals come from captions, so
// they are those of the last pass until sales::CalcFooter replaces them.
sales::SalesBill frmSales165::FooterBill() const {
    sales::SalesBill b = LinesBill();
    b.discRate = Num(TxtDiscRate), b.discVal = Num(TxtDiscVal);
    b.packRate = Num(txtPackRate), b.packVal = Num(txtPackVal);
    b.subTot1 = kv::Val(lblSubTot1.Caption()), b.subTot2 = kv::Val(lblSubTot2.Caption());
    b.exciseVal = kv::Val(lblExcVal.Caption());
    b.etRate = Num(TxtETRate), b.etVal = Num(TxtETVal);
    b.sTaxRate = Num(TxtSTaxRate), b.sTaxVal = Num(TxtSTaxVal);
    b.aoRate = Num(TxtAORate), b.aoVal = Num(TxtAOVal), b.taxOn = Num(txtTaxOn);
    b.totRate = Num(txtTOTRate), b.totVal = Num(txtTOTVal);
    b.surRate = Num(txtSurRate), b.surVal = Num(txtSurVal);
    b.lessOthRate = Num(txtLessOthRate), b.lessOthVal = Num(txtLessOthVal);
    b.insurance = Num(txtInsurence), b.dutyRate = Num(txtDutyRate), b.roundOff = Num(TxtRound);
    b.gross = kv::Val(LblGross.Caption()), b.addedTotal = kv::Val(lblAdColVal.Caption());
    b.net = kv::Val(LblNet.Caption());
    b.cst = optCST.Value();
    b.discByValue = discByValue_;
    return b;
}

sales::FooterRules frmSales165::FooterRulesNow() const {
    sales::FooterRules r;
    r.taxOnGiven = settings_.taxOnPercent == 1;
    // Rounding needs the system database and the company, so it is handed over as a function that
    // the calculation calls with its own net.
    r.round = [](double net) {
        auto& ctx = Ctx();
        return RoundNet(ctx.cnSys, ctx.intNewId, net, kCompanyRounding, ShowNotice);
    };
    return r;
}

void frmSales165::CalcFooter() {
    if (writingFooter_) return;
    const sales::SalesBill before = FooterBill();
    sales::SalesBill b = before;
    // The boxes are written only after the calculation has succeeded, so an exception leaves the
    // footer showing what it did before.
    try {
        sales::CalcFooter(b, intFootEdit, FooterRulesNow(), &footMemory_);
    } catch (const std::exception& e) {
        MsgBox(e.what(), vbExclamation, "Informative message");
        return;
    }
    discByValue_ = b.discByValue;
    writingFooter_ = true;
    lblExcVal.SetCaption("0");
    LblGross.SetCaption(FormatDec(b.gross, 2));
    lblAdColVal.SetCaption(FormatDec(b.addedTotal, 2));
    lblSubTot1.SetCaption(FormatDec(b.subTot1, 2));
    lblSubTot2.SetCaption(FormatDec(b.subTot2, 2));
    // The box being typed into keeps its text unless the pass changed its value.
    for (const FooterBox& f : FooterBoxes()) {
        const double v = sales::FooterValue(b, f.code);
        // With 12.5 typed as the discount rate and still 12.5 after the pass, the text stays as
        // typed; writing it again with two decimals would disturb the typing. The other boxes are
        // rewritten on each pass.
        if (f.code != intFootEdit || v != sales::FooterValue(before, f.code)) f.box->SetText(FormatDec(v, 2));
    }
    TxtRound.SetText(FormatDec(b.roundOff, 2));
    LblNet.SetCaption(FormatDec(b.net, 2));
    writingFooter_ = false;
}

void frmSales165::ReformatFooterBox(TextBox& box) {
    writingFooter_ = true;
    box.SetText(FormatDec(Num(box), 2));
    writingFooter_ = false;
}

// The sales tax boxes take typing only under optSTax and the AO boxes only under optCST, though
// Enter passes in these four. The TOT boxes are closed under optCST, Enter included. Most value
// boxes also need a sub total 2 other than zero: with optCST chosen and that total at 0, the AO
// rate accepts a 5 but the AO value refuses it.
bool frmSales165::FooterKeyRefused(int code, int key) const {
    const bool enter = key == vbKeyReturn;
    const bool noSubTotal2 = kv::Val(lblSubTot2.Caption()) == 0;
    switch (code) {
        case foot::kSTaxRate:
            return !enter && !optSTax.Value();
        case foot::kSTaxVal:
            return !enter && (!optSTax.Value() || noSubTotal2);
        case foot::kAORate:
            return !enter && !optCST.Value();
        case foot::kAOVal:
            return !enter && (!optCST.Value() || noSubTotal2);
        case foot::kTotRate:
            return optCST.Value();
        case foot::kTotVal:
            return optCST.Value() || noSubTotal2;
        case foot::kSurVal:
        case foot::kLessOthVal:
            return noSubTotal2;
        case foot::kETVal:
            return kv::Val(lblExcVal.Caption()) == 0;
        default:
            return false;
    }
}

void frmSales165::SetFooterEvents() {
    const auto digitsOnly = [](int& KeyAscii, bool minus) {
        const bool taken = (KeyAscii >= '0' && KeyAscii <= '9') || KeyAscii == '.' || KeyAscii == '/' ||
                           KeyAscii == vbKeyBack || KeyAscii == vbKeyReturn || (minus && KeyAscii == '-');
        // A zero key code cancels the keystroke, so the character does not reach the box.
        if (!taken) KeyAscii = 0;
    };
    for (const FooterBox& f : FooterBoxes()) {
        // The box pointer and the code are copied out because the handlers outlive the temporary
        // table this loop runs over.
        TextBox* box = f.box;
        const int code = f.code;
        box->SetMaxLength(kAmountBoxLength);
        box->GotFocus = [box] { SelectAllText(*box); };
        box->KeyPress = [this, code, digitsOnly](int& KeyAscii) {
            if (FooterKeyRefused(code, KeyAscii)) {
                KeyAscii = 0;
                return;
            }
            const bool enter = KeyAscii == vbKeyReturn;
            digitsOnly(KeyAscii, false);
            // KeyPress comes before Change, and Change ignores a box whose code is not in
            // intFootEdit. Enter only leaves the box, so it does not mark it as edited.
            if (!enter) intFootEdit = code;
        };
        if (code != foot::kLessOthRate)
            box->KeyDown = [this, code](int& KeyCode, int) {
                // The Delete key raises no KeyPress, so the box has to be marked as edited here.
                if (KeyCode != vbKeyDelete) return;
                intFootEdit = code;
                if (code == foot::kDiscRate || code == foot::kDiscVal) CalcFooter();
            };
        // These boxes recalculate even when the number equals the remembered one. The last test
        // relies on the order of the codes in sales/Footer.h, so a code added from kSurRate
        // upwards falls under it as well.
        const bool always = code == foot::kDiscRate || code == foot::kDiscVal || code == foot::kSTaxRate ||
                            code == foot::kSTaxVal || code >= foot::kSurRate;
        const bool onExcise = code == foot::kETRate || code == foot::kETVal;
        box->Change = [this, box, code, always, onExcise] {
            if (writingFooter_ || intFootEdit != code) return;
            const double base = kv::Val(onExcise ? lblExcVal.Caption() : LblGross.Caption());
            if (base == 0) return;
            const double v = Num(*box);
            double& kept = footMemory_[static_cast<std::size_t>(code)];
            // Going from 12.5 to 12.50 changes the text but not the number, so a box outside the
            // group above starts no new pass.
            if (!always && v == kept) return;
            kept = v;
            CalcFooter();
        };
        box->Validate = [this, box, code](bool&) {
            if (code != foot::kLessOthRate) {
                double& kept = footMemory_[static_cast<std::size_t>(code)];
                // Catches a value that Change passed over, for instance one typed while the gross
                // was still zero. It counts only while this box is the last one edited; the text
                // is reformatted either way.
                if (Num(*box) != kept && intFootEdit == code) {
                    kept = Num(*box);
                    CalcFooter();
                }
            }
            ReformatFooterBox(*box);
        };
    }
    for (TextBox* box : {&txtInsurence, &txtTransIns, &txtDutyRate, &TxtRound, &txtTaxOn}) {
        box->SetMaxLength(kAmountBoxLength);
        box->GotFocus = [box] { SelectAllText(*box); };
        box->KeyPress = [this, box, digitsOnly](int& KeyAscii) {
            // Only the round-off may be negative, so it alone accepts a minus sign.
            digitsOnly(KeyAscii, box == &this->TxtRound);
        };
    }
    for (TextBox* box : {&txtInsurence, &txtTransIns}) {
        box->Change = [this] {
            // intFootEdit is left alone here, so the pass runs under the code of the box edited
            // before.
            if (!writingFooter_ && kv::Val(LblGross.Caption()) != 0) CalcFooter();
        };
        box->Validate = [this, box](bool&) {
            CalcFooter();
            ReformatFooterBox(*box);
        };
    }
    txtDutyRate.Change = [this] { txtDutyRate_Change(); };
    txtDutyRate.Validate = [this](bool&) {
        CalcFooter();
        ReformatFooterBox(txtDutyRate);
    };
    TxtRound.Validate = [this](bool&) { CalcFooter(); };
    txtTaxOn.Validate = [this](bool&) {
        // The pass treats the rate of the chosen tax as the figure just given.
        intFootEdit = optCST.Value() ? foot::kAORate : foot::kSTaxRate;
        CalcFooter();
    };
    optCST.Click = [this] { optCST_Click(); };
    optSTax.Click = [this] { optSTax_Click(); };
}

// The bill's duty rate onto every line, whose amounts follow it so that the
// voucher's excise and the net agree.
void frmSales165::txtDutyRate_Change() {
    if (writingFooter_ || kv::Val(LblGross.Caption()) == 0) return;
    std::vector<sales::SalesLine> lines;
    for (int r = 1; r <= Fg.Rows() - 2; ++r) lines.push_back(LineAt(r));
    sales::SetDutyRate(lines, Num(txtDutyRate), LineRulesNow());
    // Only the duty rate and the columns that depend on it are named as written, so the rest of
    // the row is not forced to be rewritten.
    std::vector<int> written = sales::CalcWrites(sales::col::kExRate, LineRulesNow());
    written.push_back(sales::col::kExRate);
    for (int r = 1; r <= Fg.Rows() - 2; ++r) PutLine(r, lines[static_cast<std::size_t>(r - 1)], written);
    intFootEdit = foot::kFullRecompute;
    CalcFooter();
}

// Both option handlers must ask this first; otherwise showing a saved bill or filling one from
// links could reset the tax rates it brought along.
bool frmSales165::TaxOptionLocked() const {
    return (docState == State::Viewing && CmdEdit.Enabled()) || fillingFromLinks_;
}

void frmSales165::optCST_Click() {
    if (TaxOptionLocked()) return;
    MsgBox("By Selecting this option will make TOT & SurCharge zero.", vbInformation, "Validation Message");
    intFootEdit = foot::kFullRecompute;
    // Several boxes change together, so their events are held back and one pass follows at the
    // end. The remembered values have to be set by hand for the same reason.
    writingFooter_ = true;
    TxtSTaxRate.SetText(FormatDec(0, 2));
    footMemory_[foot::kSTaxRate] = 0;
    double rate = 0;
    // The rate comes from the product on the first line alone, at the bill's date; with no product
    // key there it stays 0.
    const long prd = static_cast<long>(kv::Val(Fg.TextMatrix(1, sales::col::kPrdId)));
    if (prd > 0) {
        auto& ctx = Ctx();
        rate = GetPrdTax(prd, ctx.intNewId, dtpDate.Value(), kv::Val(lblSubTot2.Caption()), 3, kTaxAsRate,
                         ShowNotice);
    }
    TxtAORate.SetText(FormatDec(rate, 2));
    // Remembered as the box shows it, after formatting, so that leaving the box untouched does not
    // look like an edit.
    footMemory_[foot::kAORate] = kv::Val(FormatDec(rate, 2));
    txtSurRate.SetText(FormatDec(0, 2));
    txtTOTRate.SetText(FormatDec(0, 2));
    footMemory_[foot::kSurRate] = 0;
    footMemory_[foot::kTotRate] = 0;
    writingFooter_ = false;
    CalcFooter();
}

void frmSales165::optSTax_Click() {
    if (TaxOptionLocked()) return;
    intFootEdit = foot::kFullRecompute;
    // No rate is looked up on this side: the one already in the box is kept and remembered, and
    // only the AO rate is cleared.
    footMemory_[foot::kSTaxRate] = Num(TxtSTaxRate);
    writingFooter_ = true;
    TxtAORate.SetText(FormatDec(0, 2));
    writingFooter_ = false;
    footMemory_[foot::kAORate] = 0;
    CalcFooter();
}

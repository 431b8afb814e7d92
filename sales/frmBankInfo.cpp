/*
 * Lets the user choose the own bank and the country bank for a bill's payment, edit their details
 * and hand both keys to the window that opened this one. The opener sets lngBociId through
 * SetMember before the form loads; from 1 up, the earlier choice is shown. Choosing a bank fills
 * the countries, and choosing a country fills its bank details. OK saves to the master file first
 * and only then hands the keys back, while Cancel just unloads and leaves the opener's keys as
 * they were.
 */
#include "sales/frmBankInfo.h"

#include <string>

#include "masters/Lookups.h"
#include "platform/base/Text.h"
#include "rules/SaveFailure.h"
#include "shell/LibFun01.h"
#include "shell/LibProc01.h"
#include "shell/UnitBoxes.h"
#include "shell/WorkingContext.h"

using namespace ui;

namespace {

constexpr const char* kTitle = "Information Message";

// Gives 0 when nothing is selected, so callers test the key and need not look at the index.
long SelectedData(const ComboBox& c) { return c.ListIndex() >= 0 ? c.ItemData(c.ListIndex()) : 0; }

// When no entry carries the key, the selection stays as it was.
void SelectByData(ComboBox& c, long data) {
    for (int i = 0; i < c.ListCount(); ++i)
        if (c.ItemData(i) == data) {
            c.SetListIndex(i);
            return;
        }
}

}  // namespace

frmBankInfo::frmBankInfo() : Form("frmBankInfo") {
    SetCaption("Bank Information for Payment");
    SetKeyPreview(true);
    cmbPrnt.SetStyle(vbComboDropdownList);
    cmbOurBank.Validate = [this](bool& Cancel) { cmbOurBank_Validate(Cancel); };
    CmbCntry.Validate = [this](bool& Cancel) { CmbCntry_Validate(Cancel); };
    // The lambda copies the pointer c; a reference to the loop variable would dangle by the time
    // the box gets the focus.
    for (ComboBox* c : {&cmbOurBank, &CmbCntry, &cmbPrnt}) c->GotFocus = [c] { c->SetDroppedDown(true); };
    cmdOk.Click = [this] { cmdOk_Click(); };
    // Otherwise a click on Cancel would first run the Validate handler of the box being left,
    // which queries the master file and overwrites fields.
    cmdCancel.SetCausesValidation(false);
    cmdCancel.Click = [this] { Unload(); };
    SetLayout(layout::Column({
        layout::Row({
            layout::Framed(
                fraOur, {layout::Field(lblOurBank, cmbOurBank), layout::Field(lblOurAccNo, TxtOurAccNo),
                         layout::Field(lblOurSwf, txtOurSwfCode), layout::Field(lblAdd, TxtAdd1),
                         layout::Item(TxtAdd2), layout::Item(TxtAdd3), layout::Field(lblOurCity, txtOurCity),
                         layout::Field(lblOurState, txtOurState), layout::Field(lblOurCntry, txtOurCntry)}),
            layout::Framed(fraCntry,
                           {layout::Field(lblCntry, CmbCntry), layout::Field(lblBnkName, TxtBnkName),
                            layout::Field(lblState, TxtState), layout::Field(lblCity, TxtCity),
                            layout::Field(lblSwf, TxtSwfCode), layout::Field(lblAccNo, TxtAccNo),
                            layout::Field(lblIBAN, TxtIBANNo), layout::Field(lblActName, TxtActName),
                            layout::Field(lblChipsAba, txtChipsAba), layout::Field(lblFedwire, txtFedwire),
                            layout::Field(lblChipsUio, txtChipsUio)}),
        }),
        layout::Row({layout::Field(lblPrnt, cmbPrnt)}),
        layout::Buttons({layout::Item(cmdOk), layout::Item(cmdCancel)}),
    }));
}

// Accepts one name only; false tells the caller that the window has no such member.
bool frmBankInfo::SetMember(std::string_view name, long value) {
    if (name != "lngBociId") return false;
    lngBociId = value;
    return true;
}

void frmBankInfo::Form_Load() {
    Move(200, 2500, 11505, 5250);
    try {
        // The order matters: the form is emptied, the lists are filled, and only then is the
        // earlier choice selected, since it can be found only in a filled list.
        ClearForm(*this);
        cmbOurBank.Clear();
        CmbCntry.Clear();
        FillLists();
        if (lngBociId >= 1) ShowEarlierChoice();
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("Loading ", e, kTitle);
    }
}

void frmBankInfo::Form_KeyPress(int& KeyAscii) { EnterAsTab(ActiveControl(), KeyAscii); }
void frmBankInfo::Form_KeyDown(int& KeyCode, int) { EnterAsTabDate(ActiveControl(), KeyCode); }

void frmBankInfo::FillLists() {
    try {
        cmbOurBank.Clear();
        AddComboItems(cmbOurBank,
                      masters::AccountNames(Ctx().cnMst, Ctx().intNewId, masters::Only(masters::kBankOnly)));
        cmbPrnt.Clear();
        AddComboItems(cmbPrnt, {{"Both", 1}, {"Country Only", 2}, {"Bank Only", 3}});
        // Index 1 is "Country Only", whose key is 2. It stays the default unless ShowEarlierChoice
        // finds a stored print choice.
        cmbPrnt.SetListIndex(1);
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("Populating ", e, kTitle);
    }
}

// Lists only the countries held for this bank account, so it has to run again whenever another
// account is to be shown.
void frmBankInfo::FillCountries(long actId) {
    try {
        CmbCntry.Clear();
        AddComboItems(CmbCntry, sales::BankCountries(Ctx().cnMst, actId));
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("Country Populating ", e, kTitle);
    }
}

void frmBankInfo::ShowOwnBank(const sales::OwnBankDetails& o) {
    TxtOurAccNo.SetText(o.accNo);
    txtOurSwfCode.SetText(o.swiftCode);
    TxtAdd1.SetText(o.add1);
    TxtAdd2.SetText(o.add2);
    TxtAdd3.SetText(o.add3);
    txtOurCity.SetText(o.city);
    txtOurState.SetText(o.state);
    txtOurCntry.SetText(o.country);
}

void frmBankInfo::ShowCountry(const sales::CountryBank& c) {
    TxtBnkName.SetText(c.bankName);
    TxtState.SetText(c.state);
    TxtCity.SetText(c.city);
    TxtSwfCode.SetText(c.swiftCode);
    TxtAccNo.SetText(c.acNo);
    TxtIBANNo.SetText(c.ibanNo);
    TxtActName.SetText(c.acName);
    txtChipsAba.SetText(c.chipsAbaNo);
    txtFedwire.SetText(c.fedwireAbaNo);
    txtChipsUio.SetText(c.chipsUidNo);
}

void frmBankInfo::ShowEarlierChoice() {
    try {
        auto& cn = Ctx().cnMst;
        const auto row = sales::LoadCountryBank(cn, lngBociId);
        // If the saved row is gone, the window stays as Form_Load cleared it.
        if (!row) return;
        const long actId = row->actId;
        // The bank comes first, then its countries, then the country: SelectByData would find
        // nothing in CmbCntry before FillCountries has run.
        SelectByData(cmbOurBank, actId);
        cmbOurBank.SetTag(std::to_string(actId));
        FillCountries(actId);
        SelectByData(CmbCntry, lngBociId);
        CmbCntry.SetTag(std::to_string(lngBociId));
        ShowOwnBank(sales::LoadOwnBank(cn, actId));
        ShowCountry(*row);
        // Without a stored print choice, the default set by FillLists stands.
        if (const auto print = sales::BankPrintOf(cn, actId, lngBociId)) SelectByData(cmbPrnt, *print);
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("Populating ", e, kTitle);
    }
}

// The Cancel argument is left untouched, so an empty or unknown bank blanks the own bank's fields
// but does not hold the focus in the box.
void frmBankInfo::cmbOurBank_Validate(bool&) {
    try {
        const long actId = SelectedData(cmbOurBank);
        if (kv::Trim(cmbOurBank.Text()).empty() || actId <= 0) {
            cmbOurBank.SetTag("0");
            ShowOwnBank({});
            return;
        }
        cmbOurBank.SetTag(std::to_string(actId));
        ShowOwnBank(sales::LoadOwnBank(Ctx().cnMst, actId));
        // Only a fresh entry has its countries refilled and its country details blanked. When the
        // window was opened on an earlier choice, the country side stays as loaded.
        if (lngBociId == 0) {
            FillCountries(actId);
            ShowCountry({});
            CmbCntry.SetTag("");
        }
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("Validating ", e, kTitle);
    }
}

void frmBankInfo::CmbCntry_Validate(bool&) {
    try {
        if (kv::Trim(CmbCntry.Text()).empty()) {
            CmbCntry.SetTag("0");
            ShowCountry({});
            return;
        }
        // The lookup goes by the text of the box, not by a selected entry. A country that is not
        // found gets tag 0 and blank bank fields to fill in.
        const auto found = sales::FindCountryBank(Ctx().cnMst, CmbCntry.Text());
        CmbCntry.SetTag(std::to_string(found ? found->bociId : 0));
        ShowCountry(found.value_or(sales::CountryBank{}));
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("Validating ", e, kTitle);
    }
}

void frmBankInfo::HandBack(long bociId, long bankActId) {
    // The cast gives null when the parent is absent or is no EntryWindow; the keys are then
    // dropped without a message.
    if (auto* bill = dynamic_cast<EntryWindow*>(frmParent)) {
        bill->SetMember("lngBociId", bociId);
        bill->SetMember("lngBankActId", bankActId);
    }
}

void frmBankInfo::cmdOk_Click() {
    // A blank country means the bill carries no bank information: both keys go back as 0 and
    // nothing is saved here. The bill's save takes a bociId of 0 as none.
    if (kv::Trim(CmbCntry.Text()).empty()) {
        HandBack(0, 0);
        Unload();
        return;
    }
    const long actId = SelectedData(cmbOurBank);
    // With a country entered but no own bank selected, OK does nothing and the window stays open.
    if (actId <= 0) return;
    sales::OwnBankDetails own{
        actId,          TxtOurAccNo.Text(), txtOurSwfCode.Text(), TxtAdd1.Text(),    TxtAdd2.Text(),
        TxtAdd3.Text(), txtOurCity.Text(),  txtOurState.Text(),   txtOurCntry.Text()};
    // The key goes in as 0; the one to hand back comes from the result of SaveBankInfo, not from
    // this record.
    sales::CountryBank country{0,
                               CmbCntry.Text(),
                               TxtBnkName.Text(),
                               TxtState.Text(),
                               TxtCity.Text(),
                               TxtSwfCode.Text(),
                               TxtAccNo.Text(),
                               TxtIBANNo.Text(),
                               TxtActName.Text(),
                               txtChipsAba.Text(),
                               txtFedwire.Text(),
                               txtChipsUio.Text()};
    sales::BankChoice choice;
    try {
        choice = sales::SaveBankInfo(Ctx().cnMst, Ctx().intNewId, own, country,
                                     static_cast<int>(SelectedData(cmbPrnt)));
    } catch (const sales::BankCodeTaken& e) {
        // The window stays open with everything typed still in place, and the focus goes to the
        // own account number so it can be changed and OK pressed again.
        MsgBox(e.what(), vbInformation, "Validation Message");
        TxtOurAccNo.SetFocus();
        return;
    } catch (const std::exception& e) {
        ShowSaveFailure("Populating ", e, std::nullopt, LibraryBox(kTitle));
        return;
    }
    // Reached only after a successful save, so the opener does not receive keys from a save that
    // threw.
    HandBack(choice.bociId, choice.bankActId);
    Unload();
}

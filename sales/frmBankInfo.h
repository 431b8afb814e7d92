/*
 * Declares a form whose controls fall into two frames: the company's own bank, and that bank's
 * details for one country. Each frame is headed by a combo box with its own Validate handler, and
 * each has its own Show method that takes one whole record. The country list is filled for one
 * account id, so the account has to be settled before a country can be offered. The choice leaves
 * the form through HandBack as a pair of ids.
 */
#pragma once
// "Bank Information for Payment": the company's bank an overseas buyer pays
// through, with that bank's details for the buyer's country, handed back to
// the bill as its (country row, bank account) choice.
#include "platform/ui/Ui.h"
#include "sales/BankInfo.h"
#include "sales/BillSideDialog.h"
#include "shell/EntryWindow.h"

class frmBankInfo : public ui::Form, public EntryWindow, public BillSideDialog {
public:
    frmBankInfo();

    // Same kind of id as the first argument of HandBack; 0 until something sets it.
    long lngBociId = 0;

    // Lets a caller that knows only the base class set a value by the member's name, without
    // including this header.
    bool SetMember(std::string_view name, long value) override;

    KV_CONTROL(ui::Frame, fraOur, "Our Bank Details");
    KV_CONTROL(ui::Label, lblOurBank, "Our Bank");
    KV_CONTROL(ui::ComboBox, cmbOurBank);
    KV_CONTROL(ui::Label, lblOurAccNo, "A/C No.");
    KV_CONTROL(ui::TextBox, TxtOurAccNo);
    KV_CONTROL(ui::Label, lblOurSwf, "SWIFT Code");
    KV_CONTROL(ui::TextBox, txtOurSwfCode);
    KV_CONTROL(ui::Label, lblAdd, "Address");
    KV_CONTROL(ui::TextBox, TxtAdd1);
    KV_CONTROL(ui::TextBox, TxtAdd2);
    KV_CONTROL(ui::TextBox, TxtAdd3);
    KV_CONTROL(ui::Label, lblOurCity, "City");
    KV_CONTROL(ui::TextBox, txtOurCity);
    KV_CONTROL(ui::Label, lblOurState, "State");
    KV_CONTROL(ui::TextBox, txtOurState);
    KV_CONTROL(ui::Label, lblOurCntry, "Country");
    KV_CONTROL(ui::TextBox, txtOurCntry);

    KV_CONTROL(ui::Frame, fraCntry, "Country Bank Details");
    KV_CONTROL(ui::Label, lblCntry, "Country Name");
    KV_CONTROL(ui::ComboBox, CmbCntry);
    KV_CONTROL(ui::Label, lblBnkName, "Bank Name");
    KV_CONTROL(ui::TextBox, TxtBnkName);
    KV_CONTROL(ui::Label, lblState, "State");
    KV_CONTROL(ui::TextBox, TxtState);
    KV_CONTROL(ui::Label, lblCity, "City");
    KV_CONTROL(ui::TextBox, TxtCity);
    KV_CONTROL(ui::Label, lblSwf, "SWIFT Code");
    KV_CONTROL(ui::TextBox, TxtSwfCode);
    KV_CONTROL(ui::Label, lblAccNo, "A/C No.");
    KV_CONTROL(ui::TextBox, TxtAccNo);
    KV_CONTROL(ui::Label, lblIBAN, "IBAN No.");
    KV_CONTROL(ui::TextBox, TxtIBANNo);
    KV_CONTROL(ui::Label, lblActName, "A/C Name");
    KV_CONTROL(ui::TextBox, TxtActName);
    KV_CONTROL(ui::Label, lblChipsAba, "CHIPS ABA No.");
    KV_CONTROL(ui::TextBox, txtChipsAba);
    KV_CONTROL(ui::Label, lblFedwire, "Fedwire ABA No.");
    KV_CONTROL(ui::TextBox, txtFedwire);
    KV_CONTROL(ui::Label, lblChipsUio, "CHIPS UID No.");
    KV_CONTROL(ui::TextBox, txtChipsUio);

    KV_CONTROL(ui::Label, lblPrnt, "Print");
    KV_CONTROL(ui::ComboBox, cmbPrnt);
    KV_CONTROL(ui::CommandButton, cmdOk, "&Ok");
    KV_CONTROL(ui::CommandButton, cmdCancel, "&Cancel");

protected:
    void Form_Load() override;
    // The key comes in by reference, so a handler can swallow it by setting it to 0.
    void Form_KeyPress(int& KeyAscii) override;
    void Form_KeyDown(int& KeyCode, int Shift) override;

private:
    void FillLists();
    // Takes the account because country rows belong to one of the company's banks; a list filled
    // for one account does not serve another.
    void FillCountries(long actId);
    void ShowOwnBank(const sales::OwnBankDetails& o);
    void ShowCountry(const sales::CountryBank& c);
    void ShowEarlierChoice();
    void cmbOurBank_Validate(bool& Cancel);
    void CmbCntry_Validate(bool& Cancel);
    void cmdOk_Click();
    // Both ids are plain longs, so a swapped pair still compiles: the country row comes first, the
    // bank account second.
    void HandBack(long bociId, long bankActId);
};

/*
 * Declares the account window: input controls, one button row and the private steps behind them. A
 * masters::Account value is what passes between the steps: Shown returns one, while ShowAccount
 * and Passes each take one, so the check works on a plain value and not on the controls. mode_
 * starts as Idle and can be read from outside through Mode, but SetMode is private, so callers
 * can't switch it directly. Faults travel as masters::AccountFault into Refuse.
 */
#pragma once
// The account master: adds, shows, edits and deletes the company's accounts.
// Document windows also open it to add a new party: they put the name into
// txtActName (in capitals, read-only), choose the group in cmbGrp, call
// CmdNew_Click and show the window modeless.
#include <string>
#include <utility>
#include <vector>

#include "masters/AccountMaster.h"
#include "masters/MasterState.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "shell/EntryWindow.h"

// Being both a ui::Form and an EntryWindow, the window can be handled by code that knows just one
// of the two base types. Changing the signature of an overridden method breaks the build here,
// because override is spelled out.
class frmActMst : public ui::Form, public EntryWindow {
public:
    frmActMst();

    KV_CONTROL(ui::Label, lblIdCap, "Id");
    KV_CONTROL(ui::Label, lblId);
    KV_CONTROL(ui::Label, lblActName, "Account Name");
    KV_CONTROL(ui::TextBox, txtActName);
    KV_CONTROL(ui::Label, lblActCode, "Account Code");
    KV_CONTROL(ui::TextBox, txtActCode);
    KV_CONTROL(ui::Label, lblGrp, "Under Group");
    KV_CONTROL(ui::ComboBox, cmbGrp);
    KV_CONTROL(ui::Label, lblCrAmt, "Credit amount");
    KV_CONTROL(ui::TextBox, txtCrAmt);
    KV_CONTROL(ui::Label, lblCrDays, "Credit days");
    KV_CONTROL(ui::TextBox, txtCrDays);
    KV_CONTROL(ui::OptionButton, OptMod, "Mod&vate");
    KV_CONTROL(ui::OptionButton, OptNonMod, "Non-&Modvate");
    KV_CONTROL(ui::Frame, FrameActMst);
    KV_CONTROL(ui::Label, lblMType, "Type");
    KV_CONTROL(ui::ComboBox, CboMType);
    KV_CONTROL(ui::Label, lblAdd1, "Address1");
    KV_CONTROL(ui::TextBox, TxtAdd1);
    KV_CONTROL(ui::Label, lblAdd2, "Address2");
    KV_CONTROL(ui::TextBox, TxtAdd2);
    KV_CONTROL(ui::Label, lblAdd3, "Address3");
    KV_CONTROL(ui::TextBox, TxtAdd3);
    KV_CONTROL(ui::Label, lblCity, "City");
    KV_CONTROL(ui::TextBox, TxtCity);
    KV_CONTROL(ui::Label, lblPin, "Pin");
    KV_CONTROL(ui::TextBox, TxtPin);
    KV_CONTROL(ui::Label, lblState, "State");
    KV_CONTROL(ui::TextBox, TxtState);
    KV_CONTROL(ui::Label, lblCountry, "Country");
    KV_CONTROL(ui::TextBox, TxtCountry);
    KV_CONTROL(ui::Label, lblPhoneR, "Phone-R");
    KV_CONTROL(ui::TextBox, TxtPhoneR);
    KV_CONTROL(ui::Label, lblPhoneO, "Phone-O");
    KV_CONTROL(ui::TextBox, TxtPhoneO);
    KV_CONTROL(ui::Label, lblMobile, "Mobile");
    KV_CONTROL(ui::TextBox, TxtMobile);
    KV_CONTROL(ui::Label, lblEmail, "Email");
    KV_CONTROL(ui::TextBox, TxtEmail);
    KV_CONTROL(ui::Label, lblMURL, "URL");
    KV_CONTROL(ui::TextBox, TxtMURL);
    KV_CONTROL(ui::Label, lblCSTNo, "CST No.");
    KV_CONTROL(ui::TextBox, TxtCSTNo);
    KV_CONTROL(ui::Label, lblBSTNo, "BST No.");
    KV_CONTROL(ui::TextBox, TxtBSTNo);
    KV_CONTROL(ui::Label, lblExRegNo, "Exsice Reg No.");
    KV_CONTROL(ui::TextBox, TxtExRegNo);
    KV_CONTROL(ui::Label, lblEccNo, "ECC No");
    KV_CONTROL(ui::TextBox, TxtEccNo);
    KV_CONTROL(ui::Label, lblExRng, "Exsice Range");
    KV_CONTROL(ui::TextBox, TxtExRng);
    KV_CONTROL(ui::Label, lblExCom, "ExCom");
    KV_CONTROL(ui::TextBox, TxtExCom);
    KV_CONTROL(ui::Label, lblExDiv, "Exsice Division");
    KV_CONTROL(ui::TextBox, TxtExDiv);
    // The ampersand marks the access key, and the letters on this window must stay distinct: N, E,
    // D, R, S, C and L for the buttons, V and M for the two options. That is why Search uses R
    // (Save has S) and Close uses L (Cancel has C).
    KV_CONTROL(ui::CommandButton, CmdNew, "&New");
    KV_CONTROL(ui::CommandButton, CmdEdit, "&Edit");
    KV_CONTROL(ui::CommandButton, cmdDel, "&Delete");
    KV_CONTROL(ui::CommandButton, CmdSearch, "Sea&rch");
    KV_CONTROL(ui::CommandButton, CmdSave, "&Save");
    KV_CONTROL(ui::CommandButton, CmdCancel, "&Cancel");
    KV_CONTROL(ui::CommandButton, cmdClose, "C&lose");

    // The New button; also the new-party entry of the document windows.
    void CmdNew_Click();
    // Takes the method as text with two numbers, so a caller needs no compile-time knowledge of
    // this class to ask for something; the bool carries the answer back.
    bool Call(std::string_view method, long a, long b) override;

    masters::MasterMode Mode() const { return mode_; }

protected:
    void Form_Load() override;
    void Form_Activate() override;
    // KeyAscii comes by reference, so the handler can change the key or swallow it by setting it
    // to 0.
    void Form_KeyPress(int& KeyAscii) override;
    void Form_KeyDown(int& KeyCode, int Shift) override;

private:
    void Reset();
    void SetMode(masters::MasterMode mode);
    void EnableEntry(bool on);
    // Fills the group list anew, keeping the chosen group without running its choice.
    void FillGroups();
    void cmbGrp_Click();
    long ChosenGroup() const;
    masters::Account Shown() const;
    void ShowAccount(const masters::Account& a);
    bool Passes(const masters::Account& a);
    void Refuse(masters::AccountFault fault);
    void CmdSave_Click();
    void CmdEdit_Click();
    void cmdDel_Click();
    void CmdSearch_Click();
    void CmdCancel_Click();
    bool DeleteAllowed(long actId);

    // Ties a text box to one string member of AccountDetails through a member pointer, so one loop
    // can handle a whole set of fields. The box pointers own nothing and are good only while the
    // controls live.
    std::vector<std::pair<ui::TextBox*, std::string masters::AccountDetails::*>> details_;
    masters::MasterMode mode_ = masters::MasterMode::Idle;
    bool isNew_ = false;
    long groupAtEdit_ = 0;
    bool refilling_ = false;
    // Built from the seven buttons, so it must stay declared below them: members are constructed
    // in order of declaration.
    masters::MasterButtons buttons_{CmdNew, CmdEdit, cmdDel, CmdSearch, CmdSave, CmdCancel, cmdClose};
};

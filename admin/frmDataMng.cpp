/*
 * Lets the user pick a product or an account and the one to take its place, then hands the two
 * keys to ReplaceProduct or ReplaceAccount. A choice is entered by code or by name: leaving either
 * box looks up the row, fills in the other box and stores the key as text in the code box's Tag.
 * The Replace button takes its keys from the Tags, through Chosen, and uses the visible names just
 * for the closing message. The same handlers serve products and accounts, told apart by the flag
 * in Pair.
 */
#include "admin/frmDataMng.h"

#include <exception>

#include "admin/ReplaceData.h"
#include "platform/base/Text.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Layout.h"
#include "rules/LockClash.h"
#include "shell/LibFun01.h"
#include "shell/LibProc01.h"
#include "shell/UnitBoxes.h"
#include "shell/WorkingContext.h"

using namespace ui;

namespace {

// The key whose column matches the typed text (both trimmed, in capitals); 0 for none.
std::int64_t Find(bool product, const char* column, const std::string& typed) {
    // The column name is joined into the statement, so it must be a literal of the code, as the
    // callers pass; the typed text is bound as a parameter. When several rows match, the lowest id
    // wins: with ids 7 and 12 both named "Bolt", typing " bolt " gives 7.
    const std::string sql = product
                                ? std::string("SELECT PrdId FROM PrdMst WHERE NewId = ? AND upper(trim(") +
                                      column + ")) = ? ORDER BY PrdId"
                                : std::string("SELECT ActId FROM ActMst WHERE NewId = ? AND upper(trim(") +
                                      column + ")) = ? ORDER BY ActId";
    db::Recordset rs;
    rs.Open(Ctx().cnMst351, sql, {Ctx().intNewId, kv::ToUpper(kv::Trim(typed))});
    return rs.Eof() ? 0 : rs[0].ToLong();
}

// A column of the product's or account's row; empty when it is gone.
std::string Column(bool product, const char* column, std::int64_t key) {
    // The key alone picks the row, without the NewId test that Find makes. Asking for the id
    // column itself thus tests whether the row still exists.
    db::Recordset rs;
    rs.Open(Ctx().cnMst351,
            std::string("SELECT ") + column +
                (product ? " FROM PrdMst WHERE PrdId = ?" : " FROM ActMst WHERE ActId = ?"),
            {static_cast<long long>(key)});
    return rs.Eof() ? std::string() : rs[0].ToString();
}

void DropApostrophe(int& KeyAscii) {
    if (KeyAscii == '\'') KeyAscii = 0;
}

}  // namespace

frmDataMng::frmDataMng() : Form("frmDataMng") {
    SetCaption("Data Management");
    namespace L = layout;
    SetLayout(L::Column({L::Item(lblInfo), L::Field(lblTrn, cmbTrn), L::Item(chPrd),
                         L::Row({L::Item(txtPrdCode1), L::Item(cmbPrd1)}), L::Item(lblByPrd),
                         L::Row({L::Item(txtPrdCode2), L::Item(cmbPrd2)}), L::Item(chAct),
                         L::Row({L::Item(txtActCode1), L::Item(cmbAct1)}), L::Item(lblByAct),
                         L::Row({L::Item(txtActCode2), L::Item(cmbAct2)}),
                         L::Buttons({L::Item(cmdReplace), L::Item(cmdClose)})}));
    cmbTrn.SetStyle(vbComboDropdownList);
    lblInfo.SetWidth(8400);
    for (TextBox* b : {&txtPrdCode1, &txtPrdCode2, &txtActCode1, &txtActCode2}) b->SetWidth(1800);
    for (ComboBox* b : {&cmbPrd1, &cmbPrd2, &cmbAct1, &cmbAct2}) b->SetWidth(5400);
    cmdClose.SetCancel(true);
    Wire({&txtPrdCode1, &cmbPrd1, true});
    Wire({&txtPrdCode2, &cmbPrd2, true});
    Wire({&txtActCode1, &cmbAct1, false});
    Wire({&txtActCode2, &cmbAct2, false});
    // Only the enabling follows the check mark; text and Tag stay when it is cleared.
    // cmdReplace_Click looks at the mark again and ignores an unticked kind.
    chPrd.Click = [this] {
        for (Control* c : std::initializer_list<Control*>{&txtPrdCode1, &cmbPrd1, &txtPrdCode2, &cmbPrd2})
            c->SetEnabled(chPrd.Value() == vbChecked);
    };
    chAct.Click = [this] {
        for (Control* c : std::initializer_list<Control*>{&txtActCode1, &cmbAct1, &txtActCode2, &cmbAct2})
            c->SetEnabled(chAct.Value() == vbChecked);
    };
    cmdReplace.Click = [this] { cmdReplace_Click(); };
    cmdClose.Click = [this] { Unload(); };
}

// The Pair passed in is a temporary of the constructor, so the handlers keep copies of it or of
// its pointers. These stay good because they lead to members of this form.
void frmDataMng::Wire(const Pair& p) {
    p.code->KeyPress = [](int& KeyAscii) { DropApostrophe(KeyAscii); };
    p.name->KeyPress = [](int& KeyAscii) { DropApostrophe(KeyAscii); };
    p.code->GotFocus = [c = p.code] { SelectAllText(*c); };
    p.name->GotFocus = [n = p.name] { n->SetDroppedDown(true); };
    p.code->Validate = [this, p](bool& Cancel) { Code_Validate(p, Cancel); };
    p.name->Validate = [this, p](bool& Cancel) { Name_Validate(p, Cancel); };
}

void frmDataMng::Form_Load() {
    Move(2000, 0, 8760, 6345);
    SetKeyPreview(true);
    lblInfo.SetCaption(
        "This utility will replace one product with another one in all transactions like; DC, Sales invoice, "
        "Sales "
        "Return, Sales Invoice, GRN, Purchase, Purchase Return, Opening stock, Stock, Shortage of stock, "
        "Exces of "
        "stock.");
    const auto& c = Ctx();
    db::Recordset rs;
    for (rs.Open(c.cnMst351, "SELECT PrdName FROM PrdMst WHERE NewId = ? ORDER BY PrdName", {c.intNewId});
         !rs.Eof(); rs.MoveNext())
        for (ComboBox* b : {&cmbPrd1, &cmbPrd2}) b->AddItem(rs[0].ToString());
    for (rs.Open(c.cnMst351, "SELECT ActName FROM ActMst WHERE NewId = ? ORDER BY ActName", {c.intNewId});
         !rs.Eof(); rs.MoveNext())
        for (ComboBox* b : {&cmbAct1, &cmbAct2}) b->AddItem(rs[0].ToString());
    cmbTrn.AddItem("All transacations");
    // The item data is cast to the ReplaceScope of a product replacement, so these numbers must
    // match that enum. Replacing an account takes no scope.
    cmbTrn.SetItemData(cmbTrn.NewIndex(), 0);
    cmbTrn.AddItem("Sales Invoices");
    cmbTrn.SetItemData(cmbTrn.NewIndex(), 1);
    // One row is selected from the start, so cmdReplace_Click has a valid index to read.
    cmbTrn.SetListIndex(0);
    for (Control* b : std::initializer_list<Control*>{&txtPrdCode1, &cmbPrd1, &txtPrdCode2, &cmbPrd2,
                                                      &txtActCode1, &cmbAct1, &txtActCode2, &cmbAct2})
        b->SetEnabled(false);
}

void frmDataMng::Form_KeyPress(int& KeyAscii) { EnterAsTab(ActiveControl(), KeyAscii); }

std::int64_t frmDataMng::Chosen(const TextBox& code) {
    // An empty Tag reads as 0, which stands for no choice, just as Find returns 0 for no match.
    return static_cast<std::int64_t>(kv::Val(code.Tag()));
}

// On no match, Cancel holds the focus in the box, and the Tag and name of an earlier choice stay
// as they were. On a match both are set: code "p10" of PrdId 42, named "Bolt", gives Tag "42" and
// the name "Bolt".
void frmDataMng::Code_Validate(const Pair& p, bool& Cancel) {
    const std::string typed = kv::Trim(p.code->Text());
    // An emptied code box keeps the choice.
    if (typed.empty()) return;
    const std::int64_t key = Find(p.product, p.product ? "PrdCode" : "ActUsrCode1", typed);
    if (!key) {
        if (p.product)
            MsgBox("There is no Product with this Code.", vbInformation, "Validation Message");
        else
            MsgBox("There is no Account with this code.");
        Cancel = true;
        return;
    }
    p.code->SetTag(std::to_string(key));
    p.name->SetText(Column(p.product, p.product ? "PrdName" : "ActName", key));
}

// Mirrors Code_Validate with one difference: an empty name drops the stored key, while an empty
// code box leaves it alone. Clearing the name is thus the way to undo a choice.
void frmDataMng::Name_Validate(const Pair& p, bool& Cancel) {
    const std::string typed = kv::Trim(p.name->Text());
    if (typed.empty()) {
        // An emptied name clears the choice.
        p.code->SetText("");
        p.code->SetTag("");
        return;
    }
    const std::int64_t key = Find(p.product, p.product ? "PrdName" : "ActName", typed);
    if (!key) {
        if (p.product)
            MsgBox("There is no Product with this name.", vbInformation, "Validation Message");
        else
            MsgBox("There is no Account with this name!", vbExclamation, "Search message");
        Cancel = true;
        return;
    }
    p.code->SetText(Column(p.product, p.product ? "PrdCode" : "ActUsrCode1", key));
    p.code->SetTag(std::to_string(key));
}

void frmDataMng::cmdReplace_Click() {
    const bool products = chPrd.Value() == vbChecked, accounts = chAct.Value() == vbChecked;
    struct Need {
        bool on;
        TextBox* box;
        const char* text;
    };
    for (const Need& n :
         {Need{products, &txtPrdCode1, "Enter Product 1."}, Need{products, &txtPrdCode2, "Enter Product 2."},
          Need{accounts, &txtActCode1, "Enter Account 1."},
          Need{accounts, &txtActCode2, "Enter Account 2."}}) {
        // Only ticked kinds are asked for, and the first gap stops the run with the focus on its
        // code box. With neither kind ticked, both blocks below are skipped.
        if (n.on && Chosen(*n.box) == 0) {
            MsgBox(n.text, vbInformation, "Validation Message");
            n.box->SetFocus();
            return;
        }
    }
    auto& c = Ctx();
    if (products) {
        // The key was stored when the box was left, and its row may have been deleted since, so it
        // is looked up again before the replacement.
        const std::int64_t p1 = Chosen(txtPrdCode1), p2 = Chosen(txtPrdCode2);
        // The product taking the place must still be there.
        if (Column(true, "PrdId", p2).empty()) {
            MsgBox("There is no Product with this Code.", vbInformation, "Validation Message");
            txtPrdCode2.SetFocus();
            return;
        }
        try {
            admin::ReplaceProduct(c.cnTrn, p1, p2,
                                  static_cast<admin::ReplaceScope>(cmbTrn.ItemData(cmbTrn.ListIndex())));
        } catch (const std::exception& e) {
            // The general box is shown only when ShowLockClash returns false. The return also
            // skips the accounts part.
            if (!ShowLockClash(e)) ShowLibraryInfoBox("(Replacing products) ", e);
            return;
        }
        MsgBox("Replaced '" + cmbPrd1.Text() + "' by '" + cmbPrd2.Text() + "'", vbInformation,
               "Product Replace Message");
    }
    if (accounts) {
        // A product replacement asked for in the same click has by now finished and been
        // announced, so an error from here on concerns the accounts alone.
        const std::int64_t a1 = Chosen(txtActCode1), a2 = Chosen(txtActCode2);
        if (Column(false, "ActId", a2).empty()) {
            MsgBox("There is no Account with this code.");
            txtActCode2.SetFocus();
            return;
        }
        try {
            admin::ReplaceAccount(c.cnMst351, c.cnTrn, a1, a2);
        } catch (const std::exception& e) {
            if (!ShowLockClash(e)) ShowLibraryInfoBox("(Replacing accounts) ", e);
            return;
        }
        MsgBox("Replaced '" + cmbAct1.Text() + "' by '" + cmbAct2.Text() + "'", vbInformation,
               "Account Replace Message");
    }
}

/*
 * Stores, for a menu of the catalogue, which entry form serves it and an option string, Ext1,
 * whose characters hold that form's choices by position. Picking a menu reads its FormDef row and
 * loads the controls from it; picking a form in the combo reloads the options for that form; Save
 * packs the controls back into the same layout. Catalogue tables are read through cnDatSet_, while
 * FormDef goes through cnSet_. StrNewFlg carries from the list click to Save whether the row must
 * be inserted or updated.
 */
#include "shell/frmFormSetting.h"

#include <cctype>

#include "platform/base/Text.h"
#include "platform/db/Keys.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Layout.h"
#include "shell/ContextNotices.h"
#include "shell/FormValues.h"
#include "shell/LibFun01.h"
#include "shell/LibProc01.h"
#include "shell/QAUtil01.h"
#include "shell/UnitBoxes.h"
#include "shell/WorkingContext.h"

using namespace ui;

namespace {

// Matches the upper(trim(...)) in the queries that take it, so letter case and outer spaces make
// no difference to a lookup.
std::string Key(const std::string& text) { return kv::ToUpper(kv::Trim(text)); }

// The option at a position of an option string, counted from 1; a missing,
// blank or other character reads as 0.
int Digit(const std::string& ext1, size_t position) {
    // The position must be at least 1, as the subtraction below would wrap for 0. With the string
    // "12 4", position 2 gives 2, position 3 gives 0 for the blank, and position 9 gives 0 because
    // it lies past the end.
    if (position > ext1.size()) return 0;
    const char c = ext1[position - 1];
    return std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : 0;
}

// The number beside each text becomes its item data, the digit that Chosen writes and Select looks
// for. Changing a number changes what already stored strings mean; changing the order changes the
// default that Select takes for 0.
void Fill(ComboBox& combo, std::initializer_list<std::pair<const char*, long>> entries) {
    combo.Clear();
    for (const auto& [text, data] : entries) AddComboItem(combo, text, data);
}

// The entry carrying the digit; 0 selects the second entry.
void Select(ComboBox& combo, int digit) {
    if (digit == 0) {
        // Indexes start at 0, so 1 is the second entry: an unset discount digit shows "Discount on
        // Liters". A list with fewer than two entries is left as it is.
        if (combo.ListCount() > 1) combo.SetListIndex(1);
        return;
    }
    SetComboValue(combo, digit, "");
}

// Gives the selected entry's item data as one character, cut to its last decimal digit, or '0'
// when nothing is selected. Item data 3 gives '3'. A '0' read back later makes Select take the
// second entry.
char Chosen(const ComboBox& combo) {
    const int i = combo.ListIndex();
    return i < 0 ? '0' : static_cast<char>('0' + combo.ItemData(i) % 10);
}

}  // namespace

frmFormSetting::frmFormSetting() : Form("frmFormSetting") {
    SetCaption("Form Setting");
    SetMDIChild(true);
    Move(1800, 1800, 8295, 5355);
    for (ComboBox* c : {&cboEntColOpt, &cboDiscOpt, &cboTaxOpt, &cboTaxWhat})
        c->SetStyle(vbComboDropdownList);
    using namespace layout;
    SetLayout(
        Column({Row({Column({Item(lblFrmSetLst), Fill(lstFrmSet), Item(lblFrmSetDesc), Item(txtFrmSet)}),
                     Column({Field(lblFrmSet, cboFrmSet), Field(lblEntColOpt, cboEntColOpt),
                             Field(lblDiscOpt, cboDiscOpt), Field(lblTaxOpt, cboTaxOpt),
                             Field(lblTaxWhat, cboTaxWhat), Item(chkFreeQty), Item(chkRateProtect)})}),
                Buttons({Item(cmdsave), Item(cmdClose)})}));
    lstFrmSet.Click = [this] { lstFrmSet_Click(); };
    cboFrmSet.Click = [this] { cboFrmSet_Click(); };
    cboTaxOpt.GotFocus = [this] { cboTaxOpt.SetDroppedDown(true); };
    cmdsave.Click = [this] { cmdsave_Click(); };
    cmdClose.Click = [this] { Unload(); };
}

void frmFormSetting::Form_Load() {
    // Captured at load, so that later reads and writes keep to this company and year. Save passes
    // it to CanSaveFor before it touches the database.
    company_ = LoadedCompany::Current();
    for (int o : {EntryCols, Discount, TaxPos}) ShowOption(o, false);
    cboEntColOpt.Clear();
    cboDiscOpt.Clear();
    cboTaxOpt.Clear();
    // Both connections must be open before the list is filled, since its query and the click
    // handlers read through them.
    cnSet_.Open(Ctx().strSetPath);
    cnDatSet_.Open(Ctx().strDatSetPath);
    FillTaxPositions();
    db::Recordset rs;
    rs.Open(cnDatSet_, "select * from MenuList where ProdId=19 order by MenuListId");
    for (; !rs.Eof(); rs.MoveNext()) lstFrmSet.AddItem(rs["MenuUsrName"].ToString());
    if (lstFrmSet.ListCount() == 0)
        MsgBox("Sorry no records", vbInformation, "Print Format");
    else
        lstFrmSet.SetListIndex(0);
    txtFrmSet.SetLocked(true);
    SetKeyPreview(true);
}

void frmFormSetting::Form_KeyPress(int& KeyAscii) { EnterAsTab(ActiveControl(), KeyAscii); }

// The argument is a set of Option bits, so one call can switch several controls: TaxPos | TaxBase
// is 4 + 8 = 12 and affects both tax lists with their labels. Controls whose bits are absent keep
// their visibility, which is why a handler hides the old set before it shows a new one.
void frmFormSetting::ShowOption(int option, bool shown) {
    if (option & EntryCols) lblEntColOpt.SetVisible(shown), cboEntColOpt.SetVisible(shown);
    if (option & Discount) lblDiscOpt.SetVisible(shown), cboDiscOpt.SetVisible(shown);
    if (option & TaxPos) lblTaxOpt.SetVisible(shown), cboTaxOpt.SetVisible(shown);
    if (option & TaxBase) lblTaxWhat.SetVisible(shown), cboTaxWhat.SetVisible(shown);
    if (option & FreeQty) chkFreeQty.SetVisible(shown);
    if (option & RateProtect) chkRateProtect.SetVisible(shown);
}

void frmFormSetting::HideAllOptions() {
    ShowOption(EntryCols | Discount | TaxPos | TaxBase | FreeQty | RateProtect, false);
}

// Clears the lists besides hiding them, so Chosen yields '0' for each one until LoadOptions
// refills those the picked form offers.
void frmFormSetting::EmptyOptionLists() {
    ShowOption(EntryCols | Discount | TaxPos | TaxBase | FreeQty, false);
    for (ComboBox* c : {&cboEntColOpt, &cboDiscOpt, &cboTaxOpt, &cboTaxWhat}) c->Clear();
}

void frmFormSetting::FillTaxPositions() { Fill(cboTaxOpt, {{"Tax in footer.", 1}, {"Tax in products", 2}}); }

// Loading and showing are decided apart: the load test picks the controls that get a value, while
// options picks those made visible. For a stored frmSalesBill the discount list is filled from
// position 2 yet stays hidden. The positions read are 1 or 3 for entry columns, 2 for discount, 4
// for tax position, 5 for free quantity, 6 for tax basis and 21 for rate protection; ComposeExt1
// must write the same layout.
void frmFormSetting::LoadOptions(const std::string& formName, int options, EntryList entryList,
                                 bool everyOption) {
    ext1_ = GetFieldValue(cnSet_, "Select Ext1 from FormDef where FormName = ? and NewId = ? and OldId = ?",
                          {formName, company_.newId, company_.oldId})
                .ToString();
    const auto load = [&](int option) { return everyOption || (options & option) != 0; };
    if (load(Discount)) {
        Fill(cboDiscOpt, {{"Discount on Amount", 1}, {"Discount on Liters", 2}, {"Discount on Quantity", 3}});
        Select(cboDiscOpt, Digit(ext1_, 2));
    }
    if (load(TaxPos)) {
        FillTaxPositions();
        // For frmPur170EX a digit other than 1 or 2 is passed on as -1, in place of the fall-back
        // to the second entry that Select makes for 0.
        const int d = Digit(ext1_, 4);
        // This form knows only the two positions.
        if (formName == "frmPur170EX")
            SetComboValue(cboTaxOpt, d == 1 || d == 2 ? d : -1, "");
        else
            Select(cboTaxOpt, d);
    }
    if (load(TaxBase)) {
        // The item data runs against the list order: the first entry stores 2 and the second
        // stores 1, so an unset digit lands on "Tax on MRP".
        Fill(cboTaxWhat, {{"Tax on Rate.", 2}, {"Tax on MRP", 1}});
        Select(cboTaxWhat, Digit(ext1_, 6));
    }
    if (load(EntryCols)) {
        if (entryList == EntryList::Sales) {
            Fill(cboEntColOpt, {{"Standard", 1}, {"Remarks", 2}, {"Liters", 3}, {"Liters & Remarks", 4}});
            Select(cboEntColOpt, Digit(ext1_, 1));
        } else if (entryList == EntryList::Purchase) {
            Fill(cboEntColOpt, {{"With shortage of qty", 1}, {"Without shortage of qty", 2}});
            Select(cboEntColOpt, Digit(ext1_, 3));
        } else {
            cboEntColOpt.Clear();
        }
    }
    // Free quantity is ticked by '1' alone, because an unticked box is stored as '2'. Rate
    // protection stores '0' when unticked, so there a nonzero digit ticks the box.
    if (load(FreeQty)) chkFreeQty.SetValue(ext1_.size() >= 5 && ext1_[4] == '1' ? vbChecked : vbUnchecked);
    if (load(RateProtect)) chkRateProtect.SetValue(Digit(ext1_, 21) != 0 ? vbChecked : vbUnchecked);
    ShowOption(options, true);
}

void frmFormSetting::lstFrmSet_Click() {
    // Hiding comes first, so that the early returns below, for an unknown menu or one without a
    // stored choice, leave no options of the previous menu on view.
    HideAllOptions();
    db::Recordset menu;
    menu.Open(cnDatSet_, "Select DocType, MenuListId from MenuList where upper(trim(MenuUsrName)) = ?",
              {Key(lstFrmSet.Text())});
    if (menu.Eof()) {
        MsgBox("NO records", vbInformation);
        return;
    }
    menuListId_ = menu["MenuListId"].ToLong();
    cboFrmSet.Clear();
    db::Recordset forms;
    forms.Open(cnDatSet_, "Select * from FormList where upper(trim(DocType)) = ? order by FormListId",
               {Key(menu["DocType"].ToString())});
    for (; !forms.Eof(); forms.MoveNext())
        AddComboItem(cboFrmSet, forms["FormUsrName"].ToString(), forms["FormListId"].ToLong());
    if (cboFrmSet.ListCount() == 0) txtFrmSet.SetText({});

    db::Recordset chosen;
    // A choice is identified by menu, company and year together. Whether such a row exists settles
    // StrNewFlg, and with it the branch that Save takes.
    chosen.Open(cnSet_,
                "select MenuListId, FormListId, FormName from FormDef where MenuListId = ? and NewId = ? and "
                "OldId = ?",
                {menuListId_, company_.newId, company_.oldId});
    if (chosen.Eof()) {
        cboFrmSet.SetText({});
        txtFrmSet.SetText({});
        StrNewFlg = true;
        return;
    }
    StrNewFlg = false;
    const std::string formName = chosen["FormName"].ToString();
    db::Recordset form;
    form.Open(cnDatSet_, "select FormUsrName, FormDesc from FormList where FormListId = ?",
              {chosen["FormListId"].value()});
    if (!form.Eof()) {
        cboFrmSet.SetText(form["FormUsrName"].ToString());
        txtFrmSet.SetText(form["FormDesc"].ToString());
    }
    // The stored FormName decides which options become visible. A name not listed here passes 0,
    // so its values are loaded but no option is shown.
    if (formName == "frmSalBilNew") {
        LoadOptions(formName, EntryCols | Discount | FreeQty, EntryList::Sales, true);
    } else if (formName == "frmSalesBill") {
        LoadOptions(formName, TaxPos | FreeQty, EntryList::None, true);
    } else if (formName == "FrmPurNew") {
        LoadOptions(formName, TaxPos | EntryCols | FreeQty, EntryList::Purchase, true);
    } else if (formName == "FrmSalNRetTP") {
        LoadOptions(formName, TaxPos, EntryList::None, true);
    } else if (formName == "FrmPurRetlTP" || formName == "FrmPurPhrm" || formName == "FrmSalesPhrm" ||
               formName == "FrmSalRetPhrm" || formName == "FrmPurRetPhrm") {
        LoadOptions(formName, TaxPos | TaxBase, EntryList::None, true);
    } else if (formName == "frmPur" || formName == "frmPurDG") {
        LoadOptions(formName, TaxPos | TaxBase | FreeQty, EntryList::None, true);
    } else if (formName == "frmPur170EX") {
        LoadOptions(formName, TaxPos | RateProtect, EntryList::None, true);
    } else {
        LoadOptions(formName, 0, EntryList::None, true);
    }
}

// Goes by the caption shown in the combo, whereas lstFrmSet_Click goes by FormName. A caption
// reworded in the catalogue must be changed here too, or it falls to the last branch, which hides
// and empties the option lists.
void frmFormSetting::cboFrmSet_Click() {
    const std::string picked = cboFrmSet.Text();
    const std::string formName =
        GetFieldValue(cnDatSet_, "Select FormName from FormList where FormListId = ?",
                      {cboFrmSet.ItemData(cboFrmSet.ListIndex())})
            .ToString();
    // Restocks the tax positions with none selected. The branches that use it call LoadOptions
    // without TaxPos, so the list stays unselected and Save writes '0' at position 4 unless the
    // user picks an entry.
    const auto refillTaxPositions = [this] {
        FillTaxPositions();
        cboTaxOpt.SetListIndex(-1);
    };
    if (picked == "Sales Invoice - Standard with settings") {
        ShowOption(TaxPos | TaxBase, false);
        cboTaxOpt.Clear();
        cboTaxWhat.Clear();
        LoadOptions(formName, EntryCols | Discount | FreeQty, EntryList::Sales);
    } else if (picked == "Purchase bill - with settings") {
        refillTaxPositions();
        LoadOptions(formName, EntryCols | FreeQty, EntryList::Purchase);
    } else if (picked == "Sales Invoice - Godown in header." ||
               picked == "Sales Invoice - Godown is product wise." ||
               picked == "Purchase Bill - Godown in header." ||
               picked == "Purchase Bill - Godown in products.") {
        refillTaxPositions();
        LoadOptions(formName, FreeQty, EntryList::None);
    } else if (picked == "Sales Invoice (Exchange Retail)" || picked == "Purchase (Retail - TP)") {
        EmptyOptionLists();
        LoadOptions(formName, TaxPos, EntryList::None);
    } else if (picked == "Purchase (Pharma)" || picked == "Sales Invoice - Pharma" ||
               picked == "Sales Return (Pharma)" || picked == "Purchase Return (Pharma)") {
        EmptyOptionLists();
        LoadOptions(formName, TaxPos | TaxBase, EntryList::None);
    } else {
        EmptyOptionLists();
    }
    txtFrmSet.SetText(GetFieldValue(cnDatSet_,
                                    "Select FormDesc from FormList where upper(trim(FormUsrName)) = ?",
                                    {Key(picked)})
                          .ToString());
}

// Builds 6 + 14 + 1 + 29 = 50 characters. Readers go by position, so the first run of blanks must
// keep its length for the rate protection flag to land on 21. The entry column digit is written at
// 1 and 3 because sales forms read the first and purchase forms the third. Standard columns,
// discount on quantity, tax in footer, free quantity ticked and tax on rate give "131112" ahead of
// the blanks.
std::string frmFormSetting::ComposeExt1() const {
    const char entry = Chosen(cboEntColOpt);
    std::string ext1;
    ext1 += entry;
    ext1 += Chosen(cboDiscOpt);
    ext1 += entry;
    ext1 += Chosen(cboTaxOpt);
    ext1 += chkFreeQty.Value() == vbChecked ? '1' : '2';
    ext1 += Chosen(cboTaxWhat);
    ext1 += std::string(14, ' ');
    ext1 += chkRateProtect.Value() == vbChecked ? '1' : '0';
    ext1 += std::string(29, ' ');
    return ext1;
}

void frmFormSetting::cmdsave_Click() {
    if (lstFrmSet.Text().empty()) {
        MsgBox("Select one item form list ", vbInformation);
        return;
    }
    if (cboFrmSet.Text().empty()) {
        MsgBox("Please select item form combo");
        return;
    }
    if (!CanSaveFor(company_, true)) return;
    try {
        db::Recordset menu;
        menu.Open(cnDatSet_, "select MenuListId, MenuName from MenuList where upper(trim(MenuUsrName)) = ?",
                  {Key(lstFrmSet.Text())});
        db::Recordset form;
        form.Open(cnDatSet_, "select FormName, FormListId from FormList where upper(trim(FormUsrName)) = ?",
                  {Key(cboFrmSet.Text())});
        // A typed name that the catalogue does not hold is no choice.
        if (menu.Eof() || form.Eof()) {
            MsgBox("Please select item form combo");
            return;
        }
        // Taken from the controls as they stand, hidden ones included, before the transaction
        // begins.
        const std::string ext1 = ComposeExt1();
        {
            db::Transaction t(cnSet_);
            if (StrNewFlg) {
                const long id = db::NextKey(cnSet_, "FormDef", "FormDefId");
                db::Recordset rs;
                // The new key is expected to match no row; the query is there to give AddNew an
                // updatable recordset with the table's columns.
                rs.Open(cnSet_, "select * from FormDef where FormDefId = ?", {id}, db::Cursor::Keyset,
                        db::Lock::Optimistic);
                rs.AddNew();
                rs["FormDefId"] = id;
                rs["NewID"] = company_.newId;
                rs["OldId"] = company_.oldId;
                rs["MenuListId"] = menu["MenuListId"].value();
                rs["MenuName"] = menu["MenuName"].value();
                rs["FormListId"] = form["FormListId"].value();
                rs["FormName"] = form["FormName"].value();
                rs["Ext1"] = ext1;
                rs.Update();
            } else {
                // Finds the row by the same three values that lstFrmSet_Click looked it up with,
                // so choosing another form changes the menu's row in place.
                cnSet_.Execute(
                    "Update FormDef set FormName = ?, FormListId = ?, Ext1 = ? where MenuListId = ? and "
                    "NewId = ? and "
                    "OldId = ?",
                    {form["FormName"].value(), form["FormListId"].value(), ext1, menu["MenuListId"].value(),
                     company_.newId, company_.oldId});
            }
            t.Commit();
        }
        // The row exists now, so a second Save without a new list click must update it and not
        // insert again. Clearing the flag after Commit leaves it unchanged when the save fails,
        // and the inner block has ended the transaction before the message box waits for the user.
        StrNewFlg = false;
        MsgBox("Record saved", vbInformation);
    } catch (const db::Error& e) {
        ShowLibraryErrorBox("Dorvane library detected following error.", e, false, "Dorvane internal error");
    }
}

/*
 * Shows and saves which ledger account takes each component of an invoice, per document kind and
 * effective date. Lists() lines the combo boxes up with the slots of a definition, and showing,
 * checking and saving all go by that index. The search dialog hands its choice back as a key in
 * the hidden lblId; while that holds a key, ShowDefinition loads by it instead of by kind and
 * date. In each list the item data is the account key, with 0 for "None", whereas no selection at
 * all means the component was not chosen.
 */
#include "sales/frmActSetKest.h"

#include <exception>
#include <memory>

#include "masters/Lookups.h"
#include "platform/base/Text.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Layout.h"
#include "rules/DocPicker.h"
#include "rules/DocType.h"
#include "rules/LockClash.h"
#include "sales/FrmSplitAmtUtil.h"
#include "sales/PostingDefinition.h"
#include "shell/FormValues.h"
#include "shell/LibFun01.h"
#include "shell/LibProc01.h"
#include "shell/QAUtil01.h"
#include "shell/WorkingContext.h"

using namespace ui;

namespace {

constexpr const char* kNoDocument = "Please select any of the document.";

// Built at each call, so it follows the company and year the working context holds at that moment.
sales::DefinitionScope Scope() { return {Ctx().intNewId, Ctx().intOldId}; }

}  // namespace

frmActSetKest::frmActSetKest() : Form("frmActSetKest") {
    SetCaption("Account Posting Definition");
    SetMDIChild(true);
    SetKeyPreview(true);
    // lblId is working state rather than display: it carries the key of the definition found by
    // the search to ShowDefinition.
    lblId.SetVisible(false);
    lblDocId.SetVisible(false);
    cboDocId.SetStyle(vbComboDropdownList);
    // A dropdown list takes no typed text, so whatever is selected is an entry with an account key
    // behind it.
    for (ComboBox* c : Lists()) c->SetStyle(vbComboDropdownList);
    cmdShow.Click = [this] { cmdShow_Click(); };
    cmdSearch.Click = [this] { cmdSearch_Click(); };
    cmdSave.Click = [this] { cmdSave_Click(); };
    cmdRepost.Click = [] { GetForm("FrmSplitAmtUtil").Show(); };
    cmdClose.Click = [this] { Unload(); };
    using namespace layout;
    SetLayout(
        Column({Field(lblDoc, cboDocId), Field(lblDate, DTPDate), Field(lblVAT, cboVAT),
                Field(lblCST, cboCST), Field(lblLST, cboLST), Field(lblRST, cboRST), Field(lblDisc, cboDisc),
                Field(lblTOT, cboTOT), Field(lblSur, cboSur), Field(lblAddOth, cboAddOth),
                Field(lblLessOth, cboLessOth), Field(lblST, cboST), Field(lblEx, cboEx), Field(lblEC, cboEC),
                Field(lblHECess, cboHECess), Field(lblIns, cmbIns),
                Buttons({Item(cmdShow), Item(cmdSearch), Item(cmdSave), Item(cmdRepost), Item(cmdClose)})}));
}

// Position i is slot i of kDefinitionSlots, of DefinitionChoice and of a loaded definition's
// accounts, from cboVAT at 0 to cmbIns at 13. Swapping two entries would show and save each
// account under the other's component.
std::array<ComboBox*, 14> frmActSetKest::Lists() {
    return {&cboVAT,    &cboCST,     &cboLST, &cboRST, &cboDisc, &cboTOT,    &cboSur,
            &cboAddOth, &cboLessOth, &cboST,  &cboEx,  &cboEC,   &cboHECess, &cmbIns};
}

void frmActSetKest::Form_Load() {
    Move(2500, 200, 7200, 7395);
    const kv::Date work = Ctx().dtWorkDate;
    // A serial of 0 is taken as no working date, and today serves instead.
    DTPDate.SetValue(work.Serial() == 0 ? kv::Date::Today() : work);
    try {
        db::Recordset rs;
        rs.Open(Ctx().cnMst, "SELECT ActId, ActName FROM ActMst ORDER BY ActName");
        // The accounts are read once and then copied into every list, instead of running the query
        // for each of them.
        std::vector<std::pair<std::string, long>> accounts;
        for (; !rs.Eof(); rs.MoveNext())
            accounts.emplace_back(rs[1].ToString(), static_cast<long>(rs[0].ToLong()));
        for (ComboBox* c : Lists()) {
            c->Clear();
            // "None" must stay first: ShowAccount falls back on index 0 for an account it cannot
            // find.
            c->AddItem("None");
            c->SetItemData(c->NewIndex(), 0);
            for (const auto& [name, id] : accounts) {
                c->AddItem(name);
                c->SetItemData(c->NewIndex(), id);
            }
        }
    } catch (const std::exception& e) {
        MsgBox(std::string("PopCombo ") + e.what(), vbInformation, "Information Message");
    }
    // The item data is the document kind under which definitions are looked up and saved. These
    // entries are added outside the try, so they are there even when the accounts could not be
    // read.
    cboDocId.AddItem("Sales invoice ");
    cboDocId.SetItemData(cboDocId.NewIndex(), 165);
    cboDocId.AddItem("Purchase ");
    cboDocId.SetItemData(cboDocId.NewIndex(), 170);
}

void frmActSetKest::Form_KeyPress(int& KeyAscii) { EnterAsTab(ActiveControl(), KeyAscii); }

void frmActSetKest::Form_KeyDown(int& KeyCode, int) {
    // Only a date picker is served here; Form_KeyPress handles Enter for the form's controls in
    // general.
    if (ActiveControl() && ActiveControl()->Kind() == ControlKind::DatePicker)
        EnterAsTabDate(ActiveControl(), KeyCode);
}

// Index -1 means nothing chosen, which is not the same as "None": the save fills no slot for the
// first and passes 0 for the second.
void frmActSetKest::ClearLists() {
    for (ComboBox* c : Lists()) c->SetListIndex(-1);
}

void frmActSetKest::cmdShow_Click() {
    // ShowDefinition reads the item data of the selected kind when no key is held, so a kind must
    // be selected before it is called.
    if (cboDocId.ListIndex() < 0) {
        MsgBox(kNoDocument, vbInformation, "Validation message");
        return;
    }
    ShowDefinition();
}

void frmActSetKest::ShowDefinition() {
    try {
        // The value of an empty caption is 0, which leads to the lookup by kind and date; a
        // caption of "42" loads definition 42. Only the lookup by date reads cboDocId, so a search
        // result can be shown with no kind selected.
        const long held = static_cast<long>(kv::Val(lblId.Caption()));
        const auto d = held > 0
                           ? sales::DefinitionByKey(Ctx().cnSet, Scope(), held)
                           : sales::DefinitionOfDay(Ctx().cnSet, Scope(),
                                                    static_cast<int>(cboDocId.ItemData(cboDocId.ListIndex())),
                                                    DTPDate.Value());
        if (!d) {
            MsgBox("Definition Not found for this date.", vbInformation, "Informative message");
            // Accounts of a definition shown earlier must not stay on screen under a date that has
            // none.
            ClearLists();
            return;
        }
        // A definition loaded by key brings its own kind and day. They go into the controls
        // because cmdSave_Click takes both from there.
        if (held > 0) {
            SetComboValue(cboDocId, d->docId, "");
            DTPDate.SetValue(d->day);
        }
        // Every list shows this definition's own account, "None" where it has
        // no row: an account shown from an earlier definition would be saved
        // into this one.
        const auto lists = Lists();
        for (std::size_t i = 0; i < lists.size(); ++i) ShowAccount(*lists[i], d->accounts[i].value_or(0));
    } catch (const std::exception& e) {
        MsgBox(std::string("(Showing) ") + e.what(), vbInformation, "Information message");
    }
}

// Selects the list's entry of the account, by its key; an account made since
// the lists were filled is added to the list, so it is shown and saved back.
void frmActSetKest::ShowAccount(ComboBox& list, long actId) {
    // Key 0 matches the "None" entry here, so a component without an account is settled before the
    // master file is asked.
    for (int i = 0; i < list.ListCount(); ++i)
        if (list.ItemData(i) == actId) {
            list.SetListIndex(i);
            return;
        }
    const auto account = masters::AccountById(Ctx().cnMst, actId);
    if (!account) {
        list.SetListIndex(0);
        return;
    }
    // The entry goes into this list alone; another list that needs the same account adds its own.
    // NewIndex is read after AddItem, as it names the entry just added.
    list.AddItem(account->name);
    list.SetItemData(list.NewIndex(), actId);
    list.SetListIndex(list.NewIndex());
}

void frmActSetKest::cmdSearch_Click() {
    ClearLists();
    auto dlg = std::make_shared<frmSrchActSet>();
    Adopt(dlg);
    dlg->owner = this;
    // The modal Show returns once the dialog is unloaded, so lblId then holds either the chosen
    // key or nothing. After Close the key is empty and the lists stay cleared.
    dlg->Show(vbModal);
    if (kv::Val(lblId.Caption()) > 0) ShowDefinition();
}

void frmActSetKest::cmdSave_Click() {
    const auto lists = Lists();
    bool any = false;
    // At least one slot marked countsForSave must have a selection. The test is on the index, so
    // "None" at index 0 counts as a selection too.
    for (std::size_t i = 0; i < lists.size(); ++i)
        if (sales::kDefinitionSlots[i].countsForSave && lists[i]->ListIndex() >= 0) any = true;
    if (!any) {
        MsgBox(
            "You had not select and of the above accounts. Pleas select the accounts then click 'Save' "
            "button",
            vbInformation, "Validation message");
        return;
    }
    if (cboDocId.ListIndex() < 0) {
        MsgBox(kNoDocument, vbInformation, "Validation message");
        return;
    }
    // A list without a selection leaves its slot as initialised; one standing on "None" hands over
    // 0.
    sales::DefinitionChoice choice{};
    for (std::size_t i = 0; i < lists.size(); ++i)
        if (lists[i]->ListIndex() >= 0) choice[i] = lists[i]->ItemData(lists[i]->ListIndex());
    try {
        sales::SaveDefinition(Ctx().cnSet, Scope(), static_cast<int>(cboDocId.ItemData(cboDocId.ListIndex())),
                              DTPDate.Value(), choice);
    } catch (const std::exception& e) {
        // ShowLockClash tells whether it has dealt with the error; otherwise the general box
        // appears. Either way the method returns before it reports a save.
        if (!ShowLockClash(e))
            MsgBox(std::string("Definition not saved: ") + e.what(), vbExclamation, "Informative message");
        return;
    }
    MsgBox("Definition saved.", vbInformation, "Informative message");
}

frmSrchActSet::frmSrchActSet() : Form("frmSrchActSet") {
    SetCaption("Search Accounts Defnition");
    lvS.SetView(lvwReport);
    lvS.SetFullRowSelect(true);
    lvS.ColumnHeaders.Add("Definition Date ", 3000);
    lvS.ColumnHeaders.Add("Document ", 4000);
    // The definition's key sits in a column of zero width, so it stays with its row when a heading
    // sorts the list, and cmdSelect_Click reads it back from there.
    lvS.ColumnHeaders.Add("TaxSet1Id", 0);
    SortOnHeading(lvS);
    lvS.DblClick = [this] { cmdSelect_Click(); };
    cmdSelect.Click = [this] { cmdSelect_Click(); };
    cmdClose.Click = [this] { cmdClose_Click(); };
    using namespace layout;
    SetLayout(Column({Fill(lvS), Buttons({Item(cmdSelect), Item(cmdClose)})}));
}

void frmSrchActSet::Form_Load() {
    Move(2500, 1500, 7500, 5000);
    for (const sales::DefinitionItem& d : sales::ListDefinitions(Ctx().cnSet, Scope())) {
        ListItem& item = lvS.ListItems.Add(d.day.Format("dd-MMM-yyyy"));
        item.SetSubItems(1, GetDocType(static_cast<std::int16_t>(d.docId)).code());
        item.SetSubItems(2, std::to_string(d.taxSet1Id));
    }
    // With no definitions saved, the list and Select are disabled and only Close is left.
    const bool any = lvS.ListItems.Count() > 0;
    lvS.SetEnabled(any);
    cmdSelect.SetEnabled(any);
}

void frmSrchActSet::cmdSelect_Click() {
    ListItem* item = lvS.SelectedItem();
    if (!item) return;  // nothing chosen: nothing to hand back
    if (owner) {
        const long key = static_cast<long>(kv::Val(item->SubItems(2)));
        // Read again to learn the kind. If the definition has gone since the list was filled, the
        // key is still handed back and the posting window reports that nothing was found.
        const auto d = sales::DefinitionByKey(Ctx().cnSet, Scope(), key);
        owner->lblId.SetCaption(std::to_string(key));
        owner->lblDocId.SetCaption(d ? std::to_string(d->docId) : "");
    }
    Unload();
}

void frmSrchActSet::cmdClose_Click() {
    // With the key cleared, the posting window's Show goes by kind and date again.
    if (owner) owner->lblId.SetCaption("");
    Unload();
}

// The close box closes as Close does, so the posting window shows no earlier choice.
void frmSrchActSet::Form_QueryUnload(int&, int UnloadMode) {
    // Select also ends in Unload and so passes through here, with another mode. Clearing the key
    // for every mode would drop the choice just handed over.
    if (UnloadMode == vbFormControlMenu && owner) owner->lblId.SetCaption("");
}

// The search dialog is not registered: cmdSearch_Click creates it directly, since it needs its
// owner set.
void RegisterPostingForms() {
    Register<frmActSetKest>();
    Register<FrmSplitAmtUtil>();
}

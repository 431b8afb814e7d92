/*
 * Edits the preferences of the company in use in one tabbed window. On load the lists are filled,
 * then the stored option strings, print setting and production setting are read into a
 * CompanyPreferences and spread over the controls. Saving runs the other way: Checked validates,
 * Preferences gathers the controls into a new CompanyPreferences, and two calls write it through
 * two connections. Connections and ids come from the shared working context, whose local folder is
 * updated after a successful save. Heading lines are read separately, when the document list loses
 * the focus.
 */
#include "shell/frmPrdSet.h"

#include <array>
#include <filesystem>
#include <optional>
#include <system_error>

#include "platform/base/Text.h"
#include "platform/db/Recordset.h"
#include "platform/print/PrintSystem.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Layout.h"
#include "shell/FormValues.h"
#include "shell/LibFun01.h"
#include "shell/LibProc01.h"
#include "shell/QAUtil01.h"
#include "shell/SettingsSaveError.h"
#include "shell/UnitBoxes.h"
#include "shell/WorkingContext.h"

using namespace ui;
namespace fs = std::filesystem;

namespace {

constexpr const char* kEnvelopeWindow = "frmEvlopSet";

void Refuse(const std::string& text) { MsgBox(text, vbCritical, "Message"); }

// Gives the code kept beside the selected entry, or 0 when nothing is selected; with "25 Paise"
// selected in cboRound it returns 4. The lists filled by FillCombo have no code 0, so there 0 can
// stand for no choice.
int ChosenCode(const ComboBox& combo) {
    return combo.ListIndex() < 0 ? 0 : static_cast<int>(combo.ItemData(combo.ListIndex()));
}

// Replaces the entries and leaves none selected, so that an unset value is not shown as the first
// entry. The code given with a text, not its position, is what ChosenCode returns.
void FillCombo(ComboBox& combo, std::initializer_list<std::pair<const char*, long>> items) {
    combo.Clear();
    for (const auto& [text, code] : items) AddComboItem(combo, text, code);
    combo.SetListIndex(-1);
}

}  // namespace

frmPrdSet::frmPrdSet() : Form("frmPrdSet") {
    SetCaption("Company Preferences Setting");
    SetMDIChild(true);
    // Taller than the first layout so the frames of the production tab keep their rows apart.
    Move(200, 200, 11535, 7335);
    SetKeyPreview(true);
    // The captions are added in the order of the Page enum, and the columns inside Tabbed below
    // follow the same order. Checked and SSTab1_GotFocus address pages by that number, so a page
    // moved here has to move in all three places.
    for (const char* caption : {"&General", "&Printer", "&Fixed Heading", "S&ystems-1", "Systems-2"})
        SSTab1.AddTab(caption);
    for (ComboBox* c : {&cboRound, &cboRoundStyle, &cboPrinter, &cboDoc, &cboRMDoc2, &cboRMDoc3})
        c->SetStyle(vbComboDropdownList);
    for (int i = 0; i < 5; ++i) lblLine(i).SetCaption("Line " + std::to_string(i + 1) + " :");

    using namespace layout;
    SetLayout(Column(
        {Tabbed(SSTab1,
                {Column({Item(chkPrdCodeEdt), Item(chkNoCtrl), Item(chkPurRate), Item(chkDupOpStk),
                         Row({Item(chkRound), Item(cboRound), Item(lblRoundStyle), Item(cboRoundStyle)}),
                         Row({Framed(fraStock, {Item(optStkAllow), Item(optStkRefuse), Item(optStkAsk)}),
                              Framed(fraIsuQty, {Item(optIsuAsk), Item(optIsuAllow), Item(optIsuRefuse)})})}),
                 Column({Field(lblPrinter, cboPrinter), Item(chkDefPrinter),
                         Row({Field(lblFolder, txtFolder), Item(cmdFolder)}), Item(cmdEnvelope)}),
                 Column({Field(lblDoc, cboDoc), Field(lblLine(0), txtLine(0)), Field(lblLine(1), txtLine(1)),
                         Field(lblLine(2), txtLine(2)), Field(lblLine(3), txtLine(3)),
                         Field(lblLine(4), txtLine(4))}),
                 Row({Column({Framed(fraAutoRM, {Item(optRM1), Row({Item(optRM2), Item(cboRMDoc2)}),
                                                 Row({Item(optRM3), Item(cboRMDoc3)})}),
                              Framed(fraTaxCalc, {Item(optTaxTotal), Item(optTaxPer)}),
                              Framed(fraQC, {Item(chkQCRec), Item(chkQCPdn)}), Item(chkByProduct)}),
                      Column({Framed(fraRates, {Item(optRateMaster), Item(optRateSO), Item(optRateLinks),
                                                Item(optRateParty)}),
                              Framed(fraRateProt, {Item(optRateOpen), Item(optRateProt)}),
                              Framed(fraSO, {Item(optSOAllow), Item(optSORefuse)}),
                              Framed(fraTaxPick, {Item(chkTaxMaster)})})}),
                 Column({Framed(fraPrdSel, {Item(optByCode), Item(optByName)})})}),
         Buttons({Item(cmdSave), Item(cmdCancel)})}));

    SSTab1.GotFocus = [this] { SSTab1_GotFocus(); };
    chkRound.Click = [this] { chkRound_Click(); };
    chkDefPrinter.Click = [this] { chkDefPrinter_Click(); };
    cboPrinter.GotFocus = [this] { cboPrinter.SetDroppedDown(true); };
    cboPrinter.LostFocus = [this] { cboPrinter_LostFocus(); };
    cmdFolder.Click = [this] { cmdFolder_Click(); };
    cmdEnvelope.Click = [this] { cmdEnvelope_Click(); };
    cboDoc.LostFocus = [this] { cboDoc_LostFocus(); };
    // The boxes are indexed 0 to 4 while their labels read 1 to 5. The handler captures the box
    // itself and not the loop counter, which is gone by the time the focus arrives.
    for (int i = 0; i < 5; ++i) {
        TextBox& box = txtLine(i);
        box.SetMaxLength(100);
        box.GotFocus = [&box] { SelectAllText(box); };
    }
    optRM1.Click = [this] { optRM_Click(1); };
    optRM2.Click = [this] { optRM_Click(2); };
    optRM3.Click = [this] { optRM_Click(3); };
    cmdSave.Click = [this] { cmdSave_Click(); };
    cmdCancel.Click = [this] { Unload(); };
}

void frmPrdSet::Form_KeyPress(int& KeyAscii) { EnterAsTab(ActiveControl(), KeyAscii); }

void frmPrdSet::Form_KeyDown(int& KeyCode, int) { EnterAsTabDate(ActiveControl(), KeyCode); }

void frmPrdSet::Form_Load() {
    // The envelope settings belong to a later part of the program.
    cmdEnvelope.SetVisible(IsFormRegistered(kEnvelopeWindow));
    cboRMDoc2.SetVisible(false);
    cboRMDoc3.SetVisible(false);
    // The lists have to be filled first: LoadSettings selects stored values among their entries,
    // and ShowPrinter would report any printer as missing from an empty list.
    FillLists();
    LoadSettings();
}

void frmPrdSet::FillLists() {
    // The numbers are the codes kept in roundStep and roundStyle, so changing one would give
    // settings already stored another meaning.
    FillCombo(
        cboRound,
        {{"5 Paise", 1}, {"10 Paise", 2}, {"20 Paise", 3}, {"25 Paise", 4}, {"50 Paise", 5}, {"1 Rupee", 6}});
    FillCombo(cboRoundStyle, {{"Full Rounding", 1}, {"Half Rounding", 2}});
    cboPrinter.Clear();
    for (const auto& name : print::InstalledPrinters()) cboPrinter.AddItem(name);
    cboPrinter.AddItem("LPT1");
    FillCombo(
        cboRMDoc2,
        {{"Sales inoice", 1}, {"GDN - Sales", 2}, {"GDN - Chargeable", 3}, {"Receipt from production", 4}});
    FillCombo(cboRMDoc3, {{"Sales inoice", 1}, {"GDN - Sales", 2}, {"GDN - Chargeable", 3}});
    cboDoc.Clear();
    try {
        db::Recordset rs;
        rs.Open(Ctx().cnDatSet, "Select DocName, DocId from DocIdDef order by DocName");
        for (; !rs.Eof(); rs.MoveNext()) AddComboItem(cboDoc, rs["DocName"].ToString(), rs["DocId"].ToLong());
    } catch (const db::Error& e) {
        ShowLibraryInfoBox("(PrdSet/Documents) ", e);
    }
}

// Reads first and shows afterwards, so an error in a later read does not keep earlier results off
// the screen. The reads share one try block: the first that throws also skips those after it, and
// their results stay empty.
void frmPrdSet::LoadSettings() {
    const auto& c = Ctx();
    CompanyPreferences p;
    // Set only once the option strings have been applied. Without them ShowPreferences is not
    // called and its controls keep the state they had.
    bool haveOptions = false;
    std::optional<PrintSetting> print;
    std::string production;
    try {
        if (const auto strings = ReadOptionStrings(c.cnSys2, c.intNewId)) {
            ApplyOptionStrings((*strings)[0], (*strings)[1], p);
            haveOptions = true;
        }
        print = ReadPrintSetting(c.cnSet, c.intNewId);
        production = ReadProductionSetting(c.cnSet, c.intNewId, c.intLocId);
    } catch (const db::Error& e) {
        ShowLibraryInfoBox("(PrdSet/Load) ", e);
    }
    ApplyProductionSetting(production, p);
    if (haveOptions) ShowPreferences(p);

    txtFolder.SetText(print ? print->folder : std::string());
    if (print) ShowPrinter(print->printer);

    optRM1.SetValue(p.autoConsume == 1);
    optRM2.SetValue(p.autoConsume == 2);
    optRM3.SetValue(p.autoConsume == 3);
    if (p.autoConsume == 2) SetComboValue(cboRMDoc2, p.autoConsumeDocument, "");
    if (p.autoConsume == 3) SetComboValue(cboRMDoc3, p.autoConsumeDocument, "");
    chkQCRec.SetValue(p.qcOnReceipt ? vbChecked : vbUnchecked);
    chkQCPdn.SetValue(p.qcInProduction ? vbChecked : vbUnchecked);
    chkByProduct.SetValue(p.byProduct ? vbChecked : vbUnchecked);
}

// The counterpart of Preferences for these options. Each field must use the same option group in
// both methods, or a saved choice would come back as another one.
void frmPrdSet::ShowPreferences(const CompanyPreferences& p) {
    const auto tick = [](CheckBox& box, bool on) { box.SetValue(on ? vbChecked : vbUnchecked); };
    tick(chkPrdCodeEdt, p.codeEditable);
    tick(chkNoCtrl, p.numberControl);
    tick(chkPurRate, p.purchaseRateUpdate);
    tick(chkDupOpStk, p.duplicatesInOpeningStock);
    tick(chkTaxMaster, p.taxFromMaster);

    if (p.rounding) {
        tick(chkRound, true);
        cboRound.SetEnabled(true);
        SetComboValue(cboRound, p.roundStep, "");
        if (p.roundStyle != 0) {
            SetComboValue(cboRoundStyle, p.roundStyle, "");
        } else {
            cboRoundStyle.SetListIndex(-1);
            cboRoundStyle.SetEnabled(false);
        }
    } else {
        tick(chkRound, false);
        for (ComboBox* list : {&cboRound, &cboRoundStyle}) {
            list->SetListIndex(-1);
            list->SetEnabled(false);
        }
    }

    ChooseOption(stockGroup(), p.stockControl);
    ChooseOption(rateGroup(), p.salesRateSource);
    ChooseOption(issueGroup(), p.issueQtyControl);
    ChooseOption(taxCalcGroup(), p.taxOnPercentage);
    ChooseOption(protectGroup(), p.salesRateProtected);
    ChooseOption(salesOrderGroup(), p.onlySalesOrderProducts);
    ChooseOption(selectionGroup(), p.productByCode);
}

// Selects the entry that equals the stored name exactly and sets the Default Printer box to match.
// A name not in the list is reported and nothing is selected, so Checked refuses a save until a
// printer is chosen.
void frmPrdSet::ShowPrinter(const std::string& printer) {
    for (int i = 0; i < cboPrinter.ListCount(); ++i) {
        if (cboPrinter.List(i) != printer) continue;
        cboPrinter.SetListIndex(i);
        chkDefPrinter.SetValue(printer == print::DefaultPrinterName() ? vbChecked : vbUnchecked);
        return;
    }
    MsgBox("Printer " + printer + " not found in the collection.", vbCritical, "Message");
    cboPrinter.SetListIndex(-1);
}

// Builds a complete record from the controls without checking it, so cmdSave_Click calls it only
// after Checked has passed.
CompanyPreferences frmPrdSet::Preferences() {
    CompanyPreferences p;
    p.codeEditable = chkPrdCodeEdt.Value() == vbChecked;
    p.numberControl = chkNoCtrl.Value() == vbChecked;
    p.purchaseRateUpdate = chkPurRate.Value() == vbChecked;
    p.duplicatesInOpeningStock = chkDupOpStk.Value() == vbChecked;
    p.rounding = chkRound.Value() == vbChecked;
    p.roundStep = ChosenCode(cboRound);
    p.roundStyle = ChosenCode(cboRoundStyle);
    p.stockControl = ChosenOption(stockGroup());
    p.salesRateSource = ChosenOption(rateGroup());
    p.issueQtyControl = ChosenOption(issueGroup());
    p.taxFromMaster = chkTaxMaster.Value() == vbChecked;
    p.taxOnPercentage = ChosenOption(taxCalcGroup());
    p.salesRateProtected = ChosenOption(protectGroup());
    p.onlySalesOrderProducts = ChosenOption(salesOrderGroup());
    p.productByCode = ChosenOption(selectionGroup());

    // The options are tried in order and give 1, 2 or 3, or 0 when none is chosen. The document
    // comes from the list belonging to that option: option 3 with "GDN - Sales" gives 3 and 2,
    // while option 1 gives 1 and 0 whatever the hidden lists hold.
    p.autoConsume = optRM1.Value() ? 1 : optRM2.Value() ? 2 : optRM3.Value() ? 3 : 0;
    p.autoConsumeDocument = p.autoConsume == 2   ? ChosenCode(cboRMDoc2)
                            : p.autoConsume == 3 ? ChosenCode(cboRMDoc3)
                                                 : 0;
    p.qcOnReceipt = chkQCRec.Value() == vbChecked;
    p.qcInProduction = chkQCPdn.Value() == vbChecked;
    p.byProduct = chkByProduct.Value() == vbChecked;

    p.printer = cboPrinter.Text();
    p.folder = txtFolder.Text();
    // Heading lines go along only with a chosen document; otherwise these fields keep the defaults
    // of CompanyPreferences.
    if (cboDoc.ListIndex() >= 0) {
        p.headingDocId = static_cast<int>(cboDoc.ItemData(cboDoc.ListIndex()));
        for (int i = 0; i < 5; ++i) p.headingLines[i] = txtLine(i).Text();
    }
    return p;
}

void frmPrdSet::SSTab1_GotFocus() {
    switch (SSTab1.Tab()) {
        case General:
            chkPrdCodeEdt.SetFocus();
            break;
        case Printer:
            chkDefPrinter.SetFocus();
            break;
        case FixedHeading:
            cboDoc.SetFocus();
            break;
        default:
            break;
    }
}

// Ticking enables both lists and selects their first entries, "5 Paise" and "Full Rounding", so
// step and style start as a complete pair. Unticking clears both, which makes Preferences give 0
// for each.
void frmPrdSet::chkRound_Click() {
    const bool on = chkRound.Value() == vbChecked;
    cboRound.SetEnabled(on);
    cboRoundStyle.SetEnabled(on);
    cboRound.SetListIndex(on ? 0 : -1);
    cboRoundStyle.SetListIndex(on ? 0 : -1);
}

// Ticking selects the default printer in the list; unticking changes nothing. An empty default
// name matches no entry, so the current choice stays.
void frmPrdSet::chkDefPrinter_Click() {
    if (chkDefPrinter.Value() != vbChecked) return;
    const std::string name = print::DefaultPrinterName();
    for (int i = 0; i < cboPrinter.ListCount(); ++i)
        if (!name.empty() && cboPrinter.List(i) == name) cboPrinter.SetListIndex(i);
}

// The reverse of chkDefPrinter_Click: here the tick follows the printer chosen in the list, and is
// set only where it differs.
void frmPrdSet::cboPrinter_LostFocus() {
    const std::string name = print::DefaultPrinterName();
    const bool isDefault = !name.empty() && cboPrinter.Text() == name;
    if ((chkDefPrinter.Value() == vbChecked) != isDefault)
        chkDefPrinter.SetValue(isDefault ? vbChecked : vbUnchecked);
}

void frmPrdSet::cmdFolder_Click() {
    const std::string folder = BrowseForFolder("Local working folder", txtFolder.Text());
    if (!folder.empty()) txtFolder.SetText(folder);
}

void frmPrdSet::cmdEnvelope_Click() {
    Form& f = GetForm(kEnvelopeWindow);
    if (!f.Loaded()) f.SetMDIChild(false);
    f.Show();
}

// Fills the five boxes with the lines stored for the chosen document of this company. Leaving the
// list without a choice keeps them as they are.
void frmPrdSet::cboDoc_LostFocus() {
    if (cboDoc.ListIndex() < 0) return;
    std::array<std::string, 5> lines;
    try {
        lines = ReadHeadingLines(Ctx().cnSet, Ctx().intNewId,
                                 static_cast<int>(cboDoc.ItemData(cboDoc.ListIndex())));
    } catch (const db::Error& e) {
        ShowLibraryInfoBox("(PrdSet/Heading) ", e);
    }
    for (int i = 0; i < 5; ++i) txtLine(i).SetText(lines[i]);
}

void frmPrdSet::optRM_Click(int option) {
    cboRMDoc2.SetVisible(option == 2);
    cboRMDoc3.SetVisible(option == 3);
}

// Stops at the first rule that fails and takes the user to the control to change. MakeFolder comes
// last because it can create a directory, which should not happen for input refused on another
// ground.
bool frmPrdSet::Checked() {
    // The page is switched before the focus moves, since the control may lie on a page not shown.
    // Returning false lets a rule refuse and leave in one statement.
    const auto refuse = [this](const std::string& text, Page page, Control& focus) {
        Refuse(text);
        SSTab1.SetTab(page);
        focus.SetFocus();
        return false;
    };
    if (cboPrinter.ListIndex() < 0) return refuse("Select Printer Nmae", Printer, cboPrinter);
    // A ticked box without its step would store no rounding at all.
    if (chkRound.Value() == vbChecked && cboRound.ListIndex() < 0)
        return refuse("Please select the method of rounding.", General, cboRound);
    if (chkRound.Value() == vbChecked && cboRoundStyle.ListIndex() < 0)
        return refuse("Please select the method of rounding.", General, cboRoundStyle);
    if (cboPrinter.Text().find(' ') != std::string::npos)
        return refuse(
            "Printer Name contains spaces. \nSelect another printer OR Change name of printer using printer "
            "properties.",
            Printer, cboPrinter);
    // Options 2 and 3 without their document could not be stored.
    if (optRM2.Value() && cboRMDoc2.ListIndex() < 0)
        return refuse("Please select the document for auto consumption.", Systems1, cboRMDoc2);
    if (optRM3.Value() && cboRMDoc3.ListIndex() < 0)
        return refuse("Please select the document for auto consumption.", Systems1, cboRMDoc3);
    return MakeFolder(kv::Trim(txtFolder.Text()));
}

// Accepts an empty name, as the folder is optional, and an existing directory; otherwise it tries
// to create one. Only the last level is made: for C:\Work\Print the folder C:\Work must already
// exist.
bool frmPrdSet::MakeFolder(const std::string& folder) {
    if (folder.empty()) return true;
    std::error_code ec;
    if (fs::is_directory(folder, ec)) return true;
    // A successful call clears ec, so a "not found" left by the check above does not count as a
    // failure here.
    fs::create_directory(folder, ec);
    if (!ec && fs::is_directory(folder)) return true;
    Refuse("The folder " + folder + " could not be created" + (ec ? ": " + ec.message() : std::string()) +
           ".\nChoose another local working folder.");
    SSTab1.SetTab(Printer);
    txtFolder.SetFocus();
    return false;
}

// After a refusal or a failed save the window stays open with its entries, so the user can correct
// them and try again.
void frmPrdSet::cmdSave_Click() {
    if (!Checked()) return;
    auto& c = Ctx();
    const CompanyPreferences p = Preferences();
    // Two files, two transactions: a failure rolls back its own and stops the save.
    try {
        SaveOptionStrings(c.cnSys2, c.intNewId, p);
        SaveCompanySettings(c.cnSet, c.intNewId, c.intLocId, p);
    } catch (const std::exception& e) {
        ShowSettingsSaveError(e, "Notable message");
        return;
    }
    // The working context takes the folder only after both saves have succeeded, so the running
    // program does not switch to a folder that was not stored.
    c.strLocFldr = p.folder;
    MsgBox("Settings Saved", vbInformation, "Product Master Settings");
    Unload();
}

/*
 * Edits the stored options of one document kind at a time, chosen in a drop-down list filled from
 * SettingsDocuments. Show sets which controls the kind uses, loads its options into a DocSettings
 * and copies that into the controls; Save gathers the controls into a DocSettings again and stores
 * it. Settings and ShowSettings mirror each other, so a new option must be handled in both or it
 * is lost on the way. Without a chosen document Show and Save do nothing.
 */
#include "shell/frmWIPDocSet.h"

#include "platform/base/OptionString.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Layout.h"
#include "shell/LibFun01.h"
#include "shell/LibProc01.h"
#include "shell/SettingsSaveError.h"
#include "shell/UnitBoxes.h"
#include "shell/WorkingContext.h"

using namespace ui;

namespace {

constexpr const char* kPartyExciseWindow = "frmPrtyWEx";

// Any value other than vbChecked counts as not ticked.
bool Ticked(const CheckBox& box) { return box.Value() == vbChecked; }
void Tick(CheckBox& box, bool on) { box.SetValue(on ? vbChecked : vbUnchecked); }

// What Show does with a control for a document: show it, hide it, or leave it.
enum class Vis { Shown, Hidden, Kept };

// Kept returns before touching anything, so the controls stay as the document shown earlier left
// them.
void Apply(Vis v, std::initializer_list<Control*> controls) {
    if (v == Vis::Kept) return;
    for (Control* c : controls) c->SetVisible(v == Vis::Shown);
}

}  // namespace

frmWIPDocSet::frmWIPDocSet() : Form("frmWIPDocSet") {
    SetCaption("Document Settings");
    SetMDIChild(true);
    Move(1000, 500, 10230, 6585);
    SetKeyPreview(true);
    // A list without free typing: the choice is then an entry with a document id, or none.
    cboDocument.SetStyle(vbComboDropdownList);
    for (const char* caption : {"&Columns Setting", "&Header / Footer fields", "Tax"}) SSTab1.AddTab(caption);
    txtColHead.SetMaxLength(opt::docset::AddedCaptionRead);
    txtJob1.SetMaxLength(10);
    txtJob2.SetMaxLength(10);

    using namespace layout;
    SetLayout(Column(
        {Row({Field(lblDocument, cboDocument), Item(cmdShow)}),
         Tabbed(
             SSTab1,
             {Row({Column({Item(chkRateAmt), Field(lblLinkSteps, txtLinkSteps),
                           Framed(fraPendQty, {Item(optQtyFirst), Item(optQtySecond)}), Item(chkTaxConf),
                           Item(chkNoConsignee),
                           Framed(fraBOM, {Item(optBOMRequired), Item(optBOMNone), Item(optBOMReturn)})}),
                   Framed(fraAddCol, {Item(chkAddCol), Field(lblColHead, txtColHead), Item(optFormulaQty),
                                      Item(optFormulaQtyRate), Item(optFormulaAmount), Item(chkAddExcise),
                                      Item(chkAddTax)})}),
              Column({Item(chkNoDocNo), Item(chkTransport), Item(chkVehicle), Item(chkLR), Item(chkOrder),
                      Row({Item(chkJob), Item(txtJob1), Item(txtJob2)}), Item(chkDestination), Item(chkGRN)}),
              Column({Field(lblDecimals, txtDecimals),
                      Framed(fraTaxPos, {Item(optTaxFooter), Item(optTaxProducts)}),
                      Framed(fraExcise, {Item(chkExManual), Item(chkExCompulsory), Item(chkExRequired),
                                         Item(chkExRound), Field(lblExempt, txtExempt),
                                         Row({Item(chkExMRP), Item(txtMRPPer)}), Item(cmdPrtyWEx)})})}),
         Buttons({Item(cmdSave), Item(cmdClose)})}));

    cboDocument.GotFocus = [this] { cboDocument.SetDroppedDown(true); };
    chkAddCol.Click = [this] { chkAddCol_Click(); };
    chkExMRP.Click = [this] { chkExMRP_Click(); };
    cmdPrtyWEx.Click = [this] { cmdPrtyWEx_Click(); };
    cmdShow.Click = [this] { cmdShow_Click(); };
    cmdSave.Click = [this] { cmdSave_Click(); };
    cmdClose.Click = [this] { Unload(); };
}

void frmWIPDocSet::Form_KeyPress(int& KeyAscii) { EnterAsTab(ActiveControl(), KeyAscii); }

void frmWIPDocSet::Form_KeyDown(int& KeyCode, int) { EnterAsTabDate(ActiveControl(), KeyCode); }

void frmWIPDocSet::Form_Load() {
    // The party-wise excise definition belongs to a later part of the program.
    cmdPrtyWEx.SetVisible(IsFormRegistered(kPartyExciseWindow));
    cboDocument.Clear();
    for (const auto& d : SettingsDocuments()) AddComboItem(cboDocument, d.name, d.docId);
    // Nothing is chosen at the start, so ChosenDocument gives 0 until the user picks an entry.
    cboDocument.SetListIndex(-1);
}

// The list position is not the document id; the id travels as the item data of the entry. 0 stands
// for no choice, so it must not be used as a real document id.
int frmWIPDocSet::ChosenDocument() const {
    return cboDocument.ListIndex() < 0 ? 0 : static_cast<int>(cboDocument.ItemData(cboDocument.ListIndex()));
}

void frmWIPDocSet::ShowControlsOf(int docId) {
    // The link-step row starts as hidden and the other groups as kept, so a case names just what
    // it changes. Kinds under default hide the link steps and leave the rest as it was. For
    // example, a purchase voucher shown after a sales invoice hides the added column, while the
    // tax position frame stays visible because that case does not set it.
    Vis links = Vis::Hidden, rateAmt = Vis::Kept, pending = Vis::Kept, manual = Vis::Kept,
        compulsory = Vis::Kept, required = Vis::Kept, added = Vis::Kept, sales = Vis::Kept, grn = Vis::Kept,
        fields = Vis::Kept, taxPos = Vis::Kept;
    switch (docId) {
        case kPurchaseOrderDoc:
            rateAmt = pending = compulsory = required = Vis::Hidden;
            manual = Vis::Shown;
            break;
        case kGrnProcessReturnDoc:
        case kGdnForProcessDoc:
            pending = Vis::Shown;
            manual = compulsory = required = added = Vis::Hidden;
            break;
        case kSalesInvoiceDoc:
        case kSalesBillDoc:
            links = required = added = sales = fields = taxPos = Vis::Shown;
            rateAmt = pending = manual = compulsory = grn = Vis::Hidden;
            break;
        case kPurchaseVoucherDoc:
            links = compulsory = required = grn = fields = Vis::Shown;
            rateAmt = pending = manual = added = Vis::Hidden;
            break;
        default:
            // No link-step row belongs to these documents.
            break;
    }
    Apply(links, {&lblLinkSteps, &txtLinkSteps});
    Apply(rateAmt, {&chkRateAmt});
    Apply(pending, {&fraPendQty});
    Apply(manual, {&chkExManual});
    Apply(compulsory, {&chkExCompulsory});
    Apply(required, {&chkExRequired});
    Apply(added, {&fraAddCol});
    Apply(sales, {&chkTaxConf, &chkNoConsignee});
    Apply(grn, {&chkGRN});
    Apply(fields, {&chkLR, &chkOrder, &chkJob, &chkDestination, &chkVehicle, &chkTransport});
    Apply(taxPos, {&fraTaxPos});
}

// Reads hidden controls as well as visible ones, so an option that the chosen document does not
// show still carries its last value. cmdShow_Click uses the result as a starting point and
// cmdSave_Click as what is stored.
DocSettings frmWIPDocSet::Settings() {
    DocSettings s;
    s.rateAmountColumns = Ticked(chkRateAmt);
    s.bom = ChosenOption(bomGroup());
    s.pendingQty = ChosenOption(pendingGroup());
    s.exciseManual = Ticked(chkExManual);
    s.exciseCompulsory = Ticked(chkExCompulsory);
    s.exciseRequired = Ticked(chkExRequired);
    s.grnNoDate = Ticked(chkGRN);
    s.lrNoDate = Ticked(chkLR);
    s.orderNoDate = Ticked(chkOrder);
    s.jobColour = Ticked(chkJob);
    s.destination = Ticked(chkDestination);
    s.vehicle = Ticked(chkVehicle);
    s.transport = Ticked(chkTransport);
    s.taxConfirmation = Ticked(chkTaxConf);
    s.noConsignee = Ticked(chkNoConsignee);
    s.addedColumn = Ticked(chkAddCol);
    // The formula goes by number: 1 for percentage of quantity, 2 for percentage of quantity times
    // rate, 3 for quantity times rate, and 0 when no button is chosen. ShowSettings turns the same
    // numbers back into buttons, and 0 clears all three.
    s.addedFormula = optFormulaQty.Value()       ? 1
                     : optFormulaQtyRate.Value() ? 2
                     : optFormulaAmount.Value()  ? 3
                                                 : 0;
    s.addedCaption = txtColHead.Text();
    s.exciseRounded = Ticked(chkExRound);
    s.taxDecimals = txtDecimals.Text();
    s.noDocumentNumber = Ticked(chkNoDocNo);
    s.addedInExcise = Ticked(chkAddExcise);
    s.addedInTax = Ticked(chkAddTax);
    s.exciseOnMrp = Ticked(chkExMRP);
    s.mrpPercent = txtMRPPer.Text();
    s.jobText1 = txtJob1.Text();
    s.jobText2 = txtJob2.Text();
    s.linkSteps = txtLinkSteps.Text();
    return s;
}

void frmWIPDocSet::ShowSettings(const DocSettings& s) {
    Tick(chkRateAmt, s.rateAmountColumns);
    ChooseOption(bomGroup(), s.bom);
    ChooseOption(pendingGroup(), s.pendingQty);
    Tick(chkExManual, s.exciseManual);
    Tick(chkExCompulsory, s.exciseCompulsory);
    Tick(chkExRequired, s.exciseRequired);
    Tick(chkGRN, s.grnNoDate);
    Tick(chkLR, s.lrNoDate);
    Tick(chkOrder, s.orderNoDate);
    Tick(chkJob, s.jobColour);
    Tick(chkDestination, s.destination);
    Tick(chkVehicle, s.vehicle);
    Tick(chkTransport, s.transport);
    Tick(chkTaxConf, s.taxConfirmation);
    Tick(chkNoConsignee, s.noConsignee);
    Tick(chkAddCol, s.addedColumn);
    // Called directly, so the enabled state is right even if the box was already at this value and
    // no click follows.
    EnableAddedColumn(s.addedColumn);
    optFormulaQty.SetValue(s.addedFormula == 1);
    optFormulaQtyRate.SetValue(s.addedFormula == 2);
    optFormulaAmount.SetValue(s.addedFormula == 3);
    txtColHead.SetText(s.addedCaption);
    Tick(chkExRound, s.exciseRounded);
    txtDecimals.SetText(s.taxDecimals);
    Tick(chkNoDocNo, s.noDocumentNumber);
    Tick(chkAddExcise, s.addedInExcise);
    Tick(chkAddTax, s.addedInTax);
    // The tick goes before the percentage: chkExMRP_Click empties the percentage when the box is
    // not ticked, so the stored text must be written after that can happen.
    Tick(chkExMRP, s.exciseOnMrp);
    txtMRPPer.SetText(s.mrpPercent);
    txtJob1.SetText(s.jobText1);
    txtJob2.SetText(s.jobText2);
    txtLinkSteps.SetText(s.linkSteps);
}

void frmWIPDocSet::EnableAddedColumn(bool on) {
    lblColHead.SetEnabled(on);
    txtColHead.SetEnabled(on);
    optFormulaQty.SetEnabled(on);
}

void frmWIPDocSet::chkAddCol_Click() { EnableAddedColumn(Ticked(chkAddCol)); }

void frmWIPDocSet::chkExMRP_Click() {
    if (!Ticked(chkExMRP)) txtMRPPer.SetText({});
}

void frmWIPDocSet::cmdPrtyWEx_Click() {
    Form& f = GetForm(kPartyExciseWindow);
    // The MDI child setting is made while the window is not yet loaded; one that is already loaded
    // is just shown.
    if (!f.Loaded()) f.SetMDIChild(true);
    f.Show();
}

void frmWIPDocSet::cmdShow_Click() {
    const int docId = ChosenDocument();
    if (docId == 0) return;
    ShowControlsOf(docId);
    // Filled from the controls first, so a field that loading leaves alone keeps what the window
    // shows. On an error nothing is copied back and the controls keep their values, though their
    // visibility has already changed.
    DocSettings s = Settings();
    try {
        LoadDocSettings(Ctx().cnSet, Ctx().intNewId, docId, s);
    } catch (const db::Error& e) {
        ShowLibraryInfoBox("(DocSet/Show) ", e);
        return;
    }
    ShowSettings(s);
}

void frmWIPDocSet::cmdSave_Click() {
    const int docId = ChosenDocument();
    if (docId == 0) return;
    const auto& c = Ctx();
    try {
        // The visibility of the link-step box tells the save whether link steps belong to the
        // document; ShowControlsOf sets it. The values go to the document chosen at this moment.
        SaveDocSettings(Ctx().cnSet, c.intNewId, c.intLocId, docId, Settings(), txtLinkSteps.Visible());
    } catch (const std::exception& e) {
        ShowSettingsSaveError(e, "Save Error");
        return;
    }
    MsgBox("Saved settings", vbInformation, "Informative message");
}

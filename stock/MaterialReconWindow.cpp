/*
 * Lets the user choose mode, party or product groups, and period, then builds the material
 * reconciliation and opens its report. Form_Load fills the lists and sets the defaults, and
 * ModeChanged fits the controls to the mode. cmdOk_Click turns the choices into an MRCriteria,
 * runs the matching build and, if it found lines, shows the layout for that run. The group lists
 * keep their ids as item data, with 0 for "All", the value the build takes as no choice.
 */
#include "stock/MaterialReconWindow.h"

#include <exception>
#include <string>
#include <vector>

#include "masters/Lookups.h"
#include "platform/base/Text.h"
#include "platform/ui/Dialogs.h"
#include "shell/LibFun01.h"
#include "shell/LibProc01.h"
#include "shell/ReportWindow.h"
#include "shell/WorkingContext.h"
#include "shell/YearNotices.h"
#include "stock/ProductTree.h"

using namespace ui;

namespace {

// The account kinds offered in the party list.
const std::vector<std::string> kReconPartyKinds = {"ASST", "LIAB", "EMPY", "PRTY"};

// Puts the "All" entry first with key 0 and selects it, so a main group list always has a choice
// once filled.
void FillMainGroups(ComboBox& list, const std::vector<stock::MainGroup>& mains) {
    list.Clear();
    list.AddItem("All main groups");
    list.SetItemData(list.NewIndex(), 0);
    for (const auto& m : mains) {
        list.AddItem(m.name);
        list.SetItemData(list.NewIndex(), static_cast<long>(m.id));
    }
    list.SetListIndex(0);
}

}  // namespace

rptMR::rptMR() : CriteriaWindow("rptMR", stock::MRWorkRun(), "(Material reconciliation) ") {
    SetCaption("Material Reconciliation");
    SetKeyPreview(true);
    SetMDIChild(true);
    SetLayout(layout::Column(
        {layout::Framed(fraParty, {layout::Row({layout::Item(optInHouse), layout::Item(optParty),
                                                layout::Fill(CboParty)})}),
         layout::Framed(fraType, {layout::Row({layout::Item(optDet), layout::Item(OptSum)})}),
         layout::Framed(fraOutGrp, {layout::Row({layout::Field(lblMnGrp, cmbMnGrp),
                                                 layout::Field(lblSubGrp, cmbSubGrp)})}),
         layout::Framed(fraInGrp, {layout::Row({layout::Field(lblMnGrpIn, cmbMnGrpIn),
                                                layout::Field(lblSubGrpIn, cmbSubGrpIn)})}),
         layout::Row({layout::Field(lblFrom, DTPFrDt), layout::Field(lblTo, DTPToDt)}), layout::Fill(Pg),
         layout::Buttons({layout::Item(cmdOk), layout::Item(cmdClose)})}));
    optInHouse.Click = [this] { ModeChanged(); };
    optParty.Click = [this] { ModeChanged(); };
    // Opens each list as soon as it gets the focus.
    for (ComboBox* list : {&CboParty, &cmbMnGrp, &cmbSubGrp, &cmbMnGrpIn, &cmbSubGrpIn})
        list->GotFocus = [list] { list->SetDroppedDown(true); };
    // Refills the sub groups when the main group is validated, so that no sub group of an earlier
    // choice stays in the list.
    cmbMnGrp.Validate = [this](bool&) { FillSubGroups(cmbMnGrp, cmbSubGrp); };
    cmbMnGrpIn.Validate = [this](bool&) { FillSubGroups(cmbMnGrpIn, cmbSubGrpIn); };
    OkAndClose(*this, cmdOk, cmdClose, [this] { cmdOk_Click(); });
}

// The main lists are filled before the sub lists, because FillSubGroups reads the selected main
// group.
void rptMR::Form_Load() {
    const auto& c = Ctx();
    CboParty.Clear();
    for (const auto& [name, id] :
         masters::AccountNames(c.cnMst, c.intNewId, masters::Only(kReconPartyKinds))) {
        CboParty.AddItem(name);
        CboParty.SetItemData(CboParty.NewIndex(), id);
    }
    // An empty list has no first entry to select.
    if (CboParty.ListCount() > 0) CboParty.SetListIndex(0);
    const auto mains = stock::ProductGroupTree(c.cnMst, c.intNewId);
    FillMainGroups(cmbMnGrp, mains);
    FillMainGroups(cmbMnGrpIn, mains);
    FillSubGroups(cmbMnGrp, cmbSubGrp);
    FillSubGroups(cmbMnGrpIn, cmbSubGrpIn);
    OptSum.SetValue(true);
    optParty.SetValue(true);
    // Called outright, so the controls match the mode set just above whether or not setting a
    // value raises Click.
    ModeChanged();
    Pg.SetVisible(false);
    DTPFrDt.SetValue(c.dtYrFr);
    // Today, fitted to the working year, so the period starts out inside it.
    DTPToDt.SetValue(FitDateToYear(c.dtYrFr, c.dtYrTo, kv::Date::Today()));
}

void rptMR::ModeChanged() {
    const bool inHouse = optInHouse.Value();
    CboParty.SetEnabled(!inHouse);
    fraOutGrp.SetVisible(inHouse);
}

// "All sub groups", then the chosen main group's sub groups; for "All main
// groups" that entry alone, with none chosen.
void rptMR::FillSubGroups(const ComboBox& main, ComboBox& sub) {
    sub.Clear();
    sub.AddItem("All sub groups");
    sub.SetItemData(sub.NewIndex(), 0);
    // Entry 0 stays unselected when this returns early; ChosenKey reads no selection as 0 too, so
    // the meaning is the same.
    const std::int64_t mainId = ChosenKey(main);
    if (mainId == 0) return;
    // Reads the group tree afresh on each call; the window keeps no copy.
    for (const auto& m : stock::ProductGroupTree(Ctx().cnMst, Ctx().intNewId)) {
        if (m.id != mainId) continue;
        for (const auto& s : m.subs) {
            sub.AddItem(s.name);
            sub.SetItemData(sub.NewIndex(), static_cast<long>(s.id));
        }
    }
    sub.SetListIndex(0);
}

// The id behind the selected entry. With nothing selected the index is negative and must not reach
// ItemData, so 0 is given, the same as "All".
std::int64_t rptMR::ChosenKey(const ComboBox& list) {
    const int i = list.ListIndex();
    return i < 0 ? 0 : list.ItemData(i);
}

void rptMR::cmdOk_Click() {
    const bool inHouse = optInHouse.Value();
    // The party is the list's entry the box shows, typed or chosen.
    const std::string typed = kv::ToUpper(kv::Trim(CboParty.Text()));
    int party = -1;
    // Compares without case or outer blanks, so "ab " finds "AB". The first match wins, and an
    // empty box matches nothing.
    for (int i = 0; i < CboParty.ListCount() && party < 0 && !typed.empty(); ++i)
        if (kv::ToUpper(kv::Trim(CboParty.List(i))) == typed) party = i;
    // Only party mode needs a party; in house the search result is ignored.
    if (!inHouse && party < 0) {
        MsgBox("Please select the party name", vbInformation, "Help message");
        CboParty.SetFocus();
        return;
    }
    stock::MRCriteria c{.from = DTPFrDt.Value().DateOnly(), .to = DTPToDt.Value().DateOnly()};
    // Fills only the fields of the chosen mode; the others keep 0 or empty.
    if (inHouse) {
        c.outMainId = ChosenKey(cmbMnGrp);
        c.outSubId = ChosenKey(cmbSubGrp);
        c.inMainId = ChosenKey(cmbMnGrpIn);
        c.inSubId = ChosenKey(cmbSubGrpIn);
    } else {
        // Takes id and name from the matched entry rather than the typed text, so the heading and
        // notices show the name as listed.
        c.partyId = CboParty.ItemData(party);
        c.partyName = CboParty.List(party);
    }
    const bool detail = optDet.Value();
    Pg.SetVisible(true);
    const auto notify = [](const document::Refusal& n) { ui::MsgBox(n.text, n.icon, n.title); };
    const auto progress = [this](long value, long max) {
        // A max of 0 or less is replaced by 1.
        Pg.SetMax(static_cast<double>(max > 0 ? max : 1));
        Pg.SetValue(static_cast<double>(value));
    };
    // Errors from the build and from opening the report end in the same handler, which is given
    // the run along with the error.
    try {
        const bool found = inHouse ? stock::BuildMRInHouse(c, run_, notify, progress)
                                   : stock::BuildMRParty(c, run_, notify, progress);
        // When false, the build has already told the user why, so nothing more is shown.
        if (found) {
            cr.Destination = report::Destination::Window;
            RunReport(cr, Caption(), stock::MRLayout(inHouse, detail),
                      stock::MRSettings(inHouse, c, run_.Id()));
        }
    } catch (const std::exception& e) {
        DropFailedRun(run_, e);
    }
    // Placed after the catch so that it runs on success, on no result and after a handled error
    // alike.
    Pg.SetVisible(false);
    Pg.SetMax(1);
}

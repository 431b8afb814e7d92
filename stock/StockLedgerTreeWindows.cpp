/*
 * Lets the user pick products or sub groups from a tree, builds a stock ledger run from them, and
 * shows it in a list or a report. A shared base window fills the tree, collects the ticked keys
 * and runs the build under a progress bar, while each derived window supplies its own build call
 * and a code for the output. The list finds its opener through a code left in the shared context
 * and reads the opener's run, so the code must be set first and the opener must stay loaded. The
 * party window can also pass its choice to a reconciliation list without building a run.
 */
#include "stock/StockLedgerTreeWindows.h"

#include <exception>

#include "masters/CriteriaWindow.h"
#include "masters/Lookups.h"
#include "platform/base/Text.h"
#include "shell/LibFun01.h"
#include "shell/LibProc01.h"
#include "shell/QAUtil01.h"
#include "shell/UnitBoxes.h"
#include "shell/WorkingContext.h"
#include "shell/YearNotices.h"
#include "shell/mdlDate.h"
#include "stock/ProductTree.h"
#include "stock/StockLedgerWindows.h"
#include "stock/StockSelectionWindow.h"

using namespace ui;

namespace {

// The codes must be above 0, because RunLedger opens the list only for a positive value and uses 0
// and -1 for its two report cases.
constexpr int kLdgOwnerTree = 1, kLdgOwnerTreePrd = 2, kLdgOwnerTreeSel = 3;

// The window whose run the list shows, by the code its opener set.
const StkLdgOwner* LedgerOwner() {
    // The context is shared by all windows, so this holds only if the opener set the code just
    // before showing the list.
    const int code = Ctx().intCurDocId;
    const char* name = code == kLdgOwnerTree      ? "RptStkLdgrTree"
                       : code == kLdgOwnerTreePrd ? "RptStkLdgrTreePrd"
                       : code == kLdgOwnerTreeSel ? "RptStkLdgTreeSel"
                                                  : nullptr;
    if (!name) return nullptr;
    // Only a loaded form can be found. A form with the right name that does not offer StkLdgOwner
    // also gives null.
    for (Form* f : LoadedForms())
        if (f->Name() == name) return dynamic_cast<const StkLdgOwner*>(f);
    return nullptr;
}

// Copies the node's state to its children and from each child onward, so the whole branch ends up
// alike. A node without children ends the recursion.
void TickBelow(Node& node) {
    for (Node* child : node.ChildNodes()) {
        child->SetChecked(node.Checked());
        TickBelow(*child);
    }
}

}  // namespace

// ---- what the tree windows share ----

LedgerTreeWindow::LedgerTreeWindow(std::string name, bool withProducts)
    : Form(std::move(name)), withProducts_(withProducts) {
    SetCaption("Stock Ledger Report");
    SetKeyPreview(true);
    SetMDIChild(true);
    Move(1100, 100, 10125, 6825);
    TvwPrd.SetCheckboxes(true);
    TvwPrd.NodeCheck = [this](Node& n) { NodeTicked(n); };
    chSel.Click = [this] { chSel_Click(); };
    KeepInYear(dtpStartDate);
    KeepInYear(dtpEndDate);
    // Leaving the party box can be refused by its validation; without this, an unknown name would
    // keep the user from cancelling.
    cmdCancel.SetCausesValidation(false);
    cmdCancel.Click = [this] { Unload(); };
}

void LedgerTreeWindow::Form_Load() {
    const auto& c = Ctx();
    PrgBar1.SetVisible(false);
    TvwPrd.Nodes.Clear();
    // Without products the map stays empty, so the loop below stops at the sub groups and the
    // product read is saved.
    const auto products = withProducts_ ? stock::ProductsBySubGroup(c.cnMst, c.intNewId)
                                        : std::map<std::int64_t, std::vector<stock::SubGroup>>{};
    for (const auto& m : stock::ProductGroupTree(c.cnMst, c.intNewId)) {
        // The first letter of a key tells the level: M, S or P. It keeps ids from different tables
        // apart, as in S12 and P12, and both NodeTicked and Ticked depend on it.
        Node& main = TvwPrd.Nodes.Add("M" + std::to_string(m.id), m.name);
        for (const auto& s : m.subs) {
            Node& sub = TvwPrd.Nodes.Add(main, tvwChild, "S" + std::to_string(s.id), s.name);
            if (const auto it = products.find(s.id); it != products.end())
                for (const auto& p : it->second)
                    TvwPrd.Nodes.Add(sub, tvwChild, "P" + std::to_string(p.id), p.name);
        }
    }
    dtpStartDate.SetValue(c.dtYrFr);
    dtpEndDate.SetValue(DefEndDate(kv::Date::Today()));
    output.Reset();
    // RunLedger turns Ok off once a run has been shown; loading the window again turns it back on.
    cmdOk.SetEnabled(true);
}

// The run's rows live only as long as the window. An error while deleting them is shown and goes
// no further, so the window can still close.
void LedgerTreeWindow::Form_Unload(int&) {
    try {
        run_.Delete(Ctx().cnWork);
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(Stock ledger) ", e);
    }
}

void LedgerTreeWindow::Form_KeyPress(int& KeyAscii) { EnterAsTab(ActiveControl(), KeyAscii); }

void LedgerTreeWindow::Form_KeyDown(int& KeyCode, int) { EnterAsTabDate(ActiveControl(), KeyCode); }

void LedgerTreeWindow::NodeTicked(Node& node) {
    // With products in the tree a tick reaches every level below. Without them only a main group
    // has anything to pass on.
    if (withProducts_) return TickBelow(node);
    // A main group gives its sub groups its state; a sub group changes alone.
    if (node.Key().starts_with("M"))
        for (Node* child : node.ChildNodes()) child->SetChecked(node.Checked());
}

void LedgerTreeWindow::chSel_Click() {
    const bool on = chSel.Value() == vbChecked;
    // Nodes are counted from 1. Each is set directly, whatever state its parent has.
    for (int i = 1; i <= TvwPrd.Nodes.Count(); ++i) TvwPrd.Nodes(i).SetChecked(on);
}

// Returns the ids of ticked nodes of one level in node order, which the product builds keep. With
// kind P, a ticked node P45 gives 45, while a ticked S12 is passed over. A ticked main group thus
// counts only through the ticked nodes below it.
std::vector<std::int64_t> LedgerTreeWindow::Ticked(char kind) const {
    std::vector<std::int64_t> ids;
    for (int i = 1; i <= TvwPrd.Nodes.Count(); ++i) {
        const Node& n = TvwPrd.Nodes(i);
        if (n.Checked() && !n.Key().empty() && n.Key()[0] == kind)
            ids.push_back(static_cast<std::int64_t>(kv::Val(n.Key().substr(1))));
    }
    return ids;
}

// Shows the bar itself, so the reconciliation list can report progress without any preparation.
// The limits are set before the value, so that the value is placed within the new range.
void LedgerTreeWindow::Bar(long value, long max) {
    PrgBar1.SetVisible(true);
    PrgBar1.SetMin(0);
    PrgBar1.SetMax(static_cast<double>(max));
    PrgBar1.SetValue(static_cast<double>(value));
}

// A listOwner above 0 opens the list under that code. 0 goes to the report and allows the printer.
// -1 also goes to the report, but for a window whose second option means preview.
void LedgerTreeWindow::RunLedger(const std::function<void(const stock::RunProgress&)>& build, int listOwner) {
    PrgBar1.SetVisible(true);
    const auto progress = [this](long value, long max) { Bar(value, max); };
    try {
        // Must come first: both the list and the report settings use the run that this call makes.
        build(progress);
        if (listOwner > 0) {
            PrgBar1.SetVisible(false);
            // Set before Show, because the list looks for its owner while it loads.
            Ctx().intCurDocId = static_cast<std::int16_t>(listOwner);
            cmdOk.SetEnabled(false);
            // Modal, so this window and its run stay in place while the list is open.
            Get<Form>("LVWStkLdg").Show(vbModal);
            return;
        }
        // The file option is tested first; the printer matters only when it is off.
        if (output.optFile.Value()) {
            cr.Destination = report::Destination::File;
            cr.PrintFileType = report::kFileTypeWord;
            cr.PrintFileName = stock::kStkLdgrFile;
        } else {
            // Where "Screen" opens the list, the second option is the preview.
            const bool printer = output.optPrinter.Value() && listOwner == 0;
            cr.Destination = printer ? report::Destination::Printer : report::Destination::Window;
        }
        RunReport(cr, Caption(), stock::kStkLdgrTreeLayout,
                  stock::StkLdgrTreeSettings(StkLdgFrom(), StkLdgTo(), run_.Id()),
                  ReportSetUp{.previewButtons = listOwner == 0});
        // Comes after the report, so a report that fails goes to the handler below with Ok still
        // enabled.
        cmdOk.SetEnabled(false);
    } catch (const std::exception& e) {
        // A build that failed rolled back; Ok stays for another try.
        DropFailedRun(run_, e);
    }
    // Reached after a report and after a failure alike; the list branch has already hidden the bar
    // before returning.
    PrgBar1.SetVisible(false);
}

// ---- by sub group ----

void LedgerTreeWindow::SetTreeLayout(std::function<void()> ok) {
    SetLayout(layout::Column(
        {layout::Row({layout::Fill(TvwPrd),
                      layout::Column({layout::Item(chSel), layout::Field(lblStart, dtpStartDate),
                                      layout::Field(lblEnd, dtpEndDate), output.Layout()})}),
         layout::Fill(PrgBar1), layout::Buttons({layout::Item(cmdOk), layout::Item(cmdCancel)})}));
    // The handler is passed in because each window that uses this layout has its own build call.
    cmdOk.Click = std::move(ok);
}

// Asks for a tree without products, so the ledger is chosen by sub group alone.
RptStkLdgrTree::RptStkLdgrTree() : LedgerTreeWindow("RptStkLdgrTree", false) {
    SetTreeLayout([this] { cmdOk_Click(); });
}

void RptStkLdgrTree::cmdOk_Click() {
    if (!LedgerDatesOk(dtpStartDate, dtpEndDate)) return;
    // The ticks are read only when RunLedger calls this function, inside its error handling. The
    // captures by reference hold because the call is over before RunLedger returns. The 0 selects
    // the plain report with the printer allowed.
    RunLedger(
        [&](const stock::RunProgress& progress) {
            stock::BuildStkLdgrGrp(StkLdgFrom(), StkLdgTo(), Ticked('S'), run_, progress);
        },
        0);
}

// ---- by product ----

RptStkLdgrTreePrd::RptStkLdgrTreePrd() : LedgerTreeWindow("RptStkLdgrTreePrd", true) {
    // The shared output options get new meanings here: the first opens the list and the second
    // previews the report. The owner code passed by cmdOk_Click has to match this.
    output.optScreen.SetCaption("Screen");
    output.optPrinter.SetCaption("Print Preview");
    output.optFile.SetCaption("File");
    SetTreeLayout([this] { cmdOk_Click(); });
}

void RptStkLdgrTreePrd::cmdOk_Click() {
    if (!LedgerDatesOk(dtpStartDate, dtpEndDate)) return;
    // When the list is not wanted, -1 is passed and not 0, so the second option leads to the
    // preview and not to the printer.
    RunLedger(
        [&](const stock::RunProgress& progress) {
            stock::BuildStkLdgrPrd(StkLdgFrom(), StkLdgTo(), Ticked('P'), run_, progress);
        },
        output.optScreen.Value() ? kLdgOwnerTreePrd : -1);
}

// ---- with a party ----

RptStkLdgTreeSel::RptStkLdgTreeSel() : LedgerTreeWindow("RptStkLdgTreeSel", true) {
    output.optScreen.SetCaption("Screen");
    output.optPrinter.SetCaption("Print Preview");
    output.optFile.SetCaption("File");
    // Putting both options in one frame makes them switch between themselves, apart from the
    // output options.
    optDet.SetContainer(&fraOption);
    otpSummery.SetContainer(&fraOption);
    SetLayout(layout::Column(
        {layout::Row(
             {layout::Fill(TvwPrd),
              layout::Column({layout::Item(chSel), layout::Field(lblParty, CmbParty),
                              layout::Framed(fraOption, {layout::Item(optDet), layout::Item(otpSummery)}),
                              layout::Item(CmdAdv), layout::Field(lblStart, dtpStartDate),
                              layout::Field(lblEnd, dtpEndDate), output.Layout()})}),
         layout::Fill(PrgBar1), layout::Buttons({layout::Item(cmdOk), layout::Item(cmdCancel)})}));
    CmbParty.GotFocus = [this] { CmbParty.SetDroppedDown(true); };
    CmbParty.Validate = [this](bool& Cancel) { CmbParty_Validate(Cancel); };
    CmdAdv.Click = [this] { CmdAdv_Click(); };
    cmdOk.Click = [this] { cmdOk_Click(); };
}

// Lets an opener set intDecide by name; other names are refused with false. It has to be set
// before the form loads, since Form_Load decides from it which controls to show.
bool RptStkLdgTreeSel::SetMember(std::string_view name, long value) {
    if (name != "intDecide") return false;
    intDecide = static_cast<int>(value);
    return true;
}

void RptStkLdgTreeSel::Form_Load() {
    LedgerTreeWindow::Form_Load();
    // Forgets the searched list and the tree choice of an earlier use, so the first Ok works from
    // what is picked now.
    strPrdList.clear();
    blnTreeSel = false;
    optDet.SetValue(true);
    CmdAdv.SetEnabled(true);
    // Values 1 and 2 lead to the reconciliation lists, which have no use for the output options,
    // so those are hidden. With other values the window builds a ledger.
    const bool reconciliation = intDecide == 1 || intDecide == 2;
    for (Control* c : std::initializer_list<Control*>{&output.fraOut, &output.optScreen, &output.optPrinter,
                                                      &output.optFile})
        c->SetVisible(!reconciliation);
    const auto& ctx = Ctx();
    CmbParty.Clear();
    // An error while filling is shown and the window still opens, with the names added up to then.
    try {
        for (const auto& [name, id] : masters::AccountNames(ctx.cnMst, ctx.intNewId, masters::kAnyKind)) {
            CmbParty.AddItem(name);
            // NewIndex refers to the item just added, so the id must be attached before the next
            // name goes in.
            CmbParty.SetItemData(CmbParty.NewIndex(), id);
        }
    } catch (const std::exception& e) {
        MsgBox("Populating 0 " + std::string(e.what()), vbInformation, "Information Message");
    }
    // The tag carries the chosen account's id as text: CmbParty_Validate writes it and Choice
    // reads it.
    CmbParty.SetTag("");
}

void RptStkLdgTreeSel::Form_KeyPress(int& KeyAscii) {
    // A name is looked up bound; the apostrophe goes as in the other party boxes.
    if (ActiveControl() == &CmbParty && KeyAscii == '\'') KeyAscii = 0;
    LedgerTreeWindow::Form_KeyPress(KeyAscii);
}

// The last way of choosing wins. Ticking a node drops the searched list and marks the tree as the
// source; unticking one changes neither.
void RptStkLdgTreeSel::NodeTicked(Node& node) {
    if (node.Checked()) {
        strPrdList.clear();
        blnTreeSel = true;
    }
    LedgerTreeWindow::NodeTicked(node);
}

void RptStkLdgTreeSel::CmbParty_Validate(bool& Cancel) {
    // A blank name is allowed and means that no party is chosen.
    if (kv::Trim(CmbParty.Text()).empty()) {
        CmbParty.SetTag("");
        return;
    }
    try {
        const auto& ctx = Ctx();
        const auto a =
            masters::FindAccountByName(ctx.cnMst, ctx.intNewId, CmbParty.Text(), masters::kAnyKind);
        // Written before the result is tested, so an unknown name leaves 0 and not the id of the
        // party chosen before.
        CmbParty.SetTag(std::to_string(a ? a->actId : 0));
        if (!a) {
            MsgBox("There is no party with this name.", vbInformation, "Validation Message");
            // Keeps the focus in the box until the name is found or cleared.
            Cancel = true;
        }
    } catch (const std::exception& e) {
        MsgBox("Validating 0 " + std::string(e.what()), vbInformation, "Information Message");
    }
}

void RptStkLdgTreeSel::CmdAdv_Click() {
    // When nothing is picked, the ticks and the earlier choice stay as they were.
    if (!PickProducts(strPrdList)) return;
    chSel.SetValue(vbUnchecked);
    for (int i = 1; i <= TvwPrd.Nodes.Count(); ++i) TvwPrd.Nodes(i).SetChecked(false);
    // Together with the cleared ticks this makes the searched list the source for the next ledger.
    blnTreeSel = false;
}

// Takes a copy of the window's present state. The progress callback and the node count are left
// out here and added by cmdOk_Click.
stock::ProcOutChoice RptStkLdgTreeSel::Choice() const {
    return {.partyId = static_cast<std::int64_t>(kv::Val(CmbParty.Tag())),
            .partyName = kv::Trim(CmbParty.Text()),
            .from = StkLdgFrom(),
            .to = StkLdgTo(),
            .products = Ticked('P'),
            .intDecide = intDecide,
            .detail = optDet.Value()};
}

void RptStkLdgTreeSel::cmdOk_Click() {
    const auto& ctx = Ctx();
    // Both dates are fitted to the working year before they are checked, so the check and the run
    // see the adjusted values.
    dtpEndDate.SetValue(FitDateToYear(ctx.dtYrFr, ctx.dtYrTo, dtpEndDate.Value()));
    dtpStartDate.SetValue(FitDateToYear(ctx.dtYrFr, ctx.dtYrTo, dtpStartDate.Value()));
    if (!LedgerDatesOk(dtpStartDate, dtpEndDate)) return;
    if (intDecide == 1 || intDecide == 2) {
        // Each run opens a list of its own, which keeps the choice it was given.
        const char* name = optDet.Value() ? "LvwStkMntNewDet" : "LvwStkMntNew";
        // If no such list is registered, Ok does nothing and the window stays as it is.
        if (!IsFormRegistered(name)) return;
        auto list = NewForm(name);
        stock::ProcOutChoice choice = Choice();
        choice.progress = [this](long value, long max) { Bar(value, max); };
        choice.nodes = TvwPrd.Nodes.Count();
        // The choice has to arrive before Show, because the list fills while it opens.
        if (auto* taker = dynamic_cast<ProcOutList*>(list.get())) taker->TakeChoice(choice);
        list->Show();
        // Show is not modal here, so control returns once the list is open and the bar is no
        // longer needed.
        PrgBar1.SetVisible(false);
        return;
    }
    // The list counts only if it has text and no node was ticked after the search. After a search
    // for 12,15 the list is used; ticking a node then empties it and the ticked products are
    // taken.
    const bool byList = !kv::Trim(strPrdList).empty() && !blnTreeSel;
    RunLedger(
        [&](const stock::RunProgress& progress) {
            if (byList)
                stock::BuildStkLdgrList(StkLdgFrom(), StkLdgTo(), strPrdList, run_, progress);
            else
                stock::BuildStkLdgrSel(StkLdgFrom(), StkLdgTo(), Ticked('P'), run_, progress);
        },
        output.optScreen.Value() ? kLdgOwnerTreeSel : -1);
}

// ---- the list ----

LVWStkLdg::LVWStkLdg() : StockRunList("LVWStkLdg", "Ledger") {
    SetKeyPreview(true);
    Move(10, 1000, 11880, 7200);
}

void LVWStkLdg::Form_Load() {
    ClearList();
    auto& cols = lvwLedger.ColumnHeaders;
    // The columns must stand in the order of the cells made by StkLdgrListLines, twelve in all.
    cols.Add("Date", 1100);
    cols.Add("Doc No", 1200);
    cols.Add("Type", 750);
    cols.Add("Particulars", 3000);
    for (const char* h : {"Rec Qty", "Rec Rate", "Isu Qty", "Isu Rate", "Bal Qty"})
        cols.Add(h, 1000, lvwColumnRight);
    // The last three columns have no width: they carry the keys of a row without showing them.
    cols.Add("TrnId", 0);
    cols.Add("DocId", 0);
    cols.Add("MdlId", 0);
    const StkLdgOwner* owner = LedgerOwner();
    // Without an owner there is no run to read, so the list stays empty under its column headings.
    if (!owner) return;
    lblHdng.SetCaption(stock::StkLdgrHeading(owner->StkLdgFrom(), owner->StkLdgTo()));
    for (const auto& line :
         stock::StkLdgrListLines(stock::StkLdgrTreeRows(Ctx().cnWork, owner->StkLdgRunId())))
        AddLine(line);
}

// The first cell becomes the item's own text and the rest its sub items, so a cell and its sub
// item share the same number.
void LVWStkLdg::AddLine(const stock::LedgerLine& line) {
    ListItem& item = lvwLedger.ListItems.Add(line.cells[0]);
    for (std::size_t k = 1; k < line.cells.size(); ++k) item.SetSubItems(static_cast<int>(k), line.cells[k]);
    using K = stock::LedgerLineKind;
    const auto style = [&](std::initializer_list<int> subItems, bool bold, long color) {
        for (const int k : subItems) {
            item.SetSubItemBold(k, bold);
            item.SetSubItemForeColor(k, color);
        }
    };
    // Colour tells the level: default for the main group, magenta for the sub group, blue for the
    // product. Headings style the caption in column 3; totals also style the received and issued
    // quantities in 4 and 6.
    switch (line.kind) {
        case K::MainHeading:
            style({3}, true, vbDefaultColor);
            break;
        case K::SubHeading:
            item.SetBold(true);
            item.SetForeColor(vbMagenta);
            style({3}, true, vbMagenta);
            break;
        case K::ProductHeading:
            style({3}, false, vbBlue);
            break;
        case K::ProductTotal:
            style({3, 4, 6}, false, vbBlue);
            break;
        case K::SubTotal:
            style({3, 4, 6}, true, vbMagenta);
            break;
        case K::MainTotal:
            style({3, 4, 6}, true, vbDefaultColor);
            break;
        // Ordinary and blank lines keep the list's own look.
        default:
            break;
    }
}

/*
 * Drives all the register windows from one class, whose Register value (a member and a rejection
 * flag) decides the layout, the filters and the checks. The constructor wires and lays out the
 * controls, and Form_Load fills the lists and sets the defaults. When a pick list is left,
 * List_Validate turns the typed name into a key in the list's Tag, which is empty when there is no
 * valid name. cmdOk_Click checks dates, choices and output in that order, gathers the Criteria and
 * hands them to Run. The classes at the end add only a name, a caption and a Register.
 */
#include "printing/registers/RegisterWindows.h"

#include "masters/Lookups.h"
#include "platform/base/Text.h"
#include "platform/db/Error.h"
#include "platform/report/ReportError.h"
#include "printing/registers/RegisterDates.h"
#include "shell/LibFun01.h"
#include "shell/LibProc01.h"
#include "shell/UnitBoxes.h"
#include "shell/WorkingContext.h"
#include "shell/YearNotices.h"
#include "shell/mdlDate.h"

using namespace ui;
using registers::Member;

namespace {

// These two have no "All or selected" pick list; the other members use CmbSelected, so much of the
// window branches on this.
bool DatesAndSummary(Member m) { return m == Member::DateWise || m == Member::Summary; }
// These two use both pick lists. CmbSelected holds the products and CmbSelPrty the parties in
// either case; only the order of the checks at Ok differs.
bool TwoFilters(Member m) { return m == Member::PartyProductWise || m == Member::ProductPartyWise; }

ReportOutput::Look OutputLook(Member m) {
    // Only the date-wise and summary registers write a file, and only a bare
    // name that is no file of the program.
    if (DatesAndSummary(m)) return {.fileBox = ReportOutput::FileBox::Under, .safeName = true};
    return {.fileBox = ReportOutput::FileBox::None, .caption = "Destination"};
}

// A failed step of Ok: the error's description, number and source.
void ShowRunFailure(const std::exception& e) {
    // Kept as it is for other exceptions; the two known error types replace it with a text that
    // also has their number and source.
    std::string text = e.what();
    if (const auto* r = dynamic_cast<const report::Error*>(&e))
        text = r->description() + " " + std::to_string(r->number()) + " " + r->source();
    else if (const auto* d = dynamic_cast<const db::Error*>(&e))
        text = d->description() + " " + std::to_string(d->number()) + " " + d->source();
    MsgBox(text, vbExclamation, "Informative message");
}

// An empty Tag reads as 0, so 0 means that no valid name has been chosen.
long TagKey(const ComboBox& list) { return static_cast<long>(kv::Val(list.Tag())); }

}  // namespace

// OutputLook gets the parameter reg and not the field reg_, so the result does not depend on the
// order in which the fields are initialised.
RegisterWindow::RegisterWindow(std::string name, std::string caption, registers::Register reg)
    : Form(std::move(name)), output(this, OutputLook(reg.member)), reg_(reg) {
    SetCaption(std::move(caption));
    SetMDIChild(true);
    SetKeyPreview(true);
    const Member m = reg.member;
    const bool pickList = !DatesAndSummary(m);
    cmdClose.SetCancel(true);
    output.optFile.SetVisible(!pickList);
    fraSel.SetCaption(m == Member::PartyWise ? "Parties" : "Products");
    for (DatePicker* d : {&DTPFrDt, &DTPToDt}) {
        d->SetFormat(dtpCustom);
        d->SetCustomFormat(pickList ? "dd/MM/yyyy" : "dd-MM-yyyy");
        // Leaving a date box passes the date through FitDateToYear and shows the result. Cancel is
        // not touched, so the focus is free to move on.
        d->Validate = [d](bool&) { d->SetValue(FitDateToYear(Ctx().dtYrFr, Ctx().dtYrTo, d->Value())); };
    }
    const bool two = TwoFilters(m);
    // "All" in the two-filter registers also forgets the name chosen.
    auto wire = [two, this](OptionButton& all, OptionButton& selected, ComboBox& list) {
        all.Click = [two, &list] {
            list.SetEnabled(false);
            if (!two) return;
            list.SetText("");
            list.SetTag("");
        };
        selected.Click = [&list] { list.SetEnabled(true); };
        list.GotFocus = [&list] { list.SetDroppedDown(true); };
        list.KeyPress = [](int& KeyAscii) {
            if (KeyAscii == '\'') KeyAscii = 0;
        };
        list.Validate = [this, &list](bool& Cancel) { List_Validate(list, Cancel); };
    };
    // Both pairs are wired in every register, also where the second stays hidden, so Form_Load can
    // set them without asking which register it is.
    wire(OptAll, OptSelected, CmbSelected);
    wire(OptAllPrty, OptSelPrty, CmbSelPrty);
    chkAct.Click = [this] { CmbAct.SetEnabled(chkAct.Value() == vbChecked); };
    CmbAct.GotFocus = [this] { CmbAct.SetDroppedDown(true); };
    cmdOk.Click = [this] { cmdOk_Click(); };
    cmdClose.Click = [this] { Unload(); };

    using namespace layout;
    const layout::Node dates = Row({Field(lblFrDt, DTPFrDt), Field(lblToDt, DTPToDt)});
    const layout::Node buttons = Buttons({Item(cmdOk), Item(cmdClose)});
    const layout::Node selFrame = Framed(fraSel, {Row({Item(OptAll), Item(OptSelected)}), Item(CmbSelected)});
    // The default case covers the registers with a single pick list. Rejection registers by date
    // or summary get only the dates and the output, without a party or customer filter.
    switch (m) {
        case Member::DateWise:
            if (reg.rejection)
                SetLayout(Column({dates, output.Layout(), buttons}));
            else
                SetLayout(Column({dates, Field(lblParty, cboParty), output.Layout(), buttons}));
            break;
        case Member::Summary:
            if (reg.rejection)
                SetLayout(Column({dates, output.Layout(), buttons}));
            else
                SetLayout(Column({dates, Framed(fraCust, {Item(chkAct), Item(CmbAct)}), Item(chkOrder),
                                  output.Layout(), buttons}));
            break;
        case Member::PartyProductWise:
        case Member::ProductPartyWise:
            SetLayout(Column({dates, selFrame,
                              Framed(fraPrty, {Row({Item(OptAllPrty), Item(OptSelPrty)}), Item(CmbSelPrty)}),
                              output.Layout(), buttons}));
            break;
        default:
            SetLayout(Column({dates, selFrame, output.Layout(), buttons}));
            break;
    }
    // What the member does not offer is not there for the user.
    const bool dateWise = m == Member::DateWise && !reg.rejection;
    const bool summary = m == Member::Summary && !reg.rejection;
    // The casts give the braced list one element type; with pointers to different control classes
    // the loop would not compile.
    for (Control* c : {static_cast<Control*>(&lblParty), static_cast<Control*>(&cboParty)})
        c->SetVisible(dateWise);
    for (Control* c : {static_cast<Control*>(&fraCust), static_cast<Control*>(&chkAct),
                       static_cast<Control*>(&CmbAct), static_cast<Control*>(&chkOrder)})
        c->SetVisible(summary);
    for (Control* c : {static_cast<Control*>(&fraSel), static_cast<Control*>(&OptAll),
                       static_cast<Control*>(&OptSelected), static_cast<Control*>(&CmbSelected)})
        c->SetVisible(pickList);
    for (Control* c : {static_cast<Control*>(&fraPrty), static_cast<Control*>(&OptAllPrty),
                       static_cast<Control*>(&OptSelPrty), static_cast<Control*>(&CmbSelPrty)})
        c->SetVisible(two);
}

void RegisterWindow::Form_Load() {
    auto& c = Ctx();
    SetIcon(c.strIconPath);
    // A kind set beforehand is kept. Otherwise the current document is taken once, so a later
    // change of intCurDocId does not alter what this window prints.
    if (kind_ == 0) kind_ = c.intCurDocId;
    const Member m = reg_.member;
    switch (m) {
        case Member::DateWise:
            Move(2500, 1500, 5340, reg_.rejection ? 3540 : 4260);
            break;
        case Member::Summary:
            Move(2500, 1500, 5400, reg_.rejection ? 3510 : 4845);
            break;
        case Member::ProductWise:
        case Member::ProductGroupWise:
            Move(2500, 1200, 6075, 4320);
            break;
        case Member::PartyWise:
            Move(2500, 1500, 6135, 4305);
            break;
        case Member::PartyProductWise:
            if (reg_.rejection)
                Move(2500, 1500, 5955, 4890);
            else
                Move(2500, 1500, 6135, 4305);
            break;
        case Member::ProductPartyWise:
            Move(2500, 1200, 5955, 4890);
            break;
    }
    output.Reset();
    OptAll.SetValue(true);
    OptAllPrty.SetValue(true);
    chkAct.SetValue(vbUnchecked);
    chkOrder.SetValue(vbUnchecked);
    // A key left in a Tag would count as a chosen name at Ok, so both start empty.
    CmbSelected.SetTag("");
    CmbSelPrty.SetTag("");
    // The first lookup that fails skips the rest of this block. The box is shown and the window
    // still gets its dates and enabled states below.
    try {
        // CmbSelected lists parties only in the party-wise register and products in the others
        // that have it. List_Validate makes the same distinction through ProductList.
        const bool productFirst = m != Member::PartyWise;
        if (!DatesAndSummary(m)) {
            CmbSelected.Clear();
            if (productFirst)
                for (const masters::ProductRef& p : masters::Products(c.cnMst, c.intNewId))
                    CmbSelected.AddItem(p.name);
            else
                AddComboItems(CmbSelected, masters::AccountNames(c.cnMst, c.intNewId,
                                                                 masters::Only(masters::kPartyKinds)));
        }
        if (TwoFilters(m)) {
            CmbSelPrty.Clear();
            AddComboItems(CmbSelPrty,
                          masters::AccountNames(c.cnMst, c.intNewId, masters::Only(masters::kPartyKinds)));
        }
        if (m == Member::DateWise && !reg_.rejection) {
            // Only these two kinds offer the party filter. This overrules the visibility set in
            // the constructor, and cmdOk_Click asks Visible before it reads the box.
            const bool production = kind_ == 179 || kind_ == 180;
            lblParty.SetVisible(production);
            cboParty.SetVisible(production);
            cboParty.Clear();
            if (production) {
                // The blank entry at index 0 stands for no party; cmdOk_Click takes a party only
                // from an index above 0.
                cboParty.AddItem("");
                cboParty.SetItemData(0, 0);
                AddComboItems(cboParty, masters::AccountNames(c.cnMst, c.intNewId, masters::kAnyKind));
            }
        }
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(Form Load) ", e);
    }
    // Has a try of its own, so a failure gets its own message and the list is still disabled
    // afterwards, in step with the unticked chkAct.
    if (m == Member::Summary && !reg_.rejection) {
        try {
            CmbAct.Clear();
            AddComboItems(CmbAct, masters::AccountNames(c.cnMst, c.intNewId, masters::kAnyKind));
        } catch (const std::exception& e) {
            ShowLibraryInfoBox("(Populating customers) ", e, "INformation message");
        }
        CmbAct.SetEnabled(false);
    }
    // The two-filter registers leave their other list enabled, though on "All".
    CmbSelected.SetEnabled(m == Member::PartyProductWise);
    CmbSelPrty.SetEnabled(m == Member::ProductPartyWise);
    DTPFrDt.SetValue(c.dtYrFr);
    // Today is proposed only while it lies in the financial year; outside it the register runs to
    // the year's last day.
    DTPToDt.SetValue(IsInYear(kv::Date::Today()) ? kv::Date::Today() : c.dtYrTo);
}

void RegisterWindow::Form_KeyPress(int& KeyAscii) { EnterAsTab(ActiveControl(), KeyAscii); }
void RegisterWindow::Form_KeyDown(int& KeyCode, int) { EnterAsTabDate(ActiveControl(), KeyCode); }

// Tells the lists apart by address, so it must be given the window's own control. CmbSelPrty never
// counts as a product list.
bool RegisterWindow::ProductList(const ComboBox& list) const {
    return &list == &CmbSelected && reg_.member != Member::PartyWise;
}

// Looks the typed name up and keeps its key in the Tag, where ChoiceRefused and cmdOk_Click find
// it. An empty text is let through with an empty Tag, so the user can leave the list; Ok refuses
// it later if "Selected" is on.
void RegisterWindow::List_Validate(ComboBox& list, bool& Cancel) {
    const std::string typed = kv::Trim(list.Text());
    if (typed.empty()) {
        list.SetTag("");
        return;
    }
    const bool product = ProductList(list);
    long key = 0;
    // A failed lookup leaves key at 0 and is then handled like a name that was not found.
    try {
        const auto& c = Ctx();
        if (product) {
            if (const auto p = masters::FindProductByName(c.cnMst, c.intNewId, typed)) key = p->id;
        } else if (const auto a = masters::FindAccountByName(c.cnMst, c.intNewId, typed, masters::kAnyKind)) {
            key = a->actId;
        }
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(Validate) ", e);
    }
    // Set before the refusal, so the key of an earlier name cannot survive next to a new text that
    // matches nothing.
    list.SetTag(key > 0 ? std::to_string(key) : "");
    if (key <= 0) {
        MsgBox(product ? "Product Name doesn't found" : "Party Name does not found", vbInformation,
               "Validation Message");
        Cancel = true;
    }
}

// Refuses only when "Selected" is on and the list has no key; with "All" the Tag does not matter.
// On refusal it shows the box and moves the focus itself, so the caller just returns.
bool RegisterWindow::ChoiceRefused(OptionButton& selected, ComboBox& list) {
    if (!selected.Value() || TagKey(list) != 0) return false;
    MsgBox(ProductList(list) ? "Please Select the product." : "Please Select the Party.", vbInformation,
           "Validation Message");
    list.SetFocus();
    return true;
}

// Each check returns at the first refusal, before the report control is touched, and leaves the
// window open for correction.
void RegisterWindow::cmdOk_Click() {
    const Member m = reg_.member;
    kv::Date from = DTPFrDt.Value(), to = DTPToDt.Value();
    const auto refused = registers::CheckDates(registers::DateCheckOf(reg_), from, to);
    // The moved dates go back into the boxes before a refusal is handled, so the user sees the
    // dates that were compared and will be printed.
    if (registers::DateCheckOf(reg_) == registers::DateCheck::Fitting) {
        DTPFrDt.SetValue(from);
        DTPToDt.SetValue(to);
    }
    if (refused == registers::DateRefusal::FocusFrom) DTPFrDt.SetFocus();
    if (refused == registers::DateRefusal::FocusTo) DTPToDt.SetFocus();
    if (refused != registers::DateRefusal::None) return;

    // The filters are checked in the order of the register's name. The || stops at the first
    // refusal, so only one box appears and the focus stays on the first list that lacks a name.
    if (m == Member::PartyProductWise) {
        if (ChoiceRefused(OptSelPrty, CmbSelPrty) || ChoiceRefused(OptSelected, CmbSelected)) return;
    } else if (m == Member::ProductPartyWise) {
        if (ChoiceRefused(OptSelected, CmbSelected) || ChoiceRefused(OptSelPrty, CmbSelPrty)) return;
    } else if (!DatesAndSummary(m) && ChoiceRefused(OptSelected, CmbSelected)) {
        return;
    }
    // A ticked customer without one would list every customer's documents.
    const bool customer = m == Member::Summary && !reg_.rejection && chkAct.Value() == vbChecked;
    if (customer && CmbAct.ListIndex() < 0) {
        MsgBox("Please Select the Party.", vbInformation, "Validation Message");
        CmbAct.SetFocus();
        return;
    }
    // Comes after the other checks, so Cr receives the output choice only for a run whose entries
    // are complete. A false result ends the run.
    if (!output.Apply(Cr)) return;

    registers::Criteria c{.reg = reg_, .kind = kind_, .from = from, .to = to};
    // A hidden box is ignored, and so is the blank entry at index 0.
    if (m == Member::DateWise && cboParty.Visible() && cboParty.ListIndex() > 0) {
        c.party = cboParty.ItemData(cboParty.ListIndex());
        c.partyName = cboParty.Text();
    }
    // The index is valid here, since a ticked customer without a choice has returned above.
    if (customer) c.customer = CmbAct.ItemData(CmbAct.ListIndex());
    c.byDocNumbers = m == Member::Summary && chkOrder.Value() == vbChecked;
    // The same list feeds two different fields. A Tag of "42" sets c.product to 42 in the
    // product-wise register and c.party to 42 in the party-wise one, the other field keeping its
    // default.
    if (!DatesAndSummary(m) && OptSelected.Value())
        (m == Member::PartyWise ? c.party : c.product) = TagKey(CmbSelected);
    // With OptSelPrty on, the Tag holds a key by now, as ChoiceRefused has turned away an empty
    // one.
    if (TwoFilters(m) && !OptAllPrty.Value()) c.party = TagKey(CmbSelPrty);
    Run(c);
}

void RegisterWindow::Run(const registers::Criteria& c) {
    // The first four document registers set the control up afresh; the others
    // only maximise the preview.
    const bool fresh = !reg_.rejection && c.reg.member != Member::PartyProductWise &&
                       c.reg.member != Member::ProductPartyWise && c.reg.member != Member::ProductGroupWise;
    // The layout name and the settings are also worked out inside the try, so a failure there ends
    // in the same box. The window stays open with its entries.
    try {
        if (!fresh) Cr.SetWindowOption(67, 2);
        // A ReportSetUp is passed only for a fresh run; the other registers pass none and rely on
        // the window option set just above.
        RunReport(Cr, Caption(), registers::LayoutOf(c.reg, c.kind, c.byDocNumbers),
                  registers::RegisterSettings(c), fresh ? std::optional(ReportSetUp{}) : std::nullopt);
    } catch (const std::exception& e) {
        ShowRunFailure(e);
    }
}

// Leaving out the second value of the Register makes this a document register. The name tells the
// windows apart, as some captions are used twice; Run also passes the caption to RunReport.
RptWIPDatewise::RptWIPDatewise() : RegisterWindow("RptWIPDatewise", "Date Wise Report", {Member::DateWise}) {}
RptWIPSummary::RptWIPSummary() : RegisterWindow("RptWIPSummary", "Summary Report", {Member::Summary}) {}
RptWIPPrdWse::RptWIPPrdWse() : RegisterWindow("RptWIPPrdWse", "Product Wise Report", {Member::ProductWise}) {}
RptWIPPrtyWse::RptWIPPrtyWse() : RegisterWindow("RptWIPPrtyWse", "Party wise Report", {Member::PartyWise}) {}
RptWIPPrtyPrdWse::RptWIPPrtyPrdWse()
    : RegisterWindow("RptWIPPrtyPrdWse", "Party wise Report", {Member::PartyProductWise}) {}
RptWIPPrdPrtyWse::RptWIPPrdPrtyWse()
    : RegisterWindow("RptWIPPrdPrtyWse", "Product Wise Party wise Report", {Member::ProductPartyWise}) {}
// Has a single pick list, filled with products just as in the product-wise register. There is no
// rejection window for this member here.
RptWIPPrdGrpWse::RptWIPPrdGrpWse()
    : RegisterWindow("RptWIPPrdGrpWse", "Product Wise Report", {Member::ProductGroupWise}) {}
// The second value, true, marks a rejection register. It drops the party box here, and in Run it
// keeps the control from being set up afresh.
RptRejDatewise::RptRejDatewise()
    : RegisterWindow("RptRejDatewise", "Date Wise Rejection Report", {Member::DateWise, true}) {}
RptRejSummary::RptRejSummary() : RegisterWindow("RptRejSummary", "Summary Report", {Member::Summary, true}) {}
RptRejPrdWse::RptRejPrdWse()
    : RegisterWindow("RptRejPrdWse", "Product Wise Rejection Report", {Member::ProductWise, true}) {}
RptRejPrtyWse::RptRejPrtyWse()
    : RegisterWindow("RptRejPrtyWse", "Party wise Rejection Report", {Member::PartyWise, true}) {}
RptRejPrdPrtyWse::RptRejPrdPrtyWse()
    : RegisterWindow("RptRejPrdPrtyWse", "Product Wise Rejection Party wise Report",
                     {Member::ProductPartyWise, true}) {}
RptRejPrtyPrdWse::RptRejPrtyPrdWse()
    : RegisterWindow("RptRejPrtyPrdWse", "Party wise Rejection Report", {Member::PartyProductWise, true}) {}

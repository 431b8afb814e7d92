/*
 * Runs the link reports: pending and executed links over a period, document adjustments, and a
 * single document. The windows work in the same order: Validate handlers turn names and codes into
 * keys kept in control tags, then Ok checks the input, builds the report's rows, applies the
 * output choice and prints. LinkFilterWindow supplies the filter boxes and checks to
 * LinkPeriodReport and RptDocAdj23; LinkDocReport stands apart with a link and a document number.
 * The period and single-document windows pass the id of run_ to the report and delete that run
 * when they unload.
 */
#include "links/LinkReportWindows.h"

#include <exception>
#include <optional>
#include <vector>

#include "masters/Lookups.h"
#include "platform/base/Text.h"
#include "platform/db/Recordset.h"
#include "platform/report/ReportError.h"
#include "rules/LinkSteps.h"
#include "rules/Links.h"
#include "shell/LibFun01.h"
#include "shell/LibProc01.h"
#include "shell/ReportWindow.h"
#include "shell/WorkingContext.h"
#include "shell/mdlDate.h"

using namespace ui;

namespace {

constexpr const char* kValidation = "Validation Message";

// Keys travel as text in the Tag of a control; 0 stands for nothing chosen.
long TagId(const Control& c) { return static_cast<long>(kv::Val(c.Tag())); }

// The few fields these windows need of a link, apart from the fuller links::LinkDef.
struct LinkDef {
    long id = 0;
    int docId1 = 0;
    std::string docType1;
    std::string name;
};

LinkDef LinkOf(db::Recordset& rs) {
    // A query passed here has to select all four columns, as the shorter field list in LinkNamed
    // does.
    return {static_cast<long>(rs["AgQDefId"].ToLong()), rs["DocId1"].ToInt(),
            kv::Trim(rs["DocType1"].ToString()), rs["LinkName"].ToString()};
}

std::vector<LinkDef> CompanyLinks(std::optional<int> baseDocId = std::nullopt) {
    const auto& c = Ctx();
    std::vector<LinkDef> links;
    db::Recordset rs;
    // With a base document id the list is cut to the links that start from it; RptDocAdj23 uses
    // this in its reduced form.
    if (baseDocId)
        rs.Open(c.cnMst, "SELECT * FROM AgQDef WHERE DocId1 = ? AND NewId = ? ORDER BY AgQDefId",
                {*baseDocId, c.intNewId});
    else
        rs.Open(c.cnMst, "SELECT * FROM AgQDef WHERE NewId = ? ORDER BY AgQDefId", {c.intNewId});
    for (; !rs.Eof(); rs.MoveNext()) links.push_back(LinkOf(rs));
    return links;
}

// The company's link of that name (trimmed, any case); id 0 when none.
LinkDef LinkNamed(const std::string& text) {
    const auto& c = Ctx();
    db::Recordset rs;
    // Both sides are trimmed and put in upper case, so " inv a" finds "Inv A". Where names repeat,
    // the lowest AgQDefId wins, as the first row is taken.
    rs.Open(c.cnMst,
            "SELECT AgQDefId, DocId1, DocType1, LinkName FROM AgQDef WHERE NewId = ? AND "
            "Ucase(trim(LinkName)) = ? "
            "ORDER BY AgQDefId",
            {c.intNewId, kv::ToUpper(kv::Trim(text))});
    return rs.Eof() ? LinkDef{} : LinkOf(rs);
}

std::string BaseName(const LinkDef& link) {
    return GetDocName(static_cast<std::int16_t>(link.docId1), link.docType1);
}

// The link named in the box, its key and base document kept on the boxes;
// refused with its box when the name is empty or unknown.
std::optional<LinkDef> TakeLink(ComboBox& CboLink, Label& lblBaseMdl) {
    if (kv::Trim(CboLink.Text()).empty()) {
        MsgBox("Select Link Name.", vbInformation, kValidation);
        return std::nullopt;
    }
    const LinkDef link = LinkNamed(CboLink.Text());
    if (link.id == 0) {
        MsgBox("Link Name not found.", vbInformation, kValidation);
        return std::nullopt;
    }
    // Nothing is written to the boxes before both checks have passed, so a refusal leaves the
    // earlier key and base document in place.
    CboLink.SetTag(std::to_string(link.id));
    lblBaseMdl.SetTag(std::to_string(link.docId1));
    lblBaseMdl.SetCaption(BaseName(link));
    return link;
}

void FillParties(ComboBox& combo) {
    combo.Clear();
    for (const masters::AccountRef& a :
         masters::Accounts(Ctx().cnMst, Ctx().intNewId, masters::Only(masters::kPartyKinds)))
        combo.AddItem(a.name);
}

void FillProducts(ComboBox& combo) {
    combo.Clear();
    for (const masters::ProductRef& p : masters::Products(Ctx().cnMst, Ctx().intNewId)) combo.AddItem(p.name);
}

// The party lookups below search accounts of any kind and test the kind here, which lets them tell
// an unknown account from one that is no party.
bool IsParty(long actId) { return masters::IsAccountOfKind(Ctx().cnMst, actId, masters::kPartyKinds); }

// The box of a failed database or report call.
void ShowPrintingError(const std::exception& e, const std::string& layout) {
    // The particular error types come first; what() is the fallback for the rest.
    if (const auto* r = dynamic_cast<const report::Error*>(&e)) {
        // Both layout failures get the same box, with the full path of the expected file.
        if (r->kind() == report::ErrorKind::MissingLayout || r->kind() == report::ErrorKind::BadLayout) {
            MsgBox("Following file is missing.\r\r" + (report::ReportFolder() / layout).string(),
                   vbInformation, "Information message");
            return;
        }
        MsgBox("(Printing) " + r->description() + " " + std::to_string(r->number()) + " " + r->source(),
               vbInformation, "Information message");
        return;
    }
    if (const auto* d = dynamic_cast<const db::Error*>(&e)) {
        MsgBox("(Printing) " + d->description() + " " + std::to_string(d->number()) + " Kestravon.Data",
               vbInformation, "Information message");
        return;
    }
    MsgBox(std::string("(Printing) ") + e.what(), vbInformation, "Information message");
}

// Hands the settings to the report control and runs it; a failure gets its box.
void Print(report::ReportControl& cr, const std::string& title, const char* layout,
           const report::ReportSettings& settings) {
    // Stops exceptions here, so callers get no sign that printing failed beyond the box the user
    // saw.
    try {
        RunReport(cr, title, layout, settings);
    } catch (const std::exception& e) {
        ShowPrintingError(e, layout);
    }
}

void DropApostrophe(int& KeyAscii, const Control* active, std::initializer_list<const Control*> boxes) {
    if (KeyAscii != '\'') return;
    for (const Control* box : boxes)
        if (box == active) KeyAscii = 0;
}

}  // namespace

// ---- the shared filters ----

LinkFilterWindow::LinkFilterWindow(std::string name) : Form(std::move(name)) {
    SetKeyPreview(true);
    // Party choice goes in Frame3, product choice in Frame1; chkSingle_Click disables the frames
    // without naming the text boxes in them.
    for (Control* c : std::initializer_list<Control*>{&OptAll, &OptSelect, &TxtParty, &CboParty})
        c->SetContainer(&Frame3);
    for (Control* c : std::initializer_list<Control*>{&OptAllPrd, &OptSelPrd, &TxtPrdCode, &CboProduct})
        c->SetContainer(&Frame1);
    SetLayout(layout::Column(
        {layout::Row({layout::Field(lblLink, CboLink), layout::Item(lblBaseMdl), layout::Item(lblPend)}),
         layout::Row({layout::Field(lblFrDt, DTPFrDt), layout::Field(lblToDt, DTPToDt)}),
         layout::Framed(Frame3, {layout::Row({layout::Item(OptAll), layout::Item(OptSelect)}),
                                 layout::Row({layout::Item(TxtParty), layout::Item(CboParty)})}),
         layout::Framed(Frame1, {layout::Row({layout::Item(OptAllPrd), layout::Item(OptSelPrd)}),
                                 layout::Row({layout::Item(TxtPrdCode), layout::Item(CboProduct)})}),
         layout::Row({layout::Field(lblJW, TxtJW), layout::Field(lblColor, TxtColor)}),
         layout::Row({layout::Item(chkSingle), layout::Field(lblDocNo, txtDocNo)}), output.Layout(),
         layout::Fill(PrgBar1), layout::Buttons({layout::Item(CmdOk), layout::Item(CmdClose)})}));

    // RptDocAdj23 puts its own handler over this one; its constructor body runs after this.
    CboLink.Validate = [this](bool& Cancel) { CboLink_Validate(Cancel); };
    CboLink.GotFocus = [this] { CboLink.SetDroppedDown(true); };
    CboParty.GotFocus = [this] { CboParty.SetDroppedDown(true); };
    CboProduct.GotFocus = [this] { CboProduct.SetDroppedDown(true); };
    TxtParty.GotFocus = [this] { SelectAllText(TxtParty); };
    TxtPrdCode.GotFocus = [this] { SelectAllText(TxtPrdCode); };
    txtDocNo.GotFocus = [this] { SelectAllText(txtDocNo); };
    OptAll.Click = [this] { SetPartyBoxes(false); };
    OptSelect.Click = [this] { SetPartyBoxes(true); };
    OptAllPrd.Click = [this] { SetProductBoxes(false); };
    OptSelPrd.Click = [this] { SetProductBoxes(true); };
    CboParty.Validate = [this](bool& Cancel) { CboParty_Validate(Cancel); };
    TxtParty.Validate = [this](bool& Cancel) { TxtParty_Validate(Cancel); };
    CboProduct.Validate = [this](bool& Cancel) { CboProduct_Validate(Cancel); };
    TxtPrdCode.Validate = [this](bool& Cancel) { TxtPrdCode_Validate(Cancel); };
    chkSingle.Click = [this] { chkSingle_Click(); };
    CmdOk.Click = [this] { Ok(); };
    // Close must work while a box still holds a refused entry, so leaving for it runs no Validate.
    CmdClose.SetCausesValidation(false);
    CmdClose.Click = [this] { Unload(); };
}

void LinkFilterWindow::Form_Load() {
    const auto& c = Ctx();
    lblBaseMdl.SetCaption("");
    lblBaseMdl.SetTag("");
    CboLink.SetTag("");
    DTPFrDt.SetValue(c.dtYrFr);
    // Ends today while today lies in the financial year, otherwise on its last day: for a year
    // ending in March, opened in May, it shows the last day of March.
    DTPToDt.SetValue(IsInYear(kv::Date::Today()) ? kv::Date::Today() : c.dtYrTo);
    HideProgress();
    OptAll.SetValue(true);
    OptAllPrd.SetValue(true);
    // Called outright so that the boxes start shut and empty, whether or not setting the options
    // raised Click.
    SetPartyBoxes(false);
    SetProductBoxes(false);
    txtDocNo.SetEnabled(false);
    output.Reset();
    FillParties(CboParty);
    FillProducts(CboProduct);
}

void LinkFilterWindow::Form_KeyPress(int& KeyAscii) {
    // Comes before EnterAsTab, so that call sees the key already set to 0.
    DropApostrophe(KeyAscii, ActiveControl(),
                   {&CboLink, &TxtParty, &CboParty, &TxtPrdCode, &CboProduct, &TxtJW, &TxtColor, &txtDocNo});
    EnterAsTab(ActiveControl(), KeyAscii);
}

void LinkFilterWindow::Form_KeyDown(int& KeyCode, int Shift) {
    (void)Shift;
    EnterAsTabDate(ActiveControl(), KeyCode);
}

long LinkFilterWindow::LinkId() const { return TagId(CboLink); }
// The id sits on the code box, even when the party was picked by name; both Validate handlers
// write it there.
long LinkFilterWindow::PartyId() const { return TagId(TxtParty); }
long LinkFilterWindow::ProductId() const { return TagId(TxtPrdCode); }

void LinkFilterWindow::CboLink_Validate(bool& Cancel) {
    if (!TakeLink(CboLink, lblBaseMdl)) Cancel = true;
}

void LinkFilterWindow::SetPartyBoxes(bool enabled) {
    TxtParty.SetEnabled(enabled);
    CboParty.SetEnabled(enabled);
    // Switching to All also drops the id, so a party chosen earlier cannot come back when Select
    // is clicked again.
    if (enabled) return;
    TxtParty.SetText("");
    CboParty.SetText("");
    TxtParty.SetTag("");
}

void LinkFilterWindow::SetProductBoxes(bool enabled) {
    TxtPrdCode.SetEnabled(enabled);
    CboProduct.SetEnabled(enabled);
    if (enabled) return;
    TxtPrdCode.SetText("");
    CboProduct.SetText("");
    TxtPrdCode.SetTag("");
}

void LinkFilterWindow::CboParty_Validate(bool& Cancel) {
    // An empty name is accepted here and clears code and id; CommonChecks refuses it at Ok if
    // Select is still on.
    if (kv::Trim(CboParty.Text()).empty()) {
        TxtParty.SetText("");
        TxtParty.SetTag("");
        return;
    }
    const auto& c = Ctx();
    const auto a = masters::FindAccountByName(c.cnMst, c.intNewId, CboParty.Text(), masters::kAnyKind);
    if (!a || !IsParty(a->actId)) {
        MsgBox("There is no party with this name.", vbInformation, kValidation);
        if (a) {
            TxtParty.SetText("");
            TxtParty.SetTag("");
        }
        Cancel = true;
        return;
    }
    // Code and id follow the name found, so the two boxes agree; TxtParty_Validate does the same
    // from the code.
    TxtParty.SetText(a->code);
    TxtParty.SetTag(std::to_string(a->actId));
}

void LinkFilterWindow::TxtParty_Validate(bool& Cancel) {
    if (kv::Trim(TxtParty.Text()).empty()) return;
    const auto& c = Ctx();
    const auto a = masters::FindAccountByCode(c.cnMst, c.intNewId, TxtParty.Text(), masters::kAnyKind);
    if (!a || !IsParty(a->actId)) {
        MsgBox("There is no party with this code.");
        if (a) {
            TxtParty.SetTag("");
            CboParty.SetText("");
        }
        Cancel = true;
        return;
    }
    TxtParty.SetTag(std::to_string(a->actId));
    CboParty.SetText(a->name);
}

void LinkFilterWindow::CboProduct_Validate(bool& Cancel) {
    if (kv::Trim(CboProduct.Text()).empty()) {
        TxtPrdCode.SetText("");
        TxtPrdCode.SetTag("");
        return;
    }
    const auto& c = Ctx();
    const auto p = masters::FindProductByName(c.cnMst, c.intNewId, CboProduct.Text());
    if (!p) {
        MsgBox("There is no product with this name.", vbInformation, kValidation);
        // The old id is dropped at once, so ProductId() gives 0 while the name is unknown.
        TxtPrdCode.SetTag("");
        Cancel = true;
        return;
    }
    TxtPrdCode.SetTag(std::to_string(p->id));
    TxtPrdCode.SetText(p->code);
}

void LinkFilterWindow::TxtPrdCode_Validate(bool& Cancel) {
    if (kv::Trim(TxtPrdCode.Text()).empty()) return;
    const auto& c = Ctx();
    const auto p = masters::FindProductByCode(c.cnMst, c.intNewId, TxtPrdCode.Text());
    if (!p) {
        MsgBox("There is no product with this code.", vbInformation, kValidation);
        TxtPrdCode.SetTag("");
        Cancel = true;
        return;
    }
    TxtPrdCode.SetTag(std::to_string(p->id));
    CboProduct.SetText(p->name);
}

void LinkFilterWindow::chkSingle_Click() {
    const bool single = chkSingle.Value() == vbChecked;
    txtDocNo.SetEnabled(single);
    // The number is emptied with the tick, since both Ok methods pass it on whether or not single
    // is set.
    if (!single) txtDocNo.SetText("");
    // The filters are shut, not reset: their values stay and are still passed on by Ok.
    for (Control* c : std::initializer_list<Control*>{&DTPFrDt, &DTPToDt, &TxtJW, &TxtColor, &Frame3, &Frame1,
                                                      &OptAll, &OptSelect, &OptAllPrd, &OptSelPrd})
        c->SetEnabled(!single);
}

bool LinkFilterWindow::DatesInYear() {
    const auto& c = Ctx();
    const kv::Date from = DTPFrDt.Value(), to = DTPToDt.Value();
    DatePicker* focus = nullptr;
    // As yyyyMMdd text the dates compare by calendar day: "20240331" is less than "20240401". The
    // first test that fails decides which box gets the focus.
    if (from.Format("yyyyMMdd") < c.dtYrFr.Format("yyyyMMdd") ||
        from.Format("yyyyMMdd") > c.dtYrTo.Format("yyyyMMdd"))
        focus = &DTPFrDt;
    else if (to.Format("yyyyMMdd") > c.dtYrTo.Format("yyyyMMdd"))
        focus = &DTPToDt;
    else if (to.Format("yyyyMMdd") < c.dtYrFr.Format("yyyyMMdd"))
        focus = &DTPFrDt;
    if (!focus) return true;
    MsgBox("Out of financial year.", vbInformation, kValidation);
    focus->SetFocus();
    return false;
}

bool LinkFilterWindow::CommonChecks() {
    if (DTPFrDt.Value().Format("yyyyMMdd") > DTPToDt.Value().Format("yyyyMMdd")) {
        MsgBox("From Date Should not be Greater than To Date", vbInformation, "Vlidation Messgae");
        return false;
    }
    // Tests the id and not the text, because the id is what goes into the criteria.
    if (OptSelect.Value() && PartyId() == 0) {
        MsgBox("Select Party / Account Name.", vbInformation, kValidation);
        TxtParty.SetFocus();
        return false;
    }
    if (OptSelPrd.Value() && ProductId() == 0) {
        MsgBox("Select Product Name.", vbInformation, kValidation);
        TxtPrdCode.SetFocus();
        return false;
    }
    return true;
}

void LinkFilterWindow::ShowProgress(long value, long max) {
    PrgBar1.SetVisible(true);
    // A max of 0 or less becomes 1, so the bar has a range even with nothing to count. The range
    // is set before the value that is measured against it.
    PrgBar1.SetMax(max > 0 ? static_cast<double>(max) : 1.0);
    PrgBar1.SetValue(static_cast<double>(value));
}

void LinkFilterWindow::HideProgress() {
    PrgBar1.SetValue(0);
    PrgBar1.SetVisible(false);
}

// ---- the period reports ----

LinkPeriodReport::LinkPeriodReport(std::string name, links::LinkReportKind kind)
    : LinkFilterWindow(std::move(name)), kind_(kind) {
    // One class serves both reports; kind decides the captions, and the single-document boxes are
    // shown for Pending alone.
    const bool pending = kind == links::LinkReportKind::Pending;
    SetCaption(pending ? "Pending Report" : "Non Pending Report");
    lblPend.SetCaption(pending ? "Pending" : "Executed");
    chkSingle.SetVisible(pending);
    lblDocNo.SetVisible(pending);
    txtDocNo.SetVisible(pending);
}

void LinkPeriodReport::Form_Load() {
    // Pending is 540 higher (6075 against 5535), having the single-document row to show.
    Move(1500, 500, 6900, kind_ == links::LinkReportKind::Pending ? 6075 : 5535);
    LinkFilterWindow::Form_Load();
}

void LinkPeriodReport::Form_Unload(int& Cancel) {
    (void)Cancel;
    try {
        // The run's rows are kept while the window is open, since the report is given their id. A
        // failed delete shows a box but does not stop the unload.
        run_.Delete(Ctx().cnWork);
    } catch (const std::exception& e) {
        ShowPrintingError(e, links::kLinkReportLayout);
    }
}

void LinkPeriodReport::Ok() {
    const bool pending = kind_ == links::LinkReportKind::Pending;
    // Tied to pending as well, because the tick box is hidden for the other kind.
    const bool single = pending && chkSingle.Value() == vbChecked;
    if (single && kv::Trim(txtDocNo.Text()).empty()) {
        MsgBox(
            "You have selected single document report and you had not given the document number.Please enter "
            "the "
            "document number.",
            vbInformation, "Validation message");
        txtDocNo.SetFocus();
        return;
    }
    // Executed links are asked for within the financial year; a pending report may start or end
    // outside it.
    if (!pending && !DatesInYear()) return;
    if (!CommonChecks()) return;

    // partyId and prdId go in as 0 unless Select is on. The dates serve twice, here and again in
    // the report settings below.
    links::LinkRunCriteria c{.kind = kind_,
                             .agQDefId = LinkId(),
                             .from = DTPFrDt.Value(),
                             .to = DTPToDt.Value(),
                             .single = single,
                             .docNo = kv::Trim(txtDocNo.Text()),
                             .partyId = OptSelect.Value() ? PartyId() : 0,
                             .prdId = OptSelPrd.Value() ? ProductId() : 0,
                             .jobWork = TxtJW.Text(),
                             .color = TxtColor.Text()};
    const auto& ctx = Ctx();
    LinkYears years(ctx.cnSys2, ctx.cnTrn);
    try {
        // Has to finish before printing: it works on run_, whose id the report settings read
        // afterwards. The callback moves the progress bar from inside the build.
        const links::LinkRun run =
            links::BuildLinkRun(c, run_, years, [this](long value, long max) { ShowProgress(value, max); });
        // Hidden before a box shows, on this path and in the catch.
        HideProgress();
        if (run.baseRows == 0 && pending) MsgBox("Nothing is pending.", vbInformation, "Noting is pending");
    } catch (const std::exception& e) {
        HideProgress();
        ShowPrintingError(e, links::kLinkReportLayout);
        return;
    }
    if (!output.Apply(Cr)) return;
    Print(Cr, Caption(), links::kLinkReportLayout,
          links::LinkReportSettings(kind_, run_.Id(), lblBaseMdl.Caption(), c.from, c.to));
}

// ---- the document adjustment report ----

RptDocAdj23::RptDocAdj23() : LinkFilterWindow("RptDocAdj23") {
    SetCaption("Non Pending Report");
    lblPend.SetVisible(false);
    for (Control* c : std::initializer_list<Control*>{&lblJW, &TxtJW, &lblColor, &TxtColor})
        c->SetVisible(false);
    // The list carries each link's id; a text that is none of its entries names no link.
    CboLink.Click = [this] {
        if (CboLink.ListIndex() >= 0) CboLink.SetTag(std::to_string(CboLink.ItemData(CboLink.ListIndex())));
    };
    // Replaces the base handler, which looks up the bare link name in the database. Entries here
    // read "Base - ( Link )", so the text is matched against the list instead.
    CboLink.Validate = [this](bool& Cancel) {
        if (kv::Trim(CboLink.Text()).empty()) {
            MsgBox("Select Link Name.", vbInformation, kValidation);
            Cancel = true;
            return;
        }
        long id = 0;
        for (int i = 0; i < CboLink.ListCount(); ++i)
            if (kv::IEquals(kv::Trim(CboLink.List(i)), kv::Trim(CboLink.Text()))) {
                // Entries that read alike resolve to the first of them, which has the lowest
                // AgQDefId, as the list is filled in that order.
                id = CboLink.ItemData(i);
                break;
            }
        // Written even when nothing matched: the 0 wipes the id of the link chosen before.
        CboLink.SetTag(std::to_string(id));
        if (id == 0) {
            MsgBox("Document Name not found.", vbInformation, kValidation);
            Cancel = true;
        }
    };
}

void RptDocAdj23::Form_Load() {
    Move(1500, 500, 6900, 6090);
    // Runs before the list is filled, because it empties the link tag that the reduced form sets
    // below.
    LinkFilterWindow::Form_Load();
    CboLink.Clear();
    // intDecide, intLocDocId and strDocNo are read while loading, so they need their values before
    // the window loads. With 2 the window is cut down to one given document and the links that
    // start from its kind.
    const bool reduced = intDecide == 2;
    const auto links = reduced ? CompanyLinks(intLocDocId) : CompanyLinks();
    for (const LinkDef& link : links) {
        CboLink.AddItem(BaseName(link) + " - ( " + link.name + " )");
        // NewIndex is the entry just added; its item data carries the key that Click and Validate
        // put into the tag.
        CboLink.SetItemData(CboLink.NewIndex(), link.id);
    }
    if (!reduced) return;
    chkSingle.SetValue(vbChecked);
    txtDocNo.SetText(kv::Trim(strDocNo));
    output.Reset();
    // Shrinks the window after the full-size Move above; Ok is then moved up to stay in sight
    // within the height of 1455.
    Move(1500, 500, 6900, 1455);
    output.fraOut.SetEnabled(false);
    CmdOk.Move(5640, 135, CmdOk.Width(), CmdOk.Height());
    if (links.empty()) return;
    CboLink.SetListIndex(0);
    // Set directly, so LinkId() is right even if choosing the entry in code raises no Click.
    CboLink.SetTag(std::to_string(links.front().id));
    // A single link leaves nothing to choose, so the report runs during load; with two or more the
    // user presses Ok.
    if (links.size() == 1) Ok();
}

void RptDocAdj23::Form_Activate() { SetFocus(); }

void RptDocAdj23::Ok() {
    const bool single = chkSingle.Value() == vbChecked;
    if (single && kv::Trim(txtDocNo.Text()).empty()) {
        MsgBox(
            "You have selected single document report and you had not given the document number.Please enter "
            "the "
            "document number.",
            vbInformation, "Validation message");
        txtDocNo.SetFocus();
        return;
    }
    // The year is checked in single mode too, though the date boxes are shut then.
    if (!DatesInYear() || !CommonChecks()) return;
    links::DocAdjCriteria c{.agQDefId = LinkId(),
                            .from = DTPFrDt.Value(),
                            .to = DTPToDt.Value(),
                            .single = single,
                            .docNo = kv::Trim(txtDocNo.Text()),
                            .partyId = OptSelect.Value() ? PartyId() : 0,
                            .prdId = OptSelPrd.Value() ? ProductId() : 0};
    // Gathers failures from two sources: those BuildDocAdjRun returns and a db::Error it throws.
    // The first is shown, and the call goes on to print after the box.
    std::vector<std::string> failures;
    try {
        failures = links::BuildDocAdjRun(c, [this](long value, long max) { ShowProgress(value, max); });
    } catch (const db::Error& e) {
        failures.push_back("(Populating) " + std::to_string(e.number()) + " " + e.description());
    }
    HideProgress();
    // The run is committed (or rolled back) by now: the box may show.
    if (!failures.empty()) MsgBox(failures.front(), vbInformation, "Information Message");
    if (!output.Apply(Cr)) return;
    Print(Cr, Caption(), links::kDocAdjLayout, links::DocAdjReportSettings(c.from, c.to));
}

// ---- one document ----

LinkDocReport::LinkDocReport(std::string name, links::LinkReportKind kind)
    : Form(std::move(name)), kind_(kind) {
    const bool pending = kind == links::LinkReportKind::Pending;
    SetCaption(pending ? "Pending Report of Single Document" : "Non Pending Report of Single Document");
    lblPend.SetCaption(pending ? "Pending" : "Executed");
    SetKeyPreview(true);
    SetLayout(layout::Column(
        {layout::Row({layout::Field(lblLink, CboLink), layout::Item(lblBaseMdl), layout::Item(lblPend)}),
         layout::Field(lblDocNo, TxtDocNo), output.Layout(), layout::Fill(PrgBar1),
         layout::Buttons({layout::Item(CmdOk), layout::Item(CmdClose)})}));
    CboLink.GotFocus = [this] { CboLink.SetDroppedDown(true); };
    TxtDocNo.GotFocus = [this] { SelectAllText(TxtDocNo); };
    CboLink.Validate = [this](bool& Cancel) { CboLink_Validate(Cancel); };
    TxtDocNo.Validate = [this](bool& Cancel) { TxtDocNo_Validate(Cancel); };
    CmdOk.Click = [this] { CmdOk_Click(); };
    CmdClose.SetCausesValidation(false);
    CmdClose.Click = [this] { Unload(); };
}

void LinkDocReport::Form_Load() {
    Move(1500, 500, 6900, 3000);
    baseClass_.clear();
    doc_ = {};
    lblBaseMdl.SetCaption("");
    lblBaseMdl.SetTag("");
    CboLink.SetTag("");
    TxtDocNo.SetTag("");
    PrgBar1.SetValue(0);
    PrgBar1.SetVisible(false);
    output.Reset();
    CboLink.Clear();
    // Bare link names, since CboLink_Validate looks the text up through TakeLink.
    for (const LinkDef& link : CompanyLinks()) CboLink.AddItem(link.name);
}

void LinkDocReport::Form_Unload(int& Cancel) {
    (void)Cancel;
    try {
        run_.Delete(Ctx().cnWork);
    } catch (const std::exception& e) {
        ShowPrintingError(e, links::kDocReportLayout);
    }
}

void LinkDocReport::Form_KeyPress(int& KeyAscii) {
    DropApostrophe(KeyAscii, ActiveControl(), {&CboLink, &TxtDocNo});
    EnterAsTab(ActiveControl(), KeyAscii);
}

void LinkDocReport::CboLink_Validate(bool& Cancel) {
    // baseClass_ is set together with the tags TakeLink writes; FindBaseDocument needs class and
    // document id from the same link.
    if (const auto link = TakeLink(CboLink, lblBaseMdl))
        baseClass_ = link->docType1;
    else
        Cancel = true;
}

void LinkDocReport::TxtDocNo_Validate(bool& Cancel) {
    // Cleared before the lookup, so an empty text or a failed search leaves key 0 and not the
    // document found before.
    doc_ = {};
    TxtDocNo.SetTag("0");
    const std::string text = kv::Trim(TxtDocNo.Text());
    // An empty number may be left; CmdOk_Click refuses it later by the key of 0.
    if (text.empty()) return;
    try {
        // Without a link there is no base document to search in, so the key stays 0 and the box
        // below follows.
        if (TagId(CboLink) != 0)
            doc_ = links::FindBaseDocument(baseClass_, static_cast<int>(TagId(lblBaseMdl)), text);
    } catch (const std::exception& e) {
        ShowPrintingError(e, links::kDocReportLayout);
    }
    TxtDocNo.SetTag(std::to_string(doc_.key));
    if (doc_.key == 0) {
        MsgBox("Document not found with this number.", vbInformation, kValidation);
        Cancel = true;
    }
}

void LinkDocReport::CmdOk_Click() {
    // Relies on the key from TxtDocNo_Validate, not on the text in the box.
    if (doc_.key == 0) {
        MsgBox("Enter document number.", vbInformation, kValidation);
        TxtDocNo.SetFocus();
        return;
    }
    try {
        // Must come before the settings below, which take the id of run_.
        links::BuildDocRun({.kind = kind_, .agQDefId = TagId(CboLink), .baseClass = baseClass_, .doc = doc_},
                           run_);
    } catch (const std::exception& e) {
        ShowPrintingError(e, links::kDocReportLayout);
        return;
    }
    if (!output.Apply(Cr)) return;
    Print(Cr, Caption(), links::kDocReportLayout,
          links::DocReportSettings(kind_, run_.Id(), lblBaseMdl.Caption()));
}

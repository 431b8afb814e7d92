/*
 * Edits the stored printing preferences of one report, whose key is intOptTypePub. Loading sets
 * every box to a default and then lays the stored row over it, if there is one; OK gathers the
 * boxes and replaces the row. Fonts are edited through the common font dialog and held in fonts_,
 * while the labels merely display them. The key must therefore be set before the form loads and
 * stay the same until OK.
 */
#include "printing/formats/frmPrnFrmtSet.h"

#include "platform/base/Text.h"
#include "platform/db/Error.h"
#include "platform/print/PrintSystem.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Layout.h"
#include "rules/LockClash.h"
#include "shell/LibFun01.h"
#include "shell/LibProc01.h"
#include "shell/WorkingContext.h"

using namespace ui;

namespace {

// Indexed by font part, so the order must follow printing::FontPart.
constexpr const char* kFrameCaptions[printing::kFontParts] = {
    "Company Font Settig", "Company Address Font Setting", "Report Font Setting", "Column Head Font Setting",
    "Column Detail Font Setting"};
constexpr long kScreenAndPrinterFonts = 3;

// The window's boxes: the step, the error number, " - " and the description.
void StepBox(const std::string& step, const std::exception& e) {
    // Database and print errors carry their own number and description; any other exception shows
    // 0 and its what() text.
    long number = 0;
    std::string description = e.what();
    if (const auto* d = dynamic_cast<const db::Error*>(&e)) {
        number = d->number();
        description = d->description();
    } else if (const auto* p = dynamic_cast<const print::Error*>(&e)) {
        number = p->number();
        description = p->description();
    }
    MsgBox(step + std::to_string(number) + " - " + description, vbInformation, "Information");
}

std::string YesNo(bool on) { return on ? "Yes" : "No"; }

}  // namespace

frmPrnFrmtSet::frmPrnFrmtSet() : Form("frmPrnFrmtSet") {
    SetCaption("Print Format Setting");
    using namespace layout;
    // One handler per font button; part is captured by value so that each button keeps its own
    // index.
    for (int part = 0; part < printing::kFontParts; ++part) {
        frFont(part).SetCaption(kFrameCaptions[part]);
        cmdFont(part).SetCaption("Set Font Style");
        cmdFont(part).Click = [this, part] { cmdFont_Click(part); };
    }
    // Used only while the layout is being built, to give the five font frames the same row.
    const auto fontFrame = [this](int part) {
        return Framed(frFont(part),
                      {Row({Item(lblFntName(part)), Item(lblFntSize(part)), Item(lblFntBold(part)),
                            Item(lblFntItalic(part)), Item(cmdFont(part))})});
    };
    SetLayout(Column(
        {Row({Framed(frPrinter, {Field(lblPrnName, cmbPrnName)}),
              Framed(frOrientation, {Row({Item(optPortait), Item(optLandScape)})})}),
         Row({Framed(frMargin, {Row({Field(lblTopMargin, txtTopMargin), Field(lblBotMargin, txtBotMargin)})}),
              Framed(frPage, {Row({Field(lblFrPg, txtFrPg), Field(lblToPg, txtToPg)})})}),
         fontFrame(printing::CompanyName), fontFrame(printing::CompanyAddress),
         fontFrame(printing::ReportHeading), fontFrame(printing::ColumnHead), fontFrame(printing::ColumnBody),
         Buttons({Item(cmdOk), Item(cmdCancel)})}));
    cmbPrnName.GotFocus = [this] { cmbPrnName.SetDroppedDown(true); };
    cmdOk.Click = [this] { cmdOk_Click(); };
    cmdCancel.SetCancel(true);
    cmdCancel.SetCausesValidation(false);
    cmdCancel.Click = [this] { Unload(); };
}

void frmPrnFrmtSet::Form_Load() {
    Move(250, 0, 9495, 6240);
    SetKeyPreview(true);
    // The list is filled before DispInfo, because filling clears the combo and would drop a
    // printer name already shown.
    PopCombo();
    cmbPrnName.SetText("");
    optPortait.SetValue(true);
    for (TextBox* box : {&txtTopMargin, &txtBotMargin, &txtFrPg, &txtToPg}) box->SetText("");
    for (int part = 0; part < printing::kFontParts; ++part) {
        // Back to the struct's defaults, Arial 10 without bold or italic, so a report without a
        // stored row does not show fonts from an earlier load.
        fonts_[part] = {};
        ShowFont(part);
    }
    // Comes last, as it overwrites the defaults only where a row exists.
    DispInfo();
}

void frmPrnFrmtSet::Form_KeyPress(int& KeyAscii) { EnterAsTab(ActiveControl(), KeyAscii); }

void frmPrnFrmtSet::PopCombo() {
    cmbPrnName.Clear();
    try {
        // A failure is reported and the form still loads, so the other settings can be edited
        // without a printer list.
        for (const std::string& name : print::InstalledPrinters()) cmbPrnName.AddItem(name);
    } catch (const std::exception& e) {
        StepBox("PopCombo ", e);
    }
}

void frmPrnFrmtSet::DispInfo() {
    try {
        const auto s = printing::ReadReportPrintSettings(Ctx().cnSet, intOptTypePub);
        // Without a row the defaults set by Form_Load stay on show.
        if (!s) return;
        // An empty stored name leaves the box blank. A stored name is put in as text without being
        // checked against the installed printers.
        if (!s->printer.empty()) cmbPrnName.SetText(s->printer);
        (s->orientation == printing::kPortrait ? optPortait : optLandScape).SetValue(true);
        txtTopMargin.SetText(kv::NumberToText(s->topMargin));
        // The box txtBotMargin carries the left margin, here and in cmdOk_Click; the two must be
        // changed together.
        txtBotMargin.SetText(kv::NumberToText(s->leftMargin));
        txtFrPg.SetText(std::to_string(s->fromPage));
        txtToPg.SetText(std::to_string(s->toPage));
        // The fonts are copied first, because ShowFont reads fonts_ and not the stored row.
        fonts_ = s->fonts;
        for (int part = 0; part < printing::kFontParts; ++part) ShowFont(part);
    } catch (const std::exception& e) {
        StepBox("DispInfo ", e);
    }
}

void frmPrnFrmtSet::ShowFont(int part) {
    const printing::FontSetting& f = fonts_[part];
    lblFntName(part).SetCaption(f.name);
    lblFntSize(part).SetCaption(kv::NumberToText(f.size));
    lblFntBold(part).SetCaption(YesNo(f.bold));
    lblFntItalic(part).SetCaption(YesNo(f.italic));
}

void frmPrnFrmtSet::cmdFont_Click(int part) {
    // A reference, so the assignment after the dialog changes the font that OK will save.
    printing::FontSetting& f = fonts_[part];
    CD.Flags = kScreenAndPrinterFonts;
    // The dialog opens on the part's present font. All four values are set each time, as CD is
    // shared by the five parts and may still hold another part's choice.
    CD.FontName = f.name;
    CD.FontSize = f.size;
    CD.FontBold = f.bold;
    CD.FontItalic = f.italic;
    // A cancelled dialog leaves the font as it was.
    if (!CD.ShowFont()) return;
    // Changes only the form's copy; the table is written on OK, so Cancel drops the choice.
    f = {CD.FontName, CD.FontSize, CD.FontBold, CD.FontItalic};
    ShowFont(part);
}

void frmPrnFrmtSet::cmdOk_Click() {
    printing::ReportPrintSettings s;
    s.reportId = intOptTypePub;
    s.printer = cmbPrnName.Text();
    // Landscape needs its button on and the other off; any other state, such as neither on, is
    // saved as portrait.
    s.orientation = optLandScape.Value() && !optPortait.Value() ? printing::kLandscape : printing::kPortrait;
    s.topMargin = kv::Val(txtTopMargin.Text());
    s.leftMargin = kv::Val(txtBotMargin.Text());
    // Taken from the array and not from the labels, which show bold and italic as Yes or No.
    s.fonts = fonts_;
    // The cast drops any fraction, so 2.7 is saved as page 2.
    s.fromPage = static_cast<long>(kv::Val(txtFrPg.Text()));
    s.toPage = static_cast<long>(kv::Val(txtToPg.Text()));
    try {
        // A lock clash gets its own message first; StepBox shows the error only when ShowLockClash
        // returns false.
        printing::SaveReportPrintSettings(Ctx().cnSet, s);
    } catch (const std::exception& e) {
        // The old row stays and so does the window, so nothing typed is lost.
        if (!ShowLockClash(e)) StepBox("Ok Click ", e);
        return;
    }
    // Reached only after a successful save.
    Unload();
}

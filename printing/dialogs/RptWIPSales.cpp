/*
 * Prints the current bill: the user picks a copy, a report option or a listed report file, and a
 * destination, and cmdOk_Click carries it out. ChooseLayout settles the file name and, for a
 * report option, the amount in words; the OK then gathers the bill's data into a BillReportInput
 * and runs the report with the settings built from it. Stages wrapped in Step show a box when they
 * fail, and the OK goes on with what it has. Supplier-code work rows made on the way are emptied
 * by Form_Unload.
 */
#include "printing/dialogs/RptWIPSales.h"

#include "document/print/PrintFormats.h"
#include "platform/base/Text.h"
#include "platform/db/Recordset.h"
#include "platform/report/ReportError.h"
#include "printing/textjobs/BillTextLayouts.h"
#include "shell/LibFun01.h"
#include "shell/LibProc01.h"
#include "shell/PrintLookups.h"
#include "shell/UnitBoxes.h"
#include "shell/WorkingContext.h"
#include "shell/mdlTextPrint.h"

using namespace ui;

namespace {

// Indexed by copy_ and by the button number alike, so the order here fixes both the button
// captions and the copy caption handed to the report.
const char* const kCopies[] = {"Original", "Duplicate for Transport", "Triplicate for Accessee",
                               "Extra Copy"};

// The box of a failing step of the OK, after which the OK goes on.
void StepBox(const std::exception& e) {
    // A plain exception has no number or source, so these defaults are shown; a report error
    // replaces all three.
    long number = 5;
    std::string source = "Kestravon", description = e.what();
    if (const auto* r = dynamic_cast<const report::Error*>(&e)) {
        number = r->number();
        description = r->description();
        source = r->source();
    }
    MsgBox(description + " " + std::to_string(number) + " " + source, vbExclamation, "Informative message");
}

// Turns an exception of the part into a box, so the caller continues either way. A variable the
// part was to assign keeps its earlier value when the read throws.
template <class Part>
void Step(Part part) {
    try {
        part();
    } catch (const std::exception& e) {
        StepBox(e);
    }
}

}  // namespace

RptWIPSales::RptWIPSales() : Form("RptWIPSales") {
    SetCaption("Report View");
    SetKeyPreview(true);
    for (int i = 0; i < 4; ++i) {
        optRptType(i).SetCaption(kCopies[i]);
        optRptType(i).SetContainer(&fraCopy);
        // The index is captured by value, so copy_ holds the last button clicked and the OK need
        // not ask all four.
        optRptType(i).Click = [this, i] { copy_ = i; };
    }
    for (OptionButton* o : {&optBill, &optAnnex, &optSumBill, &optSumBillPP}) o->SetContainer(&fraReport);
    for (OptionButton* o : {&output.optScreen, &output.optPrinter, &output.optFile, &OptEmail}) {
        o->Click = [this] { OutputChosen(); };
        o->GotFocus = [this, o] {
            if (o->Value()) OutputChosen();
        };
    }
    OptEmail.SetContainer(&output.fraOut);
    for (OptionButton* o : {&optTextMode, &optWinMode}) o->SetContainer(&frPrMode);
    // Only shows or hides the list; its rows are loaded at Form_Load, and ChooseLayout tests the
    // tick again.
    chkSelect.Click = [this] { lvwListFrmt.SetVisible(chkSelect.Value() == vbChecked); };
    cmdOk.Click = [this] { cmdOk_Click(); };
    cmdClose.SetCausesValidation(false);
    cmdClose.SetCancel(true);
    cmdClose.Click = [this] { Unload(); };
    SetLayout(layout::Column({
        layout::Framed(fraCopy, {layout::Column({layout::Item(optRptType(0)), layout::Item(optRptType(1)),
                                                 layout::Item(optRptType(2)), layout::Item(optRptType(3))})}),
        layout::Framed(fraReport, {layout::Column({layout::Item(optBill), layout::Item(optAnnex),
                                                   layout::Item(optSumBill), layout::Item(optSumBillPP)})}),
        output.Layout(),
        layout::Item(OptEmail),
        layout::Framed(frPrMode, {layout::Row({layout::Item(optTextMode), layout::Item(optWinMode)})}),
        layout::Item(chkSelect),
        layout::Item(lvwListFrmt),
        layout::Buttons({layout::Item(cmdOk), layout::Item(cmdClose)}),
    }));
}

void RptWIPSales::Form_Load() {
    Move(2500, 2000, 6330, 5880);
    try {
        optRptType(0).SetValue(true);
        // Set directly as well, so the first copy is in force without relying on a Click from
        // SetValue.
        copy_ = 0;
        optBill.SetValue(true);
        output.Reset();
        optTextMode.SetValue(true);
        // Nothing mails from here.
        OptEmail.SetEnabled(false);
        OutputChosen();
        frPrMode.SetEnabled(false);
    } catch (const std::exception& e) {
        MsgBox(std::string("Loading 5 ") + e.what(), vbInformation, "Information Messgae");
    }
    // Stands outside the try, so a failure in the setup above still lets the list be filled.
    FillList();
    lvwListFrmt.SetVisible(false);
}

void RptWIPSales::FillList() {
    try {
        lvwListFrmt.ColumnHeaders.Clear();
        lvwListFrmt.ColumnHeaders.Add("Document Name", 2050);
        lvwListFrmt.ColumnHeaders.Add("Report Name", 2100);
        // Width 0 keeps the key out of sight. The column order matters: ChooseLayout takes the
        // report file name from sub-item 1.
        lvwListFrmt.ColumnHeaders.Add("DocWFrmtId", 0);
        lvwListFrmt.SetView(lvwReport);
        lvwListFrmt.SetLabelEdit(false);
        lvwListFrmt.SetFullRowSelect(true);
    } catch (const std::exception& e) {
        MsgBox(std::string("Design Lvw 5 ") + e.what(), vbInformation, "Information Message");
    }
    try {
        // Clearing first keeps a repeated call from doubling the rows.
        lvwListFrmt.ListItems.Clear();
        auto& c = Ctx();
        db::Recordset rs;
        rs.Open(c.cnSet,
                "SELECT DocName, RptName, DocWFrmtId FROM DocWFrmt WHERE NewId = ? AND DocId = ? ORDER BY "
                "DocWFrmtId",
                {c.intNewId, c.intCurDocId});
        for (; !rs.Eof(); rs.MoveNext()) {
            ListItem& item = lvwListFrmt.ListItems.Add(rs[0].ToString());
            item.SetSubItems(1, rs[1].ToString());
            item.SetSubItems(2, rs[2].ToString());
        }
    } catch (const std::exception& e) {
        MsgBox(std::string("Populating 5 ") + e.what(), vbInformation, "Information Message");
    }
}

// The parameter is left untouched: a failure to empty the work rows is shown, but does not cancel
// the closing.
void RptWIPSales::Form_Unload(int&) {
    try {
        printing::EmptySupplierCodes(Ctx().cnWork);
    } catch (const std::exception& e) {
        StepBox(e);
    }
}

void RptWIPSales::Form_KeyPress(int& KeyAscii) { EnterAsTab(ActiveControl(), KeyAscii); }
void RptWIPSales::Form_KeyDown(int& KeyCode, int) { EnterAsTabDate(ActiveControl(), KeyCode); }

// Text or window mode matters only for the printer, and the name box only for a file.
void RptWIPSales::OutputChosen() {
    output.txtFileName.SetEnabled(output.optFile.Value());
    for (Control* c : std::initializer_list<Control*>{&frPrMode, &optTextMode, &optWinMode})
        c->SetEnabled(output.optPrinter.Value());
}

printing::BillOption RptWIPSales::ChosenOption() const {
    using printing::BillOption;
    if (optBill.Value()) return BillOption::Bill;
    if (optAnnex.Value()) return BillOption::Annexure;
    if (optSumBill.Value()) return BillOption::Summary;
    if (optSumBillPP.Value()) return BillOption::SummaryPreprinted;
    // With no option on, ChooseLayout keeps the layout and amount in words it already had.
    return BillOption::None;
}

bool RptWIPSales::ChooseLayout(bool& fromList) {
    auto& c = Ctx();
    // A tick with an empty list counts as no tick, and the report options decide.
    fromList = chkSelect.Value() == vbChecked && lvwListFrmt.ListItems.Count() > 0;
    if (fromList) {
        const ListItem* row = lvwListFrmt.SelectedItem();
        // No selected row and a row with a blank file name end in the same message.
        layout_ = row ? kv::Trim(row->SubItems(1)) : std::string();
        if (layout_.empty()) {
            MsgBox("Please select proper report file name", vbInformation, "Information Message");
            return false;
        }
        return true;
    }
    const printing::BillOption option = ChosenOption();
    if (option != printing::BillOption::None) {
        layout_ =
            option == printing::BillOption::Bill ? GetRptFile(c.intCurDocId) : printing::OptionLayout(option);
        // Annexure reads the gross, the other options the net. The words go into the shared
        // context before the layout is checked, so they change even when this returns false.
        c.strAmtWords =
            AmtInWords(kv::Val(printing::OptionReadsGross(option) ? shown_.gross : shown_.net), 0);
    }
    if (layout_.empty()) {
        MsgBox("Please set Report File", vbInformation, "Validation Message");
        return false;
    }
    return true;
}

void RptWIPSales::cmdOk_Click() {
    auto& c = Ctx();
    // The control is reused, since OK does not close the window. Reset has to precede
    // output.Apply, or it would undo the destination set there.
    Step([&] {
        Cr.Reset();
        SetRptWindow(Cr);
    });
    // Both are tested because text mode stays on from Form_Load when another destination is
    // chosen. This path ignores the list and the report options.
    if (output.optPrinter.Value() && optTextMode.Value()) {
        // Text mode by the kind's format code; a code without a layout prints nothing.
        Step([&] {
            printing::PrintBillText(document::TextFormatCode(c.cnSet, c.intNewId, c.intCurDocId, ShowNotice),
                                    ShowNotice);
        });
        return;
    }
    if (!output.Apply(Cr)) return;
    bool fromList = false;
    if (!ChooseLayout(fromList)) return;

    printing::BillReportInput in{.spId = c.lngCurSpId,
                                 .layout = layout_,
                                 .fromList = fromList,
                                 .copyCaption = kCopies[copy_],
                                 .amountWords = c.strAmtWords};
    const bool ex3 = kv::IEquals(layout_, "RptSalEx3.rpt");
    // ChooseLayout makes no words for a listed report, and those it made for RptSalEx3.rpt are
    // replaced here, because both take the net and depend on the remarks.
    if (fromList || ex3) {
        c.strAmtWords = printing::ListAmountWords(kv::Val(shown_.net), shown_.remarks);
        in.amountWords = c.strAmtWords;
    }
    // If the read fails the vector stays empty, and a layout that uses the Ext formulas gets
    // eleven empty texts.
    Step([&] { in.extraFields = printing::ReadExtraFields(c.cnTrn, c.lngCurSpId); });
    // A failure leaves 0, for which neither bank caption is set.
    if (!fromList && ex3)
        Step([&] { in.bankPrintSet = printing::BankPrintSet(c.cnTrn, c.cnMst, c.lngCurSpId); });
    // Has to come before RunReport so the rows are there to print. A listed report skips it even
    // under the same file name, in line with its settings, which carry no work path.
    if (!fromList && printing::PrintsSupplierCodes(layout_))
        Step([&] { printing::RebuildSupplierCodes(c.cnWork, c.cnTrn, c.cnMst, c.lngCurSpId); });
    Step([&] {
        RunReport(Cr, Caption(), layout_,
                  printing::BillReportSettings(in, printing::CurrentBillReportCompany()), std::nullopt);
    });
}

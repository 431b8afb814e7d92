/*
 * Lets the user choose, for each printed document, the report layout, the text layout and the
 * report heading the company uses. Loading opens two connections and lists the documents; a click
 * on a document fills both combos from the definitions database and selects what the settings file
 * holds for the company; a click on a report layout shows its description, file and heading.
 * Saving gathers the controls into one FormatDefinition. The handlers share the connections and
 * companyId_ from loading, and doc_ from the last document click.
 */
#include "printing/formats/frmPrntFrmt.h"

#include "platform/base/Text.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Layout.h"
#include "printing/formats/FormatDefinition.h"
#include "rules/SaveFailure.h"
#include "shell/FormValues.h"
#include "shell/LibFun01.h"
#include "shell/LibProc01.h"
#include "shell/PrintLookups.h"
#include "shell/QAUtil01.h"
#include "shell/UnitBoxes.h"
#include "shell/WorkingContext.h"

using namespace ui;

namespace {
constexpr const char* kTitle = "Print Format";
}

frmPrntFrmt::frmPrntFrmt() : Form("frmPrntFrmt") {
    SetCaption("Document Print Format Definition");
    SetMDIChild(true);
    Move(1500, 1200, 8400, 5400);
    // Report layouts can only be picked from the list, while cboText may also hold typed text,
    // which ChosenTextLayout turns into a key.
    cboPrnt.SetStyle(vbComboDropdownList);
    txtPrnt.SetLocked(true);
    txtPrnt.SetMultiLine(true);
    using namespace layout;
    SetLayout(
        Column({Row({Column({Item(lblPrnt), Fill(lstPrnt)}),
                     Column({Field(lblGraphic, cboPrnt), Field(lblDesc, txtPrnt), Field(lblFile, Label4),
                             Field(lblNewName, txtNewName), Field(lblText, cboText)})}),
                Buttons({Item(cmdsave), Item(cmdclose)})}));
    lstPrnt.Click = [this] { lstPrnt_Click(); };
    cboPrnt.Click = [this] { cboPrnt_Click(); };
    cmdsave.Click = [this] { cmdsave_Click(); };
    cmdclose.SetCancel(true);
    cmdclose.SetCausesValidation(false);
    cmdclose.Click = [this] { Unload(); };
}

void frmPrntFrmt::Form_Load() {
    SetKeyPreview(true);
    // Taken once at load: the later reads and the save use this copy, not the context.
    companyId_ = Ctx().intNewId;
    try {
        cnSet_.Open(Ctx().strSetPath);
        cnDatSet_.Open(Ctx().strDatSetPath);
        lstPrnt.Clear();
        for (const std::string& name : printing::PrintedDocumentNames(cnDatSet_)) lstPrnt.AddItem(name);
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(Loading) ", e, kTitle);
        return;
    }
    if (lstPrnt.ListCount() == 0)
        MsgBox("Sorry no records", vbInformation, kTitle);
    else
        lstPrnt.SetListIndex(0);
}

void frmPrntFrmt::Form_KeyPress(int& KeyAscii) { EnterAsTab(ActiveControl(), KeyAscii); }

void frmPrntFrmt::lstPrnt_Click() {
    try {
        const auto doc = printing::FindPrintedDocument(cnDatSet_, lstPrnt.Text());
        if (!doc) {
            MsgBox("NO records", vbInformation);
            return;
        }
        // Set before the combos are filled, because cboPrnt_Click looks up the heading with doc_.
        // A document that is not found returns above and leaves the previous one in place.
        doc_ = *doc;
        cboPrnt.Clear();
        for (const auto& l : printing::LayoutsOf(cnDatSet_, doc_, true))
            AddComboItem(cboPrnt, l.userName, l.frmtListId);
        if (cboPrnt.ListCount() == 0) {
            txtPrnt.SetText("");
            txtNewName.SetText("");
        }
        cboText.Clear();
        cboText.SetText("");
        for (const auto& l : printing::LayoutsOf(cnDatSet_, doc_, false))
            AddComboItem(cboText, l.userName, l.frmtListId);

        const auto report = printing::ReadFormatRow(cnSet_, companyId_, kReportLayout, doc_);
        if (report) SetComboValue(cboPrnt, report->frmtListId, "");
        // With no settings row, or with a layout that is not among the items, nothing is selected,
        // so the previous document's heading and description are cleared.
        if (cboPrnt.ListIndex() < 0) {
            txtNewName.SetText("");
            txtPrnt.SetText("");
        }
        // By the stored layout's key: two text layouts may share a name.
        if (const auto text = printing::ReadFormatRow(cnSet_, companyId_, kTextLayout, doc_))
            SetComboValue(cboText, text->frmtListId, "");
        const auto file = report ? printing::FindLayout(cnDatSet_, report->frmtListId) : std::nullopt;
        Label4.SetCaption(file ? file->frmtName : "");
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(Document) ", e, kTitle);
    }
}

void frmPrntFrmt::cboPrnt_Click() {
    const int i = cboPrnt.ListIndex();
    if (i < 0) return;
    try {
        const long id = cboPrnt.ItemData(i);
        const auto layout = printing::FindLayout(cnDatSet_, id);
        txtPrnt.SetText(layout ? layout->description : "");
        Label4.SetCaption(layout ? layout->frmtName : "");
        // Replaces whatever stands in the heading box, typed text included, with the heading
        // looked up for this document and layout.
        txtNewName.SetText(printing::HeadingOf(cnSet_, companyId_, doc_, id));
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(Format) ", e, kTitle);
    }
}

// A selected item wins. Otherwise the trimmed text is compared with each trimmed item regardless
// of case, and the first match counts: " invoice " finds "Invoice". An empty box and a name that
// matches no item both give 0.
long frmPrntFrmt::ChosenTextLayout() const {
    if (cboText.ListIndex() >= 0) return cboText.ItemData(cboText.ListIndex());
    const std::string typed = kv::Trim(cboText.Text());
    if (typed.empty()) return 0;
    for (int i = 0; i < cboText.ListCount(); ++i)
        if (kv::IEquals(kv::Trim(cboText.List(i)), typed)) return cboText.ItemData(i);
    return 0;
}

void frmPrntFrmt::cmdsave_Click() {
    if (lstPrnt.ListIndex() < 0) {
        MsgBox("Select one item form list ", vbInformation);
        return;
    }
    printing::FormatDefinition d;
    try {
        // Looked up again by name instead of taken from doc_, so a document that has gone since
        // the click ends the save here.
        const auto doc = printing::FindPrintedDocument(cnDatSet_, lstPrnt.Text());
        if (!doc) {
            MsgBox("NO records", vbInformation);
            return;
        }
        d.doc = *doc;
        d.reportShown = cboPrnt.Text();
        d.reportListId = cboPrnt.ListIndex() >= 0 ? cboPrnt.ItemData(cboPrnt.ListIndex()) : 0;
        d.heading = txtNewName.Text();
        d.textListId = ChosenTextLayout();
        printing::SaveFormatDefinition(cnDatSet_, cnSet_, companyId_, d);
    } catch (const std::exception& e) {
        // The window stays open with its entries after a failure; the closing message is reached
        // only once SaveFormatDefinition has returned.
        ShowSaveFailure("(Saving) ", e, std::nullopt, LibraryBox(kTitle));
        return;
    }
    MsgBox("Record saved", vbInformation);
}

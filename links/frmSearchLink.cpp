/*
 * Lists the links defined for a document kind and leaves the chosen AgQDefId in the shared
 * lngSelId. PopLinks fills the list and preselects its first entry, Choose follows the selection
 * in current_, and only Ok copies current_ to lngSelId. Form_Load, Cancel and the close box set
 * lngSelId to 0, so the caller reads 0 unless Ok was pressed.
 */
#include "links/frmSearchLink.h"

#include <map>

#include "platform/base/Text.h"
#include "platform/db/Recordset.h"
#include "rules/DocPicker.h"
#include "shell/WorkingContext.h"

using namespace ui;

// The map is built once, on the first call. An unlisted DocId gives an empty label, and PopLinks
// still lists such a link, by its name alone.
std::string BaseDocLabel(int docId) {
    static const std::map<int, std::string> labels = {
        {164, "DC 164"},
        {165, "Sales 165"},
        {128, "DC Sale"},
        {130, "DC Processing"},
        {131, "DC Resale"},
        {156, "RGDN"},
        {152, "LRGDN"},
        {157, "CGDN"},
        {158, "Returnable GDN"},
        {159, "On Loan GDN"},
        {125, "MRN Consupmtion"},
        {126, "MRN Process & Return"},
        {127, "MRN Resale"},
        {155, "GRN"},
        {153, "RCIA"},
        {154, "Debit Note"},
        {161, "Sales"},
        {1, "Sales Order"},
        {2, "Purchase Order"},
        {5, "Buying Requisition"},
        {170, "Purchase Voucher"},
        {172, "GRN for Process "},
        {173, "GDN process return"},
    };
    auto found = labels.find(docId);
    return found == labels.end() ? std::string() : found->second;
}

frmSearchLink::frmSearchLink() : Form("frmSearchLink") {
    SetCaption("Select Link");
    SetOkCancel(cmdDoc(0), cmdDoc(1));
    lvwDoc.SetGridLines(true);
    SetUpPickList(lvwDoc, [this](const ListItem*) { Choose(); });
    SortOnHeading(lvwDoc);
    cmdDoc(0).Click = [this] {
        Ctx().lngSelId = static_cast<std::int32_t>(current_);
        Unload();
    };
    cmdDoc(1).Click = [this] {
        Ctx().lngSelId = 0;
        Unload();
    };
    SetLayout(layout::Column(
        {layout::Fill(lvwDoc), layout::Buttons({layout::Item(cmdDoc(0)), layout::Item(cmdDoc(1))})}));
}

void frmSearchLink::Form_Load() {
    SetIcon(Ctx().strIconPath);
    Move(3000, 1500, 6045, 6060);
    current_ = 0;
    Ctx().lngSelId = 0;
    lvwDoc.ListItems.Clear();
    lvwDoc.ColumnHeaders.Clear();
    lvwDoc.ColumnHeaders.Add("Link Name", 2500);
    lvwDoc.ColumnHeaders.Add("Base Document", 2500);
    // Zero width hides the key, yet it stays with its item when a heading click reorders the list.
    lvwDoc.ColumnHeaders.Add("AgQDefId", 0);
}

void frmSearchLink::Form_QueryUnload(int& Cancel, int UnloadMode) {
    (void)Cancel;
    // Closed by its close box: nothing was chosen.
    if (UnloadMode == vbFormControlMenu) Ctx().lngSelId = 0;
}

void frmSearchLink::PopLinks(int ZQDocType, int ZQDocId) {
    Load();
    const auto& c = Ctx();
    db::Recordset rs;
    // DocType2 is compared as text, hence the conversion, while DocId2 is bound as a number.
    rs.Open(c.cnMst,
            "SELECT AgQDefId, LinkName, DocId1 FROM AgQDef WHERE NewId = ? AND DocType2 = ? AND DocId2 = ? "
            "ORDER BY "
            "LinkName, AgQDefId",
            {c.intNewId, std::to_string(ZQDocType), ZQDocId});
    if (rs.Eof()) {
        MsgBox("There is no Link defined for this document.", vbInformation, "Search for Document");
        // With Ok disabled, lngSelId keeps the 0 from Form_Load.
        lvwDoc.SetEnabled(false);
        cmdDoc(0).SetEnabled(false);
        return;
    }
    for (; !rs.Eof(); rs.MoveNext()) {
        ListItem& item = lvwDoc.ListItems.Add(rs["LinkName"].ToString());
        item.SetSubItems(1, BaseDocLabel(rs["DocId1"].ToInt()));
        item.SetSubItems(2, rs["AgQDefId"].ToString());
    }
    // Ok pressed straight away must yield the first link, so current_ is set along with the
    // selection.
    lvwDoc.SetSelectedItem(&lvwDoc.ListItems(1));
    current_ = static_cast<long>(kv::Val(lvwDoc.ListItems(1).SubItems(2)));
}

// With no selection the last choice stands.
void frmSearchLink::Choose() {
    if (ListItem* item = lvwDoc.SelectedItem()) current_ = static_cast<long>(kv::Val(item->SubItems(2)));
}

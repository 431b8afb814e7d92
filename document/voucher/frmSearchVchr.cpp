/*
 * Fills a list with the File1 rows of the current kind and hands the key of one of them to an
 * entry window. Form_Load runs FillList, which also puts the first row's key in lngFile1Id;
 * selecting a line replaces it through Choose, and the Ok button or Enter in the list passes it to
 * Answer and unloads. The kind is read from Ctx() at load and again in Answer, so it has to stay
 * the same while the dialog is open. Keys travel as text in a zero-width column.
 */
#include "document/voucher/frmSearchVchr.h"

#include "platform/base/Text.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Layout.h"
#include "rules/DocPicker.h"
#include "shell/EntryWindow.h"
#include "shell/LibFun01.h"
#include "shell/LibProc01.h"
#include "shell/UnitBoxes.h"
#include "shell/WorkingContext.h"

using namespace ui;

namespace {

constexpr int kKeyColumn = 2;   // sub-item of the hidden key
constexpr int kDateColumn = 3;  // sub-item of the hidden sortable date

// The window of a kind that receives the choice, by dialog.
std::string ReceiverOf(int kind, bool wp) {
    // Kinds 62 and 63 name a window under both dialog names, 67 to 71 under the WP name alone. An
    // empty result makes Answer skip the lookup.
    switch (kind) {
        case 62:
            return "frmCashDep";
        case 63:
            return "frmCashWi";
        case 67:
            return wp ? "frmRecVchrWP" : "";
        case 68:
            return wp ? "frmPayVchrWP" : "";
        case 69:
            return wp ? "frmJVWP" : "";
        case 70:
            return wp ? "frmJVDbtWP" : "";
        case 71:
            return wp ? "frmJVCdtWP" : "";
        default:
            return "";
    }
}

std::string EmptyText(int kind, bool wp) {
    // An empty text makes Form_Load stay silent, though it still disables the list and Ok.
    switch (kind) {
        case 15:
            return wp ? "" : "There is no Receipt Voucher.";
        case 16:
            return wp ? "" : "There is no Payment Voucher.";
        case 62:
            return "There is no Cash Deposited.";
        case 63:
            return "There is no Cash Withdrawal.";
        case 64:
            return wp ? "" : "There is no Journal Voucher.";
        case 65:
            return wp ? "" : "There is no Debit Note.";
        case 66:
            return wp ? "" : "There is no Credit Note.";
        case 67:
            return wp ? "There is no Receipt Voucher (WP)." : "";
        case 68:
            return wp ? "There is no Payment Voucher (WP)." : "";
        case 69:
            return wp ? "There is no Journal Voucher (WP)." : "";
        case 70:
            return wp ? "There is no Debit Note (WP)." : "";
        case 71:
            return wp ? "There is no Credit Note (WP)." : "";
        default:
            return "";
    }
}

void HandTo(Form& window, long key) {
    // The key is set by member name through EntryWindow; a form of another type is passed over
    // without notice.
    if (auto* entry = dynamic_cast<EntryWindow*>(&window)) entry->SetMember("lngFile1Id", key);
}

}  // namespace

frmSearchVchr::frmSearchVchr(std::string name) : Form(name), wp_(name == "frmSearchVchrWP") {
    SetCaption("Search for Voucher");
    SetKeyPreview(true);
    SetUpPickList(lvwDoc, [this](const ListItem* item) { Choose(item); });
    lvwDoc.SetTag("NOENTER");
    lvwDoc.ColumnHeaders.Add("Voucher No", 2500);
    lvwDoc.ColumnHeaders.Add("Voucher Date", 1500);
    lvwDoc.ColumnHeaders.Add("Vchr Id", 0);
    lvwDoc.ColumnHeaders.Add("Date", 0);
    cmdDoc(0).SetCaption("&Ok");
    cmdDoc(1).SetCaption("&Cancel");
    cmdDoc(1).SetCancel(true);
    SetLayout(layout::Column(
        {layout::Fill(lvwDoc), layout::Buttons({layout::Item(cmdDoc(0)), layout::Item(cmdDoc(1))})}));

    lvwDoc.KeyPress = [this](int& KeyAscii) {
        if (KeyAscii != vbKeyReturn) return;
        // Zeroed so that the Return is used up here.
        KeyAscii = 0;
        Ok();
    };
    lvwDoc.ColumnClick = [this](const ColumnHeader& h) {
        // The shown dd/mmm/yyyy text would sort by day, 01/Feb/2024 before 02/Jan/2024, so that
        // column sorts by the hidden yyyy/mm/dd one, 2024/01/02 before 2024/02/01. Headers count
        // from 1 and sort keys from 0: Voucher No, header 1, gives key 0.
        lvwDoc.SetSortKey(h.Text == "Voucher Date" ? kDateColumn : h.Index - 1);
        lvwDoc.SetSortOrder(lvwAscending);
        lvwDoc.SetSorted(true);
    };
    cmdDoc(0).Click = [this] { Ok(); };
    cmdDoc(1).Click = [this] { Unload(); };
}

void frmSearchVchr::Form_Load() {
    Move(3700, 1500, 4755, 6060);
    // FillList takes 0 as no key yet, so this has to come first.
    lngFile1Id = 0;
    try {
        FillList();
    } catch (const db::Error& e) {
        ShowLibraryInfoBox("(Search for Voucher) ", e);
    }
    if (lvwDoc.ListItems.Count() == 0) {
        if (const std::string text = EmptyText(Ctx().intCurDocId, wp_); !text.empty())
            MsgBox(text, vbInformation, "Search for Voucher");
        // Without rows the key is still 0; disabling both ways to answer keeps it from being
        // handed over.
        lvwDoc.SetEnabled(false);
        cmdDoc(0).SetEnabled(false);
    }
}

void frmSearchVchr::FillList() {
    const auto& c = Ctx();
    db::Recordset rs;
    rs.Open(c.cnTrn,
            "select * from File1 where DocId = ? And NewId = ? And OldId = ? And SttsId = ? order by "
            "DocPref, DocNo",
            {std::to_string(c.intCurDocId), c.intNewId, c.intOldId, c.strSttsId});
    for (; !rs.Eof(); rs.MoveNext()) {
        const kv::Date date = rs["DocDate"].ToDate();
        ListItem& item = lvwDoc.ListItems.Add(rs["DocPref"].ToString() + "  " + rs["DocNo"].ToString());
        item.SetSubItems(1, date.Format("dd/mmm/yyyy"));
        item.SetSubItems(kKeyColumn, rs["File1Id"].ToString());
        item.SetSubItems(kDateColumn, date.Format("yyyy/mm/dd"));
        if (lngFile1Id == 0) lngFile1Id = static_cast<long>(rs["File1Id"].ToLong());
    }
    // Text order: within one prefix 10 comes before 9.
    lvwDoc.SetSortKey(0);
    lvwDoc.SetSortOrder(lvwAscending);
    lvwDoc.SetSorted(true);
}

void frmSearchVchr::Choose(const ListItem* item) {
    // No line selected leaves the earlier key standing.
    if (item) lngFile1Id = static_cast<long>(kv::Val(item->SubItems(kKeyColumn)));
}

void frmSearchVchr::Answer(long key) {
    const int kind = Ctx().intCurDocId;
    // GetForm is not asked for a name that is not registered.
    if (const std::string receiver = ReceiverOf(kind, wp_); !receiver.empty() && IsFormRegistered(receiver))
        HandTo(GetForm(receiver), key);
    if (wp_ && (kind == 67 || kind == 68) && Parent) HandTo(*Parent, key);
}

void frmSearchVchr::Ok() {
    // Answer is virtual, so a derived dialog can send the key elsewhere and still unload here.
    Answer(lngFile1Id);
    Unload();
}

void frmSearchVchr::Form_KeyPress(int& KeyAscii) { EnterAsTab(ActiveControl(), KeyAscii); }

void frmSearchVchr::Form_KeyDown(int& KeyCode, int) {
    if (KeyCode == vbKeyEscape) {
        KeyCode = 0;
        Unload();
        return;
    }
    EnterAsTabDate(ActiveControl(), KeyCode);
}

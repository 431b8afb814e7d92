/*
 * Fills a three-level tree from the database and runs the add, edit, delete, search and print
 * commands on the selected node. Tree events store the node's kind in kind_, and the command
 * handlers check it together with the selection before they act. Windows are opened modally; after
 * a save or a delete the whole tree is read again and a node is selected by its remembered
 * position. The kind and database id of a node are packed into its key, so the key format ties the
 * filling of the tree to the commands.
 */
#include "masters/FrmProductMaster.h"

#include <map>
#include <memory>

#include "masters/FrmMGroupAddMaster.h"
#include "masters/MasterData.h"
#include "masters/ProductGroups.h"
#include "platform/base/Text.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Layout.h"
#include "rules/SaveFailure.h"
#include "shell/LibFun01.h"
#include "shell/UnitBoxes.h"
#include "shell/WorkingContext.h"
#include "shell/frmEdtDelPass.h"

using namespace masters;

using namespace ui;

namespace {

constexpr const char* kPrdMstValidation = "validation message";
constexpr const char* kValidationCap = "Validation message";
constexpr const char* kSure = "Are you sure you want to delete?";

// The second button is the default, so pressing Enter without reading answers No and nothing is
// deleted.
bool AskDelete() {
    return MsgBox(kSure, vbYesNo + vbQuestion + vbDefaultButton2, "Confirmation message") == vbYes;
}

// The node's main group: the node, its parent or its grandparent.
long MainOf(Node* n) {
    while (n && NodeKind(n->Key()) != "G") n = n->Parent();
    // The root has an empty kind and no parent, so starting from it, or from null, the walk ends
    // with 0 for no main group.
    return n ? NodeId(n->Key()) : 0;
}

}  // namespace

// The letter keeps keys distinct when a main group, a sub group and a product share the same id:
// id 7 gives 'G7', 'S7' and 'P7'.
std::string NodeKey(char kind, long id) { return "'" + std::string(1, kind) + std::to_string(id) + "'"; }

// The kind is the character after the opening quote. The root's key is the bare letter G, one
// character long, so it yields an empty kind and is not taken for a main group.
std::string NodeKind(const std::string& key) { return key.size() > 1 ? key.substr(1, 1) : std::string(); }

// Drops the quote and letter in front and the quote behind: for 'G12' the size is 5, so two
// characters from index 2 are read, giving 12. Keys shorter than three characters, such as the
// root's, give 0.
long NodeId(const std::string& key) {
    if (key.size() < 3) return 0;
    return static_cast<long>(kv::Val(key.substr(2, key.size() - 3)));
}

FrmProductMaster::FrmProductMaster() : Form("FrmProductMaster") {
    SetCaption("Product Master");
    // Key preview lets the form see keys before the focused control does; Form_KeyDown needs it to
    // catch Escape while the tree has the focus.
    SetKeyPreview(true);
    SetLayout(layout::Row({
        layout::Column(
            {layout::Fill(TView1), layout::Item(lblMnGr), layout::Item(lblSubGr), layout::Item(lblPrd)}),
        layout::Column({
            layout::Framed(FraMain,
                           {layout::Item(CmdMAdd), layout::Item(CmdMEdit), layout::Item(CmdMDelete)}),
            layout::Framed(FraSub, {layout::Item(CmdAdd), layout::Item(CmdEdit), layout::Item(CmdDelete)}),
            layout::Framed(FraPrd, {layout::Item(CmdPAdd), layout::Item(CmdpEdit), layout::Item(CmdpDelete),
                                    layout::Item(CmdRate), layout::Item(CmdTax)}),
            layout::Buttons({layout::Item(cmdSearch), layout::Item(CmdPrint), layout::Item(CmdClose)}),
        }),
    }));
    TView1.NodeClick = [this](Node& node) {
        SetButtons(node);
        TakeKind();
    };
    // Collapsing a branch can move the selection from a hidden child to the collapsed node, so
    // buttons and kind are taken again from whatever is selected now.
    TView1.Collapse = [this](Node&) {
        if (Selected()) SetButtons(*Selected());
        TakeKind();
    };
    TView1.Click = [this] { TakeKind(); };
    // The arrow keys move the selection without a mouse click, so the kind is refreshed on key
    // release too.
    TView1.KeyUp = [this](int&, int) { TakeKind(); };
    CmdMAdd.Click = [this] { CmdMAdd_Click(); };
    CmdMEdit.Click = [this] { CmdMEdit_Click(); };
    CmdMDelete.Click = [this] { CmdMDelete_Click(); };
    CmdAdd.Click = [this] { CmdAdd_Click(); };
    CmdEdit.Click = [this] { CmdEdit_Click(); };
    CmdDelete.Click = [this] { CmdDelete_Click(); };
    CmdPAdd.Click = [this] { CmdPAdd_Click(); };
    CmdpEdit.Click = [this] { CmdpEdit_Click(); };
    CmdpDelete.Click = [this] { CmdpDelete_Click(); };
    CmdRate.Click = [this] { OpenDated("frmPrdRate"); };
    CmdTax.Click = [this] { OpenDated("frmPrdTax"); };
    cmdSearch.Click = [this] { cmdSearch_Click(); };
    CmdPrint.Click = [this] { CmdPrint_Click(); };
    CmdClose.Click = [this] { Unload(); };
}

void FrmProductMaster::Form_Load() {
    Move(400, 10, 11205, 7470);
    TView1.SetLineStyle(1);
    blnAdd = false;
    PopTView();
}

void FrmProductMaster::Form_KeyDown(int& KeyCode, int) {
    if (KeyCode == vbKeyEscape) {
        // Zeroing the code consumes the key, so that no control handles the same Escape after the
        // window has begun to close.
        KeyCode = 0;
        Unload();
    }
}

void FrmProductMaster::Form_QueryUnload(int& Cancel, int UnloadMode) {
    // The user's own close asks; the program closing its windows does not.
    if (UnloadMode != vbFormCode && UnloadMode != vbFormControlMenu) return;
    // A nonzero Cancel keeps the window open. The Close button and Escape both go through Unload,
    // so they lead to this question as well.
    if (MsgBox("Are you sure to Quit?", vbYesNo + vbQuestion) != vbYes) Cancel = 1;
}

// Reads all rows first, then adds nodes depth first: a main group, its first sub group, that sub
// group's products, then the next sub group. The counters rise as nodes are added, so a sub group
// or product whose parent was not read is neither shown nor counted.
void FrmProductMaster::PopTView() {
    TView1.Nodes.Clear();
    mains_ = subs_ = products_ = 0;
    const auto showCounts = [this] {
        lblMnGr.SetCaption("Total Main Groups = " + std::to_string(mains_));
        lblSubGr.SetCaption("Total Sub Groups = " + std::to_string(subs_));
        lblPrd.SetCaption("Total Products = " + std::to_string(products_));
    };
    // Shows the zeros now, because the branch for an empty tree returns before the second call.
    showCounts();
    ProductTreeRows rows;
    try {
        rows = ReadProductTree(Ctx().cnMst, Ctx().intNewId);
    } catch (const db::Error& e) {
        ShowLibraryInfoBox("(Product master) ", e);
    }
    // A failed read arrives here too: rows is assigned only on success, so after an error it is
    // still empty. CmdMAdd is left out of the list, which keeps it possible to create the first
    // main group.
    if (rows.mains.empty()) {
        for (CommandButton* b : {&CmdMEdit, &CmdMDelete, &CmdPAdd, &CmdpEdit, &CmdpDelete, &CmdRate, &CmdTax,
                                 &CmdAdd, &CmdEdit, &CmdDelete})
            b->SetEnabled(false);
        kind_.clear();
        TView1.SetEnabled(false);
        return;
    }
    // Sub groups by main group and products by sub group, each in name order.
    std::multimap<long, const TreeRow*> subsOf, productsOf;
    // A multimap keeps entries with equal keys in the order they were inserted, so the order of
    // the rows read survives within each parent. The maps hold pointers into rows, which must
    // therefore not change while they are in use.
    for (const TreeRow& s : rows.subs) subsOf.emplace(s.parentId, &s);
    for (const TreeRow& p : rows.products) productsOf.emplace(p.parentId, &p);
    Node& root = TView1.Nodes.Add("G", "Group");
    for (const TreeRow& m : rows.mains) {
        ++mains_;
        Node& mNode = TView1.Nodes.Add(root, tvwChild, NodeKey('G', m.id), m.name);
        const auto [sFrom, sTo] = subsOf.equal_range(m.id);
        // Buttons switched off in these loops stay off only until a node is clicked, when
        // SetButtons decides afresh from the kind of that node.
        if (sFrom == sTo)
            for (CommandButton* b : {&CmdEdit, &CmdDelete, &CmdPAdd, &CmdpEdit, &CmdpDelete})
                b->SetEnabled(false);
        for (auto s = sFrom; s != sTo; ++s) {
            ++subs_;
            Node& sNode = TView1.Nodes.Add(mNode, tvwChild, NodeKey('S', s->second->id), s->second->name);
            const auto [pFrom, pTo] = productsOf.equal_range(s->second->id);
            if (pFrom == pTo)
                for (CommandButton* b : {&CmdpEdit, &CmdpDelete, &CmdRate, &CmdTax}) b->SetEnabled(false);
            for (auto p = pFrom; p != pTo; ++p) {
                ++products_;
                TView1.Nodes.Add(sNode, tvwChild, NodeKey('P', p->second->id), p->second->name);
            }
        }
    }
    root.SetExpanded(true);
    showCounts();
    // Undoes the disabling done by an earlier fill that found no main groups.
    TView1.SetEnabled(true);
}

// Enables what makes sense for the node's kind. On a product, for example, adding a sub group or
// another product stays possible, since its parents can be found from it, while the group edit and
// delete buttons go off. On the root only CmdMAdd, of the buttons set here, remains enabled.
void FrmProductMaster::SetButtons(const Node& node) {
    const std::string kind = NodeKind(node.Key());
    const bool g = kind == "G", s = kind == "S", p = kind == "P";
    CmdMAdd.SetEnabled(true);
    CmdMEdit.SetEnabled(g);
    CmdMDelete.SetEnabled(g);
    CmdAdd.SetEnabled(g || s || p);
    CmdEdit.SetEnabled(s);
    CmdDelete.SetEnabled(s);
    CmdPAdd.SetEnabled(s || p);
    for (CommandButton* b : {&CmdpEdit, &CmdpDelete, &CmdRate, &CmdTax}) b->SetEnabled(p);
}

// kind_ is a remembered copy, not a live reading of the selection. The delete handlers clear it,
// after which most commands answer with a message until a tree event sets it again.
void FrmProductMaster::TakeKind() { kind_ = Selected() ? NodeKind(Selected()->Key()) : std::string(); }

bool FrmProductMaster::RootSelected() const { return Selected() && Selected()->Key() == "G"; }

// The tree is hidden while it is emptied and refilled, so the user does not watch the nodes being
// added. Node pointers and references taken earlier must not be used afterwards.
void FrmProductMaster::Rebuild() {
    TView1.SetVisible(false);
    PopTView();
    TView1.SetVisible(true);
}

// Positions count from 1, and 0 stands for none. A value out of range is ignored, which covers a
// tree that became shorter in the rebuild. The grandparent is expanded only when the parent is to
// be expanded as well.
void FrmProductMaster::SelectAt(int position, bool expandParent, bool expandGrandParent) {
    if (position < 1 || position > TView1.Nodes.Count()) return;
    Node& node = TView1.Nodes(position);
    if (expandParent && node.Parent()) {
        if (expandGrandParent && node.Parent()->Parent()) node.Parent()->Parent()->SetExpanded(true);
        node.Parent()->SetExpanded(true);
    }
    node.SetExpanded(true);
    TView1.SetSelectedItem(&node);
}

void FrmProductMaster::CmdMAdd_Click() {
    blnAdd = true;
    blnAddOk = false;
    auto& w = Get<FrmMGroupAddMaster>("FrmMGroupAddMaster");
    // Holding a shared pointer keeps the window object alive after it closes, so that w.saved can
    // still be read once Show returns.
    const std::shared_ptr<Form> keep = w.shared_from_this();
    w.adding = true;
    w.saved = false;
    w.Show(vbModal);
    blnAddOk = w.saved;
    if (blnAddOk)
        Rebuild();
    else if (TView1.Nodes.Count() == 0)
        return;
    TView1.SetFocus();
}

void FrmProductMaster::CmdMEdit_Click() {
    // The rebuild clears the nodes, so the index is carried across it instead of a node pointer.
    position_ = Selected() ? Selected()->Index() : 0;
    if (kind_.empty() || !Selected())
        return (void)MsgBox("Select Main Group For Edit", vbInformation, kPrdMstValidation);
    if (RootSelected()) return (void)MsgBox("Select Main GroupItem First", vbInformation, kValidationCap);
    blnAdd = false;
    blnAddOk = false;
    intId = NodeId(Selected()->Key());
    auto& w = Get<FrmMGroupAddMaster>("FrmMGroupAddMaster");
    const std::shared_ptr<Form> keep = w.shared_from_this();
    w.adding = false;
    // The id and flags must be set before TxtNameChange and Show, since the window works from
    // them.
    w.groupId = intId;
    w.saved = false;
    w.TxtNameChange();
    w.Show(vbModal);
    blnAddOk = w.saved;
    if (blnAddOk) {
        Rebuild();
        SelectAt(position_, true, false);
    }
    TView1.SetFocus();
}

void FrmProductMaster::CmdMDelete_Click() {
    position_ = Selected() ? Selected()->Index() : 0;
    if (kind_.empty() || !Selected())
        return (void)MsgBox("Select MainGroup For Delete", vbInformation, kPrdMstValidation);
    if (RootSelected()) return (void)MsgBox("Select MainGroupItem First", vbInformation, kValidationCap);
    const long id = NodeId(Selected()->Key());
    auto& c = Ctx();
    try {
        if (!LoadMainGroup(c.cnMst, id))
            return (void)MsgBox("Select Group For Delete", vbInformation, kPrdMstValidation);
        // The checks run before the question, so the user is not asked to confirm a delete that
        // would then be refused. A group that still has sub groups is kept, because its children
        // would lose their parent.
        if (MainGroupHasSubGroups(c.cnMst, id)) {
            MsgBox(" There are some Sub Group under these Group, therefore it can't be delete", vbCritical,
                   "Message");
            TView1.SetFocus();
            return;
        }
        if (!AskDelete()) return (void)TView1.SetFocus();
        // Checks read through cnMst while the delete goes through cnMst351. If either throws, the
        // handler returns with the tree and kind_ as they were.
        DeleteMainGroup(c.cnMst351, id);
    } catch (const db::Error& e) {
        ShowSaveFailure("(Product master) ", e, std::nullopt, kSaveErrorBox);
        return;
    }
    Rebuild();
    kind_.clear();
    // Deleting the last main group makes PopTView disable the tree, and a disabled control should
    // not be given the focus.
    if (TView1.Enabled()) TView1.SetFocus();
}

void FrmProductMaster::CmdAdd_Click() {
    if (RootSelected() || kind_.empty() || !Selected())
        return (void)MsgBox("Select Main Group to add Sub Group.", vbInformation, kPrdMstValidation);
    position_ = Selected()->Index();
    // Copied before the modal window and the rebuild, because tree events can change kind_ in the
    // meantime.
    const std::string kind = kind_;
    blnAdd = true;
    blnAddOk = false;
    auto& w = Get<frmAddPrdGrp>("frmAddPrdGrp");
    const std::shared_ptr<Form> keep = w.shared_from_this();
    w.adding = true;
    // A sub group always hangs under a main group, so the parent id is found by walking up from
    // whichever node is selected.
    w.mainId = MainOf(Selected());
    w.saved = false;
    w.Show(vbModal);
    blnAddOk = w.saved;
    if (blnAddOk) {
        Rebuild();
        // A main group comes before its children in the fill order, so a new sub group under it
        // does not shift its position. When a product was selected, nothing is selected again
        // here.
        if (kind == "G") {
            SelectAt(position_, false, false);
        } else if (kind == "S" && position_ <= TView1.Nodes.Count()) {
            if (Node* main = TView1.Nodes(position_).Parent()) SelectAt(main->Index(), false, false);
        }
    } else if (TView1.Nodes.Count() == 0) {
        return;
    }
    TView1.SetFocus();
}

void FrmProductMaster::CmdEdit_Click() {
    position_ = Selected() ? Selected()->Index() : 0;
    if (kind_ == "G" || kind_.empty() || !Selected())
        return (void)MsgBox("Select SubGroup For Edit", vbInformation, kPrdMstValidation);
    if (RootSelected()) return (void)MsgBox("Select SubGroupItem First", vbInformation, kValidationCap);
    blnAdd = false;
    blnAddOk = false;
    intId = NodeId(Selected()->Key());
    auto& w = Get<frmAddPrdGrp>("frmAddPrdGrp");
    const std::shared_ptr<Form> keep = w.shared_from_this();
    w.adding = false;
    w.groupId = intId;
    w.saved = false;
    w.TxtDisplay();
    w.Show(vbModal);
    blnAddOk = w.saved;
    if (blnAddOk) {
        Rebuild();
        SelectAt(position_, true, false);
    }
    TView1.SetFocus();
}

void FrmProductMaster::CmdDelete_Click() {
    if (kind_ == "G" || kind_.empty() || !Selected())
        return (void)MsgBox("Select SubGroup For Delete", vbInformation, kPrdMstValidation);
    if (RootSelected()) return (void)MsgBox("Select SubGroupItem First", vbInformation, kValidationCap);
    // The node itself will be gone, so its parent's position is kept. Parents are added before
    // their children, so removing the child does not move it.
    position_ = Selected()->Parent() ? Selected()->Parent()->Index() : 0;
    const long id = NodeId(Selected()->Key());
    auto& c = Ctx();
    try {
        if (!LoadSubGroup(c.cnMst, id))
            return (void)MsgBox("Select Group For Delete", vbInformation, kPrdMstValidation);
        if (SubGroupHasProducts(c.cnMst, id)) {
            MsgBox(" There are some Product under these Group, therefore it can't be delete", vbCritical,
                   "Message");
            TView1.SetFocus();
            return;
        }
        if (!AskDelete()) return (void)TView1.SetFocus();
        DeleteSubGroup(c.cnMst351, id);
    } catch (const db::Error& e) {
        ShowSaveFailure("(Product master) ", e, std::nullopt, kSaveErrorBox);
        return;
    }
    Rebuild();
    SelectAt(position_, false, false);
    // Sets the buttons directly for the node now selected. With kind_ cleared, the user must touch
    // the tree before another delete can start.
    if (position_ >= 1 && position_ <= TView1.Nodes.Count()) SetButtons(TView1.Nodes(position_));
    kind_.clear();
    TView1.SetFocus();
}

void FrmProductMaster::CmdPAdd_Click() {
    if (RootSelected() || kind_ == "G" || kind_.empty() || !Selected())
        return (void)MsgBox("Select Sub Group to add Product.", vbInformation, kPrdMstValidation);
    position_ = Selected()->Index();
    const std::string kind = kind_;
    blnAdd = true;
    blnAddOk = false;
    // Success comes back through blnAddOk of this form, not through a flag in the opened window as
    // with the groups. It must be false before Show, or an earlier save would count for this one.
    Get<Form>("FrmProductAddMaster").Show(vbModal);
    if (blnAddOk) {
        Rebuild();
        if (position_ <= TView1.Nodes.Count()) {
            Node& at = TView1.Nodes(position_);
            // From a sub group the position names the sub group itself; from a product, the parent
            // is taken.
            Node* sub = kind == "S" ? &at : at.Parent();
            if (sub) SelectAt(sub->Index(), true, false);
        }
    } else if (TView1.Nodes.Count() == 0) {
        return;
    }
    TView1.SetFocus();
}

void FrmProductMaster::CmdpEdit_Click() {
    // The password comes first, so a refusal ends the command before any state of the tree window
    // changes.
    if (!AskEditDelPassword(Ctx().intUserId)) return;
    position_ = Selected() ? Selected()->Index() : 0;
    if (kind_.empty() || !Selected())
        return (void)MsgBox("Select Product For Edit", vbInformation, kPrdMstValidation);
    if (RootSelected()) return (void)MsgBox("Select Product First", vbInformation, kValidationCap);
    blnAdd = false;
    blnAddOk = false;
    intId = NodeId(Selected()->Key());
    Form& w = GetForm("FrmProductAddMaster");
    // The window fills itself from the selected node, so this has to follow the setting of blnAdd
    // and intId and come before Show, which blocks until the window closes.
    if (auto* entry = dynamic_cast<ProductEntryWindow*>(&w)) entry->TxtDisplay();
    w.Show(vbModal);
    if (blnAddOk) {
        Rebuild();
        SelectAt(position_, true, true);
    }
    TView1.SetFocus();
}

void FrmProductMaster::CmdpDelete_Click() {
    if (kind_.empty() || !Selected())
        return (void)MsgBox("Select Product For Delete", vbInformation, kPrdMstValidation);
    if (RootSelected()) return (void)MsgBox("Select Product First", vbInformation, kValidationCap);
    // Only a product node reaches the guard: a group's id is not a product's.
    if (kind_ != "P") return (void)MsgBox("Select Product For Delete", vbInformation, kPrdMstValidation);
    position_ = Selected()->Parent() ? Selected()->Parent()->Index() : 0;
    intId = NodeId(Selected()->Key());
    const YearWalkResult use = FindProductUse(intId);
    // Only Free goes on to the delete. InUse and FileNotFound show a message built from the
    // result, while Failed ends the command without one from here.
    switch (use.outcome) {
        case YearWalkResult::Free:
            break;
        case YearWalkResult::InUse:
            MsgBox(use.message, vbCritical, "Message");
            return;
        case YearWalkResult::FileNotFound:
            MsgBox("File " + use.message + " not found", vbCritical, "validation Message");
            return;
        case YearWalkResult::Failed:
            return;
    }
    auto& c = Ctx();
    try {
        // The tree may be older than the table, so the row is looked up again before the user is
        // asked.
        if (!RowExists(c.cnMst, "select PrdId from PrdMst where PrdId = ?", {intId}))
            return (void)MsgBox("Select Product For Delete", vbInformation, kPrdMstValidation);
        if (!AskDelete()) return (void)TView1.SetFocus();
        DeleteProduct(c.cnMst351, intId);
    } catch (const db::Error& e) {
        ShowSaveFailure("(Product master) ", e, std::nullopt, kSaveErrorBox);
        return;
    }
    Rebuild();
    SelectAt(position_, true, false);
    if (position_ >= 1 && position_ <= TView1.Nodes.Count()) SetButtons(TView1.Nodes(position_));
    kind_.clear();
    TView1.SetFocus();
}

// Shared by the rate and tax buttons, which differ only in the form name. The opened window takes
// the product from intId, and the tree is not rebuilt afterwards.
void FrmProductMaster::OpenDated(const char* formName) {
    if (!AskEditDelPassword(Ctx().intUserId)) return;
    if (kind_ != "P" || !Selected())
        return (void)MsgBox("Select Product First", vbInformation, kPrdMstValidation);
    intId = NodeId(Selected()->Key());
    Get<Form>(formName).Show(vbModal);
    TView1.SetFocus();
}

void FrmProductMaster::cmdSearch_Click() {
    auto& c = Ctx();
    // Reset first, so that closing the search without a choice leaves 0 and is not mistaken for
    // the previous result.
    c.lngSelPrdId = 0;
    Get<Form>("frmSrchPrdAll").Show(vbModal);
    const long prdId = c.lngSelPrdId;
    if (prdId <= 0) return;
    Node* product = nullptr;
    try {
        const long subId = static_cast<long>(
            GetFieldValue(c.cnMst, "Select PrdGrpId from PrdMst where PrdId = ?", {prdId}).ToDouble());
        const long mainId = static_cast<long>(
            GetFieldValue(c.cnMst, "Select PrdGrpMnId from PrdGrpMst where PrdGrpId = ?", {subId})
                .ToDouble());
        // Compares the number alone, which is enough because the children of one node are all of
        // one kind. A null parent gives null, so the nested calls below pass a miss at any level
        // through to the end.
        const auto childWithId = [](Node* parent, long id) -> Node* {
            if (!parent) return nullptr;
            for (Node* n : parent->ChildNodes())
                if (NodeId(n->Key()) == id) return n;
            return nullptr;
        };
        Node* root = TView1.Nodes.Find("G");
        product = childWithId(childWithId(childWithId(root, mainId), subId), prdId);
    } catch (const db::Error& e) {
        ShowLibraryInfoBox("(Product master) ", e);
    }
    if (!product) return;
    // Opens every level above the product, up to the root, so that the selected node can be seen.
    for (Node* n = product->Parent(); n; n = n->Parent()) n->SetExpanded(true);
    TView1.SetSelectedItem(product);
    TView1.SetFocus();
}

void FrmProductMaster::CmdPrint_Click() {
    Ctx().intCurDocId = 2;
    Form& report = GetForm("RptPrdMst");
    report.SetCaption("Product Master");
    // Shown without vbModal, unlike the windows that change data, so the handler does not wait for
    // the report to close.
    report.Show();
}

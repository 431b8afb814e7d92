#pragma once
// The product tree: main groups, sub groups and products of the open company,
// the hub from which every product window is opened. The windows it opens
// read blnAdd, intId and the selected node of TView1, and set blnAddOk.
#include <string>

#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/TreeView.h"

// What the product entry window offers the hub: it fills itself for an edit.
class ProductEntryWindow {
public:
    virtual ~ProductEntryWindow() = default;
    virtual void TxtDisplay() = 0;
};

// "'G12'" and the like; the kind letter ("G", "S", "P", empty for the root)
// and the id of a node's key.
std::string NodeKey(char kind, long id);
std::string NodeKind(const std::string& key);
long NodeId(const std::string& key);

class FrmProductMaster : public ui::Form {
public:
    FrmProductMaster();

    bool blnAdd = false;
    bool blnAddOk = false;
    long intId = 0;

    KV_CONTROL(ui::TreeView, TView1);
    KV_CONTROL(ui::Label, lblMnGr);
    KV_CONTROL(ui::Label, lblSubGr);
    KV_CONTROL(ui::Label, lblPrd);
    KV_CONTROL(ui::Frame, FraMain, "Main Group");
    KV_CONTROL(ui::Frame, FraSub, "Sub Group");
    KV_CONTROL(ui::Frame, FraPrd, "Product");
    KV_CONTROL(ui::CommandButton, CmdMAdd, "Add &Main");
    KV_CONTROL(ui::CommandButton, CmdMEdit, "Edit Mai&n");
    KV_CONTROL(ui::CommandButton, CmdMDelete, "Delete Ma&in");
    KV_CONTROL(ui::CommandButton, CmdAdd, "Add &Sub");
    KV_CONTROL(ui::CommandButton, CmdEdit, "Edit S&ub");
    KV_CONTROL(ui::CommandButton, CmdDelete, "Delete Su&b");
    KV_CONTROL(ui::CommandButton, CmdPAdd, "&Add Product");
    KV_CONTROL(ui::CommandButton, CmdpEdit, "&Edit Product");
    KV_CONTROL(ui::CommandButton, CmdpDelete, "&Delete Product");
    KV_CONTROL(ui::CommandButton, CmdRate, "Pr&oduct Rate");
    KV_CONTROL(ui::CommandButton, CmdTax, "Product &Tax");
    KV_CONTROL(ui::CommandButton, cmdSearch, "Sea&rch Product");
    KV_CONTROL(ui::CommandButton, CmdPrint, "&Print");
    KV_CONTROL(ui::CommandButton, CmdClose, "&Close");

    void PopTView();
    const std::string& RememberedKind() const { return kind_; }

protected:
    void Form_Load() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;

private:
    void SetButtons(const ui::Node& node);
    void TakeKind();
    void Rebuild();
    ui::Node* Selected() const { return TView1.SelectedItem(); }
    bool RootSelected() const;
    void SelectAt(int position, bool expandParent, bool expandGrandParent);
    void CmdMAdd_Click();
    void CmdMEdit_Click();
    void CmdMDelete_Click();
    void CmdAdd_Click();
    void CmdEdit_Click();
    void CmdDelete_Click();
    void CmdPAdd_Click();
    void CmdpEdit_Click();
    void CmdpDelete_Click();
    void OpenDated(const char* formName);
    void cmdSearch_Click();
    void CmdPrint_Click();

    std::string kind_;
    int position_ = 0;
    int mains_ = 0, subs_ = 0, products_ = 0;
};

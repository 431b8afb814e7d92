#pragma once
// "Search for Voucher": lists the saved vouchers of the current kind
// (intCurDocId) of the open company and year and hands the chosen key to the
// voucher window of that kind (lngFile1Id). Two names, one dialog:
// frmSearchVchrWP serves the journal, notes, payment and receipt vouchers and
// the payment advice; frmSearchVchr the cash deposit and withdrawal.
#include <string>

#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/ListView.h"

class frmSearchVchr : public ui::Form {
public:
    explicit frmSearchVchr(std::string name = "frmSearchVchr");

    KV_CONTROL(ui::ListView, lvwDoc);
    ui::ControlArray<ui::CommandButton> cmdDoc{this, "cmdDoc", 2};

    // The key chosen; until a selection, the first voucher of the query.
    long lngFile1Id = 0;
    // The window that opened the dialog; receipts and payments (67, 68) hand it the key too.
    ui::Form* Parent = nullptr;

protected:
    // The choice of Ok or Enter handed over: by default to the kind's window.
    virtual void Answer(long key);
    void Form_Load() override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_KeyDown(int& KeyCode, int Shift) override;

private:
    void FillList();
    void Choose(const ui::ListItem* item);
    void Ok();
    bool wp_;
};

class frmSearchVchrWP : public frmSearchVchr {
public:
    frmSearchVchrWP() : frmSearchVchr("frmSearchVchrWP") {}
};

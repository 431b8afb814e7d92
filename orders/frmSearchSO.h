#pragma once
// The order pickers: every order of the kind named in intCurDocId
// (frmSearchSO), only its open-quantity orders (frmSrchOrder), its
// amendments (frmSearchSPOA), or its delivery schedules (frmSearchSch). Ok
// hands the key chosen in lngSelId; Cancel, Esc and the close box hand 0.
#include <string>
#include <vector>

#include "orders/OrderSearch.h"
#include "platform/ui/Ui.h"

class OrderPicker : public ui::Form {
public:
    KV_CONTROL(ui::ListView, lvwDoc);
    KV_CONTROL(ui::ControlArray<ui::CommandButton>, cmdDoc, 2);  // 0 Ok, 1 Cancel

    // The key Ok would hand now.
    long Chosen() const { return chosen_; }

protected:
    struct Look {
        std::string caption;
        // Columns: number, date, [party,] key, year-first date.
        std::vector<std::pair<std::string, int>> columns;
        int left = 0, top = 0, width = 0, height = 0;
        std::string emptyText, emptyTitle;
        std::string numberGap = "  ";  // between prefix and number
    };
    OrderPicker(std::string formName, Look look);
    virtual std::vector<orders::OrderPick> Rows() = 0;

    void Form_Load() override;
    void Form_Activate() override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;

private:
    void Choose();
    void Hand(long key);
    const Look look_;
    long chosen_ = 0;
    bool filled_ = false;
    bool handed_ = false;
};

class frmSearchSO : public OrderPicker {
public:
    frmSearchSO();

protected:
    std::vector<orders::OrderPick> Rows() override;
};

class frmSrchOrder : public OrderPicker {
public:
    frmSrchOrder();

protected:
    std::vector<orders::OrderPick> Rows() override;
};

class frmSearchSPOA : public OrderPicker {
public:
    frmSearchSPOA();

protected:
    std::vector<orders::OrderPick> Rows() override;
};

class frmSearchSch : public OrderPicker {
public:
    frmSearchSch();

protected:
    std::vector<orders::OrderPick> Rows() override;
};

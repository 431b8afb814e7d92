#pragma once
// The register-batch picker: the batches of a product with their supplier and
// purchase quantity; OK hands the chosen one to the invoice that opened it.
#include <vector>

#include "document/core/Refusal.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/ListView.h"
#include "trading/BatchPick.h"

// The window a batch is chosen for: it writes the batch into its line, or
// refuses it with the box the picker shows.
class BatchTaker {
public:
    virtual document::Check TakeBatchChoice(const trading::BatchChoice& batch, double stock) = 0;
    // Cancel: the line keeps no cess value.
    virtual void BatchCancelled() = 0;

protected:
    ~BatchTaker() = default;
};

class frmPrdNoQty : public ui::Form {
public:
    frmPrdNoQty();

    KV_CONTROL(ui::Label, lblPrdNameCap, "Product Name:  ");
    KV_CONTROL(ui::Label, lblPrdName);
    KV_CONTROL(ui::Label, lblStockCap, "Bal Stock");
    KV_CONTROL(ui::Label, lblStock, "Label2");
    KV_CONTROL(ui::ListView, lvwClrQty);
    KV_CONTROL(ui::CommandButton, cmdOk, "&Ok");
    KV_CONTROL(ui::CommandButton, cmdCancel, "&Cancel");

    // Set by the invoice before the picker shows.
    BatchTaker* taker = nullptr;
    double stock = 0;
    // Lists the product's batches.
    void showPrdNoQty(long lngPrdId);
    const std::vector<trading::BatchChoice>& Batches() const { return batches_; }

protected:
    void Form_KeyPress(int& KeyAscii) override;

private:
    void cmdOk_Click();
    void cmdCancel_Click();
    std::vector<trading::BatchChoice> batches_;
};

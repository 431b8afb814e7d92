#pragma once
// What the stock documents' print dialog receives, until that dialog is built:
// registered under its name, it counts its showings and keeps the kind and key.
#include <memory>

#include "platform/ui/Form.h"
#include "shell/WorkingContext.h"

class PdnPrintStandIn : public ui::Form {
public:
    PdnPrintStandIn() : Form("RptWIPBill") {}
    inline static int docId = 0, shown = 0;
    inline static long spId = 0;

    // Registered afresh, nothing seen yet.
    static void Register() {
        ui::RegisterForm("RptWIPBill", [] { return std::make_shared<PdnPrintStandIn>(); });
        shown = docId = 0;
        spId = 0;
    }

protected:
    void Form_Load() override {
        ++shown;
        docId = Ctx().intCurDocId;
        spId = Ctx().lngCurSpId;
    }
};

#pragma once
// "Search for Voucher" over the TR-6 challans: the voucher search under a
// third name, answering in lngSelId and handing the key to the challan window.
#include "document/voucher/frmSearchVchr.h"

class FrmSearchTR6 : public frmSearchVchr {
public:
    FrmSearchTR6() : frmSearchVchr("FrmSearchTR6") {}

protected:
    void Form_Load() override;
    void Answer(long key) override;
};

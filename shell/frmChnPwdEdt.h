#pragma once
// Changing the company's edit/delete password.
#include "shell/PasswordChangeForm.h"

class frmChnPwdEdt : public PasswordChangeForm {
public:
    frmChnPwdEdt();

protected:
    void Form_Load() override;

private:
    void cmdSave_Click() override;
};

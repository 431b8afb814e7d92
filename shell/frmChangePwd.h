#pragma once
// The logged-in user changes his own password; the super user the
// installation's super-user password.
#include "shell/PasswordChangeForm.h"

class frmChangePwd : public PasswordChangeForm {
public:
    frmChangePwd();

protected:
    void Form_Load() override;

private:
    void cmdSave_Click() override;
};

#pragma once
// The notices of the working context: no company to load, and a company or
// year changed under an open window.
#include "platform/db/Connection.h"
#include "shell/WorkingContext.h"

// Fills the company heading from the company's NewMst row (ReadCompanyInfo),
// with a notice when there is none.
void LoadCompanyInfo(int newId, const db::Connection& cnSys);

// False, after a notice, when the working context has moved on from the window's company.
bool CanSaveFor(const LoadedCompany& loaded, bool yearToo);

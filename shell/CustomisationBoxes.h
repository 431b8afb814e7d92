#pragma once
// The boxes of the company's entry-form customisation.
#include "platform/db/Connection.h"

// Says that the settings file lacks the customisation tables.
void ShowMissingCustomisationTables();

// Writes the default customisation of a company and year
// (WriteDefaultCustomisation): each failure is shown and the closing notice
// left out. True when all was written.
bool SetDefaultCustomisation(int companyId, int yearId, db::Connection& cnSys, db::Connection& cnSet);

#pragma once
namespace app {
// Registers every window of the system by name, each area folder its own.
void RegisterForms();
// Binds the text prints that windows of one area reach in another by name.
void RegisterTextPrints();
// Binds each document's step of the recalculation of saved bills.
void BindBillRecalcs();
}  // namespace app

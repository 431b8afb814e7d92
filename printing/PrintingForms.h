#pragma once
// Registers the printing windows under their names.
void RegisterPrintingForms();

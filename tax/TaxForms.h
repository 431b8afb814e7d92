#pragma once
// Registers the windows of the tax reports by name.
void RegisterTaxForms();

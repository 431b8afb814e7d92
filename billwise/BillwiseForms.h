#pragma once
// Registers the bill-wise windows in the form registry.
void RegisterBillwiseForms();

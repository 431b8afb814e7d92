#pragma once
// Registers the windows of the stock reports by name.
void RegisterStockForms();

#pragma once
// Registers the windows of the sales area by name.
void RegisterSalesForms();

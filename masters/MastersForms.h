#pragma once
// Registers the windows of the account and product masters by name.
void RegisterMastersForms();

#pragma once
// Registers the stores' windows by their form names.
void RegisterStoresForms();

#pragma once
// Registers the production windows by name.
void RegisterProductionForms();

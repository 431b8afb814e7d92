#pragma once
// Registers the purchase windows with the form registry.
void RegisterPurchaseForms();

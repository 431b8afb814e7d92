#pragma once
// Registers the trading windows with the form registry.
void RegisterTradingForms();

#pragma once
// Registers the excise windows by name.
void RegisterExciseForms();

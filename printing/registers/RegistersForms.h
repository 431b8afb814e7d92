#pragma once
// Registers the register windows by their form names.
void RegisterRegistersForms();

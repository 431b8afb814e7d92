#pragma once
// Registers the label and envelope windows under their names.
void RegisterLabelsForms();

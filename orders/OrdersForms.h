#pragma once
// Registers the order windows by their form names.
void RegisterOrdersForms();

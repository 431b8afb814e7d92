#pragma once
// Registers the windows of the document links by name.
void RegisterLinksForms();

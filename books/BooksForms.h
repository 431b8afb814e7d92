#pragma once
// Registers the windows of the account books by name.
void RegisterBooksForms();

#pragma once
// Registers the shell's windows by name, with the main window's commands that
// belong to them. Each area folder has one such function.
void RegisterShellForms();

#pragma once
namespace app {
// Registers every window of the system by name, each area folder its own.
void RegisterForms();
}  // namespace app

#pragma once
namespace app {
// Registers every window of the system by name.
void RegisterForms();
}  // namespace app

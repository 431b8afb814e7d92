#pragma once
// Registers the windows of the data administration by name.
void RegisterAdminForms();

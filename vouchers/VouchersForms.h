#pragma once
// Registers the windows of the vouchers by name.
void RegisterVouchersForms();

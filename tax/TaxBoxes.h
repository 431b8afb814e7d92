#pragma once
// The information box after which a step of the tax windows goes on: the
// step's code, the error's number, a joint and its description.
#include <exception>
#include <string_view>

void TaxStepBox(std::string_view code, const std::exception& e, std::string_view joint = " ",
                std::string_view title = "Information Message");

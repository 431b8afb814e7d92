#pragma once
// One extra field of a document kind and the value a document holds for it.
#include <string>

namespace document {

struct ExtraField {
    long fieldId = 0;
    std::string name;
    std::string valid;  // the check code "0" to "4"
    std::string value;

    friend bool operator==(const ExtraField&, const ExtraField&) = default;
};

}  // namespace document

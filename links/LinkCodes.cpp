/*
 * Translates the stored link codes to texts and rules; the edit and delete tests both go through
 * EffectiveBaseEdit, so a stored 0 allows both.
 */
#include "links/LinkCodes.h"

#include "platform/base/Text.h"

namespace links {

std::string_view BaseEditText(int code) {
    if (code < 1 || code > static_cast<int>(kBaseEditTexts.size())) return {};
    // Codes start at 1 and the array at 0: code 3 reads element 2, "Edit, Delete".
    return kBaseEditTexts[code - 1];
}

int BaseEditCode(std::string_view text) {
    const std::string trimmed = kv::Trim(text);
    for (std::size_t i = 0; i < kBaseEditTexts.size(); ++i)
        if (kv::IEquals(trimmed, kBaseEditTexts[i])) return static_cast<int>(i) + 1;
    return 0;
}

int EffectiveBaseEdit(int stored) { return stored == 0 ? kEditDelete : stored; }

bool BaseEditAllowsEdit(int stored) {
    const int code = EffectiveBaseEdit(stored);
    // Names the two forbidding codes, so an unknown code allows the edit.
    return code != kDeletableNoEdit && code != kNoEditNoDelete;
}

bool BaseEditAllowsDelete(int stored) {
    const int code = EffectiveBaseEdit(stored);
    return code != kEditableNoDelete && code != kNoEditNoDelete;
}

bool IsNextCompulsory(const db::Value& agQDefExt1) {
    const std::string text = agQDefExt1.ToString();
    return !text.empty() && text.substr(0, 1) == kNextCompulsory;
}

std::string_view DefinitionClass(std::string_view docClass) {
    // Class "3" becomes "2"; other classes come back as passed, untrimmed.
    return kv::Trim(docClass) == kClassSchedule ? kClassOrder : docClass;
}

}  // namespace links

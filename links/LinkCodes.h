#pragma once
// The codes a link definition (AgQDef) keeps, and what they mean.
#include <array>
#include <string_view>

#include "platform/db/Value.h"

namespace links {

// LinkBase: what the link is counted on. Stored and shown only; every pending
// balance is counted on quantities.
inline constexpr int kLinkOnQty = 1;
inline constexpr int kLinkOnValue = 2;
inline constexpr std::string_view kLinkOnQtyText = "Qty";
inline constexpr std::string_view kLinkOnValueText = "Value";

// BaseEdit: what may still be done to a base document once something was drawn from it.
inline constexpr int kEditableNoDelete = 1;
inline constexpr int kDeletableNoEdit = 2;
inline constexpr int kEditDelete = 3;
inline constexpr int kNoEditNoDelete = 4;
// The texts of codes 1 to 4, in code order.
inline constexpr std::array<std::string_view, 4> kBaseEditTexts = {
    "Editable, No Delete", "Deletable, No Edit", "Edit, Delete", "No Edit, No Delete"};

// The text of a BaseEdit code; empty for a code outside 1 to 4.
std::string_view BaseEditText(int code);
// The code whose text this is (trimmed, any case); 0 for none.
int BaseEditCode(std::string_view text);
// A definition saved without a rule (0) is treated as "Edit, Delete".
int EffectiveBaseEdit(int stored);
bool BaseEditAllowsEdit(int stored);
bool BaseEditAllowsDelete(int stored);

// AgQDefExt1: its first character "2" when the next document must come from a
// link, "1" when it need not; a Null or blank value is "1".
inline constexpr std::string_view kNextCompulsory = "2";
inline constexpr std::string_view kNextOptional = "1";
bool IsNextCompulsory(const db::Value& agQDefExt1);

// Document classes of the link rows: the header's table.
inline constexpr std::string_view kClassDocument = "1";  // SP
inline constexpr std::string_view kClassOrder = "2";     // SPOrd
inline constexpr std::string_view kClassSchedule = "3";  // SPOrdSch
// A schedule has no definitions of its own: it offers under those of its order's kind.
std::string_view DefinitionClass(std::string_view docClass);

}  // namespace links

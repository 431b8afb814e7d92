#pragma once
// A product typed on a document line that the masters do not hold yet, added
// without leaving the document.
#include <cstdint>
#include <functional>
#include <string>

namespace db {
class Connection;
}
namespace ui {
class ComboBox;
}

// The window in which the user picks an added product's sub-group, given when
// the windows are registered: the sub-group chosen, or 0 for none.
void SetProductGroupPicker(std::function<std::int64_t()> pick);

// Says that a product cannot be added while the company has no sub-group.
void SayNoPrdSubGroup();

// What every document window's product box does with the typed text (on
// leaving the box and on Enter): the product of the open company of that name
// (trimmed, any case); otherwise, after the question, the product AddPrd adds
// with the text as it stands. 0 when the text is blank, when the user answers
// No or may not add products, or when nothing was added: the box's validation
// is then cancelled, or its Enter goes no further.
std::int64_t FindOrAddPrd(const std::string& typed, db::Connection& cnMst);

// Adds the product without looking the name up (the caller has): its name in
// name parts of 40 characters, reused by their trimmed capitals; type finished,
// unit 1, number control by the company's setting and the sub-group the user
// picks. The year is not used. Returns the new PrdId, or 0 after a box when
// the user may not add products, picks no sub-group or the save fails; then
// nothing is written.
std::int64_t AddPrd(const std::string& name, std::int16_t newId, std::int16_t oldId, db::Connection& cnMst);

// Looks the name up itself and gives the id found; otherwise asks its own
// question and adds a raw product under the company's first sub-group and
// first unit, with the whole name as its one name part, and adds the name to
// the caller's product list. 0 when the user declines or nothing was added.
std::int64_t AddNewPrd(db::Connection& cnMst, std::int16_t newId, const std::string& code,
                       const std::string& name, ui::ComboBox& products);

// The older AddPrd: one name part for the whole name, the company's first
// sub-group without asking, number control "0".
std::int64_t AddPrd1(const std::string& name, std::int16_t newId, std::int16_t oldId, db::Connection& cnMst);

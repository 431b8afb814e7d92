#pragma once
// The rights a document window needs before it adds to the masters for the
// user: a party or a product typed on a document becomes a master row only
// for a user who may keep that master.
#include <string_view>

// Whether the logged-in user holds the main window's item of that caption
// ("&Product Master"): the super user always, nobody never, any other user
// when a rights row of the open company grants the item.
bool HasMenuRight(std::string_view caption);

// The same for adding a product or a party; a refusal is said in a box.
bool MayAddProduct();
bool MayAddParty();

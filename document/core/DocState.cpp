#include "document/core/DocState.h"

#include <array>
#include <cstddef>

namespace document {

namespace {

constexpr std::size_t kParts = static_cast<std::size_t>(DocPart::LineEntry) + 1;
using Row = std::array<bool, kParts>;

// One row a state, one column a part, in the order of DocPart:
//   Number Series New Edit Delete Search Print SavePrint Save Cancel Close Header Amount Lines LineEntry
constexpr std::array<Row, 5> kTable = {{
    /* Idle    */ {1, 1, 1, 0, 0, 1, 0, 0, 0, 1, 1, 0, 0, 0, 0},
    /* Viewing */ {1, 1, 1, 1, 1, 1, 1, 0, 0, 1, 1, 0, 0, 1, 0},
    /* Adding  */ {0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1},
    /* Editing */ {0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1},
    /* Locked  */ {0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 0, 1, 1, 1},
}};

}  // namespace

bool Enables(DocState state, DocPart part) {
    return kTable[static_cast<std::size_t>(state)][static_cast<std::size_t>(part)];
}

bool Entering(DocState state) { return Enables(state, DocPart::Save); }

}  // namespace document

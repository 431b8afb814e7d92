#pragma once
// A row struct filled from a source row by the struct's own columns, for the
// merge units only.
#include "admin/merge/MergeRun.h"
#include "platform/db/Recordset.h"
#include "rules/rows/DocumentRows.h"
#include "rules/rows/RowTable.h"

namespace merge {

// Every column of the row that the source row holds; one an older source
// lacks keeps the struct's default.
template <class Row>
Row FromSource(const db::Recordset& src) {
    Row row;
    for (const auto& c : rows::detail::TableOf<Row>().columns) {
        const db::Value v = Src(src, c.name);
        if (!v.IsMissing()) rows::detail::Set(row, c, v);
    }
    return row;
}

// The masters a document names beside accounts, products and units.
inline constexpr Ref kPack{"PackMst", "TypeId", "PackType", ""};
inline constexpr Ref kCategory{"CngeeCat", "CatId", "Category", ""};
inline constexpr Ref kDocField{"SpFldMst", "SPFldId", "SPFldName", "SpFldNewId"};
inline constexpr Ref kTerm{"TermMst", "TermId", "TermName", ""};

// A document line of the source written under spId as line srNo, its masters
// translated by name; gives the row written.
rows::SPDet MergedLine(MergeRun& run, const db::Recordset& lines, long spId, int srNo);

}  // namespace merge

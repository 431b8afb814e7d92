#pragma once
// A row struct filled from a source row by the struct's own columns, for the
// merge units only.
#include <string_view>
#include <vector>

#include "admin/merge/MergeRun.h"
#include "platform/db/Recordset.h"
#include "rules/rows/DocumentRows.h"
#include "rules/rows/RowTable.h"

namespace merge {

// Every column of the row that the source row holds; one an older source
// lacks keeps the struct's default. Read by position: the positions are found
// once for the selections of one statement.
template <class Row>
Row FromSource(SourceFields& src) {
    const auto& columns = rows::detail::TableOf<Row>().columns;
    static const std::vector<std::string_view> names = [&] {
        std::vector<std::string_view> n;
        for (const auto& c : columns) n.emplace_back(c.name);
        return n;
    }();
    const std::vector<int>& at = src.RowColumns(names);
    Row row;
    db::Recordset& rs = src.Rows();
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (at[i] < 0) continue;
        const db::Field f = rs[at[i]];
        if (!f.IsNull()) rows::detail::Set(row, columns[i], f);
    }
    return row;
}

// The masters a document names beside accounts, products and units.
inline constexpr Ref kPack{"PackMst", "TypeId", "PackType", ""};
inline constexpr Ref kCategory{"CngeeCat", "CatId", "Category", ""};
inline constexpr Ref kDocField{"SpFldMst", "SPFldId", "SPFldName", "SpFldNewId"};
inline constexpr Ref kTerm{"TermMst", "TermId", "TermName", ""};

// The net amount of a source document (SP) from its header and its lines'
// part; the round-off, freight, octroi and the lines' duty stay out of it.
double DocumentAmount(SourceFields& head, double lines);
// A source document's lines' part of its amount, read alone.
double LinesAmount(MergeRun& run, long spId);

// A document line of the source as spDetId under spId as line srNo, its
// masters translated by name; the caller writes it.
rows::SPDet MergedLine(MergeRun& run, SourceFields& lines, long spDetId, long spId, int srNo);

}  // namespace merge

#pragma once
// The series of saved documents of one kind that an entry window walks with
// its up and down buttons (rules/SeriesWalk.h): each document's key and number.
#include <string_view>
#include <vector>

#include "platform/db/Connection.h"

namespace series {

// One document of the series: its key and its number.
struct SeriesRow {
    long key = 0;
    long docNo = 0;
    friend bool operator==(const SeriesRow&, const SeriesRow&) = default;
};

// The rows of a selection whose first two columns are the key and the number,
// in the order the selection gives them.
std::vector<SeriesRow> ReadSeriesRows(const db::Connection& cn, std::string_view sql,
                                      const db::Params& params = {});

}  // namespace series

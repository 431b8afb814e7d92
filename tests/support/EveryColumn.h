/*
 * Sends one row out of a table and back through its row struct and compares the raw readings. A
 * plain INSERT, built from the live schema, gives each column its own value; rows::Load takes the
 * row into the struct, rows::Delete removes it and rows::Insert writes the struct back. A column
 * the struct lacks cannot carry its value across, so the second reading differs from the first.
 */
#pragma once
// Proves that a row struct of rules/rows/Rows.h holds every column of its
// table: a row with a value of its own in every column is read into the struct
// and written back from it unchanged.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/Date.h"
#include "platform/base/Text.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Schema.h"
#include "rules/rows/Rows.h"

namespace testing_support {

struct ColumnType {
    std::string name, type;
};

inline std::vector<ColumnType> ColumnsOf(const db::Connection& cn, const std::string& table) {
    std::vector<ColumnType> columns;
    for (const db::ColumnInfo& c : db::TableColumns(cn, table))
        columns.push_back({c.name, kv::ToUpper(c.type)});
    return columns;
}

inline std::vector<db::Value> RowValues(const db::Connection& cn, const std::string& table) {
    db::Recordset rs;
    rs.Open(cn, "SELECT * FROM " + table);
    std::vector<db::Value> values;
    for (int i = 0; !rs.Eof() && i < rs.FieldCount(); ++i) values.push_back(rs.Get(i));
    return values;
}

// The table must be empty.
template <class Row>
void ExpectEveryColumnComesBack(db::Connection& cn) {
    const std::string table(rows::TableName<Row>());
    std::string names, marks;
    db::Params values;
    int i = 0;
    // The value depends on the column's place and type. The fourth column (i = 3) gets 2024-04-04
    // as a date, v3 as text, 3.25 as a double and 103 otherwise, so two columns swapped in the
    // struct show up as well.
    for (const auto& c : ColumnsOf(cn, table)) {
        names += (names.empty() ? "" : ", ") + c.name;
        marks += marks.empty() ? "?" : ", ?";
        // The first column is taken to be the key and gets 5, the id that Load and Delete use
        // below.
        if (i == 0)
            values.emplace_back(5);
        else if (c.type == "DATE")
            values.emplace_back(kv::Date::FromYmd(2024, 4, 1).AddDays(i));
        else if (c.type.find("CHAR") != std::string::npos)
            values.emplace_back("v" + std::to_string(i));
        else if (c.type == "DOUBLE" || c.type == "REAL")
            values.emplace_back(i + 0.25);
        else
            values.emplace_back(100 + i);
        ++i;
    }
    cn.Execute("INSERT INTO " + table + " (" + names + ") VALUES (" + marks + ")", values);
    const auto written = RowValues(cn, table);

    const auto row = rows::Load<Row>(cn, 5);
    ASSERT_TRUE(row.has_value());
    rows::Delete<Row>(cn, 5);
    EXPECT_TRUE(RowValues(cn, table).empty());
    rows::Insert(cn, *row);
    EXPECT_EQ(RowValues(cn, table), written);
    EXPECT_EQ(rows::Load<Row>(cn, 5), row);
    EXPECT_FALSE(rows::Load<Row>(cn, 6).has_value());
}

}  // namespace testing_support

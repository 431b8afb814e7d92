/*
 * Writes cells through office::Workbook and checks the outcome: a saved file is read back with
 * XlsxSheet, and a failed save must give an error and leave no file. Cells are set by row and
 * column number, counted from 1, and read back by column letters and row.
 */
#include "platform/office/Workbook.h"

#include <gtest/gtest.h>

#include "tests/support/TempFolder.h"
#include "tests/support/XlsxReader.h"

namespace {

TEST(Workbook, LettersForEveryColumn) {
    // Letters count in 26s without a zero digit: 36 is 26 + 10, so "AJ", and 703 comes right after
    // "ZZ" at 702.
    const std::pair<int, const char*> cases[] = {{1, "A"},   {26, "Z"},  {27, "AA"}, {30, "AD"},
                                                 {36, "AJ"}, {52, "AZ"}, {53, "BA"}, {703, "AAA"}};
    for (const auto& [n, letters] : cases) EXPECT_EQ(office::ColumnLetters(n), letters) << n;
}

TEST(Workbook, SavedCellsReadBackAsText) {
    testing_support::TempFolder dir;
    office::Workbook book;
    book.SetCell(1, 3, "Shree Metals");
    book.SetCell(6, 3, "From:01-04-2024 && <x>");
    book.SetCell(10, 36, "12.50");
    // The later text for the same cell replaces the earlier one.
    book.SetCell(10, 36, "1192.00");
    const auto file = dir.path() / "out.xlsx";
    EXPECT_FALSE(book.SaveAs(file).has_value());
    const testing_support::XlsxSheet sheet(file);
    EXPECT_EQ(sheet.Cell("C1"), "Shree Metals");
    EXPECT_EQ(sheet.Cell("C6"), "From:01-04-2024 && <x>");
    EXPECT_EQ(sheet.Cell("AJ10"), "1192.00");
    EXPECT_EQ(sheet.Cell("A1"), "");
    EXPECT_EQ(sheet.LastColumn(), 36);
}

TEST(Workbook, UnwritableFolderGivesTheErrorAndNoFile) {
    testing_support::TempFolder dir;
    office::Workbook book;
    book.SetCell(1, 1, "x");
    const auto file = dir.path() / "missing" / "out.xlsx";
    const auto failed = book.SaveAs(file);
    ASSERT_TRUE(failed.has_value());
    EXPECT_NE(failed->number, 0);
    EXPECT_FALSE(failed->description.empty());
    EXPECT_FALSE(std::filesystem::exists(file));
}

}  // namespace

#include "platform/office/Workbook.h"

#include <xlsxwriter.h>

namespace office {

std::string ColumnLetters(int column) {
    std::string letters;
    for (int n = column; n > 0; n = (n - 1) / 26) letters.insert(letters.begin(), char('A' + (n - 1) % 26));
    return letters;
}

void Workbook::SetCell(int row, int column, std::string text) { cells_[{row, column}] = std::move(text); }

const std::string& Workbook::Cell(int row, int column) const {
    static const std::string none;
    const auto it = cells_.find({row, column});
    return it == cells_.end() ? none : it->second;
}

std::optional<SaveError> Workbook::SaveAs(const std::filesystem::path& path) const {
    // The writer puts its temporary parts beside the file, so a folder that
    // cannot be written fails at the close, before the file exists.
    lxw_workbook_options options{};
    std::string tmpdir = path.parent_path().empty() ? std::string(".") : path.parent_path().string();
    options.tmpdir = tmpdir.data();
    // The cells are written row after row, so each row goes out as it is
    // written, its text inline: a year of bills is neither held twice nor
    // looked up in a table of shared strings.
    options.constant_memory = LXW_TRUE;
    lxw_workbook* book = workbook_new_opt(path.string().c_str(), &options);
    if (!book) return SaveError{LXW_ERROR_CREATING_XLSX_FILE, lxw_strerror(LXW_ERROR_CREATING_XLSX_FILE)};
    lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
    // Its rows' temporary file could not be made beside the workbook.
    lxw_error failed = sheet ? LXW_NO_ERROR : LXW_ERROR_CREATING_TMPFILE;
    for (const auto& [at, text] : cells_) {
        if (failed != LXW_NO_ERROR) break;
        if (text.empty()) continue;
        failed = worksheet_write_string(sheet, static_cast<lxw_row_t>(at.first - 1),
                                        static_cast<lxw_col_t>(at.second - 1), text.c_str(), nullptr);
    }
    const lxw_error closed = workbook_close(book);
    if (failed == LXW_NO_ERROR) failed = closed;
    if (failed == LXW_NO_ERROR) return std::nullopt;
    return SaveError{static_cast<long>(failed), lxw_strerror(failed)};
}

}  // namespace office

#pragma once
// The databases delivered with the program: the installation databases and the
// company templates, each kept as an SQL script under data/sql.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace data {

struct DeliveredFile {
    std::string name;     // file name in the program folder
    std::string_view sql; // the script that creates it
    int version = 0;      // from the script's "-- version: N" line
    bool isTemplate = false;
};

// Every delivered file, installation databases first.
const std::vector<DeliveredFile>& DeliveredFiles();
const DeliveredFile* FindDeliveredFile(std::string_view name);

// Creates every missing delivered file in the folder. Company templates older
// than their script are rebuilt; no other existing file is ever touched.
// Returns the names of the files created or rebuilt.
std::vector<std::string> EnsureDeliveredFiles(const std::filesystem::path& folder);

}  // namespace data

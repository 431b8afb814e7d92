#pragma once
// The databases delivered with the program, each made from its SQL script
// under data/sql.
#include <string>
#include <string_view>
#include <vector>

namespace data {

struct DeliveredFile {
    std::string name;      // file name in the program folder
    std::string_view sql;  // the script that creates it
    int version = 0;       // from the script's "-- version: N" line
    bool isTemplate = false;
};

// Every delivered file, installation databases first.
const std::vector<DeliveredFile>& DeliveredFiles();
const DeliveredFile* FindDeliveredFile(std::string_view name);

}  // namespace data

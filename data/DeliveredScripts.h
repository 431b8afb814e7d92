#pragma once
#include <string_view>
#include <vector>

namespace data {

// One delivered text file: a script of data/sql, named after the file it
// creates, or a layout of data/reports under its own name.
struct EmbeddedScript {
    std::string_view fileName;
    std::string_view sql;
};

const std::vector<EmbeddedScript>& EmbeddedScripts();
const std::vector<EmbeddedScript>& EmbeddedLayouts();

}  // namespace data

#pragma once
#include <string_view>
#include <vector>

namespace data {

// One script of data/sql, named after the file it creates.
struct EmbeddedScript {
    std::string_view fileName;
    std::string_view sql;
};

const std::vector<EmbeddedScript>& EmbeddedScripts();

}  // namespace data

/*
 * Builds the list of delivered databases from the embedded scripts on first use and keeps it for
 * the whole run; lookups by name scan that same list.
 */
#include "data/DeliveredList.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "data/DeliveredScripts.h"
#include "platform/base/Text.h"

namespace data {
namespace {

// Copied to each new company's files; they hold no user data.
constexpr std::array<std::string_view, 7> kTemplates = {
    "ZQDATM1.MDB", "ZQDATF.MDB", "ZQDATFR.MDB", "ZQDATS.MDB", "ZQDATSEC.MDB", "ZQDATP.MDB", "ZQDATAT.MDB"};

int ScriptVersion(std::string_view sql, std::string_view name) {
    constexpr std::string_view tag = "-- version:";
    const auto at = sql.find(tag);
    if (at == std::string_view::npos)
        throw std::logic_error("delivered script " + std::string(name) + " has no '-- version:' line");
    // Without a closing newline, find gives npos and the count stays huge, which substr cuts to
    // the end of the script.
    return static_cast<int>(kv::Val(sql.substr(at + tag.size(), sql.find('\n', at) - at - tag.size())));
}

}  // namespace

const std::vector<DeliveredFile>& DeliveredFiles() {
    // A script without its version line throws out of this initialiser, so the list stays unbuilt
    // and the next call tries again.
    static const std::vector<DeliveredFile> files = [] {
        std::vector<DeliveredFile> list;
        for (const auto& s : EmbeddedScripts()) {
            DeliveredFile f;
            f.name = std::string(s.fileName);
            f.sql = s.sql;
            f.version = ScriptVersion(s.sql, s.fileName);
            f.isTemplate = std::find(kTemplates.begin(), kTemplates.end(), s.fileName) != kTemplates.end();
            list.push_back(std::move(f));
        }
        // Stable, so each group keeps the order of the embedded scripts.
        std::stable_sort(list.begin(), list.end(), [](const DeliveredFile& a, const DeliveredFile& b) {
            return !a.isTemplate && b.isTemplate;
        });
        return list;
    }();
    return files;
}

// The match is case-sensitive; the pointer stays valid because the list never changes once built.
const DeliveredFile* FindDeliveredFile(std::string_view name) {
    for (const auto& f : DeliveredFiles())
        if (f.name == name) return &f;
    return nullptr;
}

}  // namespace data

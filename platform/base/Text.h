#pragma once
// Text helpers with the semantics the stored data and the typed input rely on.
#include <cstddef>
#include <string>
#include <string_view>

namespace kv {

// Numeric value of a text as Val reads it: blanks, tabs and line feeds are skipped
// anywhere, the longest leading number is taken ("12abc" is 12, "1,000" is 1,
// "1e3" is 1000, "&HFF" is 255) and a text with no leading number is 0.
double Val(std::string_view text);

// ASCII case folding, as the schema's NOCASE columns compare texts.
std::string ToUpper(std::string_view text);
std::string ToLower(std::string_view text);
bool IEquals(std::string_view a, std::string_view b);
// Negative, zero or positive, ignoring ASCII case.
int ICompare(std::string_view a, std::string_view b);

// Orders names without regard to case, for maps keyed by names.
struct ILess {
    bool operator()(std::string_view a, std::string_view b) const { return ICompare(a, b) < 0; }
    using is_transparent = void;
};

// Blanks only, as Trim, LTrim and RTrim.
std::string Trim(std::string_view text);
std::string LTrim(std::string_view text);
std::string RTrim(std::string_view text);

// Shortest text that reads back as the same double ("1.5", "100", "0.1").
std::string NumberToText(double value);

// Texts are UTF-8: widths in characters count code points, not bytes.
std::size_t CharCount(std::string_view text);
// The first n characters of a text.
std::string_view LeftChars(std::string_view text, std::size_t n);

}  // namespace kv

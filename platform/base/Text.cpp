/*
 * Reads numbers out of typed text, writes doubles back as text, and compares, trims and measures
 * strings. Val strips blanks first, then hands "&H" and "&O" texts to ValRadix and everything else
 * to a hand-made scan that ends in strtod. Both comparisons share one ASCII fold, so they agree on
 * which texts are equal. The two character helpers treat text as UTF-8 and share one test for
 * continuation bytes. Nothing here keeps state between calls.
 */
#include "platform/base/Text.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace kv {
namespace {

bool IsValBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Reads digits from pos up to the first one the radix does not have, and wraps the result by size:
// "&HFFFF" is 65535, above 32767, so it gives -1, while "&H10000" stays 65536.
double ValRadix(const std::string& s, std::size_t pos, int radix) {
    std::uint64_t v = 0;
    bool any = false;
    for (; pos < s.size(); ++pos) {
        const int c = std::toupper(static_cast<unsigned char>(s[pos]));
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (radix == 16 && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            break;
        if (digit >= radix) break;
        v = v * radix + digit;
        any = true;
        // Stopping past 32 bits keeps v from overflowing; the mask below then drops the higher
        // bits, and any later digits are ignored.
        if (v > 0xFFFFFFFFull) break;
    }
    if (!any) return 0;
    // Hex and octal literals are 16- or 32-bit signed values.
    if (v <= 0xFFFF) return v > 0x7FFF ? static_cast<double>(v) - 65536.0 : static_cast<double>(v);
    v &= 0xFFFFFFFFull;
    return v > 0x7FFFFFFF ? static_cast<double>(v) - 4294967296.0 : static_cast<double>(v);
}

}  // namespace

double Val(std::string_view text) {
    std::string s;
    s.reserve(text.size());
    for (char c : text)
        if (!IsValBlank(c)) s += c;
    if (s.size() >= 2 && s[0] == '&') {
        const char r = static_cast<char>(std::toupper(static_cast<unsigned char>(s[1])));
        if (r == 'H') return ValRadix(s, 2, 16);
        if (r == 'O') return ValRadix(s, 2, 8);
    }
    std::size_t i = 0;
    std::string num;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) num += s[i++];
    bool digits = false;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
        num += s[i++];
        digits = true;
    }
    if (i < s.size() && s[i] == '.') {
        num += s[i++];
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
            num += s[i++];
            digits = true;
        }
    }
    // A lone sign or point, such as "-" or ".", has no digit and is 0.
    if (!digits) return 0;
    // D marks an exponent as E does, but strtod knows only e, so the exponent is rebuilt: "1d3"
    // becomes "1e3". It is added only once a digit follows, so "5e+" stays 5.
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
        std::size_t j = i + 1;
        std::string exp = "e";
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) exp += s[j++];
        bool expDigits = false;
        while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) {
            exp += s[j++];
            expDigits = true;
        }
        if (expDigits) num += exp;
    }
    // num holds only a sign, digits, a point and an exponent, so strtod never meets words like
    // "inf" or a "0x" prefix.
    return std::strtod(num.c_str(), nullptr);
}

std::string ToUpper(std::string_view text) {
    std::string s(text);
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::string ToLower(std::string_view text) {
    std::string s(text);
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

namespace {
inline unsigned char FoldAscii(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + 32 : c; }
}  // namespace

// Bytes compare as unsigned, so non-ASCII characters sort after ASCII ones; a text that begins
// another sorts before it.
int ICompare(std::string_view a, std::string_view b) {
    const std::size_t n = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char ca = FoldAscii(static_cast<unsigned char>(a[i]));
        const unsigned char cb = FoldAscii(static_cast<unsigned char>(b[i]));
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// Field names are looked up on every read and write: keep this cheap.
bool IEquals(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i] &&
            FoldAscii(static_cast<unsigned char>(a[i])) != FoldAscii(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::string LTrim(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    return std::string(text.substr(i));
}

std::string RTrim(std::string_view text) {
    std::size_t n = text.size();
    while (n > 0 && text[n - 1] == ' ') --n;
    return std::string(text.substr(0, n));
}

// The temporary from RTrim lives until LTrim has returned its own copy.
std::string Trim(std::string_view text) { return LTrim(RTrim(text)); }

std::string NumberToText(double value) {
    // Also catches negative zero, which would otherwise print as "-0".
    if (value == 0) return "0";
    if (std::isnan(value)) return "NaN";
    // Fifteen significant digits, as the stored data's own texts of doubles.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15G", value);
    std::string s = buf;
    const auto e = s.find('E');
    std::string mant = e == std::string::npos ? s : s.substr(0, e);
    const std::string exp = e == std::string::npos ? "" : s.substr(e);
    if (mant.find('.') != std::string::npos) {
        while (!mant.empty() && mant.back() == '0') mant.pop_back();
        if (!mant.empty() && mant.back() == '.') mant.pop_back();
    }
    return mant + exp;
}

namespace {
bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }
}  // namespace

std::size_t CharCount(std::string_view text) {
    std::size_t n = 0;
    for (char c : text)
        if (!IsContinuation(c)) ++n;
    return n;
}

// Stops at the lead byte of character n + 1, so no character is split: two characters of "aéb" are
// three bytes. The result points into text and must not outlive it.
std::string_view LeftChars(std::string_view text, std::size_t n) {
    std::size_t i = 0;
    for (; i < text.size(); ++i) {
        if (IsContinuation(text[i])) continue;
        if (n == 0) break;
        --n;
    }
    return text.substr(0, i);
}

}  // namespace kv

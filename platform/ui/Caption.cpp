/*
 * Reads the access marks of captions in one left-to-right scan per function. All three share one
 * test for an "&" that marks nothing, and take "&&" as a pair.
 */
#include "platform/ui/Caption.h"

#include <cctype>

namespace ui {

namespace {
// An "&" that marks no access key: one before a blank or at the end.
bool LiteralAmpersand(const std::string& caption, size_t i) {
    return i + 1 >= caption.size() || caption[i + 1] == ' ';
}
}  // namespace

std::string DisplayCaption(const std::string& caption) {
    std::string out;
    for (size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&' && !LiteralAmpersand(caption, i)) {
            if (caption[i + 1] == '&') {
                out += '&';
                // Skips the pair's second half: in "A&& B" it stands before a blank and would
                // otherwise show as another "&".
                ++i;
            }
            continue;
        }
        out += caption[i];
    }
    return out;
}

std::string ToolkitCaption(const std::string& caption) {
    std::string out;
    for (size_t i = 0; i < caption.size(); ++i) {
        out += caption[i];
        if (caption[i] != '&') continue;
        if (LiteralAmpersand(caption, i))
            out += '&';
        else if (caption[i + 1] == '&')
            out += caption[++i];
    }
    return out;
}

char AccessKeyOf(const std::string& caption) {
    for (size_t i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != '&' || LiteralAmpersand(caption, i)) continue;
        if (caption[i + 1] == '&') {
            // Without this skip "R&&D" would give D as its key.
            ++i;
            continue;
        }
        // The cast to unsigned char keeps toupper defined for letters beyond ASCII.
        return static_cast<char>(std::toupper(static_cast<unsigned char>(caption[i + 1])));
    }
    return 0;
}

}  // namespace ui

#include "platform/report/Document.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "platform/print/Printer.h"

namespace report {
namespace {

// One code point of UTF-8 per cell, with its weight. Kept inline, so a page
// of cells costs no allocation a cell.
struct Cell {
    char bytes[4] = {' '};
    std::uint8_t size = 1;  // 0: the code point is in longer
    bool bold = false;
    std::string longer;  // a malformed run of more than four bytes

    std::string_view ch() const { return size ? std::string_view(bytes, size) : std::string_view(longer); }
    bool Blank() const { return size == 1 && bytes[0] == ' '; }
    void Set(std::string_view cp, bool b) {
        bold = b;
        if (cp.size() <= sizeof bytes) {
            std::copy(cp.begin(), cp.end(), bytes);
            size = static_cast<std::uint8_t>(cp.size());
            longer.clear();
        } else {
            size = 0;
            longer.assign(cp);
        }
    }
};
using Grid = std::vector<std::vector<Cell>>;

// The code point starting at i: a lead byte and its continuation bytes.
std::size_t CodePointSize(std::string_view s, std::size_t i) {
    std::size_t n = 1;
    while (i + n < s.size() && (static_cast<unsigned char>(s[i + n]) & 0xC0) == 0x80) ++n;
    return n;
}

std::vector<std::string> CodePoints(std::string_view s) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t n = CodePointSize(s, i);
        out.emplace_back(s.substr(i, n));
        i += n;
    }
    return out;
}

Grid GridOf(const Page& page) {
    Grid grid;
    for (const auto& item : page.items) {
        if (item.line < 0 || item.column < 0) continue;
        if (static_cast<int>(grid.size()) <= item.line) grid.resize(item.line + 1);
        auto& row = grid[item.line];
        int col = item.column;
        const std::string_view text = item.text;
        for (std::size_t i = 0; i < text.size();) {
            const std::size_t n = CodePointSize(text, i);
            if (static_cast<int>(row.size()) <= col) row.resize(col + 1);
            row[col++].Set(text.substr(i, n), item.bold);
            i += n;
        }
    }
    for (auto& row : grid)
        while (!row.empty() && row.back().Blank()) row.pop_back();
    return grid;
}

unsigned Decode(std::string_view cp) {
    const auto* p = reinterpret_cast<const unsigned char*>(cp.data());
    if (cp.size() == 1) return p[0];
    unsigned v = p[0] & (0xFF >> (cp.size() + 1));
    for (std::size_t i = 1; i < cp.size(); ++i) v = (v << 6) | (p[i] & 0x3F);
    return v;
}

void RtfChar(std::string& out, std::string_view cp) {
    if (cp.size() == 1) {
        const char c = cp[0];
        if (c == '\\' || c == '{' || c == '}') out += '\\';
        out += c;
        return;
    }
    auto unit = [&out](unsigned u) {
        out += "\\u" + std::to_string(static_cast<int>(static_cast<short>(u))) + "?";
    };
    const unsigned v = Decode(cp);
    if (v > 0xFFFF) {
        unit(0xD800 + ((v - 0x10000) >> 10));
        unit(0xDC00 + ((v - 0x10000) & 0x3FF));
    } else {
        unit(v);
    }
}

bool AllAscii(const Page& page) {
    for (const auto& item : page.items)
        for (const char c : item.text)
            if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

// A page of one-byte code points: each line a string of its cells, written
// as GridOf lays them, later items over earlier ones.
void AsciiPageText(const Page& page, std::string& out) {
    std::vector<std::string> rows;
    for (const auto& item : page.items) {
        if (item.line < 0 || item.column < 0) continue;
        if (static_cast<int>(rows.size()) <= item.line) rows.resize(item.line + 1);
        auto& row = rows[item.line];
        const std::size_t col = static_cast<std::size_t>(item.column);
        if (row.size() < col + item.text.size()) row.resize(col + item.text.size(), ' ');
        row.replace(col, item.text.size(), item.text);
    }
    for (auto& row : rows) {
        const auto end = row.find_last_not_of(' ');
        out.append(row, 0, end == std::string::npos ? 0 : end + 1);
        out += '\n';
    }
}

}  // namespace

std::string ToText(const Document& doc) {
    std::string out;
    std::size_t size = 0;
    for (const auto& page : doc.pages) {
        size += static_cast<std::size_t>(doc.lines) + 1;
        for (const auto& item : page.items) size += item.text.size() + 1;
    }
    out.reserve(size);
    for (std::size_t p = 0; p < doc.pages.size(); ++p) {
        if (p > 0) out += '\f';
        if (AllAscii(doc.pages[p])) {
            AsciiPageText(doc.pages[p], out);
            continue;
        }
        for (const auto& row : GridOf(doc.pages[p])) {
            for (const auto& c : row) out += c.ch();
            out += '\n';
        }
    }
    return out;
}

std::string ToRtf(const Document& doc) {
    const double cellW = (doc.paperWidth - 2 * doc.margin) / doc.columns;
    const double lineH = (doc.paperHeight - 2 * doc.margin) / doc.lines;
    // Courier New is 0.6 of its size wide and needs some 1.15 of it in height.
    const int halfPoints = std::max(2, static_cast<int>(std::min(cellW / 12.0, lineH / 23.0) * 2));
    char head[400];
    std::snprintf(head, sizeof head,
                  "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fmodern\\fcharset0 Courier New;}}\n"
                  "\\paperw%d\\paperh%d\\margl%d\\margr%d\\margt%d\\margb%d%s\n",
                  static_cast<int>(doc.paperWidth), static_cast<int>(doc.paperHeight),
                  static_cast<int>(doc.margin), static_cast<int>(doc.margin), static_cast<int>(doc.margin),
                  static_cast<int>(doc.margin), doc.paperWidth > doc.paperHeight ? "\\landscape" : "");
    std::string out = head;
    // Courier New's advance is 0.6 of its size (6 twips a half-point); the
    // spacing makes up the rest of the cell so columns stay under their headings.
    const int spacing = static_cast<int>(std::lround(cellW - halfPoints * 6.0));
    const std::string para = "\\pard\\plain\\f0\\fs" + std::to_string(halfPoints) + "\\expndtw" +
                             std::to_string(spacing) + "\\sl-" + std::to_string(static_cast<int>(lineH)) +
                             "\\slmult0 ";
    for (std::size_t p = 0; p < doc.pages.size(); ++p) {
        if (p > 0) out += "\\page\n";
        const Grid grid = GridOf(doc.pages[p]);
        for (std::size_t r = 0; r < grid.size(); ++r) {
            out += para;
            bool bold = false;
            for (const auto& c : grid[r]) {
                if (c.bold != bold) {
                    out += c.bold ? "\\b " : "\\b0 ";
                    bold = c.bold;
                }
                RtfChar(out, c.ch());
            }
            if (bold) out += "\\b0 ";
            out += r + 1 < grid.size() ? "\\par\n" : "\n";
        }
    }
    out += "}\n";
    return out;
}

void Draw(const Document& doc, print::Printer& printer) {
    const double width = printer.ScaleWidth(), height = printer.ScaleHeight();
    // The device's own unprintable edge counts towards the layout's margin.
    const double insetX = std::max(0.0, doc.margin - (doc.paperWidth - width) / 2);
    const double insetY = std::max(0.0, doc.margin - (doc.paperHeight - height) / 2);
    const double cellW = (width - 2 * insetX) / doc.columns;
    const double lineH = (height - 2 * insetY) / doc.lines;

    printer.SetFontName("Courier New");
    printer.SetFontBold(false);
    printer.SetFontItalic(false);
    printer.SetFontSize(10);
    const double w10 = printer.TextWidth("MMMMMMMMMM") / 10, h10 = printer.TextHeight("M");
    if (w10 > 0 && h10 > 0) printer.SetFontSize(10 * std::min(cellW / w10, lineH / h10));

    for (std::size_t p = 0; p < doc.pages.size(); ++p) {
        if (p > 0) printer.NewPage();
        for (const auto& item : doc.pages[p].items) {
            printer.SetFontBold(item.bold);
            printer.SetCurrentY(insetY + item.line * lineH);
            const auto chars = CodePoints(item.text);
            // The font fits the line height, so its characters may be narrower
            // than the cells: a text that would end half a cell off its column
            // is set character by character, each in its own cell.
            const double drift = printer.TextWidth(item.text) - static_cast<double>(chars.size()) * cellW;
            if (std::abs(drift) < cellW / 2) {
                printer.SetCurrentX(insetX + item.column * cellW);
                printer.PrintSameLine(item.text);
                continue;
            }
            for (std::size_t i = 0; i < chars.size(); ++i) {
                if (chars[i] == " ") continue;
                printer.SetCurrentX(insetX + (item.column + static_cast<double>(i)) * cellW);
                printer.SetCurrentY(insetY + item.line * lineH);
                printer.PrintSameLine(chars[i]);
            }
        }
    }
    printer.EndDoc();
}

}  // namespace report

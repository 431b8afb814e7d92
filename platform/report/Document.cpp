#include "platform/report/Document.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/print/Printer.h"

namespace report {
namespace {

// One code point of UTF-8 per cell, with its weight.
struct Cell {
    std::string ch;
    bool bold = false;
};
using Grid = std::vector<std::vector<Cell>>;

std::vector<std::string> CodePoints(std::string_view s) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < s.size();) {
        std::size_t n = 1;
        while (i + n < s.size() && (static_cast<unsigned char>(s[i + n]) & 0xC0) == 0x80) ++n;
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
        for (auto& cp : CodePoints(item.text)) {
            if (static_cast<int>(row.size()) <= col) row.resize(col + 1, Cell{" ", false});
            row[col++] = Cell{std::move(cp), item.bold};
        }
    }
    for (auto& row : grid)
        while (!row.empty() && row.back().ch == " ") row.pop_back();
    return grid;
}

unsigned Decode(const std::string& cp) {
    const auto* p = reinterpret_cast<const unsigned char*>(cp.data());
    if (cp.size() == 1) return p[0];
    unsigned v = p[0] & (0xFF >> (cp.size() + 1));
    for (std::size_t i = 1; i < cp.size(); ++i) v = (v << 6) | (p[i] & 0x3F);
    return v;
}

void RtfChar(std::string& out, const std::string& cp) {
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

}  // namespace

std::string ToText(const Document& doc) {
    std::string out;
    for (std::size_t p = 0; p < doc.pages.size(); ++p) {
        if (p > 0) out += '\f';
        for (const auto& row : GridOf(doc.pages[p])) {
            for (const auto& c : row) out += c.ch;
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
                RtfChar(out, c.ch);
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

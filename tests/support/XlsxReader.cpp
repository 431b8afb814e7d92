/*
 * Reads a workbook's shared strings and first sheet out of the zip as whole texts and finds the
 * cells by plain string search, without an XML parser. The constructor does all the reading:
 * shared strings come first, because cells refer to them by index, then each cell's text goes into
 * a map by its address. The lookups answer from that map alone, with the file already closed.
 */
#include "tests/support/XlsxReader.h"

#include <minizip/unzip.h>

#include <stdexcept>
#include <vector>

namespace testing_support {
namespace {

std::string ReadPart(unzFile zip, const char* name) {
    // A missing part gives an empty text, so a workbook without shared strings still reads.
    if (unzLocateFile(zip, name, 0) != UNZ_OK) return {};
    if (unzOpenCurrentFile(zip) != UNZ_OK) throw std::runtime_error(std::string("cannot open ") + name);
    std::string text;
    std::vector<char> buf(1 << 15);
    for (int n; (n = unzReadCurrentFile(zip, buf.data(), static_cast<unsigned>(buf.size()))) > 0;)
        text.append(buf.data(), static_cast<std::size_t>(n));
    unzCloseCurrentFile(zip);
    return text;
}

std::string Unescape(std::string s) {
    // &amp; comes last, so that what it yields is not decoded again: "&amp;lt;" becomes "&lt;",
    // not "<".
    static const std::pair<const char*, const char*> entities[] = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}};
    for (const auto& [from, to] : entities)
        for (std::size_t at = 0; (at = s.find(from, at)) != std::string::npos;
             at += std::char_traits<char>::length(to))
            s.replace(at, std::char_traits<char>::length(from), to);
    return s;
}

// The text of every <t> element between from and to, joined.
std::string TextsIn(const std::string& xml, std::size_t from, std::size_t to) {
    std::string text;
    for (std::size_t at = from; (at = xml.find("<t", at)) != std::string::npos && at < to;) {
        const std::size_t open = xml.find('>', at);
        // Passes over longer tag names that merely begin with t.
        if (xml[at + 2] != '>' && xml[at + 2] != ' ') {
            at = open;
            continue;
        }
        // An element closed in its own tag has no </t>; the search below would run on into the
        // next element.
        if (xml[open - 1] == '/') {
            at = open;
            continue;
        }
        const std::size_t close = xml.find("</t>", open);
        text += Unescape(xml.substr(open + 1, close - open - 1));
        at = close;
    }
    return text;
}

std::string Attribute(const std::string& tag, const std::string& name) {
    const std::size_t at = tag.find(" " + name + "=\"");
    if (at == std::string::npos) return {};
    // The 3 covers the space, the equals sign and the opening quote.
    const std::size_t start = at + name.size() + 3;
    return tag.substr(start, tag.find('"', start) - start);
}

// Letters count in base 26 with A as 1: "AB12" gives column 1 * 26 + 2 = 28 and row 12.
std::pair<int, int> RowColumn(const std::string& address) {
    int column = 0;
    std::size_t i = 0;
    for (; i < address.size() && std::isalpha(static_cast<unsigned char>(address[i])); ++i)
        column = column * 26 + (address[i] - 'A' + 1);
    return {std::stoi(address.substr(i)), column};
}

}  // namespace

XlsxSheet::XlsxSheet(const std::filesystem::path& file) {
    unzFile zip = unzOpen(file.string().c_str());
    if (!zip) throw std::runtime_error("not a workbook: " + file.string());
    const std::string shared = ReadPart(zip, "xl/sharedStrings.xml");
    const std::string sheet = ReadPart(zip, "xl/worksheets/sheet1.xml");
    unzClose(zip);
    std::vector<std::string> strings;
    for (std::size_t at = 0; (at = shared.find("<si>", at)) != std::string::npos;) {
        const std::size_t end = shared.find("</si>", at);
        // Text in several formatted runs has a <t> for each; joined, they stay one entry, which
        // keeps the indexes right.
        strings.push_back(TextsIn(shared, at, end));
        at = end;
    }
    for (std::size_t at = 0; (at = sheet.find("<c ", at)) != std::string::npos;) {
        const std::size_t tagEnd = sheet.find('>', at);
        const std::string tag = sheet.substr(at, tagEnd - at + 1);
        const std::string ref = Attribute(tag, "r"), type = Attribute(tag, "t");
        // A cell without content gets no entry, so it does not count for LastRow or LastColumn.
        if (tag[tag.size() - 2] == '/') {
            at = tagEnd;
            continue;
        }
        const std::size_t end = sheet.find("</c>", tagEnd);
        std::string text;
        if (type == "inlineStr") {
            text = TextsIn(sheet, tagEnd, end);
        } else {
            // The search can run past this cell, so a <v> found after its end is another cell's
            // and is not taken.
            const std::size_t v = sheet.find("<v>", tagEnd);
            const std::string raw =
                v < end ? sheet.substr(v + 3, sheet.find("</v>", v) - v - 3) : std::string();
            // For type s the value is an index from 0: 3 means the fourth shared string, and at()
            // throws when there is none.
            text = type == "s" && !raw.empty() ? strings.at(static_cast<std::size_t>(std::stoi(raw)))
                                               : Unescape(raw);
        }
        cells_[ref] = text;
        at = end;
    }
}

std::string XlsxSheet::Cell(const std::string& address) const {
    const auto it = cells_.find(address);
    return it == cells_.end() ? std::string() : it->second;
}

// Goes through all cells, as the map sorts addresses as text, "A10" before "A2". Gives 0 for an
// empty sheet.
int XlsxSheet::LastRow() const {
    int last = 0;
    for (const auto& c : cells_) last = std::max(last, RowColumn(c.first).first);
    return last;
}

int XlsxSheet::LastColumn() const {
    int last = 0;
    for (const auto& c : cells_) last = std::max(last, RowColumn(c.first).second);
    return last;
}

}  // namespace testing_support

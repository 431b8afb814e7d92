#pragma once
// A rendered report: pages of texts placed on a grid of character cells.
// This is what the preview window shows, the printer prints and the exports write.
#include <string>
#include <vector>

namespace print {
class Printer;
}

namespace report {

struct Item {
    int line = 0;    // from the top of the page, from 0
    int column = 0;  // from the left, from 0
    std::string text;
    bool bold = false;
};

struct Page {
    std::vector<Item> items;
};

struct Document {
    std::string title;
    int columns = 80;  // the grid of a page
    int lines = 66;
    double paperWidth = 11906;  // twips
    double paperHeight = 16838;
    double margin = 720;  // on every side, twips
    std::vector<Page> pages;
};

// Plain text: one text line per grid line, trailing blanks dropped, pages
// separated by a form feed.
std::string ToText(const Document& doc);
// Rich text in a fixed-pitch font, bold kept, one page break between pages.
std::string ToRtf(const Document& doc);
// Draws every page on the printer, a new page between pages, and ends the document.
void Draw(const Document& doc, print::Printer& printer);

}  // namespace report

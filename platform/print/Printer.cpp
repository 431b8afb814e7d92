/*
 * Turns text, line and page calls into the device's drawing operations while keeping the current
 * position and page number.
 */
#include "platform/print/Printer.h"

namespace print {

double Printer::TextWidth(std::string_view text) const { return Measure(text, font_).width; }

double Printer::TextHeight(std::string_view text) const {
    return Measure(text.empty() ? "A" : text, font_).height;
}

void Printer::Print(std::string_view text) {
    if (!text.empty()) DrawText(x_, y_, text, font_);
    x_ = 0;
    y_ += TextHeight(text);
}

void Printer::PrintSameLine(std::string_view text) {
    if (text.empty()) return;
    DrawText(x_, y_, text, font_);
    x_ += TextWidth(text);
}

void Printer::Line(double x1, double y1, double x2, double y2) {
    DrawLine(x1, y1, x2, y2);
    x_ = x2;
    y_ = y2;
}

// The device hook runs before the count rises, so Page() still names the page being ended.
void Printer::NewPage() {
    StartNextPage();
    ++page_;
    x_ = y_ = 0;
}

void Printer::EndDoc() {
    FinishDocument();
    page_ = 1;
    x_ = y_ = 0;
}

}  // namespace print

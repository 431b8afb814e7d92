/*
 * Records each drawing call as an entry in one list, stamped with the page current at that moment,
 * and derives text sizes by arithmetic instead of real font metrics.
 */
#include "platform/print/RecordingPrinter.h"

#include "platform/base/Text.h"

namespace print {

RecordingPrinter::RecordingPrinter(double width, double height, std::string deviceName)
    : width_(width), height_(height), device_(std::move(deviceName)) {}

Printer::Extent RecordingPrinter::Measure(std::string_view text, const Font& font) const {
    // At size 10, "abc" measures 3 * 10 * 12 = 360 twips wide and 240 high.
    return {static_cast<double>(kv::CharCount(text)) * font.size * 12, font.size * 24};
}

void RecordingPrinter::DrawText(double x, double y, std::string_view text, const Font& font) {
    Op op;
    op.kind = Op::Kind::Text;
    op.page = Page();
    op.x = x;
    op.y = y;
    op.text = std::string(text);
    op.font = font;
    ops_.push_back(std::move(op));
}

void RecordingPrinter::DrawLine(double x1, double y1, double x2, double y2) {
    Op op;
    op.kind = Op::Kind::Line;
    op.page = Page();
    op.x = x1;
    op.y = y1;
    op.x2 = x2;
    op.y2 = y2;
    ops_.push_back(std::move(op));
}

void RecordingPrinter::StartNextPage() {
    Op op;
    op.kind = Op::Kind::NewPage;
    op.page = Page();
    ops_.push_back(std::move(op));
}

void RecordingPrinter::FinishDocument() {
    Op op;
    op.kind = Op::Kind::EndDoc;
    op.page = Page();
    ops_.push_back(std::move(op));
    ++documents_;
}

// EndDoc sets the page number back to 1, so after several documents the texts of equally numbered
// pages come back together.
std::vector<std::string> RecordingPrinter::TextsOfPage(int page) const {
    std::vector<std::string> texts;
    for (const auto& op : ops_)
        if (op.kind == Op::Kind::Text && op.page == page) texts.push_back(op.text);
    return texts;
}

}  // namespace print

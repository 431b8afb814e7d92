#pragma once
// A printer that keeps what was printed, for tests. Every character is
// FontSize * 12 twips wide and a line FontSize * 24 twips high.
#include <string>
#include <vector>

#include "platform/print/Printer.h"

namespace print {

class RecordingPrinter : public Printer {
public:
    struct Op {
        enum class Kind { Text, Line, NewPage, EndDoc };
        Kind kind = Kind::Text;
        int page = 1;
        double x = 0, y = 0, x2 = 0, y2 = 0;
        std::string text;
        Font font;
    };

    // A4 paper, no unprintable edge, unless told otherwise.
    explicit RecordingPrinter(double width = 11906, double height = 16838,
                              std::string deviceName = "Recorder");

    const std::vector<Op>& ops() const { return ops_; }
    // The texts printed on one page, in order.
    std::vector<std::string> TextsOfPage(int page) const;
    int DocumentsEnded() const { return documents_; }

    double ScaleWidth() const override { return width_; }
    double ScaleHeight() const override { return height_; }
    std::string DeviceName() const override { return device_; }

protected:
    Extent Measure(std::string_view text, const Font& font) const override;
    void DrawText(double x, double y, std::string_view text, const Font& font) override;
    void DrawLine(double x1, double y1, double x2, double y2) override;
    void StartNextPage() override;
    void FinishDocument() override;

private:
    double width_, height_;
    std::string device_;
    std::vector<Op> ops_;
    int documents_ = 0;
};

}  // namespace print

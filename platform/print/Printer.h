#pragma once
// The printer the windows draw on: a font, a current position in twips
// (1440 to the inch) from the top left corner of the printable area, texts,
// lines and pages. Devices derive from it and supply measuring and drawing.
#include <string>
#include <string_view>

namespace print {

struct Font {
    std::string name = "Arial";
    double size = 10;  // points
    bool bold = false;
    bool italic = false;
};

class Printer {
public:
    virtual ~Printer() = default;

    void SetFontName(std::string name) { font_.name = std::move(name); }
    void SetFontSize(double points) { font_.size = points; }
    void SetFontBold(bool bold) { font_.bold = bold; }
    void SetFontItalic(bool italic) { font_.italic = italic; }
    const std::string& FontName() const { return font_.name; }
    double FontSize() const { return font_.size; }
    bool FontBold() const { return font_.bold; }
    bool FontItalic() const { return font_.italic; }
    const Font& CurrentFont() const { return font_; }

    // Size of a text in the current font, in twips; an empty text is one line high.
    double TextWidth(std::string_view text) const;
    double TextHeight(std::string_view text = "A") const;

    double CurrentX() const { return x_; }
    double CurrentY() const { return y_; }
    void SetCurrentX(double twips) { x_ = twips; }
    void SetCurrentY(double twips) { y_ = twips; }

    // Prints at the current position, then moves to the left edge of the next line.
    void Print(std::string_view text = {});
    // Prints at the current position and stays on the line, after the text.
    void PrintSameLine(std::string_view text);
    // A line in the current pen; the position moves to its end.
    void Line(double x1, double y1, double x2, double y2);
    // Ends the page; the position goes back to the top left corner.
    void NewPage();
    // Ends the document and sends it; the next text starts a new one.
    void EndDoc();

    // The page being printed, from 1.
    int Page() const { return page_; }

    // 1 portrait, 2 landscape: what the printer was opened with.
    int Orientation() const { return orientation_; }
    void SetOrientation(int orientation) { orientation_ = orientation; }

    // The printable area, in twips.
    virtual double ScaleWidth() const = 0;
    virtual double ScaleHeight() const = 0;
    virtual std::string DeviceName() const = 0;

protected:
    struct Extent {
        double width = 0;
        double height = 0;
    };
    virtual Extent Measure(std::string_view text, const Font& font) const = 0;
    virtual void DrawText(double x, double y, std::string_view text, const Font& font) = 0;
    virtual void DrawLine(double x1, double y1, double x2, double y2) = 0;
    virtual void StartNextPage() = 0;
    virtual void FinishDocument() = 0;

private:
    Font font_;
    double x_ = 0;
    double y_ = 0;
    int page_ = 1;
    int orientation_ = 1;
};

}  // namespace print

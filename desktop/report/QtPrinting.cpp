/*
 * Lets the print system draw through Qt, on a printer, into a PDF file or onto an image.
 * InstallQtPrinting hands the two open functions to the print system, while RenderPage is called
 * directly for one page. All three draw with PainterPrinter, which takes places and gives sizes in
 * twips, 1440 to the inch, and converts them by the device's resolution. Its painter starts with
 * the first drawing call or page change and stays active until the document is finished or the
 * printer is destroyed.
 */
#include "desktop/report/QtPrinting.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

#include "platform/print/PrintSystem.h"
#include "platform/report/Document.h"

namespace desktop {
namespace {

QFont QtFont(const print::Font& f) {
    QFont font(QString::fromStdString(f.name));
    // If the named font is missing, the hint steers Qt to another fixed-pitch font, so that
    // columns set with spaces still line up.
    if (f.name.find("Courier") != std::string::npos) font.setStyleHint(QFont::TypeWriter);
    // Qt refuses a point size of zero or less, so such a size becomes 1.
    font.setPointSizeF(f.size > 0 ? f.size : 1);
    font.setBold(f.bold);
    font.setItalic(f.italic);
    return font;
}

// Draws on any paint device: a printer, a PDF file or the preview's image.
class PainterPrinter : public print::Printer {
public:
    PainterPrinter(std::unique_ptr<QPaintDevice> owned, std::string name)
        : owned_(std::move(owned)), device_(owned_.get()), name_(std::move(name)) {}
    // Places and measures at the device's resolution and draws scaled by `scale`.
    PainterPrinter(QPaintDevice& device, std::string name, double scale)
        : device_(&device), name_(std::move(name)), scale_(scale) {}
    // Ends the painting of a document that was never finished, for example after an exception,
    // while the device still exists.
    ~PainterPrinter() override {
        if (painter_.isActive()) painter_.end();
    }

    // Dividing by the scale gives the width in layout dots: an image of 850 pixels for 100 dots
    // per inch, laid out at 1200, has 10200 of them, which is 12240 twips or 8.5 inches.
    double ScaleWidth() const override { return device_->width() / scale_ * 1440.0 / device_->logicalDpiX(); }
    double ScaleHeight() const override {
        return device_->height() / scale_ * 1440.0 / device_->logicalDpiY();
    }
    std::string DeviceName() const override { return name_; }

protected:
    // Measures with the device's own metrics and needs no active painter, so it can be called
    // before anything is drawn.
    Extent Measure(std::string_view text, const print::Font& font) const override {
        const QFontMetricsF fm(QtFont(font), device_);
        return {fm.horizontalAdvance(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()))) *
                    1440.0 / device_->logicalDpiX(),
                fm.height() * 1440.0 / device_->logicalDpiY()};
    }

    void DrawText(double x, double y, std::string_view text, const print::Font& font) override {
        Begin();
        const QFont f = QtFont(font);
        painter_.setFont(f);
        const QFontMetricsF fm(f, device_);
        // The given y is the top of the text, but Qt draws from the baseline, so the ascent is
        // added.
        painter_.drawText(QPointF(X(x), Y(y) + fm.ascent()),
                          QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    }

    void DrawLine(double x1, double y1, double x2, double y2) override {
        Begin();
        // A hundredth of an inch on any device.
        painter_.setPen(QPen(Qt::black, device_->logicalDpiX() / 100.0));
        painter_.drawLine(QPointF(X(x1), Y(y1)), QPointF(X(x2), Y(y2)));
    }

    void StartNextPage() override {
        // The painter must be active before newPage(), and starting it here also keeps a first
        // page with nothing drawn on it. An image has no pages, so for it nothing more happens.
        Begin();
        if (auto* paged = dynamic_cast<QPagedPaintDevice*>(device_)) paged->newPage();
    }

    // A document with nothing on it still makes its one empty page.
    void FinishDocument() override {
        Begin();
        painter_.end();
    }

private:
    // 720 twips are half an inch, so 600 dots at 1200 to the inch.
    double X(double twips) const { return twips * device_->logicalDpiX() / 1440.0; }
    double Y(double twips) const { return twips * device_->logicalDpiY() / 1440.0; }

    void Begin() {
        if (painter_.isActive()) return;
        // A device that cannot be opened shows up here, at the first drawing call, not when the
        // printer object is made.
        if (!painter_.begin(device_))
            throw print::Error(print::ErrorKind::Failed, "Cannot print on " + name_ + ".");
        // The scale belongs to the painter and is set once per start. X and Y therefore stay in
        // layout dots, and pen widths shrink along with the rest.
        if (scale_ != 1) {
            painter_.scale(scale_, scale_);
            painter_.setRenderHint(QPainter::Antialiasing);
        }
    }

    // The order of the members matters: device_ is initialized from owned_, and painter_, declared
    // last, is destroyed before the device it paints on.
    std::unique_ptr<QPaintDevice> owned_;
    QPaintDevice* device_;
    std::string name_;
    double scale_ = 1;
    QPainter painter_;
};

}  // namespace

std::unique_ptr<print::Printer> OpenQtPrinter() {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    // Qt gives an empty name when the system has no printer to offer.
    if (printer->printerName().isEmpty())
        throw print::Error(print::ErrorKind::NoSuchPrinter, "No printer is available.");
    printer->setPageOrientation(print::PrinterOrientation() == 2 ? QPageLayout::Landscape
                                                                 : QPageLayout::Portrait);
    // Read before the call below, which moves the printer away.
    std::string name = printer->printerName().toStdString();
    return std::make_unique<PainterPrinter>(std::move(printer), std::move(name));
}

std::unique_ptr<print::Printer> OpenPdfPrinter(const std::filesystem::path& file, double paperWidth,
                                               double paperHeight) {
    auto writer = std::make_unique<QPdfWriter>(QString::fromStdString(file.string()));
    // The page size is given upright, shorter side first, and the orientation turns it: 15840 by
    // 12240 twips become 8.5 by 11 inches, landscape. With margins of 0, positions count from the
    // paper's edge.
    const QSizeF inches(std::min(paperWidth, paperHeight) / 1440.0,
                        std::max(paperWidth, paperHeight) / 1440.0);
    writer->setPageLayout(QPageLayout(
        QPageSize(inches, QPageSize::Inch),
        paperWidth > paperHeight ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    writer->setCreator("Kestravon");
    return std::make_unique<PainterPrinter>(std::move(writer), file.filename().string());
}

QImage RenderPage(const report::Document& doc, int page, int dotsPerInch) {
    // A resolution or paper size of zero or less still gives an image of at least one pixel each
    // way.
    const int dpi = std::max(1, dotsPerInch);
    QImage image(std::max(1, qRound(doc.paperWidth * dpi / 1440.0)),
                 std::max(1, qRound(doc.paperHeight * dpi / 1440.0)), QImage::Format_RGB32);
    image.fill(Qt::white);
    // A page number out of range gives a blank white sheet instead of an error.
    if (page < 0 || page >= static_cast<int>(doc.pages.size())) return image;
    // Texts are laid out at a printer's resolution and scaled down: at a screen's,
    // glyph widths round to whole pixels and a line drifts off its grid.
    constexpr int kLayoutDpi = 1200;
    // QImage stores its resolution in dots per metre. PainterPrinter reads it back as dots per
    // inch, so it must be set before the drawing.
    image.setDotsPerMeterX(qRound(kLayoutDpi / 0.0254));
    image.setDotsPerMeterY(qRound(kLayoutDpi / 0.0254));
    // The copy holds the wanted page alone: an image cannot start a new page, so further pages
    // would be drawn over the first.
    report::Document one;
    one.columns = doc.columns;
    one.lines = doc.lines;
    one.paperWidth = doc.paperWidth;
    one.paperHeight = doc.paperHeight;
    one.margin = doc.margin;
    one.pages.push_back(doc.pages[page]);
    {
        // The inner block ends the painter before the image is changed and returned. For 96 dots
        // per inch the scale is 96 / 1200 = 0.08.
        PainterPrinter printer(image, doc.title, static_cast<double>(dpi) / kLayoutDpi);
        report::Draw(one, printer);
    }
    // Back to the asked resolution, so that the image reports its true size in inches to whoever
    // shows it.
    image.setDotsPerMeterX(qRound(dpi / 0.0254));
    image.setDotsPerMeterY(qRound(dpi / 0.0254));
    return image;
}

void InstallQtPrinting() {
    auto& system = print::CurrentPrintSystem();
    system.openPrinter = OpenQtPrinter;
    system.openPdf = OpenPdfPrinter;
}

}  // namespace desktop

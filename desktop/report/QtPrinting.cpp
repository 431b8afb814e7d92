#include "desktop/report/QtPrinting.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

#include "platform/print/PrintSystem.h"

namespace desktop {
namespace {

QFont QtFont(const print::Font& f) {
    QFont font(QString::fromStdString(f.name));
    if (f.name.find("Courier") != std::string::npos) font.setStyleHint(QFont::TypeWriter);
    font.setPointSizeF(f.size > 0 ? f.size : 1);
    font.setBold(f.bold);
    font.setItalic(f.italic);
    return font;
}

class PainterPrinter : public print::Printer {
public:
    PainterPrinter(std::unique_ptr<QPagedPaintDevice> device, std::string name)
        : device_(std::move(device)), name_(std::move(name)) {}
    ~PainterPrinter() override {
        if (painter_.isActive()) painter_.end();
    }

    double ScaleWidth() const override { return device_->width() * 1440.0 / device_->logicalDpiX(); }
    double ScaleHeight() const override { return device_->height() * 1440.0 / device_->logicalDpiY(); }
    std::string DeviceName() const override { return name_; }

protected:
    Extent Measure(std::string_view text, const print::Font& font) const override {
        const QFontMetricsF fm(QtFont(font), device_.get());
        return {fm.horizontalAdvance(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()))) * 1440.0 /
                    device_->logicalDpiX(),
                fm.height() * 1440.0 / device_->logicalDpiY()};
    }

    void DrawText(double x, double y, std::string_view text, const print::Font& font) override {
        Begin();
        const QFont f = QtFont(font);
        painter_.setFont(f);
        const QFontMetricsF fm(f, device_.get());
        painter_.drawText(QPointF(X(x), Y(y) + fm.ascent()),
                          QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    }

    void DrawLine(double x1, double y1, double x2, double y2) override {
        Begin();
        painter_.setPen(QPen(Qt::black, device_->logicalDpiX() / 100.0));
        painter_.drawLine(QPointF(X(x1), Y(y1)), QPointF(X(x2), Y(y2)));
    }

    void StartNextPage() override {
        Begin();
        device_->newPage();
    }

    // A document with nothing on it still makes its one empty page.
    void FinishDocument() override {
        Begin();
        painter_.end();
    }

private:
    double X(double twips) const { return twips * device_->logicalDpiX() / 1440.0; }
    double Y(double twips) const { return twips * device_->logicalDpiY() / 1440.0; }

    void Begin() {
        if (painter_.isActive()) return;
        if (!painter_.begin(device_.get()))
            throw print::Error(print::ErrorKind::Failed, "Cannot print on " + name_ + ".");
    }

    std::unique_ptr<QPagedPaintDevice> device_;
    std::string name_;
    QPainter painter_;
};

}  // namespace

std::unique_ptr<print::Printer> OpenQtPrinter() {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (printer->printerName().isEmpty())
        throw print::Error(print::ErrorKind::NoSuchPrinter, "No printer is available.");
    std::string name = printer->printerName().toStdString();
    return std::make_unique<PainterPrinter>(std::move(printer), std::move(name));
}

std::unique_ptr<print::Printer> OpenPdfPrinter(const std::filesystem::path& file, double paperWidth,
                                               double paperHeight) {
    auto writer = std::make_unique<QPdfWriter>(QString::fromStdString(file.string()));
    const QSizeF inches(std::min(paperWidth, paperHeight) / 1440.0, std::max(paperWidth, paperHeight) / 1440.0);
    writer->setPageLayout(QPageLayout(QPageSize(inches, QPageSize::Inch),
                                      paperWidth > paperHeight ? QPageLayout::Landscape : QPageLayout::Portrait,
                                      QMarginsF(0, 0, 0, 0)));
    writer->setCreator("Kestravon");
    return std::make_unique<PainterPrinter>(std::move(writer), file.filename().string());
}

void InstallQtPrinting() {
    auto& system = print::CurrentPrintSystem();
    system.openPrinter = OpenQtPrinter;
    system.openPdf = OpenPdfPrinter;
}

}  // namespace desktop

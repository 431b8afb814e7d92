#pragma once
// The printer object on Qt: the system's printer and PDF files, drawn through
// QPainter. Needs a running QGuiApplication when a printer is opened.
#include <filesystem>
#include <memory>

#include "platform/print/Printer.h"

class QImage;

namespace report {
struct Document;
}

namespace desktop {

// The default printer of the system; print::Error when there is none.
std::unique_ptr<print::Printer> OpenQtPrinter();
// A PDF file on paper of that size (twips), with no unprintable edge.
std::unique_ptr<print::Printer> OpenPdfPrinter(const std::filesystem::path& file, double paperWidth,
                                               double paperHeight);

// One page (from 0) as the printer and the PDF draw it, on white paper of the
// document's size at that resolution.
QImage RenderPage(const report::Document& doc, int page, int dotsPerInch);

// Makes the two the print system's printer and PDF devices.
void InstallQtPrinting();

}  // namespace desktop

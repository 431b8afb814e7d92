/*
 * Routes print requests through one replaceable table of functions, created with the CUPS entries
 * on first use. An absent listing function gives an empty result, while an absent sending or
 * opening function throws an Error. The page orientation is kept apart from the table, so swapping
 * the table leaves it unchanged.
 */
#include "platform/print/PrintSystem.h"

#include "platform/base/Text.h"

namespace print {

// The base class is built first and copies the text, so moving it into description_ afterwards is
// sound.
Error::Error(ErrorKind kind, std::string description)
    : std::runtime_error(description), kind_(kind), description_(std::move(description)) {}

long Error::number() const {
    switch (kind_) {
        case ErrorKind::NoSuchPrinter:
            return 52;
        case ErrorKind::Unreachable:
            return 76;
        case ErrorKind::Failed:
            break;
    }
    return 57;
}

PrintSystem& CurrentPrintSystem() {
    static PrintSystem system = CupsPrintSystem();
    return system;
}

std::vector<std::string> InstalledPrinters() {
    auto& s = CurrentPrintSystem();
    return s.installedPrinters ? s.installedPrinters() : std::vector<std::string>{};
}

std::string DefaultPrinterName() {
    auto& s = CurrentPrintSystem();
    return s.defaultPrinterName ? s.defaultPrinterName() : std::string{};
}

// For example, " lpt1: " is trimmed and raised to "LPT1:", which matches.
bool IsDefaultPort(std::string_view printerName) {
    const auto name = kv::ToUpper(kv::Trim(printerName));
    return name == "LPT1" || name == "LPT1:";
}

void SendRawFile(const std::filesystem::path& file, std::string_view printerName) {
    auto& s = CurrentPrintSystem();
    if (!s.sendRaw) throw Error(ErrorKind::Unreachable, "No print service is available.");
    s.sendRaw(file, IsDefaultPort(printerName) ? std::string() : kv::Trim(printerName));
}

namespace {
int pageOrientation = 1;
}

// Only 2 selects landscape; 0 or 3, say, becomes 1.
void SetPrinterOrientation(int o) { pageOrientation = o == 2 ? 2 : 1; }
int PrinterOrientation() { return pageOrientation; }

std::unique_ptr<Printer> OpenPrinter() {
    auto& s = CurrentPrintSystem();
    if (!s.openPrinter) throw Error(ErrorKind::NoSuchPrinter, "No printer is available.");
    auto printer = s.openPrinter();
    // Applied only on opening, so a later SetPrinterOrientation does not reach this printer.
    printer->SetOrientation(pageOrientation);
    return printer;
}

std::unique_ptr<Printer> OpenPdf(const std::filesystem::path& file, double paperWidth, double paperHeight) {
    auto& s = CurrentPrintSystem();
    if (!s.openPdf) throw Error(ErrorKind::Failed, "PDF output is not available.");
    return s.openPdf(file, paperWidth, paperHeight);
}

}  // namespace print

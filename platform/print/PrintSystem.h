#pragma once
// The machine's printers: the installed print queues, raw text jobs sent to a
// queue unchanged, and the printer and PDF devices the desktop draws on. The
// defaults talk to CUPS; the desktop adds its devices and tests put their own
// in place with ScopedPrintSystem.
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/print/Printer.h"

namespace print {

enum class ErrorKind {
    NoSuchPrinter,  // the queue is not installed, or there is no default queue
    Unreachable,    // the print service does not answer
    Failed,         // the job was refused or broke off, or the file cannot be read
};

class Error : public std::runtime_error {
public:
    Error(ErrorKind kind, std::string description);
    ErrorKind kind() const { return kind_; }
    // The numbers the callers' messages were written against: 52 a bad
    // printer name, 76 a path (network) not found, 57 a device error.
    long number() const;
    const std::string& description() const { return description_; }
    const std::string& source() const { return source_; }

private:
    ErrorKind kind_;
    std::string description_;
    std::string source_ = "Kestravon.Print";
};

struct PrintSystem {
    std::function<std::vector<std::string>()> installedPrinters;  // device names, in the system's order
    std::function<std::string()> defaultPrinterName;              // empty when there is none
    // Sends the file's bytes unchanged; an empty queue is the default queue.
    std::function<void(const std::filesystem::path& file, const std::string& queue)> sendRaw;
    std::function<std::unique_ptr<Printer>()> openPrinter;  // the default printer, to draw on
    // A PDF file on paper of that size, in twips, with no unprintable edge.
    std::function<std::unique_ptr<Printer>(const std::filesystem::path&, double width, double height)>
        openPdf;
};

// The current print system; the functions below go through it.
PrintSystem& CurrentPrintSystem();
// CUPS for the queues; no drawing devices.
PrintSystem CupsPrintSystem();

// The orientation the page printer is opened with from now on: 1 portrait,
// 2 landscape. It stays set for every later print until the program ends.
void SetPrinterOrientation(int orientation);
int PrinterOrientation();

std::vector<std::string> InstalledPrinters();
std::string DefaultPrinterName();

// "LPT1" (or "LPT1:"), in any case and with blanks around it, stands for the default queue.
bool IsDefaultPort(std::string_view printerName);

// Copies a text print file to a printer, control bytes and all. A failed job is
// an Error; nothing waits for a printer that is not there.
void SendRawFile(const std::filesystem::path& file, std::string_view printerName);

std::unique_ptr<Printer> OpenPrinter();
std::unique_ptr<Printer> OpenPdf(const std::filesystem::path& file, double paperWidth, double paperHeight);

// Puts a print system in place for a scope and restores the previous one.
class ScopedPrintSystem {
public:
    explicit ScopedPrintSystem(PrintSystem system) : saved_(CurrentPrintSystem()) {
        CurrentPrintSystem() = std::move(system);
    }
    ~ScopedPrintSystem() { CurrentPrintSystem() = std::move(saved_); }
    ScopedPrintSystem(const ScopedPrintSystem&) = delete;
    ScopedPrintSystem& operator=(const ScopedPrintSystem&) = delete;

private:
    PrintSystem saved_;
};

}  // namespace print

// The print queues of CUPS. Every call connects with a time limit, so that a
// machine without a scheduler gives an error at once rather than a wait.
#include <cups/cups.h>

#include <fstream>
#include <iterator>

#include "platform/print/PrintSystem.h"

namespace print {
namespace {

// Milliseconds allowed for making one connection; it does not limit the requests sent over it
// afterwards.
constexpr int kConnectTimeoutMs = 5000;

// Owns one scheduler connection for a scope. A failed connect leaves http null, so each caller
// tests it before use; copying is deleted because two owners would close the same handle.
struct Connection {
    http_t* http = nullptr;
    Connection() {
        http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                            kConnectTimeoutMs, nullptr);
    }
    ~Connection() {
        if (http) httpClose(http);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
};

// Owns the destination array together with its length, since cupsFreeDests needs both. Names
// inside it die with this object, so callers copy them into strings first.
struct Dests {
    cups_dest_t* list = nullptr;
    int count = 0;
    explicit Dests(http_t* http) { count = cupsGetDests2(http, &list); }
    ~Dests() { cupsFreeDests(count, list); }
    Dests(const Dests&) = delete;
    Dests& operator=(const Dests&) = delete;
};

// The check for null matters because a std::string cannot be built from a null pointer.
std::string LastError() {
    const char* s = cupsLastErrorString();
    return s ? s : "unknown error";
}

// An unreachable scheduler yields an empty list, the same result as a machine without queues.
std::vector<std::string> CupsPrinters() {
    std::vector<std::string> names;
    Connection cn;
    if (!cn.http) return names;
    Dests dests(cn.http);
    // A destination with an instance is a saved set of options for a queue, so skipping those
    // lists a queue by its plain name only.
    for (int i = 0; i < dests.count; ++i)
        if (!dests.list[i].instance) names.emplace_back(dests.list[i].name);
    return names;
}

std::string CupsDefault() {
    Connection cn;
    if (!cn.http) return {};
    Dests dests(cn.http);
    for (int i = 0; i < dests.count; ++i)
        if (dests.list[i].is_default) return dests.list[i].name;
    return {};
}

// Reads the whole file, settles the queue name, then creates a job and passes it the bytes as one
// document. An unreadable file therefore throws before a job exists.
void CupsSendRaw(const std::filesystem::path& file, const std::string& queue) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw Error(ErrorKind::Failed, "Cannot read the print file '" + file.string() + "'.");
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

    Connection cn;
    if (!cn.http) throw Error(ErrorKind::Unreachable, "The print service cannot be reached: " + LastError());
    std::string name = queue;
    if (name.empty()) {
        Dests dests(cn.http);
        for (int i = 0; i < dests.count && name.empty(); ++i)
            if (dests.list[i].is_default) name = dests.list[i].name;
        if (name.empty()) throw Error(ErrorKind::NoSuchPrinter, "There is no default printer.");
    }
    // Looked up only to report a missing queue as NoSuchPrinter; the job itself is created by
    // name, so the result is freed at once.
    cups_dest_t* dest = cupsGetNamedDest(cn.http, name.c_str(), nullptr);
    if (!dest) throw Error(ErrorKind::NoSuchPrinter, "The printer '" + name + "' does not exist.");
    cupsFreeDests(1, dest);

    const std::string title = file.filename().string();
    const int job = cupsCreateJob(cn.http, name.c_str(), title.c_str(), 0, nullptr);
    if (job == 0)
        throw Error(ErrorKind::Failed, "The printer '" + name + "' refused the job: " + LastError());
    // The raw format keeps filters away from the control bytes, and the final 1 marks this as the
    // job's last document.
    bool sent = cupsStartDocument(cn.http, name.c_str(), job, title.c_str(), CUPS_FORMAT_RAW, 1) ==
                HTTP_STATUS_CONTINUE;
    if (sent && !bytes.empty())
        sent = cupsWriteRequestData(cn.http, bytes.data(), bytes.size()) == HTTP_STATUS_CONTINUE;
    const bool finished = sent && cupsFinishDocument(cn.http, name.c_str()) == IPP_STATUS_OK;
    if (!finished) {
        // The error text is saved first because cancelling is itself a CUPS request and replaces
        // the last error.
        const std::string why = LastError();
        cupsCancelJob2(cn.http, name.c_str(), job, 0);
        throw Error(ErrorKind::Failed, "The print job for '" + name + "' failed: " + why);
    }
}

}  // namespace

// openPrinter and openPdf stay empty here, so OpenPrinter and OpenPdf throw until a caller fills
// them in.
PrintSystem CupsPrintSystem() {
    PrintSystem s;
    s.installedPrinters = CupsPrinters;
    s.defaultPrinterName = CupsDefault;
    s.sendRaw = CupsSendRaw;
    return s;
}

}  // namespace print

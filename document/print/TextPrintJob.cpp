/*
 * Carries a text print from its margins to the printer. Run reads the margins, lets the layout
 * read its document, creates the file, lets the layout write its lines, then sends the file and
 * releases the writer. The frame table holds what differs between modules, and JobPlace brings the
 * connections, folders, printer lookup and notices. Folder and queue are settled once and shared
 * by the sheets NextSheet starts. Failures inside a Step or a send are told, and the job goes on.
 */
#include "document/print/TextPrintJob.h"

#include <system_error>

#include "platform/base/Text.h"
#include "platform/db/Error.h"
#include "platform/print/PrintSystem.h"
#include "platform/print/TextPageWriter.h"
#include "platform/ui/Constants.h"
#include "shell/PrintLookups.h"
#include "shell/WorkingContext.h"

namespace fs = std::filesystem;

namespace document {
namespace {

constexpr const char* kNoMargins = "You have not define top and bottom margin for this document.";
constexpr const char* kNoFormat = "You have not define Print format for this document.";

using F = JobFrame::Folder;

// The frame table, one row per module.
const JobFrame kFrames[] = {
    /* Challan */ {"WIPChallan.txt", F::Print, kNoMargins, "Validation Mesasge"},
    /* GDNFP */ {"WIPGDNFP.txt", F::Print, kNoMargins, "Validation Mesasge"},
    /* GDNFPChallan */ {"WIPGDNFPChallan.txt", F::Print, kNoMargins, "Validation Mesasge"},
    /* Sales */ {"WIPSalesBill.txt", F::Print, kNoFormat, "Validation Mesasge"},
    /* SalBill */ {"SalBill.txt", F::Print, kNoFormat, "Validation Mesasge"},
    /* BillPrintDb */
    {"pur.txt", F::Program, "", "", false, true, true},
    /* WIPBill */
    {"WIPBill.txt", F::Program, "Please define Print format for this document.", "Validation Mesasge", true,
     true, true},
    /* Print6X6 */
    {"Bill6X6.txt", F::PrintOfCompany, "Printing format margin is not defined.", "Validation Message", true,
     false, false},
    /* Print8X6 */
    {"Bill8X6.txt", F::PrintOfCompany, "Printing format margin is not defined.", "Validation Message", true,
     false, false},
    /* LotPrint8X6 */
    {"", F::PrintOfCompany, "Please define settings of Voucher printing.", "Validation message.", true, false,
     false},
    /* LotPrint5X6 */
    {"", F::PrintOfCompany, "Please define settings of Voucher printing.", "Validation message.", true, false,
     false},
    /* TradingInvoice */
    {"Bill.txt", F::Program, "Please define settings of bill printing.", "Validation message.", true, false,
     false},
};

// Print and database errors carry their own number; any other exception is reported as 5, the
// number Send also uses for one.
long NumberOf(const std::exception& e) {
    if (const auto* p = dynamic_cast<const print::Error*>(&e)) return p->number();
    if (const auto* d = dynamic_cast<const db::Error*>(&e)) return d->number();
    return 5;
}

std::string DescriptionOf(const std::exception& e) {
    if (const auto* p = dynamic_cast<const print::Error*>(&e)) return p->description();
    if (const auto* d = dynamic_cast<const db::Error*>(&e)) return d->description();
    return e.what();
}

std::string SourceOf(const std::exception& e) {
    if (const auto* p = dynamic_cast<const print::Error*>(&e)) return p->source();
    if (const auto* d = dynamic_cast<const db::Error*>(&e)) return d->source();
    return "Kestravon";
}

}  // namespace

ErrorParts PartsOf(const std::exception& e) { return {NumberOf(e), DescriptionOf(e), SourceOf(e)}; }

// The enum value is the index, so the rows of kFrames must stay in the order of Module. The table
// lives as long as the program, which suits TextPrintJob, as it keeps only a reference to its row.
const JobFrame& FrameOf(Module module) { return kFrames[static_cast<int>(module)]; }

// The document's kind and key, the company and the program folder are copied now, so a later
// change of the current document does not reach the job. The connections and the print folder are
// pointers into the working context and must stay valid while the job runs.
JobPlace CurrentJobPlace(Tell tell) {
    auto& c = Ctx();
    return {.cnFrmt = &c.cnFrmt,
            .cnTrn = &c.cnTrn,
            .cnMst = &c.cnMst,
            .docKind = c.intCurDocId,
            .docKey = c.lngCurSpId,
            .companyId = c.intNewId,
            .printFolder = &c.strLocFldr,
            .programFolder = c.strAppPath,
            .printerOf = [tell](int companyId) { return GetPrinterName(companyId, tell); },
            .tell = tell};
}

Notice StepNotice(std::string_view code, const std::exception& e) {
    // The step codes end in a blank of their own, so none is added after the code.
    return {std::string(code) + std::to_string(NumberOf(e)) + " " + DescriptionOf(e) + " " + SourceOf(e),
            ui::vbInformation, "Information message"};
}

Notice StepNoticeDescriptionFirst(std::string_view code, const std::exception& e) {
    return {std::string(code) + DescriptionOf(e) + " " + std::to_string(NumberOf(e)) + " " + SourceOf(e),
            ui::vbInformation, "Information message"};
}

// The frame is held by reference and must outlive the job; a temporary JobFrame would dangle.
TextPrintJob::TextPrintJob(const JobFrame& frame, JobPlace place, std::string fileName)
    : frame_(frame), place_(std::move(place)), fileName_(fileName.empty() ? frame.fileName : fileName) {}

// Defined here because the header only declares TextPageWriter, and unique_ptr needs the whole
// type to destroy it.
TextPrintJob::~TextPrintJob() = default;

void TextPrintJob::Line(std::string_view text) {
    // There is no writer before Create, after Run, or when a new sheet could not be created.
    // Inside a Step this exception becomes a notice.
    if (!out_) throw std::runtime_error("The print file is not open.");
    out_->Line(text);
    ++lines_;
}

void TextPrintJob::Blank(int count) {
    for (int i = 0; i < count; ++i) Line("");
}

void TextPrintJob::NextSheet() {
    // The order matters: the sheet is sent and its writer released before Create removes the file
    // and opens a new one under the same path.
    Send();
    out_.reset();
    Create();
}

void TextPrintJob::Step(std::string_view code, const std::function<void()>& part) {
    try {
        part();
    } catch (const std::exception& e) {
        TellTo(place_.tell, StepNotice(code, e));
    }
}

bool TextPrintJob::ReadMargins() {
    margins_ = {};
    // A frame without a margin message, such as BillPrintDb, skips the read and keeps 0 and 0.
    if (!*frame_.marginText) return true;
    const auto found = document::ReadMargins(*place_.cnFrmt, place_.docKind);
    if (found) {
        margins_ = *found;
        return true;
    }
    TellTo(place_.tell, {frame_.marginText, ui::vbInformation, frame_.marginTitle});
    // Without a margin row the Print6X6 job ends here, while the Challan job goes on with margins
    // of 0.
    return !frame_.endsWithoutMargins;
}

bool TextPrintJob::Create() {
    if (folder_.empty()) {
        fs::path folder = place_.programFolder;
        if (frame_.folder != F::Program) {
            if (frame_.folder == F::PrintOfCompany) SetLocalFolder(place_.companyId, place_.tell);
            std::string& stored = *place_.printFolder;
            if (kv::Trim(stored).empty()) stored = place_.programFolder.string();
            folder = fs::path(kv::Trim(stored));
        }
        std::error_code ec;
        // This may throw. folder_ is set only afterwards, so a failed attempt is not remembered
        // and the next Create tries again.
        if (!fs::is_directory(folder, ec)) fs::create_directories(folder);
        folder_ = std::move(folder);
    }
    file_ = folder_ / fileName_;
    // The file of an earlier job goes; the writer puts the new one in its place.
    std::error_code ec;
    fs::remove(file_, ec);
    out_ = std::make_unique<print::TextPageWriter>(file_);
    return true;
}

void TextPrintJob::Send() {
    // Chosen at the first send and kept for later sheets. A frame with defaultPortOnly never asks
    // for the company's printer, and a blank answer falls back to LPT1.
    if (!queue_) {
        std::string queue = frame_.defaultPortOnly ? std::string("LPT1") : place_.printerOf(place_.companyId);
        if (kv::Trim(queue).empty()) queue = "LPT1";
        queue_ = std::move(queue);
    }
    // A failed copy is told and goes no further, so a job of several sheets still tries the next
    // ones.
    try {
        out_->Finish(*queue_);
    } catch (const print::Error& e) {
        TellTo(place_.tell, CopyErrorNotice(e.number(), e.description()));
    } catch (const std::exception& e) {
        TellTo(place_.tell, CopyErrorNotice(5, e.what()));
    }
}

void TextPrintJob::Run(const std::function<bool(TextPrintJob&)>& read,
                       const std::function<void(TextPrintJob&)>& write) {
    if (!ReadMargins()) return;
    bool found = false;
    try {
        // The read comes before Create, so a job whose document is missing leaves the file of an
        // earlier print untouched.
        found = read(*this);
    } catch (const std::exception& e) {
        // Without its document the job has nothing to write.
        TellTo(place_.tell, StepNotice(kStepPrinting, e));
        return;
    }
    if (!found) {
        // Frames with checksDocument off, such as Print8X6, end silently here.
        if (frame_.checksDocument)
            TellTo(place_.tell, {"Bill is deleted by somebody.", ui::vbExclamation, "Message"});
        return;
    }
    try {
        Create();
    } catch (const std::exception& e) {
        TellTo(place_.tell, StepNotice(kStepPrinting, e));
        return;
    }
    // Not caught here: an exception that leaves write skips the send. A layout puts its parts in
    // Step so that a failing part is told and the rest still prints.
    write(*this);
    Send();
    out_.reset();
}

}  // namespace document

#pragma once
// The frame every text print runs in: the margins of the document kind, the
// check that the document is still there, the print folder and file, the
// step-tagged boxes after which the job goes on, and the copy to the
// company's printer. The file, its bytes, its counters and the send are the
// page writer's; a layout only reads its document and writes its lines.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "document/print/PrintFormats.h"
#include "shell/Notices.h"

namespace db {
class Connection;
}
namespace print {
class TextPageWriter;
}

namespace document {

// The codes of the notices a failing step tells.
inline constexpr std::string_view kStepPrinting = "(Printing) ";
inline constexpr std::string_view kStepHead = "(Printing head) ";
inline constexpr std::string_view kStepDetail = "(Printing Detail) ";
inline constexpr std::string_view kStepFooter = "(Printing Footer) ";
inline constexpr std::string_view kStepFooterLower = "(Printing footer) ";

// The text layout modules, each with its row of the frame.
enum class Module {
    Challan,         // the job-work challan
    GDNFP,           // the dispatch for processing
    GDNFPChallan,    // the processing challan
    Sales,           // the excise sales invoice
    SalBill,         // the tax invoice
    BillPrintDb,     // the standard quotation text
    WIPBill,         // the stock-document bill
    Print6X6,        // bills and quotations on 6 x 6
    Print8X6,        // bills and quotations on 8 x 6
    LotPrint8X6,     // vouchers on 8 x 6
    LotPrint5X6,     // vouchers on 5 x 6
    TradingInvoice,  // the trading sales invoice
};

// One row of the frame: what a module's job departs in.
struct JobFrame {
    const char* fileName = "";  // "" for the modules that name their file per job
    enum class Folder { Print, PrintOfCompany, Program } folder = Folder::Print;
    // The margins' message and title; an empty message reads no margins.
    const char* marginText = "";
    const char* marginTitle = "";
    bool endsWithoutMargins = false;  // else both margins are 0 and the job goes on
    bool checksDocument = true;       // "Bill is deleted by somebody." when it is gone
    bool defaultPortOnly = false;     // always the default queue, whatever the company's printer
};
const JobFrame& FrameOf(Module module);

// Where a job runs: the working context's connections, document and folders.
struct JobPlace {
    const db::Connection* cnFrmt = nullptr;
    const db::Connection* cnTrn = nullptr;
    const db::Connection* cnMst = nullptr;
    int docKind = 0;
    long docKey = 0;
    int companyId = 0;
    std::string* printFolder = nullptr;  // kept: the program folder is stored back when blank
    std::filesystem::path programFolder;
    // The company's printer as the lookup gives it ("" for the default queue).
    std::function<std::string(int companyId)> printerOf;
    // What the job tells on its way: a missing margin, a failing step, a
    // document gone, a copy the printer did not take.
    Tell tell;
};
// The working context's place, its notices told to tell.
JobPlace CurrentJobPlace(Tell tell);

class TextPrintJob {
public:
    // A file name given here stands for the frame's (the vouchers name theirs by kind).
    TextPrintJob(const JobFrame& frame, JobPlace place, std::string fileName = {});
    ~TextPrintJob();
    TextPrintJob(const TextPrintJob&) = delete;
    TextPrintJob& operator=(const TextPrintJob&) = delete;

    const JobPlace& Place() const { return place_; }
    const Margins& GetMargins() const { return margins_; }
    // The print file, once the job has made it.
    std::filesystem::path File() const { return file_; }

    // One line of the print (control bytes as written), blank lines, the
    // lines written on the current page of the layout's own count.
    void Line(std::string_view text);
    void Blank(int count);
    int LinesWritten() const { return lines_; }
    // Ends a sheet that goes out on its own: the file is sent as it stands
    // and a new one is started in its place.
    void NextSheet();

    // Runs a part of the job; a failure is told with the code and the job
    // goes on.
    void Step(std::string_view code, const std::function<void()>& part);

    // The whole job: margins, the layout's read (false: the document is
    // gone), folder and file, the layout's lines, the copy and the release.
    void Run(const std::function<bool(TextPrintJob&)>& read, const std::function<void(TextPrintJob&)>& write);

private:
    bool ReadMargins();
    bool Create();
    void Send();

    const JobFrame& frame_;
    JobPlace place_;
    Margins margins_;
    std::unique_ptr<print::TextPageWriter> out_;
    std::string fileName_;
    std::filesystem::path file_;
    // Found once a job: its sheets go to one printer from one folder.
    std::optional<std::string> queue_;
    std::filesystem::path folder_;
    int lines_ = 0;
};

// The notice of a failing step: the code, the error's number, description
// and source, and the job goes on.
Notice StepNotice(std::string_view code, const std::exception& e);
// The same with the description before the number, as the excise invoice's
// footer reports.
Notice StepNoticeDescriptionFirst(std::string_view code, const std::exception& e);

// An error as the boxes name it.
struct ErrorParts {
    long number = 0;
    std::string description, source;
};
ErrorParts PartsOf(const std::exception& e);

}  // namespace document

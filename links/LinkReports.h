#pragma once
// The runs of the pending and executed link reports: what each base document of
// a link still has pending, or has given, product by product, written to the
// work tables under the run id of the window that asked; and the document
// adjustment report's lines with the lines that drew on them. Also the
// look-ups of their windows and the settings their layouts are given.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Date.h"
#include "platform/db/Connection.h"
#include "platform/report/Engine.h"
#include "platform/report/WorkRun.h"

class LinkYears;

namespace links {

enum class LinkReportKind { Pending, Executed };

// Moves a window's progress bar: value of max.
using RunProgress = std::function<void(long value, long max)>;

// The criteria of a run over a period (or one document number) of a link.
struct LinkRunCriteria {
    LinkReportKind kind = LinkReportKind::Pending;
    long agQDefId = 0;
    kv::Date from, to;
    bool single = false;  // one document number over the whole year, parties ignored
    std::string docNo;    // prefix and number, as "SO12"
    long partyId = 0;     // 0: every party
    long prdId = 0;       // 0: every product
    std::string jobWork, color;
};

struct LinkRun {
    long runId = 0;
    long baseRows = 0;  // base documents selected, before the JobWork and Color filter
};

// A window's run of TrnTmp and TrnDetTmp; id: one already written.
report::WorkRun LinkWorkRun(long id = 0);

// Renews run in one transaction on cnWork (its previous rows deleted): a
// TrnTmp row per base document that passes the filters and a TrnDetTmp row per
// product with something pending (or drawn). Pending runs read base rows of
// every year and the headers of earlier years from their own files, through
// years; executed runs read the open year's rows only. In single mode from and
// to become the year's bounds. Throws db::Error with the new run rolled back
// and the previous one still the run.
LinkRun BuildLinkRun(LinkRunCriteria& c, report::WorkRun& run, LinkYears& years,
                     const RunProgress& progress = {});

// ---- one document ----

// A base document found for a number typed under a link.
struct BaseDocument {
    long key = 0;  // SPId or SPOrdId; 0 when not found
    long partyId = 0;
    std::string jobWork;
};

// The open year's document of the link's base kind whose prefix and number,
// trimmed and in capitals, read as the text; none for a class other than "1"
// or "2". Throws db::Error.
BaseDocument FindBaseDocument(std::string_view baseClass, int baseDocId, std::string_view text);

struct DocRunCriteria {
    LinkReportKind kind = LinkReportKind::Pending;
    long agQDefId = 0;
    std::string baseClass;
    BaseDocument doc;
};

// As BuildLinkRun for the offers of one document, with drawings of any date.
LinkRun BuildDocRun(const DocRunCriteria& c, report::WorkRun& run);

// ---- the document adjustment report ----

struct DocAdjCriteria {
    long agQDefId = 0;
    kv::Date from, to;
    bool single = false;
    std::string docNo;
    long partyId = 0;
    long prdId = 0;
};

// Empties TrnTemN and TrnDetTemN and writes a row per offered line of the open
// year's base documents of the link, each with the lines of the period that
// drew on its product. A base document that fails is passed over; the
// failures come back for the window to show once the run is committed.
std::vector<std::string> BuildDocAdjRun(DocAdjCriteria& c, const RunProgress& progress = {});

// ---- the settings of the layouts ----

// The company heading's six formulas and the seventh, the heading line.
report::ReportSettings LinkReportSettings(LinkReportKind kind, long runId, std::string_view baseName,
                                          kv::Date from, kv::Date to);
report::ReportSettings DocReportSettings(LinkReportKind kind, long runId, std::string_view baseName);
report::ReportSettings DocAdjReportSettings(kv::Date from, kv::Date to);

// The layouts.
inline constexpr const char* kLinkReportLayout = "RptPend_NonPend.rpt";
inline constexpr const char* kDocReportLayout = "RptPend_NonPendDoc.rpt";
inline constexpr const char* kDocAdjLayout = "RptDocBillAdjNew.rpt";

}  // namespace links

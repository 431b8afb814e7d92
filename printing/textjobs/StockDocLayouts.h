#pragma once
// The stock documents' text layouts: the job-work challan, the processing
// challan and the dispatch for processing. Each prints the working context's
// document (intCurDocId, lngCurSpId) in its text print job; the forms taking a
// place and a company heading are the same prints for tests and benchmarks.
#include "document/print/TextPrintJob.h"
#include "printing/textjobs/StockDocPrint.h"

namespace printing {

// The layouts write in the document core's text print frame.
using document::FrameOf;
using document::JobPlace;
using document::kStepDetail;
using document::kStepFooter;
using document::kStepHead;
using document::Module;
using document::TextPrintJob;

void PrintWIPChallan(const JobPlace& place, const CompanyHead& company);
void PrintGDNFPChallan(const JobPlace& place, const CompanyHead& company);
void PrintGDNFP(const JobPlace& place);

}  // namespace printing

// The entries the stock-document print dialog calls.
void PrintWIPChallan(const Tell& tell);
void PrintGDNFPChallan(const Tell& tell);
void PrintGDNFP(const Tell& tell);

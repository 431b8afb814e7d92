// The dispatch for processing on a pre-printed 72-line form: the text starts
// below the letterhead, and blank lines bring a short document to the form's
// end. No control bytes.
#include "platform/base/Text.h"
#include "printing/textjobs/StockDocLayouts.h"
#include "shell/mdlTextPrint.h"

namespace printing {
namespace {

// Builds the whole text in one pass, with one line for each item between a fixed head and foot.
// The read and the writing are two callbacks of one job and share a single PrintedDoc, which the
// read must fill before the writer uses its parts. Each line goes out through the job, whose line
// count sets the padding at the end.
constexpr int kFormLines = 72;

std::string L(int width, std::string_view text) { return AlignText(width, text, kAlignLeft); }
std::string C(int width, std::string_view text) { return AlignText(width, text, kAlignCenter); }
// Numbers lose decimals to fit their column, never whole digits: a wider one prints whole.
std::string NumL(int width, double value) {
    const std::string text = FitNumber(value, width);
    return static_cast<int>(text.size()) >= width ? text : L(width, text);
}
// Takes ready text, since the quantity column joins number and unit: 11 characters in that 9-wide
// column print whole and move the rest of the line two places right.
std::string NumC(int width, const std::string& text) {
    return static_cast<int>(text.size()) >= width ? text : C(width, text);
}

void Write(TextPrintJob& job, const PrintDoc& doc, const PartyBlock& party,
           const std::map<long, ProductNames>& products, const std::map<long, UnitNames>& units) {
    const rows::SP& h = doc.head;
    const std::string rule = Dashes(79);
    job.Blank(12);
    job.Line(L(50, "Party Name : " + party.name) +
             L(25, "Challan No: " + h.DocPref + std::to_string(h.DocNo)));
    // The 13 spaces equal the length of "Party Name : ", so the address starts under the name; 13
    // + 37 = 50 keeps the date under the challan number.
    job.Line(std::string(13, ' ') + L(37, party.add1 + party.add2) +
             L(25, "Challan Date: " + (h.DocDate ? h.DocDate->Format("dd-mm-yyyy") : std::string())));
    job.Line(L(50, "City : " + party.city) + L(25, "VECH. No: " + h.VehNo));
    job.Blank(2);
    job.Line(rule);
    job.Line(C(5, "Sr.") + L(10, "CODE") + L(22, "DESCRIPTION") + C(9, "QTY UNIT") + C(9, "CON QTY") +
             L(10, "CON UNIT") + L(7, "RATE") + L(8, "VALUE"));
    job.Line(rule);
    int serial = 1;
    for (const rows::SPDet& line : doc.lines) {
        const ProductNames product = NamesOf(products, line.PrdId);
        // The value is the rate times Qty; Qty5 is shown with its own unit and takes no part in
        // it.
        job.Line(C(5, std::to_string(serial)) + L(10, product.code) + L(22, product.name) +
                 NumC(9, FitNumber(line.Qty, 9) + " " + NamesOf(units, line.UnitId).name) +
                 NumC(9, FitNumber(line.Qty5, 9)) + L(10, NamesOf(units, line.Unit2Id).shortName) +
                 NumL(7, line.Rate) + NumL(8, line.Rate * line.Qty));
        ++serial;
    }
    job.Blank(3);
    job.Line(rule);
    job.Line(L(10, "REMARK : - ") + " " + L(60, h.DocRmk));
    job.Line(rule);
    // The fixed parts take 26 lines, so ten items make 36 lines and leave 36 blank ones.
    job.Blank(kFormLines - job.LinesWritten());
}

}  // namespace

void PrintGDNFP(const JobPlace& place) {
    PrintedDoc d;
    TextPrintJob job(FrameOf(Module::GDNFP), place);
    job.Run(
        [&](TextPrintJob& j) {
            return ReadPrintedDoc(*j.Place().cnTrn, *j.Place().cnMst, j.Place().docKey, d);
        },
        [&](TextPrintJob& j) { j.Step(kStepHead, [&] { Write(j, d.doc, d.party, d.products, d.units); }); });
}

}  // namespace printing

void PrintGDNFP(const Tell& tell) { printing::PrintGDNFP(document::CurrentJobPlace(tell)); }

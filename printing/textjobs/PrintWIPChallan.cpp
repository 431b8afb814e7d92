// The challan of goods sent to a job worker: one product, Part I filled from
// the document, Part II left for the job worker's hand.
#include "platform/base/Text.h"
#include "printing/textjobs/StockDocLayouts.h"
#include "shell/mdlTextPrint.h"

namespace printing {
namespace {

// Field widths follow the print mode in force: a full line is 80 characters after kC18, 140 after
// kC15, and 70 when kC14 doubles the condensed ones. Changing a code means changing the widths on
// its line.
const std::string kC15(1, kCondensed), kC14(1, kWide), kC18(1, kNormal);

std::string L(int width, std::string_view text) { return AlignText(width, text, kAlignLeft); }
std::string R(int width, std::string_view text) { return AlignText(width, text, kAlignRight); }
std::string C(int width, std::string_view text) { return AlignText(width, text, kAlignCenter); }

std::string Rule() { return kC18 + Dashes(); }
// The bar falls after 65 columns. Lines built by hand further down repeat that width, so the bars
// stay under one another.
std::string Item(std::string_view label, std::string_view value) {
    return kC15 + L(65, label) + "| " + L(70, value);
}
std::string Note(std::string_view text) { return kC15 + L(140, text); }

struct ChallanValues {
    PrintDoc doc;
    ProductNames product;
    PartyBlock party;
};

void WriteHead(TextPrintJob& job, const CompanyHead& co, const rows::SP& head) {
    job.Line(kC15 + kC14 + C(70, "Challan"));
    job.Line(kC15 + R(140, "(Original - Pink) (Duplicate - Green) (Triplicate - White)"));
    job.Line(kC15 +
             C(140,
               "(For movement of inputs/capital goods or partially processed goods under rule 4(5)(a) of "
               "Cenvat Credit Rules, 2002,"));
    job.Line(kC15 +
             C(140, std::string(15, ' ') + "from one factory for further processing/operation and return)" +
                        std::string(39, ' ')));
    job.Line(kC18 + L(30, "Name and address of") + L(50, co.name));
    // kC15 in the middle of the line gives the address 90 narrow columns, where normal print would
    // leave 50.
    job.Line(kC18 + L(30, "the Supplier/Manufacturer") + kC15 +
             L(90, co.add1 + " " + co.add2 + " " + co.city));
    job.Line(kC18 + L(15, "E.C.C. No") + L(30, co.eccNo) +
             L(35, "SL No. " + head.DocPref + std::to_string(head.DocNo)));
}

void WritePartOne(TextPrintJob& job, const CompanyHead& co, const ChallanValues& v) {
    const rows::SPDet& line = v.doc.lines.front();
    std::string place;
    // Without an address item 7 stays empty, the party's name included.
    if (v.party.hasAddress) place = v.party.name + " " + v.party.add1 + " " + v.party.city;
    // The first 69 characters go beside the label and the remainder on the next line: 90
    // characters split into 69 and 21. Taking the length from first itself keeps substr in range
    // for a short or empty place, and rest is then empty.
    const std::string first(kv::LeftChars(place, 69));
    const std::string rest = place.substr(first.size());

    job.Line(kC15 + kC14 + C(70, "PART I"));
    job.Line(Rule());
    const std::pair<const char*, std::string> items[] = {
        {"1. Description of goods.", v.product.name},
        {"2. Tariff classification ", v.product.tariff},
        {"3. Identification marks and numbers, if any ", v.product.chapter},
        {"4. Quantity (No./Weight/Litre/Meter)", PlainNumber(line.Qty)},
        {"4a. Value", PlainNumber(line.Qty * line.Rate)},
        {"5. Date and time of issue", ""},
        {"6. Nature of processing/manufacturing required to be done", line.DRemark},
        {"7. Factory/Place of processing/manufacturing", first},
        {"8. Expected duration of processing/manufacturing", "180 days"},
    };
    for (const auto& [label, value] : items) {
        job.Line(Item(label, value));
        // The label's first character picks out the item with a second line. That line is printed
        // even when rest is empty, so the form keeps its length. A new label beginning with 7
        // would get it as well.
        if (label[0] == '7') job.Line(kC15 + std::string(65, ' ') + "| " + L(70, rest));
        job.Line(Rule());
    }
    const std::string date = v.doc.head.DocDate ? v.doc.head.DocDate->Format("dd-mmm-yyyy") : std::string();
    job.Line(kC18 + L(8, "Place : ") + L(22, co.city));
    job.Line(kC18 + L(8, "Date : ") + L(22, date) + R(50, "Signature of manufacturer/authorised signatory"));
}

// Takes nothing but the job: the values are blank and the rest is fixed text. A label too long for
// one line is written as two blankItem calls with no Rule between them, so both stand in one box.
void WritePartTwo(TextPrintJob& job) {
    const auto blankItem = [&job](std::string_view label) { job.Line(Item(label, "")); };
    job.Line(Rule());
    job.Line(kC15 + kC14 + C(70, "PART II"));
    job.Line(
        kC15 +
        C(140,
          "To be completed by processor/job-worker at the time of dispatches, back to the manufacturer."));
    job.Line(
        kC15 +
        C(140,
          "Original copy to be retained by job-worker. Duplicate copy to be dispatched along with goods."));
    job.Line(Rule());
    blankItem("1. Entry No. and date of receipt of goods as entered in the");
    blankItem("   account of processing factory");
    job.Line(Rule());
    blankItem("2. Nature of processing/manufacturing carried out");
    job.Line(Rule());
    blankItem("3. Quantity dispatched as entered in the Account");
    blankItem("   (No./Weight/Litre/Meter) after processing/job-working");
    job.Line(Rule());
    blankItem("4. Date of Dispatch");
    job.Line(Rule());
    // The value column is shared by two entries here and two on the next line. 22 + 15 + 22 + 10
    // makes 69 of its 70 columns, and the equal widths keep b) above d).
    job.Line(kC15 + L(65, "5. Particulars of the goods dispatched from the premises of ") + "| " +
             L(22, "a) Quantity") + L(15, "") + L(22, "b) Value ") + L(10, ""));
    job.Line(kC15 + L(65, "   the Processor/job worker in terms of rule-4(6)") + "| " +
             L(22, "c) Duty paid/payable ") + L(15, "") + L(22, "d) Invoice No. & Date ") + L(10, ""));
    job.Line(Rule());
    blankItem("6. Quantity of waste generated and particulars of it's disposal");
    job.Line(Rule());
    job.Line(kC18 + L(8, "Place : ") + L(22, ""));
    job.Line(kC18 + L(8, "Date : ") + L(22, "") + R(50, "Signature of manufacturer/authorised signatory"));
    job.Line(Rule());
    job.Line(kC18 + L(35, "Name and address of the processor ") + std::string(45, '_'));
    job.Line(Rule());
    job.Line(
        Note("Note: 1) In terms of rule4(5)(a) of Cenvat Credit Rules, 2002, goods sent to job worker under "
             "cover of this challan, have to be received"));
    // The 180 days here and in the second note repeat item 8 of Part I. They are literal text, so
    // a change has to be made in all three places.
    job.Line(Note("         back in the factory within 180 days."));
    job.Line(Note(
        "      2) If the goods, after processing are not received back in the factory within 180 days an "
        "amount equivalant to Cenvat duty raised be"));
    job.Line(Note(
        "         debited Manufacturer can take Cenvat Credit again after the processed inputs or capital "
        "goods are received back in the factory."));
    job.Line(
        Note("      3) The goods can also be dispatched on payment of duty in terms of Rule 4(6) ibid."));
    job.Line("");
}

}  // namespace

// The first lambda fills v and the second prints from it. The document is read first, since its
// first line and Act1Id are the keys for product and party; when it is missing, the loader returns
// false. Margins, head and both parts run as one kStepHead step, with no page breaks of their own,
// because the form has a fixed length.
void PrintWIPChallan(const JobPlace& place, const CompanyHead& company) {
    ChallanValues v;
    TextPrintJob job(FrameOf(Module::Challan), place);
    job.Run(
        [&](TextPrintJob& j) {
            auto doc = ReadPrintDoc(*j.Place().cnTrn, j.Place().docKey);
            if (!doc) return false;
            v.doc = std::move(*doc);
            // The challan names the first line's product only.
            v.product =
                NamesOf(ReadProducts(*j.Place().cnMst, {v.doc.lines.front()}), v.doc.lines.front().PrdId);
            v.party = ReadParty(*j.Place().cnMst, v.doc.head.Act1Id);
            return true;
        },
        [&](TextPrintJob& j) {
            j.Step(kStepHead, [&] {
                j.Blank(j.GetMargins().top);
                WriteHead(j, company, v.doc.head);
                WritePartOne(j, company, v);
                WritePartTwo(j);
                j.Blank(j.GetMargins().bottom);
            });
        });
}

}  // namespace printing

// Takes the document's place and the company from what is current, and passes tell on with the job
// place.
void PrintWIPChallan(const Tell& tell) {
    printing::PrintWIPChallan(document::CurrentJobPlace(tell), printing::CurrentCompanyHead());
}

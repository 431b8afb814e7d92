/*
 * Fills in the amounts and total of a document, replacing whatever they held.
 */
#include "SampleDoc.h"

#include <cmath>

namespace {

double ToPaise(double value) { return std::round(value * 100.0) / 100.0; }

}  // namespace

void CalcSampleDoc(SampleDoc& doc) {
    doc.total = 0;
    for (SampleLine& line : doc.lines) {
        line.amount = ToPaise(line.qty * line.rate);
        doc.total += line.amount;
    }
    // Sums of doubles drift, hence the second rounding.
    doc.total = ToPaise(doc.total);
}

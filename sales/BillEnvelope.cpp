/*
 * Keeps the single envelope printer in a function-local static, created on first use; binding
 * again replaces it.
 */
#include "sales/BillEnvelope.h"

#include <utility>

namespace sales {

namespace {
EnvelopePrinter& Envelope() {
    static EnvelopePrinter printer;
    return printer;
}
}  // namespace

void BindPrintEnvelope(EnvelopePrinter printer) { Envelope() = std::move(printer); }
const EnvelopePrinter& PrintEnvelope() { return Envelope(); }

}  // namespace sales

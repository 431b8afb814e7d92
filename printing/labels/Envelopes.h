#pragma once
// Envelopes: a company's envelope settings and the print of a party's address.
#include <optional>
#include <string>
#include <string_view>

namespace db {
class Connection;
}
namespace print {
class Printer;
}

namespace labels {

// The company's EnvlopSet row as stored: texts where the row keeps texts.
struct EnvelopeSettings {
    std::string fontName, fontSize, fontColour, fontBold, fontItalic;
    double topMargin = 0, leftMargin = 0;
    std::string pageOrion;  // "Land Scape", "Portrait" or empty
};

std::optional<EnvelopeSettings> LoadEnvelopeSettings(const db::Connection& cnSet, int newId);
// Changes the company's row, or adds it under the next key, in one
// transaction. Throws db::Error; nothing is stored then.
void StoreEnvelopeSettings(db::Connection& cnSet, int newId, const EnvelopeSettings& s);

// The number a margin box begins with ("0.5.5" gives 0.5); 0 without one.
double LeadingNumber(std::string_view text);

enum class MarginCheck { Ok, BelowQuarterInch, NotANumber };
MarginCheck CheckMargin(std::string_view text);

// Prints the account's address on one envelope page of the printer, in the
// company's envelope font at its margins. Shows the boxes the print gives.
void PrintEnvelopeOn(print::Printer& prn, long actId, int newId, const db::Connection& cnMst,
                     const db::Connection& cnSet);
// The same on the program's printer.
void PrintEnvelope(long actId, int newId, db::Connection& cnMst, db::Connection& cnSet);

}  // namespace labels

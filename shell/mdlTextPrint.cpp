/*
 * Shapes text for printing: pads and cuts cells to a fixed width, spells amounts and numbers in
 * words, and fits text into a printer cell. Widths of text cells count characters, whereas PrnCell
 * measures in the printer's own units. Amounts pass through CurrencyUnits into whole
 * ten-thousandths first, so the wording works on integers; InWords then hands the digits to the
 * Indian or the international speller, which share the Words builder. PrnCell sets the print
 * position and returns the text that fits, leaving the printing to its caller.
 */
#include "shell/mdlTextPrint.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <vector>

#include "platform/base/Text.h"
#include "platform/db/Connection.h"
#include "platform/print/PrintSystem.h"
#include "platform/print/Printer.h"
#include "platform/report/ReportError.h"
#include "platform/ui/Constants.h"
#include "platform/ui/Error.h"
#include "shell/LibFun01.h"

namespace {

const Notice kAlignmentNotice{"Alignment value is wrong 0=Left , 1=Right , 2=Center", ui::vbCritical,
                              "Error"};

bool ValidAlignment(int alignment) { return alignment >= kAlignLeft && alignment <= kAlignCenter; }

// A negative count gives no blanks; cast to size_t unchecked it would become a huge length.
std::string Blanks(long count) { return count > 0 ? std::string(static_cast<std::size_t>(count), ' ') : ""; }

// Counts characters, not bytes, so text outside ASCII is padded by what is seen.
long Length(std::string_view text) { return static_cast<long>(kv::CharCount(text)); }

std::string Cut(std::string_view text, long width) {
    return std::string(kv::LeftChars(text, static_cast<std::size_t>(std::max(width, 0L))));
}

// ---- words ----

constexpr const char* kUnits[] = {"", "One", "Two", "Three", "Four", "Five", "Six", "Seven", "Eight", "Nine"};
constexpr const char* kTens[] = {"",      "",      "Twenty",  "Thirty", "Fourty",
                                 "Fifty", "Sixty", "Seventy", "Eighty", "Ninety"};
constexpr const char* kTeens[] = {"Ten",     "Eleven",  "Twelve",    "Thirteen", "Fourteen",
                                  "Fifteen", "Sixteen", "Seventeen", "Eighteen", "Nineteen"};
constexpr const char* kDigitNames[] = {"Zero", "One", "Two",   "Three", "Four",
                                       "Five", "Six", "Seven", "Eight", "Nine"};

// Places where a digit is read together with the one to its right; place 3, the hundreds, stands
// alone.
bool IsTensPlace(int place) {
    return place == 2 || place == 5 || place == 7 || place == 9 || place == 11 || place == 13;
}

// The scale word follows the units digit of its group, so the tens places give nothing.
const char* IndianScale(int place) {
    switch (place) {
        case 3:
            return "Hundred";
        case 4:
            return "Thousand";
        case 6:
            return "Lakh";
        case 8:
            return "Crore";
        case 10:
            return "Arab";
        case 12:
            return "Kharab";
        default:
            return nullptr;
    }
}

// Words joined by one blank; a tens word takes the unit after it with a hyphen
// ("Thirty-Four") and stands alone before a scale word or at the end ("Twenty Thousand").
class Words {
public:
    void Add(std::string_view word) {
        if (!text_.empty() && !joinNext_) text_ += ' ';
        text_ += word;
        joinNext_ = false;
    }
    // The hyphen is written ahead, before it is known whether a unit follows. The next Add uses it
    // up, while AddScale and Take remove it again.
    void AddTens(std::string_view word) {
        Add(word);
        text_ += '-';
        joinNext_ = true;
    }
    void AddScale(const char* word) {
        // A null word returns before the hyphen is dropped, so the call has no effect for places
        // without a scale.
        if (!word) return;
        DropOpenHyphen();
        Add(word);
    }
    std::string Take() {
        DropOpenHyphen();
        return std::move(text_);
    }

private:
    void DropOpenHyphen() {
        if (!joinNext_) return;
        text_.pop_back();
        joinNext_ = false;
    }
    std::string text_;
    bool joinNext_ = false;
};

// Places count from the right.
void WordsIndian(std::string_view digits, Words& words) {
    // Reads from the left and needs a string of decimal digits. 20034 gives "Twenty-" at place 5;
    // the zero at place 4 then drops the hyphen and brings "Thousand", and the rest adds
    // "Thirty-Four": "Twenty Thousand Thirty-Four". A string of zeros gives no words.
    const int n = static_cast<int>(digits.size());
    auto digitAt = [&](int place) { return digits[static_cast<std::size_t>(n - place)] - '0'; };
    for (int place = n; place >= 1; --place) {
        const int d = digitAt(place);
        if (d == 0) {
            const bool scalePlace = place == 4 || place == 6 || place == 8 || place == 10 || place == 12;
            // A zero in the units place still needs the scale word if the tens digit before it was
            // not zero; if both are zero the group is left out.
            if (scalePlace && place < n && digitAt(place + 1) != 0) words.AddScale(IndianScale(place));
        } else if (IsTensPlace(place) && d == 1) {
            words.Add(kTeens[digitAt(place - 1)]);
            --place;  // the lower digit is read with it
            // 12000 reads "Twelve" at place 5, steps to place 4 and adds "Thousand".
            words.AddScale(IndianScale(place));
        } else if (IsTensPlace(place)) {
            words.AddTens(kTens[d]);
        } else {
            words.Add(kUnits[d]);
            words.AddScale(IndianScale(place));
        }
    }
}

std::string WordsIndian(std::string_view digits) {
    Words words;
    WordsIndian(digits, words);
    return words.Take();
}

std::string WordsIntl(std::string_view digits) {
    constexpr const char* kScale[] = {nullptr,    "Thousand",    "Million",     "Billion",
                                      "Trillion", "Quadrillion", "Quintillion", "Sixtillion"};
    std::vector<std::string_view> groups;  // from the right
    // The leftmost group may be shorter than three digits: 1234567 splits into 567, 234 and 1.
    for (std::size_t end = digits.size(); end > 0; end = end >= 3 ? end - 3 : 0)
        groups.push_back(digits.substr(end >= 3 ? end - 3 : 0, end >= 3 ? 3 : end));
    Words words;
    for (std::size_t k = groups.size(); k-- > 0;) {
        // A group of zeros is skipped with its scale word, so 1000005 reads "One Million Five".
        if (groups[k].find_first_not_of('0') == std::string_view::npos) continue;
        WordsIndian(groups[k], words);
        if (k < std::size(kScale)) words.AddScale(kScale[k]);
    }
    return words.Take();
}

// The words of an amount or a number; "Point" in place of the currency words for numbers.
std::string InWords(double amount, int style, bool number) {
    const std::int64_t units = CurrencyUnits(amount);
    if (units == 0) return number ? "Zero" : "Zero Ruppes";
    // The magnitude is taken in unsigned arithmetic, and the sign comes back as "Negative" at the
    // end.
    const std::uint64_t whole = units < 0 ? 0 - static_cast<std::uint64_t>(units) : units;
    std::uint64_t rupees = whole / 10000;
    const int fraction = static_cast<int>(whole % 10000);
    int paise = fraction / 100;  // to two places, half to even
    const int rest = fraction % 100;
    // 0.125 has 12 and a rest of 50, and stays at 12 because 12 is even; 0.135 has 13 and goes to
    // 14.
    if (rest > 50 || (rest == 50 && paise % 2 == 1)) ++paise;
    if (paise == 100) {  // 12.996 is thirteen rupees, not twelve
        ++rupees;
        paise = 0;
    }
    const std::string rupeeDigits = std::to_string(rupees);
    char paiseDigits[3];
    std::snprintf(paiseDigits, sizeof paiseDigits, "%02d", paise);
    // Empty when there are no paise, just as r below is empty when there are no rupees; the
    // joining words depend on both.
    const std::string p = paise ? WordsIndian(paiseDigits) : std::string();

    std::string text;
    if (style == 0) {
        const std::string r = WordsIndian(rupeeDigits);
        if (number) {
            if (p.empty())
                text = r;
            else if (!r.empty())
                text = r + " Point " + p;
            else
                text = "Point " + p;
        } else {
            if (p.empty())
                text = "Rupees " + r;
            else if (!r.empty())
                text = "Rupees " + r + " And Paise " + p;
            else
                text = "Paise " + p;
        }
    } else if (style == 1) {
        const std::string r = WordsIntl(rupeeDigits);
        if (p.empty())
            text = r;
        else if (!r.empty())
            text = r + " and " + p;
        else
            text = p;
    } else {
        // A style other than 0 or 1 gives this text instead of an error.
        text = "Conversion Value is incorrect";
    }
    return units < 0 ? "Negative " + text : text;
}

// Each library error type is tried in turn for its own number; other exceptions report 5.
long ErrorNumber(const std::exception& e) {
    if (const auto* p = dynamic_cast<const print::Error*>(&e)) return p->number();
    if (const auto* r = dynamic_cast<const report::Error*>(&e)) return r->number();
    if (const auto* u = dynamic_cast<const ui::Error*>(&e)) return u->Number();
    if (const auto* d = dynamic_cast<const db::Error*>(&e)) return d->number();
    return 5;
}

std::string ErrorDescription(const std::exception& e) {
    if (const auto* p = dynamic_cast<const print::Error*>(&e)) return p->description();
    if (const auto* r = dynamic_cast<const report::Error*>(&e)) return r->description();
    if (const auto* u = dynamic_cast<const ui::Error*>(&e)) return u->Description();
    if (const auto* d = dynamic_cast<const db::Error*>(&e)) return d->description();
    return e.what();
}

}  // namespace

std::string AlignText(int width, std::string_view text, int alignment) {
    if (!ValidAlignment(alignment)) return {};
    std::string out;
    AppendAligned(out, width, text, alignment);
    return out;
}

void AppendAligned(std::string& line, int width, std::string_view text, int alignment) {
    // Every cell of every text print comes through here: no piece is made on the way.
    const std::string_view t = kv::LeftChars(text, static_cast<std::size_t>(std::max(width, 0)));
    // The text is already cut to the width, so the gap cannot be negative. An alignment outside
    // the three values adds the text without blanks. The text must not point into line itself,
    // since appending may move its storage.
    const long gap = std::max(width, 0) - Length(t);
    const long before = alignment == kAlignRight ? gap : (alignment == kAlignCenter ? gap / 2 : 0);
    const long after = alignment == kAlignLeft ? gap : (alignment == kAlignCenter ? gap / 2 : 0);
    line.append(static_cast<std::size_t>(before), ' ').append(t).append(static_cast<std::size_t>(after), ' ');
}

// The width counts pairs of characters. With width 5 and "abc" at the left, the text becomes "abc
// ", two pairs, and three more pairs of blanks make ten characters. Text longer than the width is
// not cut.
std::string AlignTextPairs(int width, std::string_view text, int alignment) {
    if (!ValidAlignment(alignment)) return {};
    std::string t(text);
    if (Length(t) % 2) t = alignment == kAlignLeft ? t + " " : " " + t;
    const long spare = width - Length(t) / 2;
    switch (alignment) {
        case kAlignLeft:
            return t + Blanks(spare * 2);
        case kAlignRight:
            return Blanks(spare * 2) + t;
        default:
            return Blanks(spare) + t + Blanks(spare);
    }
}

// The side says where the text stands, not where the blanks go: "ab" with width 5 and "L" gives
// "ab" and three blanks. An unknown side gives empty text, unless the text already fills the
// width.
std::string PadStr(std::string_view text, int width, std::string_view side) {
    if (Length(text) >= width) return Cut(text, width);
    const long gap = width - Length(text);
    if (kv::ToUpper(side) == "L") return std::string(text) + Blanks(gap);
    if (side == "R") return Blanks(gap) + std::string(text);
    return {};
}

// The fill must be a single character for the result to keep the width: it is repeated once per
// missing place, so "42" with width 5 and "0" gives "00042".
std::string PadLeftWith(int width, std::string_view text, std::string_view fill) {
    if (Length(text) > width) return Cut(text, width);
    return RepeatStr(fill, width - static_cast<int>(Length(text))) + std::string(text);
}

std::string PadRightWith(int width, std::string_view text, std::string_view fill) {
    if (Length(text) > width) return Cut(text, width);
    return std::string(text) + RepeatStr(fill, width - static_cast<int>(Length(text)));
}

std::string BlankStr(int count) { return Blanks(count); }

std::string PlainNumber(double value) { return kv::NumberToText(value); }

std::string FitNumber(double value, int width) {
    std::string text = PlainNumber(value);
    const auto point = text.find('.');
    // Whole numbers and numbers with an exponent are returned even when too wide, since cutting
    // digits off them would change their magnitude.
    if (static_cast<int>(text.size()) <= width || point == std::string::npos ||
        text.find_first_of("Ee") != std::string::npos)
        return text;
    // Room for the point and at least one decimal, else the whole part alone.
    const int keep = width - static_cast<int>(point) - 1;
    // Decimals are cut, not rounded: 123.456 gives 123.4 in width 5 and 123 in width 4.
    return keep >= 1 ? text.substr(0, point + 1 + static_cast<std::size_t>(keep)) : text.substr(0, point);
}

std::string FitDecimals(double value, int width) {
    std::string text = FormatDec(value, 0);
    const auto point = text.find('.');
    if (static_cast<int>(text.size()) <= width || point == std::string::npos) return text;
    if (static_cast<int>(point) >= width) return text.substr(0, point);
    text.resize(static_cast<std::size_t>(width));
    // "123.45" cut to width 4 ends in the point, which is dropped.
    if (text.back() == '.') text.pop_back();
    return text;
}

std::string RepeatStr(std::string_view text, int count) {
    std::string s;
    for (int i = 0; i < count; ++i) s += text;
    return s;
}

std::string OneLine(std::string_view text) {
    std::string s;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A line feed with no carriage return before it is copied as it is.
        if (text[i] != '\r') {
            s += text[i];
            continue;
        }
        s += ' ';
        // The character after it goes too, whole.
        if (i + 1 < text.size()) {
            ++i;
            while (i + 1 < text.size() && (static_cast<unsigned char>(text[i + 1]) & 0xC0) == 0x80) ++i;
        }
    }
    return s;
}

std::int64_t CurrencyUnits(double amount) {
    if (std::isnan(amount)) return 0;
    // Rounded as the amount reads (1234.05 is 12340500), not its binary neighbour.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", amount * 10000);
    const double units = std::nearbyint(std::strtod(buf, nullptr));
    constexpr double kMax = 9.2e18;
    // Beyond the range the result sticks at the limit, because converting such a double to an
    // integer is undefined.
    if (units >= kMax) return std::numeric_limits<std::int64_t>::max();
    if (units <= -kMax) return std::numeric_limits<std::int64_t>::min() + 1;
    return static_cast<std::int64_t>(units);
}

std::string AmtInWords(double amount, int style) { return InWords(amount, style, false); }

std::string NumInWords(double number, int style) { return InWords(number, style, true); }

// 12.5 gives "** One Two Point Five **".
std::string DigitsInWords(double number) {
    std::string words = "**";
    for (char c : kv::NumberToText(number)) {
        if (c >= '0' && c <= '9') {
            words += " ";
            words += kDigitNames[c - '0'];
        } else if (c == '.') {
            words += " Point";
        }
    }
    return words + " **";
}

std::string PrnCell(print::Printer& prn, double left, double width, std::string_view text, int alignment,
                    double top, const Tell& tell) {
    std::string fit;
    try {
        const double w = prn.TextWidth(text);
        if (w < width) {
            double x = left;
            switch (alignment) {
                case kAlignLeft:
                    break;
                case kAlignRight:
                    x = left + width - w;
                    break;
                case kAlignCenter:
                    x = left + (width - w) / 2;
                    break;
                default:
                    // The alignment is checked just when the text has room to spare; a wrong one
                    // leaves the print position as it was.
                    TellTo(tell, kAlignmentNotice);
                    return {};
            }
            prn.SetCurrentX(x);
            prn.SetCurrentY(top);
            return std::string(text);
        }
        prn.SetCurrentX(left);
        prn.SetCurrentY(top);
        const std::size_t n = kv::CharCount(text);
        // Grows the piece a character at a time and keeps the last one whose rounded width is
        // within the cell. If measuring fails midway, the piece found so far is returned after the
        // notice.
        for (std::size_t k = 1; k <= n; ++k) {
            const auto part = kv::LeftChars(text, k);
            if (std::nearbyint(prn.TextWidth(part)) > width) break;
            fit = std::string(part);
        }
    } catch (const std::exception& e) {
        TellTo(tell, PrintInfoNotice("(Populating) ", e));
    }
    return fit;
}

Notice PrintInfoNotice(std::string_view code, const std::exception& e) {
    return {std::string(code) + std::to_string(ErrorNumber(e)) + " " + ErrorDescription(e), ui::vbInformation,
            "Information Message"};
}

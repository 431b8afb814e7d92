#pragma once
// The pieces of fixed-width text prints: texts fitted into columns, runs of a
// character, a narration on one line, amounts in words, and one cell of a line
// on the page printer. Widths are in characters, printer positions in twips.
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

#include "shell/Notices.h"

namespace print {
class Printer;
}

inline constexpr int kAlignLeft = 0;
inline constexpr int kAlignRight = 1;
inline constexpr int kAlignCenter = 2;

// The text cut to the width, then filled with blanks: left, right or centred
// (an odd difference leaves the centred text one short of the width). Another
// alignment gives "".
std::string AlignText(int width, std::string_view text, int alignment);
// The same onto the end of a line being built; the alignment is one of the three.
void AppendAligned(std::string& line, int width, std::string_view text, int alignment);
// For double-width fonts: the text, evened to whole pairs, with (width - pairs)
// pairs of blanks around it; the text is not cut.
std::string AlignTextPairs(int width, std::string_view text, int alignment);
// The text cut to the width, else filled with blanks after it ("L") or before
// it ("R"); any other side gives "".
std::string PadStr(std::string_view text, int width, std::string_view side);
// The text cut to the width, else the fill repeated in front of it (behind it).
std::string PadLeftWith(int width, std::string_view text, std::string_view fill);
std::string PadRightWith(int width, std::string_view text, std::string_view fill);
// A number as a user reads it: at most 15 significant digits, so float
// residue (78.49999999999999) never shows.
std::string PlainNumber(double value);
// PlainNumber fitted into a width by cutting decimals; integer digits are
// never cut, so a number wider than the room comes back whole.
std::string FitNumber(double value, int width);
// FormatDec's two decimals fitted the same way: 1000 in 6 is "1000.0", 1250.5
// in 4 is "1250", 1000000 in 6 stays whole.
std::string FitDecimals(double value, int width);
std::string BlankStr(int count);
std::string RepeatStr(std::string_view text, int count);
// Each carriage return, with the one character after it, becomes one blank.
std::string OneLine(std::string_view text);

// Amounts in words are read at the precision of the currency type: four
// decimals, half to even.
std::int64_t CurrencyUnits(double amount);

// Style 0 the Indian scale with "Rupees" and "Paise", style 1 the
// international scale without a currency word.
std::string AmtInWords(double amount, int style);
// The same with "Point" in place of the currency words.
std::string NumInWords(double number, int style);
// Digit by digit: "** One Two Point Five **".
std::string DigitsInWords(double number);

// Places the printer for one cell of a line and gives the text to print there:
// the whole text aligned in the cell when it is narrower, else the longest
// part of it that fits, at the cell's left edge. Another alignment, told as
// "Alignment value is wrong ...", and a failure of the printer, told as
// "(Populating) ...", give what was fitted so far.
std::string PrnCell(print::Printer& prn, double left, double width, std::string_view text, int alignment,
                    double top, const Tell& tell);

// The notice in which the print helpers report a failure and go on: the code,
// the error number and its description, titled "Information Message" (the
// windows' box of it is ShowPrintInfoBox in shell/UnitBoxes.h).
Notice PrintInfoNotice(std::string_view code, const std::exception& e);

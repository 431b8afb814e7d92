#pragma once
// The tax type a document line stores in PrdExt5. A sales bill keeps the
// whole code ("10", "11"); a purchase invoice keeps the type followed by one
// digit that marks excise (0) or sales tax (1), so "110" is type 11.
#include <string>
#include <string_view>
#include <utility>

enum class TaxCodeKind { WholeCode, TypeAndMark };

// How a document kind keeps it: the purchase invoice the type and its mark,
// every other kind the whole code.
TaxCodeKind TaxCodeKindOf(int docId);

// The tax type in the stored text; 0 when it holds none.
int LineTaxType(std::string_view stored, TaxCodeKind kind);
// The tax type of a line of that document kind as text, "" for none: what the
// reports' taxtype(kind, code) gives.
std::string LineTaxTypeText(int docId, std::string_view stored);
// Makes taxtype(kind, code) callable from SQL, and so from report formulas, on
// every connection opened afterwards. Called once at start.
void AddTaxTypeFunction();

// The purchase invoice's excise/sales-tax digit; 0 when it holds none.
int LineExciseMark(std::string_view stored);

// The sales-tax types and line tax kinds as the documents' lists show them,
// with their codes.
inline constexpr std::pair<const char*, long> kSalesTaxTypes[] = {
    {"Taxable", 1}, {"Form 31", 2},        {"Form 16", 3},       {"Against BC Form", 4},
    {"Form C", 5},  {"Stock Transfer", 6}, {"Against Form1", 7}, {"15 EC Form", 8},
    {"MS", 9},      {"OMS", 10},           {"RD", 11},           {"URD", 12}};
inline constexpr std::pair<const char*, long> kLineTaxKinds[] = {
    {"VAT", 1}, {"CST", 2}, {"RST", 4}, {"URD", 11}, {"S.T.", 9}};
// The name the line lists show for a tax kind's code; "" when none has it.
const char* LineTaxKindName(long code);
// The entry of the sales-tax type list a new document starts on.
inline constexpr int kDefaultSalesTaxType = 7;

// What a purchase invoice line stores: the whole type, then 0 for excise or 1
// for sales tax ("110" for a URD line under sales tax); "0" for no type.
std::string PurLineTaxCode(int type, bool excise);

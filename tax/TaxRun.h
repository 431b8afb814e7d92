#pragma once
// One run of the VAT computation: what the dialog asks for, the bill lines of
// the period with their headers, and the values every tax output derives
// from a line and from a bill's header.
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "platform/base/Date.h"

namespace db {
class Connection;
}

namespace tax {

// The report options, 1 to 7, with the document kinds each selects.
inline constexpr int kOptionCount = 7;
std::span<const int> OptionKinds(int option);
// "Sales All", "Purchase All", ...
const char* OptionName(int option);
// Purchase All and Purchase Manufacturing show the party's own bill number and date.
inline bool ShowsPartyBill(int option) { return option == 2 || option == 6; }

// What a view or a writer gets from the dialog; no view reads its controls.
struct TaxCriteria {
    kv::Date from, to;
    int option = 1;
    bool rg1 = false;
    bool custom = false;
    std::string taxCode;  // "All Tax", "Excise", or a line tax kind's code ("1", "2", "3", "4", "9", "11")
    double rate = -1;     // Custom: the one rate; -1 every rate
    std::string taxTypeText, taxPerText;  // as the dialog showed them, for headings
    // Progress of the run: the value reached and the maximum.
    std::function<void(long value, long max)> progress;
    // What the summary print tells in a box ("Information Message") of a step that
    // failed; the print goes on.
    std::function<void(const std::string& text)> notice;
};

// One bill line joined to its header; a Null amount reads 0.
struct TaxLine {
    long spId = 0;
    int docId = 0;
    kv::Date docDate;
    std::string docPref;
    long docNo = 0;
    std::string billNo;
    std::optional<kv::Date> billDate;
    long act1Id = 0, act2Id = 0;
    // Header amounts.
    double totVal = 0, addOthVal = 0, transIns = 0, discVal = 0, lessOthVal = 0, roundUp = 0, surVal = 0;
    double discRate = 0, sTaxRate = 0, sTaxVal = 0, addOthRate = 0, lessOthRate = 0, surRate = 0;
    long sTaxType = 0;
    // Line.
    int srNo = 0;
    long spDetId = 0;
    long prdId = 0, packId = 0, unitId = 0;
    double disc1Rate = 0, disc2Rate = 0, eCessRate = 0, heCessRate = 0, add1Rate = 0;
    double qty = 0, qty3 = 0, rate = 0, disc1Val = 0, disc2Val = 0, edRate = 0, edVal = 0, eCessVal = 0,
           heCessVal = 0, sTax1Rate = 0, sTax1Val = 0, add1Val = 0, packChrgVal = 0;
    std::optional<std::string> prdExt5;  // Null: the line carries no tax code
};

// How GetQry picks and orders the lines beside the kinds and the period.
struct QryShape {
    // Purchase All chosen and ordered by the party's bill date (the bill-wise view).
    bool byBillDate = false;
    // Custom with a rate: the line's own rate, or (the rate-wise view) the
    // line's or its bill's.
    bool billRateToo = false;
};
// The lines of the chosen bills of the period: by date, bill and line number.
// Throws db::Error when the selection cannot run.
std::vector<TaxLine> GetQry(const db::Connection& cn, const TaxCriteria& c, int newId, int oldId,
                            QryShape shape = {});
inline std::vector<TaxLine> GetQry(const db::Connection& cn, const TaxCriteria& c, int newId, int oldId,
                                   bool byBillDate) {
    return GetQry(cn, c, newId, oldId, QryShape{.byBillDate = byBillDate});
}
// The same lines read once, forward, and handed on a bill at a time; gives the
// number of lines. A year's lines are never held together.
long ForEachBill(const db::Connection& cn, const TaxCriteria& c, int newId, int oldId, QryShape shape,
                 const std::function<void(std::span<const TaxLine>)>& each);
// How many lines the selection holds, for the progress.
long CountLines(const db::Connection& cn, const TaxCriteria& c, int newId, int oldId, QryShape shape = {});

// Where a tax output takes its bills from: their lines' count, for the
// progress, and the bills themselves.
struct BillSource {
    long lines = 0;
    std::function<void(const std::function<void(std::span<const TaxLine>)>&)> each;
    void Run(const std::function<void(std::span<const TaxLine>)>& bill) const {
        if (each) each(bill);
    }
};
// The bills of lines already read.
BillSource BillsOf(const std::vector<TaxLine>& lines);
// The selection's bills, counted now and read when the output runs.
BillSource QryBills(const db::Connection& cn, const TaxCriteria& c, int newId, int oldId,
                    QryShape shape = {});

// The values of one line. A Null amount counts 0; a Null code is no code.
struct LineValue {
    double gross = 0;        // Qty x Rate
    double exciseBasis = 0;  // gross less the first discount
    double value = 0;        // the base the VAT or CST is charged on
    double amount = 0;       // value and the line's tax
    int taxType = 0;         // 1 VAT, 2 CST, other kinds by their code; 0 none
};
LineValue ValueLine(const TaxLine& l);
inline bool IsVat(const LineValue& v) { return v.taxType == 1; }
inline bool IsCst(const LineValue& v) { return v.taxType == 2; }

// A bill's VAT sums by rate and its CST sums, whatever the CST rate.
struct TaxSums {
    double vat0Bas = 0, vat4Bas = 0, vat4Val = 0, vat5Bas = 0, vat5Val = 0, vat12Bas = 0, vat12Val = 0,
           vatOthBas = 0, vatOthVal = 0, cstBas = 0, cstVal = 0;
};
// Adds a VAT line's value and tax under its rate (0, 4, 5, 12.5 or other), a
// CST line's under CST; a line of any other type adds nothing.
void AddLineTax(TaxSums& s, const TaxLine& l, const LineValue& v);

// A bill's additions, deductions and round-off as the tax outputs read them.
struct HeaderAmounts {
    double add = 0, less = 0, round = 0;
    double footerAdd = 0, footerLess = 0, footerDisc = 0;  // the footer's add-other, less-other and discount
    // The footer's rates and its tax, as the line-wise view shows them.
    double footerAddRate = 0, footerLessRate = 0, footerDiscRate = 0, footerTaxRate = 0, footerTax = 0;
    long footerTaxType = 0;
    // What the line-wise view adds to the bill's line amounts for its net.
    double lineNetAdd = 0;
};
HeaderAmounts BillHeaderAmounts(const TaxLine& l);
// The bill's party: the second account of kind 1, else the first.
long BillParty(const TaxLine& l);
// The name the views give a tax type code: "VAT", "CST", "LST", "RST", "URD",
// "S.T."; "" for any other.
const char* TaxTypeLabel(long code);

// The parties' names and tax numbers, read once for a run.
struct Party {
    std::string name, lstNo, cstNo;
};
class PartyBook {
public:
    // Reads the accounts that the lines name from the company's master file.
    void Load(const db::Connection& mst, const std::vector<TaxLine>& lines);
    // Reads every account, for bills not read yet.
    void Load(const db::Connection& mst);
    // An empty party for an account the masters lack.
    const Party& Of(long actId) const;

private:
    void Read(const db::Connection& mst, const std::set<long>* ids);
    std::map<long, Party> parties_;
};

// The packs, units and products the line-wise view names, read once for a run.
class LineMasters {
public:
    // Products only when a product column is shown.
    void Load(const db::Connection& mst, const std::vector<TaxLine>& lines, bool products);
    // Every pack and unit, and every product when asked, for bills not read yet.
    void Load(const db::Connection& mst, bool products);
    // "" for an id the masters lack.
    const std::string& Pack(long id) const;
    const std::string& Unit(long id) const;
    const std::string& PrdCode(long id) const;
    const std::string& PrdName(long id) const;

private:
    void Read(const db::Connection& mst, bool products, const std::set<long>* ids);
    std::map<long, std::string> packs_, units_;
    std::map<long, std::pair<std::string, std::string>> products_;
};

}  // namespace tax

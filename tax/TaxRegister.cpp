/*
 * Turns the options of a tax register into the text and paths a report needs, without running a
 * query itself. TaxRegisterSettings gathers the selection, the headings and the data files; the
 * layout's name is not among them and comes from TaxRegisterLayout. Both must be asked with the
 * same criteria, since the order of the data files depends on the layout.
 */
#include "tax/TaxRegister.h"

#include "platform/base/Text.h"
#include "rules/TaxType.h"
#include "shell/WorkingContext.h"

namespace tax {

namespace {

constexpr int kSalesBill = 165, kCashMemo = 5, kPurchaseInvoice = 170;

// date(2005,04,01)
std::string FormulaDate(const kv::Date& d) { return "date(" + d.Format("yyyy,mm,dd") + ")"; }

std::string KindList(const std::vector<int>& kinds) {
    std::string s;
    for (int k : kinds) s += (s.empty() ? "" : ", ") + std::to_string(k);
    return s;
}

// The typed text passes through a number, so only a number enters the formula.
std::string RateNumber(const std::string& typed) { return kv::NumberToText(kv::Val(kv::Trim(typed))); }

}  // namespace

// The purchase side has no cash memo, so its three choices other than returns all give the
// purchase invoice.
std::vector<int> TaxRegisterDocKinds(TaxRegisterKind kind, TaxRegisterBills bills) {
    const bool sales = IsSalesRegister(kind);
    switch (bills) {
        case TaxRegisterBills::Bills:
            return {sales ? kSalesBill : kPurchaseInvoice};
        case TaxRegisterBills::BillsAndCashMemo:
            return sales ? std::vector<int>{kSalesBill, kCashMemo} : std::vector<int>{kPurchaseInvoice};
        case TaxRegisterBills::CashMemo:
            return {sales ? kCashMemo : kPurchaseInvoice};
        case TaxRegisterBills::Returns:
            return sales ? std::vector<int>{11, 80, 90, 96, 142} : std::vector<int>{12, 81, 91, 97};
    }
    // Reached only with a value outside the enumeration; the empty list would leave "In []" in the
    // selection.
    return {};
}

std::string TaxRegisterSelection(const TaxRegisterCriteria& c) {
    // The product-wise register tests rate and tax type on the line. The bill-wise ones test the
    // bill's tax type, and its rate through kBillRate.
    const bool productWise = IsProductWise(c.kind);
    // No blank before the second "and": the formula reads as well without.
    std::string f = "{Sp.DocDate} >= " + FormulaDate(c.from) + "and {Sp.DocDate} <= " + FormulaDate(c.to);
    if (productWise) f += " and {SP.SPId} = {SPDet.SPId}";
    f += " and {SP.DocId} In [" + KindList(TaxRegisterDocKinds(c.kind, c.bills)) + "]";
    f += " and {SP.NewId} = " + std::to_string(c.newId) + " and {SP.OldId} = " + std::to_string(c.oldId);
    if (c.actId != 0) f += " And {Sp.Act2Id} = " + std::to_string(c.actId);
    // A bill is at its footer's rate, or at its lines' rates when the footer has none.
    if (!c.rateText.empty())
        f += (productWise ? " and {SPDet.STax1Rate} = " : " and " + std::string(kBillRate) + " = ") +
             RateNumber(c.rateText);
    // The code for no tax is a marker of the list, so it is turned into empty text before the
    // comparison. VAT on the product-wise register gives taxtype(...) = '1', and no tax gives
    // taxtype(...) = ''.
    if (c.taxCode != kAllTaxes) {
        const std::string code = c.taxCode == kNoTax ? std::string() : std::to_string(c.taxCode);
        if (productWise)
            f += " and taxtype({SP.DocId}, {SPDet.PrdExt5}) = '" + code + "'";
        else if (c.taxCode == kNoTax)
            // A bill without a tax type keeps 0 in its numeric column.
            f += " and (Trim({SP.STaxType}) = '' or Trim({SP.STaxType}) = '0')";
        else
            f += " and Trim({SP.STaxType}) = '" + code + "'";
    }
    // Blank, zero or negative input adds no condition here. The rate above differs: a typed 0 is a
    // condition there, and only empty text leaves it out.
    if (const double on = kv::Val(kv::Trim(c.taxOnText)); on > 0)
        f += " and {SP.AmtRct} = " + kv::NumberToText(on);
    return f;
}

// The bill-wise registers ignore withProducts and reverse. For the product-wise one, reverse
// counts only when products are shown.
std::string TaxRegisterLayout(const TaxRegisterCriteria& c) {
    switch (c.kind) {
        case TaxRegisterKind::SalesBillWise:
            return "RptTaxWIP23.rpt";
        case TaxRegisterKind::PurchaseBillWise:
            return "RptTaxReg.rpt";
        case TaxRegisterKind::PurchaseProductWise:
            break;
    }
    if (!c.withProducts) return "RptTaxRegDt.rpt";
    return c.reverse ? "RptTaxRegDtPrdRGrp.rpt" : "RptTaxWIP23.rpt";
}

// Compares the layouts by file name, so a name changed in TaxRegisterLayout must change here too.
// A layout not named here gets the last list, which serves both RptTaxWIP23.rpt and RptTaxReg.rpt.
std::string TaxRegisterLocations(const TaxRegisterCriteria& c) {
    const std::string layout = TaxRegisterLayout(c);
    if (layout == "RptTaxRegDtPrdRGrp.rpt") return "MMTTMWMM";
    if (layout == "RptTaxRegDt.rpt") return "MMTTM";
    return "MTMMMT";
}

// With "VAT", account "Sales" and rate "4", a sales heading reads "VAT Tax Register Sales of Sales
// for the period from 01-Apr-2005 To 31-Mar-2006 @ 4 %". The two cash memo choices return nothing
// on the sales side, and TaxRegisterSettings then leaves formula 5 unset.
std::string TaxRegisterHeading(const TaxRegisterCriteria& c) {
    const std::string period = c.from.Format("dd-MMM-yyyy") + " To " + c.to.Format("dd-MMM-yyyy");
    const std::string rate = c.rateText.empty() ? std::string() : " @ " + c.rateText + " %";
    const bool returns = c.bills == TaxRegisterBills::Returns;
    if (IsSalesRegister(c.kind)) {
        if (c.bills == TaxRegisterBills::BillsAndCashMemo || c.bills == TaxRegisterBills::CashMemo) return {};
        const char* what = !returns             ? " Tax Register Sales of "
                           : c.rateText.empty() ? " Tax Register Sales Return of "
                                                : " Tax Register Sales return of ";
        return "RptHead='" + c.taxText + what + c.accountText + " for the period from " + period + rate + "'";
    }
    const char* what = returns ? " Tax Register Purchase return of " : " Tax Register Purchase of ";
    return "RptHead='" + c.taxText + what + c.accountText + " From " + period + rate + "'";
}

report::ReportSettings TaxRegisterSettings(const TaxRegisterCriteria& c) {
    // The product-wise selection reads taxtype(); adding it again is harmless.
    AddTaxTypeFunction();
    const auto& ctx = Ctx();
    report::ReportSettings s;
    s.SelectionFormula = TaxRegisterSelection(c);
    s.Formulas[1] = "CompName= '" + ctx.strCompName + "'";
    s.Formulas[2] = "CompAdd1= '" + ctx.strCompAdd1 + "'";
    s.Formulas[3] = "CompAdd2= '" + ctx.strCompAdd2 + "'";
    s.Formulas[4] = "CompCity= '" + ctx.strCompCity + "'";
    if (std::string heading = TaxRegisterHeading(c); !heading.empty()) s.Formulas[5] = std::move(heading);
    const std::string at = TaxRegisterLocations(c);
    // Data files count from 0, while the named formulas above start at 1. "MMTTM" puts files 0, 1
    // and 4 in the masters and 2 and 3 in the transactions. Any letter other than M or T means the
    // work path.
    for (std::size_t i = 0; i < at.size(); ++i)
        s.DataFiles[static_cast<int>(i)] = at[i] == 'M'   ? ctx.strMstPath
                                           : at[i] == 'T' ? ctx.strTrnPath
                                                          : ctx.strWorkPath;
    return s;
}

}  // namespace tax

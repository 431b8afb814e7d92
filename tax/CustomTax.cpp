/*
 * Builds the custom tax report in two stages. CustomTaxBills takes the lines bill by bill from the
 * source, sums each bill, drops those without the chosen tax and keeps running totals.
 * RateWiseList turns that result into columns and rows, ending with a total row. The excise flag
 * set in the first stage picks the figures shown in the second, so columns, row cells and total
 * cells must all follow the same flag.
 */
#include "tax/CustomTax.h"

#include "platform/base/Text.h"
#include "shell/LibFun01.h"
#include "shell/mdlTextPrint.h"

namespace tax {
namespace {

// The code is compared as text: "3" matches tax type 3, and "All Tax" matches every line.
bool Matches(const std::string& taxCode, const LineValue& v) {
    return taxCode == "All Tax" || taxCode == std::to_string(v.taxType);
}

std::string Day(const kv::Date& d) { return d.Format("dd-mmm-yyyy"); }

}  // namespace

BillHead BillHead::Of(const TaxLine& l) {
    return {l.docDate, kv::Trim(l.docPref + std::to_string(l.docNo)), kv::Trim(l.billNo), l.billDate,
            BillParty(l)};
}

CustomBills CustomTaxBills(const BillSource& source, const std::string& taxCode,
                           const std::function<void(long, long)>& progress) {
    CustomBills out;
    out.excise = IsExciseLayout(taxCode);
    // The progress range is at least 1, even for a source with no lines.
    const long max = source.lines > 0 ? source.lines : 1;
    if (progress) progress(0, max);
    long done = 0;
    source.Run([&](std::span<const TaxLine> lines) {
        CustomBill bill;
        // The Excise layout lists every bill with its excise figures.
        bool listed = out.excise;
        double amount = 0;
        for (const TaxLine& l : lines) {
            const LineValue v = ValueLine(l);
            if (Matches(taxCode, v)) {
                bill.taxVal += l.sTax1Val;
                // Type and rate come from the last matching line, while the tax value sums all of
                // them: 50 at 5% and then 120 at 12% lists as 12% with 170.
                bill.taxType = v.taxType;
                bill.taxRate = l.sTax1Rate;
                listed = true;
            }
            // Lines of other taxes count here too, so the net covers the whole bill and not just
            // its matching part.
            amount += v.amount;
            bill.exBas += v.exciseBasis;
            bill.exVal += l.edVal;
            bill.eCessVal += l.eCessVal;
            bill.heCessVal += l.heCessVal;
            if (progress) progress(++done, max);
        }
        // Leaving before the totals are touched keeps them equal to the sum of the listed bills.
        if (!listed) return;
        const TaxLine& last = lines.back();
        const HeaderAmounts h = BillHeaderAmounts(last);
        // Header amounts are applied once per bill: lines of 1000, 50 added, 0.40 rounding and 100
        // less give 950.40.
        bill.net = amount + h.add + h.round - h.less;
        CustomValues& t = out.totals;
        t.taxVal += bill.taxVal;
        t.exBas += bill.exBas;
        t.exVal += bill.exVal;
        t.eCessVal += bill.eCessVal;
        t.heCessVal += bill.heCessVal;
        t.net += bill.net;
        bill.head = BillHead::Of(last);
        out.bills.push_back(std::move(bill));
    });
    return out;
}

TaxList RateWiseList(const CustomBills& bills, int option, const PartyBook& parties) {
    constexpr int L = 0, R = 1;
    const bool partyBill = ShowsPartyBill(option);
    TaxList list;
    // Party bill columns are hidden by a width of 0 rather than left out, so the cells of each row
    // keep their positions under either option.
    list.columns = {{"Sr.No.", 500, L},
                    {"Date", 1300, L},
                    {"Doc No", 1200, L},
                    {"Bill No", partyBill ? 1200 : 0, L},
                    {"Bill Date", partyBill ? 1500 : 0, L},
                    {"Party", 3000, L},
                    {"LST No", 2000, L},
                    {"CST No", 2000, L}};
    if (bills.excise)
        for (const char* h : {"Excise Basic", "Excise Value", "Ecess", "HECess"})
            list.columns.push_back({h, 2000, R});
    else
        list.columns.insert(list.columns.end(),
                            {{"Tax Type", 1000, L}, {"Tax %", 1000, R}, {"Tax Value", 2000, R}});
    list.columns.push_back({"Bill Amount", 2000, R});

    const auto values = [&](ListRow& row, const CustomValues& v, bool bold) {
        // Figures are rounded only for display. Three bills of 10.4 show 10 each, while their
        // total of 31.2 shows 31.
        const auto add = [&](double n) { row.cells.push_back({FormatDec(n, 0), bold}); };
        if (bills.excise) {
            add(v.exBas);
            add(v.exVal);
            add(v.eCessVal);
            add(v.heCessVal);
        } else {
            add(v.taxVal);
        }
        add(v.net);
    };
    for (const CustomBill& b : bills.bills) {
        const BillHead& l = b.head;
        const Party& p = parties.Of(l.party);
        ListRow row{std::to_string(list.rows.size() + 1)};
        row.cells = {{Day(l.docDate)}, {l.docNo}, {l.billNo}, {l.billDate ? Day(*l.billDate) : std::string()},
                     {p.name},         {p.lstNo}, {p.cstNo}};
        if (!bills.excise) {
            row.cells.push_back({TaxTypeLabel(b.taxType)});
            row.cells.push_back({PlainNumber(b.taxRate)});
        }
        values(row, b, false);
        ++list.bills;
        list.rows.push_back(std::move(row));
    }
    // The serial number is held apart from the cells, so "Total" falls under Date. Padding to 7
    // cells, or 9 with tax type and rate, puts the sums under their own columns.
    ListRow total{""};
    total.cells.push_back({"Total", true});
    // Doc No to CST No, and the tax type and rate, stay empty.
    total.cells.resize(bills.excise ? 7 : 9);
    values(total, bills.totals, true);
    list.rows.push_back(std::move(total));
    return list;
}

}  // namespace tax

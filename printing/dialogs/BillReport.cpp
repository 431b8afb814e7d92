/*
 * Works out what a bill's report is given: the record selection, the formula texts by slot and the
 * data file paths by slot. The caller first gathers the extra fields, bank setting and amount in
 * words into a BillReportInput; BillReportSettings then combines that with the company data
 * without reading a database itself. Which slots are filled depends on the report file name, or on
 * the layout having come from the list. Two report files also print work rows from TSupCode, so
 * RebuildSupplierCodes has to run before them, and EmptySupplierCodes clears the rows afterwards.
 */
#include "printing/dialogs/BillReport.h"

#include "platform/base/Text.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "shell/WorkingContext.h"
#include "shell/mdlTextPrint.h"

namespace printing {
namespace {

// ReadExtraFields sizes its result by this and ExtraFormulas writes this many formulas, Ext0 to
// Ext10.
constexpr int kExtraFields = 11;

// Only the layout is trimmed, so a stored name with blanks around it still matches.
bool Is(const std::string& layout, std::string_view name) { return kv::IEquals(kv::Trim(layout), name); }

// Both ends count: from 2 to 5 sets slots 2, 3, 4 and 5.
void Files(report::ReportSettings& s, int from, int to, const std::string& path) {
    for (int slot = from; slot <= to; ++slot) s.DataFiles[slot] = path;
}

// "Ext0= '" to "Ext9= '" from the first slot, and "Ext10= '" in its own.
void ExtraFormulas(report::ReportSettings& s, const std::vector<std::string>& values, int first, int tenth) {
    // All eleven formulas are written even when fewer values came, the absent ones as empty text.
    // With first 8 and tenth 23, Ext0 to Ext9 take slots 8 to 17 and Ext10 takes 23, because slot
    // 18 holds RIW.
    for (int n = 0; n < kExtraFields; ++n) {
        const std::string value =
            n < static_cast<int>(values.size()) ? values[static_cast<std::size_t>(n)] : "";
        s.Formulas[n < 10 ? first + n : tenth] = "Ext" + std::to_string(n) + "= '" + value + "'";
    }
}

}  // namespace

BillReportCompany CurrentBillReportCompany() {
    const auto& c = Ctx();
    return {.name = c.strCompName,
            .add1 = c.strCompAdd1,
            .add2 = c.strCompAdd2,
            .city = c.strCompCity,
            .zip = c.strCompZip,
            .state = c.strCompState,
            .phone = c.strCompPhone,
            .extra2 = c.strCompExtra2,
            .sstNo = c.strCompSSTNo,
            .cstNo = c.strCompCSTNo,
            .eccNo = c.strCompECCNo,
            .email = c.strCompEMail,
            .trnPath = c.strTrnPath,
            .mstPath = c.strMstPath,
            .sysPath = c.strSysPath,
            .setPath = c.strSetPath,
            .workPath = c.strWorkPath};
}

std::string OptionLayout(BillOption option) {
    switch (option) {
        case BillOption::Annexure:
            return "RptSalesAnex.rpt";
        case BillOption::Summary:
            return "RptSalesBill.rpt";
        case BillOption::SummaryPreprinted:
            return "RptSalesBillPP.rpt";
        // None and Bill both end here, so a caller must not take the empty text for a report name.
        default:
            return {};
    }
}

bool OptionReadsGross(BillOption option) { return option == BillOption::Annexure; }

std::string ListAmountWords(double net, const std::string& remarks) {
    return remarks.empty() ? AmtInWords(net, 0) : NumInWords(net, 0);
}

std::vector<std::string> ReadExtraFields(const db::Connection& cnTrn, long spId) {
    std::vector<std::string> values(kExtraFields);
    db::Recordset rs;
    // The first row of a field stands, as a lookup by field would find it.
    rs.Open(
        cnTrn,
        "SELECT SPFldId, SpFldVal FROM SpFldDet WHERE SPId = ? AND SPFldId BETWEEN 1 AND ? ORDER BY SPFldId, "
        "SpFldDetId DESC",
        {spId, kExtraFields});
    // Rows of one field arrive with the highest SpFldDetId first and each overwrites the one
    // before, so the lowest id stays: ids 9 and 4 for field 3 leave the value of 4 at index 2. The
    // query's range of 1 to 11 keeps the index inside the vector.
    for (; !rs.Eof(); rs.MoveNext()) values[static_cast<std::size_t>(rs[0].ToLong() - 1)] = rs[1].ToString();
    return values;
}

int BankPrintSet(const db::Connection& cnTrn, const db::Connection& cnMst, long spId) {
    long bank = 0, account = 0;
    {
        db::Recordset rs;
        rs.Open(cnTrn, "SELECT BOCIId, ActId FROM SPBOCI WHERE SPid = ? ORDER BY SPBOCIId", {spId});
        // With several rows the lowest SPBOCIId decides; with none, both keys stay 0 for the
        // lookup below.
        if (!rs.Eof()) {
            bank = static_cast<long>(rs[0].ToLong());
            account = static_cast<long>(rs[1].ToLong());
        }
    }
    db::Recordset rs;
    rs.Open(cnMst, "SELECT PrintSet FROM BankSet WHERE ActId = ? AND BOCIId = ? ORDER BY BankSetId",
            {account, bank});
    return rs.Eof() ? 0 : static_cast<int>(kv::Val(rs[0].ToString()));
}

report::ReportSettings BillReportSettings(const BillReportInput& in, const BillReportCompany& c) {
    report::ReportSettings s;
    // For bill 42 this selects {Sp.SPId} = 42 and ties the bill to its own lines.
    s.SelectionFormula = "{Sp.SPId} = " + std::to_string(in.spId) + " and {SP.SPId} = {SPDet.SPId}";
    // Added before the list branch returns, so this report is narrowed to field 10 whichever way
    // it was chosen.
    if (Is(in.layout, "RptKTB1.rpt")) s.SelectionFormula += " and {PrdDetFld.PrdFldId} = 10";
    s.Formulas[1] = "CompName= '" + c.name + "'";
    s.Formulas[2] = "CompAdd1= '" + c.add1 + "'";
    s.Formulas[3] = "CompAdd2= '" + c.add2 + "'";
    s.Formulas[4] = "CompCity= '" + c.city + "'";
    s.Formulas[5] = "CompPin= '" + c.zip + "'";
    s.Formulas[6] = "CompState= '" + c.state + "'";
    s.Formulas[7] = "CompPhone='" + c.phone + " / " + c.extra2 + "'";
    s.DataFiles[0] = s.DataFiles[1] = c.trnPath;

    // Listed reports share one slot plan whatever their file name, so the checks by name below do
    // not reach them. From slot 8 on the numbers differ between the two plans: here 8 is Ext0, for
    // a report option it is LST.
    if (in.fromList) {
        ExtraFormulas(s, in.extraFields, 8, 23);
        s.Formulas[18] = "RIW = '" + in.amountWords + " only'";
        Files(s, 2, 9, c.mstPath);
        s.DataFiles[10] = c.trnPath;
        return s;
    }

    s.Formulas[8] = "LST='" + c.sstNo + "'";
    s.Formulas[9] = "CST='" + c.cstNo + "'";
    s.Formulas[10] = "RptHdng1='" + in.copyCaption + "'";
    s.Formulas[11] = "RIW = '" + in.amountWords + " only'";
    const std::string& f = in.layout;
    if (Is(f, "RptSalCom1.rpt") || Is(f, "RptSalCom2.rpt")) {
        Files(s, 2, 5, c.mstPath);
    } else if (Is(f, "RptSalEx2.rpt")) {
        Files(s, 2, 6, c.mstPath);
    } else if (Is(f, "RptSalEx3.rpt")) {
        // Setting 1 prints both captions, 2 only the country, 3 only the beneficiary. With 2, slot
        // 13 is still written, with an empty caption; any other setting leaves slots 12 and 13
        // unset.
        const bool country = in.bankPrintSet == 1 || in.bankPrintSet == 2;
        const bool beneficiary = in.bankPrintSet == 1 || in.bankPrintSet == 3;
        if (country || beneficiary) {
            s.Formulas[12] = std::string("BCntryCap= '") + (country ? "COUNTRY OF ORIGIN INDIA" : "") + "'";
            s.Formulas[13] =
                std::string("BBeneCap= '") + (beneficiary ? "DETAILS OF ULTIMATE BENEFICIARY" : "") + "'";
        }
        Files(s, 2, 9, c.mstPath);
        s.DataFiles[10] = c.trnPath;
        Files(s, 11, 12, c.mstPath);
    } else if (PrintsSupplierCodes(f)) {
        // Ext0 to Ext9 fill slots 12 to 21 and Ext10 follows in 22.
        ExtraFormulas(s, in.extraFields, 12, 22);
        Files(s, 2, 9, c.mstPath);
        s.DataFiles[10] = c.trnPath;
        Files(s, 11, 12, c.mstPath);
        s.DataFiles[13] = c.trnPath;
        s.DataFiles[14] = c.workPath;
        if (Is(f, "RptSalEx5.rpt")) s.DataFiles[15] = c.mstPath;
    } else if (Is(f, "RptKelvoInvoice.rpt") || Is(f, "rptVorelin.rpt")) {
        s.Formulas[12] = "CompEccNo='" + c.eccNo + "'";
        s.Formulas[13] = "CST='" + c.cstNo + "'";
        s.Formulas[14] = "CompEmail= '" + c.email + "'";
        if (Is(f, "RptKelvoInvoice.rpt")) {
            Files(s, 2, 6, c.mstPath);
        } else {
            Files(s, 2, 10, c.mstPath);
            s.DataFiles[11] = c.sysPath;
        }
    } else if (Is(f, "RptKTB1.rpt")) {
        Files(s, 2, 10, c.mstPath);
        s.DataFiles[11] = c.sysPath;
        s.DataFiles[12] = c.mstPath;
        s.DataFiles[13] = c.setPath;
    } else {
        Files(s, 2, 10, c.mstPath);
        s.DataFiles[11] = c.sysPath;
    }
    return s;
}

// Settles two things at once: the slot plan in BillReportSettings and whether the bill window
// rebuilds TSupCode before the run.
bool PrintsSupplierCodes(const std::string& layout) {
    return Is(layout, "RptSalEx4.rpt") || Is(layout, "RptSalEx5.rpt");
}

void RebuildSupplierCodes(db::Connection& cnWork, const db::Connection& cnTrn, const db::Connection& cnMst,
                          long spId) {
    struct Line {
        long detId, prdId;
    };
    // The lines are read in full before the transaction opens on the work connection. The party
    // belongs to the bill, so each row repeats it.
    std::vector<Line> lines;
    long party = 0;
    {
        db::Recordset rs;
        rs.Open(
            cnTrn,
            "SELECT d.SPDetId, d.PrdId, s.Act1Id FROM SP s JOIN SPDet d ON d.SPId = s.SPId WHERE s.SPId = ? "
            "ORDER BY d.SrNo, d.SPDetId",
            {spId});
        for (; !rs.Eof(); rs.MoveNext()) {
            lines.push_back({static_cast<long>(rs[0].ToLong()), static_cast<long>(rs[1].ToLong())});
            party = static_cast<long>(rs[2].ToLong());
        }
    }
    db::Transaction t(cnWork);
    // The whole table is emptied, not just one bill's rows, so it holds the codes of one bill at a
    // time. A bill without lines leaves it empty.
    cnWork.Execute("DELETE FROM TSupCode");
    for (const Line& l : lines) {
        db::Recordset rs;
        rs.Open(cnMst, "SELECT SupplCode FROM PrdSource WHERE PrdId = ? AND ActId = ? ORDER BY PrdSourceId",
                {l.prdId, party});
        // Only the first source by PrdSourceId counts; when it is missing or its code is empty,
        // the line gets no row.
        const std::string code = rs.Eof() ? std::string() : rs[0].ToString();
        if (!code.empty())
            cnWork.Execute("INSERT INTO TSupCode (SPDetId, SupCode) VALUES (?, ?)", {l.detId, code});
    }
    t.Commit();
}

void EmptySupplierCodes(db::Connection& cnWork) {
    db::Transaction t(cnWork);
    cnWork.Execute("DELETE FROM TSupCode");
    t.Commit();
}

}  // namespace printing

/*
 * Gathers what the report engine needs to print a trading bill or trading invoice: the layout, the
 * selection, the numbered formulas and the data file of each table slot. TradingBillSettings
 * drives the rest: it picks the layout, totals duty and cess over one document's lines and reads
 * the net from the posted voucher. The amounts come through FirstNumber and go into the formulas
 * in words. Everything here only reads, so a bill whose voucher is not yet posted prints a net of
 * 0.
 */
#include "sales/TradingBillPrint.h"

#include "document/core/PostedRows.h"
#include "platform/base/Text.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "sales/SalesBillRows.h"
#include "shell/PrintLookups.h"
#include "shell/mdlTextPrint.h"

namespace sales {

namespace {

// The module the trading documents post under.
constexpr int kTradingInvoiceModule = 3;

// A sum over no rows still returns one row, holding null, so both an empty result and a null count
// as 0.
double FirstNumber(const db::Connection& cn, std::string_view sql, const db::Params& params) {
    db::Recordset rs;
    rs.Open(cn, sql, params);
    return rs.Eof() || rs[0].value().IsNull() ? 0.0 : rs[0].ToDouble();
}

// Keeps a stored format name from carrying a path: "RptTrdInv.rpt" passes, while
// "..\RptTrdInv.rpt" and "C:RptTrdInv.rpt" do not.
bool BareFileName(const std::string& name) {
    return !name.empty() && name.find_first_of("/\\:") == std::string::npos && name != "." && name != "..";
}

std::string NamedFormula(const std::string& name, const std::string& value) {
    return name + "= '" + value + "'";
}

}  // namespace

// Lines of 10 units at 2.50 and 4 units at 5.00 duty per unit give 25 + 20 = 45.
double PurchaseDutyTotal(const db::Connection& cnTrn, long purBillId) {
    return FirstNumber(
        cnTrn,
        "SELECT sum(SPDet.ExPUnit * SPDet.Qty) FROM SP, SPDet WHERE SP.SPId = ? AND SP.SPId = SPDet.SPId",
        {purBillId});
}

// The cess is stored as a value per line, so it is summed without multiplying by the quantity.
double PurchaseCessTotal(const db::Connection& cnTrn, long purBillId) {
    return FirstNumber(cnTrn,
                       "SELECT sum(SPDet.ECessVal) FROM SP, SPDet WHERE SP.SPId = SPDet.SPId AND SP.SPId = ?",
                       {purBillId});
}

// The cross-reference row of the module and bill leads to the voucher in File1. Should several
// match, the one with the lowest MdlDefMId counts, since only the first row is read.
double BillNetAmount(const db::Connection& cnTrn, long spId, int module) {
    return FirstNumber(
        cnTrn,
        "SELECT File1.DocAmt FROM MdlsDefM, File1 WHERE MdlsDefM.MdlId = ? AND MdlsDefM.EngnId = 1 "
        "AND MdlsDefM.MdlFrTrnId = ? AND File1.File1Id = MdlsDefM.EngnFrTrnId ORDER BY MdlDefMId",
        {module, spId});
}

std::string TradingLayoutName(const db::Connection& cnSet, int newId, int docId) {
    // Returns before the format table is read, so a print format stored for kind 165 has no
    // effect.
    if (docId == 165) return kTradingBillLayout;
    db::Recordset rs;
    rs.Open(cnSet,
            std::string("SELECT FrmtName FROM PrnFrmt WHERE NewId = ? AND OldId = 1 AND DocId = ? AND ") +
                FormatClassCondition(FormatClass::Bill) + " ORDER BY PrnFrmtId",
            {newId, docId});
    // Only the first format by key is tried; a blank name or one with a path falls to the default
    // below, not to the next row.
    const std::string name = rs.Eof() ? "" : kv::Trim(rs[0].ToString());
    if (BareFileName(name)) return name;
    return docId == kTradingInvoiceKind ? kTradingInvoiceLayout : "";
}

TradingPrint TradingBillSettings(const db::Connection& cnTrn, const db::Connection& cnSet, int newId,
                                 const TradingPrintRequest& r, const TradingPrintFiles& files,
                                 const TradingPrintCompany& company) {
    static const char* const kCopies[] = {"Orignal for buyer", "Duplicate for transport", "Triplicate ",
                                          "Quadraplicate"};
    TradingPrint p;
    p.layout = TradingLayoutName(cnSet, newId, r.docId);
    // The trading invoice's duty is its own lines', and its voucher is posted under module 3.
    const bool invoice = r.docId == kTradingInvoiceKind;
    if (r.docId == 165 || invoice) p.main.SelectionFormula = "{SP.SPId} = " + std::to_string(r.salId);
    const long dutyOf = invoice ? r.salId : r.purBillId;

    auto& f = p.main.Formulas;
    f[1] = NamedFormula("CompName", company.name);
    f[2] = NamedFormula("CompAdd1", company.add1);
    f[3] = NamedFormula("CompAdd2", company.add2);
    f[4] = NamedFormula("CompCity", company.city);
    f[5] = NamedFormula("CSTNo", company.cstNo);
    f[6] = NamedFormula("InWordsTotDuty", AmtInWords(PurchaseDutyTotal(cnTrn, dutyOf), 0));
    f[7] = NamedFormula("ExRegNo", company.exRegNo);
    f[8] = NamedFormula("ECCNo", company.eccNo);
    f[10] = NamedFormula("TotECInWords", AmtInWords(PurchaseCessTotal(cnTrn, dutyOf), 0));
    f[11] = NamedFormula(
        "InWordsNet",
        AmtInWords(BillNetAmount(cnTrn, r.salId, invoice ? kTradingInvoiceModule : document::kInvoiceModule),
                   0));
    // The copy number counts from 1 and the captions from 0, so copy 2 reads kCopies[1]. For 0, or
    // for another layout, formula 12 stays unset.
    if (p.layout == kTradingBillLayout && r.copy >= 1 && r.copy <= 4)
        f[12] = std::string("Copies = '") + kCopies[r.copy - 1] + "'";

    // The files are assigned by table slot, so a layout must keep its tables in this order: two of
    // the year file, nine of the master file, then one of the installation file.
    for (int slot : {0, 1}) p.main.DataFiles[slot] = files.trn;
    for (int slot = 2; slot <= 10; ++slot) p.main.DataFiles[slot] = files.mst;
    p.main.DataFiles[11] = files.sys;

    p.hasSub = !invoice;
    if (!p.hasSub) return p;
    // For purchase bill 12 and product 7 this gives "{SP.SPId} = 12 and {SPDet.PrdId} in [7]". The
    // choice is by product, so a product standing on two lines of that bill brings both.
    p.sub.SelectionFormula = "{SP.SPId} = " + std::to_string(r.purBillId) + " and {SPDet.PrdId} in [" +
                             std::to_string(r.purPrdId) + "]";
    for (int slot : {0, 1}) p.sub.DataFiles[slot] = files.trn;
    for (int slot = 2; slot <= 5; ++slot) p.sub.DataFiles[slot] = files.mst;
    return p;
}

}  // namespace sales

#include "sales/BillSave.h"

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "billwise/BillWiseRows.h"
#include "document/core/BillLinks.h"
#include "document/core/DocNumbers.h"
#include "document/core/MastersGone.h"
#include "links/LinkRows.h"
#include "masters/Lookups.h"
#include "platform/base/Text.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Constants.h"
#include "rules/AmountLimits.h"
#include "rules/StoredStamp.h"
#include "rules/rows/CrossRefRows.h"
#include "rules/rows/DocumentRows.h"
#include "rules/rows/DocumentSideRows.h"
#include "rules/rows/StockRows.h"
#include "rules/rows/VoucherRows.h"
#include "sales/BillCheck.h"
#include "sales/BillHeader.h"
#include "sales/BillLoad.h"
#include "sales/BillScratch.h"
#include "sales/BillVoucher.h"
#include "sales/ProductionDocs.h"

namespace sales {

billwise::BwDoc BillDoc(const document::DocScope& scope, const SalesBill& bill, long partyId) {
    billwise::BwDoc d;
    d.newId = static_cast<std::int16_t>(scope.newId);
    d.oldId = static_cast<std::int16_t>(scope.oldId);
    d.locId = static_cast<std::int16_t>(scope.locId);
    d.actId = partyId;
    d.ownSide = "1";
    d.itemSide = "2";
    d.docId = static_cast<std::int16_t>(bill.head.docId);
    d.docPref = bill.head.docPref;
    d.docNo = bill.head.docNo;
    d.docDate = bill.head.docDate;
    d.dueDate = DueDateOf(bill);
    d.file1Id = bill.keys.file1Id;
    d.amount = bill.net;
    return d;
}

std::string HundiOfBill(const db::Connection& cnTrn, long spId) {
    db::Recordset rs;
    rs.Open(cnTrn,
            "SELECT Hundi1.DocPref, Hundi1.DocNo FROM Hundi2 INNER JOIN Hundi1 ON Hundi1.Hundi1Id = "
            "Hundi2.Hundi1Id WHERE Hundi2.SPid = ? ORDER BY Hundi2.Hundi2Id",
            {spId});
    if (rs.Eof()) return {};
    return rs[0].ToString() + std::to_string(rs[1].ToLong());
}

document::Refusal HeldByHundi(const std::string& hundiNo) {
    return {.text = "This bill is drawn on Hundi No. " + hundiNo + ". Hence can't change or delete it.",
            .title = "Validation message",
            .icon = ui::vbInformation};
}

namespace {

// Every party and product the bill writes is still in the masters: another
// desk may have deleted one since the bill was entered. A master's delete or
// change takes no lock of the year file, so the check is as good before the
// save's lock as inside it. Gives the party's account group.
long CheckMasters(const db::Connection& cnMst, const SalesBill& bill) {
    std::vector<long> products;
    for (const SalesLine& l : bill.lines) products.push_back(l.prdId);
    return document::RequireMasters(
        cnMst, bill.head.partyId,
        {{bill.consigneeId, "TxtCnge", "There is no consignee with this code."},
         {bill.customerId, "TxtCustCode", "There is no customer with this code."}},
        products);
}

// An edit may not take away from a hundi the amount or party it drew.
void CheckHundi(const db::Connection& cnTrn, const SalesBill& bill) {
    db::Recordset rs;
    rs.Open(cnTrn,
            "SELECT Hundi2.DocAmt, Hundi1.ActId1 FROM Hundi2 INNER JOIN Hundi1 ON Hundi1.Hundi1Id = "
            "Hundi2.Hundi1Id WHERE Hundi2.SPid = ? ORDER BY Hundi2.Hundi2Id",
            {bill.head.key});
    if (rs.Eof()) return;
    const bool sameAmount = std::abs(rs[0].ToDouble() - bill.net) < 0.005;
    const bool sameParty = rs[1].ToLong() <= 0 || rs[1].ToLong() == bill.head.partyId;
    rs.Close();
    if (!sameAmount || !sameParty) throw document::Refused(HeldByHundi(HundiOfBill(cnTrn, bill.head.key)));
}

}  // namespace

SalesBill SaveBill(const document::DocFiles& f, const document::DocScope& scope, const SalesBill& typed,
                   const billwise::Plan& plan) {
    if (const document::Check refused = CheckBillValues(typed)) throw document::Refused(*refused);
    SalesBill bill = typed;
    const long workSpId = typed.head.isNew ? 0 : typed.head.key;
    // Reads of the masters, the settings and the window's own work rows need
    // no lock of the year file: made before it is taken.
    const long partyGroup = CheckMasters(f.cnMst, bill);
    const AutoIssueDefinitions definitions = ReadAutoIssueDefinitions(f.cnMst, scope, bill);
    const std::vector<long> offers = bill.IsProforma()
                                         ? std::vector<long>{}
                                         : document::BillOfferDefinitions(f.cnMst, scope, bill.head.docId);
    const ScratchRows scratch = ReadScratch(f.cnWork, f.winKey, workSpId);
    const std::optional<document::VoucherPlan> voucher =
        bill.IsProforma() ? std::nullopt : std::optional(PlanBillVoucher(f.cnSet, scope, bill));
    // The party's group, as read now, for the bill-wise rows too.
    billwise::Plan settle = plan;
    for (billwise::Step& s : settle)
        if (s.doc.actId == bill.head.partyId) s.doc.grpId = partyGroup;
    db::Transaction t(f.cnTrn);
    // The keys of the rows a bill writes come from one read and go back as
    // one write of their marks.
    db::KeyReservation keys =
        rows::ReserveKeys<rows::SP, rows::SPDet, rows::SF1, rows::SF2, rows::Ex1, rows::File1, rows::File2,
                          rows::File3, rows::AgA1, rows::AgA2, rows::MdlsDefM, rows::System, rows::PSF1,
                          rows::PSF2, rows::LnkNew1, rows::LnkNew2, rows::LnkTrn1, rows::LnkTrn2,
                          rows::LnkTrn3>(f.cnTrn);

    if (bill.head.isNew) {
        const document::DocKind series = document::SPSeriesDocs(scope.newId, scope.oldId, bill.head.docId);
        if (document::DocNoTaken(f.cnTrn, series, bill.head.docPref, bill.head.docNo))
            bill.head.docNo = document::NextDocNo(f.cnTrn, series, bill.head.docPref);
    } else if (bill.head.key <= 0 || !rows::Load<rows::SP>(f.cnTrn, bill.head.key)) {
        throw document::DocumentGone();
    } else {
        if (bill.stamp != 0 && BillStamp(f.cnTrn, bill.head.key) != bill.stamp) throw DocumentChanged();
        CheckHundi(f.cnTrn, bill);
    }
    WriteBillHeader(f.cnTrn, scope, bill);

    if (!bill.IsProforma()) {
        WriteBillStock(f.cnTrn, scope, bill);
        WriteBillLinks(f.cnTrn, scope, bill, offers);
        WriteBillExcise(f.cnTrn, scope, bill);
    }
    const std::vector<long> lineKeys = WriteBillLines(f.cnTrn, bill);
    WriteBillLineDetails(f.cnTrn, scratch, bill, lineKeys);

    if (!bill.IsProforma()) {
        WriteBillVoucher(f.cnTrn, f.cnMst, scope, bill, partyGroup, *voucher);

        billwise::Apply(f.cnMst, f.cnTrn, settle, bill.head.docNo, bill.keys.file1Id);

        WriteBillCrossRefs(f.cnTrn, bill);
        MakeProductionDocs(f.cnTrn, f.cnMst, scope, bill, definitions);
        WriteBillBankInfo(f.cnTrn, scope, bill);
        WriteBillFields(f.cnTrn, scratch, bill);
    }
    // The bill as saved is the stored one a later edit of it starts from.
    bill.stamp = BillStamp(f.cnTrn, bill.head.key);
    keys.Settle();
    t.Commit();
    bill.head.isNew = false;
    return bill;
}

}  // namespace sales

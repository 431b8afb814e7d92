#pragma once
// A sales bill built from earlier documents: the lines taken from the pending
// lines of a link, the rates and references of their source document, and
// the lines of an order or a challan typed by number. Reads only; the window
// puts the results on screen.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Date.h"
#include "platform/db/Connection.h"
#include "sales/SalesBill.h"
#include "shell/Notices.h"

namespace sales {

struct BillSettings;
struct LineRules;

// One ticked row of the pending-line picker.
struct LinkPick {
    long prdId = 0;
    double qty = 0, rate = 0;
    std::string qtyText;  // the pending quantity as the picker shows it
    long lnkNew2Id = 0, lnkNew1Id = 0;
    std::string srNo;
    double add1Rate = 0;
};

// The offer (LnkNew1 row) a drawn line came from.
struct OfferSource {
    long lnkNew1Id = 0;
    std::string docType;  // "1" stock document, "2" order, "3" schedule
    long trnId = 0;
    int oldId = 0;  // the year whose file holds the document
    int docId = 0;
    std::string docPref;
    long docNo = 0;
    kv::Date docDate;
};
std::optional<OfferSource> ReadOfferSource(const db::Connection& cnTrn, long lnkNew1Id);

// The year files that hold source documents, for one build: the open year's
// connection, another year's file opened by its OldMst name on first use and
// closed with this object.
class SourceYears {
public:
    SourceYears(const db::Connection& cnSys, const db::Connection& cnTrn, int newId, int openOldId);
    // Throws db::Error when the year is unknown or its file cannot be opened.
    const db::Connection& Of(int oldId);
    bool OpenedAny() const { return !others_.empty(); }

private:
    db::Connection cnSys_, cnTrn_;
    int newId_, openOldId_;
    std::map<int, db::Connection> others_;
};

// Who the lines are taken for.
struct LinkScope {
    db::Connection cnMst, cnTrn;
    int newId = 0, oldId = 0;
    kv::Date date;
    long partyId = 0;
    Tell tell;  // what a failing rate lookup tells
};

// The rate a taken line starts with, by the company's rate rule; 0 becomes 1.
double LinkLineRate(const LinkPick& pick, const LinkScope& scope, const BillSettings& s);

// A bill line from a ticked row: product, quantity, rate, duty at the bill date
// and the link keys; with taxes from the product master also the cesses, the
// tax and the source line's packing and tax kind (src: the source's year file,
// null when it could not be opened). Worked out as a line whose quantity was
// typed, so its amount holds its duty and tax. dutyRate gets the line's duty rate.
SalesLine LineFromLink(const LinkPick& pick, const LinkScope& scope, const BillSettings& s,
                       const LineRules& rules, const OfferSource* source, const db::Connection* src,
                       double& dutyRate);

// The footer rates a source document brings; unset boxes are left alone.
struct SourceRates {
    std::optional<double> duty;  // into every line's duty rate too
    std::optional<std::string> pack;
    std::optional<double> et, sTax, ao, sur, tot;
    enum class Option { Keep, Vat, Cst } option = Option::Keep;
};
// docType/trnId: the document the rates come from (after the link steps);
// firstPrdId: the product of the bill's first line.
std::optional<SourceRates> ReadSourceRates(const db::Connection& src, const std::string& docType, long trnId,
                                           long firstPrdId, bool taxesFromMaster);

// The header references of the first line's direct source; unset ones stay.
struct SourceRefs {
    std::optional<std::string> orderNo, dcNo, lrNo, vehNo, jobName, colour, chapter;
    std::optional<kv::Date> orderDate, dcDate, lrDate;
    std::optional<long> customerId, exGoodId;
};
// docClass: the DocIdDef class of the offer's kind ("SALE", "DLCH", ...).
SourceRefs ReadSourceRefs(const db::Connection& src, const OfferSource& direct, const std::string& docClass);

// The DocIdDef class of a stock document kind; "" when unknown.
std::string StockDocClass(const db::Connection& cnDatSet, int docId);

// Prefix and number joined as the user types them: "SO/" and 12 give "SO/12".
std::string JoinDocNo(const std::string& prefix, long number);

// The challan (kind 164) whose joined prefix and number match the typed
// text (document::FindByJoinedNo); orders are found by document::FindOrderByNumber.
long FindChallanByNumber(const db::Connection& cnTrn, int newId, int oldId, const std::string& typed);
// Another bill of the kind, not billKey, made from the challan.
bool ChallanBilledElsewhere(const db::Connection& cnTrn, int newId, int oldId, int docId, long billKey,
                            long challanKey);

// The lines of an order as bill lines: quantity or rate 0 gives 1, each with
// its own product's duty rate at the bill date (the last one in dutyRate).
std::vector<SalesLine> OrderLines(const db::Connection& cnMst, const db::Connection& cnTrn, int newId,
                                  long orderKey, const kv::Date& date, std::optional<double>& dutyRate);

// The one line standing for a whole challan, "As per DC details", with the
// sums of its lines; a challan summing to no quantity gets rate 0.
SalesLine ChallanSummaryLine(const db::Connection& cnTrn, long challanKey);
inline constexpr long kChallanLineKey = -1;

}  // namespace sales

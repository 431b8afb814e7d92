#include "tests/reports/CaseRuns.h"

#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>

#include "billwise/BillWiseReports.h"
#include "books/BookPrints.h"
#include "books/FinalAccounts.h"
#include "books/TrialBalance.h"
#include "books/VoucherRegisters.h"
#include "excise/ExciseReports.h"
#include "excise/Tr6Challan.h"
#include "links/LinkReports.h"
#include "masters/Lookups.h"
#include "orders/OrderPrint.h"
#include "platform/base/Text.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"
#include "printing/dialogs/StockDocReport.h"
#include "printing/labels/Labels.h"
#include "printing/registers/Registers.h"
#include "production/MaterialRequirement.h"
#include "production/PdnReports.h"
#include "production/ProductionRegisters.h"
#include "rules/LinkSteps.h"
#include "rules/Links.h"
#include "sales/QuotPrint.h"
#include "shell/Company.h"
#include "shell/LibFun01.h"
#include "shell/WorkingContext.h"
#include "shell/mdlTextPrint.h"
#include "stock/BankStatement.h"
#include "stock/DailyStock.h"
#include "stock/MaterialRecon.h"
#include "stock/StockLedger.h"
#include "stock/StockLedgerTree.h"
#include "stock/StockMovement.h"
#include "stock/StockPosition.h"
#include "stock/StockSelection.h"
#include "stock/StockValuation.h"
#include "tax/ReverseTax.h"
#include "tax/TaxRegister.h"
#include "tests/reports/CaseCompany.h"

namespace report_cases {
namespace {

// A build's notice in its box, as the window shows it.
void ShowNotice(const document::Refusal& n) { ui::MsgBox(n.text, n.icon, n.title); }

// What a run gives its subreports.
report::SubreportSettings& Subreports() {
    static report::SubreportSettings subs;
    return subs;
}

// The key=value words of a run line.
class Args {
public:
    explicit Args(std::map<std::string, std::string> values) : values_(std::move(values)) {}

    std::string Text(const std::string& key, std::string fallback = {}) const {
        const auto found = values_.find(key);
        return found == values_.end() ? fallback : found->second;
    }
    std::string Required(const std::string& key) const {
        const auto found = values_.find(key);
        if (found == values_.end()) throw std::runtime_error("the run needs " + key + "=");
        return found->second;
    }
    long Number(const std::string& key, long fallback = 0) const {
        const std::string t = Text(key);
        if (t.empty()) return fallback;
        if (t.find_first_not_of("0123456789") != std::string::npos)
            throw std::runtime_error(key + "=" + t + " is not a number");
        return std::stol(t);
    }
    kv::Date Date(const std::string& key) const {
        const auto d = kv::Date::ParseIso(Required(key));
        if (!d) throw std::runtime_error(key + "= needs a date as 2024-04-01");
        return *d;
    }

private:
    std::map<std::string, std::string> values_;
};

links::LinkReportKind LinkKind(const Args& a) {
    const std::string k = a.Required("kind");
    if (k == "pending") return links::LinkReportKind::Pending;
    if (k == "executed") return links::LinkReportKind::Executed;
    throw std::runtime_error("kind= is pending or executed, not " + k);
}

// The link's base document name, as the link report windows show it.
struct CaseLink {
    long id = 0;
    std::string baseClass, baseName;
    int baseDocId = 0;
};
CaseLink LinkOf(const Args& a) {
    CaseLink link{.id = a.Number("link")};
    db::Recordset rs;
    rs.Open(Ctx().cnMst, "SELECT DocId1, DocType1 FROM AgQDef WHERE AgQDefId = ?",
            {static_cast<long long>(link.id)});
    if (rs.Eof()) throw std::runtime_error("the case seeds no link " + std::to_string(link.id));
    link.baseDocId = rs[0].ToInt();
    link.baseClass = kv::Trim(rs[1].ToString());
    link.baseName = GetDocName(static_cast<std::int16_t>(link.baseDocId), link.baseClass);
    return link;
}

std::string AccountName(long actId) {
    db::Recordset rs;
    rs.Open(Ctx().cnMst, "SELECT ActName FROM ActMst WHERE ActId = ?", {static_cast<long long>(actId)});
    if (rs.Eof()) throw std::runtime_error("the case seeds no account " + std::to_string(actId));
    return rs[0].ToString();
}

std::string ProductName(long prdId) {
    db::Recordset rs;
    rs.Open(Ctx().cnMst, "SELECT PrdName FROM PrdMst WHERE PrdId = ?", {static_cast<long long>(prdId)});
    if (rs.Eof()) throw std::runtime_error("the case seeds no product " + std::to_string(prdId));
    return rs[0].ToString();
}

excise::ExciseYear CaseExciseYear() {
    const auto& c = Ctx();
    return {.newId = c.intNewId, .oldId = c.intOldId, .locId = c.intLocId, .yearStart = c.dtYrFr};
}

using CaseRun = std::function<report::ReportSettings(const Args&)>;

// The runs by the names a case gives them: each calls its area's run and settings.
report::ReportSettings BookRun(books::BookKind kind, const Args& a) {
    auto& c = Ctx();
    const long account = a.Number("account");
    report::WorkRun run = books::LedgerWorkRun();
    books::RunBook(kind, a.Date("from"), a.Date("to"), account, run, c.cnTrn, c.cnMst, c.cnWork, c.intNewId,
                   c.intOldId);
    const auto found = masters::AccountById(c.cnMst, account);
    return books::LedgerReportSettings({found ? found->name : "", a.Date("from"), a.Date("to")}, run.Id());
}

const std::map<std::string, CaseRun, std::less<>>& Runs() {
    static const std::map<std::string, CaseRun, std::less<>> runs = {
        // The pending and executed reports of a period: kind, link, from, to
        // and, as the window's filters, party, product, jobwork, color or doc
        // (one document's number over the year).
        {"LinkPeriod",
         [](const Args& a) {
             const CaseLink link = LinkOf(a);
             links::LinkRunCriteria c{.kind = LinkKind(a),
                                      .agQDefId = link.id,
                                      .from = a.Date("from"),
                                      .to = a.Date("to"),
                                      .single = !a.Text("doc").empty(),
                                      .docNo = a.Text("doc"),
                                      .partyId = a.Number("party"),
                                      .prdId = a.Number("product"),
                                      .jobWork = a.Text("jobwork"),
                                      .color = a.Text("color")};
             LinkYears years(Ctx().cnSys2, Ctx().cnTrn);
             report::WorkRun run = links::LinkWorkRun();
             links::BuildLinkRun(c, run, years);
             return links::LinkReportSettings(c.kind, run.Id(), link.baseName, c.from, c.to);
         }},
        // One account's pending bills: account, on (the as-on date, also the
        // run's date), rate as typed, bills (all, sales, purchase).
        {"BillWisePending",
         [](const Args& a) {
             billwise::PendingCriteria pc;
             pc.actId = a.Number("account");
             pc.asOn = pc.today = a.Date("on");
             pc.rate = a.Number("rate");
             const std::string bills = a.Text("bills", "all");
             if (bills != "all" && bills != "sales" && bills != "purchase")
                 throw std::runtime_error("bills= is all, sales or purchase, not " + bills);
             pc.bills = bills == "sales"      ? billwise::BillsOption::Sales
                        : bills == "purchase" ? billwise::BillsOption::Purchase
                                              : billwise::BillsOption::All;
             report::WorkRun run = billwise::BillWiseWorkRun();
             billwise::FillPendingBills(Ctx().cnTrn, Ctx().cnWork, run.Renew(Ctx().cnWork), pc);
             report::ReportSettings s = billwise::BillWiseSettings(run.Id(), AccountName(pc.actId), pc.asOn);
             billwise::SetInterestFormula(s, a.Text("rate"));
             return s;
         }},
        // One account's bills with what adjusted them: account, on.
        {"BillWiseAdjusted",
         [](const Args& a) {
             const long actId = a.Number("account");
             const kv::Date asOn = a.Date("on");
             report::WorkRun run = billwise::BillWiseWorkRun();
             billwise::FillAdjustedBills(Ctx().cnTrn, Ctx().cnWork, run.Renew(Ctx().cnWork), actId, asOn);
             return billwise::BillWiseSettings(run.Id(), AccountName(actId), asOn);
         }},
        // One account's open items by age: account, on, the limits age1 to
        // age3 as typed, side (receivable, payable).
        {"BillWiseAgeing",
         [](const Args& a) {
             const long actId = a.Number("account");
             const kv::Date asOn = a.Date("on");
             const std::string side = a.Text("side", "receivable");
             if (side != "receivable" && side != "payable")
                 throw std::runtime_error("side= is receivable or payable, not " + side);
             report::WorkRun run = billwise::BillWiseWorkRun();
             billwise::FillAgeingRows(Ctx().cnTrn, Ctx().cnWork, run.Renew(Ctx().cnWork), actId,
                                      side == "receivable", asOn);
             report::ReportSettings s = billwise::BillWiseSettings(run.Id(), AccountName(actId), asOn);
             billwise::SetAgeingFormulas(s, a.Text("age1"), a.Text("age2"), a.Text("age3"));
             return s;
         }},
        // The stock movement report: from, to, groups (sub group keys joined
        // by commas), source (an account), basis (0 to 4, with value=1),
        // sales=1, excess=1, simple=1; the default transaction classes.
        {"StockMovement",
         [](const Args& a) {
             stock::StkMntCriteria c{
                 .from = a.Date("from"), .to = a.Date("to"), .sourceId = a.Number("source")};
             std::stringstream groups(a.Text("groups"));
             for (std::string g; std::getline(groups, g, ',');) c.groupIds.push_back(std::stol(g));
             c.value = a.Number("value") != 0;
             c.basis = static_cast<stock::RateBasis>(a.Number("basis"));
             c.salesQty = a.Number("sales") != 0;
             c.excessShortage = a.Number("excess") != 0;
             c.simple = a.Number("simple") != 0;
             stock::DefaultTransClasses(c.receipts, c.issues);
             report::WorkRun run = stock::StkMntWorkRun();
             stock::BuildStkMnt(c, run);
             return stock::StkMntSettings(c, run.Id(), c.sourceId ? AccountName(c.sourceId) : std::string());
         }},
        // The stock position: on, groups (sub group keys joined by commas),
        // source (an account), filter (0 to 5, the window's options).
        {"StockPosition",
         [](const Args& a) {
             stock::StkPosCriteria c{.asOn = a.Date("on"), .sourceId = a.Number("source")};
             std::stringstream groups(a.Text("groups"));
             for (std::string g; std::getline(groups, g, ',');) c.groupIds.push_back(std::stol(g));
             c.filter = static_cast<stock::PositionFilter>(a.Number("filter", 2));
             report::WorkRun run = stock::StkPosWorkRun();
             stock::BuildStkPos(c, run);
             return stock::StkPosSettings(c, run.Id(), c.sourceId ? AccountName(c.sourceId) : std::string());
         }},
        // The bank stock statement: from, to, groups (sub group keys joined by
        // commas), source (an account, for the report), rate=1 with basis (0
        // to 4) and margin (per cent, as typed).
        {"BankStatement",
         [](const Args& a) {
             stock::BnkStkCriteria c{.from = a.Date("from"), .to = a.Date("to")};
             std::stringstream groups(a.Text("groups"));
             for (std::string g; std::getline(groups, g, ',');) c.groupIds.push_back(std::stol(g));
             c.withRate = a.Number("rate") != 0;
             c.basis = static_cast<stock::RateBasis>(a.Number("basis"));
             c.margin = std::stod(a.Text("margin", "0"));
             report::WorkRun run = stock::StkMntWorkRun();
             stock::BuildBnkStkSt(c, run);
             const long source = a.Number("source");
             return stock::BnkStkSettings(c, run.Id(), source, source ? AccountName(source) : std::string());
         }},
        // The stock movement by selection: from, to, and either products (the
        // picked list, as typed) or groups (sub group keys joined by commas);
        // source (an account).
        {"StockSelection",
         [](const Args& a) {
             stock::StkMntCriteria c{
                 .from = a.Date("from"), .to = a.Date("to"), .sourceId = a.Number("source")};
             report::WorkRun run = stock::StkMntWorkRun();
             if (!a.Text("products").empty()) {
                 stock::BuildStkMntByPrd(c, a.Text("products"), run);
             } else {
                 std::stringstream groups(a.Text("groups"));
                 for (std::string g; std::getline(groups, g, ',');) c.groupIds.push_back(std::stol(g));
                 stock::BuildStkMntByGrp(c, run);
             }
             return stock::StkMntSettings(c, run.Id(), c.sourceId ? AccountName(c.sourceId) : std::string());
         }},
        // One product's stock ledger: product, from, to.
        {"StockLedger",
         [](const Args& a) {
             const stock::LedgerCriteria c{
                 .from = a.Date("from"), .to = a.Date("to"), .prdId = a.Number("product")};
             report::WorkRun run = stock::StkLdgrWorkRun();
             stock::BuildStkLdgr(c, run);
             return stock::StkLdgrSettings(c.from, c.to, run.Id());
         }},
        // Many products' ledgers: kind (grp, prd, sel or list), from, to, groups
        // or products (keys joined by commas; a list's keys as searched).
        {"StockLedgerTree",
         [](const Args& a) {
             const kv::Date from = a.Date("from"), to = a.Date("to");
             const std::string kind = a.Required("kind");
             std::vector<std::int64_t> keys;
             std::stringstream ids(a.Text(kind == "grp" ? "groups" : "products"));
             for (std::string id; std::getline(ids, id, ',');) keys.push_back(std::stol(id));
             report::WorkRun run = stock::StkLdgrWorkRun();
             if (kind == "grp")
                 stock::BuildStkLdgrGrp(from, to, keys, run);
             else if (kind == "prd")
                 stock::BuildStkLdgrPrd(from, to, keys, run);
             else if (kind == "sel")
                 stock::BuildStkLdgrSel(from, to, keys, run);
             else
                 stock::BuildStkLdgrList(from, to, a.Text("products"), run);
             return stock::StkLdgrTreeSettings(from, to, run.Id());
         }},
        // The stock valuation: at, group (none: all), basis (0-4 as the window's options).
        {"StockValuation",
         [](const Args& a) {
             const stock::StkValCriteria c{.asOn = a.Date("at"),
                                           .groupId = a.Number("group"),
                                           .basis = static_cast<stock::RateBasis>(a.Number("basis"))};
             report::WorkRun run = stock::TempTbl1WorkRun();
             stock::BuildStkVal(c, run);
             return stock::StkValSettings(c.asOn, run.Id());
         }},
        // The moving items: kind (fast, slow, non), from, to, group (none: all),
        // basis (0-3 as the windows' options).
        {"MovingItems",
         [](const Args& a) {
             const std::string kind = a.Required("kind");
             const stock::MovCriteria c{.from = a.Date("from"),
                                        .to = a.Date("to"),
                                        .groupId = a.Number("group"),
                                        .basis = static_cast<stock::RateBasis>(a.Number("basis")),
                                        .kind = kind == "slow"  ? stock::MovingKind::Slow
                                                : kind == "non" ? stock::MovingKind::Non
                                                                : stock::MovingKind::Fast};
             report::WorkRun run = stock::TempTbl1WorkRun();
             stock::MakeMovTable(c, run);
             return stock::MovSettings(c.kind, c.from, c.to, run.Id());
         }},
        // The daily stock account of a product: product, from, to.
        {"DailyStock",
         [](const Args& a) {
             report::WorkRun run = stock::DailyStockWorkRun();
             stock::BuildDailyStock(a.Number("product"), run);
             return stock::DailyStockSettings(a.Date("from"), a.Date("to"), run.Id());
         }},
        // The excise duty report: side (sales or purchase), from, to.
        {"ExciseDuty",
         [](const Args& a) {
             return stock::ExciseSettings(a.Required("side") == "sales", a.Date("from"), a.Date("to"));
         }},
        // The production report: from, to, party and product (none: in
        // house, every product); the subreport "Consume" is given in the case.
        {"Production",
         [](const Args& a) {
             production::PrdnCriteria c{.from = a.Date("from"),
                                        .to = a.Date("to"),
                                        .partyId = a.Number("party"),
                                        .prdId = a.Number("product")};
             if (c.partyId != 0) c.partyName = AccountName(c.partyId);
             report::WorkRun run = production::PrdnWorkRun();
             production::BuildPrdnRun(c, run);
             return production::PrdnSettings(c, run.Id());
         }},
        // The variance of batches: from and to (whole months) or batch, and
        // the product selected (none: all).
        {"ProductionVariance",
         [](const Args& a) {
             const bool byBatch = !a.Text("batch").empty();
             const production::PrdVarCriteria c{.byBatch = byBatch,
                                                .from = byBatch ? kv::Date() : a.Date("from"),
                                                .to = byBatch ? kv::Date() : a.Date("to"),
                                                .batchNo = a.Text("batch"),
                                                .prdId = a.Number("product")};
             report::WorkRun run = production::PrdVarWorkRun();
             production::CalcPrdVariance(c, run);
             return production::PrdVarSettings(c, run.Id());
         }},
        // The consumption at average rates: from, to, product (none: all).
        {"Consumption",
         [](const Args& a) {
             const production::ConsCriteria c{
                 .from = a.Date("from"), .to = a.Date("to"), .prdId = a.Number("product")};
             report::WorkRun run = production::ConsWorkRun();
             production::BuildConsRun(c, run);
             return production::ConsSettings(c, run.Id());
         }},
        // The material reconciliation of a party: party, from, to.
        {"MaterialReconParty",
         [](const Args& a) {
             const stock::MRCriteria c{.from = a.Date("from"),
                                       .to = a.Date("to"),
                                       .partyId = a.Number("party"),
                                       .partyName = AccountName(a.Number("party"))};
             report::WorkRun run = stock::MRWorkRun();
             stock::BuildMRParty(c, run, ShowNotice);
             return stock::MRSettings(false, c, run.Id());
         }},
        // In house: from, to, and the output and input groups (none: all).
        {"MaterialReconInHouse",
         [](const Args& a) {
             const stock::MRCriteria c{.from = a.Date("from"),
                                       .to = a.Date("to"),
                                       .outMainId = a.Number("outmain"),
                                       .outSubId = a.Number("outsub"),
                                       .inMainId = a.Number("inmain"),
                                       .inSubId = a.Number("insub")};
             report::WorkRun run = stock::MRWorkRun();
             stock::BuildMRInHouse(c, run, ShowNotice);
             return stock::MRSettings(true, c, run.Id());
         }},
        // The goods moved with a party: party, from, to, product (none: all).
        {"PartyStockLedger",
         [](const Args& a) {
             const stock::PartyLedgerCriteria c{.from = a.Date("from"),
                                                .to = a.Date("to"),
                                                .partyId = a.Number("party"),
                                                .partyName = AccountName(a.Number("party")),
                                                .prdId = a.Number("product")};
             report::WorkRun run = stock::StkLdgrWorkRun();
             stock::BuildPrtyStkLdgr(c, run);
             return stock::StkLdgrSettings(c.from, c.to, run.Id());
         }},
        // The date-wise ledger: from, to, products (keys joined by commas, in
        // the list's order).
        {"DateWiseStock",
         [](const Args& a) {
             std::vector<stock::TickedProduct> ticked;
             std::stringstream ids(a.Text("products"));
             for (std::string id; std::getline(ids, id, ',');) {
                 const long prdId = std::stol(id);
                 ticked.push_back({prdId, ProductName(prdId)});
             }
             stock::BuildStkMntDtPrd(a.Date("from"), a.Date("to"), ticked);
             return stock::StkMntDtPrdSettings(a.Date("from"), a.Date("to"));
         }},
        // The trial balance as on a date: on.
        // The cash or bank book of an account over a period, on the ledger's
        // layout: account (the ActId), from, to.
        {"CashBook", [](const Args& a) { return BookRun(books::BookKind::Cash, a); }},
        // The journal register of a period: from, to.
        // The labels of a bill: bill (the SPId), blanks (as typed), every line
        // ticked with its quantity as its count.
        {"Labels",
         [](const Args& a) {
             auto& c = Ctx();
             const long bill = a.Number("bill");
             labels::LabelPrint p;
             p.lines = labels::ReadLabelLines(c.cnTrn, c.cnMst, bill);
             p.blanks = a.Text("blanks");
             db::Recordset rs;
             rs.Open(c.cnTrn, "SELECT DocPref, DocNo FROM SP WHERE SPId = ?", {static_cast<long long>(bill)});
             if (!rs.Eof()) p.billNo = kv::Trim(rs[0].ToString() + rs[1].ToString());
             p.heading = {c.strCompName, c.strCompAdd1,  c.strCompAdd2,
                          c.strCompCity, c.strCompPhone, c.strCompExtra2};
             labels::BuildLabelRows(c.cnWork, c.cnTrn, c.cnMst, p);
             return labels::LabelSettings(c.strCompName, c.strMstPath, c.strWorkPath);
         }},
        {"JVRegister",
         [](const Args& a) {
             report::WorkRun run = books::RegisterWorkRun();
             books::BuildRegister(books::RegisterKind::Journal, a.Date("from"), a.Date("to"), run,
                                  books::ContextScope());
             return books::RegisterSettings(books::RegisterKind::Journal, a.Date("from"), a.Date("to"),
                                            run.Id());
         }},
        // The receipt register: from, to, account (the cash or bank ActId, none:
        // "All"), debit (the line account), by (date, number), list (1 to 3).
        {"ReceiptRegister",
         [](const Args& a) {
             const long account = a.Number("account");
             const auto found = masters::AccountById(Ctx().cnMst, account);
             books::VoucherRegisterCriteria c{.kind = books::VoucherRegisterKind::Receipt,
                                              .from = a.Date("from"),
                                              .to = a.Date("to"),
                                              .oneAccount = account != 0,
                                              .accountId = account,
                                              .accountName = account && found ? found->name : "All",
                                              .oneLineAccount = !a.Text("debit").empty(),
                                              .lineAccountId = a.Number("debit"),
                                              .byNumber = a.Text("by") == "number",
                                              .chequeList = static_cast<int>(a.Number("list"))};
             return books::VoucherRegisterSettings(c).settings;
         }},
        // The day book of a period: from, to, prefix (the filter on, as typed).
        {"DayBook",
         [](const Args& a) {
             report::WorkRun run = books::RegisterWorkRun();
             const books::DayBookCriteria c{.from = a.Date("from"),
                                            .to = a.Date("to"),
                                            .prefixFilter = !a.Text("prefix").empty(),
                                            .prefix = a.Text("prefix")};
             books::BuildDayBook(c, run, books::ContextScope());
             return books::DayBookSettings(c.from, c.to, run.Id());
         }},
        // The traditional day book of a day: on.
        {"TraditionalDayBook",
         [](const Args& a) {
             report::WorkRun run = books::TraditionalWorkRun();
             books::BuildTraditionalDayBook(a.Date("on"), run, books::ContextScope());
             return books::TraditionalSettings(a.Date("on"), run.Id());
         }},
        {"BankBook", [](const Args& a) { return BookRun(books::BookKind::Bank, a); }},
        {"TrialBalance",
         [](const Args& a) {
             auto& c = Ctx();
             report::WorkRun run = books::BalanceWorkRun();
             books::BuildTrialBalance(a.Date("on"), run, c.cnTrn, c.cnMst, c.cnWork, c.intNewId, c.intOldId);
             return books::TrialBalanceSettings(a.Date("on"), run.Id());
         }},
        // The profit and loss account of a period: from, to, op and cl (the
        // stock values), detail=1 for the accounts.
        {"ProfitLoss",
         [](const Args& a) {
             auto& c = Ctx();
             const books::StatementScope s{
                 .cnTrn = c.cnTrn, .cnMst = c.cnMst, .newId = c.intNewId, .oldId = c.intOldId};
             report::WorkRun run = books::StatementWorkRun();
             books::WriteStatement(
                 c.cnWork, run,
                 books::ProfitLossRows(s, a.Date("from"), a.Date("to"), a.Number("detail") == 1,
                                       a.Number("op"), a.Number("cl")));
             return books::StatementSettings(books::StatementKind::ProfitLoss, run.Id(), a.Date("from"),
                                             a.Date("to"));
         }},
        // The balance sheet as on a date: on, op and cl, detail=1.
        {"BalanceSheet",
         [](const Args& a) {
             auto& c = Ctx();
             const books::StatementScope s{
                 .cnTrn = c.cnTrn, .cnMst = c.cnMst, .newId = c.intNewId, .oldId = c.intOldId};
             const double profit =
                 books::BalanceSheetProfit(s, c.dtYrFr, a.Date("on"), a.Number("op"), a.Number("cl"));
             report::WorkRun run = books::StatementWorkRun();
             books::WriteStatement(
                 c.cnWork, run,
                 books::BalanceSheetRows(s, a.Date("on"), a.Number("detail") == 1, profit, a.Number("cl"))
                     .rows);
             return books::StatementSettings(books::StatementKind::BalanceSheet, run.Id(), a.Date("on"),
                                             a.Date("on"), profit);
         }},
        // One group's schedule as on a date: group, on.
        {"Schedule",
         [](const Args& a) {
             auto& c = Ctx();
             const auto group = masters::GroupById(c.cnMst, a.Number("group"));
             if (!group) throw std::runtime_error("the case seeds no group " + a.Required("group"));
             report::WorkRun run = books::BalanceWorkRun();
             books::BuildScheduleRows(a.Date("on"), group->grpId, run, c.cnTrn, c.cnMst, c.cnWork, c.intNewId,
                                      c.intOldId);
             return books::ScheduleSettings(a.Date("on"), run.Id(), group->name);
         }},
        // One order as its print dialog gives it: kind, order (the SPOrdId);
        // its words from its net, as the order window hands them.
        {"OrderPrint",
         [](const Args& a) {
             const long order = a.Number("order");
             const double net = orders::PrintedOrderNet(Ctx().cnTrn, order);
             return orders::OrderPrintSettings(static_cast<int>(a.Number("kind", 1)), order,
                                               AmtInWords(net, 0));
         }},
        // One TR-6 challan as its print button gives it: the challan (its File1Id).
        // The excise ledger of the month of day= printed as its window prints it.
        {"ExciseLedger",
         [](const Args& a) {
             const auto& c = Ctx();
             const excise::ExLedger l =
                 excise::LoadExLedger(c.cnTrn, c.cnMst, CaseExciseYear(), a.Date("day"), {});
             static report::WorkRun run = excise::ExLedgerWorkRun();
             excise::WriteExLedgerPrint(Ctx().cnWork2, run, l);
             return excise::ExLedgerSettings(excise::CurrentExciseHeading(), l, run.Id());
         }},
        // The PLA report of from= to to=.
        {"PlaReport",
         [](const Args& a) {
             static report::WorkRun run = excise::PlaWorkRun();
             const excise::DutyHeads o = excise::FillTPLA(Ctx().cnTrn2, Ctx().cnWork2, run, CaseExciseYear(),
                                                          a.Date("from"), a.Date("to"), {});
             return excise::PlaSettings(excise::CurrentExciseHeading(), a.Date("from"), o, run.Id());
         }},
        // The CENVAT register of from= to to=.
        {"CenvatRegister",
         [](const Args& a) {
             const excise::ExciseYear y = CaseExciseYear();
             const kv::Date from = a.Date("from"), to = a.Date("to");
             const excise::DutyHeads o{excise::GetExOpBal(Ctx().cnTrn, y, from, "EX", {}),
                                       excise::GetExOpBal(Ctx().cnTrn, y, from, "ET", {}),
                                       excise::GetExOpBal(Ctx().cnTrn, y, from, "HEC", {})};
             return excise::CenvatSettings(excise::CurrentExciseHeading(), from, to, o,
                                           excise::CenvatClosing(Ctx().cnTrn, y, from, to, o),
                                           excise::GetConsideredSalNos(Ctx().cnTrn, y, from, to), y);
         }},
        // The E.R.-1 return of the months of from= to to=, with its subreport.
        {"ER1Return",
         [](const Args& a) {
             const excise::ExciseYear y = CaseExciseYear();
             const kv::Date from = a.Date("from"), to = a.Date("to");
             report::WorkRun run = excise::ER1WorkRun();
             excise::BuildER1Rows(Ctx().cnTrn, Ctx().cnMst, run, y, from, to);
             const kv::Date first = kv::Date::FromYmd(from.Year(), from.Month(), 1);
             const excise::DutyHeads o{excise::GetExOpBal(Ctx().cnTrn, y, first, "EX", {}),
                                       excise::GetExOpBal(Ctx().cnTrn, y, first, "ET", {}), 0};
             const excise::ER1Print p =
                 excise::ER1Settings(excise::CurrentExciseHeading(), from, to, o,
                                     excise::GetUnconsideredSalNos(Ctx().cnTrn, y, from, to), y, run.Id());
             Subreports().emplace_back(excise::kER1Subreport, p.sub);
             return p.main;
         }},
        {"Tr6Challan",
         [](const Args& a) {
             const long key = a.Number("challan");
             return excise::Tr6PrintSettings(key, excise::CurrentTr6Company(),
                                             excise::Tr6AmountInDigits(Ctx().cnTrn, key));
         }},
        // One quotation as its print dialog gives it: layout, quotation, and
        // its net in paise as the window hands it over.
        {"QuotationPrint",
         [](const Args& a) {
             return sales::QuotPrintSettings(a.Required("layout"), a.Number("quotation"),
                                             static_cast<double>(a.Number("paise")) / 100,
                                             sales::ReadQuotPartCaptions(Ctx().cnMst, Ctx().intNewId));
         }},
        // One delivery schedule as its report dialog gives it: kind, schedule (the SpOrdSchId).
        {"SchedulePrint",
         [](const Args& a) {
             return orders::SchedulePrintSettings(static_cast<int>(a.Number("kind", 1)),
                                                  a.Number("schedule"));
         }},
        // The orders of a period: by (date, product, party), kind, from, to and
        // the product or party chosen as key.
        {"OrderPeriod",
         [](const Args& a) {
             const std::string by = a.Required("by");
             orders::PeriodCriteria c{.by = by == "product" ? orders::OrderPeriod::ByProduct
                                            : by == "party" ? orders::OrderPeriod::ByParty
                                                            : orders::OrderPeriod::ByDate,
                                      .docId = static_cast<int>(a.Number("kind", 1)),
                                      .from = a.Date("from"),
                                      .to = a.Date("to"),
                                      .key = a.Number("key")};
             return orders::OrderPeriodSettings(c);
         }},
        // The material requirement: link, from, on (the as-on date), the documents
        // ticked (docs=SO12,SchS4 or all), report (detail, summary, general), by
        // (product, party) and stock (1: the summaries show the stock).
        {"Requirement",
         [](const Args& a) {
             const production::RqmtCriteria c{
                 .agQDefId = a.Number("link"), .from = a.Date("from"), .asOn = a.Date("on")};
             report::WorkRun run = production::RqmtWorkRun();
             const auto listed = production::BuildRqmtRun(c, run);
             const std::string docs = a.Text("docs", "all");
             std::vector<long> ticked;
             std::string last;
             for (const production::RqmtDocument& d : listed) {
                 if (docs != "all" && ("," + docs + ",").find("," + d.ordNo + ",") == std::string::npos)
                     continue;
                 ticked.push_back(d.trnId);
                 last = d.ordNo + " Party: " + d.party;
             }
             production::ExplodeRqmt(run.Id(), ticked, c.asOn);
             const std::string r = a.Text("report", "detail");
             const auto kind = r == "general"   ? production::RqmtReport::GeneralSummary
                               : r == "summary" ? production::RqmtReport::Summary
                                                : production::RqmtReport::Detail;
             if (kind != production::RqmtReport::Detail)
                 for (const char* sub : production::kRqmtSubreports)
                     Subreports().emplace_back(sub,
                                               production::RqmtSubSettings(run.Id(), a.Number("stock") == 1));
             return production::RqmtSettings(kind, run.Id(), c.asOn,
                                             production::RqmtHeading(static_cast<int>(ticked.size()), last));
         }},
        // The batch issues or receipts of a period: kind (181, 182), from, to.
        {"BatchRegister",
         [](const Args& a) {
             return production::BatchRegisterSettings(a.Date("from"), a.Date("to"),
                                                      static_cast<int>(a.Number("kind")));
         }},
        // One stock document as its print dialog hands it over: kind, key;
        // the heading is the kind's report format's, the words are the lines' total's.
        {"StockDocument",
         [](const Args& a) {
             const int kind = static_cast<int>(a.Number("kind"));
             const long key = a.Number("key");
             const std::string heading =
                 GetFieldValue(Ctx().cnSet,
                               "SELECT RptHdng FROM PrnFrmt WHERE NewId = 1 AND OldId = 1 AND DocId = ?",
                               {kind}, {})
                     .ToString();
             db::Recordset rs;
             rs.Open(Ctx().cnTrn, "SELECT SUM(Qty * Rate) FROM SPDet WHERE SPId = ?", {key});
             return printing::StockDocSettings(kind, key, heading, AmtInWords(rs[0].ToDouble(), 0),
                                               printing::CurrentStockDocCompany());
         }},
        // A register window's Ok: window, kind, from, to and its filters product,
        // party (the date-wise title names it), customer and order=number;
        // RptRegRpts takes mode, from, to and party.
        {"Register",
         [](const Args& a) {
             const std::string window = a.Required("window");
             const auto key = [&a](const char* name) {
                 return a.Text(name).empty() ? std::nullopt : std::optional<long>(a.Number(name));
             };
             if (window == "RptRegRpts")
                 return registers::RegistrationSettings({.mode = static_cast<int>(a.Number("mode", 1)),
                                                         .from = a.Date("from"),
                                                         .to = a.Date("to"),
                                                         .party = key("party")});
             const auto reg = registers::RegisterOfWindow(window);
             if (!reg) throw std::runtime_error("no register window " + window);
             registers::Criteria c{
                 .reg = *reg,
                 .kind = static_cast<int>(a.Number("kind", registers::kNonReturnableReceipt)),
                 .from = a.Date("from"),
                 .to = a.Date("to"),
                 .product = key("product"),
                 .party = key("party"),
                 .customer = key("customer"),
                 .byDocNumbers = a.Text("order") == "number"};
             if (c.party)
                 if (const auto acc = masters::AccountById(Ctx().cnMst, *c.party)) c.partyName = acc->name;
             return registers::RegisterSettings(c);
         }},
        // A tax register's Ok: register (2, 3, 4), from, to, account (the ActId),
        // tax (the type's code), rate and taxon as typed, bills (bills, ncm,
        // cashmemo, returns), products=0 for none, reverse=1 works the tax back
        // first as a Yes would.
        {"TaxRegister",
         [](const Args& a) {
             const auto& c = Ctx();
             tax::TaxRegisterCriteria r{.kind = static_cast<tax::TaxRegisterKind>(a.Number("register", 3)),
                                        .from = a.Date("from"),
                                        .to = a.Date("to"),
                                        .newId = c.intNewId,
                                        .oldId = c.intOldId,
                                        .actId = a.Number("account"),
                                        .taxCode = a.Number("tax"),
                                        .rateText = a.Text("rate"),
                                        .taxOnText = a.Text("taxon"),
                                        .withProducts = a.Number("products", 1) != 0,
                                        .reverse = a.Number("reverse") != 0};
             r.accountText = r.actId ? AccountName(r.actId) : "All Account";
             for (const auto& t : tax::kTaxRegisterTypes)
                 if (t.code == r.taxCode) r.taxText = t.name;
             const std::string bills = a.Text("bills", "bills");
             r.bills = bills == "ncm"        ? tax::TaxRegisterBills::BillsAndCashMemo
                       : bills == "cashmemo" ? tax::TaxRegisterBills::CashMemo
                       : bills == "returns"  ? tax::TaxRegisterBills::Returns
                                             : tax::TaxRegisterBills::Bills;
             if (r.reverse) {
                 tax::ClearReverseTax(Ctx().cnWork, tax::kReverseTaxRun);
                 tax::WriteReverseTax(
                     Ctx().cnWork, tax::kReverseTaxRun,
                     tax::ReverseTaxRows(c.cnMst, c.intNewId, r.from,
                                         tax::PeriodProducts(c.cnTrn, c.intNewId, c.intOldId, r.from, r.to)));
             }
             report::ReportSettings s = tax::TaxRegisterSettings(r);
             return s;
         }},
        // One automatic-issue definition: key.
        {"AutoIssue", [](const Args& a) { return production::AutoIsueSettings(a.Number("key")); }},
        // The pending and executed reports of one document: kind, link, doc.
        {"LinkDocument",
         [](const Args& a) {
             const CaseLink link = LinkOf(a);
             const links::BaseDocument doc =
                 links::FindBaseDocument(link.baseClass, link.baseDocId, a.Required("doc"));
             if (doc.key == 0) throw std::runtime_error("no document " + a.Required("doc") + " of the link");
             report::WorkRun run = links::LinkWorkRun();
             const auto kind = LinkKind(a);
             links::BuildDocRun({.kind = kind, .agQDefId = link.id, .baseClass = link.baseClass, .doc = doc},
                                run);
             return links::DocReportSettings(kind, run.Id(), link.baseName);
         }},
    };
    return runs;
}

// Company 1 and its year 1 in the installation's lists, unless the case seeds them.
void EnsureCompanyRows(db::Connection& sys) {
    if (db::Recordset rs; rs.Open(sys, "SELECT NewId FROM NewMst WHERE NewId = 1"), rs.Eof())
        sys.Execute("INSERT INTO NewMst (NewId, NewName) VALUES (1, 'Shree Metals')");
    if (db::Recordset rs; rs.Open(sys, "SELECT OldId FROM OldMst WHERE OldId = 1"), rs.Eof())
        sys.Execute(
            "INSERT INTO OldMst (OldId, NewId, OldFrDt, OldToDt, DbName) VALUES (1, 1, '2024-04-01', "
            "'2025-03-31', 'T11.sdb')");
}

void OpenCompany(const CaseCompany& company) {
    ResetContext(company.folder());
    InitGlobals();
    auto& c = Ctx();
    c.cnSys.Open(c.strSysPath);
    c.cnSys2 = c.cnSys;
    c.cnDatSet.Open(c.strDatSetPath);
    EnsureCompanyRows(c.cnSys);
    if (!OpenCompanyYear(1, 1, c.cnSys)) throw std::runtime_error("company 1 cannot be opened");
}

}  // namespace

CaseContext::~CaseContext() { ResetContext(); }

const report::SubreportSettings& RunSubreports() { return Subreports(); }

report::ReportSettings RunNamed(std::string_view line, const CaseCompany& company) {
    std::istringstream words{std::string(line)};
    std::string name, word;
    words >> name;
    std::map<std::string, std::string> values;
    while (words >> word) {
        const auto eq = word.find('=');
        if (eq == std::string::npos || eq == 0) throw std::runtime_error("'" + word + "' is not key=value");
        values[word.substr(0, eq)] = word.substr(eq + 1);
    }
    const auto found = Runs().find(name);
    if (found == Runs().end()) throw std::runtime_error("no run is named '" + name + "'");
    OpenCompany(company);
    Subreports().clear();
    try {
        return found->second(Args(std::move(values)));
    } catch (const db::Error& e) {
        throw std::runtime_error("the run " + name + " failed: " + e.description());
    }
}

}  // namespace report_cases

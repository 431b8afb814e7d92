/*
 * Writes the work rows behind the bill-wise reports and the reminder letters, and the settings the
 * bill-wise layouts print with. The TmpBW fills read open items (AgA1) and their adjustments
 * (AgA2), work out balances and insert rows under the caller's run id in one transaction on the
 * work connection. BillWiseSettings must be given that same id; interest or ageing formulas then
 * go into the slots after its own. Reminder letters go another way, from ListDebtors through the
 * ticked accounts to FillReminderRows. NewId, OldId and LocId come from the working context, not
 * from parameters.
 */
#include "billwise/BillWiseReports.h"

#include <map>

#include "platform/base/Text.h"
#include "platform/db/Keys.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "rules/Accounts.h"
#include "rules/Balances.h"
#include "shell/LibFun01.h"
#include "shell/WorkingContext.h"

namespace billwise {

namespace {

// Makes text to append to a WHERE clause: kinds 1, 6 and 8 give "and DocId in (1,6,8)" with a
// blank in front. The list must not be empty, as "in ()" is not valid SQL.
std::string KindList(const std::vector<int>& kinds) {
    std::string list;
    for (const int k : kinds) list += (list.empty() ? "" : ",") + std::to_string(k);
    return " and DocId in (" + list + ")";
}

bool IsIn(const std::vector<int>& kinds, int docId) {
    for (const int k : kinds)
        if (k == docId) return true;
    return false;
}

// DocIdDef's class code of each kind, read once per fill.
class KindCodes {
public:
    std::string operator()(int docId) {
        // A kind with no DocIdDef row is stored as empty text, so it too is looked up just once.
        // With several rows the first by ERPDocType counts.
        const auto it = codes_.find(docId);
        if (it != codes_.end()) return it->second;
        db::Recordset rs;
        rs.Open(Ctx().cnDatSet, "SELECT DocType FROM DocIdDef WHERE DocId = ? ORDER BY ERPDocType", {docId});
        const std::string code = rs.Eof() ? std::string() : kv::Trim(rs[0].ToString());
        codes_[docId] = code;
        return code;
    }

private:
    std::map<int, std::string> codes_;
};

db::Value DateOrNull(const db::Value& v) {
    return v.IsMissing() ? db::Value(db::Null{}) : db::Value(v.ToDate());
}

// One TmpBW row; columns left out keep their defaults.
struct TmpRow {
    std::int64_t agId = 0;
    std::string docPref, docType;
    std::int64_t docNo = 0;
    db::Value docDate, dueDate, curDate, docDateA;
    double docAmt = 0, balAmt = 0, interest = 0, adjAmt = 0;
    std::string account, docPrefA, docTypeA;
    std::int64_t docNoA = 0;
};

// The run id goes into TmpBWId, the column BillWiseSettings selects by. Parameters follow the
// column order, except that ext is a literal empty text and takes none.
void Insert(db::Connection& cnWork, long run, const TmpRow& r) {
    cnWork.Execute(
        "INSERT INTO TmpBW (TmpBWId, AgId, DocPref, DocNo, DocDate, DocType, DueDate, DocAmt, BalAmt, ext, "
        "CurDate, Interest, Account, DocPrefA, DocNoA, DocDateA, DocTypeA, AdjAmt) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, '', ?, ?, ?, ?, ?, ?, ?, ?)",
        {run, static_cast<long long>(r.agId), r.docPref, static_cast<long long>(r.docNo), r.docDate,
         r.docType, r.dueDate, r.docAmt, r.balAmt, r.curDate, r.interest, r.account, r.docPrefA,
         static_cast<long long>(r.docNoA), r.docDateA, r.docTypeA, r.adjAmt});
}

// Year-first digits of fixed width sort as text in date order: 31 March 2024 gives 20240331, below
// 20240401. The queries format DocDate the same way, so a time of day on a document does not push
// it past the as-on date.
std::string AsOnText(const kv::Date& d) { return d.Format("yyyyMMdd"); }

}  // namespace

// Used both to filter items and to choose the sign of interest. No kind is in this list and the
// purchase one; BillInterest tests this list first, so a kind put in both would count as sales
// there.
const std::vector<int>& SalesBillKinds() {
    static const std::vector<int> k = {2,   5,   7,   14,  87,  93,  108, 110, 112, 114, 116, 118,
                                       120, 122, 124, 135, 141, 146, 148, 161, 162, 163, 165, 186};
    return k;
}

const std::vector<int>& PurchaseBillKinds() {
    static const std::vector<int> k = {1,   6,   8,   13,  86,  92,  107, 109, 111, 113,
                                       115, 117, 119, 121, 123, 134, 150, 151, 170};
    return k;
}

// Codes without a label, the empty one included, come back unchanged. mapPayment matters to PVWP
// alone: FillPendingBills passes true, the other fills false.
std::string KindLabel(const std::string& code, bool mapPayment) {
    if (code == "RVWP") return "Rcpt";
    if (code == "PVWP") return mapPayment ? "Paynt" : code;
    if (code == "JVCH") return "J.V.";
    if (code == "DRNT" || code == "DNWP") return "Dr.Nt";
    if (code == "CRNT" || code == "CNWP") return "Cr.Nt";
    return code;
}

report::WorkRun BillWiseWorkRun() { return report::WorkRun("TmpBW", "TmpBWId"); }
report::WorkRun ReminderWorkRun() { return report::WorkRun("RemLet", "RemLetId"); }

// Simple interest for the days past the due date. A debit balance of 10000, 73 days late at 10
// percent, gives 73 * 10000 * 10 / 100 / 365 = 200; before the due date the days are negative and
// turn the sign. Purchase kinds have the result negated, so a credit balance of -10000 also gives
// 200. Kinds in neither list bear none.
double BillInterest(int docId, const kv::Date& dueDate, const kv::Date& asOn, double signedBalance,
                    double rate) {
    const double days = asOn.Serial() - dueDate.Serial();
    const double interest = days * signedBalance * rate / 100 / 365;
    if (IsIn(SalesBillKinds(), docId)) return interest;
    if (IsIn(PurchaseBillKinds(), docId)) return -interest;
    return 0;
}

int FillPendingBills(const db::Connection& cnTrn, db::Connection& cnWork, long run,
                     const PendingCriteria& c) {
    const auto& ctx = Ctx();
    // Each item with what was adjusted against it and the whole amount of its
    // document as recorded where it settled other items, in one reading.
    std::string sql =
        "SELECT AgA1.*, (SELECT SUM(A.AdjAmt) FROM AgA2 A WHERE A.AgA1Id = AgA1.AgA1Id) AS Adjusted, "
        "(SELECT F.DocAmt FROM AgA2 F WHERE F.AgA2Id = (SELECT MIN(G.AgA2Id) FROM AgA2 G WHERE G.NewId = ? "
        "AND G.OldId = ? AND G.DocId = AgA1.DocId AND G.DocPref = AgA1.DocPref AND G.DocNo = AgA1.DocNo)) "
        "AS FullAmt FROM AgA1 WHERE ActId = ? AND NewId = ? AND LocId = ?";
    if (c.bills == BillsOption::Sales) sql += KindList(SalesBillKinds());
    if (c.bills == BillsOption::Purchase) sql += KindList(PurchaseBillKinds());
    sql += " AND Format(DocDate,'yyyyMMdd') <= ? ORDER BY AgA1Id";
    db::Recordset rs;
    // Parameters follow the question marks in the text, so the first two belong to the FullAmt
    // subquery in the select list, ahead of the account.
    rs.Open(cnTrn, sql,
            {ctx.intNewId, ctx.intOldId, static_cast<long long>(c.actId), ctx.intNewId, ctx.intLocId,
             AsOnText(c.asOn)});
    if (rs.Eof()) return 0;
    KindCodes codes;
    int read = 0;
    db::Transaction t(cnWork);
    for (; !rs.Eof(); rs.MoveNext(), ++read) {
        const int docId = rs["DocId"].ToInt();
        const double amount = rs["DocAmt"].ToDouble();
        const double balance = PendingAmount(amount, rs["Adjusted"].ToDouble());
        if (balance == 0) continue;
        const double fullAmount = rs["FullAmt"].ToDouble();
        const double sign = kv::Trim(rs["ActEffect"].ToString()) == "2" ? -1 : 1;
        TmpRow r;
        r.docPref = rs["DocPref"].ToString();
        r.docNo = rs["DocNo"].ToLong();
        r.docDate = DateOrNull(rs["DocDate"].value());
        r.dueDate = DateOrNull(rs["DueDate"].value());
        r.docType = KindLabel(codes(docId), true);
        // An item can hold less than its document's whole amount. With 400 on the item and 1000 in
        // FullAmt, a debit row shows 1000 as the amount, while the balance is still worked out
        // from the 400; a credit row shows -1000.
        r.docAmt = sign * (amount < fullAmount ? fullAmount : amount);
        r.balAmt = sign * balance;
        r.curDate = c.asOn;
        r.docDateA = c.today;
        // Without a due date the as-on date stands in, giving zero days and so no interest.
        const kv::Date due = r.dueDate.IsMissing() ? c.asOn : r.dueDate.ToDate();
        r.interest = BillInterest(docId, due.DateOnly(), c.asOn.DateOnly(), r.balAmt, c.rate);
        Insert(cnWork, run, r);
    }
    t.Commit();
    return read;
}

// Gives one row per adjustment, so an item adjusted three times appears three times, repeating its
// amount and balance under the same AgId. The join leaves out items never adjusted. The as-on date
// limits the items by their own date.
int FillAdjustedBills(const db::Connection& cnTrn, db::Connection& cnWork, long run, std::int64_t actId,
                      const kv::Date& asOn) {
    const auto& ctx = Ctx();
    db::Recordset rs;
    rs.Open(cnTrn,
            "SELECT AgA1.AgA1Id AS ItemId, AgA1.DocPref AS DocPref, AgA1.DocNo AS DocNo, AgA1.DocDate AS "
            "DocDate, "
            "AgA1.DueDate AS DueDate, AgA1.DocAmt AS DocAmt, AgA1.DocId AS DocId, AgA2.DocPref AS PrefA, "
            "AgA2.DocNo AS NoA, AgA2.DocDate AS DateA, AgA2.DocId AS DocIdA, AgA2.AdjAmt AS AdjAmt "
            "FROM AgA1, AgA2 WHERE AgA1.ActId = ? AND AgA1.NewId = ? AND AgA1.OldId = ? AND AgA1.LocId = ? "
            "AND AgA1.AgA1Id = AgA2.AgA1Id AND Format(AgA1.DocDate,'yyyyMMdd') <= ? "
            "ORDER BY AgA1.AgA1Id, AgA2.AgA2Id",
            {static_cast<long long>(actId), ctx.intNewId, ctx.intOldId, ctx.intLocId, AsOnText(asOn)});
    if (rs.Eof()) return 0;
    KindCodes codes;
    int read = 0;
    db::Transaction t(cnWork);
    for (; !rs.Eof(); rs.MoveNext(), ++read) {
        const std::int64_t item = rs["ItemId"].ToLong();
        TmpRow r;
        r.agId = item;
        r.docPref = rs["DocPref"].ToString();
        r.docNo = rs["DocNo"].ToLong();
        r.docDate = DateOrNull(rs["DocDate"].value());
        r.dueDate = DateOrNull(rs["DueDate"].value());
        r.docType = KindLabel(codes(rs["DocId"].ToInt()), false);
        r.docAmt = rs["DocAmt"].ToDouble();
        r.balAmt = BillPending(cnTrn, item);
        r.docPrefA = rs["PrefA"].ToString();
        r.docNoA = rs["NoA"].ToLong();
        r.docDateA = DateOrNull(rs["DateA"].value());
        r.docTypeA = codes(rs["DocIdA"].ToInt());
        r.adjAmt = rs["AdjAmt"].ToDouble();
        Insert(cnWork, run, r);
    }
    t.Commit();
    return read;
}

int FillGroupBills(const db::Connection& cnMst, const db::Connection& cnTrn, db::Connection& cnWork, long run,
                   std::int64_t grpId, GroupSide side, bool salesPurchaseOnly, const kv::Date& asOn,
                   const Tell& tell) {
    const auto& ctx = Ctx();
    std::string sql =
        "SELECT AgA1.*, (SELECT SUM(A.AdjAmt) FROM AgA2 A WHERE A.AgA1Id = AgA1.AgA1Id) AS Adjusted "
        "FROM AgA1 WHERE GrpId = ? AND NewId = ? AND OldId = ? AND LocId = ?";
    if (side == GroupSide::Receivable)
        sql += std::string(" AND ActEffect = '1'") + (salesPurchaseOnly ? KindList(SalesBillKinds()) : "");
    if (side == GroupSide::Payable)
        sql += (salesPurchaseOnly ? KindList(PurchaseBillKinds()) : std::string()) + " AND ActEffect = '2'";
    sql += " AND Format(DocDate,'yyyyMMdd') <= ? ORDER BY DueDate, AgA1Id";
    db::Recordset rs;
    rs.Open(cnTrn, sql,
            {static_cast<long long>(grpId), ctx.intNewId, ctx.intOldId, ctx.intLocId, AsOnText(asOn)});
    if (rs.Eof()) return 0;
    KindCodes codes;
    std::map<std::int64_t, std::string> names;
    int read = 0;
    db::Transaction t(cnWork);
    for (; !rs.Eof(); rs.MoveNext(), ++read) {
        const double amount = rs["DocAmt"].ToDouble();
        const double balance = PendingAmount(amount, rs["Adjusted"].ToDouble());
        if (balance == 0) continue;
        const std::int64_t actId = rs["ActId"].ToLong();
        // An account's name is read once and then reused, since the items come in due-date order
        // with the group's accounts mixed.
        if (!names.contains(actId))
            names[actId] = GetFieldValue(cnMst, "SELECT ActName FROM ActMst WHERE ActId = ?",
                                         {static_cast<long long>(actId)}, tell)
                               .ToString();
        const double sign = kv::Trim(rs["ActEffect"].ToString()) == "2" ? -1 : 1;
        TmpRow r;
        r.docPref = rs["DocPref"].ToString();
        r.docNo = rs["DocNo"].ToLong();
        r.docDate = DateOrNull(rs["DocDate"].value());
        r.dueDate = DateOrNull(rs["DueDate"].value());
        r.docType = KindLabel(codes(rs["DocId"].ToInt()), false);
        r.docAmt = sign * amount;
        r.balAmt = sign * balance;
        r.curDate = asOn;
        r.account = names[actId];
        Insert(cnWork, run, r);
    }
    t.Commit();
    return read;
}

// The query fixes the side, so the amounts go in without a sign. Rows carry the due date and, in
// CurDate, the as-on date, but no age; the day limits go to the layout separately, through
// SetAgeingFormulas.
int FillAgeingRows(const db::Connection& cnTrn, db::Connection& cnWork, long run, std::int64_t actId,
                   bool receivable, const kv::Date& asOn) {
    const auto& ctx = Ctx();
    db::Recordset rs;
    rs.Open(cnTrn,
            "SELECT AgA1.*, (SELECT SUM(A.AdjAmt) FROM AgA2 A WHERE A.AgA1Id = AgA1.AgA1Id) AS Adjusted "
            "FROM AgA1 WHERE ActId = ? AND NewId = ? AND OldId = ? AND LocId = ? AND ActEffect = ? "
            "AND Format(DocDate,'yyyyMMdd') <= ? ORDER BY AgA1Id",
            {static_cast<long long>(actId), ctx.intNewId, ctx.intOldId, ctx.intLocId, receivable ? "1" : "2",
             AsOnText(asOn)});
    if (rs.Eof()) return 0;
    KindCodes codes;
    int read = 0;
    db::Transaction t(cnWork);
    for (; !rs.Eof(); rs.MoveNext(), ++read) {
        const double amount = rs["DocAmt"].ToDouble();
        const double balance = PendingAmount(amount, rs["Adjusted"].ToDouble());
        if (balance == 0) continue;
        TmpRow r;
        r.docPref = rs["DocPref"].ToString();
        r.docNo = rs["DocNo"].ToLong();
        r.docDate = DateOrNull(rs["DocDate"].value());
        r.dueDate = DateOrNull(rs["DueDate"].value());
        r.docType = KindLabel(codes(rs["DocId"].ToInt()), false);
        r.docAmt = amount;
        r.balAmt = balance;
        r.curDate = asOn;
        Insert(cnWork, run, r);
    }
    t.Commit();
    return read;
}

// Three blank boxes are refused first and alone. A limit is compared with the next only when it is
// above zero: 30, 30, 90 is refused at the second, 0, 60, 60 at the third, and 0, 0, 90 passes.
// warnNegative is independent of the refusal, and both may come back together.
AgeingCheck CheckAgeingDays(const std::string& age1, const std::string& age2, const std::string& age3) {
    AgeingCheck c;
    if (kv::Trim(age1).empty() && kv::Trim(age2).empty() && kv::Trim(age3).empty()) {
        c.refusal = "Please enter the ageing days.";
        return c;
    }
    const double a1 = kv::Val(age1), a2 = kv::Val(age2), a3 = kv::Val(age3);
    c.warnNegative = a1 < 0 || (a1 > 0 && (a2 < 0 || a3 < 0));
    if (a1 > 0 && a1 >= a2)
        c.refusal = "Second ageing days sould be more than first.";
    else if (a2 > 0 && a2 >= a3)
        c.refusal = "Third ageing days sould be more than second.";
    return c;
}

// Takes slots 1 to 6; BillWiseSettings goes on with 7 and 8 and the single reports start at 9, so
// a formula added here would collide from 7 on.
void SetBillWiseHeading(report::ReportSettings& s) {
    const auto& c = Ctx();
    s.Formulas[1] = "CompName= '" + c.strCompName + "'";
    s.Formulas[2] = "CompAdd1= '" + c.strCompAdd1 + "'";
    s.Formulas[3] = "CompAdd2= '" + c.strCompAdd2 + "'";
    s.Formulas[4] = "CompCity= '" + c.strCompCity + "'";
    s.Formulas[5] = "CompPin= '" + c.strCompZip + "'";
    s.Formulas[6] = "CompPhone='" + CompanyPhoneLine(c) + "'";
}

report::ReportSettings BillWiseSettings(long run, std::string_view account, const kv::Date& asOn) {
    report::ReportSettings s;
    SetBillWiseHeading(s);
    s.Formulas[7] = "AccountName='" + std::string(account) + "'";
    s.Formulas[8] = "OnDate='" + asOn.Format("dd-MMM-yyyy") + "'";
    s.SelectionFormula = "{TmpBW.TmpBWId} = " + std::to_string(run);
    s.DataFiles[0] = Ctx().strWorkPath;
    return s;
}

void SetInterestFormula(report::ReportSettings& s, std::string_view typedRate) {
    // The rate goes in as typed, trimmed: 12 gives Int @ 12%. It is a label; FillPendingBills
    // works out the interest itself.
    s.Formulas[9] = "Interest = 'Int @ " + kv::Trim(typedRate) + "%'";
}

namespace {
// A limit's numeric value as the layout takes it: a leading blank when not negative.
std::string DaysText(const std::string& typed) {
    const double v = kv::Val(typed);
    // 30 becomes 30.00, loses its zeros up to the point and then the point, and returns as 30
    // after a blank. The point stops the loop, so the zero of 30 itself survives.
    std::string n = FormatDec(v, 2);
    while (!n.empty() && n.back() == '0') n.pop_back();
    if (!n.empty() && n.back() == '.') n.pop_back();
    return (v < 0 ? "" : " ") + n;
}
}  // namespace

// The Days formulas carry cleaned numbers, the headings the text as typed. Limits 30, 60 and 90
// give the headings below 30, 30 to 60, 60 to 90 and above 90.
void SetAgeingFormulas(report::ReportSettings& s, const std::string& age1, const std::string& age2,
                       const std::string& age3) {
    s.Formulas[9] = "Days1='" + DaysText(age1) + "'";
    s.Formulas[10] = "Days2='" + DaysText(age2) + "'";
    s.Formulas[11] = "Days3='" + DaysText(age3) + "'";
    s.Formulas[13] = "txtAmt1='below " + age1 + "'";
    s.Formulas[14] = "txtAmt2='" + age1 + " to " + age2 + "'";
    s.Formulas[15] = "txtAmt3='" + age2 + " to " + age3 + "'";
    s.Formulas[16] = "txtAmt4='above " + age3 + "'";
}

std::vector<Debtor> ListDebtors(const db::Connection& cnMst, const db::Connection& cnTrn,
                                const kv::Date& date) {
    const auto& ctx = Ctx();
    std::vector<Debtor> list;
    db::Recordset rs;
    rs.Open(cnMst, "SELECT ActId, ActName FROM ActMst WHERE ActGrpId = 4 AND NewId = ? ORDER BY ActId",
            {ctx.intNewId});
    for (; !rs.Eof(); rs.MoveNext()) {
        const std::int64_t actId = rs["ActId"].ToLong();
        const double balance = GetActBal(actId, date, "Cl", cnTrn, ctx.intNewId, ctx.intOldId);
        // Zero and negative balances are left out. The balance is kept as text with two decimals,
        // and FillReminderRows turns it back into a number.
        if (balance <= 0) continue;
        list.push_back({actId, rs["ActName"].ToString(), FormatDec(balance, 2)});
    }
    return list;
}

// Renew hands the new id to the function, which writes one RemLet row for each ticked debtor under
// it. run has to be one made by ReminderWorkRun, as the rows go into its table. The amounts are
// those listed before; balances are not read again.
long FillReminderRows(db::Connection& cnWork, report::WorkRun& run, const std::vector<Debtor>& ticked) {
    return run.Renew(cnWork, [&](long id) {
        for (const Debtor& d : ticked)
            cnWork.Execute("INSERT INTO RemLet (RemLetId, ActId, DrBal) VALUES (?, ?, ?)",
                           {id, static_cast<long long>(d.actId), kv::Val(d.drBal)});
    });
}

}  // namespace billwise

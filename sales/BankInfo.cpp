/*
 * Loads and saves the bank details kept in the master file for a company bank account: its own
 * code and address, the BOCI rows per country and the BankSet print choice. The loaders run one
 * query and take its first row, so their ORDER BY decides between duplicates. SaveBankInfo works
 * in the order the keys need: the account's own rows, then the country row found or added, then
 * the print choice that hangs on that row's key. It does so in one transaction, and the keys it
 * returns let a caller read the same rows back.
 */
#include "sales/BankInfo.h"

#include "platform/base/Text.h"
#include "platform/db/Connection.h"
#include "platform/db/Keys.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"

namespace sales {

namespace {

// The query must select the name first and the key second; the list keeps the order of the query.
NamedKeys Named(const db::Connection& cn, std::string_view sql, const db::Params& params) {
    NamedKeys out;
    db::Recordset rs;
    for (rs.Open(cn, sql, params); !rs.Eof(); rs.MoveNext())
        out.emplace_back(rs[0].ToString(), static_cast<long>(rs[1].ToLong()));
    return out;
}

// Reads columns by name, so it works on SELECT * whatever the column order. The recordset must
// stand on a row; FirstCountry checks that before calling.
CountryBank CountryOf(db::Recordset& rs) {
    CountryBank c;
    c.bociId = static_cast<long>(rs["BOCIId"].ToLong());
    c.country = rs["CountryName"].ToString();
    c.bankName = rs["BankName"].ToString();
    c.state = rs["StateName"].ToString();
    c.city = rs["CityName"].ToString();
    c.swiftCode = rs["SWIFTCode"].ToString();
    c.acNo = rs["ACNo"].ToString();
    c.ibanNo = rs["IBANNo"].ToString();
    c.acName = rs["ACName"].ToString();
    c.chipsAbaNo = rs["ChipsABANo"].ToString();
    c.fedwireAbaNo = rs["FedwireABANo"].ToString();
    c.chipsUidNo = rs["ChipsUIDNo"].ToString();
    c.actId = static_cast<long>(rs["ActId"].ToLong());
    return c;
}

std::optional<CountryBank> FirstCountry(const db::Connection& cn, std::string_view sql,
                                        const db::Params& params) {
    db::Recordset rs;
    rs.Open(cn, sql, params);
    if (rs.Eof()) return std::nullopt;
    return CountryOf(rs);
}

// Gives 0 when no row is found, so the same helper serves counts and key lookups, where
// SaveBankInfo takes 0 or less as "not there yet".
long FirstLong(const db::Connection& cn, std::string_view sql, const db::Params& params) {
    db::Recordset rs;
    rs.Open(cn, sql, params);
    return rs.Eof() ? 0 : static_cast<long>(rs[0].ToLong());
}

}  // namespace

NamedKeys BankCountries(const db::Connection& cnMst, long actId) {
    return Named(cnMst, "SELECT CountryName, BOCIId FROM BOCI WHERE ActId = ? ORDER BY BOCIId", {actId});
}

OwnBankDetails LoadOwnBank(const db::Connection& cnMst, long actId) {
    OwnBankDetails o;
    o.actId = actId;
    db::Recordset rs;
    rs.Open(
        cnMst,
        "SELECT ActMst.ActUsrCode1, ActDet.CSTNo, ActDet.MAdd1, ActDet.MAdd2, ActDet.MAdd3, ActDet.MCity, "
        "ActDet.MState, ActDet.MCountry FROM ActMst LEFT JOIN ActDet ON ActMst.ActId = ActDet.ActId "
        "WHERE ActMst.ActId = ?",
        {actId});
    // An unknown account returns with its key set and empty texts, not as an error. The LEFT JOIN
    // still finds an account that has no ActDet row.
    if (rs.Eof()) return o;
    o.accNo = rs[0].ToString();
    o.swiftCode = rs[1].ToString();
    o.add1 = rs[2].ToString();
    o.add2 = rs[3].ToString();
    o.add3 = rs[4].ToString();
    o.city = rs[5].ToString();
    o.state = rs[6].ToString();
    o.country = rs[7].ToString();
    return o;
}

std::optional<CountryBank> LoadCountryBank(const db::Connection& cnMst, long bociId) {
    return FirstCountry(cnMst, "SELECT * FROM BOCI WHERE BOCIId = ?", {bociId});
}

// The name is trimmed and compared without regard to case; among several banks with the same
// country the lowest BOCIId wins.
std::optional<CountryBank> FindCountryBank(const db::Connection& cnMst, const std::string& country) {
    return FirstCountry(cnMst, "SELECT * FROM BOCI WHERE upper(CountryName) = upper(?) ORDER BY BOCIId",
                        {kv::Trim(country)});
}

std::optional<int> BankPrintOf(const db::Connection& cnMst, long actId, long bociId) {
    db::Recordset rs;
    rs.Open(cnMst, "SELECT PrintSet FROM BankSet WHERE ActId = ? AND BOCIId = ? ORDER BY BankSetId",
            {actId, bociId});
    if (rs.Eof()) return std::nullopt;
    // PrintSet is written as text by SaveBankInfo, so it is parsed back here. No range check is
    // made: the number may lie outside BankPrint.
    return static_cast<int>(kv::Val(rs[0].ToString()));
}

BankChoice SaveBankInfo(db::Connection& cnMst, int newId, const OwnBankDetails& own, const CountryBank& c,
                        int printSet) {
    using kv::Trim;
    // The duplicate check below throws before Commit is reached, so nothing of the save stays.
    db::Transaction t(cnMst);

    // Without an ActMst row the whole own-bank part is skipped, but the country row and print
    // choice are still written under own.actId.
    if (FirstLong(cnMst, "SELECT count(*) FROM ActMst WHERE ActId = ?", {own.actId}) > 0) {
        const std::string code = Trim(own.accNo);
        // An empty code is not compared, so several accounts may have none. Otherwise the code
        // must be unique, ignoring case, among the accounts of newId; the account itself is left
        // out, or saving it unchanged would fail.
        if (!code.empty() && FirstLong(cnMst,
                                       "SELECT count(*) FROM ActMst WHERE upper(ActUsrCode1) = upper(?) AND "
                                       "NewId = ? AND ActId <> ?",
                                       {code, newId, own.actId}) > 0)
            throw BankCodeTaken();
        cnMst.Execute("UPDATE ActMst SET ActUsrCode1 = ? WHERE ActId = ?", {code, own.actId});
        // An account may have no ActDet row yet; without this insert the UPDATE below would match
        // nothing and lose the address.
        if (FirstLong(cnMst, "SELECT count(*) FROM ActDet WHERE ActId = ?", {own.actId}) == 0)
            cnMst.Execute("INSERT INTO ActDet (ActId) VALUES (?)", {own.actId});
        cnMst.Execute(
            "UPDATE ActDet SET CSTNo = ?, MAdd1 = ?, MAdd2 = ?, MAdd3 = ?, MCity = ?, MState = ?, MCountry = "
            "? "
            "WHERE ActId = ?",
            {Trim(own.swiftCode), Trim(own.add1), Trim(own.add2), Trim(own.add3), Trim(own.city),
             Trim(own.state), Trim(own.country), own.actId});
    }

    const std::string country = Trim(c.country);
    // Matched on the trimmed name, ignoring case: saving " france " finds the row "France", and
    // the UPDATE below then stores the name as typed now.
    long bociId = FirstLong(
        cnMst, "SELECT BOCIId FROM BOCI WHERE ActId = ? AND upper(CountryName) = upper(?) ORDER BY BOCIId",
        {own.actId, country});
    // A new row gets its keys only; the UPDATE that follows fills new and existing rows alike, so
    // the column list stands in one place.
    if (bociId <= 0) {
        bociId = db::NextKey(cnMst, "BOCI", "BOCIId");
        cnMst.Execute("INSERT INTO BOCI (BOCIId, ActId) VALUES (?, ?)", {bociId, own.actId});
    }
    cnMst.Execute(
        "UPDATE BOCI SET CountryName = ?, ActId = ?, BankName = ?, StateName = ?, CityName = ?, SWIFTCode = "
        "?, "
        "ACNo = ?, IBANNo = ?, ACName = ?, ChipsABANo = ?, FedwireABANo = ?, ChipsUIDNo = ? WHERE BOCIId = ?",
        {country, own.actId, Trim(c.bankName), Trim(c.state), Trim(c.city), Trim(c.swiftCode), Trim(c.acNo),
         Trim(c.ibanNo), Trim(c.acName), Trim(c.chipsAbaNo), Trim(c.fedwireAbaNo), Trim(c.chipsUidNo),
         bociId});

    // Must come after bociId is settled, since the print choice is kept per account and country
    // row.
    long setId =
        FirstLong(cnMst, "SELECT BankSetId FROM BankSet WHERE ActId = ? AND BOCIId = ? ORDER BY BankSetId",
                  {own.actId, bociId});
    if (setId <= 0) {
        setId = db::NextKey(cnMst, "BankSet", "BankSetId");
        cnMst.Execute("INSERT INTO BankSet (BankSetId, ActId, BOCIId) VALUES (?, ?, ?)",
                      {setId, own.actId, bociId});
    }
    cnMst.Execute("UPDATE BankSet SET PrintSet = ? WHERE BankSetId = ?", {std::to_string(printSet), setId});
    t.Commit();
    return {bociId, own.actId};
}

}  // namespace sales

#pragma once
// The bank an overseas buyer of a bill pays through: per bank account of the
// company and country its details (BOCI), what the bill print shows of them
// (BankSet), and the own bank's number and address in its account rows.
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace db {
class Connection;
}

namespace sales {

struct OwnBankDetails {
    long actId = 0;
    std::string accNo, swiftCode, add1, add2, add3, city, state, country;
};

struct CountryBank {
    long bociId = 0;
    std::string country, bankName, state, city, swiftCode, acNo, ibanNo, acName, chipsAbaNo, fedwireAbaNo,
        chipsUidNo;
    long actId = 0;  // the bank account the row belongs to
};

// What the bill print shows: 1 both, 2 the country only, 3 the bank only.
enum class BankPrint { Both = 1, CountryOnly = 2, BankOnly = 3 };

using NamedKeys = std::vector<std::pair<std::string, long>>;

// The countries kept for a bank account, in stored order.
NamedKeys BankCountries(const db::Connection& cnMst, long actId);
OwnBankDetails LoadOwnBank(const db::Connection& cnMst, long actId);
std::optional<CountryBank> LoadCountryBank(const db::Connection& cnMst, long bociId);
// A country by name over every bank (the first row found).
std::optional<CountryBank> FindCountryBank(const db::Connection& cnMst, const std::string& country);
// The BankSet choice of a bank's country row, when it has one.
std::optional<int> BankPrintOf(const db::Connection& cnMst, long actId, long bociId);

// The own account number is another account's code already.
class BankCodeTaken : public std::runtime_error {
public:
    BankCodeTaken() : std::runtime_error("This code already exists.") {}
};

struct BankChoice {
    long bociId = 0;
    long bankActId = 0;
};

// Writes the own bank's details, the country row (found by name for that
// bank, else added) and its print choice in one transaction on the master
// file; texts are trimmed. Throws BankCodeTaken or db::Error, writing nothing.
BankChoice SaveBankInfo(db::Connection& cnMst, int newId, const OwnBankDetails& own,
                        const CountryBank& country, int printSet);

}  // namespace sales

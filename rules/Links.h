#pragma once
// What a base document still offers under a link definition.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Date.h"
#include "platform/db/Connection.h"

// The transaction files of a company's years, each opened at its first use and
// kept while the object lives, so that one listing opens each file once. Year
// files are named by OldMst.DbName: a bare file name of the program folder.
class LinkYears {
public:
    // cnSys the installation database; cnOpenYear is used for the year file it
    // already has open.
    LinkYears(const db::Connection& cnSys, const db::Connection& cnOpenYear);

    struct Year {
        int oldId = 0;
        db::Connection cn;
        std::string failure;  // why the file could not be opened; empty when it is open
    };
    // The company's years in the order OldMst gives them.
    const std::vector<Year>& Of(int newId);
    // One year of the company; nullptr when OldMst has no such year.
    const Year* YearOf(int newId, int oldId);

private:
    db::Connection cnSys_, cnOpenYear_;
    std::map<int, std::vector<Year>> years_;
};

// What one LnkNew1 row offers of a product: the sum of its lines; 0 without any.
double OfferedQty(const db::Connection& cn, std::int64_t lnkNew1Id, std::int64_t prdId);

// What documents of one year file drew of a product from a base document
// through a link: the LnkTrn3 lines under LnkTrn2 rows of that definition,
// class (trimmed, in capitals) and base key, whose drawing document (LnkTrn1)
// is dated from..to, both inclusive; a bound not given is open.
double DrawnQty(const db::Connection& cn, std::int64_t agQDefId, std::int64_t trnId, std::string_view docType,
                std::int64_t prdId, std::optional<kv::Date> from, std::optional<kv::Date> to);
// The same for every product at once: product -> quantity drawn.
std::map<std::int64_t, double> DrawnByProduct(const db::Connection& cn, std::int64_t agQDefId,
                                              std::int64_t trnId, std::string_view docType,
                                              std::optional<kv::Date> from, std::optional<kv::Date> to);

// The quantity of product prdId still pending on the base document that the
// other arguments name (the values of its LnkNew1 row, its class and key
// among them): what it offered in its
// own year less what every later document dated on or after it drew, in the
// base's own year and every year it was carried into, as PendingQty gives it;
// negative when more was drawn than offered. A year file
// that cannot be opened or read throws db::Error.
double GetLinkQty(std::int64_t agQDefId, int newId, int oldId, std::string_view docType, std::int64_t trnId,
                  int docId, std::string_view docPref, std::int64_t docNo, kv::Date docDate,
                  std::int64_t actId, std::int64_t prdId, LinkYears& years);
// GetLinkQty of every product the base document offered or that was drawn
// from it, in one walk of its rows: product -> pending quantity, each as
// GetLinkQty gives it.
std::map<std::int64_t, double> GetLinkQtys(std::int64_t agQDefId, int newId, int oldId,
                                           std::string_view docType, std::int64_t trnId, int docId,
                                           std::string_view docPref, std::int64_t docNo, kv::Date docDate,
                                           std::int64_t actId, LinkYears& years);
// Offered less drawn: GetLinkQty's last step, for a reader that sums the two
// itself. Rounded only to the finest quantity precision, to drop the floating
// residue of the sums: any real difference, however small, stays pending.
double PendingQty(double offered, double drawn);

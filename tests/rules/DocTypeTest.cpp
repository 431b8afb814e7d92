/*
 * Checks how document kinds map to class codes and keeps two separate sets of codes from being
 * mixed. The compile-time checks hold the two code types apart, the plain tests run GetDocType
 * over chosen kinds and then over the whole 16-bit range, and the last test reads the delivered
 * definitions database to see that its codes are known.
 */
#include "rules/DocType.h"

#include <gtest/gtest.h>

#include <set>
#include <type_traits>

#include "platform/db/Recordset.h"
#include "tests/rules/InCompany.h"

// Gives the database test a suite of its own on the InCompany fixture, which supplies the cnDatSet
// connection. The tests that need no files stay on plain TEST and skip that set-up.
class DocIdDefRows : public InCompany {};

// The two code types must not convert into each other, so passing one where the other is expected
// fails to compile.
static_assert(!std::is_convertible_v<DocClass, DocIdDefType> &&
              !std::is_convertible_v<DocIdDefType, DocClass>);
// Only implicit conversion is ruled out. A string can't slip in as a code unnoticed, though an
// explicit construction is not covered by this check.
static_assert(!std::is_convertible_v<std::string, DocClass> &&
              !std::is_convertible_v<std::string, DocIdDefType>);

TEST(DocType, KindsMapToTheirClass) {
    // The rows with a code name each class at least once, and several kinds may share one, as 173
    // and 128 share GDN. The rows without a code include neighbours of mapped kinds, such as 13
    // and 14 after 12, and the largest 16-bit value, so a range that is too wide would show.
    const std::pair<int, const char*> cases[] = {{170, "PURC"},
                                                 {1, "PURC"},
                                                 {165, "SALE"},
                                                 {228, "SALE"},
                                                 {125, "GRN"},
                                                 {172, "GRN"},
                                                 {128, "GDN"},
                                                 {130, "GDN"},
                                                 {173, "GDN"},
                                                 {209, "ISSUE"},
                                                 {82, "SHST"},
                                                 {83, "EXST"},
                                                 {15, "RCPT"},
                                                 {16, "PMNT"},
                                                 {62, "CSDP"},
                                                 {63, "CSWT"},
                                                 {67, "RCPT"},
                                                 {68, "PMNT"},
                                                 {69, "JV"},
                                                 {70, "DRNT"},
                                                 {71, "CRNT"},
                                                 {11, "SLRT"},
                                                 {12, "PRRT"},
                                                 {72, "GDM"},
                                                 {75, "BILL"},
                                                 {77, "QTN"},
                                                 {85, "OPST"},
                                                 {179, "IPRD"},
                                                 {181, "IPRD"},
                                                 {180, "RPRD"},
                                                 {182, "RPRD"},
                                                 // Kinds without a class.
                                                 {0, ""},
                                                 {-1, ""},
                                                 {13, ""},
                                                 {14, ""},
                                                 {17, ""},
                                                 {30, ""},
                                                 {48, ""},
                                                 {49, ""},
                                                 {74, ""},
                                                 {152, ""},
                                                 {161, ""},
                                                 {176, ""},
                                                 {199, ""},
                                                 {219, ""},
                                                 {221, ""},
                                                 {226, ""},
                                                 {259, ""},
                                                 {500, ""},
                                                 {32767, ""}};
    for (auto [kind, code] : cases)
        EXPECT_EQ(GetDocType(static_cast<std::int16_t>(kind)).code(), code) << "kind " << kind;
}

TEST(DocType, ClassesAreTwentyTwo) {
    std::set<std::string> codes;
    // The counter is an int because a 16-bit one could not pass 32767 to end the loop. The cast
    // then hands over every possible kind once.
    for (int kind = -32768; kind <= 32767; ++kind) {
        const auto c = GetDocType(static_cast<std::int16_t>(kind));
        if (!c.empty()) codes.insert(c.code());
    }
    // The set drops repeats, so this counts distinct codes. A new class needs a new number here
    // and a row in the table above, while a new kind of an existing class leaves the count alone.
    EXPECT_EQ(codes.size(), 22u);
}

TEST_F(DocIdDefRows, DeliveredKindsCarryOnlyDocIdDefCodes) {
    db::Recordset rs;
    rs.Open(cnDatSet, "SELECT DocId, DocType FROM DocIdDef");
    // Stops the test when the table is empty, since the loop below would otherwise pass without
    // checking a row.
    ASSERT_FALSE(rs.Eof());
    for (; !rs.Eof(); rs.MoveNext()) {
        const auto code = rs["DocType"].ToString();
        // An empty code is allowed, because a kind may be delivered without one.
        EXPECT_TRUE(code.empty() || IsKnownDocIdDefType(code)) << rs["DocId"].ToLong() << " " << code;
    }
    // The check trims blanks and ignores case, so a loosely typed value is still recognised.
    EXPECT_TRUE(IsKnownDocIdDefType(" dlch "));
    EXPECT_FALSE(IsKnownDocIdDefType("GDN"));  // a DocClass code, not one of DocIdDef's
}

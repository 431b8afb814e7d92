/*
 * Checks that the row structs and the generic Insert, Load, LoadOf, Update, Delete and DeleteOf
 * agree with the tables they stand for. One typed test sends each listed struct through the
 * transaction database and back. The others build a bill, its stock entry, its voucher and the
 * cross-references between them, then edit and delete parts of it and try rows without a key.
 * Headers are loaded by their own key, while lines are loaded by the key of their header.
 */
#include <gtest/gtest.h>

#include "platform/base/Text.h"
#include "platform/db/Recordset.h"
#include "rules/rows/CrossRefRows.h"
#include "rules/rows/DocumentRows.h"
#include "rules/rows/DocumentSideRows.h"
#include "rules/rows/RegisterRows.h"
#include "rules/rows/StockRows.h"
#include "rules/rows/VoucherRows.h"
#include "tests/rules/InCompany.h"
#include "tests/support/EveryColumn.h"

using kv::Date;

namespace {

// The fixture is a template only because typed tests ask for one; the row type reaches the test as
// TypeParam. A struct added to SharedRows is covered without further code.
template <class Row>
class EveryColumn : public InCompany {};

using SharedRows =
    ::testing::Types<rows::SP, rows::SPDet, rows::SF1, rows::SF2, rows::PSF1, rows::PSF2, rows::MdlsDefM,
                     rows::System, rows::File1, rows::File2, rows::File3, rows::File4, rows::SP1,
                     rows::CommEnt, rows::PrdEnt, rows::PrdEntDet, rows::RGAgnst, rows::RGAgnstD>;
TYPED_TEST_SUITE(EveryColumn, SharedRows);

}  // namespace

// The struct holds every column of its table.
TYPED_TEST(EveryColumn, GoesOutAndComesBackUnchanged) {
    // The test class derives from a base that depends on the type, so cnTrn is found only through
    // this.
    testing_support::ExpectEveryColumnComesBack<TypeParam>(this->cnTrn);
}

namespace {

class Rows : public InCompany {};

}  // namespace

// A sales bill of three lines with its stock entry and its voucher of two
// lines, tied together by the cross-references, as a save writes them.
TEST_F(Rows, ADocumentItsStockAndItsVoucherReadBackAsWritten) {
    const Date day = Date::FromYmd(2024, 5, 2);
    rows::SP sp;
    sp.SPId = 11;
    sp.DocPref = "A";
    sp.DocNo = 7;
    sp.NewID = 1;
    sp.OldId = 1;
    sp.DocId = 165;
    sp.DocDate = day;
    sp.Grp1Id = 4;
    sp.Act1Id = 40;
    sp.Grp2Id = 6;
    sp.Act2Id = 2;
    sp.STaxRate = 12.5;
    sp.STaxVal = 162.5;
    sp.RoundUp = -0.5;
    sp.IssTime = "10:30";
    sp.UpStk = "1";
    sp.SttsId = "1";
    sp.Ext1 = " ";
    sp.SpExt = "";

    std::vector<rows::SPDet> lines;
    std::vector<rows::SF2> stock;
    // Line n gets key 20 + n and the quantity n * 1.5, so the three lines differ in product,
    // quantity and tax and a mix-up shows in the comparison.
    for (int n = 1; n <= 3; ++n) {
        rows::SPDet d;
        d.SPDetId = 20 + n;
        d.SPId = 11;
        d.SrNo = n;
        d.PrdId = 100 + n;
        d.Qty = n * 1.5;
        d.UnitId = 1;
        d.Rate = 200;
        d.STax1Rate = 12.5;
        // This is 12.5 percent of the line's value: for n = 2 the quantity is 3, the value 600 and
        // the tax 75.
        d.STax1Val = n * 37.5;
        d.PrdExt5 = "01";
        d.DRemark = "line " + std::to_string(n);
        d.Disc3Val = 1;
        d.PGdnId = 2;
        lines.push_back(d);
        rows::SF2 s;
        s.SF2Id = 30 + n;
        s.SF1Id = 12;
        s.SrNo = n;
        // The stock line takes product and quantity from its bill line, so the two sets describe
        // the same goods.
        s.PrdId = d.PrdId;
        s.Qty = d.Qty;
        s.UnitId = 1;
        s.Rate = 200;
        stock.push_back(s);
    }
    rows::SF1 sf1;
    sf1.SF1Id = 12;
    sf1.DocPrefix = "A";
    sf1.DocNo = 7;
    sf1.NewID = 1;
    sf1.OldId = 1;
    sf1.SttsId = "1";
    sf1.DocId = 165;
    sf1.DocDate = day;
    sf1.PartyId = 40;

    rows::File1 voucher;
    voucher.File1Id = 13;
    // The kind of document is text in this row, while SP and SF1 hold it as a number.
    voucher.DocId = "165";
    voucher.DocPref = "A";
    voucher.DocNo = 7;
    voucher.NewId = 1;
    voucher.OldId = 1;
    voucher.SttsId = "1";
    voucher.DocDate = day;
    voucher.DocTime = "00:00";
    voucher.GrpId = 4;
    voucher.ActId = 40;
    voucher.ActEffect = "1";
    // The voucher's amount is the sum of its two contra lines, 1200 and 262.5.
    voucher.DocAmt = 1462.5;
    voucher.ChqDate = day;
    std::vector<rows::File2> contra(2);
    contra[0].File2Id = 14;
    contra[0].File1Id = 13;
    contra[0].GrpId = 6;
    contra[0].ActId = 2;
    contra[0].ActEffect = "2";
    contra[0].Amt = 1200;
    contra[0].ChqDate = day;
    // The copy keeps the header key, effect and cheque date; key, account, amount and cheque
    // number are then set apart.
    contra[1] = contra[0];
    contra[1].File2Id = 15;
    contra[1].GrpId = 24;
    contra[1].ActId = 44;
    contra[1].Amt = 262.5;
    contra[1].ChqNo = "7";

    // Both references hang on bill 11, and that is the key they are loaded by below. The first
    // points to voucher 13 and the second to stock entry 12.
    std::vector<rows::MdlsDefM> refs(2);
    for (int n = 0; n < 2; ++n) {
        refs[n].MdlDefMId = 16 + n;
        refs[n].MdlId = 19;
        refs[n].MdlEntType = "1";
        refs[n].MdlFrDate = refs[n].MdlToDate = day;
        refs[n].MdlFrTrnId = refs[n].MdlToTrnId = 11;
        refs[n].EngnId = n == 0 ? 1 : 2;
        refs[n].EngnDat = "FY042003.MDB";
        refs[n].EngnEntType = "1";
        refs[n].EngnFrTrnId = refs[n].EngnToTrnId = n == 0 ? 13 : 12;
    }

    // Lines go in out of order; they come back in line order.
    rows::Insert(cnTrn, sp);
    for (int n : {2, 0, 1}) rows::Insert(cnTrn, lines[n]);
    rows::Insert(cnTrn, sf1);
    for (int n : {1, 2, 0}) rows::Insert(cnTrn, stock[n]);
    rows::Insert(cnTrn, voucher);
    for (const auto& c : contra) rows::Insert(cnTrn, c);
    for (const auto& r : refs) rows::Insert(cnTrn, r);

    EXPECT_EQ(rows::Load<rows::SP>(cnTrn, 11), sp);
    // The key passed to LoadOf is the bill's, 11, not that of a line. The comparison covers the
    // order as well as the contents.
    EXPECT_EQ(rows::LoadOf<rows::SPDet>(cnTrn, 11), lines);
    EXPECT_EQ(rows::Load<rows::SF1>(cnTrn, 12), sf1);
    EXPECT_EQ(rows::LoadOf<rows::SF2>(cnTrn, 12), stock);
    EXPECT_EQ(rows::Load<rows::File1>(cnTrn, 13), voucher);
    EXPECT_EQ(rows::LoadOf<rows::File2>(cnTrn, 13), contra);
    EXPECT_EQ(rows::LoadOf<rows::MdlsDefM>(cnTrn, 11), refs);
    EXPECT_FALSE(rows::Load<rows::SP>(cnTrn, 11)->PODate.has_value()) << "a date not written stays empty";

    // An edit rewrites a line; a new save replaces the lines of its header only.
    lines[1].Qty = 9;
    rows::Update(cnTrn, lines[1]);
    EXPECT_EQ(rows::Load<rows::SPDet>(cnTrn, 22), lines[1]);
    // Bill and stock entry have different header keys and tables, so clearing the stock lines must
    // leave the three bill lines in place.
    rows::DeleteOf<rows::SF2>(cnTrn, 12);
    EXPECT_TRUE(rows::LoadOf<rows::SF2>(cnTrn, 12).empty());
    EXPECT_EQ(rows::LoadOf<rows::SPDet>(cnTrn, 11).size(), 3u);

    // An update that finds no row must raise RowGone; passing quietly would lose the edit without
    // the caller knowing.
    rows::Delete<rows::SPDet>(cnTrn, 22);
    try {
        rows::Update(cnTrn, lines[1]);
        FAIL() << "a line that is gone was updated";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.kind(), db::ErrorKind::RowGone);
    }
}

// Zero and negative keys are both refused, and the message names the table and the key column. A
// row left at its defaults is refused in the same way.
TEST_F(Rows, ARowWithoutItsKeyIsRefused) {
    rows::SPDet line;
    line.SPId = 11;
    line.SrNo = 1;
    line.Qty = 2;
    for (long key : {0L, -3L}) {
        line.SPDetId = key;
        try {
            rows::Insert(cnTrn, line);
            FAIL() << "a line without a key was written";
        } catch (const db::Error& e) {
            EXPECT_EQ(e.description(), "A row of SPDet needs its key SPDetId before it is written.");
        }
    }
    EXPECT_THROW(rows::Insert(cnTrn, rows::File1{}), db::Error);
    db::Recordset rs;
    // The two counts are added in one query, so a single zero shows that none of the refused rows
    // reached either table.
    rs.Open(cnTrn, "SELECT (SELECT COUNT(*) FROM SPDet) + (SELECT COUNT(*) FROM File1)");
    EXPECT_EQ(rs[0].ToLong(), 0);
}

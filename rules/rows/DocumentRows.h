/*
 * Plain records for a document header and its lines, joined by SPId: one SP row and the SPDet rows
 * that carry its key. The structs hold data and an equality test and do no arithmetic, so rates
 * and the values belonging to them are stored side by side and nothing here keeps a pair in step.
 * Numbers start at 0, texts empty and dates without a value, so a newly made row is fully defined
 * before its fields are filled.
 */
#pragma once
// Rows of the document tables: the header of every bill and stock document
// (class 1) and its lines, in the year transaction file. Read and written
// through Rows.h.
#include <optional>
#include <string>

#include "platform/base/Date.h"
#include "rules/rows/Rows.h"

namespace rows {

// SP.TaxOption: the footer tax a bill or invoice was saved under.
inline constexpr int kTaxOptionVat = 1, kTaxOptionCst = 2;

// Document header.
struct SP {
    // The document key, repeated in SPDet.SPId and in side rows such as SPPrdDet and SP1; Ex1
    // holds it under the name ExTrnId.
    long SPId = 0;
    std::string DocPref;
    long DocNo = 0;
    int NewID = 0, OldId = 0, LocId = 0, SManId = 0, GdnId = 0;
    std::string IdMark1, IdMark2;
    int DocId = 0;
    std::optional<kv::Date> DocDate;
    long Grp1Id = 0, Act1Id = 0, Grp2Id = 0, Act2Id = 0, CNTId = 0, CustId = 0;
    long NatRmvId = 0;
    int CatId = 0;
    std::string DueDays, DCNo;
    std::optional<kv::Date> DCDate;
    std::string PONo;
    std::optional<kv::Date> PODate;
    std::string DispThrough, DispDocNo;
    std::optional<kv::Date> DispDocDate;
    std::string Destination, TermsDelevary, BillNo;
    std::optional<kv::Date> BillDate;
    // A number here, while SPOrd keeps its STaxType as text, so the two can't be copied across
    // without a conversion.
    long STaxType = 0;
    double DiscRate = 0, DiscVal = 0, STaxRate = 0, STaxVal = 0, SurRate = 0, SurVal = 0;
    double TOTRate = 0, TOTVal = 0, AddOthRate = 0, AddOthVal = 0, LessOthRate = 0, LessOthVal = 0;
    double PackChrgRate = 0, PackChrgVal = 0, ExcRate = 0, ExcVal = 0, ETRate = 0, ETVal = 0;
    double TransIns = 0, RoundUp = 0, AmtRct = 0;
    std::optional<kv::Date> IssDate;
    std::string IssTime;
    std::optional<kv::Date> RemvDate;
    std::string RemvTime, DocRmk;
    long File1Id = 0;
    std::string VehNo, LRNo;
    std::optional<kv::Date> LRDate;
    std::string FreightType;
    double FreightVal = 0;
    std::string TPTName, UpStk, SttsId;
    long DCGRN = 0;
    int LinkId = 0, UserId = 0, CostId = 0;
    std::string Ext1;
    long Ext2 = 0;
    std::string Ext3;
    double OctrRate = 0, OctrVal = 0, AORate2 = 0, AOVal2 = 0, LORate2 = 0, LOVal2 = 0;
    std::string SpExt;
    double TaxSurRate = 0, TaxSurVal = 0;
    int TaxOption = 0;  // kTaxOptionVat, kTaxOptionCst; 0 not kept

    // Compares member by member, keys included, and doubles exactly: 0.1 + 0.2 does not equal 0.3.
    // A member added above joins the comparison by itself.
    friend bool operator==(const SP&, const SP&) = default;
};

// Document line; LoadOf gives the lines of an SPId in line order.
struct SPDet {
    long SPDetId = 0, SPId = 0;
    int SrNo = 0;
    long PrdId = 0;
    double Qty = 0;
    long UnitId = 0;
    double Rate = 0, MRPRate = 0;
    std::string RetlCode;
    double Disc1Rate = 0, Disc1Val = 0, Disc2Rate = 0, Disc2Val = 0, ExRate = 0, ExPUnit = 0;
    std::string RgEntNo, RgPgNo, PrdExt3, PrdExt4, PrdExt5;
    double Qty1 = 0, Qty2 = 0, Qty3 = 0, Qty4 = 0;
    long PackId = 0, ArtNo = 0;
    double STax1Rate = 0, STax1Val = 0, EDRate = 0, EDVal = 0;
    std::string DRemark, SPDetExt;
    double Qty5 = 0;
    int Unit2Id = 0;
    double PackChrgRate = 0, PackChrgVal = 0, Add1Rate = 0, Add1Val = 0, ECessRate = 0, ECessVal = 0;
    // LnkSPDetId is a double although SPDetId is a long; whole numbers stay exact in it up to
    // 2^53.
    double HECessRate = 0, HECessVal = 0, Qty6 = 0, LnkSPDetId = 0;
    long PrdId2 = 0;
    double QtyPrd2 = 0, RatePrd2 = 0, PackCharge = 0, ExumRate = 0, Disc3Rate = 0, Disc3Val = 0;
    double InsRate = 0, InsVal = 0, ExVal = 0, EduRate = 0, EduVal = 0, SalRate = 0;
    double SalesRate = 0, SubRate = 0;
    int PGdnId = 0;

    friend bool operator==(const SPDet&, const SPDet&) = default;
};

}  // namespace rows

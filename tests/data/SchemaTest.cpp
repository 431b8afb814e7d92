// The delivered tables as the rest of the system reads and writes them.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "data/DeliveredFiles.h"
#include "platform/base/Text.h"
#include "platform/db/Connection.h"
#include "platform/db/Files.h"
#include "platform/db/PgDialect.h"
#include "platform/db/Recordset.h"
#include "platform/db/Schema.h"
#include "tests/support/TempFolder.h"

namespace {

// One table and the columns it must have. The check asks only that each name is present: order
// does not matter, further columns are allowed, and case is ignored, so NewID and NewId are the
// same name.
struct TableColumns {
    // The name of a file in the test folder, spelled as it is delivered, because it is opened by
    // this name and also serves as the key under which its connection is kept.
    const char* file;
    const char* table;
    const char* columns;  // blank separated
};

// Long column lists are split into adjacent literals, which the compiler joins without a
// separator. Each piece but the last must therefore end in a blank: "MAdd2 " and "MAdd3 " stay two
// names, while without the blank they would become MAdd2MAdd3 and the test would look for a column
// that does not exist. Rows may stand in any order, as the DataWork.mdb entry among the year
// tables shows.
const TableColumns kTables[] = {
    // Master file.
    {"ZQDATM1.MDB", "ActMst",
     "ActId ActName ActGrpId NewID OldId ActType ActUsrCode1 ActUsrCode2 Mstts ActReserve"},
    {"ZQDATM1.MDB", "ActDet",
     "MCityId MStateId MCountryId MPhoneO1 MPhoneO2 MPhoneO3 MPhoneO4 MFax ActId MName MSirName MAdd1 MAdd2 "
     "MAdd3 "
     "MCity MPin MState MCountry MPhoneR MPhoneO MWLL MMobile MEmail MURL CSTNo BSTNo ExRegNo ECCNo ExRng "
     "ExCom ExDiv "
     "MType"},
    {"ZQDATM1.MDB", "ActLimit", "ActLimitId NewId ActLimitDr ActLimitDays ActLimitExt1 ActLimitExt2 ActId"},
    {"ZQDATM1.MDB", "ActExt", "ActExtId ActId CapShare Message ActExtExt1 ActExtExt2 ActExtExt3 ActExtExt4"},
    {"ZQDATM1.MDB", "ActGrpMst", "ActGrpId ActGrpName ActGrpType ActGrpCode OldId NewID ActGrpExt"},
    {"ZQDATM1.MDB", "PrdMst",
     "PrdId NewID PrdName PrdSpec Prdtype PrdCode PrdGrpId PrdUnit1Id PrdTerifCls PrdMinLevel PrdMaxLevel "
     "PrdReOrd "
     "PrdIdMark PrdNoCtrl PrdChaptHead PrdExt1 PrdExt2 PrdId1 PrdId2 PrdId3 PrdId4 PrdId5 Unit2Id UnitConv "
     "UserId"},
    {"ZQDATM1.MDB", "PrdMst1", "PrdId1 NewID PrdName1"},
    {"ZQDATM1.MDB", "PrdMst2", "PrdId2 NewID PrdName2"},
    {"ZQDATM1.MDB", "PrdMst3", "PrdId3 NewID PrdName3"},
    {"ZQDATM1.MDB", "PrdMst4", "PrdId4 NewID PrdName4"},
    {"ZQDATM1.MDB", "PrdMst5", "PrdId5 NewID PrdName5"},
    {"ZQDATM1.MDB", "PrdCaption", "PrdCapId NewID OldId Cap1 Cap2 Cap3 Cap4 Cap5"},
    {"ZQDATM1.MDB", "PrdGrpMn", "PrdGrpMnId NewID PrdGrpMnName PrdGrpMnCode PrdGrpMnRmk"},
    {"ZQDATM1.MDB", "PrdGrpMst", "PrdGrpId NewID PrdGrpMnId PrdGrpName PrdGrpCode PrdGrpRmk"},
    {"ZQDATM1.MDB", "PrdFld", "PrdFldId NewID PrdFldName PrdFldValId"},
    {"ZQDATM1.MDB", "PrdFldValMst", "PrdFldValId PrdFldId PrdFldVal"},
    {"ZQDATM1.MDB", "PrdDetFld", "PrdDetFldId PrdId PrdFldId PrdFldVal"},
    {"ZQDATM1.MDB", "PrdSource", "PrdSourceId PrdSourceDt PrdId ActId SupplCode"},
    {"ZQDATM1.MDB", "PrdTax", "PrdTaxId NewID LocId PrdId PrdTaxDate TaxId PrdTaxRate PrdTaxVal PrdTaxExt"},
    {"ZQDATM1.MDB", "PrtyWRate",
     "PrtyWRateId NewID PrdId RateType RateDate ActId PurRate SalRate MRP AbatmentRate WSMethod WSRate WSQty "
     "MarkRate DiscRate TaxType TaxRate DefType"},
    {"ZQDATM1.MDB", "UnitMst",
     "UnitId UnitName UnitsName UnitSName Unit2Id UnitConv MOut WID EDT MDT LocIdD LocIdS LocId UnitIdOL"},
    {"ZQDATM1.MDB", "PackMst", "TypeId PackType"},
    {"ZQDATM1.MDB", "CountryMst", "CountryId CountryCode CountryName"},
    {"ZQDATM1.MDB", "StateMst", "StateId StateCode StateName CountryId"},
    {"ZQDATM1.MDB", "CityMst", "CityId CityCode CityName StateId"},
    {"ZQDATM1.MDB", "LocMst",
     "LocId NewID LocCode LocName LocAdd1 LocAdd2 LocAdd3 LocPin LocPhone1 LocPhone2 LocFax LocEmail "
     "LocHead1 "
     "LocHead2 LocCityId LocStateId LocCountryId LocRmk"},
    {"ZQDATM1.MDB", "StoreMst", "StoreId NewID StoreCode StoreName StoreRmk LocId"},
    {"ZQDATM1.MDB", "GdnMst", "GdnId NewID GdnCode GdnName GdnRmk LocId"},
    {"ZQDATM1.MDB", "CngeeCat", "CatId Category"},
    {"ZQDATM1.MDB", "NatRmvMst", "NatRmvId NatOfRmv"},
    {"ZQDATM1.MDB", "CostMst", "CostId NewID CostCode CostName CostRmk LocId CostExt UserId"},
    {"ZQDATM1.MDB", "TermMst", "TermId TermName"},
    {"ZQDATM1.MDB", "BOM1",
     "BOM1Id DocPref DocNo NewID OPPrdId OpQty OPUnitId Remark DocDate OPQty1 OPUnit2Id BOM1Ext2 OPQty2 "
     "OPQty3 OPQty4 "
     "OPQty5 BOM1Ext1 BOM1Ext3 LocId"},
    {"ZQDATM1.MDB", "BOM2",
     "BOM2Id BOM1Id SrNo IPPrdId IPQty IPUnitId Rate IPQty1 IPQty2 IPQty3 IPQty4 IPQty5 BOM2Ext1 BOM2Ext2 "
     "Unit2Id"},
    {"ZQDATM1.MDB", "BOM3",
     "BOM3Id BOM1Id SrNo BPPrdId BPQty BPUnitId Rate BPQty1 BPQty2 BPQty3 BPQty4 BPQty5 BOM3Ext1 BOM3Ext2 "
     "BPUnit2Id"},
    {"ZQDATM1.MDB", "DeptMst", "DeptId NewId LocId DeptCode DeptName DeptExt1 DeptExt2"},
    {"ZQDATM1.MDB", "SpFldMst", "SPFldId SpFldNewId SPFldDocType SpFldDocId SPFldName SpFldValid"},
    {"ZQDATM1.MDB", "File1FldMst",
     "File1FldId File1FldNewId File1FldDocType File1FldDocId File1FldName File1FldValid"},
    {"ZQDATM1.MDB", "MsgMst", "NewId"},
    {"ZQDATM1.MDB", "DocValid", "NewId DocType DocId DocValid DocNote"},
    // Year transaction file.
    {"ZQDATF.MDB", "SP",
     "SPId DocPref DocNo NewID OldId LocId SManId GdnId IdMark1 IdMark2 DocId DocDate Grp1Id Act1Id Grp2Id "
     "Act2Id "
     "CNTId CustId NatRmvId CatId DueDays DCNo DCDate PONo PODate DispThrough DispDocNo DispDocDate "
     "Destination "
     "TermsDelevary BillNo BillDate STaxType DiscRate DiscVal STaxRate STaxVal SurRate SurVal TOTRate TOTVal "
     "AddOthRate AddOthVal LessOthRate LessOthVal PackChrgRate PackChrgVal ExcRate ExcVal ETRate ETVal "
     "TransIns "
     "RoundUp AmtRct IssDate IssTime RemvDate RemvTime DocRmk File1Id VehNo LRNo LRDate FreightType "
     "FreightVal "
     "TPTName UpStk SttsId DCGRN LinkId UserId CostId Ext1 Ext2 Ext3 OctrRate OctrVal AORate2 AOVal2 LORate2 "
     "LOVal2 SpExt TaxSurRate TaxSurVal TaxOption"},
    {"ZQDATF.MDB", "SPDet",
     "SPDetId SPId SrNo PrdId Qty UnitId Rate MRPRate RetlCode Disc1Rate Disc1Val Disc2Rate Disc2Val ExRate "
     "ExPUnit "
     "RgEntNo RgPgNo PrdExt3 PrdExt4 PrdExt5 Qty1 Qty2 Qty3 Qty4 PackId ArtNo STax1Rate STax1Val EDRate "
     "EDVal "
     "DRemark SPDetExt Qty5 Unit2Id PackChrgRate PackChrgVal Add1Rate Add1Val ECessRate ECessVal HECessRate "
     "HECessVal Qty6 LnkSPDetId PrdId2 QtyPrd2 RatePrd2 PackCharge Disc3Rate Disc3Val InsRate InsVal ExVal "
     "EduRate EduVal SalRate "
     "SalesRate SubRate PGdnId"},
    {"ZQDATF.MDB", "SP1", "SP1Id SPId F1Rate F1Val F2Rate F2Val F3Rate F3Val F4Rate F4Val"},
    {"ZQDATF.MDB", "SF1",
     "SF1Id DocPrefix DocNo NewID OldId LocId SManId GdnId SttsId DocId DocDate PartyId LinkId UserId CostId "
     "SF1Ext"},
    {"ZQDATF.MDB", "SF2", "SF2Id SF1Id SrNo PrdId Qty UnitId Rate SF2Ext BatchSize BasQty BasRate PGdnId"},
    {"ZQDATF.MDB", "PSF1",
     "PSF1Id DocPrefix DocNo NewID OldId LocId SManId GdnId SttsId DocId DocDate PartyId LinkId UserId "
     "CostId PSF1Ext"},
    {"ZQDATF.MDB", "PSF2", "PSF2Id PSF1Id SrNo PrdId Qty UnitId Rate PSF2Ext BatchSize"},
    {"ZQDATF.MDB", "MdlsDefM",
     "MdlDefMId MdlId MdlEntType MdlFrDate MdlToDate MdlFrTrnId MdlToTrnId EngnId EngnDat EngnEntType "
     "EngnFrTrnId "
     "EngnToTrnId"},
    {"ZQDATF.MDB", "System", "SystemId ScrType ScrId ScrDocId DstType DstId DstDocId SysExt"},
    {"ZQDATF.MDB", "SpFldDet", "SpFldDetId SPId SPFldDocType SPFldId SpFldVal SpFldDocId"},
    {"ZQDATF.MDB", "SPOrd",
     "SPOrdId DocPref DocNo NewID OldId LocId SManId DocId DocDate GrpId ActId CNTId IdMark1 IdMark2 OrdType "
     "EffDate "
     "STaxType DiscRate DiscVal ETRate ETVal STaxRate STaxVal AddOthRate AddOthVal LessOthRate LessOthVal "
     "RoundUp "
     "LinkId DocAmt DocRmk SttsId UserId OrdIsOpen Ext1 ChptNo ExGoodsId ExcRate ExcVal PackChrgRate "
     "PackChrgVal "
     "TransIns OctrRate OctrVal AORate2 AOVal2 LORate2 LOVal2 Ext2 Ext3 Act1Id Grp1Id Act2Id Grp2Id PONo "
     "PODate CostId SF1Ext DRemark"},
    {"ZQDATF.MDB", "SPOrdDet",
     "SPOrdDetId SPOrdId SrNo PrdId Qty UnitId Rate Add1Rate Add1Val EDRate EDVal STax1Rate STax1Val "
     "Disc1Rate "
     "Disc1Val Disc2Rate Disc2Val ExRate ExPUnit RgEntNo RgPgNo PrdExt3 Qty1 PrdAmt DRemark PackChrgRate "
     "PackChrgVal "
     "HECessRate HECessVal"},
    {"ZQDATF.MDB", "SPOrdTerm", "SPOrdTermId SPOrdId TermId TermVal"},
    {"ZQDATF.MDB", "SPTerm", "SPTermId SPId TermId TermVal"},
    {"ZQDATF.MDB", "SPOA", "SPOAId SPOrdId DocId AmdPref AmdNo AmdDate"},
    {"ZQDATF.MDB", "SPOATerm", "SPOATermId SPOAId TermId TermVal"},
    {"ZQDATF.MDB", "File1FldDet", "File1FldDetId File1Id File1FldDocType File1FldId File1FldVal"},
    {"ZQDATF.MDB", "SPOAD",
     "SPOADId SPOAId SrNo PrdId Qty UnitId Rate Add1Rate Add1Val EDRate EDVal STax1Rate STax1Val Disc1Rate "
     "Disc1Val Disc2Rate Disc2Val ExRate ExPUnit RgEntNo RgPgNo PrdExt3 Qty1 PrdAmt DRemark PackChrgRate "
     "PackChrgVal HECessRate HECessVal"},
    {"ZQDATF.MDB", "SPOrdSch",
     "SpOrdSchId SchPref SchNo SPOrdId DocId SchDate SchFrDt SchToDt SchRmk SchExt"},
    {"ZQDATF.MDB", "SPOrdSchD",
     "SpOrdSchDId SPOrdSchId SrNo DetPrdId SchType PrdQty PrdRate PrdDRmk PrdDExt"},
    {"ZQDATF.MDB", "PrdSch",
     "PrdSchId SpOrdSchDId SpOrdSchId SchPrdId SchMonth SchFrDt SchToDt SchQty PrdSchRmk"},
    {"ZQDATF.MDB", "OpStk",
     "OpStkId NewID OldId LocId GdnId DocId SrNo ActId PrdId Qty UnitId Rate RefId Rmk PrdExt1 PrdExt2 "
     "PrdExt3 "
     "PrdExt4 PrdExt5 Qty4 UnitId1 UserId Qty1 Qty2 Qty3 Qty5 CostId BasQty BasRate MRPRate SalRate"},
    {"ZQDATF.MDB", "OpStkPrty",
     "OpStkPrtyId NewId OldId LocId GdnId DocId SrNo ActId PrdId Qty UnitId Rate RefId Rmk PrdExt1 PrdExt2 "
     "PrdExt3 "
     "PrdExt4 PrdExt5 UserId Qty4 UnitId1"},
    {"ZQDATF.MDB", "WTRate", "WTRId NewId WTDate PrdId BalQty WTRate"},
    {"ZQDATF.MDB", "PhysStk", "Qty DocId PrdId DocDate NewID OldID"},
    {"ZQDATF.MDB", "OpStkPdn", "Qty PrdId NewId OldId"},
    {"ZQDATF.MDB", "Target", "TrgtVal FrDt ToDt ActId ActGrpId PrdId PrdGrpId PrdGrpMnId"},
    {"ZQDATF.MDB", "OpBal",
     "OpBalId NewId OldId SttsId DocPref DocNo DocDate ActId OpAmt OpRmk ActGrpId LocId UserId CostId OpExt"},
    {"ZQDATF.MDB", "File1",
     "File1Id DocId DocPref DocNo NewId OldId SttsId SManId LocId DocDate DocTime GrpId ActId ActEffect "
     "DocAmt DocRmk "
     "ChqNo ChqDate DrawnBank LnId LinkId UserId File1Ext CostId"},
    {"ZQDATF.MDB", "File2",
     "File2Id File1Id GrpId ActId ActEffect Amt ChqNo ChqDate DrawnBank DocRmk File2Ext ACostId"},
    {"ZQDATF.MDB", "File3", "File3Id File2Id File1Id PersId ActEffect Amt ChqNo ChqDate DrawnBank File3Ext"},
    {"ZQDATF.MDB", "File4", "File4Id File1Id Note Nos"},
    {"ZQDATF.MDB", "AgA1",
     "AgA1Id NewId OldId LocId DocId DocPref DocNo DocDate DueDate File1Id GrpId ActId ActEffect DocAmt "
     "DocRmk "
     "AgA1Ext"},
    {"ZQDATF.MDB", "AgA2",
     "AgA2Id AgA1Id NewId OldId LocId DocId DocPref DocNo DocDate DueDate File1Id GrpId ActId ActEffect "
     "DocAmt "
     "AdjAmt DocRmk AgA2Ext"},
    {"ZQDATF.MDB", "LnkNew1",
     "LnkNew1Id NewId OldId AgQDefId LocId DocType TrnId SF1Id DocId DocPref DocNo DocDate GrpId ActId "
     "DocAmt "
     "LnkNew1Ext Carried UserId LnkNew1FrDt LnkNew1ToDt"},
    {"ZQDATF.MDB", "LnkNew2", "LnkNew2Id LnkNew1Id SrNo PrdId Qty Rate Amt LnkNew2Ext"},
    {"ZQDATF.MDB", "LnkTrn1",
     "LnkTrn1Id NewId OldId AgQDefId LocId DocType TrnId DocId DocPref DocNo DocDate GrpId ActId DocAmt "
     "LnkTrn1Ext "
     "Carried UserId"},
    {"ZQDATF.MDB", "LnkTrn2",
     "LnkTrn2Id LnkTrn1Id NewId OldId AgQDefId LocId DocType TrnId SF1Id DocId DocPref DocNo DocDate GrpId "
     "ActId "
     "DocAmt UserId LnkTrn2Ext"},
    {"ZQDATF.MDB", "LnkTrn3", "LnkTrn3Id LnkTrn2Id LnkTrn1Id SrNo PrdId Qty Rate Amt LnkTrn3Ext"},
    {"ZQDATF.MDB", "Ex1",
     "Ex1Id NewId OldId LocId CostId DocType ExSrNo ExDocId ExTrnId ExDocPref ExDocNo ExDocDate ExPrdId "
     "IsPay "
     "ExActId ExQty ExUnitId Rate AssVal ExRate ExAmt ETRate ETAmt HERate HEAmt ExExt FrDocPref ToDocPref "
     "FrDocNo "
     "ToDocNo FrDate ToDate"},
    {"ZQDATF.MDB", "PLA",
     "PLAId Ex1Id NewId OldId LocId CostId PLASrNo PLADate DocType CrAmtEX CrAmtET CrAmtHe DrAmtEX DrAmtET "
     "DrAmtHe "
     "File1Id FrDocPref ToDocPref FrDocNo ToDocNo FrDate ToDate"},
    {"ZQDATF.MDB", "ExOpBal", "ExOpBalId NewId OldId LocId CostId OpDate ExAmt ETAmt HECessAmt"},
    {"ZQDATF.MDB", "SPDetQty", "SpDetQtyId SpDetId Qty1 Qty2 Qty3 Qty4 Qty5 PrdId Extra"},
    {"ZQDATF.MDB", "ER1",
     "ER1Id FrDate ToDate ChptHdNo Unit TotQty TotAssVal ExRate ExVal ETRate ETVal HERate HEAmt"},
    {"DataWork.mdb", "TPLA",
     "PLAId SrNo DocName DocDate DocNo BasCrExd BasDbExd BasBalExd EduCr EduDb EduBal SHeCr SHeDb SHeBal"},
    {"ZQDATF.MDB", "TaxDetails",
     "DocDate BillNo Party ExciseDBas ExciseDPer ExciseDVal ServiceBas ServicePer ServiceVal "
     "ECessVal HseVal Vat0Bas Vat4Bas Vat4Val Vat12Bas Vat12Val VatOthBas VatOthVal CSTBas "
     "CSTVal AddAmt LessAmt RoundAmt NetAmt BillNoNew Vat5Bas Vat5Val LSTNo CSTNo BillDate Pack "
     "Qty FreeQty Unit Rate Disc1Rate Disc1Val Disc2Rate Disc2Val Amt AddVal TotTaxVal "
     "FooterAdd FooterLess FDisc1Val FDisc2Val PrdCode PrdName ECessPer HECessPer TaxType "
     "TaxPer TaxVal AddPer FDisc1Rate FDisc2Rate FooterAddPer FooterLessPer FTaxType FTaxPer "
     "FTaxVal PackChrgVal TransRate TransVal MFee Hamali Levi TotPack TotQty TotFreeQty"},
    {"ZQDATM1.MDB", "AgQDef",
     "AgQDefId NewId LinkName DocType1 DocId1 DocType2 DocId2 LinkBase BaseEdit NextValid AgQDefExt1 "
     "AgQDefExt2"},
    // Settings file.
    {"ZQDATS.MDB", "TaxSet1", "TaxSet1Id NewId OldId TaxDt DocId TaxRmk TaxExt"},
    {"ZQDATS.MDB", "TaxSet2", "TaxSet2Id TaxSet1Id ValType STaxType ValActId TaxSet2Ext1 TaxSet2Ext2"},
    {"ZQDATS.MDB", "PrnFrmt",
     "PrnFrmtId NewID OldId DocId ERPDocType FrmtName FrmtListId FormListId RptHdng"},
    {"ZQDATS.MDB", "SysSet", "SysSetId NewId LocId Set1 Set2 Set3 Set4 Set5 Set6 Set7"},
    {"ZQDATS.MDB", "PrintSet", "PrintSetId NewID PrintName LocFldr PrintExt1 Pprsize"},
    {"ZQDATS.MDB", "RptHead", "RptHeadId DocId NewID Line1 Line2 Line3 Line4 Line5"},
    {"ZQDATS.MDB", "DocSet",
     "DocSetId LocId NewId MdlId DocId ERPDocType Set1 Set2 Set3 Set4 Set5 Set6 Set7 Set8"},
    {"ZQDATS.MDB", "LinkStepSN", "LSSNId NewID DocId DocType Steps"},
    {"ZQDATS.MDB", "WTRateDocSet", "WTRateDocSetID DocId ERPDocType"},
    {"ZQDATS.MDB", "FormDef1", "FormDef1Id NewId FormName DocId FormDef1Ext"},
    {"ZQDATS.MDB", "FormDef2",
     "FormDef2Id FormDef1Id CtrlType CtrlName CtrlName2 CtrlLblName Required FontName CtrlCaption CtrlAlign "
     "CtrlTop CtrlLeft CtrlWidth CtrlTabStop CtrlDefault CtrlValidation CtrlCompulsory"},
    {"ZQDATS.MDB", "EntFrmDef",
     "EntFrmDefId NewID DocId DueDate DocAct DCNo GRNNo PONo BillNo DispDocNo DispThrough Destination "
     "TermsDelevary DiscVal STaxVal SurVal TOTVal AddOthVal LessOthVal IssDate RemvDate DocRmk VehNo LRNo "
     "FreightVal TPTName SMan"},
    {"ZQDATS.MDB", "FormSet", "FormSetId NewId ERPDocType DocId AutoDocNo DiscType"},
    {"ZQDATS.MDB", "DocWFrmt", "DocWFrmtId NewId DocId DocName RptName"},
    {"ZQDATS.MDB", "RptPrnSet",
     "ReportId prnname Orientaion TopMargin LeftMargin CompFntName CompFntSize CompFntBold CompFntitlc "
     "CompAddFntName CompAddFntSize CompAddFntBold CompAddFntitlc RptFntName RptFntSize RptFntBold "
     "RptFntitlc "
     "ColHdngFntName ColHdngFntSize ColHdngFntBold ColHdngFntitlc ColBodyFntName ColBodyFntSize "
     "ColBodyFntBold ColBodyFntitlc FrPage ToPage"},
    {"ZQDATS.MDB", "EnvlopSet",
     "EnlopSetId NewId FontName FontSize FontColour FontBold FontItalic TopMargin LeftMargin PageOrion"},
    {"ZQDATS.MDB", "LabelSet", "NewID PrintSet"},
    // Definitions database.
    {"ZQDATSet1.mdb", "DocIdDef", "DocId ERPDocType DocName ERPMdlName DocType DocStkType MdlId"},
    {"ZQDATSet1.mdb", "PrdType", "PrdTypeId PrdTypeName PrdType"},
    {"ZQDATSet1.mdb", "TaxMst", "TaxId TaxName"},
    {"ZQDATSet1.mdb", "FrmtList", "FrmtListId DocId WinText FrmtName FrmtUsrName FrmtDesc"},
};

// Password hashes and program settings compare exactly.
const std::set<std::string, kv::ILess> kExactTexts = {"NewMst.EdtDelPass", "ZQCompSettings.UsPass",
                                                      "UserMst.UserPass", "ProgramSettings.Value"};

// Tables without a key of their own; every other table refuses a row without one.
const std::set<std::string, kv::ILess> kUnkeyedTables = {
    "ZQCompSettings", "TaxDetails", "ER1",       "WTRateTmp", "DocValid",    "TmpBW",
    "RemLet",         "BWAdjR",     "StkMnt",    "ActLedg",   "StkMntDtPrd", "StkPos",
    "TBStd",          "TempTbl1",   "TmpDStock", "PLStd",     "PLStdDiff",   "Prdn1",
    "Prdn2",          "TmpPrdVar",  "Cons",      "JVTempReg", "DayBook",     "TempExLedger",
    "TPLA",           "tempEx",     "TempTax",   "TSupCode",  "LabelSet",    "TblPrintLbl"};

// Reading with >> skips any run of blanks, so a trailing or doubled blank in a column list gives
// no empty word, and an empty text gives no words at all.
std::vector<std::string> Words(const char* text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// A column reduced to what the tests compare. Callers test the type with exact upper-case words,
// so it has to be filled through ColumnsOf or converted in the same way.
struct Column {
    std::string name;
    std::string type;  // declared type, upper case
};

// The sorting gives every caller a fixed order. The schema comparison below relies on it: two
// databases with the same tables have to give the same text, whatever order the tables are listed
// in.
std::vector<std::string> TablesOf(const db::Connection& cn) {
    std::vector<std::string> tables = db::TableNames(cn);
    std::sort(tables.begin(), tables.end());
    return tables;
}

// Keeps the columns in the order the database reports them. An empty result is what the first test
// takes to mean that the table is missing.
std::vector<Column> ColumnsOf(const db::Connection& cn, const std::string& table) {
    std::vector<Column> columns;
    for (const db::ColumnInfo& c : db::TableColumns(cn, table))
        columns.push_back({c.name, kv::ToUpper(c.type)});
    return columns;
}

// Looks for a part of the type, so a declared length does not matter: VARCHAR(50) contains CHAR
// and counts as text. The type must already be in upper case. Callers treat what is neither text
// nor DATE as a number.
bool IsText(const Column& c) {
    return c.type.find("CHAR") != std::string::npos || c.type.find("TEXT") != std::string::npos;
}

// GoogleTest makes a new fixture for each test, so each one gets its own folder with newly made
// databases. That lets the tests delete rows and insert odd ones without any effect on the next
// test.
class Schema : public ::testing::Test {
protected:
    void SetUp() override { data::EnsureDeliveredFiles(folder.path()); }

    // Works for any database in the folder, including a company file that a test has copied there.
    // The caller owns the connection, and where a file is checked again later, an inner block
    // around it closes it first.
    db::Connection Open(const std::string& file) {
        db::Connection cn;
        cn.Open(folder / file);
        return cn;
    }

    // Belongs to the fixture, so it outlives the connections opened in a test body.
    testing_support::TempFolder folder;
};

}  // namespace

TEST_F(Schema, EveryNamedTableHasItsColumns) {
    // Keeps one open connection for each file, as many rows of the list name the same one.
    std::map<std::string, db::Connection> files;
    for (const auto& t : kTables) {
        auto it = files.find(t.file);
        // The file is opened only when it is not in the map yet. Calling emplace without the
        // search would open it for every row, since its arguments are evaluated even if the key is
        // already there.
        if (it == files.end()) it = files.emplace(t.file, Open(t.file)).first;
        const auto columns = ColumnsOf(it->second, t.table);
        // A missing table ends the whole test, while missing columns are collected, so one run
        // reports every column lacking up to that point.
        ASSERT_FALSE(columns.empty()) << t.file << " has no table " << t.table;
        std::set<std::string> have;
        // Both sides are put in upper case, so a list entry NewID finds a column declared as
        // NewId: each becomes NEWID.
        for (const auto& c : columns) have.insert(kv::ToUpper(c.name));
        for (const auto& name : Words(t.columns))
            EXPECT_TRUE(have.count(kv::ToUpper(name))) << t.table << " lacks " << name;
    }
}

// One row with every column filled shows how each column behaves: a key the
// writer leaves out is refused, texts compare without case, dates read back as dates.
TEST_F(Schema, KeysAreNeverMadeTextsIgnoreCaseDatesReadAsDates) {
    // Goes through every table of every delivered file, not just those listed above. A new table
    // is covered without any change here, but one without a key has to be entered in
    // kUnkeyedTables or the insert is expected to fail.
    for (const auto& file : data::DeliveredFiles()) {
        auto cn = Open(file.name);
        for (const auto& table : TablesOf(cn)) {
            // Adds the file and table to every failure below, whose own messages name the column
            // at most.
            SCOPED_TRACE(file.name + " " + table);
            // An insert of default values names no column at all. A keyed table must refuse it; a
            // key that the database filled in by itself would let the row in and fail the test. An
            // unkeyed table has to accept the same statement.
            if (kUnkeyedTables.count(table))
                EXPECT_NO_THROW(cn.Execute("INSERT INTO " + table + " DEFAULT VALUES"));
            else
                EXPECT_THROW(cn.Execute("INSERT INTO " + table + " DEFAULT VALUES"), db::Error);

            // Removes the delivered rows and the row just inserted. The counts below need the
            // table to hold one row only, and a delivered row could otherwise clash with the key 1
            // that is inserted next.
            cn.Execute("DELETE FROM " + table);
            const auto columns = ColumnsOf(cn, table);
            std::string names, marks;
            db::Params values;
            // Names, marks and values grow together, one of each for a column, so the third mark
            // always belongs to the third name. Two columns A and B give "A, B" and "?, ?".
            for (const auto& c : columns) {
                names += (names.empty() ? "" : ", ") + c.name;
                marks += marks.empty() ? "?" : ", ?";
                // The kind of value follows the declared type: lower-case text for the case test
                // below, a date for DATE, and 1 for everything else, which includes the keys.
                if (IsText(c))
                    values.push_back("abc");
                else if (c.type == "DATE")
                    values.push_back(kv::Date::FromYmd(2024, 4, 1));
                else
                    values.push_back(1);
            }
            // Table and column names cannot be bound as parameters, so they are joined into the
            // statement; the values are bound.
            cn.Execute("INSERT INTO " + table + " (" + names + ") VALUES (" + marks + ")", values);
            for (const auto& c : columns) {
                db::Recordset rs;
                if (IsText(c)) {
                    // The row holds abc and the search is for ABC. A column that ignores case
                    // finds 1 row, an exact one finds 0.
                    rs.Open(cn, "SELECT COUNT(*) FROM " + table + " WHERE " + c.name + " = ?", {"ABC"});
                    // The server holds a column of codes without letters as plain text.
                    const bool exact = kExactTexts.count(table + "." + c.name) > 0 ||
                                       (db::UsesServer() && db::pg::CaseFreeColumn(c.name));
                    // Works in both directions: an exact column that began to ignore case fails
                    // just as an ordinary column that began to respect it. The message states what
                    // the column did, not what was expected of it.
                    EXPECT_EQ(rs[0].ToLong(), exact ? 0 : 1)
                        << c.name << (exact ? " compares without case" : " compares with case");
                } else if (c.type == "DATE") {
                    rs.Open(cn, "SELECT " + c.name + " FROM " + table);
                    // Compares the value with one that holds a date, not with a written form of
                    // it.
                    EXPECT_EQ(rs[0].value(), db::Value(kv::Date::FromYmd(2024, 4, 1))) << c.name;
                }
            }
        }
    }
}

// Numbers whose emptiness says something: a stock ledger line of a kind that
// moves no stock has no balance; a register row leaves blank the serial, kind
// and amounts it does not carry.
const std::set<std::string, kv::ILess> kNullableNumbers = {"StkLdgr.ClStk",   "JVTempReg.SrNo",
                                                           "JVTempReg.DocId", "JVTempReg.DrAmt",
                                                           "JVTempReg.CrAmt", "JVTempReg.OpAmt"};

// A writer that sets only some columns leaves numbers at 0 and texts empty; a
// key is never filled in, and a date stays empty.
TEST_F(Schema, NumbersDefaultToZeroAndTextsToEmpty) {
    // This part reads only the declarations and writes nothing, so the delivered rows can stay in
    // place.
    for (const auto& file : data::DeliveredFiles()) {
        auto cn = Open(file.name);
        for (const auto& table : TablesOf(cn)) {
            if (table == "KeyMarks") continue;  // bookkeeping of the key helper, not a table of the system
            for (const db::ColumnInfo& c : db::TableColumns(cn, table)) {
                const std::string column = table + "." + c.name, type = kv::ToUpper(c.type);
                // A column declared NOT NULL is taken to be a key. It must have no default,
                // because a default would let in a row whose writer forgot the key. Dates and the
                // numbers listed above have none either, so that a value left out stays empty and
                // can be told from a real one.
                if (c.notNull || type == "DATE" || kNullableNumbers.count(column) > 0) {
                    EXPECT_FALSE(c.dflt) << file.name << " " << column << " is a key or a date";
                } else if (type.find("CHAR") != std::string::npos || type.find("TEXT") != std::string::npos) {
                    // The default is compared as it stands in the declaration: two quote
                    // characters, meaning an empty text. A column without any default fails here
                    // as well.
                    EXPECT_EQ(c.dflt, "''") << file.name << " " << column;
                } else {
                    // This too is a comparison of text, so a default written as 0.0 would fail
                    // although it is the same number.
                    EXPECT_EQ(c.dflt, "0") << file.name << " " << column;
                }
            }
        }
    }

    // A line written with its key alone reads 0 in every number.
    auto cn = Open("ZQDATF.MDB");
    // Only the key is given, so all other values of the row come from the defaults. This shows
    // that the declarations checked above really take effect when a row is written.
    cn.Execute("INSERT INTO SPDet (SPDetId) VALUES (7)");
    db::Recordset rs;
    rs.Open(cn, "SELECT * FROM SPDet");
    // Relies on the key being the first column of SPDet: field 0 must read 7 and every other
    // number 0.
    for (int i = 0; i < rs.FieldCount(); ++i) {
        const db::Value v = rs.Get(i);
        if (v.text())
            EXPECT_EQ(*v.text(), "") << rs.FieldName(i);
        else
            EXPECT_EQ(v.ToDouble(), i == 0 ? 7 : 0) << rs.FieldName(i);
        // Asks about null directly, so the result does not depend on how a null would be read as
        // text or as a number. It also means SPDet can have no date column, since a date has no
        // default and would stay null here.
        EXPECT_FALSE(v.IsNull()) << rs.FieldName(i);
    }

    // A bill of material saved without its location is found at location 0.
    auto mst = Open("ZQDATM1.MDB");
    // LocId is left out on purpose. The search below asks for LocId = 0, and in SQL a null is
    // never equal to 0, so without the default this row would be saved but not found.
    mst.Execute(
        "INSERT INTO BOM1 (BOM1Id, NewID, OPPrdId, OpQty, DocDate) VALUES (1, 1, 40, 10, '2024-04-01')");
    rs.Open(mst, "SELECT BOM1Id FROM BOM1 WHERE NewID = 1 AND OPPrdId = 40 AND LocId = 0");
    // Ends the test when there is no row, before the first field is read.
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(rs[0].ToLong(), 1);
}

TEST_F(Schema, CreatingAgainGivesTheSameSchemaAndLeavesCompanyFilesAlone) {
    // Writes a database's whole structure as one text: each table with its statement, followed by
    // its indexes, and the triggers at the end. Comparing two such texts shows a difference in any
    // of them, though not in the rows. The connection closes when the function returns.
    auto schemaOf = [](const std::filesystem::path& file) {
        db::Connection cn;
        cn.Open(file);
        std::string text;
        for (const std::string& table : TablesOf(cn)) {
            text += table + ":" + db::TableStatement(cn, table) + "\n";
            for (const db::IndexInfo& i : db::IndexesOf(cn, table)) text += i.name + ":" + i.statement + "\n";
        }
        for (const db::TriggerInfo& t : db::TriggersOf(cn)) text += t.name + ":" + t.statement + "\n";
        return text;
    };
    // A second folder, filled by its own call, to hold against the one made in SetUp.
    testing_support::TempFolder other;
    data::EnsureDeliveredFiles(other.path());
    for (const auto& file : data::DeliveredFiles())
        EXPECT_EQ(schemaOf(folder / file.name), schemaOf(other / file.name)) << file.name;

    // A company's master file made from the template keeps its rows.
    db::CopyDatabase(folder / "ZQDATM1.MDB", folder / "M1.sdb");
    {
        // The block closes the copy before the delivered files are checked again, and the later
        // count opens it anew, so it reads what is really in the file.
        auto cn = Open("M1.sdb");
        // Template rows carry NewID 0, so setting 1 marks every row as the company's own.
        cn.Execute("UPDATE ActMst SET NewID = 1");
    }
    // Nothing may be made here: all delivered files exist in their current version, and M1.sdb is
    // not one of them. If the copy had been filled again from the template, rows with NewID 0
    // would turn up in the count below.
    EXPECT_TRUE(data::EnsureDeliveredFiles(folder.path()).empty());
    auto cn = Open("M1.sdb");
    db::Recordset rs;
    rs.Open(cn, "SELECT COUNT(*) FROM ActMst WHERE NewID <> 1");
    EXPECT_EQ(rs[0].ToLong(), 0);
}

// The ids themselves are under test. Account and group are looked up by fixed numbers, so giving a
// delivered row another id fails here even if its name and type stay the same.
TEST_F(Schema, DeliveredAccountsAndGroupsHoldTheirRoles) {
    auto cn = Open("ZQDATM1.MDB");
    struct Account {
        int id;
        int group;
        const char* groupType;
    };
    // Cash, sales, purchase, the TR-6 duty lines, round-off, TDS.
    const Account accounts[] = {{1, 2, "CASH"},   {2, 6, "SALE"},   {3, 7, "PURC"},  {11, 24, "LIAB"},
                                {12, 24, "LIAB"}, {24, 24, "LIAB"}, {26, 8, "EXPN"}, {29, 24, "LIAB"}};
    // The query asks for the account and its group together. An account moved to another group
    // gives no row and stops the test at the assertion; a group whose type has changed gives a row
    // with the wrong type. Account 1, for example, must be in group 2, and that group must be
    // CASH.
    for (const auto& a : accounts) {
        db::Recordset rs;
        rs.Open(cn,
                "SELECT ActGrpType FROM ActMst INNER JOIN ActGrpMst ON ActMst.ActGrpId = ActGrpMst.ActGrpId "
                "WHERE ActId = ? AND ActMst.ActGrpId = ?",
                {a.id, a.group});
        ASSERT_FALSE(rs.Eof()) << "account " << a.id;
        EXPECT_EQ(rs[0].ToString(), a.groupType) << "account " << a.id;
    }
    db::Recordset rs;
    // Exactly one account may carry this mark: the first row must exist, with an id of 30 or less,
    // and the next step must reach the end.
    rs.Open(cn, "SELECT ActId FROM ActMst WHERE ActReserve = 31");
    ASSERT_FALSE(rs.Eof());
    EXPECT_LE(rs[0].ToLong(), 30);
    rs.MoveNext();
    EXPECT_TRUE(rs.Eof()) << "one account carries the mark 31";

    // Account 29 also stands in the list above, but there the type is read from its group. Here it
    // is the account's own ActType, which is a column of its own and could differ.
    rs.Open(cn, "SELECT ActName, ActType, Mstts FROM ActMst WHERE ActId = 29");
    EXPECT_EQ(rs["ActName"].ToString(), "TDS");
    EXPECT_EQ(rs["ActType"].ToString(), "LIAB");
    EXPECT_EQ(rs["Mstts"].ToInt(), 2);

    rs.Open(cn, "SELECT ActGrpType FROM ActGrpMst WHERE ActGrpId = 1");
    EXPECT_EQ(rs[0].ToString(), "LIAB");
    // For these groups only their presence is checked, not their type; the count must be 1 for
    // each.
    for (int group : {4, 5, 19}) {
        rs.Open(cn, "SELECT COUNT(*) FROM ActGrpMst WHERE ActGrpId = ?", {group});
        EXPECT_EQ(rs[0].ToLong(), 1) << "group " << group;
    }

    // Everything delivered is reserved and waits for the company's stamp.
    for (const char* table : {"ActMst", "ActGrpMst"}) {
        // The id column has another name in each table, so the condition is put together for each:
        // for ActGrpMst it ends in "ActGrpId > 30". A row counted here is either stamped already
        // or has an id above 30. Turning the table name into a std::string compares its text, not
        // its address.
        rs.Open(cn, std::string("SELECT COUNT(*) FROM ") + table + " WHERE NewID <> 0 OR " +
                        (std::string(table) == "ActMst" ? "ActId" : "ActGrpId") + " > 30");
        EXPECT_EQ(rs[0].ToLong(), 0) << table;
    }
}

TEST_F(Schema, DefinitionsListTheKindsProductTypesAndTaxes) {
    auto cn = Open("ZQDATSet1.mdb");
    // One expected row of DocIdDef. DocId alone does not identify it: id 1 stands in the list with
    // ERPDocType "2" and again with "3", so both fields are needed to find a row.
    struct Kind {
        int docId;
        const char* erpDocType;
        const char* docType;
        // The direction in which the kind moves stock, OUT or IN. The kinds of ERPDocType "2" and
        // "3" in the list leave it empty, and their docType too.
        const char* stock;
        int mdlId;  // 19: offered by the link definitions; 6: merged as stock adjustments
    };
    const Kind kinds[] = {
        {165, "1", "SALE", "OUT", 19}, {170, "1", "PURC", "IN", 19},  {125, "1", "MRNS", "IN", 19},
        {128, "1", "DLCH", "OUT", 19}, {179, "1", "IPRD", "OUT", 19}, {180, "1", "RPRD", "IN", 19},
        {82, "1", "SHST", "OUT", 6},   {83, "1", "EXST", "IN", 6},    {209, "1", "ISSU", "OUT", 19},
        {11, "1", "SLRT", "IN", 19},   {12, "1", "PRRT", "OUT", 19},  {1, "2", "", "", 19},
        {2, "2", "", "", 19},          {1, "3", "", "", 19}};
    // Goes through the kinds one by one, so a failure names the document id. A kind that is
    // missing ends the test, while a wrong field lets the remaining kinds be checked.
    for (const auto& k : kinds) {
        db::Recordset rs;
        rs.Open(cn,
                "SELECT DocType, DocStkType, MdlId, DocName FROM DocIdDef WHERE DocId = ? AND ERPDocType = ?",
                {k.docId, k.erpDocType});
        ASSERT_FALSE(rs.Eof()) << k.docId << "/" << k.erpDocType;
        EXPECT_EQ(rs["DocType"].ToString(), k.docType) << k.docId;
        EXPECT_EQ(rs["DocStkType"].ToString(), k.stock) << k.docId;
        EXPECT_EQ(rs["MdlId"].ToInt(), k.mdlId) << k.docId;
        // The name may be worded freely; it only must not be empty.
        EXPECT_FALSE(rs["DocName"].ToString().empty());
    }
    db::Recordset rs;
    rs.Open(cn, "SELECT COUNT(*) FROM PrdType WHERE PrdTypeName = 'OTHER'");
    // Both none and two would fail: a search by this name has to lead to a single product type.
    EXPECT_EQ(rs[0].ToLong(), 1);
    rs.Open(cn, "SELECT COUNT(*) FROM TaxMst WHERE TaxId IN (1, 2, 3, 7, 8)");
    // Five ids are asked for and five rows must come back. Further taxes may be added to the
    // table, since only these numbers are counted.
    EXPECT_EQ(rs[0].ToLong(), 5);
}

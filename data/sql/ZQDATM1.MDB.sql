-- version: 15
-- Company template: the master file, copied to "M" & company & ".sdb".
-- Delivered rows carry company 0; company creation stamps its own id into them.

-- Accounts. Ids 1 to 30 are reserved for the delivered accounts.
CREATE TABLE ActMst (
    ActId       INTEGER NOT NULL UNIQUE,
    ActName     VARCHAR(100) COLLATE NOCASE DEFAULT '',
    ActGrpId    INTEGER DEFAULT 0,
    NewID       SMALLINT DEFAULT 0,
    OldId       SMALLINT DEFAULT 0,
    ActType     VARCHAR(10) COLLATE NOCASE DEFAULT '',
    ActUsrCode1 VARCHAR(50) COLLATE NOCASE DEFAULT '',
    ActUsrCode2 SMALLINT DEFAULT 0,
    Mstts       SMALLINT DEFAULT 0,
    ActReserve  SMALLINT DEFAULT 0
);
CREATE INDEX ActMst_Name ON ActMst (NewID, ActName);
CREATE INDEX ActMst_Code ON ActMst (NewID, ActUsrCode1);
CREATE INDEX ActMst_Grp ON ActMst (ActGrpId);

CREATE TABLE ActDet (
    MCityId    INTEGER DEFAULT 0,
    MStateId   INTEGER DEFAULT 0,
    MCountryId INTEGER DEFAULT 0,
    MPhoneO1   VARCHAR(30) COLLATE NOCASE DEFAULT '',
    MPhoneO2   VARCHAR(30) COLLATE NOCASE DEFAULT '',
    MPhoneO3   VARCHAR(30) COLLATE NOCASE DEFAULT '',
    MPhoneO4   VARCHAR(30) COLLATE NOCASE DEFAULT '',
    MFax       VARCHAR(30) COLLATE NOCASE DEFAULT '',
    ActId      INTEGER NOT NULL UNIQUE,
    MName      VARCHAR(50) COLLATE NOCASE DEFAULT '',
    MSirName   VARCHAR(50) COLLATE NOCASE DEFAULT '',
    MAdd1      VARCHAR(50) COLLATE NOCASE DEFAULT '',
    MAdd2      VARCHAR(50) COLLATE NOCASE DEFAULT '',
    MAdd3      VARCHAR(100) COLLATE NOCASE DEFAULT '',
    MCity      VARCHAR(50) COLLATE NOCASE DEFAULT '',
    MPin       VARCHAR(10) COLLATE NOCASE DEFAULT '',
    MState     VARCHAR(50) COLLATE NOCASE DEFAULT '',
    MCountry   VARCHAR(50) COLLATE NOCASE DEFAULT '',
    MPhoneR    VARCHAR(30) COLLATE NOCASE DEFAULT '',
    MPhoneO    VARCHAR(30) COLLATE NOCASE DEFAULT '',
    MWLL       VARCHAR(30) COLLATE NOCASE DEFAULT '',
    MMobile    VARCHAR(15) COLLATE NOCASE DEFAULT '',
    MEmail     VARCHAR(50) COLLATE NOCASE DEFAULT '',
    MURL       VARCHAR(50) COLLATE NOCASE DEFAULT '',
    CSTNo      VARCHAR(50) COLLATE NOCASE DEFAULT '',
    BSTNo      VARCHAR(50) COLLATE NOCASE DEFAULT '',
    ExRegNo    VARCHAR(20) COLLATE NOCASE DEFAULT '',
    ECCNo      VARCHAR(20) COLLATE NOCASE DEFAULT '',
    ExRng      VARCHAR(30) COLLATE NOCASE DEFAULT '',
    ExCom      VARCHAR(30) COLLATE NOCASE DEFAULT '',
    ExDiv      VARCHAR(30) COLLATE NOCASE DEFAULT '',
    MType      SMALLINT DEFAULT 0
);

CREATE TABLE ActLimit (
    ActLimitId   INTEGER NOT NULL UNIQUE,
    NewId        SMALLINT DEFAULT 0,
    ActLimitDr   DOUBLE DEFAULT 0,
    ActLimitDays SMALLINT DEFAULT 0,
    ActLimitExt1 DOUBLE DEFAULT 0,
    ActLimitExt2 VARCHAR(50) COLLATE NOCASE DEFAULT '',
    ActId        SMALLINT DEFAULT 0
);
CREATE INDEX ActLimit_Act ON ActLimit (NewId, ActId);

CREATE TABLE ActExt (
    ActExtId   INTEGER NOT NULL UNIQUE,
    ActId      INTEGER DEFAULT 0,
    CapShare   REAL DEFAULT 0,
    Message    VARCHAR(100) COLLATE NOCASE DEFAULT '',
    ActExtExt1 DOUBLE DEFAULT 0,
    ActExtExt2 DOUBLE DEFAULT 0,
    ActExtExt3 VARCHAR(50) COLLATE NOCASE DEFAULT '',
    ActExtExt4 VARCHAR(50) COLLATE NOCASE DEFAULT ''
);
CREATE INDEX ActExt_Act ON ActExt (ActId);

-- Account groups: a flat list. Ids up to 30 are delivered.
CREATE TABLE ActGrpMst (
    ActGrpId   INTEGER NOT NULL UNIQUE,
    ActGrpName VARCHAR(100) COLLATE NOCASE DEFAULT '',
    ActGrpType VARCHAR(10) COLLATE NOCASE DEFAULT '',
    ActGrpCode VARCHAR(20) COLLATE NOCASE DEFAULT '',
    OldId      SMALLINT DEFAULT 0,
    NewID      SMALLINT DEFAULT 0,
    ActGrpExt  VARCHAR(50) COLLATE NOCASE DEFAULT ''
);
CREATE INDEX ActGrpMst_Name ON ActGrpMst (NewID, ActGrpName);
CREATE INDEX ActGrpMst_Code ON ActGrpMst (NewID, ActGrpCode);
CREATE INDEX ActGrpMst_Type ON ActGrpMst (NewID, ActGrpType);

-- Products.
CREATE TABLE PrdMst (
    PrdId        INTEGER NOT NULL UNIQUE,
    NewID        SMALLINT DEFAULT 0,
    PrdName      VARCHAR(255) COLLATE NOCASE DEFAULT '',
    PrdSpec      VARCHAR(255) COLLATE NOCASE DEFAULT '',
    Prdtype      VARCHAR(2) COLLATE NOCASE DEFAULT '',
    PrdCode      VARCHAR(50) COLLATE NOCASE DEFAULT '',
    PrdGrpId     INTEGER DEFAULT 0,
    PrdUnit1Id   INTEGER DEFAULT 0,
    PrdTerifCls  VARCHAR(50) COLLATE NOCASE DEFAULT '',
    PrdMinLevel  DOUBLE DEFAULT 0,
    PrdMaxLevel  DOUBLE DEFAULT 0,
    PrdReOrd     DOUBLE DEFAULT 0,
    PrdIdMark    VARCHAR(50) COLLATE NOCASE DEFAULT '',
    PrdNoCtrl    VARCHAR(2) COLLATE NOCASE DEFAULT '',
    PrdChaptHead VARCHAR(50) COLLATE NOCASE DEFAULT '',
    PrdExt1      VARCHAR(50) COLLATE NOCASE DEFAULT '',
    PrdExt2      VARCHAR(50) COLLATE NOCASE DEFAULT '',
    PrdId1       INTEGER DEFAULT 0,
    PrdId2       INTEGER DEFAULT 0,
    PrdId3       INTEGER DEFAULT 0,
    PrdId4       INTEGER DEFAULT 0,
    PrdId5       INTEGER DEFAULT 0,
    Unit2Id      SMALLINT DEFAULT 0,
    UnitConv     DOUBLE DEFAULT 0,
    UserId       SMALLINT DEFAULT 0
);
CREATE INDEX PrdMst_Name ON PrdMst (NewID, PrdName);
CREATE INDEX PrdMst_Code ON PrdMst (NewID, PrdCode);
CREATE INDEX PrdMst_Grp ON PrdMst (PrdGrpId);

-- The five name parts of a product.
CREATE TABLE PrdMst1 (PrdId1 INTEGER NOT NULL UNIQUE, NewID SMALLINT DEFAULT 0, PrdName1 VARCHAR(40) COLLATE NOCASE DEFAULT '');
CREATE TABLE PrdMst2 (PrdId2 INTEGER NOT NULL UNIQUE, NewID SMALLINT DEFAULT 0, PrdName2 VARCHAR(40) COLLATE NOCASE DEFAULT '');
CREATE TABLE PrdMst3 (PrdId3 INTEGER NOT NULL UNIQUE, NewID SMALLINT DEFAULT 0, PrdName3 VARCHAR(40) COLLATE NOCASE DEFAULT '');
CREATE TABLE PrdMst4 (PrdId4 INTEGER NOT NULL UNIQUE, NewID SMALLINT DEFAULT 0, PrdName4 VARCHAR(40) COLLATE NOCASE DEFAULT '');
CREATE TABLE PrdMst5 (PrdId5 INTEGER NOT NULL UNIQUE, NewID SMALLINT DEFAULT 0, PrdName5 VARCHAR(40) COLLATE NOCASE DEFAULT '');
CREATE INDEX PrdMst1_Name ON PrdMst1 (NewID, PrdName1);
CREATE INDEX PrdMst2_Name ON PrdMst2 (NewID, PrdName2);
CREATE INDEX PrdMst3_Name ON PrdMst3 (NewID, PrdName3);
CREATE INDEX PrdMst4_Name ON PrdMst4 (NewID, PrdName4);
CREATE INDEX PrdMst5_Name ON PrdMst5 (NewID, PrdName5);

CREATE TABLE PrdCaption (
    PrdCapId INTEGER NOT NULL UNIQUE,
    NewID    SMALLINT DEFAULT 0,
    OldId    SMALLINT DEFAULT 0,
    Cap1     VARCHAR(50) COLLATE NOCASE DEFAULT '',
    Cap2     VARCHAR(50) COLLATE NOCASE DEFAULT '',
    Cap3     VARCHAR(50) COLLATE NOCASE DEFAULT '',
    Cap4     VARCHAR(50) COLLATE NOCASE DEFAULT '',
    Cap5     VARCHAR(50) COLLATE NOCASE DEFAULT ''
);
CREATE INDEX PrdCaption_Co ON PrdCaption (NewID);

CREATE TABLE PrdGrpMn (
    PrdGrpMnId   INTEGER NOT NULL UNIQUE,
    NewID        SMALLINT DEFAULT 0,
    PrdGrpMnName VARCHAR(200) COLLATE NOCASE DEFAULT '',
    PrdGrpMnCode VARCHAR(10) COLLATE NOCASE DEFAULT '',
    PrdGrpMnRmk  VARCHAR(255) COLLATE NOCASE DEFAULT ''
);
CREATE INDEX PrdGrpMn_Name ON PrdGrpMn (NewID, PrdGrpMnName);
CREATE INDEX PrdGrpMn_Code ON PrdGrpMn (NewID, PrdGrpMnCode);

CREATE TABLE PrdGrpMst (
    PrdGrpId   INTEGER NOT NULL UNIQUE,
    NewID      SMALLINT DEFAULT 0,
    PrdGrpMnId INTEGER DEFAULT 0,
    PrdGrpName VARCHAR(200) COLLATE NOCASE DEFAULT '',
    PrdGrpCode VARCHAR(10) COLLATE NOCASE DEFAULT '',
    PrdGrpRmk  VARCHAR(255) COLLATE NOCASE DEFAULT ''
);
CREATE INDEX PrdGrpMst_Name ON PrdGrpMst (NewID, PrdGrpName);
CREATE INDEX PrdGrpMst_Code ON PrdGrpMst (NewID, PrdGrpCode);
CREATE INDEX PrdGrpMst_Mn ON PrdGrpMst (PrdGrpMnId);

-- Extra fields of products: some ids are read elsewhere by number.
CREATE TABLE PrdFld (
    PrdFldId    INTEGER NOT NULL UNIQUE,
    NewID       SMALLINT DEFAULT 0,
    PrdFldName  VARCHAR(30) COLLATE NOCASE DEFAULT '',
    PrdFldValId SMALLINT DEFAULT 0
);
CREATE INDEX PrdFld_Name ON PrdFld (PrdFldName);

CREATE TABLE PrdFldValMst (
    PrdFldValId INTEGER NOT NULL UNIQUE,
    PrdFldId    INTEGER DEFAULT 0,
    PrdFldVal   VARCHAR(100) COLLATE NOCASE DEFAULT ''
);
CREATE INDEX PrdFldValMst_Fld ON PrdFldValMst (PrdFldId, PrdFldVal);

CREATE TABLE PrdDetFld (
    PrdDetFldId INTEGER NOT NULL UNIQUE,
    PrdId       INTEGER DEFAULT 0,
    PrdFldId    INTEGER DEFAULT 0,
    PrdFldVal   VARCHAR(100) COLLATE NOCASE DEFAULT ''
);
CREATE INDEX PrdDetFld_Prd ON PrdDetFld (PrdId, PrdFldId);
CREATE INDEX PrdDetFld_Fld ON PrdDetFld (PrdFldId);

CREATE TABLE PrdSource (
    PrdSourceId INTEGER NOT NULL UNIQUE,
    PrdSourceDt DATE,
    PrdId       INTEGER DEFAULT 0,
    ActId       INTEGER DEFAULT 0,
    SupplCode   VARCHAR(50) COLLATE NOCASE DEFAULT ''
);
CREATE INDEX PrdSource_Prd ON PrdSource (PrdId);
CREATE INDEX PrdSource_Act ON PrdSource (ActId);

CREATE TABLE PrdTax (
    PrdTaxId   INTEGER NOT NULL UNIQUE,
    NewID      SMALLINT DEFAULT 0,
    LocId      SMALLINT DEFAULT 0,
    PrdId      INTEGER DEFAULT 0,
    PrdTaxDate DATE,
    TaxId      INTEGER DEFAULT 0,
    PrdTaxRate DOUBLE DEFAULT 0,
    PrdTaxVal  DOUBLE DEFAULT 0,
    PrdTaxExt  VARCHAR(50) COLLATE NOCASE DEFAULT ''
);
CREATE INDEX PrdTax_Prd ON PrdTax (NewID, PrdId, TaxId, PrdTaxDate);

CREATE TABLE PrtyWRate (
    PrtyWRateId  INTEGER NOT NULL UNIQUE,
    NewID        SMALLINT DEFAULT 0,
    PrdId        INTEGER DEFAULT 0,
    RateType     VARCHAR(2) COLLATE NOCASE DEFAULT '',
    RateDate     DATE,
    ActId        INTEGER DEFAULT 0,
    PurRate      DOUBLE DEFAULT 0,
    SalRate      DOUBLE DEFAULT 0,
    MRP          DOUBLE DEFAULT 0,
    AbatmentRate DOUBLE DEFAULT 0,
    WSMethod     VARCHAR(10) COLLATE NOCASE DEFAULT '',
    WSRate       REAL DEFAULT 0,
    WSQty        DOUBLE DEFAULT 0,
    MarkRate     REAL DEFAULT 0,
    DiscRate     REAL DEFAULT 0,
    TaxType      SMALLINT DEFAULT 0,
    TaxRate      REAL DEFAULT 0,
    DefType      VARCHAR(2) COLLATE NOCASE DEFAULT ''
);
CREATE INDEX PrtyWRate_Prd ON PrtyWRate (NewID, PrdId, RateType, ActId, RateDate);
CREATE INDEX PrtyWRate_Act ON PrtyWRate (ActId);

-- Units: one list per master file, no company column.
CREATE TABLE UnitMst (
    UnitId    INTEGER NOT NULL UNIQUE,
    UnitName  VARCHAR(50) COLLATE NOCASE DEFAULT '',
    UnitsName VARCHAR(20) COLLATE NOCASE DEFAULT '',
    Unit2Id   INTEGER DEFAULT 0,
    UnitConv  DOUBLE DEFAULT 0,
    MOut      VARCHAR(2) COLLATE NOCASE DEFAULT '',
    WID       INTEGER DEFAULT 0,
    EDT       DATE,
    MDT       DATE,
    LocIdD    SMALLINT DEFAULT 0,
    LocIdS    SMALLINT DEFAULT 0,
    LocId     SMALLINT DEFAULT 0,
    UnitIdOL  INTEGER DEFAULT 0
);
CREATE INDEX UnitMst_Name ON UnitMst (UnitName);
CREATE INDEX UnitMst_SName ON UnitMst (UnitsName);

CREATE TABLE PackMst (
    TypeId   INTEGER NOT NULL UNIQUE,
    PackType VARCHAR(50) COLLATE NOCASE DEFAULT ''
);
CREATE INDEX PackMst_Name ON PackMst (PackType);

CREATE TABLE TermMst (
    TermId   INTEGER NOT NULL UNIQUE,
    TermName VARCHAR(100) COLLATE NOCASE DEFAULT ''
);
CREATE INDEX TermMst_Name ON TermMst (TermName);

-- Bills of material: header, input lines, by-product lines.
CREATE TABLE BOM1 (
    BOM1Id    INTEGER NOT NULL UNIQUE,
    DocPref   VARCHAR(20) COLLATE NOCASE DEFAULT '',
    DocNo     INTEGER DEFAULT 0,
    NewID     SMALLINT DEFAULT 0,
    OPPrdId   INTEGER DEFAULT 0,
    OpQty     DOUBLE DEFAULT 0,
    OPUnitId  INTEGER DEFAULT 0,
    Remark    VARCHAR(255) COLLATE NOCASE DEFAULT '',
    DocDate   DATE,
    OPQty1    DOUBLE DEFAULT 0,
    OPUnit2Id SMALLINT DEFAULT 0,
    BOM1Ext2  VARCHAR(50) COLLATE NOCASE DEFAULT '',
    OPQty2    DOUBLE DEFAULT 0,
    OPQty3    DOUBLE DEFAULT 0,
    OPQty4    DOUBLE DEFAULT 0,
    OPQty5    DOUBLE DEFAULT 0,
    BOM1Ext1  DOUBLE DEFAULT 0,
    BOM1Ext3  VARCHAR(50) COLLATE NOCASE DEFAULT '',
    LocId     SMALLINT DEFAULT 0
);
CREATE INDEX BOM1_Doc ON BOM1 (NewID, DocPref, DocNo);
CREATE INDEX BOM1_Prd ON BOM1 (NewID, OPPrdId, DocDate);

CREATE TABLE BOM2 (
    BOM2Id   INTEGER NOT NULL UNIQUE,
    BOM1Id   INTEGER DEFAULT 0,
    SrNo     SMALLINT DEFAULT 0,
    IPPrdId  INTEGER DEFAULT 0,
    IPQty    DOUBLE DEFAULT 0,
    IPUnitId INTEGER DEFAULT 0,
    Rate     DOUBLE DEFAULT 0,
    IPQty1   DOUBLE DEFAULT 0,
    IPQty2   DOUBLE DEFAULT 0,
    IPQty3   DOUBLE DEFAULT 0,
    IPQty4   DOUBLE DEFAULT 0,
    IPQty5   DOUBLE DEFAULT 0,
    BOM2Ext1 DOUBLE DEFAULT 0,
    BOM2Ext2 VARCHAR(50) COLLATE NOCASE DEFAULT '',
    Unit2Id  SMALLINT DEFAULT 0
);
CREATE INDEX BOM2_Head ON BOM2 (BOM1Id);
CREATE INDEX BOM2_Prd ON BOM2 (IPPrdId);

-- The by-product quantity lives in BPQty2; BPQty is written 0.
CREATE TABLE BOM3 (
    BOM3Id    INTEGER NOT NULL UNIQUE,
    BOM1Id    INTEGER DEFAULT 0,
    SrNo      INTEGER DEFAULT 0,
    BPPrdId   INTEGER DEFAULT 0,
    BPQty     INTEGER DEFAULT 0,
    BPUnitId  SMALLINT DEFAULT 0,
    Rate      DOUBLE DEFAULT 0,
    BPQty1    DOUBLE DEFAULT 0,
    BPQty2    DOUBLE DEFAULT 0,
    BPQty3    DOUBLE DEFAULT 0,
    BPQty4    DOUBLE DEFAULT 0,
    BPQty5    DOUBLE DEFAULT 0,
    BOM3Ext1  DOUBLE DEFAULT 0,
    BOM3Ext2  VARCHAR(50) COLLATE NOCASE DEFAULT '',
    BPUnit2Id SMALLINT DEFAULT 0
);
CREATE INDEX BOM3_Head ON BOM3 (BOM1Id);
CREATE INDEX BOM3_Prd ON BOM3 (BPPrdId);

CREATE TABLE DeptMst (
    DeptId   INTEGER NOT NULL UNIQUE,
    NewId    SMALLINT DEFAULT 0,
    LocId    SMALLINT DEFAULT 0,
    DeptCode VARCHAR(20) COLLATE NOCASE DEFAULT '',
    DeptName VARCHAR(100) COLLATE NOCASE DEFAULT '',
    DeptExt1 VARCHAR(50) COLLATE NOCASE DEFAULT '',
    DeptExt2 VARCHAR(50) COLLATE NOCASE DEFAULT ''
);
CREATE INDEX DeptMst_Co ON DeptMst (NewId, DeptCode);

-- User-defined document fields; their values are kept per document in SpFldDet.
CREATE TABLE SpFldMst (
    SPFldId      INTEGER NOT NULL UNIQUE,
    SpFldNewId   SMALLINT DEFAULT 0,
    SPFldDocType VARCHAR(2) COLLATE NOCASE DEFAULT '',
    SpFldDocId   SMALLINT DEFAULT 0,
    SPFldName    VARCHAR(50) COLLATE NOCASE DEFAULT '',
    SpFldValid   VARCHAR(2) COLLATE NOCASE DEFAULT ''
);
CREATE INDEX SpFldMst_Doc ON SpFldMst (SpFldNewId, SPFldDocType, SpFldDocId);

-- The sales bill's export papers: its extra fields from the start.
INSERT INTO SpFldMst (SPFldId, SpFldNewId, SPFldDocType, SpFldDocId, SPFldName, SpFldValid) VALUES
    (1, 0, '1', 165, 'Pre carriage by', '0'),
    (2, 0, '1', 165, 'Place of rct of pre carriage', '0'),
    (3, 0, '1', 165, 'Country of origin on goods', '0'),
    (4, 0, '1', 165, 'Country of final destination', '0'),
    (5, 0, '1', 165, 'Vessel flight No.', '0'),
    (6, 0, '1', 165, 'Port of loading', '0'),
    (7, 0, '1', 165, 'Port of discharge', '0'),
    (8, 0, '1', 165, 'Final destination', '0'),
    (9, 0, '1', 165, 'Gross weight', '0'),
    (10, 0, '1', 165, 'Net weight', '0'),
    (11, 0, '1', 165, 'Marks & Nos/Container No', '0');

-- The extra fields of vouchers; their values are kept per voucher in File1FldDet.
CREATE TABLE File1FldMst (
    File1FldId      INTEGER NOT NULL UNIQUE,
    File1FldNewId   SMALLINT DEFAULT 0,
    File1FldDocType VARCHAR(2) COLLATE NOCASE DEFAULT '',
    File1FldDocId   SMALLINT DEFAULT 0,
    File1FldName    VARCHAR(20) COLLATE NOCASE DEFAULT '',
    File1FldValid   VARCHAR(2) COLLATE NOCASE DEFAULT ''
);
CREATE INDEX File1FldMst_File1FldNewId ON File1FldMst (File1FldNewId);
CREATE INDEX File1FldMst_File1FldDocId ON File1FldMst (File1FldDocId);
CREATE INDEX File1FldMst_File1FldValid ON File1FldMst (File1FldValid);

CREATE TABLE MsgMst (
    MsgId   INTEGER NOT NULL UNIQUE,
    NewId   SMALLINT DEFAULT 0,
    MsgText TEXT COLLATE NOCASE DEFAULT ''
);
CREATE INDEX MsgMst_Co ON MsgMst (NewId);

-- Delivered account groups.
INSERT INTO ActGrpMst (ActGrpId, ActGrpName, ActGrpType, ActGrpCode, OldId, NewID, ActGrpExt) VALUES
    (1, 'Capital Account', 'LIAB', 'CAP', 0, 0, '0'),
    (2, 'Cash-in-hand', 'CASH', 'CASH', 0, 0, '0'),
    (3, 'Bank Accounts', 'BANK', 'BANK', 0, 0, '0'),
    (4, 'Sundry Debtors', 'ASST', 'SDR', 0, 0, '0'),
    (5, 'Sundry Creditors', 'LIAB', 'SCR', 0, 0, '0'),
    (6, 'Sales Accounts', 'SALE', 'SALES', 0, 0, '1'),
    (7, 'Purchase Accounts', 'PURC', 'PURCH', 0, 0, '1'),
    (8, 'Indirect Expenses', 'EXPN', 'INDEXP', 0, 0, '0'),
    (9, 'Direct Expenses', 'EXPN', 'DIREXP', 0, 0, '1'),
    (10, 'Indirect Incomes', 'INCO', 'INDINC', 0, 0, '0'),
    (11, 'Direct Incomes', 'INCO', 'DIRINC', 0, 0, '1'),
    (12, 'Fixed Assets', 'ASST', 'FA', 0, 0, '0'),
    (13, 'Investments', 'ASST', 'INV', 0, 0, '0'),
    (14, 'Loans and Advances (Asset)', 'ASST', 'LNADV', 0, 0, '0'),
    (15, 'Deposits (Asset)', 'ASST', 'DEP', 0, 0, '0'),
    (16, 'Secured Loans', 'LIAB', 'SECLN', 0, 0, '0'),
    (17, 'Unsecured Loans', 'LIAB', 'UNSECLN', 0, 0, '0'),
    (18, 'Reserves and Surplus', 'LIAB', 'RES', 0, 0, '0'),
    (19, 'Current Assets', 'ASST', 'CURAST', 0, 0, '0'),
    (20, 'Current Liabilities', 'LIAB', 'CURLIB', 0, 0, '0'),
    (21, 'Provisions', 'LIAB', 'PROV', 0, 0, '0'),
    (22, 'Employees', 'EMPY', 'EMP', 0, 0, '0'),
    (23, 'Suspense Account', 'LIAB', 'SUSP', 0, 0, '0'),
    (24, 'Duties and Taxes', 'LIAB', 'DUTY', 0, 0, '0');

-- Delivered accounts. 13 and 14 are made by the opening-balance window when it needs them.
INSERT INTO ActMst (ActId, ActName, ActGrpId, NewID, OldId, ActType, ActUsrCode1, ActUsrCode2, Mstts, ActReserve) VALUES
    (1, 'Cash', 2, 0, 0, '', 'CASH', 0, 1, 0),
    (2, 'Sales', 6, 0, 0, '', 'SALES', 0, 1, 0),
    (3, 'Purchase', 7, 0, 0, '', 'PURCH', 0, 1, 0),
    (11, 'PLA Excise Duty', 24, 0, 0, '', 'PLAED', 0, 1, 0),
    (12, 'PLA Education Cess', 24, 0, 0, '', 'PLAEC', 0, 1, 0),
    (24, 'PLA Other Deposit', 24, 0, 0, '', 'PLAOTH', 0, 1, 0),
    (25, 'PLA Higher Education Cess', 24, 0, 0, '', 'PLAHEC', 0, 1, 31),
    (26, 'Round Off', 8, 0, 0, '', 'ROUND', 0, 1, 0),
    (29, 'TDS', 24, 0, 0, 'LIAB', '', 0, 2, 0);

INSERT INTO PrdCaption (PrdCapId, NewID, OldId, Cap1, Cap2, Cap3, Cap4, Cap5) VALUES
    (1, 0, 0, 'Classification 1', 'Classification 2', 'Classification 3', 'Classification 4', 'Classification 5');

-- Extra fields whose ids other parts of the system read by number.
INSERT INTO PrdFld (PrdFldId, NewID, PrdFldName, PrdFldValId) VALUES
    (1, 0, 'Location', 0),
    (3, 0, 'Length', 0),
    (4, 0, 'Width', 0),
    (5, 0, 'Thickness', 0),
    (6, 0, 'Range From', 0),
    (7, 0, 'Range To', 0),
    (8, 0, 'Weight', 0),
    (9, 0, 'FACTOR', 0),
    (10, 0, 'Qty Per Package', 0);

-- Link definitions: which next kind may be built from which base kind.
CREATE TABLE AgQDef (
    AgQDefId   INTEGER NOT NULL UNIQUE,
    NewId      SMALLINT DEFAULT 0,
    LinkName   VARCHAR(100) COLLATE NOCASE DEFAULT '',
    DocType1   VARCHAR(2) COLLATE NOCASE DEFAULT '',
    DocId1     SMALLINT DEFAULT 0,
    DocType2   VARCHAR(2) COLLATE NOCASE DEFAULT '',
    DocId2     SMALLINT DEFAULT 0,
    LinkBase   SMALLINT DEFAULT 0,
    BaseEdit   SMALLINT DEFAULT 0,
    NextValid  SMALLINT DEFAULT 0,
    AgQDefExt1 VARCHAR(100) COLLATE NOCASE DEFAULT '',
    AgQDefExt2 VARCHAR(100) COLLATE NOCASE DEFAULT ''
);
CREATE INDEX AgQDef_Base ON AgQDef (NewId, DocType1, DocId1);
CREATE INDEX AgQDef_Next ON AgQDef (NewId, DocType2, DocId2);

-- Per document kind, whether its entry window applies its stricter checks
-- ("1" first) and the note it shows. Delivered empty: without a row the
-- checks stay off.
CREATE TABLE DocValid (
    NewId    SMALLINT DEFAULT 0,
    DocType  VARCHAR(2) COLLATE NOCASE DEFAULT '',
    DocId    SMALLINT DEFAULT 0,
    DocValid VARCHAR(10) COLLATE NOCASE DEFAULT '',
    DocNote  VARCHAR(255) COLLATE NOCASE DEFAULT ''
);
CREATE INDEX DocValid_Doc ON DocValid (NewId, DocType, DocId);

-- Names of excisable goods, shared by the sales bill, the purchase invoice
-- and the sales order; rows are only ever added, with the name as typed.
CREATE TABLE ExGood (
    ExGoodId   INTEGER NOT NULL UNIQUE,
    ExGoodName VARCHAR(100) COLLATE NOCASE DEFAULT ''
);

-- A party's percentage of the MRP on which excise is assessed, from a date on;
-- the row with the latest date on or before a day is the one in force.
CREATE TABLE PrtyWEx (
    PrtyWExId INTEGER NOT NULL UNIQUE,
    NewId     SMALLINT DEFAULT 0,
    LocId     SMALLINT DEFAULT 0,
    DefDate   DATE,
    ActId     INTEGER DEFAULT 0,
    MRPPer    DOUBLE DEFAULT 0
);
CREATE INDEX PrtyWEx_Act ON PrtyWEx (ActId);
CREATE INDEX PrtyWEx_Loc ON PrtyWEx (LocId);
CREATE INDEX PrtyWEx_New ON PrtyWEx (NewId);

-- The denominations a cash deposit counts: a note's face value in rupees,
-- "-1" for the coins.
CREATE TABLE NoteMst (
    Note VARCHAR(10) COLLATE NOCASE NOT NULL UNIQUE
);
INSERT INTO NoteMst (Note) VALUES ('1000'), ('500'), ('100'), ('50'), ('20'), ('10'), ('5'), ('2'), ('1'), ('-1');

-- Per bank account of the company and country: the bank details a payer
-- abroad needs; and what the bill print shows for each such row.
CREATE TABLE BOCI (
    BOCIId       INTEGER NOT NULL UNIQUE,
    ActId        INTEGER DEFAULT 0,
    CountryName  VARCHAR(100) COLLATE NOCASE DEFAULT '',
    BankName     VARCHAR(200) COLLATE NOCASE DEFAULT '',
    StateName    VARCHAR(100) COLLATE NOCASE DEFAULT '',
    CityName     VARCHAR(100) COLLATE NOCASE DEFAULT '',
    SWIFTCode    VARCHAR(50) COLLATE NOCASE DEFAULT '',
    ACNo         VARCHAR(50) COLLATE NOCASE DEFAULT '',
    IBANNo       VARCHAR(50) COLLATE NOCASE DEFAULT '',
    ACName       VARCHAR(200) COLLATE NOCASE DEFAULT '',
    ACSwiftCode  VARCHAR(50) COLLATE NOCASE DEFAULT '',
    ChipsABANo   VARCHAR(30) COLLATE NOCASE DEFAULT '',
    FedwireABANo VARCHAR(30) COLLATE NOCASE DEFAULT '',
    ChipsUIDNo   VARCHAR(30) COLLATE NOCASE DEFAULT ''
);
CREATE INDEX BOCI_Act ON BOCI (ActId);

CREATE TABLE BankSet (
    BankSetId INTEGER NOT NULL UNIQUE,
    ActId     INTEGER DEFAULT 0,
    BOCIId    INTEGER DEFAULT 0,
    PrintSet  VARCHAR(50) COLLATE NOCASE DEFAULT ''
);
CREATE INDEX BankSet_Act ON BankSet (ActId);
CREATE INDEX BankSet_BOCI ON BankSet (BOCIId);

-- Automatic-issue definitions: what a sale of a product issues by itself.
-- Delivered empty; nothing in the program writes them.
CREATE TABLE AutoIsue1 (
    AI1Id     INTEGER NOT NULL UNIQUE,
    NewId     SMALLINT DEFAULT 0,
    LocId     SMALLINT DEFAULT 0,
    DocPref   VARCHAR(20) COLLATE NOCASE DEFAULT '',
    DocNo     INTEGER DEFAULT 0,
    DocDate   DATE,
    IsuPrdId  INTEGER DEFAULT 0,
    IsuQty    DOUBLE DEFAULT 0,
    IsuUnitId SMALLINT DEFAULT 0,
    Remark    VARCHAR(100) COLLATE NOCASE DEFAULT '',
    IsuQty1   DOUBLE DEFAULT 0,
    IsuQty2   DOUBLE DEFAULT 0,
    IsuQty3   DOUBLE DEFAULT 0,
    IsuQty4   DOUBLE DEFAULT 0,
    IsuQty5   DOUBLE DEFAULT 0,
    AI1Ext1   DOUBLE DEFAULT 0,
    AI1Ext2   VARCHAR(50) COLLATE NOCASE DEFAULT '',
    AI1Ext3   VARCHAR(50) COLLATE NOCASE DEFAULT '',
    AIUnit2Id SMALLINT DEFAULT 0
);
CREATE INDEX AutoIsue1_New ON AutoIsue1 (NewId);
CREATE INDEX AutoIsue1_Loc ON AutoIsue1 (LocId);
CREATE INDEX AutoIsue1_Prd ON AutoIsue1 (IsuPrdId);
CREATE INDEX AutoIsue1_Unit ON AutoIsue1 (IsuUnitId);
CREATE INDEX AutoIsue1_Unit2 ON AutoIsue1 (AIUnit2Id);

CREATE TABLE AutoIsue2 (
    AI2Id      INTEGER NOT NULL UNIQUE,
    AI1Id      INTEGER DEFAULT 0,
    SrNo       INTEGER DEFAULT 0,
    AI2PrdId   INTEGER DEFAULT 0,
    AI2Qty     DOUBLE DEFAULT 0,
    AI2UnitId  SMALLINT DEFAULT 0,
    Rate       DOUBLE DEFAULT 0,
    AI2Qty1    DOUBLE DEFAULT 0,
    AI2Qty2    DOUBLE DEFAULT 0,
    AI2Qty3    DOUBLE DEFAULT 0,
    AI2Qty4    DOUBLE DEFAULT 0,
    AI2Qty5    DOUBLE DEFAULT 0,
    AI2Ext1    DOUBLE DEFAULT 0,
    AI2Ext2    VARCHAR(50) COLLATE NOCASE DEFAULT '',
    AI2Unit2Id SMALLINT DEFAULT 0
);
CREATE INDEX AutoIsue2_Head ON AutoIsue2 (AI1Id);
CREATE INDEX AutoIsue2_Prd ON AutoIsue2 (AI2PrdId);
CREATE INDEX AutoIsue2_Unit ON AutoIsue2 (AI2UnitId);
CREATE INDEX AutoIsue2_Unit2 ON AutoIsue2 (AI2Unit2Id);

-- The place and handling masters that another data folder's merge brings:
-- countries, states and cities, locations with their stores and godowns,
-- consignee categories, natures of removal and cost centres. Widths: data/README.md.
CREATE TABLE CountryMst (
    CountryId   INTEGER NOT NULL UNIQUE,
    CountryCode VARCHAR(10) COLLATE NOCASE DEFAULT '',
    CountryName VARCHAR(50) COLLATE NOCASE DEFAULT ''
);
CREATE INDEX CountryMst_Name ON CountryMst (CountryName);

CREATE TABLE StateMst (
    StateId   INTEGER NOT NULL UNIQUE,
    StateCode VARCHAR(10) COLLATE NOCASE DEFAULT '',
    StateName VARCHAR(50) COLLATE NOCASE DEFAULT '',
    CountryId INTEGER DEFAULT 0
);
CREATE INDEX StateMst_Name ON StateMst (StateName);

CREATE TABLE CityMst (
    CityId   INTEGER NOT NULL UNIQUE,
    CityCode VARCHAR(10) COLLATE NOCASE DEFAULT '',
    CityName VARCHAR(50) COLLATE NOCASE DEFAULT '',
    StateId  INTEGER DEFAULT 0
);
CREATE INDEX CityMst_Name ON CityMst (CityName);

CREATE TABLE LocMst (
    LocId        INTEGER NOT NULL UNIQUE,
    NewID        SMALLINT DEFAULT 0,
    LocCode      VARCHAR(15) COLLATE NOCASE DEFAULT '',
    LocName      VARCHAR(50) COLLATE NOCASE DEFAULT '',
    LocAdd1      VARCHAR(50) COLLATE NOCASE DEFAULT '',
    LocAdd2      VARCHAR(50) COLLATE NOCASE DEFAULT '',
    LocAdd3      VARCHAR(50) COLLATE NOCASE DEFAULT '',
    LocPin       VARCHAR(10) COLLATE NOCASE DEFAULT '',
    LocPhone1    VARCHAR(30) COLLATE NOCASE DEFAULT '',
    LocPhone2    VARCHAR(30) COLLATE NOCASE DEFAULT '',
    LocFax       VARCHAR(30) COLLATE NOCASE DEFAULT '',
    LocEmail     VARCHAR(50) COLLATE NOCASE DEFAULT '',
    LocHead1     VARCHAR(50) COLLATE NOCASE DEFAULT '',
    LocHead2     VARCHAR(50) COLLATE NOCASE DEFAULT '',
    LocCityId    INTEGER DEFAULT 0,
    LocStateId   INTEGER DEFAULT 0,
    LocCountryId INTEGER DEFAULT 0,
    LocRmk       VARCHAR(100) COLLATE NOCASE DEFAULT ''
);
CREATE INDEX LocMst_Name ON LocMst (NewID, LocName);

CREATE TABLE StoreMst (
    StoreId   INTEGER NOT NULL UNIQUE,
    NewID     SMALLINT DEFAULT 0,
    StoreCode VARCHAR(15) COLLATE NOCASE DEFAULT '',
    StoreName VARCHAR(50) COLLATE NOCASE DEFAULT '',
    StoreRmk  VARCHAR(100) COLLATE NOCASE DEFAULT '',
    LocId     INTEGER DEFAULT 0
);
CREATE INDEX StoreMst_Name ON StoreMst (NewID, StoreName);

CREATE TABLE GdnMst (
    GdnId   INTEGER NOT NULL UNIQUE,
    NewID   SMALLINT DEFAULT 0,
    GdnCode VARCHAR(15) COLLATE NOCASE DEFAULT '',
    GdnName VARCHAR(50) COLLATE NOCASE DEFAULT '',
    GdnRmk  VARCHAR(100) COLLATE NOCASE DEFAULT '',
    LocId   INTEGER DEFAULT 0
);
CREATE INDEX GdnMst_Name ON GdnMst (NewID, GdnName);

CREATE TABLE CngeeCat (
    CatId    INTEGER NOT NULL UNIQUE,
    Category VARCHAR(50) COLLATE NOCASE DEFAULT ''
);

CREATE TABLE NatRmvMst (
    NatRmvId INTEGER NOT NULL UNIQUE,
    NatOfRmv VARCHAR(100) COLLATE NOCASE DEFAULT ''
);

CREATE TABLE CostMst (
    CostId   INTEGER NOT NULL UNIQUE,
    NewID    SMALLINT DEFAULT 0,
    CostCode VARCHAR(15) COLLATE NOCASE DEFAULT '',
    CostName VARCHAR(50) COLLATE NOCASE DEFAULT '',
    CostRmk  VARCHAR(100) COLLATE NOCASE DEFAULT '',
    LocId    INTEGER DEFAULT 0,
    CostExt  VARCHAR(50) COLLATE NOCASE DEFAULT '',
    UserId   SMALLINT DEFAULT 0
);
CREATE INDEX CostMst_Name ON CostMst (NewID, CostName);

-- The highest key ever given in each table of this file, so that a deleted
-- row's key never returns under a new row.
CREATE TABLE KeyMarks (
    TblName TEXT NOT NULL UNIQUE COLLATE NOCASE,
    LastId  INTEGER NOT NULL DEFAULT 0
);

-- version: 4
-- Company template: the master file, copied to "M" & company & ".sdb".
-- Delivered rows carry company 0; company creation stamps its own id into them.

-- Accounts. Ids 1 to 30 are reserved for the delivered accounts.
CREATE TABLE ActMst (
    ActId       INTEGER NOT NULL UNIQUE,
    ActName     VARCHAR(100) COLLATE NOCASE,
    ActGrpId    INTEGER,
    NewID       SMALLINT,
    OldId       SMALLINT,
    ActType     VARCHAR(10) COLLATE NOCASE,
    ActUsrCode1 VARCHAR(50) COLLATE NOCASE,
    ActUsrCode2 SMALLINT,
    Mstts       SMALLINT,
    ActReserve  SMALLINT
);
CREATE INDEX ActMst_Name ON ActMst (NewID, ActName);
CREATE INDEX ActMst_Code ON ActMst (NewID, ActUsrCode1);
CREATE INDEX ActMst_Grp ON ActMst (ActGrpId);

CREATE TABLE ActDet (
    MCityId    INTEGER,
    MStateId   INTEGER,
    MCountryId INTEGER,
    MPhoneO1   VARCHAR(30) COLLATE NOCASE,
    MPhoneO2   VARCHAR(30) COLLATE NOCASE,
    MPhoneO3   VARCHAR(30) COLLATE NOCASE,
    MPhoneO4   VARCHAR(30) COLLATE NOCASE,
    MFax       VARCHAR(30) COLLATE NOCASE,
    ActId      INTEGER NOT NULL UNIQUE,
    MName      VARCHAR(50) COLLATE NOCASE,
    MSirName   VARCHAR(50) COLLATE NOCASE,
    MAdd1      VARCHAR(50) COLLATE NOCASE,
    MAdd2      VARCHAR(50) COLLATE NOCASE,
    MAdd3      VARCHAR(100) COLLATE NOCASE,
    MCity      VARCHAR(50) COLLATE NOCASE,
    MPin       VARCHAR(10) COLLATE NOCASE,
    MState     VARCHAR(50) COLLATE NOCASE,
    MCountry   VARCHAR(50) COLLATE NOCASE,
    MPhoneR    VARCHAR(30) COLLATE NOCASE,
    MPhoneO    VARCHAR(30) COLLATE NOCASE,
    MWLL       VARCHAR(30) COLLATE NOCASE,
    MMobile    VARCHAR(15) COLLATE NOCASE,
    MEmail     VARCHAR(50) COLLATE NOCASE,
    MURL       VARCHAR(50) COLLATE NOCASE,
    CSTNo      VARCHAR(50) COLLATE NOCASE,
    BSTNo      VARCHAR(50) COLLATE NOCASE,
    ExRegNo    VARCHAR(20) COLLATE NOCASE,
    ECCNo      VARCHAR(20) COLLATE NOCASE,
    ExRng      VARCHAR(30) COLLATE NOCASE,
    ExCom      VARCHAR(30) COLLATE NOCASE,
    ExDiv      VARCHAR(30) COLLATE NOCASE,
    MType      SMALLINT
);

CREATE TABLE ActLimit (
    ActLimitId   INTEGER NOT NULL UNIQUE,
    NewId        SMALLINT,
    ActLimitDr   DOUBLE,
    ActLimitDays SMALLINT,
    ActLimitExt1 DOUBLE,
    ActLimitExt2 VARCHAR(50) COLLATE NOCASE,
    ActId        SMALLINT
);
CREATE INDEX ActLimit_Act ON ActLimit (NewId, ActId);

CREATE TABLE ActExt (
    ActExtId   INTEGER NOT NULL UNIQUE,
    ActId      INTEGER,
    CapShare   REAL,
    Message    VARCHAR(100) COLLATE NOCASE,
    ActExtExt1 DOUBLE,
    ActExtExt2 DOUBLE,
    ActExtExt3 VARCHAR(50) COLLATE NOCASE,
    ActExtExt4 VARCHAR(50) COLLATE NOCASE
);
CREATE INDEX ActExt_Act ON ActExt (ActId);

-- Account groups: a flat list. Ids up to 30 are delivered.
CREATE TABLE ActGrpMst (
    ActGrpId   INTEGER NOT NULL UNIQUE,
    ActGrpName VARCHAR(100) COLLATE NOCASE,
    ActGrpType VARCHAR(10) COLLATE NOCASE,
    ActGrpCode VARCHAR(20) COLLATE NOCASE,
    OldId      SMALLINT,
    NewID      SMALLINT,
    ActGrpExt  VARCHAR(50) COLLATE NOCASE
);
CREATE INDEX ActGrpMst_Name ON ActGrpMst (NewID, ActGrpName);
CREATE INDEX ActGrpMst_Code ON ActGrpMst (NewID, ActGrpCode);
CREATE INDEX ActGrpMst_Type ON ActGrpMst (NewID, ActGrpType);

-- Products.
CREATE TABLE PrdMst (
    PrdId        INTEGER NOT NULL UNIQUE,
    NewID        SMALLINT,
    PrdName      VARCHAR(255) COLLATE NOCASE,
    PrdSpec      VARCHAR(255) COLLATE NOCASE,
    Prdtype      VARCHAR(2) COLLATE NOCASE,
    PrdCode      VARCHAR(50) COLLATE NOCASE,
    PrdGrpId     INTEGER,
    PrdUnit1Id   INTEGER,
    PrdTerifCls  VARCHAR(50) COLLATE NOCASE,
    PrdMinLevel  DOUBLE,
    PrdMaxLevel  DOUBLE,
    PrdReOrd     DOUBLE,
    PrdIdMark    VARCHAR(50) COLLATE NOCASE,
    PrdNoCtrl    VARCHAR(2) COLLATE NOCASE,
    PrdChaptHead VARCHAR(50) COLLATE NOCASE,
    PrdExt1      VARCHAR(50) COLLATE NOCASE,
    PrdExt2      VARCHAR(50) COLLATE NOCASE,
    PrdId1       INTEGER,
    PrdId2       INTEGER,
    PrdId3       INTEGER,
    PrdId4       INTEGER,
    PrdId5       INTEGER,
    Unit2Id      SMALLINT,
    UnitConv     DOUBLE
);
CREATE INDEX PrdMst_Name ON PrdMst (NewID, PrdName);
CREATE INDEX PrdMst_Code ON PrdMst (NewID, PrdCode);
CREATE INDEX PrdMst_Grp ON PrdMst (PrdGrpId);

-- The five name parts of a product.
CREATE TABLE PrdMst1 (PrdId1 INTEGER NOT NULL UNIQUE, NewID SMALLINT, PrdName1 VARCHAR(40) COLLATE NOCASE);
CREATE TABLE PrdMst2 (PrdId2 INTEGER NOT NULL UNIQUE, NewID SMALLINT, PrdName2 VARCHAR(40) COLLATE NOCASE);
CREATE TABLE PrdMst3 (PrdId3 INTEGER NOT NULL UNIQUE, NewID SMALLINT, PrdName3 VARCHAR(40) COLLATE NOCASE);
CREATE TABLE PrdMst4 (PrdId4 INTEGER NOT NULL UNIQUE, NewID SMALLINT, PrdName4 VARCHAR(40) COLLATE NOCASE);
CREATE TABLE PrdMst5 (PrdId5 INTEGER NOT NULL UNIQUE, NewID SMALLINT, PrdName5 VARCHAR(40) COLLATE NOCASE);
CREATE INDEX PrdMst1_Name ON PrdMst1 (NewID, PrdName1);
CREATE INDEX PrdMst2_Name ON PrdMst2 (NewID, PrdName2);
CREATE INDEX PrdMst3_Name ON PrdMst3 (NewID, PrdName3);
CREATE INDEX PrdMst4_Name ON PrdMst4 (NewID, PrdName4);
CREATE INDEX PrdMst5_Name ON PrdMst5 (NewID, PrdName5);

CREATE TABLE PrdCaption (
    PrdCapId INTEGER NOT NULL UNIQUE,
    NewID    SMALLINT,
    OldId    SMALLINT,
    Cap1     VARCHAR(50) COLLATE NOCASE,
    Cap2     VARCHAR(50) COLLATE NOCASE,
    Cap3     VARCHAR(50) COLLATE NOCASE,
    Cap4     VARCHAR(50) COLLATE NOCASE,
    Cap5     VARCHAR(50) COLLATE NOCASE
);
CREATE INDEX PrdCaption_Co ON PrdCaption (NewID);

CREATE TABLE PrdGrpMn (
    PrdGrpMnId   INTEGER NOT NULL UNIQUE,
    NewID        SMALLINT,
    PrdGrpMnName VARCHAR(200) COLLATE NOCASE,
    PrdGrpMnCode VARCHAR(10) COLLATE NOCASE,
    PrdGrpMnRmk  VARCHAR(255) COLLATE NOCASE
);
CREATE INDEX PrdGrpMn_Name ON PrdGrpMn (NewID, PrdGrpMnName);
CREATE INDEX PrdGrpMn_Code ON PrdGrpMn (NewID, PrdGrpMnCode);

CREATE TABLE PrdGrpMst (
    PrdGrpId   INTEGER NOT NULL UNIQUE,
    NewID      SMALLINT,
    PrdGrpMnId INTEGER,
    PrdGrpName VARCHAR(200) COLLATE NOCASE,
    PrdGrpCode VARCHAR(10) COLLATE NOCASE,
    PrdGrpRmk  VARCHAR(255) COLLATE NOCASE
);
CREATE INDEX PrdGrpMst_Name ON PrdGrpMst (NewID, PrdGrpName);
CREATE INDEX PrdGrpMst_Code ON PrdGrpMst (NewID, PrdGrpCode);
CREATE INDEX PrdGrpMst_Mn ON PrdGrpMst (PrdGrpMnId);

-- Extra fields of products: some ids are read elsewhere by number.
CREATE TABLE PrdFld (
    PrdFldId    INTEGER NOT NULL UNIQUE,
    NewID       SMALLINT,
    PrdFldName  VARCHAR(30) COLLATE NOCASE,
    PrdFldValId SMALLINT
);
CREATE INDEX PrdFld_Name ON PrdFld (PrdFldName);

CREATE TABLE PrdFldValMst (
    PrdFldValId INTEGER NOT NULL UNIQUE,
    PrdFldId    INTEGER,
    PrdFldVal   VARCHAR(100) COLLATE NOCASE
);
CREATE INDEX PrdFldValMst_Fld ON PrdFldValMst (PrdFldId, PrdFldVal);

CREATE TABLE PrdDetFld (
    PrdDetFldId INTEGER NOT NULL UNIQUE,
    PrdId       INTEGER,
    PrdFldId    INTEGER,
    PrdFldVal   VARCHAR(100) COLLATE NOCASE
);
CREATE INDEX PrdDetFld_Prd ON PrdDetFld (PrdId, PrdFldId);
CREATE INDEX PrdDetFld_Fld ON PrdDetFld (PrdFldId);

CREATE TABLE PrdSource (
    PrdSourceId INTEGER NOT NULL UNIQUE,
    PrdSourceDt DATE,
    PrdId       INTEGER,
    ActId       INTEGER,
    SupplCode   VARCHAR(50) COLLATE NOCASE
);
CREATE INDEX PrdSource_Prd ON PrdSource (PrdId);
CREATE INDEX PrdSource_Act ON PrdSource (ActId);

CREATE TABLE PrdTax (
    PrdTaxId   INTEGER NOT NULL UNIQUE,
    NewID      SMALLINT,
    LocId      SMALLINT,
    PrdId      INTEGER,
    PrdTaxDate DATE,
    TaxId      INTEGER,
    PrdTaxRate DOUBLE,
    PrdTaxVal  DOUBLE,
    PrdTaxExt  VARCHAR(50) COLLATE NOCASE
);
CREATE INDEX PrdTax_Prd ON PrdTax (NewID, PrdId, TaxId, PrdTaxDate);

CREATE TABLE PrtyWRate (
    PrtyWRateId  INTEGER NOT NULL UNIQUE,
    NewID        SMALLINT,
    PrdId        INTEGER,
    RateType     VARCHAR(2) COLLATE NOCASE,
    RateDate     DATE,
    ActId        INTEGER,
    PurRate      DOUBLE,
    SalRate      DOUBLE,
    MRP          DOUBLE,
    AbatmentRate DOUBLE,
    WSMethod     VARCHAR(10) COLLATE NOCASE,
    WSRate       REAL,
    WSQty        DOUBLE,
    MarkRate     REAL,
    DiscRate     REAL,
    TaxType      SMALLINT,
    TaxRate      REAL,
    DefType      VARCHAR(2) COLLATE NOCASE
);
CREATE INDEX PrtyWRate_Prd ON PrtyWRate (NewID, PrdId, RateDate);
CREATE INDEX PrtyWRate_Act ON PrtyWRate (ActId);

-- Units: one list per master file, no company column.
CREATE TABLE UnitMst (
    UnitId    INTEGER NOT NULL UNIQUE,
    UnitName  VARCHAR(50) COLLATE NOCASE,
    UnitsName VARCHAR(20) COLLATE NOCASE,
    Unit2Id   INTEGER,
    UnitConv  DOUBLE,
    MOut      VARCHAR(2) COLLATE NOCASE,
    WID       INTEGER,
    EDT       DATE,
    MDT       DATE,
    LocIdD    SMALLINT,
    LocIdS    SMALLINT,
    LocId     SMALLINT,
    UnitIdOL  INTEGER
);
CREATE INDEX UnitMst_Name ON UnitMst (UnitName);
CREATE INDEX UnitMst_SName ON UnitMst (UnitsName);

CREATE TABLE PackMst (
    TypeId   INTEGER NOT NULL UNIQUE,
    PackType VARCHAR(50) COLLATE NOCASE
);
CREATE INDEX PackMst_Name ON PackMst (PackType);

CREATE TABLE TermMst (
    TermId   INTEGER NOT NULL UNIQUE,
    TermName VARCHAR(100) COLLATE NOCASE
);
CREATE INDEX TermMst_Name ON TermMst (TermName);

-- Bills of material: header, input lines, by-product lines.
CREATE TABLE BOM1 (
    BOM1Id    INTEGER NOT NULL UNIQUE,
    DocPref   VARCHAR(20) COLLATE NOCASE,
    DocNo     INTEGER,
    NewID     SMALLINT,
    OPPrdId   INTEGER,
    OpQty     DOUBLE,
    OPUnitId  INTEGER,
    Remark    VARCHAR(255) COLLATE NOCASE,
    DocDate   DATE,
    OPQty1    DOUBLE,
    OPUnit2Id SMALLINT,
    BOM1Ext2  VARCHAR(50) COLLATE NOCASE,
    OPQty2    DOUBLE,
    OPQty3    DOUBLE,
    OPQty4    DOUBLE,
    OPQty5    DOUBLE,
    BOM1Ext1  DOUBLE,
    BOM1Ext3  VARCHAR(50) COLLATE NOCASE
);
CREATE INDEX BOM1_Doc ON BOM1 (NewID, DocPref, DocNo);
CREATE INDEX BOM1_Prd ON BOM1 (NewID, OPPrdId, DocDate);

CREATE TABLE BOM2 (
    BOM2Id   INTEGER NOT NULL UNIQUE,
    BOM1Id   INTEGER,
    SrNo     SMALLINT,
    IPPrdId  INTEGER,
    IPQty    DOUBLE,
    IPUnitId INTEGER,
    Rate     DOUBLE,
    IPQty1   DOUBLE,
    IPQty2   DOUBLE,
    IPQty3   DOUBLE,
    IPQty4   DOUBLE,
    IPQty5   DOUBLE,
    BOM2Ext1 DOUBLE,
    BOM2Ext2 VARCHAR(50) COLLATE NOCASE,
    Unit2Id  SMALLINT
);
CREATE INDEX BOM2_Head ON BOM2 (BOM1Id);
CREATE INDEX BOM2_Prd ON BOM2 (IPPrdId);

-- The by-product quantity lives in BPQty2; BPQty is written 0.
CREATE TABLE BOM3 (
    BOM3Id    INTEGER NOT NULL UNIQUE,
    BOM1Id    INTEGER,
    SrNo      INTEGER,
    BPPrdId   INTEGER,
    BPQty     INTEGER,
    BPUnitId  SMALLINT,
    Rate      DOUBLE,
    BPQty1    DOUBLE,
    BPQty2    DOUBLE,
    BPQty3    DOUBLE,
    BPQty4    DOUBLE,
    BPQty5    DOUBLE,
    BOM3Ext1  DOUBLE,
    BOM3Ext2  VARCHAR(50) COLLATE NOCASE,
    BPUnit2Id SMALLINT
);
CREATE INDEX BOM3_Head ON BOM3 (BOM1Id);
CREATE INDEX BOM3_Prd ON BOM3 (BPPrdId);

CREATE TABLE DeptMst (
    DeptId   INTEGER NOT NULL UNIQUE,
    NewId    SMALLINT,
    LocId    SMALLINT,
    DeptCode VARCHAR(20) COLLATE NOCASE,
    DeptName VARCHAR(100) COLLATE NOCASE,
    DeptExt1 VARCHAR(50) COLLATE NOCASE,
    DeptExt2 VARCHAR(50) COLLATE NOCASE
);
CREATE INDEX DeptMst_Co ON DeptMst (NewId, DeptCode);

-- User-defined document fields; their values are kept per document in SpFldDet.
CREATE TABLE SpFldMst (
    SPFldId      INTEGER NOT NULL UNIQUE,
    SpFldNewId   SMALLINT,
    SPFldDocType VARCHAR(2) COLLATE NOCASE,
    SpFldDocId   SMALLINT,
    SPFldName    VARCHAR(50) COLLATE NOCASE,
    SpFldValid   VARCHAR(2) COLLATE NOCASE
);
CREATE INDEX SpFldMst_Doc ON SpFldMst (SpFldNewId, SPFldDocType, SpFldDocId);

CREATE TABLE MsgMst (
    MsgId   INTEGER NOT NULL UNIQUE,
    NewId   SMALLINT,
    MsgText TEXT COLLATE NOCASE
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
    NewId      SMALLINT,
    LinkName   VARCHAR(100) COLLATE NOCASE,
    DocType1   VARCHAR(2) COLLATE NOCASE,
    DocId1     SMALLINT,
    DocType2   VARCHAR(2) COLLATE NOCASE,
    DocId2     SMALLINT,
    LinkBase   SMALLINT,
    BaseEdit   SMALLINT,
    NextValid  SMALLINT,
    AgQDefExt1 VARCHAR(100) COLLATE NOCASE,
    AgQDefExt2 VARCHAR(100) COLLATE NOCASE
);
CREATE INDEX AgQDef_Base ON AgQDef (NewId, DocType1, DocId1);
CREATE INDEX AgQDef_Next ON AgQDef (NewId, DocType2, DocId2);

-- The highest key ever given in each table of this file, so that a deleted
-- row's key never returns under a new row.
CREATE TABLE KeyMarks (
    TblName TEXT NOT NULL UNIQUE COLLATE NOCASE,
    LastId  INTEGER NOT NULL DEFAULT 0
);

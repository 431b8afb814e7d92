-- version: 4
-- Company template: the year transaction file, copied to "T" & company & year & ".sdb".

-- Document header of every bill and stock document (class 1).
CREATE TABLE SP (
    SPId          INTEGER NOT NULL UNIQUE,
    DocPref       VARCHAR(20) COLLATE NOCASE,
    DocNo         INTEGER,
    NewID         SMALLINT,
    OldId         SMALLINT,
    LocId         SMALLINT,
    SManId        SMALLINT,
    GdnId         SMALLINT,
    IdMark1       VARCHAR(50) COLLATE NOCASE,
    IdMark2       VARCHAR(50) COLLATE NOCASE,
    DocId         SMALLINT,
    DocDate       DATE,
    Grp1Id        INTEGER,
    Act1Id        INTEGER,
    Grp2Id        INTEGER,
    Act2Id        INTEGER,
    CNTId         INTEGER,
    CustId        INTEGER,
    NatRmvId      INTEGER,
    CatId         SMALLINT,
    DueDays       VARCHAR(10) COLLATE NOCASE,
    DCNo          VARCHAR(50) COLLATE NOCASE,
    DCDate        DATE,
    PONo          VARCHAR(50) COLLATE NOCASE,
    PODate        DATE,
    DispThrough   VARCHAR(100) COLLATE NOCASE,
    DispDocNo     VARCHAR(50) COLLATE NOCASE,
    DispDocDate   DATE,
    Destination   VARCHAR(100) COLLATE NOCASE,
    TermsDelevary VARCHAR(100) COLLATE NOCASE,
    BillNo        VARCHAR(50) COLLATE NOCASE,
    BillDate      DATE,
    STaxType      INTEGER,
    DiscRate      DOUBLE,
    DiscVal       DOUBLE,
    STaxRate      DOUBLE,
    STaxVal       DOUBLE,
    SurRate       DOUBLE,
    SurVal        DOUBLE,
    TOTRate       DOUBLE,
    TOTVal        DOUBLE,
    AddOthRate    DOUBLE,
    AddOthVal     DOUBLE,
    LessOthRate   DOUBLE,
    LessOthVal    DOUBLE,
    PackChrgRate  DOUBLE,
    PackChrgVal   DOUBLE,
    ExcRate       DOUBLE,
    ExcVal        DOUBLE,
    ETRate        DOUBLE,
    ETVal         DOUBLE,
    TransIns      DOUBLE,
    RoundUp       DOUBLE,
    AmtRct        DOUBLE,
    IssDate       DATE,
    IssTime       VARCHAR(10) COLLATE NOCASE,
    RemvDate      DATE,
    RemvTime      VARCHAR(10) COLLATE NOCASE,
    DocRmk        VARCHAR(255) COLLATE NOCASE,
    File1Id       INTEGER,
    VehNo         VARCHAR(50) COLLATE NOCASE,
    LRNo          VARCHAR(50) COLLATE NOCASE,
    LRDate        DATE,
    FreightType   VARCHAR(10) COLLATE NOCASE,
    FreightVal    DOUBLE,
    TPTName       VARCHAR(100) COLLATE NOCASE,
    UpStk         VARCHAR(2) COLLATE NOCASE,
    SttsId        VARCHAR(2) COLLATE NOCASE,
    DCGRN         INTEGER,
    LinkId        SMALLINT,
    UserId        SMALLINT,
    CostId        SMALLINT,
    Ext1          VARCHAR(100) COLLATE NOCASE,
    Ext2          INTEGER,
    Ext3          VARCHAR(50) COLLATE NOCASE,
    OctrRate      DOUBLE,
    OctrVal       DOUBLE,
    AORate2       DOUBLE,
    AOVal2        DOUBLE,
    LORate2       DOUBLE,
    LOVal2        DOUBLE
);
CREATE INDEX SP_Date ON SP (NewID, OldId, DocId, DocDate);
CREATE INDEX SP_No ON SP (NewID, OldId, DocId, DocPref, DocNo);
CREATE INDEX SP_Party ON SP (Act1Id);

CREATE TABLE SPDet (
    SPDetId      INTEGER NOT NULL UNIQUE,
    SPId         INTEGER,
    SrNo         SMALLINT,
    PrdId        INTEGER,
    Qty          DOUBLE,
    UnitId       INTEGER,
    Rate         DOUBLE,
    MRPRate      DOUBLE,
    RetlCode     VARCHAR(20) COLLATE NOCASE,
    Disc1Rate    DOUBLE,
    Disc1Val     DOUBLE,
    Disc2Rate    DOUBLE,
    Disc2Val     DOUBLE,
    ExRate       DOUBLE,
    ExPUnit      DOUBLE,
    RgEntNo      VARCHAR(20) COLLATE NOCASE,
    RgPgNo       VARCHAR(20) COLLATE NOCASE,
    PrdExt3      VARCHAR(50) COLLATE NOCASE,
    PrdExt4      VARCHAR(50) COLLATE NOCASE,
    PrdExt5      VARCHAR(50) COLLATE NOCASE,
    Qty1         DOUBLE,
    Qty2         DOUBLE,
    Qty3         DOUBLE,
    Qty4         DOUBLE,
    PackId       INTEGER,
    ArtNo        INTEGER,
    STax1Rate    DOUBLE,
    STax1Val     DOUBLE,
    EDRate       DOUBLE,
    EDVal        DOUBLE,
    DRemark      VARCHAR(50) COLLATE NOCASE,
    SPDetExt     VARCHAR(20) COLLATE NOCASE,
    Qty5         DOUBLE,
    Unit2Id      SMALLINT,
    PackChrgRate DOUBLE,
    PackChrgVal  DOUBLE,
    Add1Rate     DOUBLE,
    Add1Val      DOUBLE,
    ECessRate    REAL,
    ECessVal     DOUBLE,
    HECessRate   REAL,
    HECessVal    DOUBLE,
    Qty6         DOUBLE,
    LnkSPDetId   DOUBLE,
    PrdId2       INTEGER,
    QtyPrd2      DOUBLE,
    RatePrd2     DOUBLE,
    PackCharge   DOUBLE,
    ExumRate     DOUBLE
);
CREATE INDEX SPDet_Head ON SPDet (SPId, SrNo);
CREATE INDEX SPDet_Prd ON SPDet (PrdId);
CREATE INDEX SPDet_Ext ON SPDet (SPDetExt);
CREATE INDEX SPDet_Lnk ON SPDet (LnkSPDetId);
CREATE INDEX SPDet_Prd2 ON SPDet (PrdId2);

-- Tax deducted at source on a purchase invoice.
CREATE TABLE SP1 (
    SP1Id  INTEGER NOT NULL UNIQUE,
    SPId   INTEGER,
    F1Rate REAL,
    F1Val  DOUBLE,
    F2Rate REAL,
    F2Val  DOUBLE,
    F3Rate REAL,
    F3Val  DOUBLE,
    F4Rate REAL,
    F4Val  DOUBLE
);
CREATE INDEX SP1_Doc ON SP1 (SPId);

-- Stock engine. The direction of a movement is decided by the reader from DocId.
CREATE TABLE SF1 (
    SF1Id     INTEGER NOT NULL UNIQUE,
    DocPrefix VARCHAR(20) COLLATE NOCASE,
    DocNo     INTEGER,
    NewID     SMALLINT,
    OldId     SMALLINT,
    LocId     SMALLINT,
    SManId    SMALLINT,
    GdnId     SMALLINT,
    SttsId    VARCHAR(2) COLLATE NOCASE,
    DocId     SMALLINT,
    DocDate   DATE,
    PartyId   INTEGER,
    LinkId    SMALLINT,
    UserId    SMALLINT,
    CostId    SMALLINT,
    SF1Ext    VARCHAR(20) COLLATE NOCASE
);
CREATE INDEX SF1_Date ON SF1 (NewID, OldId, DocId, DocDate);
CREATE INDEX SF1_Party ON SF1 (PartyId);
CREATE INDEX SF1_Cost ON SF1 (CostId);

CREATE TABLE SF2 (
    SF2Id     INTEGER NOT NULL UNIQUE,
    SF1Id     INTEGER,
    SrNo      SMALLINT,
    PrdId     INTEGER,
    Qty       DOUBLE,
    UnitId    INTEGER,
    Rate      DOUBLE,
    SF2Ext    VARCHAR(20) COLLATE NOCASE,
    BatchSize REAL
);
CREATE INDEX SF2_Head ON SF2 (SF1Id);
CREATE INDEX SF2_Prd ON SF2 (PrdId, SF1Id);

-- Production (work in progress) stock engine, shaped as SF1/SF2.
CREATE TABLE PSF1 (
    PSF1Id    INTEGER NOT NULL UNIQUE,
    DocPrefix VARCHAR(20) COLLATE NOCASE,
    DocNo     INTEGER,
    NewID     SMALLINT,
    OldId     SMALLINT,
    LocId     SMALLINT,
    SManId    SMALLINT,
    GdnId     SMALLINT,
    SttsId    VARCHAR(2) COLLATE NOCASE,
    DocId     SMALLINT,
    DocDate   DATE,
    PartyId   INTEGER,
    LinkId    SMALLINT,
    UserId    SMALLINT,
    CostId    SMALLINT,
    PSF1Ext   VARCHAR(20) COLLATE NOCASE
);
CREATE INDEX PSF1_Date ON PSF1 (NewID, OldId, DocId, DocDate);
CREATE INDEX PSF1_Party ON PSF1 (PartyId);
CREATE INDEX PSF1_Cost ON PSF1 (CostId);

CREATE TABLE PSF2 (
    PSF2Id    INTEGER NOT NULL UNIQUE,
    PSF1Id    INTEGER,
    SrNo      SMALLINT,
    PrdId     INTEGER,
    Qty       DOUBLE,
    UnitId    INTEGER,
    Rate      DOUBLE,
    PSF2Ext   VARCHAR(20) COLLATE NOCASE,
    BatchSize REAL
);
CREATE INDEX PSF2_Head ON PSF2 (PSF1Id);
CREATE INDEX PSF2_Prd ON PSF2 (PrdId, PSF1Id);

-- Which engine entries (voucher, stock, work in progress) belong to a document.
CREATE TABLE MdlsDefM (
    MdlDefMId   INTEGER NOT NULL UNIQUE,
    MdlId       SMALLINT,
    MdlEntType  VARCHAR(2) COLLATE NOCASE,
    MdlFrDate   DATE,
    MdlToDate   DATE,
    MdlFrTrnId  INTEGER,
    MdlToTrnId  INTEGER,
    EngnId      SMALLINT,
    EngnDat     VARCHAR(50) COLLATE NOCASE,
    EngnEntType VARCHAR(2) COLLATE NOCASE,
    EngnFrTrnId INTEGER,
    EngnToTrnId INTEGER
);
CREATE INDEX MdlsDefM_Doc ON MdlsDefM (MdlId, EngnId, MdlFrTrnId);
CREATE INDEX MdlsDefM_Engn ON MdlsDefM (EngnId, EngnFrTrnId);

-- Documents generated automatically from a source document.
CREATE TABLE System (
    SystemId INTEGER NOT NULL UNIQUE,
    ScrType  VARCHAR(2) COLLATE NOCASE,
    ScrId    INTEGER,
    ScrDocId SMALLINT,
    DstType  VARCHAR(2) COLLATE NOCASE,
    DstId    INTEGER,
    DstDocId SMALLINT,
    SysExt   VARCHAR(50) COLLATE NOCASE
);
CREATE INDEX System_Scr ON System (ScrId);
CREATE INDEX System_ScrDoc ON System (ScrDocId);
CREATE INDEX System_Dst ON System (DstId);
CREATE INDEX System_DstDoc ON System (DstDocId);

CREATE TABLE SpFldDet (
    SpFldDetId   INTEGER NOT NULL UNIQUE,
    SPId         INTEGER,
    SPFldDocType VARCHAR(2) COLLATE NOCASE,
    SPFldId      INTEGER,
    SpFldVal     VARCHAR(255) COLLATE NOCASE
);
CREATE INDEX SpFldDet_Doc ON SpFldDet (SPId, SPFldDocType);

-- Orders (class 2). An open order line stores quantity -1.
CREATE TABLE SPOrd (
    SPOrdId      INTEGER NOT NULL UNIQUE,
    DocPref      VARCHAR(20) COLLATE NOCASE,
    DocNo        INTEGER,
    NewID        SMALLINT,
    OldId        SMALLINT,
    LocId        SMALLINT,
    SManId       SMALLINT,
    DocId        SMALLINT,
    DocDate      DATE,
    GrpId        INTEGER,
    ActId        INTEGER,
    CNTId        INTEGER,
    IdMark1      VARCHAR(50) COLLATE NOCASE,
    IdMark2      VARCHAR(50) COLLATE NOCASE,
    OrdType      VARCHAR(2) COLLATE NOCASE,
    EffDate      DATE,
    STaxType     VARCHAR(10) COLLATE NOCASE,
    DiscRate     DOUBLE,
    DiscVal      DOUBLE,
    ETRate       DOUBLE,
    ETVal        DOUBLE,
    STaxRate     DOUBLE,
    STaxVal      DOUBLE,
    AddOthRate   DOUBLE,
    AddOthVal    DOUBLE,
    LessOthRate  DOUBLE,
    LessOthVal   DOUBLE,
    RoundUp      DOUBLE,
    LinkId       SMALLINT,
    DocAmt       DOUBLE,
    DocRmk       VARCHAR(255) COLLATE NOCASE,
    SttsId       VARCHAR(2) COLLATE NOCASE,
    UserId       SMALLINT,
    OrdIsOpen    VARCHAR(2) COLLATE NOCASE,
    Ext1         VARCHAR(100) COLLATE NOCASE,
    ChptNo       VARCHAR(30) COLLATE NOCASE,
    ExGoodsId    SMALLINT,
    ExcRate      DOUBLE,
    ExcVal       DOUBLE,
    PackChrgRate DOUBLE,
    PackChrgVal  DOUBLE,
    TransIns     DOUBLE,
    OctrRate     DOUBLE,
    OctrVal      DOUBLE,
    AORate2      DOUBLE,
    AOVal2       DOUBLE,
    LORate2      DOUBLE,
    LOVal2       DOUBLE,
    Ext2         INTEGER,
    Ext3         VARCHAR(50) COLLATE NOCASE
);
CREATE INDEX SPOrd_Date ON SPOrd (NewID, OldId, DocId, DocDate);
CREATE INDEX SPOrd_No ON SPOrd (NewID, OldId, DocId, DocPref, DocNo);
CREATE INDEX SPOrd_Party ON SPOrd (ActId);

CREATE TABLE SPOrdDet (
    SPOrdDetId   INTEGER NOT NULL UNIQUE,
    SPOrdId      INTEGER,
    SrNo         SMALLINT,
    PrdId        INTEGER,
    Qty          DOUBLE,
    UnitId       INTEGER,
    Rate         DOUBLE,
    Add1Rate     DOUBLE,
    Add1Val      DOUBLE,
    EDRate       DOUBLE,
    EDVal        DOUBLE,
    STax1Rate    DOUBLE,
    STax1Val     DOUBLE,
    Disc1Rate    DOUBLE,
    Disc1Val     DOUBLE,
    Disc2Rate    DOUBLE,
    Disc2Val     DOUBLE,
    ExRate       DOUBLE,
    ExPUnit      DOUBLE,
    RgEntNo      VARCHAR(20) COLLATE NOCASE,
    RgPgNo       VARCHAR(20) COLLATE NOCASE,
    PrdExt3      VARCHAR(50) COLLATE NOCASE,
    Qty1         DOUBLE,
    PrdAmt       DOUBLE,
    DRemark      VARCHAR(50) COLLATE NOCASE,
    PackChrgRate DOUBLE,
    PackChrgVal  DOUBLE,
    HECessRate   DOUBLE,
    HECessVal    DOUBLE
);
CREATE INDEX SPOrdDet_Head ON SPOrdDet (SPOrdId, SrNo);
CREATE INDEX SPOrdDet_Prd ON SPOrdDet (PrdId);

CREATE TABLE SPOrdTerm (
    SPOrdTermId INTEGER NOT NULL UNIQUE,
    SPOrdId     INTEGER,
    TermId      INTEGER,
    TermVal     VARCHAR(255) COLLATE NOCASE
);
CREATE INDEX SPOrdTerm_Ord ON SPOrdTerm (SPOrdId);

CREATE TABLE SPTerm (
    SPTermId INTEGER NOT NULL UNIQUE,
    SPId     INTEGER,
    TermId   INTEGER,
    TermVal  VARCHAR(255) COLLATE NOCASE
);
CREATE INDEX SPTerm_Doc ON SPTerm (SPId);

-- Delivery schedules (class 3) with their products and slots.
CREATE TABLE SPOrdSch (
    SpOrdSchId INTEGER NOT NULL UNIQUE,
    SchPref    VARCHAR(20) COLLATE NOCASE,
    SchNo      INTEGER,
    SPOrdId    INTEGER,
    DocId      SMALLINT,
    SchDate    DATE,
    SchFrDt    DATE,
    SchToDt    DATE,
    SchRmk     VARCHAR(255) COLLATE NOCASE,
    SchExt     VARCHAR(50) COLLATE NOCASE
);
CREATE INDEX SPOrdSch_Ord ON SPOrdSch (SPOrdId);
CREATE INDEX SPOrdSch_No ON SPOrdSch (DocId, SchNo);
CREATE INDEX SPOrdSch_Date ON SPOrdSch (DocId, SchDate);

CREATE TABLE SPOrdSchD (
    SpOrdSchDId INTEGER NOT NULL UNIQUE,
    SPOrdSchId  INTEGER,
    SrNo        SMALLINT,
    DetPrdId    INTEGER,
    SchType     VARCHAR(2) COLLATE NOCASE,
    PrdQty      DOUBLE,
    PrdRate     DOUBLE,
    PrdDRmk     VARCHAR(255) COLLATE NOCASE,
    PrdDExt     VARCHAR(50) COLLATE NOCASE
);
CREATE INDEX SPOrdSchD_Head ON SPOrdSchD (SPOrdSchId);
CREATE INDEX SPOrdSchD_Prd ON SPOrdSchD (DetPrdId);

CREATE TABLE PrdSch (
    PrdSchId    INTEGER NOT NULL UNIQUE,
    SpOrdSchDId INTEGER,
    SpOrdSchId  INTEGER,
    SchPrdId    INTEGER,
    SchMonth    DOUBLE,
    SchFrDt     DATE,
    SchToDt     DATE,
    SchQty      DOUBLE,
    PrdSchRmk   VARCHAR(50) COLLATE NOCASE
);
CREATE INDEX PrdSch_Line ON PrdSch (SpOrdSchDId);
CREATE INDEX PrdSch_Head ON PrdSch (SpOrdSchId);
CREATE INDEX PrdSch_Prd ON PrdSch (SchPrdId);

-- Opening stock of the year, of the store and with parties.
CREATE TABLE OpStk (
    OpStkId INTEGER NOT NULL UNIQUE,
    NewID   SMALLINT,
    OldId   SMALLINT,
    LocId   SMALLINT,
    GdnId   SMALLINT,
    DocId   SMALLINT,
    SrNo    SMALLINT,
    ActId   INTEGER,
    PrdId   INTEGER,
    Qty     DOUBLE,
    UnitId  INTEGER,
    Rate    DOUBLE,
    RefId   SMALLINT,
    Rmk     VARCHAR(255) COLLATE NOCASE,
    PrdExt1 VARCHAR(50) COLLATE NOCASE,
    PrdExt2 VARCHAR(50) COLLATE NOCASE,
    PrdExt3 VARCHAR(50) COLLATE NOCASE,
    PrdExt4 VARCHAR(50) COLLATE NOCASE,
    PrdExt5 VARCHAR(50) COLLATE NOCASE,
    Qty4    DOUBLE,
    UnitId1 SMALLINT,
    UserId  SMALLINT,
    Qty1    DOUBLE,
    Qty2    DOUBLE,
    Qty3    DOUBLE,
    Qty5    DOUBLE,
    TaxType SMALLINT,
    TaxRate REAL
);
CREATE INDEX OpStk_Prd ON OpStk (NewID, OldId, PrdId, DocId);
CREATE INDEX OpStk_Act ON OpStk (ActId);

CREATE TABLE OpStkPrty (
    OpStkPrtyId INTEGER NOT NULL UNIQUE,
    NewId       SMALLINT,
    OldId       SMALLINT,
    LocId       SMALLINT,
    GdnId       SMALLINT,
    DocId       SMALLINT,
    SrNo        SMALLINT,
    ActId       INTEGER,
    PrdId       INTEGER,
    Qty         DOUBLE,
    UnitId      SMALLINT,
    Rate        DOUBLE,
    RefId       SMALLINT,
    Rmk         TEXT COLLATE NOCASE,
    PrdExt1     VARCHAR(50) COLLATE NOCASE,
    PrdExt2     VARCHAR(50) COLLATE NOCASE,
    PrdExt3     VARCHAR(50) COLLATE NOCASE,
    PrdExt4     VARCHAR(50) COLLATE NOCASE,
    PrdExt5     VARCHAR(50) COLLATE NOCASE,
    UserId      SMALLINT
);
CREATE INDEX OpStkPrty_NewId ON OpStkPrty (NewId);
CREATE INDEX OpStkPrty_OldId ON OpStkPrty (OldId);
CREATE INDEX OpStkPrty_LocId ON OpStkPrty (LocId);
CREATE INDEX OpStkPrty_GdnId ON OpStkPrty (GdnId);
CREATE INDEX OpStkPrty_DocId ON OpStkPrty (DocId);
CREATE INDEX OpStkPrty_SrNo ON OpStkPrty (SrNo);
CREATE INDEX OpStkPrty_ActId ON OpStkPrty (ActId);
CREATE INDEX OpStkPrty_PrdId ON OpStkPrty (PrdId);
CREATE INDEX OpStkPrty_UnitId ON OpStkPrty (UnitId);
CREATE INDEX OpStkPrty_RefId ON OpStkPrty (RefId);
CREATE INDEX OpStkPrty_UserId ON OpStkPrty (UserId);
CREATE INDEX OpStkPrty_Prd ON OpStkPrty (NewId, OldId, PrdId, ActId);

-- Weighted average rate of a product from a date on.
CREATE TABLE WTRate (
    WTRId  INTEGER NOT NULL UNIQUE,
    NewId  SMALLINT,
    WTDate DATE,
    PrdId  INTEGER,
    BalQty DOUBLE,
    WTRate DOUBLE
);
CREATE INDEX WTRate_NewId ON WTRate (NewId);
CREATE INDEX WTRate_Prd ON WTRate (PrdId, WTDate);

-- Read by the stock and statistics computations; no window writes them.
CREATE TABLE PhysStk (
    PhysStkId INTEGER NOT NULL UNIQUE,
    NewID     SMALLINT,
    OldID     SMALLINT,
    DocId     SMALLINT,
    DocDate   DATE,
    PrdId     INTEGER,
    Qty       DOUBLE
);
CREATE INDEX PhysStk_Prd ON PhysStk (NewID, OldID, PrdId, DocDate);

CREATE TABLE OpStkPdn (
    OpStkPdnId INTEGER NOT NULL UNIQUE,
    NewId      SMALLINT,
    OldId      SMALLINT,
    PrdId      INTEGER,
    Qty        DOUBLE
);
CREATE INDEX OpStkPdn_Prd ON OpStkPdn (NewId, OldId, PrdId);

CREATE TABLE Target (
    TargetId   INTEGER NOT NULL UNIQUE,
    FrDt       DATE,
    ToDt       DATE,
    ActId      INTEGER,
    ActGrpId   INTEGER,
    PrdId      INTEGER,
    PrdGrpId   INTEGER,
    PrdGrpMnId INTEGER,
    TrgtVal    DOUBLE
);
CREATE INDEX Target_Act ON Target (ActId, FrDt);
CREATE INDEX Target_Grp ON Target (ActGrpId, FrDt);

-- Account opening balances: OpAmt positive debit, negative credit.
CREATE TABLE OpBal (
    OpBalId  INTEGER NOT NULL UNIQUE,
    NewId    SMALLINT,
    OldId    SMALLINT,
    SttsId   VARCHAR(2) COLLATE NOCASE,
    DocPref  VARCHAR(20) COLLATE NOCASE,
    DocNo    INTEGER,
    DocDate  DATE,
    ActId    INTEGER,
    OpAmt    DOUBLE,
    OpRmk    VARCHAR(255) COLLATE NOCASE,
    ActGrpId INTEGER
);
CREATE INDEX OpBal_Act ON OpBal (NewId, OldId, ActId);
CREATE INDEX OpBal_Grp ON OpBal (NewId, OldId, ActGrpId);

-- Account vouchers: header, contra lines, persons behind a line, cash notes.
-- ActEffect is "1" debit, "2" credit.
CREATE TABLE File1 (
    File1Id   INTEGER NOT NULL UNIQUE,
    DocId     VARCHAR(10) COLLATE NOCASE,
    DocPref   VARCHAR(20) COLLATE NOCASE,
    DocNo     INTEGER,
    NewId     SMALLINT,
    OldId     SMALLINT,
    SttsId    VARCHAR(2) COLLATE NOCASE,
    SManId    SMALLINT,
    LocId     SMALLINT,
    DocDate   DATE,
    DocTime   VARCHAR(10) COLLATE NOCASE,
    GrpId     INTEGER,
    ActId     INTEGER,
    ActEffect VARCHAR(2) COLLATE NOCASE,
    DocAmt    DOUBLE,
    DocRmk    VARCHAR(255) COLLATE NOCASE,
    ChqNo     VARCHAR(50) COLLATE NOCASE,
    ChqDate   DATE,
    DrawnBank INTEGER,
    LnId      INTEGER,
    LinkId    SMALLINT,
    UserId    SMALLINT
);
CREATE INDEX File1_Date ON File1 (NewId, OldId, DocId, DocDate);
CREATE INDEX File1_No ON File1 (NewId, OldId, SttsId, DocId, DocPref, DocNo);
CREATE INDEX File1_Act ON File1 (ActId, DocDate);
CREATE INDEX File1_Grp ON File1 (GrpId);

-- ChqNo of an invoice posting's line holds the component code of the line.
CREATE TABLE File2 (
    File2Id   INTEGER NOT NULL UNIQUE,
    File1Id   INTEGER,
    GrpId     INTEGER,
    ActId     INTEGER,
    ActEffect VARCHAR(2) COLLATE NOCASE,
    Amt       DOUBLE,
    ChqNo     VARCHAR(50) COLLATE NOCASE,
    ChqDate   DATE,
    DrawnBank INTEGER,
    DocRmk    VARCHAR(255) COLLATE NOCASE
);
CREATE INDEX File2_Head ON File2 (File1Id);
CREATE INDEX File2_Act ON File2 (ActId);
CREATE INDEX File2_Grp ON File2 (GrpId);

CREATE TABLE File3 (
    File3Id   INTEGER NOT NULL UNIQUE,
    File2Id   INTEGER,
    File1Id   INTEGER,
    PersId    INTEGER,
    ActEffect VARCHAR(2) COLLATE NOCASE,
    Amt       DOUBLE,
    ChqNo     VARCHAR(50) COLLATE NOCASE,
    ChqDate   DATE,
    DrawnBank INTEGER
);
CREATE INDEX File3_Line ON File3 (File2Id);
CREATE INDEX File3_Head ON File3 (File1Id);
CREATE INDEX File3_Pers ON File3 (PersId);

CREATE TABLE File4 (
    File4Id INTEGER NOT NULL UNIQUE,
    File1Id INTEGER,
    Note    VARCHAR(20) COLLATE NOCASE,
    Nos     DOUBLE
);
CREATE INDEX File4_Head ON File4 (File1Id);

-- Bill-wise open items and the adjustments made against them. An item is
-- pending by its DocAmt less the AdjAmt of its adjustments.
CREATE TABLE AgA1 (
    AgA1Id    INTEGER NOT NULL UNIQUE,
    NewId     SMALLINT,
    OldId     SMALLINT,
    LocId     SMALLINT,
    DocId     SMALLINT,
    DocPref   VARCHAR(20) COLLATE NOCASE,
    DocNo     INTEGER,
    DocDate   DATE,
    DueDate   DATE,
    File1Id   INTEGER,
    GrpId     INTEGER,
    ActId     INTEGER,
    ActEffect VARCHAR(2) COLLATE NOCASE,
    DocAmt    DOUBLE,
    DocRmk    VARCHAR(50) COLLATE NOCASE,
    AgA1Ext   VARCHAR(20) COLLATE NOCASE
);
CREATE INDEX AgA1_Act ON AgA1 (NewId, OldId, ActId, DocDate);
CREATE INDEX AgA1_Doc ON AgA1 (NewId, OldId, DocId, DocPref, DocNo);
CREATE INDEX AgA1_Voucher ON AgA1 (File1Id);
CREATE INDEX AgA1_Grp ON AgA1 (GrpId);

CREATE TABLE AgA2 (
    AgA2Id    INTEGER NOT NULL UNIQUE,
    AgA1Id    INTEGER,
    NewId     SMALLINT,
    OldId     SMALLINT,
    LocId     SMALLINT,
    DocId     SMALLINT,
    DocPref   VARCHAR(20) COLLATE NOCASE,
    DocNo     INTEGER,
    DocDate   DATE,
    DueDate   DATE,
    File1Id   INTEGER,
    GrpId     INTEGER,
    ActId     INTEGER,
    ActEffect VARCHAR(2) COLLATE NOCASE,
    DocAmt    DOUBLE,
    AdjAmt    DOUBLE,
    DocRmk    VARCHAR(50) COLLATE NOCASE,
    AgA2Ext   VARCHAR(20) COLLATE NOCASE
);
CREATE INDEX AgA2_Item ON AgA2 (AgA1Id);
CREATE INDEX AgA2_Voucher ON AgA2 (File1Id);
CREATE INDEX AgA2_Act ON AgA2 (NewId, OldId, ActId, DocDate);
CREATE INDEX AgA2_Grp ON AgA2 (GrpId);

-- Link offers of base documents (class "1" SP, "2" SPOrd, "3" SPOrdSch and
-- its key) and what later documents drew from them.
CREATE TABLE LnkNew1 (
    LnkNew1Id   INTEGER NOT NULL UNIQUE,
    NewId       SMALLINT,
    OldId       SMALLINT,
    AgQDefId    INTEGER,
    LocId       SMALLINT,
    DocType     VARCHAR(2) COLLATE NOCASE,
    TrnId       INTEGER,
    SF1Id       INTEGER,
    DocId       SMALLINT,
    DocPref     VARCHAR(20) COLLATE NOCASE,
    DocNo       INTEGER,
    DocDate     DATE,
    GrpId       INTEGER,
    ActId       INTEGER,
    DocAmt      DOUBLE,
    LnkNew1Ext  VARCHAR(50) COLLATE NOCASE,
    Carried     SMALLINT,
    UserId      SMALLINT,
    LnkNew1FrDt DATE,
    LnkNew1ToDt DATE
);
CREATE INDEX LnkNew1_Base ON LnkNew1 (AgQDefId, DocType, TrnId);
CREATE INDEX LnkNew1_Doc ON LnkNew1 (NewId, OldId, DocId, DocDate);
CREATE INDEX LnkNew1_Trn ON LnkNew1 (DocType, TrnId);
CREATE INDEX LnkNew1_Act ON LnkNew1 (ActId);

CREATE TABLE LnkNew2 (
    LnkNew2Id  INTEGER NOT NULL UNIQUE,
    LnkNew1Id  INTEGER,
    SrNo       SMALLINT,
    PrdId      INTEGER,
    Qty        DOUBLE,
    Rate       DOUBLE,
    Amt        DOUBLE,
    LnkNew2Ext VARCHAR(50) COLLATE NOCASE
);
CREATE INDEX LnkNew2_Offer ON LnkNew2 (LnkNew1Id, PrdId);
CREATE INDEX LnkNew2_Prd ON LnkNew2 (PrdId);

CREATE TABLE LnkTrn1 (
    LnkTrn1Id  INTEGER NOT NULL UNIQUE,
    NewId      SMALLINT,
    OldId      SMALLINT,
    AgQDefId   INTEGER,
    LocId      SMALLINT,
    DocType    VARCHAR(2) COLLATE NOCASE,
    TrnId      INTEGER,
    DocId      SMALLINT,
    DocPref    VARCHAR(20) COLLATE NOCASE,
    DocNo      INTEGER,
    DocDate    DATE,
    GrpId      INTEGER,
    ActId      INTEGER,
    DocAmt     DOUBLE,
    LnkTrn1Ext VARCHAR(50) COLLATE NOCASE,
    Carried    SMALLINT,
    UserId     SMALLINT
);
CREATE INDEX LnkTrn1_Trn ON LnkTrn1 (DocType, TrnId, DocId);
CREATE INDEX LnkTrn1_Doc ON LnkTrn1 (NewId, OldId, DocId, DocDate);

CREATE TABLE LnkTrn2 (
    LnkTrn2Id  INTEGER NOT NULL UNIQUE,
    LnkTrn1Id  INTEGER,
    NewId      SMALLINT,
    OldId      SMALLINT,
    AgQDefId   INTEGER,
    LocId      SMALLINT,
    DocType    VARCHAR(2) COLLATE NOCASE,
    TrnId      INTEGER,
    SF1Id      INTEGER,
    DocId      SMALLINT,
    DocPref    VARCHAR(20) COLLATE NOCASE,
    DocNo      INTEGER,
    DocDate    DATE,
    GrpId      INTEGER,
    ActId      INTEGER,
    DocAmt     DOUBLE,
    UserId     SMALLINT,
    LnkTrn2Ext VARCHAR(50) COLLATE NOCASE
);
CREATE INDEX LnkTrn2_Drawer ON LnkTrn2 (LnkTrn1Id);
CREATE INDEX LnkTrn2_Base ON LnkTrn2 (AgQDefId, TrnId, DocType);

CREATE TABLE LnkTrn3 (
    LnkTrn3Id  INTEGER NOT NULL UNIQUE,
    LnkTrn2Id  INTEGER,
    LnkTrn1Id  INTEGER,
    SrNo       SMALLINT,
    PrdId      INTEGER,
    Qty        DOUBLE,
    Rate       DOUBLE,
    Amt        DOUBLE,
    LnkTrn3Ext VARCHAR(50) COLLATE NOCASE
);
CREATE INDEX LnkTrn3_Base ON LnkTrn3 (LnkTrn2Id, PrdId);
CREATE INDEX LnkTrn3_Drawer ON LnkTrn3 (LnkTrn1Id);
CREATE INDEX LnkTrn3_Prd ON LnkTrn3 (PrdId);

-- Excise duty lines, the PLA account current and the CENVAT opening balances.
CREATE TABLE Ex1 (
    Ex1Id     INTEGER NOT NULL UNIQUE,
    NewId     SMALLINT,
    OldId     SMALLINT,
    LocId     SMALLINT,
    CostId    SMALLINT,
    DocType   VARCHAR(10) COLLATE NOCASE,
    ExSrNo    INTEGER,
    ExDocId   SMALLINT,
    ExTrnId   INTEGER,
    ExDocPref VARCHAR(20) COLLATE NOCASE,
    ExDocNo   INTEGER,
    ExDocDate DATE,
    ExPrdId   INTEGER,
    IsPay     VARCHAR(2) COLLATE NOCASE,
    ExActId   INTEGER,
    ExQty     DOUBLE,
    ExUnitId  INTEGER,
    Rate      DOUBLE,
    AssVal    DOUBLE,
    ExRate    DOUBLE,
    ExAmt     DOUBLE,
    ETRate    DOUBLE,
    ETAmt     DOUBLE,
    HERate    DOUBLE,
    HEAmt     DOUBLE,
    ExExt     VARCHAR(50) COLLATE NOCASE,
    FrDocPref VARCHAR(20) COLLATE NOCASE,
    ToDocPref VARCHAR(20) COLLATE NOCASE,
    FrDocNo   INTEGER,
    ToDocNo   INTEGER,
    FrDate    DATE,
    ToDate    DATE
);
CREATE INDEX Ex1_Date ON Ex1 (NewId, OldId, ExDocId, ExDocDate);
CREATE INDEX Ex1_Line ON Ex1 (ExTrnId, ExPrdId, ExSrNo);

CREATE TABLE PLA (
    PLAId     INTEGER NOT NULL UNIQUE,
    Ex1Id     INTEGER,
    NewId     SMALLINT,
    OldId     SMALLINT,
    LocId     SMALLINT,
    CostId    SMALLINT,
    PLASrNo   INTEGER,
    PLADate   DATE,
    DocType   VARCHAR(10) COLLATE NOCASE,
    CrAmtEX   DOUBLE,
    CrAmtET   DOUBLE,
    CrAmtHe   DOUBLE,
    DrAmtEX   DOUBLE,
    DrAmtET   DOUBLE,
    DrAmtHe   DOUBLE,
    File1Id   INTEGER,
    FrDocPref VARCHAR(20) COLLATE NOCASE,
    ToDocPref VARCHAR(20) COLLATE NOCASE,
    FrDocNo   INTEGER,
    ToDocNo   INTEGER,
    FrDate    DATE,
    ToDate    DATE
);
CREATE INDEX PLA_Date ON PLA (NewId, OldId, PLADate);
CREATE INDEX PLA_Voucher ON PLA (File1Id);
CREATE INDEX PLA_Ex1 ON PLA (Ex1Id);

CREATE TABLE ExOpBal (
    ExOpBalId INTEGER NOT NULL UNIQUE,
    NewId     SMALLINT,
    OldId     SMALLINT,
    LocId     SMALLINT,
    CostId    SMALLINT,
    OpDate    DATE,
    ExAmt     DOUBLE,
    ETAmt     DOUBLE,
    HECessAmt DOUBLE
);
CREATE INDEX ExOpBal_Co ON ExOpBal (NewId, OldId);

-- The highest key ever given in each table of this file, so that a deleted
-- row's key never returns under a new row.
CREATE TABLE KeyMarks (
    TblName TEXT NOT NULL UNIQUE COLLATE NOCASE,
    LastId  INTEGER NOT NULL DEFAULT 0
);

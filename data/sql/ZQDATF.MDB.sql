-- version: 2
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

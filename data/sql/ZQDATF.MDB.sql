-- version: 27
-- Company template: the year transaction file, copied to "T" & company & year & ".sdb".

-- Document header of every bill and stock document (class 1).
CREATE TABLE SP (
    SPId          INTEGER NOT NULL UNIQUE,
    DocPref       VARCHAR(20) COLLATE NOCASE DEFAULT '',
    DocNo         INTEGER DEFAULT 0,
    NewID         SMALLINT DEFAULT 0,
    OldId         SMALLINT DEFAULT 0,
    LocId         SMALLINT DEFAULT 0,
    SManId        SMALLINT DEFAULT 0,
    GdnId         SMALLINT DEFAULT 0,
    IdMark1       VARCHAR(50) COLLATE NOCASE DEFAULT '',
    IdMark2       VARCHAR(50) COLLATE NOCASE DEFAULT '',
    DocId         SMALLINT DEFAULT 0,
    DocDate       DATE,
    Grp1Id        INTEGER DEFAULT 0,
    Act1Id        INTEGER DEFAULT 0,
    Grp2Id        INTEGER DEFAULT 0,
    Act2Id        INTEGER DEFAULT 0,
    CNTId         INTEGER DEFAULT 0,
    CustId        INTEGER DEFAULT 0,
    NatRmvId      INTEGER DEFAULT 0,
    CatId         SMALLINT DEFAULT 0,
    DueDays       VARCHAR(10) COLLATE NOCASE DEFAULT '',
    DCNo          VARCHAR(50) COLLATE NOCASE DEFAULT '',
    DCDate        DATE,
    PONo          VARCHAR(50) COLLATE NOCASE DEFAULT '',
    PODate        DATE,
    DispThrough   VARCHAR(100) COLLATE NOCASE DEFAULT '',
    DispDocNo     VARCHAR(50) COLLATE NOCASE DEFAULT '',
    DispDocDate   DATE,
    Destination   VARCHAR(100) COLLATE NOCASE DEFAULT '',
    TermsDelevary VARCHAR(100) COLLATE NOCASE DEFAULT '',
    BillNo        VARCHAR(50) COLLATE NOCASE DEFAULT '',
    BillDate      DATE,
    STaxType      INTEGER DEFAULT 0,
    DiscRate      DOUBLE DEFAULT 0,
    DiscVal       DOUBLE DEFAULT 0,
    STaxRate      DOUBLE DEFAULT 0,
    STaxVal       DOUBLE DEFAULT 0,
    SurRate       DOUBLE DEFAULT 0,
    SurVal        DOUBLE DEFAULT 0,
    TOTRate       DOUBLE DEFAULT 0,
    TOTVal        DOUBLE DEFAULT 0,
    AddOthRate    DOUBLE DEFAULT 0,
    AddOthVal     DOUBLE DEFAULT 0,
    LessOthRate   DOUBLE DEFAULT 0,
    LessOthVal    DOUBLE DEFAULT 0,
    PackChrgRate  DOUBLE DEFAULT 0,
    PackChrgVal   DOUBLE DEFAULT 0,
    ExcRate       DOUBLE DEFAULT 0,
    ExcVal        DOUBLE DEFAULT 0,
    ETRate        DOUBLE DEFAULT 0,
    ETVal         DOUBLE DEFAULT 0,
    TransIns      DOUBLE DEFAULT 0,
    RoundUp       DOUBLE DEFAULT 0,
    AmtRct        DOUBLE DEFAULT 0,
    IssDate       DATE,
    IssTime       VARCHAR(10) COLLATE NOCASE DEFAULT '',
    RemvDate      DATE,
    RemvTime      VARCHAR(10) COLLATE NOCASE DEFAULT '',
    DocRmk        VARCHAR(255) COLLATE NOCASE DEFAULT '',
    File1Id       INTEGER DEFAULT 0,
    VehNo         VARCHAR(50) COLLATE NOCASE DEFAULT '',
    LRNo          VARCHAR(50) COLLATE NOCASE DEFAULT '',
    LRDate        DATE,
    FreightType   VARCHAR(10) COLLATE NOCASE DEFAULT '',
    FreightVal    DOUBLE DEFAULT 0,
    TPTName       VARCHAR(100) COLLATE NOCASE DEFAULT '',
    UpStk         VARCHAR(2) COLLATE NOCASE DEFAULT '',
    SttsId        VARCHAR(2) COLLATE NOCASE DEFAULT '',
    DCGRN         INTEGER DEFAULT 0,
    LinkId        SMALLINT DEFAULT 0,
    UserId        SMALLINT DEFAULT 0,
    CostId        SMALLINT DEFAULT 0,
    Ext1          VARCHAR(100) COLLATE NOCASE DEFAULT '',
    Ext2          INTEGER DEFAULT 0,
    Ext3          VARCHAR(50) COLLATE NOCASE DEFAULT '',
    OctrRate      DOUBLE DEFAULT 0,
    OctrVal       DOUBLE DEFAULT 0,
    AORate2       DOUBLE DEFAULT 0,
    AOVal2        DOUBLE DEFAULT 0,
    LORate2       DOUBLE DEFAULT 0,
    LOVal2        DOUBLE DEFAULT 0,
    SpExt         VARCHAR(50) COLLATE NOCASE DEFAULT '',
    -- The purchase invoice's surcharge on its footer VAT or CST: its SurRate
    -- and SurVal hold the add-other charge.
    TaxSurRate    DOUBLE DEFAULT 0,
    TaxSurVal     DOUBLE DEFAULT 0,
    -- The footer tax option a sales bill or purchase invoice was saved under:
    -- 1 VAT, 2 C.S.T.; 0 on those saved before it was kept.
    TaxOption     SMALLINT DEFAULT 0
);
CREATE INDEX SP_Date ON SP (NewID, OldId, DocId, DocDate);
CREATE INDEX SP_No ON SP (NewID, OldId, DocId, DocPref, DocNo);
CREATE INDEX SP_Party ON SP (Act1Id);
CREATE INDEX SP_Head ON SP (SPId, NewID, OldId, DocDate, DocId);
-- The bill-number check compares prefixes trimmed and in capitals.
CREATE INDEX SP_PrefNo ON SP (NewID, OldId, DocId, upper(trim(DocPref)), DocNo);

CREATE TABLE SPDet (
    SPDetId      INTEGER NOT NULL UNIQUE,
    SPId         INTEGER DEFAULT 0,
    SrNo         SMALLINT DEFAULT 0,
    PrdId        INTEGER DEFAULT 0,
    Qty          DOUBLE DEFAULT 0,
    UnitId       INTEGER DEFAULT 0,
    Rate         DOUBLE DEFAULT 0,
    MRPRate      DOUBLE DEFAULT 0,
    RetlCode     VARCHAR(20) COLLATE NOCASE DEFAULT '',
    Disc1Rate    DOUBLE DEFAULT 0,
    Disc1Val     DOUBLE DEFAULT 0,
    Disc2Rate    DOUBLE DEFAULT 0,
    Disc2Val     DOUBLE DEFAULT 0,
    ExRate       DOUBLE DEFAULT 0,
    ExPUnit      DOUBLE DEFAULT 0,
    RgEntNo      VARCHAR(20) COLLATE NOCASE DEFAULT '',
    RgPgNo       VARCHAR(20) COLLATE NOCASE DEFAULT '',
    PrdExt3      VARCHAR(50) COLLATE NOCASE DEFAULT '',
    PrdExt4      VARCHAR(50) COLLATE NOCASE DEFAULT '',
    PrdExt5      VARCHAR(50) COLLATE NOCASE DEFAULT '',
    Qty1         DOUBLE DEFAULT 0,
    Qty2         DOUBLE DEFAULT 0,
    Qty3         DOUBLE DEFAULT 0,
    Qty4         DOUBLE DEFAULT 0,
    PackId       INTEGER DEFAULT 0,
    ArtNo        INTEGER DEFAULT 0,
    STax1Rate    DOUBLE DEFAULT 0,
    STax1Val     DOUBLE DEFAULT 0,
    EDRate       DOUBLE DEFAULT 0,
    EDVal        DOUBLE DEFAULT 0,
    DRemark      VARCHAR(50) COLLATE NOCASE DEFAULT '',
    SPDetExt     VARCHAR(20) COLLATE NOCASE DEFAULT '',
    Qty5         DOUBLE DEFAULT 0,
    Unit2Id      SMALLINT DEFAULT 0,
    PackChrgRate DOUBLE DEFAULT 0,
    PackChrgVal  DOUBLE DEFAULT 0,
    Add1Rate     DOUBLE DEFAULT 0,
    Add1Val      DOUBLE DEFAULT 0,
    ECessRate    REAL DEFAULT 0,
    ECessVal     DOUBLE DEFAULT 0,
    HECessRate   REAL DEFAULT 0,
    HECessVal    DOUBLE DEFAULT 0,
    Qty6         DOUBLE DEFAULT 0,
    LnkSPDetId   DOUBLE DEFAULT 0,
    PrdId2       INTEGER DEFAULT 0,
    QtyPrd2      DOUBLE DEFAULT 0,
    RatePrd2     DOUBLE DEFAULT 0,
    PackCharge   DOUBLE DEFAULT 0,
    ExumRate     DOUBLE DEFAULT 0,
    Disc3Rate    DOUBLE DEFAULT 0,
    Disc3Val     DOUBLE DEFAULT 0,
    InsRate      DOUBLE DEFAULT 0,
    InsVal       DOUBLE DEFAULT 0,
    ExVal        DOUBLE DEFAULT 0,
    EduRate      DOUBLE DEFAULT 0,
    EduVal       DOUBLE DEFAULT 0,
    SalRate      DOUBLE DEFAULT 0,
    SalesRate    DOUBLE DEFAULT 0,
    SubRate      DOUBLE DEFAULT 0,
    PGdnId       SMALLINT DEFAULT 0
);
CREATE INDEX SPDet_Head ON SPDet (SPId, SrNo);
CREATE INDEX SPDet_Prd ON SPDet (PrdId, SPId, SPDetId, Rate, Qty, EDRate);
CREATE INDEX SPDet_HeadPrd ON SPDet (SPId, PrdId);
CREATE INDEX SPDet_Ext ON SPDet (SPDetExt);
CREATE INDEX SPDet_Lnk ON SPDet (LnkSPDetId);
CREATE INDEX SPDet_Prd2 ON SPDet (PrdId2);

-- Tax deducted at source on a purchase invoice.
CREATE TABLE SP1 (
    SP1Id  INTEGER NOT NULL UNIQUE,
    SPId   INTEGER DEFAULT 0,
    F1Rate REAL DEFAULT 0,
    F1Val  DOUBLE DEFAULT 0,
    F2Rate REAL DEFAULT 0,
    F2Val  DOUBLE DEFAULT 0,
    F3Rate REAL DEFAULT 0,
    F3Val  DOUBLE DEFAULT 0,
    F4Rate REAL DEFAULT 0,
    F4Val  DOUBLE DEFAULT 0
);
CREATE INDEX SP1_Doc ON SP1 (SPId);

-- Stock engine. The direction of a movement is decided by the reader from DocId.
-- The prefix column is DocPrefix here, DocPref in SP.
CREATE TABLE SF1 (
    SF1Id     INTEGER NOT NULL UNIQUE,
    DocPrefix VARCHAR(20) COLLATE NOCASE DEFAULT '',
    DocNo     INTEGER DEFAULT 0,
    NewID     SMALLINT DEFAULT 0,
    OldId     SMALLINT DEFAULT 0,
    LocId     SMALLINT DEFAULT 0,
    SManId    SMALLINT DEFAULT 0,
    GdnId     SMALLINT DEFAULT 0,
    SttsId    VARCHAR(2) COLLATE NOCASE DEFAULT '',
    DocId     SMALLINT DEFAULT 0,
    DocDate   DATE,
    PartyId   INTEGER DEFAULT 0,
    LinkId    SMALLINT DEFAULT 0,
    UserId    SMALLINT DEFAULT 0,
    CostId    SMALLINT DEFAULT 0,
    SF1Ext    VARCHAR(20) COLLATE NOCASE DEFAULT ''
);
CREATE INDEX SF1_Date ON SF1 (NewID, OldId, DocId, DocDate);
CREATE INDEX SF1_Party ON SF1 (PartyId);
CREATE INDEX SF1_Cost ON SF1 (CostId);

CREATE TABLE SF2 (
    SF2Id     INTEGER NOT NULL UNIQUE,
    SF1Id     INTEGER DEFAULT 0,
    SrNo      SMALLINT DEFAULT 0,
    PrdId     INTEGER DEFAULT 0,
    Qty       DOUBLE DEFAULT 0,
    UnitId    INTEGER DEFAULT 0,
    Rate      DOUBLE DEFAULT 0,
    SF2Ext    VARCHAR(20) COLLATE NOCASE DEFAULT '',
    BatchSize REAL DEFAULT 0,
    BasQty    DOUBLE DEFAULT 0,
    BasRate   DOUBLE DEFAULT 0,
    PGdnId    SMALLINT DEFAULT 0
);
CREATE INDEX SF2_Head ON SF2 (SF1Id);
CREATE INDEX SF2_Prd ON SF2 (PrdId, SF1Id, Qty);

-- Each product's stock moved by kind in a month (Lvl 1, Span 'YYYY-MM') and on
-- a day (Lvl 2, Span 'YYYY-MM-DD'), kept by the triggers below for every write
-- of SF1 and SF2: a stock figure at a date reads at most a year's months and a
-- month's days of a product, however long its history. A header's triggers sum
-- its lines by product, as one statement may change a sums row only once.
CREATE TABLE StkSum (
    NewID     SMALLINT NOT NULL,
    OldId     SMALLINT NOT NULL,
    PrdId     INTEGER NOT NULL,
    Lvl       SMALLINT NOT NULL,
    Span      VARCHAR(10) NOT NULL COLLATE NOCASE,
    DocId     SMALLINT NOT NULL,
    Qty       DOUBLE DEFAULT 0,
    PRIMARY KEY (NewID, OldId, PrdId, Lvl, Span, DocId)
) WITHOUT ROWID;
CREATE TRIGGER SF2_SumAdd AFTER INSERT ON SF2 BEGIN
    INSERT INTO StkSum (NewID, OldId, PrdId, Lvl, Span, DocId, Qty)
    SELECT SF1.NewID, SF1.OldId, NEW.PrdId, L.Lvl, substr(SF1.DocDate, 1, L.Len), SF1.DocId, COALESCE(NEW.Qty, 0)
    FROM SF1 CROSS JOIN (SELECT 1 AS Lvl, 7 AS Len UNION ALL SELECT 2, 10) AS L
    WHERE SF1.SF1Id = NEW.SF1Id AND NEW.PrdId IS NOT NULL AND SF1.NewID IS NOT NULL AND SF1.OldId IS NOT NULL
      AND SF1.DocId IS NOT NULL AND SF1.DocDate IS NOT NULL
    ON CONFLICT (NewID, OldId, PrdId, Lvl, Span, DocId) DO UPDATE SET Qty = StkSum.Qty + excluded.Qty;
END;
CREATE TRIGGER SF2_SumDel AFTER DELETE ON SF2 BEGIN
    INSERT INTO StkSum (NewID, OldId, PrdId, Lvl, Span, DocId, Qty)
    SELECT SF1.NewID, SF1.OldId, OLD.PrdId, L.Lvl, substr(SF1.DocDate, 1, L.Len), SF1.DocId, -COALESCE(OLD.Qty, 0)
    FROM SF1 CROSS JOIN (SELECT 1 AS Lvl, 7 AS Len UNION ALL SELECT 2, 10) AS L
    WHERE SF1.SF1Id = OLD.SF1Id AND OLD.PrdId IS NOT NULL AND SF1.NewID IS NOT NULL AND SF1.OldId IS NOT NULL
      AND SF1.DocId IS NOT NULL AND SF1.DocDate IS NOT NULL
    ON CONFLICT (NewID, OldId, PrdId, Lvl, Span, DocId) DO UPDATE SET Qty = StkSum.Qty + excluded.Qty;
END;
CREATE TRIGGER SF2_SumUpd AFTER UPDATE OF SF1Id, PrdId, Qty ON SF2
WHEN OLD.SF1Id IS DISTINCT FROM NEW.SF1Id OR OLD.PrdId IS DISTINCT FROM NEW.PrdId OR OLD.Qty IS DISTINCT FROM NEW.Qty BEGIN
    INSERT INTO StkSum (NewID, OldId, PrdId, Lvl, Span, DocId, Qty)
    SELECT SF1.NewID, SF1.OldId, OLD.PrdId, L.Lvl, substr(SF1.DocDate, 1, L.Len), SF1.DocId, -COALESCE(OLD.Qty, 0)
    FROM SF1 CROSS JOIN (SELECT 1 AS Lvl, 7 AS Len UNION ALL SELECT 2, 10) AS L
    WHERE SF1.SF1Id = OLD.SF1Id AND OLD.PrdId IS NOT NULL AND SF1.NewID IS NOT NULL AND SF1.OldId IS NOT NULL
      AND SF1.DocId IS NOT NULL AND SF1.DocDate IS NOT NULL
    ON CONFLICT (NewID, OldId, PrdId, Lvl, Span, DocId) DO UPDATE SET Qty = StkSum.Qty + excluded.Qty;
    INSERT INTO StkSum (NewID, OldId, PrdId, Lvl, Span, DocId, Qty)
    SELECT SF1.NewID, SF1.OldId, NEW.PrdId, L.Lvl, substr(SF1.DocDate, 1, L.Len), SF1.DocId, COALESCE(NEW.Qty, 0)
    FROM SF1 CROSS JOIN (SELECT 1 AS Lvl, 7 AS Len UNION ALL SELECT 2, 10) AS L
    WHERE SF1.SF1Id = NEW.SF1Id AND NEW.PrdId IS NOT NULL AND SF1.NewID IS NOT NULL AND SF1.OldId IS NOT NULL
      AND SF1.DocId IS NOT NULL AND SF1.DocDate IS NOT NULL
    ON CONFLICT (NewID, OldId, PrdId, Lvl, Span, DocId) DO UPDATE SET Qty = StkSum.Qty + excluded.Qty;
END;
CREATE TRIGGER SF1_SumAdd AFTER INSERT ON SF1 BEGIN
    INSERT INTO StkSum (NewID, OldId, PrdId, Lvl, Span, DocId, Qty)
    SELECT NEW.NewID, NEW.OldId, SF2.PrdId, L.Lvl, substr(NEW.DocDate, 1, L.Len), NEW.DocId, SUM(COALESCE(SF2.Qty, 0))
    FROM SF2 CROSS JOIN (SELECT 1 AS Lvl, 7 AS Len UNION ALL SELECT 2, 10) AS L
    WHERE SF2.SF1Id = NEW.SF1Id AND SF2.PrdId IS NOT NULL AND NEW.NewID IS NOT NULL AND NEW.OldId IS NOT NULL
      AND NEW.DocId IS NOT NULL AND NEW.DocDate IS NOT NULL
    GROUP BY SF2.PrdId, L.Lvl, L.Len
    ON CONFLICT (NewID, OldId, PrdId, Lvl, Span, DocId) DO UPDATE SET Qty = StkSum.Qty + excluded.Qty;
END;
CREATE TRIGGER SF1_SumDel AFTER DELETE ON SF1 BEGIN
    INSERT INTO StkSum (NewID, OldId, PrdId, Lvl, Span, DocId, Qty)
    SELECT OLD.NewID, OLD.OldId, SF2.PrdId, L.Lvl, substr(OLD.DocDate, 1, L.Len), OLD.DocId, -SUM(COALESCE(SF2.Qty, 0))
    FROM SF2 CROSS JOIN (SELECT 1 AS Lvl, 7 AS Len UNION ALL SELECT 2, 10) AS L
    WHERE SF2.SF1Id = OLD.SF1Id AND SF2.PrdId IS NOT NULL AND OLD.NewID IS NOT NULL AND OLD.OldId IS NOT NULL
      AND OLD.DocId IS NOT NULL AND OLD.DocDate IS NOT NULL
    GROUP BY SF2.PrdId, L.Lvl, L.Len
    ON CONFLICT (NewID, OldId, PrdId, Lvl, Span, DocId) DO UPDATE SET Qty = StkSum.Qty + excluded.Qty;
END;
CREATE TRIGGER SF1_SumUpd AFTER UPDATE OF SF1Id, NewID, OldId, DocId, DocDate ON SF1
WHEN OLD.SF1Id IS DISTINCT FROM NEW.SF1Id OR OLD.NewID IS DISTINCT FROM NEW.NewID OR OLD.OldId IS DISTINCT FROM NEW.OldId
  OR OLD.DocId IS DISTINCT FROM NEW.DocId OR OLD.DocDate IS DISTINCT FROM NEW.DocDate BEGIN
    INSERT INTO StkSum (NewID, OldId, PrdId, Lvl, Span, DocId, Qty)
    SELECT OLD.NewID, OLD.OldId, SF2.PrdId, L.Lvl, substr(OLD.DocDate, 1, L.Len), OLD.DocId, -SUM(COALESCE(SF2.Qty, 0))
    FROM SF2 CROSS JOIN (SELECT 1 AS Lvl, 7 AS Len UNION ALL SELECT 2, 10) AS L
    WHERE SF2.SF1Id = OLD.SF1Id AND SF2.PrdId IS NOT NULL AND OLD.NewID IS NOT NULL AND OLD.OldId IS NOT NULL
      AND OLD.DocId IS NOT NULL AND OLD.DocDate IS NOT NULL
    GROUP BY SF2.PrdId, L.Lvl, L.Len
    ON CONFLICT (NewID, OldId, PrdId, Lvl, Span, DocId) DO UPDATE SET Qty = StkSum.Qty + excluded.Qty;
    INSERT INTO StkSum (NewID, OldId, PrdId, Lvl, Span, DocId, Qty)
    SELECT NEW.NewID, NEW.OldId, SF2.PrdId, L.Lvl, substr(NEW.DocDate, 1, L.Len), NEW.DocId, SUM(COALESCE(SF2.Qty, 0))
    FROM SF2 CROSS JOIN (SELECT 1 AS Lvl, 7 AS Len UNION ALL SELECT 2, 10) AS L
    WHERE SF2.SF1Id = NEW.SF1Id AND SF2.PrdId IS NOT NULL AND NEW.NewID IS NOT NULL AND NEW.OldId IS NOT NULL
      AND NEW.DocId IS NOT NULL AND NEW.DocDate IS NOT NULL
    GROUP BY SF2.PrdId, L.Lvl, L.Len
    ON CONFLICT (NewID, OldId, PrdId, Lvl, Span, DocId) DO UPDATE SET Qty = StkSum.Qty + excluded.Qty;
END;

-- Production (work in progress) stock engine, shaped as SF1/SF2.
CREATE TABLE PSF1 (
    PSF1Id    INTEGER NOT NULL UNIQUE,
    DocPrefix VARCHAR(20) COLLATE NOCASE DEFAULT '',
    DocNo     INTEGER DEFAULT 0,
    NewID     SMALLINT DEFAULT 0,
    OldId     SMALLINT DEFAULT 0,
    LocId     SMALLINT DEFAULT 0,
    SManId    SMALLINT DEFAULT 0,
    GdnId     SMALLINT DEFAULT 0,
    SttsId    VARCHAR(2) COLLATE NOCASE DEFAULT '',
    DocId     SMALLINT DEFAULT 0,
    DocDate   DATE,
    PartyId   INTEGER DEFAULT 0,
    LinkId    SMALLINT DEFAULT 0,
    UserId    SMALLINT DEFAULT 0,
    CostId    SMALLINT DEFAULT 0,
    PSF1Ext   VARCHAR(20) COLLATE NOCASE DEFAULT ''
);
CREATE INDEX PSF1_Date ON PSF1 (NewID, OldId, DocId, DocDate);
CREATE INDEX PSF1_Party ON PSF1 (PartyId);
CREATE INDEX PSF1_Cost ON PSF1 (CostId);

CREATE TABLE PSF2 (
    PSF2Id    INTEGER NOT NULL UNIQUE,
    PSF1Id    INTEGER DEFAULT 0,
    SrNo      SMALLINT DEFAULT 0,
    PrdId     INTEGER DEFAULT 0,
    Qty       DOUBLE DEFAULT 0,
    UnitId    INTEGER DEFAULT 0,
    Rate      DOUBLE DEFAULT 0,
    PSF2Ext   VARCHAR(20) COLLATE NOCASE DEFAULT '',
    BatchSize REAL DEFAULT 0
);
CREATE INDEX PSF2_Head ON PSF2 (PSF1Id);
CREATE INDEX PSF2_Prd ON PSF2 (PrdId, PSF1Id);

-- Which engine entries (voucher, stock, work in progress) belong to a document.
CREATE TABLE MdlsDefM (
    MdlDefMId   INTEGER NOT NULL UNIQUE,
    MdlId       SMALLINT DEFAULT 0,
    MdlEntType  VARCHAR(2) COLLATE NOCASE DEFAULT '',
    MdlFrDate   DATE,
    MdlToDate   DATE,
    MdlFrTrnId  INTEGER DEFAULT 0,
    MdlToTrnId  INTEGER DEFAULT 0,
    EngnId      SMALLINT DEFAULT 0,
    EngnDat     VARCHAR(50) COLLATE NOCASE DEFAULT '',
    EngnEntType VARCHAR(2) COLLATE NOCASE DEFAULT '',
    EngnFrTrnId INTEGER DEFAULT 0,
    EngnToTrnId INTEGER DEFAULT 0
);
CREATE INDEX MdlsDefM_Doc ON MdlsDefM (MdlId, EngnId, MdlFrTrnId);
CREATE INDEX MdlsDefM_Engn ON MdlsDefM (EngnId, EngnFrTrnId);

-- Documents generated automatically from a source document.
CREATE TABLE System (
    SystemId INTEGER NOT NULL UNIQUE,
    ScrType  VARCHAR(2) COLLATE NOCASE DEFAULT '',
    ScrId    INTEGER DEFAULT 0,
    ScrDocId SMALLINT DEFAULT 0,
    DstType  VARCHAR(2) COLLATE NOCASE DEFAULT '',
    DstId    INTEGER DEFAULT 0,
    DstDocId SMALLINT DEFAULT 0,
    SysExt   VARCHAR(50) COLLATE NOCASE DEFAULT ''
);
CREATE INDEX System_Scr ON System (ScrId);
CREATE INDEX System_ScrDoc ON System (ScrDocId);
CREATE INDEX System_Dst ON System (DstId);
CREATE INDEX System_DstDoc ON System (DstDocId);

CREATE TABLE SpFldDet (
    SpFldDetId   INTEGER NOT NULL UNIQUE,
    SPId         INTEGER DEFAULT 0,
    SPFldDocType VARCHAR(2) COLLATE NOCASE DEFAULT '',
    SPFldId      INTEGER DEFAULT 0,
    SpFldVal     VARCHAR(255) COLLATE NOCASE DEFAULT '',
    SpFldDocId   SMALLINT DEFAULT 0
);
CREATE INDEX SpFldDet_Doc ON SpFldDet (SPId, SPFldDocType);

-- Orders (class 2). An open order line stores quantity -1. The party is ActId
-- and GrpId; Act1Id/Grp1Id and Act2Id/Grp2Id are read by other parts, so a
-- change of an account's group updates GrpId and Grp1Id/Grp2Id alike.
CREATE TABLE SPOrd (
    SPOrdId      INTEGER NOT NULL UNIQUE,
    DocPref      VARCHAR(20) COLLATE NOCASE DEFAULT '',
    DocNo        INTEGER DEFAULT 0,
    NewID        SMALLINT DEFAULT 0,
    OldId        SMALLINT DEFAULT 0,
    LocId        SMALLINT DEFAULT 0,
    SManId       SMALLINT DEFAULT 0,
    DocId        SMALLINT DEFAULT 0,
    DocDate      DATE,
    GrpId        INTEGER DEFAULT 0,
    ActId        INTEGER DEFAULT 0,
    CNTId        INTEGER DEFAULT 0,
    IdMark1      VARCHAR(50) COLLATE NOCASE DEFAULT '',
    IdMark2      VARCHAR(50) COLLATE NOCASE DEFAULT '',
    OrdType      VARCHAR(2) COLLATE NOCASE DEFAULT '',
    EffDate      DATE,
    STaxType     VARCHAR(10) COLLATE NOCASE DEFAULT '',
    DiscRate     DOUBLE DEFAULT 0,
    DiscVal      DOUBLE DEFAULT 0,
    ETRate       DOUBLE DEFAULT 0,
    ETVal        DOUBLE DEFAULT 0,
    STaxRate     DOUBLE DEFAULT 0,
    STaxVal      DOUBLE DEFAULT 0,
    AddOthRate   DOUBLE DEFAULT 0,
    AddOthVal    DOUBLE DEFAULT 0,
    LessOthRate  DOUBLE DEFAULT 0,
    LessOthVal   DOUBLE DEFAULT 0,
    RoundUp      DOUBLE DEFAULT 0,
    LinkId       SMALLINT DEFAULT 0,
    DocAmt       DOUBLE DEFAULT 0,
    DocRmk       VARCHAR(255) COLLATE NOCASE DEFAULT '',
    SttsId       VARCHAR(2) COLLATE NOCASE DEFAULT '',
    UserId       SMALLINT DEFAULT 0,
    OrdIsOpen    VARCHAR(2) COLLATE NOCASE DEFAULT '',
    Ext1         VARCHAR(100) COLLATE NOCASE DEFAULT '',
    ChptNo       VARCHAR(30) COLLATE NOCASE DEFAULT '',
    ExGoodsId    SMALLINT DEFAULT 0,
    ExcRate      DOUBLE DEFAULT 0,
    ExcVal       DOUBLE DEFAULT 0,
    PackChrgRate DOUBLE DEFAULT 0,
    PackChrgVal  DOUBLE DEFAULT 0,
    TransIns     DOUBLE DEFAULT 0,
    OctrRate     DOUBLE DEFAULT 0,
    OctrVal      DOUBLE DEFAULT 0,
    AORate2      DOUBLE DEFAULT 0,
    AOVal2       DOUBLE DEFAULT 0,
    LORate2      DOUBLE DEFAULT 0,
    LOVal2       DOUBLE DEFAULT 0,
    Ext2         INTEGER DEFAULT 0,
    Ext3         VARCHAR(50) COLLATE NOCASE DEFAULT '',
    Act1Id       INTEGER DEFAULT 0,
    Grp1Id       INTEGER DEFAULT 0,
    Act2Id       INTEGER DEFAULT 0,
    Grp2Id       INTEGER DEFAULT 0,
    PONo         VARCHAR(50) COLLATE NOCASE DEFAULT '',
    PODate       DATE,
    CostId       SMALLINT DEFAULT 0,
    SF1Ext       VARCHAR(20) COLLATE NOCASE DEFAULT '',
    DRemark      VARCHAR(50) COLLATE NOCASE DEFAULT ''
);
CREATE INDEX SPOrd_Date ON SPOrd (NewID, OldId, DocId, DocDate);
CREATE INDEX SPOrd_No ON SPOrd (NewID, OldId, DocId, DocPref, DocNo);
CREATE INDEX SPOrd_Party ON SPOrd (ActId);

CREATE TABLE SPOrdDet (
    SPOrdDetId   INTEGER NOT NULL UNIQUE,
    SPOrdId      INTEGER DEFAULT 0,
    SrNo         SMALLINT DEFAULT 0,
    PrdId        INTEGER DEFAULT 0,
    Qty          DOUBLE DEFAULT 0,
    UnitId       INTEGER DEFAULT 0,
    Rate         DOUBLE DEFAULT 0,
    Add1Rate     DOUBLE DEFAULT 0,
    Add1Val      DOUBLE DEFAULT 0,
    EDRate       DOUBLE DEFAULT 0,
    EDVal        DOUBLE DEFAULT 0,
    STax1Rate    DOUBLE DEFAULT 0,
    STax1Val     DOUBLE DEFAULT 0,
    Disc1Rate    DOUBLE DEFAULT 0,
    Disc1Val     DOUBLE DEFAULT 0,
    Disc2Rate    DOUBLE DEFAULT 0,
    Disc2Val     DOUBLE DEFAULT 0,
    ExRate       DOUBLE DEFAULT 0,
    ExPUnit      DOUBLE DEFAULT 0,
    RgEntNo      VARCHAR(20) COLLATE NOCASE DEFAULT '',
    RgPgNo       VARCHAR(20) COLLATE NOCASE DEFAULT '',
    PrdExt3      VARCHAR(50) COLLATE NOCASE DEFAULT '',
    Qty1         DOUBLE DEFAULT 0,
    PrdAmt       DOUBLE DEFAULT 0,
    DRemark      VARCHAR(50) COLLATE NOCASE DEFAULT '',
    PackChrgRate DOUBLE DEFAULT 0,
    PackChrgVal  DOUBLE DEFAULT 0,
    HECessRate   DOUBLE DEFAULT 0,
    HECessVal    DOUBLE DEFAULT 0
);
CREATE INDEX SPOrdDet_Head ON SPOrdDet (SPOrdId, SrNo);
CREATE INDEX SPOrdDet_Prd ON SPOrdDet (PrdId);

CREATE TABLE SPOrdTerm (
    SPOrdTermId INTEGER NOT NULL UNIQUE,
    SPOrdId     INTEGER DEFAULT 0,
    TermId      INTEGER DEFAULT 0,
    TermVal     VARCHAR(255) COLLATE NOCASE DEFAULT ''
);
CREATE INDEX SPOrdTerm_Ord ON SPOrdTerm (SPOrdId);

-- Order amendments; nothing writes them yet, the order windows only test for them.
CREATE TABLE SPOA (
    SPOAId  INTEGER NOT NULL UNIQUE,
    SPOrdId INTEGER DEFAULT 0,
    DocId   SMALLINT DEFAULT 0,
    AmdPref VARCHAR(20) COLLATE NOCASE DEFAULT '',
    AmdNo   INTEGER DEFAULT 0,
    AmdDate DATE
);
CREATE INDEX SPOA_Ord ON SPOA (SPOrdId);
CREATE INDEX SPOA_No ON SPOA (DocId, AmdPref, AmdNo);

CREATE TABLE SPOAD (
    SPOADId      INTEGER NOT NULL UNIQUE,
    SPOAId       INTEGER DEFAULT 0,
    SrNo         SMALLINT DEFAULT 0,
    PrdId        INTEGER DEFAULT 0,
    Qty          DOUBLE DEFAULT 0,
    UnitId       INTEGER DEFAULT 0,
    Rate         DOUBLE DEFAULT 0,
    Add1Rate     DOUBLE DEFAULT 0,
    Add1Val      DOUBLE DEFAULT 0,
    EDRate       DOUBLE DEFAULT 0,
    EDVal        DOUBLE DEFAULT 0,
    STax1Rate    DOUBLE DEFAULT 0,
    STax1Val     DOUBLE DEFAULT 0,
    Disc1Rate    DOUBLE DEFAULT 0,
    Disc1Val     DOUBLE DEFAULT 0,
    Disc2Rate    DOUBLE DEFAULT 0,
    Disc2Val     DOUBLE DEFAULT 0,
    ExRate       DOUBLE DEFAULT 0,
    ExPUnit      DOUBLE DEFAULT 0,
    RgEntNo      VARCHAR(20) COLLATE NOCASE DEFAULT '',
    RgPgNo       VARCHAR(20) COLLATE NOCASE DEFAULT '',
    PrdExt3      VARCHAR(50) COLLATE NOCASE DEFAULT '',
    Qty1         DOUBLE DEFAULT 0,
    PrdAmt       DOUBLE DEFAULT 0,
    DRemark      VARCHAR(50) COLLATE NOCASE DEFAULT '',
    PackChrgRate DOUBLE DEFAULT 0,
    PackChrgVal  DOUBLE DEFAULT 0,
    HECessRate   DOUBLE DEFAULT 0,
    HECessVal    DOUBLE DEFAULT 0
);
CREATE INDEX SPOAD_Head ON SPOAD (SPOAId);

-- Terms of an order amendment.
CREATE TABLE SPOATerm (
    SPOATermId INTEGER NOT NULL UNIQUE,
    SPOAId     INTEGER DEFAULT 0,
    TermId     INTEGER DEFAULT 0,
    TermVal    VARCHAR(200) COLLATE NOCASE DEFAULT ''
);
CREATE INDEX SPOATerm_SPOAId ON SPOATerm (SPOAId);
CREATE INDEX SPOATerm_TermId ON SPOATerm (TermId);

-- Values of a voucher's extra fields (File1FldMst of the master file).
CREATE TABLE File1FldDet (
    File1FldDetId   INTEGER NOT NULL UNIQUE,
    File1Id         INTEGER DEFAULT 0,
    File1FldDocType VARCHAR(2) COLLATE NOCASE DEFAULT '',
    File1FldId      SMALLINT DEFAULT 0,
    File1FldVal     VARCHAR(100) COLLATE NOCASE DEFAULT ''
);
CREATE INDEX File1FldDet_File1Id ON File1FldDet (File1Id);
CREATE INDEX File1FldDet_File1FldId ON File1FldDet (File1FldId);

CREATE TABLE SPTerm (
    SPTermId INTEGER NOT NULL UNIQUE,
    SPId     INTEGER DEFAULT 0,
    TermId   INTEGER DEFAULT 0,
    TermVal  VARCHAR(255) COLLATE NOCASE DEFAULT ''
);
CREATE INDEX SPTerm_Doc ON SPTerm (SPId);

-- Delivery schedules (class 3) with their products and slots.
CREATE TABLE SPOrdSch (
    SpOrdSchId INTEGER NOT NULL UNIQUE,
    SchPref    VARCHAR(20) COLLATE NOCASE DEFAULT '',
    SchNo      INTEGER DEFAULT 0,
    SPOrdId    INTEGER DEFAULT 0,
    DocId      SMALLINT DEFAULT 0,
    SchDate    DATE,
    SchFrDt    DATE,
    SchToDt    DATE,
    SchRmk     VARCHAR(255) COLLATE NOCASE DEFAULT '',
    SchExt     VARCHAR(50) COLLATE NOCASE DEFAULT ''
);
CREATE INDEX SPOrdSch_Ord ON SPOrdSch (SPOrdId);
CREATE INDEX SPOrdSch_No ON SPOrdSch (DocId, SchNo);
CREATE INDEX SPOrdSch_Date ON SPOrdSch (DocId, SchDate);

CREATE TABLE SPOrdSchD (
    SpOrdSchDId INTEGER NOT NULL UNIQUE,
    SPOrdSchId  INTEGER DEFAULT 0,
    SrNo        SMALLINT DEFAULT 0,
    DetPrdId    INTEGER DEFAULT 0,
    SchType     VARCHAR(2) COLLATE NOCASE DEFAULT '',
    PrdQty      DOUBLE DEFAULT 0,
    PrdRate     DOUBLE DEFAULT 0,
    PrdDRmk     VARCHAR(255) COLLATE NOCASE DEFAULT '',
    PrdDExt     VARCHAR(50) COLLATE NOCASE DEFAULT ''
);
CREATE INDEX SPOrdSchD_Head ON SPOrdSchD (SPOrdSchId);
CREATE INDEX SPOrdSchD_Prd ON SPOrdSchD (DetPrdId);

CREATE TABLE PrdSch (
    PrdSchId    INTEGER NOT NULL UNIQUE,
    SpOrdSchDId INTEGER DEFAULT 0,
    SpOrdSchId  INTEGER DEFAULT 0,
    SchPrdId    INTEGER DEFAULT 0,
    SchMonth    DOUBLE DEFAULT 0,
    SchFrDt     DATE,
    SchToDt     DATE,
    SchQty      DOUBLE DEFAULT 0,
    PrdSchRmk   VARCHAR(50) COLLATE NOCASE DEFAULT ''
);
CREATE INDEX PrdSch_Line ON PrdSch (SpOrdSchDId);
CREATE INDEX PrdSch_Head ON PrdSch (SpOrdSchId);
CREATE INDEX PrdSch_Prd ON PrdSch (SchPrdId);

-- Opening stock of the year, of the store and with parties.
CREATE TABLE OpStk (
    OpStkId INTEGER NOT NULL UNIQUE,
    NewID   SMALLINT DEFAULT 0,
    OldId   SMALLINT DEFAULT 0,
    LocId   SMALLINT DEFAULT 0,
    GdnId   SMALLINT DEFAULT 0,
    DocId   SMALLINT DEFAULT 0,
    SrNo    SMALLINT DEFAULT 0,
    ActId   INTEGER DEFAULT 0,
    PrdId   INTEGER DEFAULT 0,
    Qty     DOUBLE DEFAULT 0,
    UnitId  INTEGER DEFAULT 0,
    Rate    DOUBLE DEFAULT 0,
    RefId   SMALLINT DEFAULT 0,
    Rmk     VARCHAR(255) COLLATE NOCASE DEFAULT '',
    PrdExt1 VARCHAR(50) COLLATE NOCASE DEFAULT '',
    PrdExt2 VARCHAR(50) COLLATE NOCASE DEFAULT '',
    PrdExt3 VARCHAR(50) COLLATE NOCASE DEFAULT '',
    PrdExt4 VARCHAR(50) COLLATE NOCASE DEFAULT '',
    PrdExt5 VARCHAR(50) COLLATE NOCASE DEFAULT '',
    Qty4    DOUBLE DEFAULT 0,
    UnitId1 SMALLINT DEFAULT 0,
    UserId  SMALLINT DEFAULT 0,
    Qty1    DOUBLE DEFAULT 0,
    Qty2    DOUBLE DEFAULT 0,
    Qty3    DOUBLE DEFAULT 0,
    Qty5    DOUBLE DEFAULT 0,
    TaxType SMALLINT DEFAULT 0,
    TaxRate REAL DEFAULT 0,
    CostId  SMALLINT DEFAULT 0,
    BasQty  DOUBLE DEFAULT 0,
    BasRate DOUBLE DEFAULT 0,
    MRPRate DOUBLE DEFAULT 0,
    SalRate DOUBLE DEFAULT 0
);
CREATE INDEX OpStk_Prd ON OpStk (NewID, OldId, PrdId, DocId);
CREATE INDEX OpStk_Act ON OpStk (ActId);

CREATE TABLE OpStkPrty (
    OpStkPrtyId INTEGER NOT NULL UNIQUE,
    NewId       SMALLINT DEFAULT 0,
    OldId       SMALLINT DEFAULT 0,
    LocId       SMALLINT DEFAULT 0,
    GdnId       SMALLINT DEFAULT 0,
    DocId       SMALLINT DEFAULT 0,
    SrNo        SMALLINT DEFAULT 0,
    ActId       INTEGER DEFAULT 0,
    PrdId       INTEGER DEFAULT 0,
    Qty         DOUBLE DEFAULT 0,
    UnitId      SMALLINT DEFAULT 0,
    Rate        DOUBLE DEFAULT 0,
    RefId       SMALLINT DEFAULT 0,
    Rmk         TEXT COLLATE NOCASE DEFAULT '',
    PrdExt1     VARCHAR(50) COLLATE NOCASE DEFAULT '',
    PrdExt2     VARCHAR(50) COLLATE NOCASE DEFAULT '',
    PrdExt3     VARCHAR(50) COLLATE NOCASE DEFAULT '',
    PrdExt4     VARCHAR(50) COLLATE NOCASE DEFAULT '',
    PrdExt5     VARCHAR(50) COLLATE NOCASE DEFAULT '',
    UserId      SMALLINT DEFAULT 0,
    Qty4        DOUBLE DEFAULT 0,
    UnitId1     SMALLINT DEFAULT 0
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
    NewId  SMALLINT DEFAULT 0,
    WTDate DATE,
    PrdId  INTEGER DEFAULT 0,
    BalQty DOUBLE DEFAULT 0,
    WTRate DOUBLE DEFAULT 0
);
CREATE INDEX WTRate_NewId ON WTRate (NewId);
CREATE INDEX WTRate_Prd ON WTRate (NewId, PrdId, WTDate);

-- Read by the stock and statistics computations; no window writes them.
CREATE TABLE PhysStk (
    PhysStkId INTEGER NOT NULL UNIQUE,
    NewID     SMALLINT DEFAULT 0,
    OldID     SMALLINT DEFAULT 0,
    DocId     SMALLINT DEFAULT 0,
    DocDate   DATE,
    PrdId     INTEGER DEFAULT 0,
    Qty       DOUBLE DEFAULT 0
);
CREATE INDEX PhysStk_Prd ON PhysStk (NewID, OldID, PrdId, DocDate);

CREATE TABLE OpStkPdn (
    OpStkPdnId INTEGER NOT NULL UNIQUE,
    NewId      SMALLINT DEFAULT 0,
    OldId      SMALLINT DEFAULT 0,
    PrdId      INTEGER DEFAULT 0,
    Qty        DOUBLE DEFAULT 0
);
CREATE INDEX OpStkPdn_Prd ON OpStkPdn (NewId, OldId, PrdId);

CREATE TABLE Target (
    TargetId   INTEGER NOT NULL UNIQUE,
    FrDt       DATE,
    ToDt       DATE,
    ActId      INTEGER DEFAULT 0,
    ActGrpId   INTEGER DEFAULT 0,
    PrdId      INTEGER DEFAULT 0,
    PrdGrpId   INTEGER DEFAULT 0,
    PrdGrpMnId INTEGER DEFAULT 0,
    TrgtVal    DOUBLE DEFAULT 0
);
CREATE INDEX Target_Act ON Target (ActId, FrDt);
CREATE INDEX Target_Grp ON Target (ActGrpId, FrDt);

-- Account opening balances: OpAmt positive debit, negative credit.
CREATE TABLE OpBal (
    OpBalId  INTEGER NOT NULL UNIQUE,
    NewId    SMALLINT DEFAULT 0,
    OldId    SMALLINT DEFAULT 0,
    SttsId   VARCHAR(2) COLLATE NOCASE DEFAULT '',
    DocPref  VARCHAR(20) COLLATE NOCASE DEFAULT '',
    DocNo    INTEGER DEFAULT 0,
    DocDate  DATE,
    ActId    INTEGER DEFAULT 0,
    OpAmt    DOUBLE DEFAULT 0,
    OpRmk    VARCHAR(255) COLLATE NOCASE DEFAULT '',
    ActGrpId INTEGER DEFAULT 0,
    LocId    SMALLINT DEFAULT 0,
    UserId   SMALLINT DEFAULT 0,
    CostId   SMALLINT DEFAULT 0,
    OpExt    VARCHAR(50) COLLATE NOCASE DEFAULT ''
);
CREATE INDEX OpBal_Act ON OpBal (NewId, OldId, ActId);
CREATE INDEX OpBal_Grp ON OpBal (NewId, OldId, ActGrpId);

-- Account vouchers: header, contra lines, persons behind a line, cash notes.
-- ActEffect is "1" debit, "2" credit.
CREATE TABLE File1 (
    File1Id   INTEGER NOT NULL UNIQUE,
    DocId     VARCHAR(10) COLLATE NOCASE DEFAULT '',
    DocPref   VARCHAR(20) COLLATE NOCASE DEFAULT '',
    DocNo     INTEGER DEFAULT 0,
    NewId     SMALLINT DEFAULT 0,
    OldId     SMALLINT DEFAULT 0,
    SttsId    VARCHAR(2) COLLATE NOCASE DEFAULT '',
    SManId    SMALLINT DEFAULT 0,
    LocId     SMALLINT DEFAULT 0,
    DocDate   DATE,
    DocTime   VARCHAR(10) COLLATE NOCASE DEFAULT '',
    GrpId     INTEGER DEFAULT 0,
    ActId     INTEGER DEFAULT 0,
    ActEffect VARCHAR(2) COLLATE NOCASE DEFAULT '',
    DocAmt    DOUBLE DEFAULT 0,
    DocRmk    VARCHAR(255) COLLATE NOCASE DEFAULT '',
    ChqNo     VARCHAR(50) COLLATE NOCASE DEFAULT '',
    ChqDate   DATE,
    DrawnBank INTEGER DEFAULT 0,
    LnId      INTEGER DEFAULT 0,
    LinkId    SMALLINT DEFAULT 0,
    UserId    SMALLINT DEFAULT 0,
    File1Ext  VARCHAR(50) COLLATE NOCASE DEFAULT '',
    CostId    SMALLINT DEFAULT 0
);
CREATE INDEX File1_Date ON File1 (NewId, OldId, DocId, DocDate);
CREATE INDEX File1_No ON File1 (NewId, OldId, SttsId, DocId, DocPref, DocNo);
-- An account's balance reads its postings from the index alone.
CREATE INDEX File1_Act ON File1 (ActId, DocDate, NewId, OldId, ActEffect, DocAmt);
CREATE INDEX File1_Grp ON File1 (GrpId);
-- A group's postings of a year, read in the group's order from the index alone.
CREATE INDEX File1_GrpYear ON File1 (NewId, OldId, GrpId, DocDate, ActEffect, DocAmt);
-- A voucher line reaches its header's year and date from the index alone.
CREATE INDEX File1_Key ON File1 (File1Id, NewId, OldId, DocDate);
-- The vouchers of a day or a period, of every kind, without reading the year's others.
CREATE INDEX File1_Day ON File1 (NewId, OldId, DocDate);

-- ChqNo of an invoice posting's line holds the component code of the line.
CREATE TABLE File2 (
    File2Id   INTEGER NOT NULL UNIQUE,
    File1Id   INTEGER DEFAULT 0,
    GrpId     INTEGER DEFAULT 0,
    ActId     INTEGER DEFAULT 0,
    ActEffect VARCHAR(2) COLLATE NOCASE DEFAULT '',
    Amt       DOUBLE DEFAULT 0,
    ChqNo     VARCHAR(50) COLLATE NOCASE DEFAULT '',
    ChqDate   DATE,
    DrawnBank INTEGER DEFAULT 0,
    DocRmk    VARCHAR(255) COLLATE NOCASE DEFAULT '',
    File2Ext  VARCHAR(50) COLLATE NOCASE DEFAULT '',
    ACostId   SMALLINT DEFAULT 0
);
CREATE INDEX File2_Head ON File2 (File1Id);
CREATE INDEX File2_Act ON File2 (ActId, File1Id, ActEffect, Amt);
-- A group's lines with their amounts, read from the index alone.
CREATE INDEX File2_Grp ON File2 (GrpId, File1Id, ActEffect, Amt);

CREATE TABLE File3 (
    File3Id   INTEGER NOT NULL UNIQUE,
    File2Id   INTEGER DEFAULT 0,
    File1Id   INTEGER DEFAULT 0,
    PersId    INTEGER DEFAULT 0,
    ActEffect VARCHAR(2) COLLATE NOCASE DEFAULT '',
    Amt       DOUBLE DEFAULT 0,
    ChqNo     VARCHAR(50) COLLATE NOCASE DEFAULT '',
    ChqDate   DATE,
    DrawnBank INTEGER DEFAULT 0,
    File3Ext  VARCHAR(50) COLLATE NOCASE DEFAULT ''
);
CREATE INDEX File3_Line ON File3 (File2Id);
CREATE INDEX File3_Head ON File3 (File1Id);
CREATE INDEX File3_Pers ON File3 (PersId);

CREATE TABLE File4 (
    File4Id INTEGER NOT NULL UNIQUE,
    File1Id INTEGER DEFAULT 0,
    Note    VARCHAR(20) COLLATE NOCASE DEFAULT '',
    Nos     DOUBLE DEFAULT 0
);
CREATE INDEX File4_Head ON File4 (File1Id);

-- Bill-wise open items and the adjustments made against them. An item is
-- pending by its DocAmt less the AdjAmt of its adjustments.
CREATE TABLE AgA1 (
    AgA1Id    INTEGER NOT NULL UNIQUE,
    NewId     SMALLINT DEFAULT 0,
    OldId     SMALLINT DEFAULT 0,
    LocId     SMALLINT DEFAULT 0,
    DocId     SMALLINT DEFAULT 0,
    DocPref   VARCHAR(20) COLLATE NOCASE DEFAULT '',
    DocNo     INTEGER DEFAULT 0,
    DocDate   DATE,
    DueDate   DATE,
    File1Id   INTEGER DEFAULT 0,
    GrpId     INTEGER DEFAULT 0,
    ActId     INTEGER DEFAULT 0,
    ActEffect VARCHAR(2) COLLATE NOCASE DEFAULT '',
    DocAmt    DOUBLE DEFAULT 0,
    DocRmk    VARCHAR(50) COLLATE NOCASE DEFAULT '',
    AgA1Ext   VARCHAR(20) COLLATE NOCASE DEFAULT ''
);
CREATE INDEX AgA1_Act ON AgA1 (NewId, OldId, ActId, ActEffect, DocDate);
-- A document's own item of a party, found by its number without walking the party's items.
CREATE INDEX AgA1_Own ON AgA1 (NewId, OldId, ActId, DocNo);
CREATE INDEX AgA1_Doc ON AgA1 (NewId, OldId, DocId, DocPref, DocNo);
CREATE INDEX AgA1_Voucher ON AgA1 (File1Id);
CREATE INDEX AgA1_Grp ON AgA1 (GrpId);

CREATE TABLE AgA2 (
    AgA2Id    INTEGER NOT NULL UNIQUE,
    AgA1Id    INTEGER DEFAULT 0,
    NewId     SMALLINT DEFAULT 0,
    OldId     SMALLINT DEFAULT 0,
    LocId     SMALLINT DEFAULT 0,
    DocId     SMALLINT DEFAULT 0,
    DocPref   VARCHAR(20) COLLATE NOCASE DEFAULT '',
    DocNo     INTEGER DEFAULT 0,
    DocDate   DATE,
    DueDate   DATE,
    File1Id   INTEGER DEFAULT 0,
    GrpId     INTEGER DEFAULT 0,
    ActId     INTEGER DEFAULT 0,
    ActEffect VARCHAR(2) COLLATE NOCASE DEFAULT '',
    DocAmt    DOUBLE DEFAULT 0,
    AdjAmt    DOUBLE DEFAULT 0,
    DocRmk    VARCHAR(50) COLLATE NOCASE DEFAULT '',
    AgA2Ext   VARCHAR(20) COLLATE NOCASE DEFAULT ''
);
CREATE INDEX AgA2_Item ON AgA2 (AgA1Id, AdjAmt);
CREATE INDEX AgA2_Voucher ON AgA2 (File1Id);
CREATE INDEX AgA2_Act ON AgA2 (NewId, OldId, ActId, DocDate);
CREATE INDEX AgA2_Grp ON AgA2 (GrpId);
CREATE INDEX AgA2_Doc ON AgA2 (NewId, OldId, DocId, DocPref, DocNo);

-- Link offers of base documents (class "1" SP, "2" SPOrd, "3" SPOrdSch and
-- its key) and what later documents drew from them.
CREATE TABLE LnkNew1 (
    LnkNew1Id   INTEGER NOT NULL UNIQUE,
    NewId       SMALLINT DEFAULT 0,
    OldId       SMALLINT DEFAULT 0,
    AgQDefId    INTEGER DEFAULT 0,
    LocId       SMALLINT DEFAULT 0,
    DocType     VARCHAR(2) COLLATE NOCASE DEFAULT '',
    TrnId       INTEGER DEFAULT 0,
    SF1Id       INTEGER DEFAULT 0,
    DocId       SMALLINT DEFAULT 0,
    DocPref     VARCHAR(20) COLLATE NOCASE DEFAULT '',
    DocNo       INTEGER DEFAULT 0,
    DocDate     DATE,
    GrpId       INTEGER DEFAULT 0,
    ActId       INTEGER DEFAULT 0,
    DocAmt      DOUBLE DEFAULT 0,
    LnkNew1Ext  VARCHAR(50) COLLATE NOCASE DEFAULT '',
    Carried     SMALLINT DEFAULT 0,
    UserId      SMALLINT DEFAULT 0,
    LnkNew1FrDt DATE,
    LnkNew1ToDt DATE
);
CREATE INDEX LnkNew1_Base ON LnkNew1 (AgQDefId, DocType, TrnId);
CREATE INDEX LnkNew1_Doc ON LnkNew1 (NewId, OldId, DocId, DocDate);
CREATE INDEX LnkNew1_Trn ON LnkNew1 (DocType, TrnId);
CREATE INDEX LnkNew1_Act ON LnkNew1 (ActId);
-- Offers are found by their trimmed class and document, and by number.
CREATE INDEX LnkNew1_Offer ON LnkNew1 (trim(DocType), TrnId);
CREATE INDEX LnkNew1_No ON LnkNew1 (NewId, OldId, DocId, DocNo);

CREATE TABLE LnkNew2 (
    LnkNew2Id  INTEGER NOT NULL UNIQUE,
    LnkNew1Id  INTEGER DEFAULT 0,
    SrNo       SMALLINT DEFAULT 0,
    PrdId      INTEGER DEFAULT 0,
    Qty        DOUBLE DEFAULT 0,
    Rate       DOUBLE DEFAULT 0,
    Amt        DOUBLE DEFAULT 0,
    LnkNew2Ext VARCHAR(50) COLLATE NOCASE DEFAULT ''
);
CREATE INDEX LnkNew2_Offer ON LnkNew2 (LnkNew1Id, PrdId);
CREATE INDEX LnkNew2_Prd ON LnkNew2 (PrdId);

CREATE TABLE LnkTrn1 (
    LnkTrn1Id  INTEGER NOT NULL UNIQUE,
    NewId      SMALLINT DEFAULT 0,
    OldId      SMALLINT DEFAULT 0,
    AgQDefId   INTEGER DEFAULT 0,
    LocId      SMALLINT DEFAULT 0,
    DocType    VARCHAR(2) COLLATE NOCASE DEFAULT '',
    TrnId      INTEGER DEFAULT 0,
    DocId      SMALLINT DEFAULT 0,
    DocPref    VARCHAR(20) COLLATE NOCASE DEFAULT '',
    DocNo      INTEGER DEFAULT 0,
    DocDate    DATE,
    GrpId      INTEGER DEFAULT 0,
    ActId      INTEGER DEFAULT 0,
    DocAmt     DOUBLE DEFAULT 0,
    LnkTrn1Ext VARCHAR(50) COLLATE NOCASE DEFAULT '',
    Carried    SMALLINT DEFAULT 0,
    UserId     SMALLINT DEFAULT 0
);
CREATE INDEX LnkTrn1_Trn ON LnkTrn1 (DocType, TrnId, DocId);
CREATE INDEX LnkTrn1_Doc ON LnkTrn1 (NewId, OldId, DocId, DocDate);
CREATE INDEX LnkTrn1_Drawer ON LnkTrn1 (trim(DocType), TrnId);

CREATE TABLE LnkTrn2 (
    LnkTrn2Id  INTEGER NOT NULL UNIQUE,
    LnkTrn1Id  INTEGER DEFAULT 0,
    NewId      SMALLINT DEFAULT 0,
    OldId      SMALLINT DEFAULT 0,
    AgQDefId   INTEGER DEFAULT 0,
    LocId      SMALLINT DEFAULT 0,
    DocType    VARCHAR(2) COLLATE NOCASE DEFAULT '',
    TrnId      INTEGER DEFAULT 0,
    SF1Id      INTEGER DEFAULT 0,
    DocId      SMALLINT DEFAULT 0,
    DocPref    VARCHAR(20) COLLATE NOCASE DEFAULT '',
    DocNo      INTEGER DEFAULT 0,
    DocDate    DATE,
    GrpId      INTEGER DEFAULT 0,
    ActId      INTEGER DEFAULT 0,
    DocAmt     DOUBLE DEFAULT 0,
    UserId     SMALLINT DEFAULT 0,
    LnkTrn2Ext VARCHAR(50) COLLATE NOCASE DEFAULT ''
);
CREATE INDEX LnkTrn2_Drawer ON LnkTrn2 (LnkTrn1Id);
CREATE INDEX LnkTrn2_Base ON LnkTrn2 (AgQDefId, TrnId, DocType);
CREATE INDEX LnkTrn2_Drawn ON LnkTrn2 (trim(DocType), TrnId);

CREATE TABLE LnkTrn3 (
    LnkTrn3Id  INTEGER NOT NULL UNIQUE,
    LnkTrn2Id  INTEGER DEFAULT 0,
    LnkTrn1Id  INTEGER DEFAULT 0,
    SrNo       SMALLINT DEFAULT 0,
    PrdId      INTEGER DEFAULT 0,
    Qty        DOUBLE DEFAULT 0,
    Rate       DOUBLE DEFAULT 0,
    Amt        DOUBLE DEFAULT 0,
    LnkTrn3Ext VARCHAR(50) COLLATE NOCASE DEFAULT ''
);
CREATE INDEX LnkTrn3_Base ON LnkTrn3 (LnkTrn2Id, PrdId);
CREATE INDEX LnkTrn3_Drawer ON LnkTrn3 (LnkTrn1Id);
CREATE INDEX LnkTrn3_Prd ON LnkTrn3 (PrdId);

-- Excise duty lines, the PLA account current and the CENVAT opening balances.
CREATE TABLE Ex1 (
    Ex1Id     INTEGER NOT NULL UNIQUE,
    NewId     SMALLINT DEFAULT 0,
    OldId     SMALLINT DEFAULT 0,
    LocId     SMALLINT DEFAULT 0,
    CostId    SMALLINT DEFAULT 0,
    DocType   VARCHAR(10) COLLATE NOCASE DEFAULT '',
    ExSrNo    INTEGER DEFAULT 0,
    ExDocId   SMALLINT DEFAULT 0,
    ExTrnId   INTEGER DEFAULT 0,
    ExDocPref VARCHAR(20) COLLATE NOCASE DEFAULT '',
    ExDocNo   INTEGER DEFAULT 0,
    ExDocDate DATE,
    ExPrdId   INTEGER DEFAULT 0,
    IsPay     VARCHAR(2) COLLATE NOCASE DEFAULT '',
    ExActId   INTEGER DEFAULT 0,
    ExQty     DOUBLE DEFAULT 0,
    ExUnitId  INTEGER DEFAULT 0,
    Rate      DOUBLE DEFAULT 0,
    AssVal    DOUBLE DEFAULT 0,
    ExRate    DOUBLE DEFAULT 0,
    ExAmt     DOUBLE DEFAULT 0,
    ETRate    DOUBLE DEFAULT 0,
    ETAmt     DOUBLE DEFAULT 0,
    HERate    DOUBLE DEFAULT 0,
    HEAmt     DOUBLE DEFAULT 0,
    ExExt     VARCHAR(50) COLLATE NOCASE DEFAULT '',
    FrDocPref VARCHAR(20) COLLATE NOCASE DEFAULT '',
    ToDocPref VARCHAR(20) COLLATE NOCASE DEFAULT '',
    FrDocNo   INTEGER DEFAULT 0,
    ToDocNo   INTEGER DEFAULT 0,
    FrDate    DATE,
    ToDate    DATE
);
CREATE INDEX Ex1_Date ON Ex1 (NewId, OldId, ExDocId, ExDocDate);
CREATE INDEX Ex1_Line ON Ex1 (ExTrnId, ExPrdId, ExSrNo);
CREATE INDEX Ex1_DocSr ON Ex1 (ExDocId, ExSrNo);

CREATE TABLE PLA (
    PLAId     INTEGER NOT NULL UNIQUE,
    Ex1Id     INTEGER DEFAULT 0,
    NewId     SMALLINT DEFAULT 0,
    OldId     SMALLINT DEFAULT 0,
    LocId     SMALLINT DEFAULT 0,
    CostId    SMALLINT DEFAULT 0,
    PLASrNo   INTEGER DEFAULT 0,
    PLADate   DATE,
    DocType   VARCHAR(10) COLLATE NOCASE DEFAULT '',
    CrAmtEX   DOUBLE DEFAULT 0,
    CrAmtET   DOUBLE DEFAULT 0,
    CrAmtHe   DOUBLE DEFAULT 0,
    DrAmtEX   DOUBLE DEFAULT 0,
    DrAmtET   DOUBLE DEFAULT 0,
    DrAmtHe   DOUBLE DEFAULT 0,
    File1Id   INTEGER DEFAULT 0,
    FrDocPref VARCHAR(20) COLLATE NOCASE DEFAULT '',
    ToDocPref VARCHAR(20) COLLATE NOCASE DEFAULT '',
    FrDocNo   INTEGER DEFAULT 0,
    ToDocNo   INTEGER DEFAULT 0,
    FrDate    DATE,
    ToDate    DATE
);
CREATE INDEX PLA_Date ON PLA (NewId, OldId, PLADate);
CREATE INDEX PLA_Voucher ON PLA (File1Id);
CREATE INDEX PLA_Ex1 ON PLA (Ex1Id);

CREATE TABLE ExOpBal (
    ExOpBalId INTEGER NOT NULL UNIQUE,
    NewId     SMALLINT DEFAULT 0,
    OldId     SMALLINT DEFAULT 0,
    LocId     SMALLINT DEFAULT 0,
    CostId    SMALLINT DEFAULT 0,
    OpDate    DATE,
    ExAmt     DOUBLE DEFAULT 0,
    ETAmt     DOUBLE DEFAULT 0,
    HECessAmt DOUBLE DEFAULT 0
);
CREATE INDEX ExOpBal_Co ON ExOpBal (NewId, OldId);

-- Hundis: a bill of exchange drawn on a party for some of its sales bills and
-- handed to a financer (ActId2); Hundi2 holds one row per bill. A sales bill is
-- on a hundi while a Hundi2 row names its SPid.
CREATE TABLE Hundi1 (
    Hundi1Id INTEGER NOT NULL UNIQUE,
    NewId    SMALLINT DEFAULT 0,
    OldId    SMALLINT DEFAULT 0,
    LocId    SMALLINT DEFAULT 0,
    GdnId    SMALLINT DEFAULT 0,
    DocPref  VARCHAR(20) COLLATE NOCASE DEFAULT '',
    DocNo    INTEGER DEFAULT 0,
    DocDate  DATE,
    ActId1   INTEGER DEFAULT 0,
    ActId2   INTEGER DEFAULT 0
);
CREATE INDEX Hundi1_NewId ON Hundi1 (NewId);
CREATE INDEX Hundi1_OldId ON Hundi1 (OldId);
CREATE INDEX Hundi1_LocId ON Hundi1 (LocId);
CREATE INDEX Hundi1_GdnId ON Hundi1 (GdnId);
CREATE INDEX Hundi1_ActId1 ON Hundi1 (ActId1);
CREATE INDEX Hundi1_ActId2 ON Hundi1 (ActId2);
CREATE INDEX Hundi1_DocNo ON Hundi1 (DocNo);

CREATE TABLE Hundi2 (
    Hundi2Id INTEGER NOT NULL UNIQUE,
    Hundi1Id INTEGER DEFAULT 0,
    SrNo     SMALLINT DEFAULT 0,
    DocId    SMALLINT DEFAULT 0,
    DocPref  VARCHAR(20) COLLATE NOCASE DEFAULT '',
    DocNo    INTEGER DEFAULT 0,
    DocDate  DATE,
    DocAmt   DOUBLE DEFAULT 0,
    SPid     INTEGER DEFAULT 0,
    PONo     VARCHAR(20) COLLATE NOCASE DEFAULT ''
);
CREATE INDEX Hundi2_Hundi1Id ON Hundi2 (Hundi1Id);
CREATE INDEX Hundi2_SPid ON Hundi2 (SPid);

-- Detail texts of a document's lines.
CREATE TABLE SPPrdDet (
    SPPrdDetId INTEGER NOT NULL UNIQUE,
    SPId       INTEGER DEFAULT 0,
    SPDetId    INTEGER DEFAULT 0,
    PrdId      INTEGER DEFAULT 0,
    PrdDet     TEXT COLLATE NOCASE DEFAULT '',
    SrNo       SMALLINT DEFAULT 0
);
CREATE INDEX SPPrdDet_SP ON SPPrdDet (SPId);
CREATE INDEX SPPrdDet_SPDet ON SPPrdDet (SPDetId);
CREATE INDEX SPPrdDet_Prd ON SPPrdDet (PrdId);

-- The payer's bank information chosen for a bill.
CREATE TABLE SPBOCI (
    SPBOCIId INTEGER NOT NULL UNIQUE,
    SPid     INTEGER DEFAULT 0,
    NewId    SMALLINT DEFAULT 0,
    OldId    SMALLINT DEFAULT 0,
    LocId    SMALLINT DEFAULT 0,
    DocId    SMALLINT DEFAULT 0,
    DocPref  VARCHAR(20) COLLATE NOCASE DEFAULT '',
    DocNo    INTEGER DEFAULT 0,
    ActId    INTEGER DEFAULT 0,
    BOCIId   INTEGER DEFAULT 0
);
CREATE INDEX SPBOCI_SP ON SPBOCI (SPid);
CREATE INDEX SPBOCI_Company ON SPBOCI (NewId, OldId, LocId);
CREATE INDEX SPBOCI_Doc ON SPBOCI (DocId);
CREATE INDEX SPBOCI_Act ON SPBOCI (ActId);
CREATE INDEX SPBOCI_BOCI ON SPBOCI (BOCIId);

-- Commission entries; a payment voucher made from one carries its total here.
CREATE TABLE CommEnt (
    CommEntId  INTEGER NOT NULL UNIQUE,
    CommDate   DATE,
    Commission DOUBLE DEFAULT 0
);

-- The register of duty-paid batches of the excise trading documents: a batch
-- is a product with a register entry and page number (compared trimmed and
-- in capitals); PrdEntDet holds its movements, DocId 1 a purchase receipt,
-- 2 a sales issue (PrdEntId 0 when the sale named no batch).
CREATE TABLE PrdEnt (
    PrdEntId INTEGER NOT NULL UNIQUE,
    PrdId    INTEGER DEFAULT 0,
    RgEntNo  VARCHAR(50) COLLATE NOCASE DEFAULT '',
    RgPgNo   VARCHAR(50) COLLATE NOCASE DEFAULT '',
    PrdExt3  VARCHAR(50) COLLATE NOCASE DEFAULT '',
    PrdExt4  VARCHAR(50) COLLATE NOCASE DEFAULT '',
    PrdExt5  VARCHAR(50) COLLATE NOCASE DEFAULT ''
);
CREATE INDEX PrdEnt_Prd ON PrdEnt (PrdId);

CREATE TABLE PrdEntDet (
    PrdEntDetId INTEGER NOT NULL UNIQUE,
    PrdEntId    INTEGER DEFAULT 0,
    DocId       SMALLINT DEFAULT 0,
    SPId        INTEGER DEFAULT 0,
    SPDetId     INTEGER DEFAULT 0,
    SF1Id       INTEGER DEFAULT 0,
    SF2Id       INTEGER DEFAULT 0,
    DocDate     DATE,
    DocPref     VARCHAR(20) COLLATE NOCASE DEFAULT '',
    DocNo       INTEGER DEFAULT 0,
    PrdQty      DOUBLE DEFAULT 0,
    UnitId      INTEGER DEFAULT 0,
    PrdRate     DOUBLE DEFAULT 0
);
CREATE INDEX PrdEntDet_Ent ON PrdEntDet (PrdEntId, DocId);
CREATE INDEX PrdEntDet_SP ON PrdEntDet (SPId);
CREATE INDEX PrdEntDet_SPDet ON PrdEntDet (SPDetId);

-- Goods sold against a purchase voucher (RGAgnst, SPId the purchase) and the
-- sales invoices that drew on it (RGAgnstD, SPId the invoice). Read by the
-- invoice's text print; kept by hand or by an import.
CREATE TABLE RGAgnst (
    RgAgnstId INTEGER NOT NULL UNIQUE,
    NewId     SMALLINT DEFAULT 0,
    OldId     SMALLINT DEFAULT 0,
    FinYrId   INTEGER DEFAULT 0,
    RgEntNo   VARCHAR(50) COLLATE NOCASE DEFAULT '',
    PrdId     INTEGER DEFAULT 0,
    SPId      INTEGER DEFAULT 0,
    Qty       DOUBLE DEFAULT 0
);
CREATE INDEX RGAgnst_Ent ON RGAgnst (NewId, OldId, PrdId);

CREATE TABLE RGAgnstD (
    RgAgnstDId INTEGER NOT NULL UNIQUE,
    RgAgnstId  INTEGER DEFAULT 0,
    SPId       INTEGER DEFAULT 0,
    Qty        DOUBLE DEFAULT 0
);
CREATE INDEX RGAgnstD_Agnst ON RGAgnstD (RgAgnstId);
CREATE INDEX RGAgnstD_SP ON RGAgnstD (SPId);

-- The one row of column switches of the tax reports (1 shows the column).
-- It has no key: whoever writes it replaces the row.
CREATE TABLE TaxDetails (
    DocDate        INTEGER DEFAULT 0,
    BillNo         INTEGER DEFAULT 0,
    Party          INTEGER DEFAULT 0,
    ExciseDBas     INTEGER DEFAULT 0,
    ExciseDPer     INTEGER DEFAULT 0,
    ExciseDVal     INTEGER DEFAULT 0,
    ServiceBas     INTEGER DEFAULT 0,
    ServicePer     INTEGER DEFAULT 0,
    ServiceVal     INTEGER DEFAULT 0,
    ECessVal       INTEGER DEFAULT 0,
    HseVal         INTEGER DEFAULT 0,
    Vat0Bas        INTEGER DEFAULT 0,
    Vat4Bas        INTEGER DEFAULT 0,
    Vat4Val        INTEGER DEFAULT 0,
    Vat12Bas       INTEGER DEFAULT 0,
    Vat12Val       INTEGER DEFAULT 0,
    VatOthBas      INTEGER DEFAULT 0,
    VatOthVal      INTEGER DEFAULT 0,
    CSTBas         INTEGER DEFAULT 0,
    CSTVal         INTEGER DEFAULT 0,
    AddAmt         INTEGER DEFAULT 0,
    LessAmt        INTEGER DEFAULT 0,
    RoundAmt       INTEGER DEFAULT 0,
    NetAmt         INTEGER DEFAULT 0,
    BillNoNew      INTEGER DEFAULT 0,
    Vat5Bas        INTEGER DEFAULT 0,
    Vat5Val        INTEGER DEFAULT 0,
    LSTNo          INTEGER DEFAULT 0,
    CSTNo          INTEGER DEFAULT 0,
    BillDate       INTEGER DEFAULT 0,
    Pack           INTEGER DEFAULT 0,
    Qty            INTEGER DEFAULT 0,
    FreeQty        INTEGER DEFAULT 0,
    Unit           INTEGER DEFAULT 0,
    Rate           INTEGER DEFAULT 0,
    Disc1Rate      INTEGER DEFAULT 0,
    Disc1Val       INTEGER DEFAULT 0,
    Disc2Rate      INTEGER DEFAULT 0,
    Disc2Val       INTEGER DEFAULT 0,
    Amt            INTEGER DEFAULT 0,
    AddVal         INTEGER DEFAULT 0,
    TotTaxVal      INTEGER DEFAULT 0,
    FooterAdd      INTEGER DEFAULT 0,
    FooterLess     INTEGER DEFAULT 0,
    FDisc1Val      INTEGER DEFAULT 0,
    FDisc2Val      INTEGER DEFAULT 0,
    PrdCode        INTEGER DEFAULT 0,
    PrdName        INTEGER DEFAULT 0,
    ECessPer       INTEGER DEFAULT 0,
    HECessPer      INTEGER DEFAULT 0,
    TaxType        INTEGER DEFAULT 0,
    TaxPer         INTEGER DEFAULT 0,
    TaxVal         INTEGER DEFAULT 0,
    AddPer         INTEGER DEFAULT 0,
    FDisc1Rate     INTEGER DEFAULT 0,
    FDisc2Rate     INTEGER DEFAULT 0,
    FooterAddPer   INTEGER DEFAULT 0,
    FooterLessPer  INTEGER DEFAULT 0,
    FTaxType       INTEGER DEFAULT 0,
    FTaxPer        INTEGER DEFAULT 0,
    FTaxVal        INTEGER DEFAULT 0,
    PackChrgVal    INTEGER DEFAULT 0,
    TransRate      INTEGER DEFAULT 0,
    TransVal       INTEGER DEFAULT 0,
    MFee           INTEGER DEFAULT 0,
    Hamali         INTEGER DEFAULT 0,
    Levi           INTEGER DEFAULT 0,
    TotPack        INTEGER DEFAULT 0,
    TotQty         INTEGER DEFAULT 0,
    TotFreeQty     INTEGER DEFAULT 0
);
INSERT INTO TaxDetails VALUES (1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1);

-- Five quantities of a bill line, by line and product. No window reads or
-- writes its rows yet.
CREATE TABLE SPDetQty (
    SpDetQtyId INTEGER NOT NULL UNIQUE,
    SpDetId    INTEGER DEFAULT 0,
    Qty1       DOUBLE DEFAULT 0,
    Qty2       DOUBLE DEFAULT 0,
    Qty3       DOUBLE DEFAULT 0,
    Qty4       DOUBLE DEFAULT 0,
    Qty5       DOUBLE DEFAULT 0,
    PrdId      INTEGER DEFAULT 0,
    Extra      INTEGER DEFAULT 0
);
CREATE INDEX SPDetQty_SpDetId ON SPDetQty (SpDetId);
CREATE INDEX SPDetQty_PrdId ON SPDetQty (PrdId);

-- The rows of an E.R.-1 print, one per chapter heading, under the print's run
-- id in ER1Id; a print's rows go with its dialog. No key of its own.
CREATE TABLE ER1 (
    ER1Id     INTEGER DEFAULT 0,
    FrDate    DATE,
    ToDate    DATE,
    ChptHdNo  VARCHAR(20) COLLATE NOCASE DEFAULT '',
    Unit      VARCHAR(10) COLLATE NOCASE DEFAULT '',
    TotQty    DOUBLE DEFAULT 0,
    TotAssVal DOUBLE DEFAULT 0,
    ExRate    DOUBLE DEFAULT 0,
    ExVal     DOUBLE DEFAULT 0,
    ETRate    DOUBLE DEFAULT 0,
    ETVal     DOUBLE DEFAULT 0,
    HERate    DOUBLE DEFAULT 0,
    HEAmt     DOUBLE DEFAULT 0
);
CREATE INDEX ER1_Run ON ER1 (ER1Id);

-- The highest key ever given in each table of this file, so that a deleted
-- row's key never returns under a new row.
CREATE TABLE KeyMarks (
    TblName TEXT NOT NULL UNIQUE COLLATE NOCASE,
    LastId  INTEGER NOT NULL DEFAULT 0
);

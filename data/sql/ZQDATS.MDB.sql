-- version: 7
-- Company template: the settings file, copied to "X" & company & ".sdb".

-- Account posting definitions of invoices: the ledger of each component, in
-- force from TaxDt on.
CREATE TABLE TaxSet1 (
    TaxSet1Id SMALLINT NOT NULL UNIQUE,
    NewId     SMALLINT DEFAULT 0,
    OldId     SMALLINT DEFAULT 0,
    TaxDt     DATE,
    DocId     SMALLINT DEFAULT 0,
    TaxRmk    VARCHAR(100) COLLATE NOCASE DEFAULT '',
    TaxExt    VARCHAR(50) COLLATE NOCASE DEFAULT ''
);
CREATE INDEX TaxSet1_Doc ON TaxSet1 (NewId, OldId, DocId, TaxDt);

CREATE TABLE TaxSet2 (
    TaxSet2Id   SMALLINT NOT NULL UNIQUE,
    TaxSet1Id   INTEGER DEFAULT 0,
    ValType     SMALLINT DEFAULT 0,
    STaxType    VARCHAR(2) COLLATE NOCASE DEFAULT '',
    ValActId    INTEGER DEFAULT 0,
    TaxSet2Ext1 INTEGER DEFAULT 0,
    TaxSet2Ext2 VARCHAR(20) COLLATE NOCASE DEFAULT ''
);
CREATE INDEX TaxSet2_Def ON TaxSet2 (TaxSet1Id, ValType, STaxType);

-- The entry form chosen for a menu, one row per menu, company and year; Ext1
-- holds the chosen form's options, one character each. The Cap columns are the
-- captions of an entry form's grid columns.
CREATE TABLE FormDef (
    FormDefId    INTEGER NOT NULL UNIQUE,
    NewID        SMALLINT DEFAULT 0,
    OldId        SMALLINT DEFAULT 0,
    MenuListId   INTEGER DEFAULT 0,
    MenuName     VARCHAR(50) COLLATE NOCASE DEFAULT '',
    FormListId   INTEGER DEFAULT 0,
    FormName     VARCHAR(50) COLLATE NOCASE DEFAULT '',
    Ext1         VARCHAR(50) COLLATE NOCASE DEFAULT '',
    Ext2         SMALLINT DEFAULT 0,
    CapQty1      VARCHAR(50) COLLATE NOCASE DEFAULT '',
    CapQty2      VARCHAR(50) COLLATE NOCASE DEFAULT '',
    CapQty3      VARCHAR(50) COLLATE NOCASE DEFAULT '',
    CapQty4      VARCHAR(50) COLLATE NOCASE DEFAULT '',
    CapQty5      VARCHAR(50) COLLATE NOCASE DEFAULT '',
    CapUnit      VARCHAR(50) COLLATE NOCASE DEFAULT '',
    CapRate      VARCHAR(50) COLLATE NOCASE DEFAULT '',
    CapAmt       VARCHAR(50) COLLATE NOCASE DEFAULT '',
    CapDisc1Rate VARCHAR(50) COLLATE NOCASE DEFAULT '',
    CapDisc1Val  VARCHAR(50) COLLATE NOCASE DEFAULT '',
    CapDisc2Rate VARCHAR(50) COLLATE NOCASE DEFAULT '',
    CapDisc2Val  VARCHAR(50) COLLATE NOCASE DEFAULT '',
    CapEXRate    VARCHAR(50) COLLATE NOCASE DEFAULT '',
    CapEXVal     VARCHAR(50) COLLATE NOCASE DEFAULT '',
    CapECRate    VARCHAR(50) COLLATE NOCASE DEFAULT '',
    CapECVal     VARCHAR(50) COLLATE NOCASE DEFAULT '',
    CapTaxType   VARCHAR(50) COLLATE NOCASE DEFAULT '',
    CapTaxRate   VARCHAR(50) COLLATE NOCASE DEFAULT '',
    CapTaxVal    VARCHAR(50) COLLATE NOCASE DEFAULT '',
    CapCol1      VARCHAR(50) COLLATE NOCASE DEFAULT '',
    CapCol2      VARCHAR(50) COLLATE NOCASE DEFAULT '',
    CapCol3      VARCHAR(50) COLLATE NOCASE DEFAULT '',
    CapRmk1      VARCHAR(50) COLLATE NOCASE DEFAULT '',
    CapRmk2      VARCHAR(50) COLLATE NOCASE DEFAULT ''
);
CREATE INDEX FormDef_Menu ON FormDef (NewID, OldId, MenuName);
CREATE INDEX FormDef_Form ON FormDef (FormName, NewID, OldId);

-- The layout each document kind prints with, per company: OldId is the
-- layout kind (1 a report layout, FrmtName its file; 2 a text layout, FrmtName
-- its format code), not a year. RptHdng is the heading a report layout shows.
CREATE TABLE PrnFrmt (
    PrnFrmtId  INTEGER NOT NULL UNIQUE,
    NewID      SMALLINT DEFAULT 0,
    OldId      SMALLINT DEFAULT 0,
    DocId      SMALLINT DEFAULT 0,
    ERPDocType VARCHAR(2) COLLATE NOCASE DEFAULT '',
    FrmtName   VARCHAR(50) COLLATE NOCASE DEFAULT '',
    FrmtListId INTEGER DEFAULT 0,
    FormListId INTEGER DEFAULT 0,
    RptHdng    VARCHAR(30) COLLATE NOCASE DEFAULT ''
);
CREATE INDEX PrnFrmt_Doc ON PrnFrmt (NewID, OldId, DocId);

-- Production and quality-control options of a company and location; only
-- Set1 carries options, one character each.
CREATE TABLE SysSet (
    SysSetId SMALLINT NOT NULL UNIQUE,
    NewId    SMALLINT DEFAULT 0,
    LocId    SMALLINT DEFAULT 0,
    Set1     VARCHAR(50) COLLATE NOCASE DEFAULT '',
    Set2     VARCHAR(50) COLLATE NOCASE DEFAULT '',
    Set3     VARCHAR(50) COLLATE NOCASE DEFAULT '',
    Set4     VARCHAR(50) COLLATE NOCASE DEFAULT '',
    Set5     VARCHAR(50) COLLATE NOCASE DEFAULT '',
    Set6     VARCHAR(50) COLLATE NOCASE DEFAULT '',
    Set7     VARCHAR(50) COLLATE NOCASE DEFAULT ''
);
CREATE INDEX SysSet_Company ON SysSet (NewId, LocId);

-- The printer text prints are copied to and the folder they are written in.
CREATE TABLE PrintSet (
    PrintSetId INTEGER NOT NULL UNIQUE,
    NewID      SMALLINT DEFAULT 0,
    PrintName  VARCHAR(255) COLLATE NOCASE DEFAULT '',
    LocFldr    VARCHAR(255) COLLATE NOCASE DEFAULT '',
    PrintExt1  VARCHAR(50) COLLATE NOCASE DEFAULT '',
    Pprsize    VARCHAR(50) COLLATE NOCASE DEFAULT ''
);
CREATE INDEX PrintSet_Company ON PrintSet (NewID);

-- Up to five fixed heading lines per company and document kind.
CREATE TABLE RptHead (
    RptHeadId INTEGER NOT NULL UNIQUE,
    DocId     SMALLINT DEFAULT 0,
    NewID     SMALLINT DEFAULT 0,
    Line1     VARCHAR(100) COLLATE NOCASE DEFAULT '',
    Line2     VARCHAR(100) COLLATE NOCASE DEFAULT '',
    Line3     VARCHAR(100) COLLATE NOCASE DEFAULT '',
    Line4     VARCHAR(100) COLLATE NOCASE DEFAULT '',
    Line5     VARCHAR(100) COLLATE NOCASE DEFAULT ''
);
CREATE INDEX RptHead_Doc ON RptHead (NewID, DocId);

-- The options of a document kind: Set1 one character each, Set2 a number,
-- Set8 two short texts.
CREATE TABLE DocSet (
    DocSetId   SMALLINT NOT NULL UNIQUE,
    LocId      SMALLINT DEFAULT 0,
    NewId      SMALLINT DEFAULT 0,
    MdlId      SMALLINT DEFAULT 0,
    DocId      SMALLINT DEFAULT 0,
    ERPDocType VARCHAR(2) COLLATE NOCASE DEFAULT '',
    Set1       VARCHAR(50) COLLATE NOCASE DEFAULT '',
    Set2       VARCHAR(50) COLLATE NOCASE DEFAULT '',
    Set3       VARCHAR(50) COLLATE NOCASE DEFAULT '',
    Set4       VARCHAR(50) COLLATE NOCASE DEFAULT '',
    Set5       VARCHAR(50) COLLATE NOCASE DEFAULT '',
    Set6       VARCHAR(50) COLLATE NOCASE DEFAULT '',
    Set7       VARCHAR(50) COLLATE NOCASE DEFAULT '',
    Set8       VARCHAR(50) COLLATE NOCASE DEFAULT ''
);
CREATE INDEX DocSet_Doc ON DocSet (NewId, DocId);

-- How many link steps back a document built from earlier ones takes its values.
CREATE TABLE LinkStepSN (
    LSSNId  INTEGER NOT NULL UNIQUE,
    NewID   SMALLINT DEFAULT 0,
    DocId   SMALLINT DEFAULT 0,
    DocType VARCHAR(2) COLLATE NOCASE DEFAULT '',
    Steps   SMALLINT DEFAULT 0
);
CREATE INDEX LinkStepSN_Doc ON LinkStepSN (NewID, DocId, DocType);

-- The document kinds and classes that enter the weighted average rate.
CREATE TABLE WTRateDocSet (
    WTRateDocSetID INTEGER NOT NULL UNIQUE,
    DocId          SMALLINT DEFAULT 0,
    ERPDocType     VARCHAR(2) COLLATE NOCASE DEFAULT ''
);
CREATE INDEX WTRateDocSet_Doc ON WTRateDocSet (DocId, ERPDocType);

-- The highest key ever given in each table of this file, so that a deleted
-- row's key never returns under a new row.
CREATE TABLE KeyMarks (
    TblName TEXT NOT NULL UNIQUE COLLATE NOCASE,
    LastId  INTEGER NOT NULL DEFAULT 0
);

-- version: 4
-- Company template: the settings file, copied to "X" & company & ".sdb".

-- Account posting definitions of invoices: the ledger of each component, in
-- force from TaxDt on.
CREATE TABLE TaxSet1 (
    TaxSet1Id SMALLINT NOT NULL UNIQUE,
    NewId     SMALLINT,
    OldId     SMALLINT,
    TaxDt     DATE,
    DocId     SMALLINT,
    TaxRmk    VARCHAR(100) COLLATE NOCASE,
    TaxExt    VARCHAR(50) COLLATE NOCASE
);
CREATE INDEX TaxSet1_Doc ON TaxSet1 (NewId, OldId, DocId, TaxDt);

CREATE TABLE TaxSet2 (
    TaxSet2Id   SMALLINT NOT NULL UNIQUE,
    TaxSet1Id   INTEGER,
    ValType     SMALLINT,
    STaxType    VARCHAR(2) COLLATE NOCASE,
    ValActId    INTEGER,
    TaxSet2Ext1 INTEGER,
    TaxSet2Ext2 VARCHAR(20) COLLATE NOCASE
);
CREATE INDEX TaxSet2_Def ON TaxSet2 (TaxSet1Id, ValType, STaxType);

-- The entry form chosen for a menu, one row per menu, company and year; Ext1
-- holds the chosen form's options, one character each. The Cap columns are the
-- captions of an entry form's grid columns.
CREATE TABLE FormDef (
    FormDefId    INTEGER NOT NULL UNIQUE,
    NewID        SMALLINT,
    OldId        SMALLINT,
    MenuListId   INTEGER,
    MenuName     VARCHAR(50) COLLATE NOCASE,
    FormListId   INTEGER,
    FormName     VARCHAR(50) COLLATE NOCASE,
    Ext1         VARCHAR(50) COLLATE NOCASE,
    Ext2         SMALLINT,
    CapQty1      VARCHAR(50) COLLATE NOCASE,
    CapQty2      VARCHAR(50) COLLATE NOCASE,
    CapQty3      VARCHAR(50) COLLATE NOCASE,
    CapQty4      VARCHAR(50) COLLATE NOCASE,
    CapQty5      VARCHAR(50) COLLATE NOCASE,
    CapUnit      VARCHAR(50) COLLATE NOCASE,
    CapRate      VARCHAR(50) COLLATE NOCASE,
    CapAmt       VARCHAR(50) COLLATE NOCASE,
    CapDisc1Rate VARCHAR(50) COLLATE NOCASE,
    CapDisc1Val  VARCHAR(50) COLLATE NOCASE,
    CapDisc2Rate VARCHAR(50) COLLATE NOCASE,
    CapDisc2Val  VARCHAR(50) COLLATE NOCASE,
    CapEXRate    VARCHAR(50) COLLATE NOCASE,
    CapEXVal     VARCHAR(50) COLLATE NOCASE,
    CapECRate    VARCHAR(50) COLLATE NOCASE,
    CapECVal     VARCHAR(50) COLLATE NOCASE,
    CapTaxType   VARCHAR(50) COLLATE NOCASE,
    CapTaxRate   VARCHAR(50) COLLATE NOCASE,
    CapTaxVal    VARCHAR(50) COLLATE NOCASE,
    CapCol1      VARCHAR(50) COLLATE NOCASE,
    CapCol2      VARCHAR(50) COLLATE NOCASE,
    CapCol3      VARCHAR(50) COLLATE NOCASE,
    CapRmk1      VARCHAR(50) COLLATE NOCASE,
    CapRmk2      VARCHAR(50) COLLATE NOCASE
);
CREATE INDEX FormDef_Menu ON FormDef (NewID, OldId, MenuName);
CREATE INDEX FormDef_Form ON FormDef (FormName, NewID, OldId);

-- The highest key ever given in each table of this file, so that a deleted
-- row's key never returns under a new row.
CREATE TABLE KeyMarks (
    TblName TEXT NOT NULL UNIQUE COLLATE NOCASE,
    LastId  INTEGER NOT NULL DEFAULT 0
);

-- version: 2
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

-- version: 4
-- Tables arrive with the windows and reports that use them.

-- Rows of one replay of a product's weighted average rate, kept under the
-- replay's run id until the next replay; no key of their own.
CREATE TABLE WTRateTmp (
    WTRateTmpId INTEGER DEFAULT 0,
    DocDate     DATE,
    DocId       SMALLINT DEFAULT 0,
    ERPDocType  VARCHAR(2) COLLATE NOCASE DEFAULT '',
    InOut       VARCHAR(3) COLLATE NOCASE DEFAULT '',
    PrdId       INTEGER DEFAULT 0,
    Rate        DOUBLE DEFAULT 0,
    InQty       DOUBLE DEFAULT 0,
    OutQty      DOUBLE DEFAULT 0,
    Ext1        DOUBLE DEFAULT 0,
    Ext2        DOUBLE DEFAULT 0,
    Ext3        VARCHAR(50) COLLATE NOCASE DEFAULT '',
    Ext4        VARCHAR(50) COLLATE NOCASE DEFAULT ''
);
CREATE INDEX WTRateTmp_Run ON WTRateTmp (WTRateTmpId, PrdId, DocDate);

-- The extra-field values and line detail texts of the documents being
-- entered, until their save copies them into the year file. Each open
-- document window keeps its rows under its own WinKey, so clearing one
-- window leaves the others' rows alone; SPId is 0 for a document not saved.
CREATE TABLE SPFldDet (
    SpFldDetId   INTEGER NOT NULL UNIQUE,
    SPId         INTEGER DEFAULT 0,
    SPFldDocType VARCHAR(2) COLLATE NOCASE DEFAULT '',
    SPFldId      INTEGER DEFAULT 0,
    SpFldVal     VARCHAR(255) COLLATE NOCASE DEFAULT '',
    SpFldDocId   SMALLINT DEFAULT 0,
    WinKey       INTEGER DEFAULT 0
);
CREATE INDEX SPFldDet_Win ON SPFldDet (WinKey, SPId);

CREATE TABLE SPPrdDet (
    SPPrdDetId INTEGER NOT NULL UNIQUE,
    SPId       INTEGER DEFAULT 0,
    SPDetId    INTEGER DEFAULT 0,
    PrdId      INTEGER DEFAULT 0,
    PrdDet     TEXT COLLATE NOCASE DEFAULT '',
    SrNo       SMALLINT DEFAULT 0,
    WinKey     INTEGER DEFAULT 0
);
CREATE INDEX SPPrdDet_Win ON SPPrdDet (WinKey, SPId, PrdId, SrNo);

-- The highest key ever given in each table of this file, so that a deleted
-- row's key never returns under a new row.
CREATE TABLE KeyMarks (
    TblName TEXT NOT NULL UNIQUE COLLATE NOCASE,
    LastId  INTEGER NOT NULL DEFAULT 0
);

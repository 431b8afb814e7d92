-- version: 3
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

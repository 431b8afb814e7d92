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

-- Rows of one run of the bill-wise reports (pending, adjusted, group-wise,
-- ageing), kept under the run id until the window's next run or its Close.
CREATE TABLE TmpBW (
    TmpBWId  INTEGER DEFAULT 0,
    AgId     INTEGER DEFAULT 0,
    DocPref  VARCHAR(20) COLLATE NOCASE DEFAULT '',
    DocNo    INTEGER DEFAULT 0,
    DocDate  DATE,
    DocType  VARCHAR(10) COLLATE NOCASE DEFAULT '',
    DueDate  DATE,
    DocAmt   DOUBLE DEFAULT 0,
    BalAmt   DOUBLE DEFAULT 0,
    ext      VARCHAR(50) COLLATE NOCASE DEFAULT '',
    CurDate  DATE,
    Interest DOUBLE DEFAULT 0,
    Account  VARCHAR(100) COLLATE NOCASE DEFAULT '',
    DocPrefA VARCHAR(20) COLLATE NOCASE DEFAULT '',
    DocNoA   INTEGER DEFAULT 0,
    DocDateA DATE,
    DocTypeA VARCHAR(10) COLLATE NOCASE DEFAULT '',
    AdjAmt   DOUBLE DEFAULT 0
);
CREATE INDEX TmpBW_Run ON TmpBW (TmpBWId);

-- The debtors ticked for one run of reminder letters.
CREATE TABLE RemLet (
    RemLetId INTEGER DEFAULT 0,
    ActId    INTEGER DEFAULT 0,
    DrBal    DOUBLE DEFAULT 0
);
CREATE INDEX RemLet_Run ON RemLet (RemLetId);

-- The bills one payment voucher settled, for its printed advice.
CREATE TABLE BWAdjR (
    BWAdjRId  INTEGER DEFAULT 0,
    AdvType   VARCHAR(20) COLLATE NOCASE DEFAULT '',
    VchPref   VARCHAR(20) COLLATE NOCASE DEFAULT '',
    VchNo     INTEGER DEFAULT 0,
    VchDate   DATE,
    VchAmt    DOUBLE DEFAULT 0,
    BillType  VARCHAR(10) COLLATE NOCASE DEFAULT '',
    BillPref  VARCHAR(20) COLLATE NOCASE DEFAULT '',
    BillNo    INTEGER DEFAULT 0,
    BillDate  DATE,
    BillAmt   DOUBLE DEFAULT 0,
    AdjAmt    DOUBLE DEFAULT 0
);
CREATE INDEX BWAdjR_Run ON BWAdjR (BWAdjRId);

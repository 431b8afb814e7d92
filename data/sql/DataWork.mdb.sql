-- version: 21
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

-- The runs of the pending and executed link reports and of the material
-- requirement report: one row per base document of a run, under the run id of
-- the window that made it. The run ids and the row keys come from one mark.
CREATE TABLE TrnTmp (
    TmpId     INTEGER DEFAULT 0,
    TrnId     INTEGER NOT NULL UNIQUE,
    IdMark1   VARCHAR(50) COLLATE NOCASE DEFAULT '',
    IdMark2   VARCHAR(50) COLLATE NOCASE DEFAULT '',
    ActId     INTEGER DEFAULT 0,
    OrdNo     VARCHAR(50) COLLATE NOCASE DEFAULT '',
    DocDate   DATE,
    LnkNew1Id INTEGER DEFAULT 0,
    CustId    INTEGER DEFAULT 0
);
CREATE INDEX TrnTmp_Run ON TrnTmp (TmpId, TrnId);

-- One row per product of a TrnTmp row that has something to show.
CREATE TABLE TrnDetTmp (
    TrnDetTmpId INTEGER NOT NULL UNIQUE,
    TrnId       INTEGER DEFAULT 0,
    TmpId       INTEGER DEFAULT 0,
    PrdId       INTEGER DEFAULT 0,
    Qty         DOUBLE DEFAULT 0,
    Weight      DOUBLE DEFAULT 0,
    Rate        DOUBLE DEFAULT 0,
    Stock       DOUBLE DEFAULT 0
);
CREATE INDEX TrnDetTmp_Run ON TrnDetTmp (TmpId, TrnId);

-- The document adjustment report: each offered line of its last run, and the
-- lines that drew on it. Every run empties both.
CREATE TABLE TrnTemN (
    TId     INTEGER NOT NULL UNIQUE,
    DocDate DATE,
    DocNo   VARCHAR(50) COLLATE NOCASE DEFAULT '',
    PrdName VARCHAR(200) COLLATE NOCASE DEFAULT '',
    Qty     DOUBLE DEFAULT 0,
    party   VARCHAR(100) COLLATE NOCASE DEFAULT ''
);

CREATE TABLE TrnDetTemN (
    TId     INTEGER DEFAULT 0,
    TdId    INTEGER NOT NULL UNIQUE,
    DocDate DATE,
    DocNo   VARCHAR(50) COLLATE NOCASE DEFAULT '',
    Qty     DOUBLE DEFAULT 0
);
CREATE INDEX TrnDetTemN_Line ON TrnDetTemN (TId, TdId);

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

-- One row per product of a stock movement run, under the run id of the
-- window that made it.
CREATE TABLE StkMnt (
    StkId     INTEGER DEFAULT 0,
    PrdId     INTEGER DEFAULT 0,
    PrdName   VARCHAR(255) COLLATE NOCASE DEFAULT '',
    PrdCode   VARCHAR(50) COLLATE NOCASE DEFAULT '',
    PrdSubGrp VARCHAR(100) COLLATE NOCASE DEFAULT '',
    PrdMnGrp  VARCHAR(100) COLLATE NOCASE DEFAULT '',
    Location  VARCHAR(100) COLLATE NOCASE DEFAULT '',
    Unit      VARCHAR(20) COLLATE NOCASE DEFAULT '',
    OpQty     DOUBLE DEFAULT 0,
    PrdnQty   DOUBLE DEFAULT 0,
    RctQty    DOUBLE DEFAULT 0,
    IsuQty    DOUBLE DEFAULT 0,
    ClStk     DOUBLE DEFAULT 0,
    Rate      DOUBLE DEFAULT 0,
    DocId     SMALLINT DEFAULT 0,
    MdlId     SMALLINT DEFAULT 0,
    SalQty    DOUBLE DEFAULT 0,
    SalRate   DOUBLE DEFAULT 0,
    ExcQty    DOUBLE DEFAULT 0,
    ShrtQty   DOUBLE DEFAULT 0,
    PhyStk    DOUBLE DEFAULT 0
);
CREATE INDEX StkMnt_Run ON StkMnt (StkId);

-- One row per line of an account ledger, cash book or bank book run, under
-- the run id of the window that made it; SrNo orders the lines of a run.
CREATE TABLE ActLedg (
    ActLedgId   INTEGER DEFAULT 0,
    SrNo        INTEGER DEFAULT 0,
    PageNo      SMALLINT DEFAULT 0,
    DocGroup    INTEGER DEFAULT 0,
    DocDate     DATE,
    DocNo       VARCHAR(20) COLLATE NOCASE DEFAULT '',
    DocType     VARCHAR(10) COLLATE NOCASE DEFAULT '',
    DocIND      VARCHAR(1) COLLATE NOCASE DEFAULT '',
    Particulars VARCHAR(100) COLLATE NOCASE DEFAULT '',
    Narration   VARCHAR(255) COLLATE NOCASE DEFAULT '',
    ChNo        VARCHAR(20) COLLATE NOCASE DEFAULT '',
    ChBank      VARCHAR(50) COLLATE NOCASE DEFAULT '',
    InnerCol    DOUBLE DEFAULT 0,
    DrAmt       DOUBLE DEFAULT 0,
    CrAmt       DOUBLE DEFAULT 0,
    BalAmt      DOUBLE DEFAULT 0,
    Interest    DOUBLE DEFAULT 0,
    TrnId       INTEGER DEFAULT 0,
    DocId       SMALLINT DEFAULT 0,
    MdlId       SMALLINT DEFAULT 0
);
CREATE INDEX ActLedg_Run ON ActLedg (ActLedgId, SrNo);

-- One row per line of a stock ledger run (one product, a party's goods or the
-- ledger trees), under the run id of the window that made it. ClStk stays
-- null on a line whose kind moves no stock.
CREATE TABLE StkLdgr (
    SLId      INTEGER DEFAULT 0,
    TempId    INTEGER NOT NULL UNIQUE,
    PrdId     INTEGER DEFAULT 0,
    PrdName   VARCHAR(255) COLLATE NOCASE DEFAULT '',
    PrdSubGrp VARCHAR(100) COLLATE NOCASE DEFAULT '',
    PrdMnGrp  VARCHAR(100) COLLATE NOCASE DEFAULT '',
    DocDate   DATE,
    DocNo     VARCHAR(50) COLLATE NOCASE DEFAULT '',
    DocType   VARCHAR(10) COLLATE NOCASE DEFAULT '',
    PartyName VARCHAR(255) COLLATE NOCASE DEFAULT '',
    OpQty     DOUBLE DEFAULT 0,
    ClStk     DOUBLE,
    RctQty    DOUBLE DEFAULT 0,
    IsuQty    DOUBLE DEFAULT 0,
    Rate      DOUBLE DEFAULT 0,
    Location  VARCHAR(100) COLLATE NOCASE DEFAULT '',
    TrnId     INTEGER DEFAULT 0,
    DocId     SMALLINT DEFAULT 0,
    MdlId     SMALLINT DEFAULT 0,
    DocUnitId INTEGER DEFAULT 0,
    Unit      VARCHAR(20) COLLATE NOCASE DEFAULT ''
);
CREATE INDEX StkLdgr_Run ON StkLdgr (SLId);

-- The date-wise stock ledger: a product's stock on each day it moved. The
-- table holds one run at a time (run id 0).
CREATE TABLE StkMntDtPrd (
    StdId   INTEGER DEFAULT 0,
    PrdId   INTEGER DEFAULT 0,
    PrdName VARCHAR(255) COLLATE NOCASE DEFAULT '',
    DocDate DATE,
    OpQty   DOUBLE DEFAULT 0,
    RctQty  DOUBLE DEFAULT 0,
    IsuQty  DOUBLE DEFAULT 0,
    ClStk   DOUBLE DEFAULT 0
);
CREATE INDEX StkMntDtPrd_Run ON StkMntDtPrd (StdId);

-- One row per product of a stock position run: the stock on a day against
-- the product's levels, under the run id of the window that made it.
CREATE TABLE StkPos (
    StkPosId  INTEGER DEFAULT 0,
    PrdId     INTEGER DEFAULT 0,
    PrdCode   VARCHAR(50) COLLATE NOCASE DEFAULT '',
    PrdName   VARCHAR(255) COLLATE NOCASE DEFAULT '',
    PrdSubGrp VARCHAR(100) COLLATE NOCASE DEFAULT '',
    PrdMnGrp  VARCHAR(100) COLLATE NOCASE DEFAULT '',
    BalStk    DOUBLE DEFAULT 0,
    MinLevel  DOUBLE DEFAULT 0,
    MaxLevel  DOUBLE DEFAULT 0,
    Dificit   DOUBLE DEFAULT 0,
    OverStk   DOUBLE DEFAULT 0,
    DocId     SMALLINT DEFAULT 0,
    MdlId     SMALLINT DEFAULT 0,
    Unit      VARCHAR(20) COLLATE NOCASE DEFAULT ''
);
CREATE INDEX StkPos_Run ON StkPos (StkPosId);
-- One row per account of a trial balance or schedule run with a balance, under
-- the run id of the window that made it; the two share the run sequence.
CREATE TABLE TBStd (
    TBStdId     INTEGER DEFAULT 0,
    SrNo        INTEGER DEFAULT 0,
    Amt         DOUBLE DEFAULT 0,
    ActId       INTEGER DEFAULT 0,
    ActGrpId    INTEGER DEFAULT 0
);
CREATE INDEX TBStd_Run ON TBStd (TBStdId, ActGrpId, SrNo);

-- The profit and loss account and the balance sheet: one row per printed line
-- of a run, a left and a right item each; a section's previous difference.
CREATE TABLE PLStd (
    PLStdId INTEGER DEFAULT 0,
    SrNo    INTEGER DEFAULT 0,
    Sec     SMALLINT DEFAULT 0,
    Part1   VARCHAR(255) COLLATE NOCASE DEFAULT '',
    val1    DOUBLE DEFAULT 0,
    GrpId1  INTEGER DEFAULT 0,
    ActId1  INTEGER DEFAULT 0,
    Part2   VARCHAR(255) COLLATE NOCASE DEFAULT '',
    val2    DOUBLE DEFAULT 0,
    GrpId2  INTEGER DEFAULT 0,
    ActId2  INTEGER DEFAULT 0,
    ext     VARCHAR(50) COLLATE NOCASE DEFAULT ''
);
CREATE INDEX PLStd_Run ON PLStd (PLStdId, SrNo);
CREATE TABLE PLStdDiff (
    PLStdId INTEGER DEFAULT 0,
    Sec     SMALLINT DEFAULT 0,
    PreDiff DOUBLE DEFAULT 0
);
CREATE INDEX PLStdDiff_Run ON PLStdDiff (PLStdId, Sec);

-- The stock valuation and the moving items: one row per product of a run.
CREATE TABLE TempTbl1 (
    TempTbl1Id INTEGER DEFAULT 0,
    PrdGrpId   INTEGER DEFAULT 0,
    PrdId      INTEGER DEFAULT 0,
    BalQty     DOUBLE DEFAULT 0,
    Rate       DOUBLE DEFAULT 0,
    TotQty     REAL DEFAULT 0
);
CREATE INDEX TempTbl1_Run ON TempTbl1 (TempTbl1Id);

-- The material reconciliation: a row per input material of a run (MR1) and,
-- under it, a row per output line that consumed it (MR2).
CREATE TABLE MR1 (
    MR1Id     INTEGER NOT NULL UNIQUE,
    RptId     INTEGER DEFAULT 0,
    DocType   VARCHAR(10) COLLATE NOCASE DEFAULT '',
    DocId     SMALLINT DEFAULT 0,
    DocDate   DATE,
    DocNo     VARCHAR(50) COLLATE NOCASE DEFAULT '',
    PartyName VARCHAR(255) COLLATE NOCASE DEFAULT '',
    PrdName   VARCHAR(255) COLLATE NOCASE DEFAULT '',
    PrdId     INTEGER DEFAULT 0,
    GrpId     INTEGER DEFAULT 0,
    GrpMnId   INTEGER DEFAULT 0,
    QtyOp     DOUBLE DEFAULT 0,
    QtyRct    DOUBLE DEFAULT 0,
    QtyCns    DOUBLE DEFAULT 0,
    Rate      DOUBLE DEFAULT 0,
    Weight    DOUBLE DEFAULT 0,
    Unit      VARCHAR(20) COLLATE NOCASE DEFAULT '',
    QtyCls    DOUBLE DEFAULT 0,
    QtyRet    DOUBLE DEFAULT 0
);
CREATE INDEX MR1_Run ON MR1 (RptId);
CREATE TABLE MR2 (
    MR2Id     INTEGER NOT NULL UNIQUE,
    MR1Id     INTEGER DEFAULT 0,
    RptId     INTEGER DEFAULT 0,
    DocType   VARCHAR(10) COLLATE NOCASE DEFAULT '',
    DocId     SMALLINT DEFAULT 0,
    DocDate   DATE,
    DocNo     VARCHAR(50) COLLATE NOCASE DEFAULT '',
    PartyName VARCHAR(255) COLLATE NOCASE DEFAULT '',
    PrdName   VARCHAR(255) COLLATE NOCASE DEFAULT '',
    PrdId     INTEGER DEFAULT 0,
    GrpId     INTEGER DEFAULT 0,
    GrpMnId   INTEGER DEFAULT 0,
    QtyDsp    DOUBLE DEFAULT 0,
    QtyCns    DOUBLE DEFAULT 0,
    QtyRej    DOUBLE DEFAULT 0,
    QtyRejCns DOUBLE DEFAULT 0,
    Rate      DOUBLE DEFAULT 0,
    Weight    DOUBLE DEFAULT 0,
    Unit      VARCHAR(20) COLLATE NOCASE DEFAULT '',
    QtyCls    DOUBLE DEFAULT 0
);
CREATE INDEX MR2_Run ON MR2 (RptId, MR1Id);

-- The daily stock account of a product: a row per production receipt or
-- sales line of a run, with the running balance and the sale's duty.
CREATE TABLE TmpDStock (
    TmpId    INTEGER DEFAULT 0,
    PrdId    INTEGER DEFAULT 0,
    DocDate  DATE,
    Balance  DOUBLE DEFAULT 0,
    Qty1     REAL DEFAULT 0,
    Qty2     REAL DEFAULT 0,
    TQty1    REAL DEFAULT 0,
    TQty2    DOUBLE DEFAULT 0,
    Amt1     DOUBLE DEFAULT 0,
    ExRate   REAL DEFAULT 0,
    ExAmt    DOUBLE DEFAULT 0,
    Amt2     DOUBLE DEFAULT 0,
    ETRate   DOUBLE DEFAULT 0,
    ETAmt    DOUBLE DEFAULT 0,
    HERate   DOUBLE DEFAULT 0,
    HEAmt    DOUBLE DEFAULT 0,
    Remark   VARCHAR(50) COLLATE NOCASE DEFAULT ''
);
CREATE INDEX TmpDStock_Run ON TmpDStock (TmpId);

-- The production report: a row per production receipt line of a run (Prdn1)
-- and a row per issue line or bill-of-material input (Prdn2), tied to the
-- receipt row whose bill named it by Id1.
CREATE TABLE Prdn1 (
    ReportId INTEGER DEFAULT 0,
    DocDate  DATE,
    DocNo    VARCHAR(50) COLLATE NOCASE DEFAULT '',
    PrdId    INTEGER DEFAULT 0,
    PrdName  VARCHAR(255) COLLATE NOCASE DEFAULT '',
    Qty      DOUBLE DEFAULT 0,
    Rate     DOUBLE DEFAULT 0,
    Id1      INTEGER DEFAULT 0
);
CREATE INDEX Prdn1_Run ON Prdn1 (ReportId, Id1);
CREATE TABLE Prdn2 (
    ReportId INTEGER DEFAULT 0,
    DocDate  DATE,
    DocNo    VARCHAR(50) COLLATE NOCASE DEFAULT '',
    PrdId    INTEGER DEFAULT 0,
    PrdName  VARCHAR(255) COLLATE NOCASE DEFAULT '',
    OpStk    DOUBLE DEFAULT 0,
    RctQty   DOUBLE DEFAULT 0,
    Qty      DOUBLE DEFAULT 0,
    Rate     DOUBLE DEFAULT 0,
    BOMQty   DOUBLE DEFAULT 0,
    Id1      INTEGER DEFAULT 0
);
CREATE INDEX Prdn2_Run ON Prdn2 (ReportId, Id1);

-- The production variance report: a production row (Type 1) per receipt line
-- and a consumption row (Type 2) per issue line drawn from a bill of material.
CREATE TABLE TmpPrdVar (
    TmpId    INTEGER DEFAULT 0,
    Type     SMALLINT DEFAULT 0,
    DocDate  DATE,
    BatchNo  VARCHAR(20) COLLATE NOCASE DEFAULT '',
    OPPrdId  INTEGER DEFAULT 0,
    QtyPrd   DOUBLE DEFAULT 0,
    QtyRej   DOUBLE DEFAULT 0,
    NetQty   DOUBLE DEFAULT 0,
    RejPer   DOUBLE DEFAULT 0,
    IPPrdId  INTEGER DEFAULT 0,
    QtyCon   DOUBLE DEFAULT 0,
    QtyBom   DOUBLE DEFAULT 0,
    Variance DOUBLE DEFAULT 0
);
CREATE INDEX TmpPrdVar_Run ON TmpPrdVar (TmpId);

-- The consumption report: a row per consumed line of a run at the average
-- rate of its day.
CREATE TABLE Cons (
    ConsId INTEGER DEFAULT 0,
    Date   DATE,
    number VARCHAR(50) COLLATE NOCASE DEFAULT '',
    PrdId  INTEGER DEFAULT 0,
    Qty    DOUBLE DEFAULT 0,
    Rate   DOUBLE DEFAULT 0
);
CREATE INDEX Cons_Run ON Cons (ConsId);

-- The material requirement report: each input that a pending product of a run
-- needs, at every level of its bills of material, under the TrnDetTmp row of
-- the product it was exploded from.
CREATE TABLE TrnDet2 (
    TrnDet2Id   INTEGER NOT NULL UNIQUE,
    TmpId       INTEGER DEFAULT 0,
    TrnDetTmpId INTEGER DEFAULT 0,
    PrdId       INTEGER DEFAULT 0,
    Qty         DOUBLE DEFAULT 0,
    Weight      DOUBLE DEFAULT 0,
    Rate        DOUBLE DEFAULT 0,
    Stock       DOUBLE DEFAULT 0
);
CREATE INDEX TrnDet2_Run ON TrnDet2 (TmpId, TrnDetTmpId);

-- One row per voucher and per line of a journal, debit note or credit note
-- register run or a day book run, under the run id of the window that made
-- it; RowNo keeps the rows of a run in the order written (a voucher, then its
-- lines). An amount a register leaves unset stays null.
CREATE TABLE JVTempReg (
    TempId     INTEGER DEFAULT 0,
    RowNo      INTEGER DEFAULT 0,
    SrNo       INTEGER,
    File1Id    INTEGER DEFAULT 0,
    DocDate    DATE,
    DocNo      VARCHAR(50) COLLATE NOCASE DEFAULT '',
    DocId      SMALLINT,
    Particuler VARCHAR(255) COLLATE NOCASE DEFAULT '',
    DocRmk     VARCHAR(255) COLLATE NOCASE DEFAULT '',
    DrAmt      DOUBLE,
    CrAmt      DOUBLE,
    OpAmt      DOUBLE
);
CREATE INDEX JVTempReg_Run ON JVTempReg (TempId, RowNo);

-- One row per entry of a traditional day book run: the day's sales and
-- purchase accounts condensed, then the other vouchers' accounts and lines,
-- each with the cash account's balance before and after the day.
CREATE TABLE DayBook (
    DBId    INTEGER DEFAULT 0,
    RowNo   INTEGER DEFAULT 0,
    DocNo   VARCHAR(50) COLLATE NOCASE DEFAULT '',
    DocType VARCHAR(10) COLLATE NOCASE DEFAULT '',
    ActId   INTEGER DEFAULT 0,
    DbtAmt  DOUBLE DEFAULT 0,
    CdtAmt  DOUBLE DEFAULT 0,
    OpBal   DOUBLE DEFAULT 0,
    ClBal   DOUBLE DEFAULT 0
);
CREATE INDEX DayBook_Run ON DayBook (DBId, RowNo);

-- One row per line of a printed excise ledger month, in the grid's order,
-- under the print's run id; the print deletes its run when it has run.
CREATE TABLE TempExLedger (
    RunId     INTEGER DEFAULT 0,
    SrNo      INTEGER DEFAULT 0,
    DocType   VARCHAR(10) COLLATE NOCASE DEFAULT '',
    DocNo     VARCHAR(50) COLLATE NOCASE DEFAULT '',
    DocDate   VARCHAR(10) COLLATE NOCASE DEFAULT '',
    Party     VARCHAR(100) COLLATE NOCASE DEFAULT '',
    ExCrAmt   DOUBLE DEFAULT 0,
    EdCrAmt   DOUBLE DEFAULT 0,
    HeCrAmt   DOUBLE DEFAULT 0,
    ExDrAmt   DOUBLE DEFAULT 0,
    EdDrAmt   DOUBLE DEFAULT 0,
    HeDrAmt   DOUBLE DEFAULT 0,
    Consider  VARCHAR(3) COLLATE NOCASE DEFAULT '',
    ExBal     DOUBLE DEFAULT 0,
    EdBal     DOUBLE DEFAULT 0,
    HeBal     DOUBLE DEFAULT 0
);
CREATE INDEX TempExLedger_Run ON TempExLedger (RunId, SrNo);

-- The PLA report's rows: the openings, then the period's deposits and
-- payments with running balances, under the run id in PLAId.
CREATE TABLE TPLA (
    PLAId     INTEGER DEFAULT 0,
    SrNo      INTEGER DEFAULT 0,
    DocName   VARCHAR(255) COLLATE NOCASE DEFAULT '',
    DocDate   DATE,
    DocNo     VARCHAR(50) COLLATE NOCASE DEFAULT '',
    BasCrExd  DOUBLE DEFAULT 0,
    BasDbExd  DOUBLE DEFAULT 0,
    BasBalExd DOUBLE DEFAULT 0,
    EduCr     DOUBLE DEFAULT 0,
    EduDb     DOUBLE DEFAULT 0,
    EduBal    DOUBLE DEFAULT 0,
    SHeCr     DOUBLE DEFAULT 0,
    SHeDb     DOUBLE DEFAULT 0,
    SHeBal    DOUBLE DEFAULT 0
);
CREATE INDEX TPLA_Run ON TPLA (PLAId, SrNo);

-- The CENVAT register's work table: nothing fills it; each print deletes its run.
CREATE TABLE tempEx (
    RunId INTEGER DEFAULT 0
);

-- The tax definition in force for each product of a tax register's period,
-- worked out before a register that calculates tax in reverse. Every run uses
-- run id 0 of the program's private work file.
CREATE TABLE TempTax (
    TempId   INTEGER DEFAULT 0,
    PrdId    INTEGER DEFAULT 0,
    TaxType  SMALLINT DEFAULT 0,
    TaxRate  REAL DEFAULT 0,
    PrdGrpId INTEGER DEFAULT 0
);
CREATE INDEX TempTax_Run ON TempTax (TempId, PrdId);

-- The supplier codes of a bill's lines for the bill's party, rebuilt whole by
-- the bill print dialog for the invoices that print them; no run id, as the
-- file is this program's own and the dialog is modal.
CREATE TABLE TSupCode (
    SPDetId INTEGER DEFAULT 0,
    SupCode VARCHAR(50) COLLATE NOCASE DEFAULT ''
);

-- One row per label of the last label print, blank labels first; no run id,
-- as the file is this program's own, the label window is modal and its
-- preview keeps the pages it rendered.
CREATE TABLE TblPrintLbl (
    PrintId    INTEGER DEFAULT 0,
    PrdId      INTEGER DEFAULT 0,
    RetlCode   VARCHAR(20) COLLATE NOCASE DEFAULT '',
    MRPRate    DOUBLE DEFAULT 0,
    DiscRate   DOUBLE DEFAULT 0,
    WSQty      VARCHAR(20) COLLATE NOCASE DEFAULT '',
    WSRate     VARCHAR(20) COLLATE NOCASE DEFAULT '',
    Remarks    VARCHAR(50) COLLATE NOCASE DEFAULT '',
    CompName   VARCHAR(100) COLLATE NOCASE DEFAULT '',
    CompAdd    VARCHAR(100) COLLATE NOCASE DEFAULT '',
    CompPhone  VARCHAR(50) COLLATE NOCASE DEFAULT '',
    Tax        VARCHAR(15) COLLATE NOCASE DEFAULT '',
    SrNo       SMALLINT DEFAULT 0,
    BillNo     VARCHAR(50) COLLATE NOCASE DEFAULT '',
    BillDate   DATE,
    DocPref    VARCHAR(20) COLLATE NOCASE DEFAULT '',
    DocNo      INTEGER DEFAULT 0,
    DocDate    DATE,
    PONo       VARCHAR(50) COLLATE NOCASE DEFAULT '',
    PODate     DATE,
    Qty        DOUBLE DEFAULT 0,
    UnitName   VARCHAR(20) COLLATE NOCASE DEFAULT '',
    PrdName1   VARCHAR(100) COLLATE NOCASE DEFAULT '',
    PrdName2   VARCHAR(100) COLLATE NOCASE DEFAULT '',
    PrdName3   VARCHAR(100) COLLATE NOCASE DEFAULT '',
    PrdName4   VARCHAR(100) COLLATE NOCASE DEFAULT '',
    PrdName5   VARCHAR(100) COLLATE NOCASE DEFAULT '',
    PrdGrpName VARCHAR(100) COLLATE NOCASE DEFAULT '',
    PrdMnName  VARCHAR(100) COLLATE NOCASE DEFAULT '',
    DatePack   DATE,
    DateExp    DATE,
    ProdCode   VARCHAR(50) COLLATE NOCASE DEFAULT ''
);

-- version: 16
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
-- ERPDocType is the class the kind belongs to: '2' the orders, '1' (or '' in
-- rows written before classes) the bills, vouchers and stock documents, '4'
-- the order amendments; the same DocId names another document in each class.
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

-- The further reports a document kind's bill print dialog lists, per
-- company: DocName shown, RptName the layout file in the program folder.
CREATE TABLE DocWFrmt (
    DocWFrmtId INTEGER NOT NULL UNIQUE,
    NewId      SMALLINT DEFAULT 0,
    DocId      SMALLINT DEFAULT 0,
    DocName    VARCHAR(100) COLLATE NOCASE DEFAULT '',
    RptName    VARCHAR(20) COLLATE NOCASE DEFAULT ''
);
CREATE INDEX DocWFrmt_Doc ON DocWFrmt (NewId, DocId);

-- Printing preferences of a report, per report key: the printer, orientation
-- (1 portrait, 2 landscape), margins, page range and the fonts of its five
-- parts. Kept by the print format setting window; Orientaion is its own name.
CREATE TABLE RptPrnSet (
    ReportId       INTEGER NOT NULL UNIQUE,
    prnname        VARCHAR(255) COLLATE NOCASE DEFAULT '',
    Orientaion     SMALLINT DEFAULT 0,
    TopMargin      DOUBLE DEFAULT 0,
    LeftMargin     DOUBLE DEFAULT 0,
    CompFntName    VARCHAR(50) COLLATE NOCASE DEFAULT '',
    CompFntSize    DOUBLE DEFAULT 0,
    CompFntBold    SMALLINT DEFAULT 0,
    CompFntitlc    SMALLINT DEFAULT 0,
    CompAddFntName VARCHAR(50) COLLATE NOCASE DEFAULT '',
    CompAddFntSize DOUBLE DEFAULT 0,
    CompAddFntBold SMALLINT DEFAULT 0,
    CompAddFntitlc SMALLINT DEFAULT 0,
    RptFntName     VARCHAR(50) COLLATE NOCASE DEFAULT '',
    RptFntSize     DOUBLE DEFAULT 0,
    RptFntBold     SMALLINT DEFAULT 0,
    RptFntitlc     SMALLINT DEFAULT 0,
    ColHdngFntName VARCHAR(50) COLLATE NOCASE DEFAULT '',
    ColHdngFntSize DOUBLE DEFAULT 0,
    ColHdngFntBold SMALLINT DEFAULT 0,
    ColHdngFntitlc SMALLINT DEFAULT 0,
    ColBodyFntName VARCHAR(50) COLLATE NOCASE DEFAULT '',
    ColBodyFntSize DOUBLE DEFAULT 0,
    ColBodyFntBold SMALLINT DEFAULT 0,
    ColBodyFntitlc SMALLINT DEFAULT 0,
    FrPage         INTEGER DEFAULT 0,
    ToPage         INTEGER DEFAULT 0
);

-- Stock values of a company-year for the balance sheet: OpStkValBS is the
-- value of the opening stock, written when the opening balances are saved.
CREATE TABLE StkSet (
    StkSetId   INTEGER NOT NULL UNIQUE,
    NewId      SMALLINT DEFAULT 0,
    OldId      SMALLINT DEFAULT 0,
    OpStkVal   DOUBLE DEFAULT 0,
    OpStkValBS DOUBLE DEFAULT 0,
    ClStkVal   DOUBLE DEFAULT 0,
    Prof       DOUBLE DEFAULT 0
);
CREATE INDEX StkSet_NewId ON StkSet (NewId);
CREATE INDEX StkSet_OldId ON StkSet (OldId);
-- Each partner's closing capital after the balance sheet's profit share.
CREATE TABLE StkSet1 (
    StkSet1Id INTEGER NOT NULL UNIQUE,
    StkSetId  INTEGER DEFAULT 0,
    ActId     INTEGER DEFAULT 0,
    Amt       DOUBLE DEFAULT 0
);
CREATE INDEX StkSet1_Set ON StkSet1 (StkSetId, ActId);

-- Preset narrations a new voucher of a kind starts with.
CREATE TABLE NarrSet (
    NarrSetId  INTEGER NOT NULL UNIQUE,
    NewId      INTEGER DEFAULT 0,
    DocId      INTEGER DEFAULT 0,
    Narration  VARCHAR(200) COLLATE NOCASE DEFAULT '',
    NarrSetExt VARCHAR(100) COLLATE NOCASE DEFAULT ''
);
CREATE INDEX NarrSet_NewId ON NarrSet (NewId);
CREATE INDEX NarrSet_DocId ON NarrSet (DocId);

-- The dispatch kinds that share one run of document numbers: one row per
-- company and ticked kind, for every year of the company.
CREATE TABLE GDNSr (
    GDNSrId  INTEGER NOT NULL UNIQUE,
    NewId    INTEGER DEFAULT 0,
    GDNDocId INTEGER DEFAULT 0,
    GDNExt1  DOUBLE DEFAULT 0,
    GDNExt2  VARCHAR(50) COLLATE NOCASE DEFAULT ''
);
CREATE INDEX GDNSr_NewId ON GDNSr (NewId);
CREATE INDEX GDNSr_GDNDocId ON GDNSr (GDNDocId);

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

-- The entry windows whose fields a company may hide: one row per window and
-- company, with the fixed numbers 1 to 4. The template holds none.
CREATE TABLE FormDef1 (
    FormDef1Id  SMALLINT NOT NULL UNIQUE,
    NewId       SMALLINT DEFAULT 0,
    FormName    VARCHAR(20) COLLATE NOCASE DEFAULT '',
    DocId       SMALLINT DEFAULT 0,
    FormDef1Ext VARCHAR(50) COLLATE NOCASE DEFAULT ''
);
CREATE INDEX FormDef1_Company ON FormDef1 (NewId);
CREATE INDEX FormDef1_Doc ON FormDef1 (DocId);

-- One field or line-grid column of such a window that may be hidden: Required
-- 1 shows it, 0 hides it. "FG" rows name a grid column by its number in
-- CtrlName2; other rows name up to three controls. The layout columns are kept
-- as the template has them.
CREATE TABLE FormDef2 (
    FormDef2Id     SMALLINT NOT NULL UNIQUE,
    FormDef1Id     SMALLINT DEFAULT 0,
    CtrlType       VARCHAR(20) COLLATE NOCASE DEFAULT '',
    CtrlName       VARCHAR(20) COLLATE NOCASE DEFAULT '',
    CtrlName2      VARCHAR(20) COLLATE NOCASE DEFAULT '',
    CtrlLblName    VARCHAR(20) COLLATE NOCASE DEFAULT '',
    Required       SMALLINT DEFAULT 0,
    FontName       VARCHAR(50) COLLATE NOCASE DEFAULT '',
    CtrlCaption    VARCHAR(30) COLLATE NOCASE DEFAULT '',
    CtrlAlign      SMALLINT DEFAULT 0,
    CtrlTop        INTEGER DEFAULT 0,
    CtrlLeft       INTEGER DEFAULT 0,
    CtrlWidth      INTEGER DEFAULT 0,
    CtrlTabStop    SMALLINT DEFAULT 0,
    CtrlDefault    VARCHAR(50) COLLATE NOCASE DEFAULT '',
    CtrlValidation VARCHAR(10) COLLATE NOCASE DEFAULT '',
    CtrlCompulsory VARCHAR(2) COLLATE NOCASE DEFAULT ''
);
CREATE INDEX FormDef2_Form ON FormDef2 (FormDef1Id);

-- The standard fields of the four windows: 1 the sales invoice, 2 the purchase
-- bill, 3 the sales order, 4 the purchase order. A reset copies them.
INSERT INTO FormDef2 (FormDef2Id, FormDef1Id, CtrlType, CtrlName, CtrlName2, CtrlLblName, Required, CtrlCaption) VALUES
    (1, 1, 'HD', 'TxtDueDays', 'DTPDueDate', 'lblDueDays', 1, 'Due Days'),
    (2, 1, 'HD', 'TxtDcNo', 'DTPDCDate', 'lblDcNo', 1, 'DC No'),
    (3, 1, 'HD', 'txtRmk', '', 'lblRmk', 1, 'Narration'),
    (4, 1, 'HD', 'txtAddRmk', '', 'lblAddRmk', 1, 'Add Remarks'),
    (5, 1, 'HD', 'txtBooking', '', 'lblBooking', 1, 'Booking'),
    (6, 1, 'HD', 'txtNewDocNo', '', 'lblNewDocNo', 1, 'Document'),
    (7, 1, 'HD', 'txtHundi', '', 'lblHundi', 1, 'Hundi'),
    (8, 1, 'HD', 'CmbSTaxType', '', 'lblSTaxType', 1, 'SalesTax Type'),
    (9, 1, 'FT', 'txtDutyRate', '', 'lblDutyRate', 1, 'Duty Rate'),
    (10, 1, 'FT', 'txtTaxOn', '', 'Label4', 1, 'Tax on %'),
    (11, 1, 'FT', 'txtPackVal', 'txtPackRate', 'lblPackChrg', 1, 'Packing Charges'),
    (12, 1, 'FT', 'TxtSTaxVal', 'TxtSTaxRate', 'optSTax', 1, 'VAT'),
    (13, 1, 'FT', 'TxtAOVal', 'TxtAORate', 'optCST', 1, 'C.S.T.'),
    (14, 1, 'FT', 'TxtETVal', 'TxtETRate', 'lblET', 1, 'Edu.Cess.'),
    (15, 1, 'FT', 'lblExcVal', '', 'lblExc', 1, 'Excise Duty'),
    (16, 1, 'FT', 'TxtDiscVal', 'TxtDiscRate', 'lblDisc', 1, 'Discount'),
    (17, 1, 'FT', 'txtTOTVal', 'txtTOTRate', 'lblTOT', 1, 'TOT'),
    (18, 1, 'FT', 'txtSurVal', 'txtSurRate', 'lblSur', 1, 'Add other'),
    (19, 1, 'FT', 'txtLessOthVal', 'txtLessOthRate', 'lblLessOth', 1, 'Less Other'),
    (20, 1, 'FT', 'txtInsurence', '', 'lblInsurence', 1, 'Insurance'),
    (21, 1, 'FT', 'txtTransIns', '', 'lblTransIns', 1, 'Transit Insurance'),
    (22, 1, 'FG', '', '1', '', 1, 'Prod.Code'),
    (23, 1, 'FG', '', '2', '', 1, 'Product Name'),
    (24, 1, 'FG', '', '3', '', 1, 'Nos.'),
    (25, 1, 'FG', '', '4', '', 1, 'Pack Method'),
    (26, 1, 'FG', '', '5', '', 1, 'Qty'),
    (27, 1, 'FG', '', '6', '', 1, 'Unit'),
    (28, 1, 'FG', '', '7', '', 1, 'Rate'),
    (29, 1, 'FG', '', '8', '', 1, 'MRP'),
    (30, 1, 'FG', '', '9', '', 1, 'Disc %'),
    (31, 1, 'FG', '', '10', '', 1, 'Disc Val'),
    (32, 1, 'FG', '', '15', '', 1, 'Ex Per Unit'),
    (33, 1, 'FG', '', '21', '', 1, 'Pack/Forward'),
    (34, 1, 'FG', '', '22', '', 1, 'TaxType'),
    (35, 1, 'FG', '', '23', '', 1, 'Tax%'),
    (36, 1, 'FG', '', '24', '', 1, 'Tax Val'),
    (37, 1, 'FG', '', '25', '', 1, 'Amount'),
    (38, 1, 'FG', '', '26', '', 1, 'Remark'),
    (39, 2, 'HD', 'TxtDueDays', 'DTPDueDate', '', 1, 'DueDays'),
    (40, 2, 'HD', 'TxtBillNo', 'DTPBillDate', '', 1, 'Party Bill No/Dt'),
    (41, 2, 'HD', 'cmbBillType', '', '', 1, 'Bill type'),
    (42, 2, 'HD', 'CmbSTaxType', '', '', 1, 'SalesTax Type'),
    (43, 2, 'HD', 'txtRmk', '', '', 1, 'Narration'),
    (44, 2, 'FG', '', '1', '', 1, 'Prod.Code'),
    (45, 2, 'FG', '', '2', '', 1, 'Product Name'),
    (46, 2, 'FG', '', '3', '', 1, 'Nos.'),
    (47, 2, 'FG', '', '4', '', 1, 'Pack Method'),
    (48, 2, 'FG', '', '5', '', 1, 'Qty'),
    (49, 2, 'FG', '', '6', '', 1, 'Unit'),
    (50, 2, 'FG', '', '7', '', 1, 'Rate'),
    (51, 2, 'FG', '', '8', '', 1, 'Disc %'),
    (52, 2, 'FG', '', '9', '', 1, 'Disc Val'),
    (53, 2, 'FG', '', '10', '', 1, 'Pack Ch %'),
    (54, 2, 'FG', '', '11', '', 1, 'Pack Ch Val'),
    (55, 3, 'HD', 'CboType', '', '', 1, 'Type'),
    (56, 3, 'HD', 'DTPEffective', '', '', 1, 'Effective Date'),
    (57, 3, 'HD', 'TxtOldSoNo', '', '', 1, 'Old SO NO'),
    (58, 3, 'HD', 'TxtJW', 'TxtColor', '', 1, 'JobWork'),
    (59, 3, 'HD', 'txtRemarks', '', '', 1, 'Remarks'),
    (60, 3, 'FT', 'TxtETVal', 'TxtETRate', '', 1, 'Education Cess'),
    (61, 4, 'HD', 'CboType', '', '', 1, 'Type'),
    (62, 4, 'HD', 'TxtJW', 'TxtColor', '', 1, 'JobWork'),
    (63, 4, 'HD', 'txtRemarks', '', '', 1, 'Remarks'),
    (64, 4, 'FT', 'TxtETVal', 'TxtETRate', 'lblET', 1, 'Education Tax');

-- Header and footer flags per company and document kind, 1 shown, 0 hidden.
CREATE TABLE EntFrmDef (
    EntFrmDefId   INTEGER NOT NULL UNIQUE,
    NewID         SMALLINT DEFAULT 0,
    DocId         SMALLINT DEFAULT 0,
    DueDate       SMALLINT DEFAULT 0,
    DocAct        SMALLINT DEFAULT 0,
    DCNo          SMALLINT DEFAULT 0,
    GRNNo         SMALLINT DEFAULT 0,
    PONo          SMALLINT DEFAULT 0,
    BillNo        SMALLINT DEFAULT 0,
    DispDocNo     SMALLINT DEFAULT 0,
    DispThrough   SMALLINT DEFAULT 0,
    Destination   SMALLINT DEFAULT 0,
    TermsDelevary SMALLINT DEFAULT 0,
    DiscVal       SMALLINT DEFAULT 0,
    STaxVal       SMALLINT DEFAULT 0,
    SurVal        SMALLINT DEFAULT 0,
    TOTVal        SMALLINT DEFAULT 0,
    AddOthVal     SMALLINT DEFAULT 0,
    LessOthVal    SMALLINT DEFAULT 0,
    IssDate       SMALLINT DEFAULT 0,
    RemvDate      SMALLINT DEFAULT 0,
    DocRmk        SMALLINT DEFAULT 0,
    VehNo         SMALLINT DEFAULT 0,
    LRNo          SMALLINT DEFAULT 0,
    FreightVal    SMALLINT DEFAULT 0,
    TPTName       SMALLINT DEFAULT 0,
    SMan          SMALLINT DEFAULT 0
);
CREATE INDEX EntFrmDef_Doc ON EntFrmDef (NewID, DocId);

-- Options of a document class and kind per company.
CREATE TABLE FormSet (
    FormSetId  INTEGER NOT NULL UNIQUE,
    NewId      SMALLINT DEFAULT 0,
    ERPDocType VARCHAR(2) COLLATE NOCASE DEFAULT '',
    DocId      SMALLINT DEFAULT 0,
    AutoDocNo  SMALLINT DEFAULT 0,
    DiscType   SMALLINT DEFAULT 0
);
CREATE INDEX FormSet_Doc ON FormSet (NewId, DocId);

-- The highest key ever given in each table of this file, so that a deleted
-- row's key never returns under a new row.
CREATE TABLE KeyMarks (
    TblName TEXT NOT NULL UNIQUE COLLATE NOCASE,
    LastId  INTEGER NOT NULL DEFAULT 0
);

-- The font and margins a company's envelopes print with; the colour and the
-- orientation are kept and shown only.
CREATE TABLE EnvlopSet (
    EnlopSetId SMALLINT NOT NULL UNIQUE,
    NewId      SMALLINT DEFAULT 0,
    FontName   VARCHAR(100) COLLATE NOCASE DEFAULT '',
    FontSize   VARCHAR(10) COLLATE NOCASE DEFAULT '',
    FontColour VARCHAR(20) COLLATE NOCASE DEFAULT '',
    FontBold   VARCHAR(10) COLLATE NOCASE DEFAULT '',
    FontItalic VARCHAR(10) COLLATE NOCASE DEFAULT '',
    TopMargin  DOUBLE DEFAULT 0,
    LeftMargin DOUBLE DEFAULT 0,
    PageOrion  VARCHAR(10) COLLATE NOCASE DEFAULT ''
);
CREATE INDEX EnvlopSet_NewId ON EnvlopSet (NewId);

-- The label layout a company printed with last (1 to 7).
CREATE TABLE LabelSet (
    NewID    SMALLINT DEFAULT 0,
    PrintSet SMALLINT DEFAULT 0
);

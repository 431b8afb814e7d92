-- version: 9
-- The definitions database shared by every company: delivered, read only.

-- Document kinds. A kind number is unique only within its class (ERPDocType):
-- "1" kept in SP, "2" orders in SPOrd, "3" schedules in SPOrdSch.
-- DocType is this table's own class code set; MdlId 19 marks the kinds the
-- link definitions offer.
CREATE TABLE DocIdDef (
    DocId      SMALLINT NOT NULL,
    ERPDocType VARCHAR(2) COLLATE NOCASE NOT NULL,
    DocName    VARCHAR(100) COLLATE NOCASE DEFAULT '',
    ERPMdlName VARCHAR(50) COLLATE NOCASE DEFAULT '',
    DocType    VARCHAR(10) COLLATE NOCASE DEFAULT '',
    DocStkType VARCHAR(10) COLLATE NOCASE DEFAULT '',
    MdlId      SMALLINT DEFAULT 0
);
CREATE UNIQUE INDEX DocIdDef_Key ON DocIdDef (DocId, ERPDocType);
CREATE INDEX DocIdDef_Type ON DocIdDef (DocType);
CREATE INDEX DocIdDef_Mdl ON DocIdDef (MdlId, ERPMdlName, DocName);

INSERT INTO DocIdDef (DocId, ERPDocType, DocName, ERPMdlName, DocType, DocStkType, MdlId) VALUES
    -- Orders and schedules.
    (1, '2', 'Sales Order', 'Sales', '', '', 19),
    (2, '2', 'Purchase Order', 'Purchase', '', '', 19),
    (5, '2', 'Buying Requisition', 'Purchase', '', '', 0),
    (1, '3', 'Sales Order Schedule', 'Sales', '', '', 19),
    (2, '3', 'Purchase Order Schedule', 'Purchase', '', '', 19),
    -- Sales.
    (77, '1', 'Quotation', 'Sales', '', '', 19),
    (165, '1', 'Sales Invoice', 'Sales', 'SALE', 'OUT', 19),
    (228, '1', 'Sales Invoice Labour Charges', 'Sales', 'SALE', 'OUT', 19),
    (259, '1', 'Commercial Invoice', 'Sales', 'SALE', 'OUT', 19),
    (221, '1', 'Proforma Invoice', 'Sales', '', '', 19),
    -- Purchase.
    (170, '1', 'Purchase Invoice', 'Purchase', 'PURC', 'IN', 19),
    -- Returns: merged with their vouchers as the bills are.
    (11, '1', 'Sales Return', 'Sales', 'SLRT', 'IN', 19),
    (12, '1', 'Purchase Return', 'Purchase', 'PRRT', 'OUT', 19),
    -- Trading excise invoices.
    (1, '1', 'Purchase Voucher Excise', 'Trading', 'PURC', 'IN', 2),
    (2, '1', 'Sales Invoice Excise', 'Trading', 'SALE', 'OUT', 2),
    -- Goods receipt notes.
    (125, '1', 'GRN - Non Returnable', 'Stores', 'MRNS', 'IN', 19),
    (126, '1', 'GRN - Process Return', 'Stores', 'MRNS', 'IN', 19),
    (127, '1', 'GRN - Resale', 'Stores', 'MRNS', 'IN', 19),
    (166, '1', 'GRN - Vendor Return', 'Stores', 'MRNS', 'IN', 19),
    (167, '1', 'GRN - On Loan', 'Stores', 'MRNS', 'IN', 19),
    (168, '1', 'GRN - Sales Return', 'Stores', 'MRNS', 'IN', 19),
    (169, '1', 'GRN - Non Master', 'Stores', 'MRNS', 'IN', 19),
    (172, '1', 'GRN - For Process', 'Stores', 'MRNS', 'IN', 19),
    (199, '1', 'GRN - Rejection', 'Stores', 'MRNS', 'IN', 19),
    -- Goods dispatch notes and issues.
    (128, '1', 'GDN - Sales', 'Stores', 'DLCH', 'OUT', 19),
    (130, '1', 'GDN - For Process', 'Stores', 'DLCH', 'OUT', 19),
    (131, '1', 'GDN - Resale', 'Stores', 'DLCH', 'OUT', 19),
    (152, '1', 'GDN - Line Rejection', 'Stores', 'DLCH', 'OUT', 19),
    (156, '1', 'GDN - Rejection', 'Stores', 'DLCH', 'OUT', 19),
    (157, '1', 'GDN - Chargeable', 'Stores', 'DLCH', 'OUT', 19),
    (158, '1', 'GDN - Returnable', 'Stores', 'DLCH', 'OUT', 19),
    (159, '1', 'GDN - On Loan', 'Stores', 'DLCH', 'OUT', 19),
    (173, '1', 'GDN - Process Return', 'Stores', 'DLCH', 'OUT', 19),
    (219, '1', 'Opening Stock With Vendor', 'Stores', '', '', 19),
    (209, '1', 'Issue To Departments', 'Stores', 'ISSU', 'OUT', 19),
    -- Production.
    (179, '1', 'Issue To Production', 'Production', 'IPRD', 'OUT', 19),
    (180, '1', 'Receipt From Production', 'Production', 'RPRD', 'IN', 19),
    (181, '1', 'Issue To Production - BOM', 'Production', 'IPRD', 'OUT', 19),
    (182, '1', 'Receipt From Production - BOM', 'Production', 'RPRD', 'IN', 19),
    (500, '1', 'Automatic Issue', 'Production', 'ISSU', 'OUT', 12),
    -- Stock adjustments.
    (85, '1', 'Opening Stock', 'Inventory', '', '', 6),
    (82, '1', 'Shortage of Stock', 'Inventory', 'SHST', 'OUT', 6),
    (83, '1', 'Excess of Stock', 'Inventory', 'EXST', 'IN', 6),
    -- Accounting vouchers and excise entries.
    (62, '1', 'Cash Deposit', 'Accounts', '', '', 8),
    (63, '1', 'Cash Withdrawal', 'Accounts', '', '', 8),
    (67, '1', 'Receipt Voucher', 'Accounts', 'RVWP', '', 8),
    (68, '1', 'Payment Voucher', 'Accounts', 'PVWP', '', 8),
    (69, '1', 'Journal Voucher', 'Accounts', 'JVCH', '', 8),
    (70, '1', 'Debit Note', 'Accounts', 'DNWP', '', 8),
    (71, '1', 'Credit Note', 'Accounts', 'CNWP', '', 8),
    (176, '1', 'TR-6 Challan', 'Excise', '', '', 18),
    (226, '1', 'Excise Debit Entry', 'Excise', '', '', 18);

-- Product types, kept in characters 1-2 of a product's PrdExt1. Types 1 and 2
-- drive the weight worked out from a product's dimensions.
CREATE TABLE PrdType (
    PrdTypeId   SMALLINT NOT NULL UNIQUE,
    PrdTypeName VARCHAR(50) COLLATE NOCASE DEFAULT '',
    PrdType     SMALLINT DEFAULT 0
);
INSERT INTO PrdType (PrdTypeId, PrdTypeName, PrdType) VALUES
    (1, 'Steel', 1),
    (2, 'Volume', 2),
    (3, 'Other', 3);

-- Taxes a product can carry from a date.
CREATE TABLE TaxMst (
    TaxId   SMALLINT NOT NULL UNIQUE,
    TaxName VARCHAR(50) COLLATE NOCASE DEFAULT ''
);
INSERT INTO TaxMst (TaxId, TaxName) VALUES
    (1, 'Excise Duty'),
    (2, 'VAT'),
    (3, 'CST'),
    (7, 'Education Cess'),
    (8, 'Higher Education Cess');

-- The menus whose entry form a company chooses, and the entry forms that may
-- serve them (matched by DocType). ProdId 19 marks the menus of this program;
-- the ids stay clear of those the default customisation writes.
CREATE TABLE MenuList (
    MenuListId  INTEGER NOT NULL UNIQUE,
    MenuName    VARCHAR(50) COLLATE NOCASE DEFAULT '',
    MenuUsrName VARCHAR(100) COLLATE NOCASE DEFAULT '',
    DocType     VARCHAR(10) COLLATE NOCASE DEFAULT '',
    ProdId      SMALLINT DEFAULT 0
);
CREATE INDEX MenuList_Prod ON MenuList (ProdId);

CREATE TABLE FormList (
    FormListId  INTEGER NOT NULL UNIQUE,
    FormName    VARCHAR(50) COLLATE NOCASE DEFAULT '',
    FormUsrName VARCHAR(100) COLLATE NOCASE DEFAULT '',
    FormDesc    VARCHAR(255) COLLATE NOCASE DEFAULT '',
    DocType     VARCHAR(10) COLLATE NOCASE DEFAULT '',
    DocId       SMALLINT DEFAULT 0,
    ERPDocType  VARCHAR(2) COLLATE NOCASE DEFAULT ''
);
CREATE INDEX FormList_Type ON FormList (DocType);

INSERT INTO MenuList (MenuListId, MenuName, MenuUsrName, DocType, ProdId) VALUES
    (31, 'mnuSal1', 'Sales Invoice Excise', 'SALEX', 19),
    (32, 'mnuPur1', 'Purchase Bill', 'PURCX', 19),
    (33, 'mnuPurOrd1', 'Purchase Order', 'PORD', 19);

INSERT INTO FormList (FormListId, FormName, FormUsrName, FormDesc, DocType, DocId) VALUES
    (41, 'frmSales165', 'Sales Invoice - Excise', 'Excise sales invoice with duty, cess and tax on every line.', 'SALEX', 165),
    (42, 'frmPur170EX', 'Purchase Invoice - Excise', 'Purchase invoice with excise duty and tax.', 'PURCX', 170),
    (43, 'frmPO', 'Purchase Order', 'Purchase order with delivery schedule and terms.', 'PORD', 2);
UPDATE FormList SET ERPDocType = '2' WHERE FormListId = 43;

-- The documents the print format window lists beside the entry forms: every
-- kind a print dialog prints. DocType PRN keeps them out of the entry-form
-- choice; the voucher and quotation keys are those the default print formats name.
-- ERPDocType is the class of the kind: '2' an order (kind 2 is both the purchase
-- order and the trading invoice), '' a bill, voucher or stock document.
INSERT INTO FormList (FormListId, FormName, FormUsrName, FormDesc, DocType, DocId) VALUES
    (4, '', 'Quotation', '', 'PRN', 77),
    (8, '', 'Receipt Voucher', '', 'PRN', 67),
    (9, '', 'Payment Voucher', '', 'PRN', 68),
    (10, '', 'Cash Deposit', '', 'PRN', 62),
    (11, '', 'Cash Withdrawal', '', 'PRN', 63),
    (12, '', 'Journal Voucher', '', 'PRN', 69),
    (13, '', 'Debit Note', '', 'PRN', 70),
    (14, '', 'Credit Note', '', 'PRN', 71),
    (101, '', 'Sales Order', '', 'PRN', 1),
    (102, '', 'Buying Requisition', '', 'PRN', 5),
    (103, '', 'Trading Sales Invoice', '', 'PRN', 2),
    (104, '', 'Sales Invoice Labour Charges', '', 'PRN', 228),
    (111, '', 'GRN - Non Returnable', '', 'PRN', 125),
    (112, '', 'GRN - Process Return', '', 'PRN', 126),
    (113, '', 'GRN - Resale', '', 'PRN', 127),
    (114, '', 'GRN - Vendor Return', '', 'PRN', 166),
    (115, '', 'GRN - On Loan', '', 'PRN', 167),
    (116, '', 'GRN - Sales Return', '', 'PRN', 168),
    (117, '', 'GRN - Non Master', '', 'PRN', 169),
    (118, '', 'GRN - For Process', '', 'PRN', 172),
    (119, '', 'GRN - Rejection', '', 'PRN', 199),
    (121, '', 'GDN - Sales', '', 'PRN', 128),
    (122, '', 'GDN - For Process', '', 'PRN', 130),
    (123, '', 'GDN - Resale', '', 'PRN', 131),
    (124, '', 'GDN - Line Rejection', '', 'PRN', 152),
    (125, '', 'GDN - Rejection', '', 'PRN', 156),
    (126, '', 'GDN - Chargeable', '', 'PRN', 157),
    (127, '', 'GDN - Returnable', '', 'PRN', 158),
    (128, '', 'GDN - On Loan', '', 'PRN', 159),
    (129, '', 'GDN - Process Return', '', 'PRN', 173),
    (130, '', 'Opening Stock With Vendor', '', 'PRN', 219),
    (131, '', 'Issue To Departments', '', 'PRN', 209),
    (132, '', 'Issue To Production', '', 'PRN', 179),
    (133, '', 'Receipt From Production', '', 'PRN', 180),
    (134, '', 'Issue To Production - BOM', '', 'PRN', 181),
    (135, '', 'Receipt From Production - BOM', '', 'PRN', 182);
UPDATE FormList SET ERPDocType = '2' WHERE FormListId IN (101, 102);

-- The layouts each document kind can print with: "W" a report layout (its file
-- in the program folder), "T" a text layout (its format code). The print
-- format window offers them; a company's choice is its PrnFrmt row.
CREATE TABLE FrmtList (
    FrmtListId  INTEGER NOT NULL UNIQUE,
    DocId       SMALLINT DEFAULT 0,
    WinText     VARCHAR(1) COLLATE NOCASE DEFAULT '',
    FrmtName    VARCHAR(50) COLLATE NOCASE DEFAULT '',
    FrmtUsrName VARCHAR(100) COLLATE NOCASE DEFAULT '',
    FrmtDesc    VARCHAR(255) COLLATE NOCASE DEFAULT '',
    ERPDocType  VARCHAR(2) COLLATE NOCASE DEFAULT ''
);
CREATE INDEX FrmtList_Doc ON FrmtList (DocId, WinText);

INSERT INTO FrmtList (FrmtListId, DocId, WinText, FrmtName, FrmtUsrName, FrmtDesc) VALUES
    -- The report layouts a new company starts with.
    (1, 10, 'W', 'RptDCBill.rpt', 'Delivery Challan', 'Delivery challan with its lines.'),
    (3, 11, 'W', 'RptSlsRetBill.rpt', 'Sales Return', 'Sales return with its lines and taxes.'),
    (4, 77, 'W', 'RptQuatationSR.rpt', 'Quotation', 'Quotation with its lines and terms.'),
    (37, 12, 'W', 'RptPurBill.rpt', 'Purchase Bill', 'Purchase bill with its lines and taxes.'),
    (71, 67, 'W', 'RptRctVchrWP.rpt', 'Receipt Voucher', 'Receipt voucher with its accounts.'),
    (72, 68, 'W', 'RptPayVchrWP.rpt', 'Payment Voucher', 'Payment voucher with its accounts.'),
    (73, 69, 'W', 'RptJVWP.rpt', 'Journal Voucher', 'Journal voucher with its accounts.'),
    (74, 70, 'W', 'RptDrNoteWP.rpt', 'Debit Note', 'Debit note with its accounts.'),
    (75, 71, 'W', 'RptCrNoteWP.rpt', 'Credit Note', 'Credit note with its accounts.'),
    (76, 62, 'W', 'RptCashDep.rpt', 'Cash Deposit', 'Cash deposit with its note counts.'),
    (95, 7, 'W', 'RptSALStdVatPrd.rpt', 'Sales Bill - VAT', 'Sales bill with VAT by product.'),
    (100, 63, 'W', 'RptCashWi.rpt', 'Cash Withdrawal', 'Cash withdrawal voucher.'),
    (101, 5, 'W', 'RptSLStdVatPrd8X6.rpt', 'Sales Bill - VAT 8 X 6', 'Sales bill with VAT on 8 x 6 stationery.'),
    (136, 8, 'W', 'RptQuatationSR.rpt', 'Quotation', 'Quotation with its lines and terms.'),
    -- Text layouts by their format codes.
    (201, 130, 'T', '58', 'Job Work Challan', ''),
    (202, 130, 'T', '62', 'Dispatch For Processing', ''),
    (203, 130, 'T', '64', 'Processing Challan', ''),
    (204, 165, 'T', '56', 'Excise Sales Invoice', ''),
    (205, 165, 'T', '66', 'Tax Invoice', ''),
    (206, 228, 'T', '57', 'Labour Charges Invoice', ''),
    (207, 62, 'T', '8', 'Voucher 8 X 6', ''),
    (208, 62, 'T', '55', 'Voucher 8 X 6', ''),
    (209, 62, 'T', '9', 'Voucher 5 X 6', ''),
    (210, 63, 'T', '8', 'Voucher 8 X 6', ''),
    (211, 63, 'T', '55', 'Voucher 8 X 6', ''),
    (212, 63, 'T', '9', 'Voucher 5 X 6', ''),
    (213, 67, 'T', '8', 'Voucher 8 X 6', ''),
    (214, 67, 'T', '55', 'Voucher 8 X 6', ''),
    (215, 67, 'T', '9', 'Voucher 5 X 6', ''),
    (216, 68, 'T', '8', 'Voucher 8 X 6', ''),
    (217, 68, 'T', '55', 'Voucher 8 X 6', ''),
    (218, 68, 'T', '9', 'Voucher 5 X 6', ''),
    (219, 69, 'T', '8', 'Voucher 8 X 6', ''),
    (220, 69, 'T', '55', 'Voucher 8 X 6', ''),
    (221, 69, 'T', '9', 'Voucher 5 X 6', ''),
    (222, 70, 'T', '8', 'Voucher 8 X 6', ''),
    (223, 70, 'T', '55', 'Voucher 8 X 6', ''),
    (224, 70, 'T', '9', 'Voucher 5 X 6', ''),
    (225, 71, 'T', '8', 'Voucher 8 X 6', ''),
    (226, 71, 'T', '55', 'Voucher 8 X 6', ''),
    (227, 71, 'T', '9', 'Voucher 5 X 6', ''),
    -- Our own report layouts.
    (301, 2, 'W', 'RptTrdInv.rpt', 'Trading Sales Invoice', 'Trading sales invoice with its duty.'),
    (310, 125, 'W', 'RptStkDoc.rpt', 'Stock Document', 'Stock document with its lines and the amount in words.'),
    (311, 126, 'W', 'RptStkDoc.rpt', 'Stock Document', 'Stock document with its lines and the amount in words.'),
    (312, 127, 'W', 'RptStkDoc.rpt', 'Stock Document', 'Stock document with its lines and the amount in words.'),
    (313, 128, 'W', 'RptStkDoc.rpt', 'Stock Document', 'Stock document with its lines and the amount in words.'),
    (314, 130, 'W', 'RptStkDoc.rpt', 'Stock Document', 'Stock document with its lines and the amount in words.'),
    (315, 131, 'W', 'RptStkDoc.rpt', 'Stock Document', 'Stock document with its lines and the amount in words.'),
    (316, 152, 'W', 'RptStkDoc.rpt', 'Stock Document', 'Stock document with its lines and the amount in words.'),
    (317, 156, 'W', 'RptStkDoc.rpt', 'Stock Document', 'Stock document with its lines and the amount in words.'),
    (318, 157, 'W', 'RptStkDoc.rpt', 'Stock Document', 'Stock document with its lines and the amount in words.'),
    (319, 158, 'W', 'RptStkDoc.rpt', 'Stock Document', 'Stock document with its lines and the amount in words.'),
    (320, 159, 'W', 'RptStkDoc.rpt', 'Stock Document', 'Stock document with its lines and the amount in words.'),
    (321, 166, 'W', 'RptStkDoc.rpt', 'Stock Document', 'Stock document with its lines and the amount in words.'),
    (322, 167, 'W', 'RptStkDoc.rpt', 'Stock Document', 'Stock document with its lines and the amount in words.'),
    (323, 168, 'W', 'RptStkDoc.rpt', 'Stock Document', 'Stock document with its lines and the amount in words.'),
    (324, 169, 'W', 'RptStkDoc.rpt', 'Stock Document', 'Stock document with its lines and the amount in words.'),
    (325, 172, 'W', 'RptStkDoc.rpt', 'Stock Document', 'Stock document with its lines and the amount in words.'),
    (326, 173, 'W', 'RptStkDoc.rpt', 'Stock Document', 'Stock document with its lines and the amount in words.'),
    (327, 179, 'W', 'RptStkDoc.rpt', 'Stock Document', 'Stock document with its lines and the amount in words.'),
    (328, 180, 'W', 'RptStkDoc.rpt', 'Stock Document', 'Stock document with its lines and the amount in words.'),
    (329, 181, 'W', 'RptStkDoc.rpt', 'Stock Document', 'Stock document with its lines and the amount in words.'),
    (330, 182, 'W', 'RptStkDoc.rpt', 'Stock Document', 'Stock document with its lines and the amount in words.'),
    (331, 199, 'W', 'RptStkDoc.rpt', 'Stock Document', 'Stock document with its lines and the amount in words.'),
    (332, 209, 'W', 'RptStkDoc.rpt', 'Stock Document', 'Stock document with its lines and the amount in words.'),
    (333, 219, 'W', 'RptStkDoc.rpt', 'Stock Document', 'Stock document with its lines and the amount in words.'),
    -- The bills' report layouts of the bill print dialog.
    (340, 165, 'W', 'rptSalInv.rpt', 'Sales Invoice', 'Sales invoice with its lines and the amount in words.'),
    (341, 165, 'W', 'RptSalesBill.rpt', 'Summary Bill', 'Summary bill under the copy printed.'),
    (342, 165, 'W', 'RptSalesBillPP.rpt', 'Summary Bill (Pre-printed)', 'Summary bill on pre-printed stationery.'),
    (343, 165, 'W', 'RptSalesAnex.rpt', 'Annexure', 'Duties and cesses of each line, the gross in words.'),
    (344, 165, 'W', 'RptSalEx3.rpt', 'Export Invoice', 'Export invoice with the captions of the bill''s bank.'),
    (345, 165, 'W', 'RptSalEx4.rpt', 'Export Invoice (Buyer''s Codes)', 'Export invoice with the buyer''s code of each line.'),
    (346, 170, 'W', 'RptPurBill.rpt', 'Purchase Invoice', 'Purchase invoice with its lines and the amount in words.');

-- The orders' report layouts, of the order class.
INSERT INTO FrmtList (FrmtListId, DocId, WinText, FrmtName, FrmtUsrName, FrmtDesc, ERPDocType) VALUES
    (350, 1, 'W', 'RptSO.rpt', 'Sales Order', 'Sales order with its lines and terms.', '2'),
    (351, 2, 'W', 'RptSO.rpt', 'Purchase Order', 'Purchase order with its lines and terms.', '2'),
    (352, 5, 'W', 'RptSO.rpt', 'Buying Requisition', 'Buying requisition with its lines.', '2');

-- version: 3
-- The definitions database shared by every company: delivered, read only.

-- Document kinds. A kind number is unique only within its class (ERPDocType):
-- "1" kept in SP, "2" orders in SPOrd, "3" schedules in SPOrdSch.
-- DocType is this table's own class code set; MdlId 19 marks the kinds the
-- link definitions offer.
CREATE TABLE DocIdDef (
    DocId      SMALLINT NOT NULL,
    ERPDocType VARCHAR(2) COLLATE NOCASE NOT NULL,
    DocName    VARCHAR(100) COLLATE NOCASE,
    ERPMdlName VARCHAR(50) COLLATE NOCASE,
    DocType    VARCHAR(10) COLLATE NOCASE,
    DocStkType VARCHAR(10) COLLATE NOCASE,
    MdlId      SMALLINT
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
    PrdTypeName VARCHAR(50) COLLATE NOCASE,
    PrdType     SMALLINT
);
INSERT INTO PrdType (PrdTypeId, PrdTypeName, PrdType) VALUES
    (1, 'Steel', 1),
    (2, 'Volume', 2),
    (3, 'Other', 3);

-- Taxes a product can carry from a date.
CREATE TABLE TaxMst (
    TaxId   SMALLINT NOT NULL UNIQUE,
    TaxName VARCHAR(50) COLLATE NOCASE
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
    MenuName    VARCHAR(50) COLLATE NOCASE,
    MenuUsrName VARCHAR(100) COLLATE NOCASE,
    DocType     VARCHAR(10) COLLATE NOCASE,
    ProdId      SMALLINT
);
CREATE INDEX MenuList_Prod ON MenuList (ProdId);

CREATE TABLE FormList (
    FormListId  INTEGER NOT NULL UNIQUE,
    FormName    VARCHAR(50) COLLATE NOCASE,
    FormUsrName VARCHAR(100) COLLATE NOCASE,
    FormDesc    VARCHAR(255) COLLATE NOCASE,
    DocType     VARCHAR(10) COLLATE NOCASE,
    DocId       SMALLINT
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

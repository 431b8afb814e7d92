-- Openings of the year; a purchase, three sale lines (S1 considered) and a
-- debit entry in April and May; a challan and the entry's PLA debit.
INSERT INTO ExOpBal (ExOpBalId, NewId, OldId, OpDate, ExAmt, ETAmt, HECessAmt) VALUES
    (1, 1, 1, '2024-04-01', 500, 10, 5);
INSERT INTO Ex1 (Ex1Id, NewId, OldId, DocType, ExDocId, ExTrnId, ExDocPref, ExDocNo, ExDocDate, ExPrdId, IsPay,
                 ExActId, ExQty, AssVal, ExRate, ExAmt, ETRate, ETAmt, HERate, HEAmt) VALUES
    (1, 1, 1, 'PURC', 170, 11, 'P', 4, '2024-04-03', 503, '', 502, 100, 5000, 16, 800, 2, 16, 1, 8),
    (2, 1, 1, 'SALE', 165, 21, 'S', 1, '2024-04-10', 501, '1', 501, 10, 1000, 16, 160, 2, 3.2, 1, 1.6),
    (3, 1, 1, 'SALE', 165, 21, 'S', 1, '2024-04-10', 502, '1', 501, 20, 500, 16, 80, 2, 1.6, 1, 0.8),
    (4, 1, 1, 'SALE', 165, 22, 'S', 2, '2024-04-20', 502, '2', 501, 5, 125, 12, 15, 2, 0.3, 1, 0.15),
    (5, 1, 1, 'SALE', 165, 23, 'S', 3, '2024-05-02', 503, '2', 501, 1, 100, 16, 16, 2, 0.32, 1, 0.16);
INSERT INTO Ex1 (Ex1Id, NewId, OldId, DocType, ExDocId, ExDocPref, ExDocNo, ExDocDate, IsPay, ExAmt, ETAmt, HEAmt,
                 FrDocPref, FrDocNo, ToDocPref, ToDocNo, FrDate, ToDate) VALUES
    (6, 1, 1, 'SALE', 226, 'DE', 1, '2024-04-30', '', 100, 2, 1, 'S', 1, 'S', 2, '2024-04-01', '2024-04-30');
INSERT INTO File1 (File1Id, DocId, DocPref, DocNo, NewId, OldId, SttsId, DocDate, ActEffect, DocAmt) VALUES
    (7, '176', 'TR', 5, 1, 1, '1', '2024-04-12', '2', 330);
INSERT INTO PLA (PLAId, Ex1Id, NewId, OldId, PLASrNo, PLADate, DocType, CrAmtEX, CrAmtET, CrAmtHe, DrAmtEX,
                 DrAmtET, DrAmtHe, File1Id, FrDocPref, FrDocNo, ToDocPref, ToDocNo, FrDate, ToDate) VALUES
    (1, 0, 1, 1, 1, '2024-04-02', '', 1000, 20, 10, 0, 0, 0, 0, '', 0, '', 0, NULL, NULL),
    (2, 0, 1, 1, 2, '2024-04-12', '', 300, 20, 10, 0, 0, 0, 7, '', 0, '', 0, NULL, NULL),
    (3, 6, 1, 1, 0, '2024-04-30', 'SALE', 0, 0, 0, 60, 1.2, 0.6, 0, 'S', 1, 'S', 2, '2024-04-01', '2024-04-30');

-- Two deposits (the second by challan TR5) and a debit entry's payment for S1
-- to S2 in April.
INSERT INTO File1 (File1Id, DocId, DocPref, DocNo, NewId, OldId, SttsId, DocDate, ActEffect, DocAmt) VALUES
    (7, '176', 'TR', 5, 1, 1, '1', '2024-04-12', '2', 330);
INSERT INTO PLA (PLAId, Ex1Id, NewId, OldId, PLASrNo, PLADate, DocType, CrAmtEX, CrAmtET, CrAmtHe, DrAmtEX,
                 DrAmtET, DrAmtHe, File1Id, FrDocPref, FrDocNo, ToDocPref, ToDocNo, FrDate, ToDate) VALUES
    (1, 0, 1, 1, 1, '2024-04-02', '', 1000, 20, 10, 0, 0, 0, 0, '', 0, '', 0, NULL, NULL),
    (2, 0, 1, 1, 2, '2024-04-12', '', 300, 20, 10, 0, 0, 0, 7, '', 0, '', 0, NULL, NULL),
    (3, 6, 1, 1, 0, '2024-04-30', 'SALE', 0, 0, 0, 60, 1.2, 0.6, 0, 'S', 1, 'S', 2, '2024-04-01', '2024-04-30');

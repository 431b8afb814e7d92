-- Challan TR/7 of 1500 by cheque: duty, education cess, HE cess and another
-- deposit; challan TR/8 is not printed.
INSERT INTO File1 (File1Id, DocId, DocPref, DocNo, NewId, OldId, SttsId, DocDate, DocTime, GrpId, ActId, ActEffect,
                   DocAmt, DocRmk, ChqNo, ChqDate) VALUES
    (7, '176', 'TR', 7, 1, 1, '1', '2024-05-10', '00:00', 3, 40, '2', 1500, 'Duty for April', '004512', '2024-05-09'),
    (8, '176', 'TR', 8, 1, 1, '1', '2024-05-11', '00:00', 2, 1, '2', 99, '', '', '2024-05-11');
INSERT INTO File2 (File2Id, File1Id, GrpId, ActId, ActEffect, Amt) VALUES
    (21, 7, 24, 11, '1', 1200),
    (22, 7, 24, 12, '1', 240),
    (23, 7, 24, 25, '1', 60),
    (24, 7, 24, 24, '1', 0),
    (25, 8, 24, 11, '1', 99);
INSERT INTO PLA (PLAId, NewId, OldId, PLASrNo, PLADate, DocType, CrAmtEX, CrAmtET, CrAmtHe, File1Id) VALUES
    (1, 1, 1, 1, '2024-05-10', '', 1200, 240, 60, 7),
    (2, 1, 1, 2, '2024-05-11', '', 99, 0, 0, 8);

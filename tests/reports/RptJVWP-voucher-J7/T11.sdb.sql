-- Voucher J 7 with its two lines, and J 8, which the selection leaves out.
INSERT INTO File1 (File1Id, DocId, DocPref, DocNo, NewId, OldId, SttsId, DocDate, ActId, ActEffect, DocAmt) VALUES
    (3, '69', 'J', 7, 1, 1, '1', '2024-06-03', 41, '2', 1500),
    (4, '69', 'J', 8, 1, 1, '1', '2024-06-04', 41, '2', 99);
INSERT INTO File2 (File2Id, File1Id, ActId, ActEffect, Amt) VALUES
    (5, 3, 42, '1', 1200),
    (6, 3, 43, '1', 300),
    (7, 4, 42, '1', 99);

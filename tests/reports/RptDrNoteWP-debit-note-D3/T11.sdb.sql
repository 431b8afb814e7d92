-- Note D 3 with its two lines, and D 4, which the selection leaves out.
INSERT INTO File1 (File1Id, DocId, DocPref, DocNo, NewId, OldId, SttsId, DocDate, ActId, ActEffect, DocAmt, ChqNo, ChqDate, DrawnBank) VALUES
    (3, '70', 'D', 3, 1, 1, '1', '2024-06-02', 43, '1', 150, '', '2024-06-02', 0),
    (4, '70', 'D', 4, 1, 1, '1', '2024-06-04', 43, '1', 99, '', '2024-06-04', 0);
INSERT INTO File2 (File2Id, File1Id, ActId, ActEffect, Amt) VALUES
    (5, 3, 45, '2', 100),
    (6, 3, 46, '2', 50),
    (7, 4, 45, '2', 99);

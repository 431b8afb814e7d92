-- Note C 3 with its two lines, and C 4, which the selection leaves out.
INSERT INTO File1 (File1Id, DocId, DocPref, DocNo, NewId, OldId, SttsId, DocDate, ActId, ActEffect, DocAmt, ChqNo, ChqDate, DrawnBank) VALUES
    (3, '71', 'C', 3, 1, 1, '1', '2024-06-02', 43, '2', 150, '', '2024-06-02', 0),
    (4, '71', 'C', 4, 1, 1, '1', '2024-06-04', 43, '2', 99, '', '2024-06-04', 0);
INSERT INTO File2 (File2Id, File1Id, ActId, ActEffect, Amt) VALUES
    (5, 3, 45, '1', 100),
    (6, 3, 46, '1', 50),
    (7, 4, 45, '1', 99);

-- Payment P 7 with its two lines, and P 8, which the selection leaves out.
INSERT INTO File1 (File1Id, DocId, DocPref, DocNo, NewId, OldId, SttsId, DocDate, ActId, ActEffect, DocAmt, ChqNo, ChqDate, DrawnBank) VALUES
    (3, '68', 'P', 7, 1, 1, '1', '2024-06-02', 41, '2', 150, '123456', '2024-06-05', 0),
    (4, '68', 'P', 8, 1, 1, '1', '2024-06-04', 41, '2', 99, '123457', '2024-06-04', 0);
INSERT INTO File2 (File2Id, File1Id, ActId, ActEffect, Amt) VALUES
    (5, 3, 43, '1', 100),
    (6, 3, 44, '1', 50),
    (7, 4, 43, '1', 99);

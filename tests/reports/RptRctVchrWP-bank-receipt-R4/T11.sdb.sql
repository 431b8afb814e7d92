-- Receipt R 4 with its two lines, and R 5, which the selection leaves out.
INSERT INTO File1 (File1Id, DocId, DocPref, DocNo, NewId, OldId, SttsId, DocDate, ActId, ActEffect, DocAmt, ChqNo, ChqDate, DrawnBank) VALUES
    (3, '67', 'R', 4, 1, 1, '1', '2024-06-03', 41, '1', 2000, '004512', '2024-06-01', 42),
    (4, '67', 'R', 5, 1, 1, '1', '2024-06-04', 41, '1', 99, '', '2024-06-04', 0);
INSERT INTO File2 (File2Id, File1Id, ActId, ActEffect, Amt) VALUES
    (5, 3, 43, '2', 1250),
    (6, 3, 44, '2', 750),
    (7, 4, 43, '2', 99);

-- Deposit D 2 with its counted notes, and D 3, which the selection leaves out.
INSERT INTO File1 (File1Id, DocId, DocPref, DocNo, NewId, OldId, SttsId, DocDate, ActId, ActEffect, DocAmt, DocRmk) VALUES
    (3, '62', 'D', 2, 1, 1, '1', '2024-06-03', 41, '1', 1312.5, 'Counter cash'),
    (4, '62', 'D', 3, 1, 1, '1', '2024-06-04', 41, '1', 99, '');
INSERT INTO File4 (File4Id, File1Id, Note, Nos) VALUES
    (5, 3, '500', 2),
    (6, 3, '100', 3),
    (7, 3, '-1', 12.5),
    (8, 4, '-1', 0);

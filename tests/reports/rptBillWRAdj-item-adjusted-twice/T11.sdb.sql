-- Ravi Traders' sales bills S12 of 10000, adjusted by receipt R3 (67) and
-- credit note CN1 (71), and S14 of 800 settled by receipt R4; Kiran Steels'
-- bill S99 adjusted too.
INSERT INTO AgA1 (AgA1Id, NewId, OldId, LocId, DocId, DocPref, DocNo, DocDate, DueDate, ActId, ActEffect, DocAmt) VALUES
    (41, 1, 1, 0, 165, 'S', 12, '2024-05-01', '2024-05-31', 21, '1', 10000),
    (44, 1, 1, 0, 165, 'S', 14, '2024-05-15', '2024-06-14', 21, '1', 800),
    (45, 1, 1, 0, 165, 'S', 99, '2024-05-01', '2024-05-31', 22, '1', 100);
INSERT INTO AgA2 (AgA2Id, AgA1Id, NewId, OldId, DocId, DocPref, DocNo, DocDate, DocAmt, AdjAmt) VALUES
    (1, 41, 1, 1, 67, 'R', 3, '2024-06-02', 5000, 5000),
    (2, 41, 1, 1, 71, 'CN', 1, '2024-06-10', 3000, 3000),
    (3, 44, 1, 1, 67, 'R', 4, '2024-06-20', 800, 800),
    (4, 45, 1, 1, 67, 'R', 9, '2024-06-20', 100, 100);

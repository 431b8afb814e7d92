-- Ravi Traders' sales bills S1 to S5, S2 partly settled; a purchase bill P6
-- (a payable) and a settled bill S7.
INSERT INTO AgA1 (AgA1Id, NewId, OldId, LocId, DocId, DocPref, DocNo, DocDate, DueDate, ActId, ActEffect, DocAmt) VALUES
    (1, 1, 1, 0, 165, 'S', 1, '2024-05-01', '2024-05-31', 21, '1', 1000),
    (2, 1, 1, 0, 165, 'S', 2, '2024-04-01', '2024-05-30', 21, '1', 2000),
    (3, 1, 1, 0, 165, 'S', 3, '2024-04-01', '2024-04-30', 21, '1', 3000),
    (4, 1, 1, 0, 165, 'S', 4, '2024-02-01', '2024-03-01', 21, '1', 4000),
    (5, 1, 1, 0, 165, 'S', 5, '2024-06-20', '2024-07-20', 21, '1', 500),
    (6, 1, 1, 0, 170, 'P', 6, '2024-04-01', '2024-04-30', 21, '2', 700),
    (7, 1, 1, 0, 165, 'S', 7, '2024-04-01', '2024-04-30', 21, '1', 900);
INSERT INTO AgA2 (AgA2Id, AgA1Id, NewId, OldId, DocId, DocPref, DocNo, DocDate, DocAmt, AdjAmt) VALUES
    (1, 2, 1, 1, 67, 'R', 1, '2024-06-01', 500, 500),
    (2, 7, 1, 1, 67, 'R', 2, '2024-06-01', 900, 900);

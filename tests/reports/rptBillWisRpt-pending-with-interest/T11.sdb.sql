-- Ravi Traders' open items: sales bill S12 (165) of 10000, purchase bill P7
-- (170) of 12000 with 2000 of it settled, receipt R3 (67) of 500; Kiran
-- Steels' bill S99.
INSERT INTO AgA1 (AgA1Id, NewId, OldId, LocId, DocId, DocPref, DocNo, DocDate, DueDate, ActId, ActEffect, DocAmt) VALUES
    (1, 1, 1, 0, 165, 'S', 12, '2024-05-01', '2024-05-31', 21, '1', 10000),
    (2, 1, 1, 0, 170, 'P', 7, '2024-05-10', '2024-05-31', 21, '2', 12000),
    (3, 1, 1, 0, 67, 'R', 3, '2024-06-02', '2024-06-02', 21, '2', 500),
    (4, 1, 1, 0, 165, 'S', 99, '2024-05-01', '2024-05-31', 22, '1', 1);
INSERT INTO AgA2 (AgA2Id, AgA1Id, NewId, OldId, DocId, DocPref, DocNo, DocDate, DocAmt, AdjAmt) VALUES
    (1, 2, 1, 1, 66, 'PV', 2, '2024-05-20', 2000, 2000);

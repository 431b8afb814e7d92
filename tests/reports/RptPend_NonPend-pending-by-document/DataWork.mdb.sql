-- Run 5: two orders with pending products, a challan with nothing pending
-- (a header without details) and an order whose header was not found (no
-- party). Run 6 belongs to another window.
INSERT INTO TrnTmp (TmpId, TrnId, IdMark1, IdMark2, ActId, OrdNo, DocDate, LnkNew1Id) VALUES
    (5, 10, 'JW1', 'Red', 32, 'SO/12', '2024-04-10', 1),
    (5, 11, '', '', 31, 'DC7', '2024-04-12', 2),
    (5, 12, '', '', NULL, 'SchSO/13', '2024-05-02', 3),
    (6, 13, '', '', 31, 'SO/14', '2024-04-01', 4);
INSERT INTO TrnDetTmp (TrnDetTmpId, TrnId, TmpId, PrdId, Qty, Rate) VALUES
    (20, 10, 5, 2, 70, 10),
    (21, 10, 5, 1, 12.5, 1234.5),
    (22, 12, 5, 3, 0.001, 99),
    (23, 13, 6, 1, 1000, 1);

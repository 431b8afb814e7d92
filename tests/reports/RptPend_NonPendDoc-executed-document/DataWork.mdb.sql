-- Run 8: the two offers of order SO/12 (its own and a schedule's), what was
-- drawn of each product.
INSERT INTO TrnTmp (TmpId, TrnId, IdMark1, IdMark2, ActId, OrdNo, DocDate, LnkNew1Id, CustId) VALUES
    (8, 30, 'JW1', '', 32, 'SO/12', '2024-04-10', 1, 32),
    (8, 31, 'JW1', '', 32, 'SchSO/12', '2024-04-15', 2, 32);
INSERT INTO TrnDetTmp (TrnDetTmpId, TrnId, TmpId, PrdId, Qty, Rate) VALUES
    (40, 30, 8, 1, 30, 10),
    (41, 30, 8, 2, 5, 12),
    (42, 31, 8, 1, 7.25, 10);

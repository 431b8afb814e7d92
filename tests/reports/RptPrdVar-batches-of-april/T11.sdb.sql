-- Batch B-12 (stored with its blank) of 18 April: 100 X produced by bill 1,
-- 10 rejected, with 70 A and 30 C issued for it. Batch B-13 of 8 May: Y by
-- bill 2, nothing produced and 2 rejected, 7 B issued. A receipt and an issue
-- entered line by line in April, and a batch of June outside the months.
INSERT INTO SP (SPId, NewID, OldId, DocId, DocDate, DocPref, DocNo, File1Id) VALUES
    (1, 1, 1, 182, '2024-04-18', 'BR', 1, 1), (2, 1, 1, 181, '2024-04-18', 'IB', 1, 1),
    (3, 1, 1, 182, '2024-05-08', 'BR', 2, 2), (4, 1, 1, 181, '2024-05-08', 'IB', 2, 2),
    (5, 1, 1, 180, '2024-04-20', 'PR', 1, 0), (6, 1, 1, 179, '2024-04-20', 'IP', 1, 0),
    (7, 1, 1, 182, '2024-06-03', 'BR', 3, 1);
INSERT INTO SPDet (SPDetId, SPId, SrNo, PrdId, Qty, Qty1, Qty2, SPDetExt) VALUES
    (1, 1, 1, 201, 90, 100, 10, 'B-12 '), (2, 2, 1, 101, 70, 100, 0, 'B-12 '),
    (3, 2, 2, 103, 30, 100, 0, 'B-12 '), (4, 3, 1, 202, 0, 0, 2, 'B-13'), (5, 4, 1, 102, 7, 0, 0, 'B-13'),
    (6, 5, 1, 201, 5, 5, 0, ''), (7, 6, 1, 101, 4, 0, 0, ''), (8, 7, 1, 201, 50, 50, 0, 'B-14');

-- The store bought 50 of A on 2 April and 20 more on 15 April. Receipts: 8
-- X accepted of 10 on 10 April (the bill of 1 April), a batch of 4 Y on 18
-- April by bill 2, 1 X on 22 April for ACME (the bill of 20 April). Issues:
-- 5 A, then the batch's 2.5 A and 8 B, then 4 A for ACME.
INSERT INTO SF1 (SF1Id, NewID, OldId, DocId, DocDate, PartyId) VALUES (1, 1, 1, 3, '2024-04-02', 0),
    (2, 1, 1, 3, '2024-04-15', 0);
INSERT INTO SF2 (SF2Id, SF1Id, SrNo, PrdId, Qty) VALUES (1, 1, 1, 101, 50), (2, 2, 1, 101, 20);
INSERT INTO SP (SPId, NewID, OldId, DocId, DocDate, DocPref, DocNo, Act1Id, File1Id) VALUES
    (10, 1, 1, 180, '2024-04-10', 'PR ', 7, 0, 0), (11, 1, 1, 182, '2024-04-18', 'BR', 1, 0, 2),
    (12, 1, 1, 180, '2024-04-22', 'PR ', 8, 77, 0), (20, 1, 1, 179, '2024-04-12', 'IP', 1, 0, 0),
    (21, 1, 1, 181, '2024-04-18', 'IB', 1, 0, 2), (22, 1, 1, 179, '2024-04-25', 'IP', 2, 77, 0),
    (30, 1, 1, 180, '2024-05-02', 'PR ', 9, 0, 0);
INSERT INTO SPDet (SPDetId, SPId, SrNo, PrdId, Qty, Qty1, Qty2, Qty3, Rate, SPDetExt) VALUES
    (1, 10, 1, 201, 10, 10, 2, 8, 150, ''), (2, 11, 1, 202, 4, 4, 0, 0, 0, 'B-12'),
    (3, 12, 1, 201, 1, 1, 0, 1, 150, ''), (4, 20, 1, 101, 5, 0, 0, 0, 40, ''),
    (5, 21, 1, 101, 2.5, 4, 0, 0, 40, 'B-12'), (6, 21, 2, 102, 8, 4, 0, 0, 25, 'B-12'),
    (7, 22, 1, 101, 4, 0, 0, 0, 40, ''), (8, 30, 1, 201, 3, 3, 0, 3, 150, '');

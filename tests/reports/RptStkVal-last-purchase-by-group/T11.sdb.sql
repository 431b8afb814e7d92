-- The flat bar bought at 12 on 1 May and at 10 on 1 June, 2 sold on 15 May;
-- the angle opened at 3 for 8; the pipe received by kind 147 at 7.
INSERT INTO OpStk (OpStkId, NewID, OldId, DocId, PrdId, Qty, Rate) VALUES (1, 1, 1, 85, 102, 3, 8);
INSERT INTO SP (SPId, NewID, OldId, DocId, DocDate) VALUES (1, 1, 1, 170, '2024-05-01'), (2, 1, 1, 170, '2024-06-01'),
    (3, 1, 1, 165, '2024-05-15'), (4, 1, 1, 147, '2024-04-10');
INSERT INTO SPDet (SPDetId, SPId, SrNo, PrdId, Qty, Rate) VALUES (1, 1, 1, 101, 5, 12), (2, 2, 1, 101, 5, 10),
    (3, 3, 1, 101, 2, 20), (4, 4, 1, 103, 1, 7);
INSERT INTO SF1 (SF1Id, NewID, OldId, DocId, DocDate) VALUES (1, 1, 1, 170, '2024-05-01'), (2, 1, 1, 170, '2024-06-01'),
    (3, 1, 1, 165, '2024-05-15'), (4, 1, 1, 147, '2024-04-10');
INSERT INTO SF2 (SF2Id, SF1Id, SrNo, PrdId, Qty, Rate) VALUES (1, 1, 1, 101, 5, 12), (2, 2, 1, 101, 5, 10),
    (3, 3, 1, 101, 2, 20), (4, 4, 1, 103, 1, 7);

-- Flat bar: opening 4, bought 10 at 50, 3 sold. Thin sheet: never bought,
-- opening 6 at 20. Round bar: not Ravi's.
INSERT INTO OpStk (OpStkId, NewID, OldId, DocId, PrdId, Qty, Rate) VALUES (1, 1, 1, 85, 101, 4, 45),
    (2, 1, 1, 85, 201, 6, 20), (3, 1, 1, 85, 102, 2, 30);
INSERT INTO SP (SPId, NewID, OldId, DocId, DocDate) VALUES (1, 1, 1, 170, '2024-05-02');
INSERT INTO SPDet (SPDetId, SPId, SrNo, PrdId, Qty, Rate) VALUES (1, 1, 1, 101, 10, 50);
INSERT INTO SF1 (SF1Id, NewID, OldId, DocId, DocDate) VALUES (1, 1, 1, 170, '2024-05-02'), (2, 1, 1, 165, '2024-06-10');
INSERT INTO SF2 (SF2Id, SF1Id, SrNo, PrdId, Qty) VALUES (1, 1, 1, 101, 10), (2, 2, 1, 101, 3);

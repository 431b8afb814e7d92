-- Flat bar: bought 20 at 48, 10 sold at 55, 3 found in excess, 2 short.
-- Round bar: 5 sold from nothing (closing -5 at its opening rate 10).
-- Thin sheet: opening 5 at 40, no movement.
INSERT INTO OpStk (OpStkId, NewID, OldId, DocId, PrdId, Qty, Rate) VALUES
    (1, 1, 1, 85, 201, 5, 40), (2, 1, 1, 85, 102, 0, 10);
INSERT INTO SP (SPId, NewID, OldId, DocId, DocDate) VALUES (1, 1, 1, 170, '2024-05-02'), (2, 1, 1, 165, '2024-06-10'),
    (3, 1, 1, 165, '2024-06-11');
INSERT INTO SPDet (SPDetId, SPId, SrNo, PrdId, Qty, Rate) VALUES (1, 1, 1, 101, 20, 48), (2, 2, 1, 101, 10, 55),
    (3, 3, 1, 102, 5, 60);
INSERT INTO SF1 (SF1Id, NewID, OldId, DocId, DocDate) VALUES (1, 1, 1, 170, '2024-05-02'), (2, 1, 1, 165, '2024-06-10'),
    (3, 1, 1, 83, '2024-07-01'), (4, 1, 1, 82, '2024-07-02'), (5, 1, 1, 165, '2024-06-11');
INSERT INTO SF2 (SF2Id, SF1Id, SrNo, PrdId, Qty) VALUES (1, 1, 1, 101, 20), (2, 2, 1, 101, 10), (3, 3, 1, 101, 3),
    (4, 4, 1, 101, 2), (5, 5, 1, 102, 5);

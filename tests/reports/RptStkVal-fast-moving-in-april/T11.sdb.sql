-- April: the flat bar bought 5 and sold 2, the angle sold 1 of its opening
-- stock of 3, the pipe never moved; May's purchase is after the period.
INSERT INTO OpStk (OpStkId, NewID, OldId, DocId, PrdId, Qty, Rate) VALUES (1, 1, 1, 85, 102, 3, 8);
INSERT INTO SP (SPId, NewID, OldId, DocId, DocDate) VALUES (1, 1, 1, 170, '2024-04-05'), (2, 1, 1, 165, '2024-04-15'),
    (3, 1, 1, 165, '2024-04-20'), (4, 1, 1, 170, '2024-05-01');
INSERT INTO SPDet (SPDetId, SPId, SrNo, PrdId, Qty, Rate) VALUES (1, 1, 1, 101, 5, 12), (2, 2, 1, 101, 2, 20),
    (3, 3, 1, 102, 1, 15), (4, 4, 1, 101, 5, 10);
INSERT INTO SF1 (SF1Id, NewID, OldId, DocId, DocDate) VALUES (1, 1, 1, 170, '2024-04-05'), (2, 1, 1, 165, '2024-04-15'),
    (3, 1, 1, 165, '2024-04-20'), (4, 1, 1, 170, '2024-05-01');
INSERT INTO SF2 (SF2Id, SF1Id, SrNo, PrdId, Qty, Rate) VALUES (1, 1, 1, 101, 5, 12), (2, 2, 1, 101, 2, 20),
    (3, 3, 1, 102, 1, 15), (4, 4, 1, 101, 5, 10);

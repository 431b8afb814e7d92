-- The flat bar: opening 4, 10 bought, 3 sold, counted 12 on 30 June. The
-- round bar: opening 2, counted 2 on 29 June, the day before: no count.
INSERT INTO OpStk (OpStkId, NewID, OldId, DocId, PrdId, Qty, Rate) VALUES (1, 1, 1, 85, 101, 4, 45),
    (2, 1, 1, 85, 102, 2, 30);
INSERT INTO SF1 (SF1Id, NewID, OldId, DocId, DocDate) VALUES (1, 1, 1, 170, '2024-05-02'), (2, 1, 1, 165, '2024-06-10');
INSERT INTO SF2 (SF2Id, SF1Id, SrNo, PrdId, Qty) VALUES (1, 1, 1, 101, 10), (2, 2, 1, 101, 3);
INSERT INTO PhysStk (PhysStkId, NewID, OldID, DocId, DocDate, PrdId, Qty) VALUES (1, 1, 1, 198, '2024-06-30', 101, 12),
    (2, 1, 1, 198, '2024-06-29', 102, 2);

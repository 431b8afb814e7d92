-- Excess EX 2 beside a shortage of the same day: only the excess prints.
INSERT INTO SF1 (SF1Id, DocPrefix, DocNo, NewID, OldId, DocId, DocDate) VALUES
    (31, 'EX', 2, 1, 1, 83, '2024-07-01'), (32, 'SH', 5, 1, 1, 82, '2024-07-01');
INSERT INTO SF2 (SF2Id, SF1Id, SrNo, PrdId, Qty, UnitId, Rate) VALUES
    (1, 31, 1, 7, 2.25, 901, 80), (2, 32, 1, 4, 3, 901, 50);

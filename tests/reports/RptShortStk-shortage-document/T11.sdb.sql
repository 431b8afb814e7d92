-- Shortage SH 3 with two lines, and another shortage that must not print.
INSERT INTO SF1 (SF1Id, DocPrefix, DocNo, NewID, OldId, DocId, DocDate) VALUES
    (21, 'SH', 3, 1, 1, 82, '2024-06-05'), (22, 'SH', 4, 1, 1, 82, '2024-06-06');
INSERT INTO SF2 (SF2Id, SF1Id, SrNo, PrdId, Qty, UnitId, Rate) VALUES
    (1, 21, 1, 4, 1.5, 901, 50), (2, 21, 2, 9, 4, 902, 12.25), (3, 22, 1, 7, 9, 901, 1);

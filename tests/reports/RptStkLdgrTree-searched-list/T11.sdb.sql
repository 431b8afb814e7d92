-- The flat bar: opening 10 at 5, bought 4, issued 3 to fabrication, received
-- 2 from production, a 147 line never shown. The round bar has neither
-- opening nor lines; the pipe was sold; the enamel's group is not ticked.
INSERT INTO OpStk (OpStkId, NewID, OldId, DocId, PrdId, Qty, Rate) VALUES (1, 1, 1, 85, 101, 10, 5);
INSERT INTO SF1 (SF1Id, NewID, OldId, DocId, DocDate, DocPrefix, DocNo, PartyId) VALUES
    (1, 1, 1, 170, '2024-04-05', 'PI', 7, 112), (2, 1, 1, 209, '2024-04-06', 'IS', 2, 7),
    (3, 1, 1, 180, '2024-04-07', 'RP', 1, 0), (4, 1, 1, 147, '2024-04-08', 'X', 1, 112),
    (5, 1, 1, 165, '2024-04-09', 'SI', 12, 113), (6, 1, 1, 170, '2024-04-10', 'PI', 8, 112);
INSERT INTO SF2 (SF2Id, SF1Id, SrNo, PrdId, Qty, Rate) VALUES (1, 1, 1, 101, 4, 6), (2, 2, 1, 101, 3, 0),
    (3, 3, 1, 101, 2, 0), (4, 4, 1, 101, 6, 0), (5, 5, 1, 103, 1.5, 80), (6, 6, 1, 104, 9, 30);

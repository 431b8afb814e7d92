-- Before June: the flat bar 8 in by a trading purchase (kind 1), 3 out by a
-- sale; the round bar 4 in. In June: 2 flat bars in, a 147 line of one, and
-- Mehta Metals' sale, which is not Ravi's.
INSERT INTO OpStk (OpStkId, NewID, OldId, DocId, PrdId, Qty, Rate) VALUES (1, 1, 1, 85, 101, 10, 40);
INSERT INTO SF1 (SF1Id, NewID, OldId, DocId, DocDate, DocPrefix, DocNo, PartyId) VALUES
    (1, 1, 1, 1, '2024-04-10', 'TP', 1, 112), (2, 1, 1, 165, '2024-05-15', 'SI', 4, 112),
    (3, 1, 1, 170, '2024-05-20', 'PI', 2, 112), (4, 1, 1, 170, '2024-06-05', 'PI', 9, 112),
    (5, 1, 1, 147, '2024-06-07', 'X', 1, 112), (6, 1, 1, 165, '2024-06-06', 'SI', 8, 113);
INSERT INTO SF2 (SF2Id, SF1Id, SrNo, PrdId, Qty) VALUES (1, 1, 1, 101, 8), (2, 2, 1, 101, 3), (3, 3, 1, 102, 4),
    (4, 4, 1, 101, 2), (5, 5, 1, 101, 1), (6, 6, 1, 101, 9);

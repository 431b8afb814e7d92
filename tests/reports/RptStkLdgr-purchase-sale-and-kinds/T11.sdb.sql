-- Opening 10 at 40; 2 May bought 5; 3 May sold 4 and sent 2 to a vendor's
-- opening (a kind that moves no stock); 6 May a 147 line, never in the ledger;
-- 9 May two lines of one shortage.
INSERT INTO OpStk (OpStkId, NewID, OldId, DocId, PrdId, Qty, Rate) VALUES (1, 1, 1, 85, 101, 10, 40);
INSERT INTO SF1 (SF1Id, NewID, OldId, DocId, DocDate, DocPrefix, DocNo, PartyId) VALUES
    (1, 1, 1, 170, '2024-05-02', 'PI', 7, 112), (2, 1, 1, 165, '2024-05-03', 'SI', 12, 113),
    (3, 1, 1, 219, '2024-05-03', 'OV', 1, 113), (4, 1, 1, 147, '2024-05-06', 'X', 1, 112),
    (5, 1, 1, 82, '2024-05-09', 'SH', 3, 0);
INSERT INTO SF2 (SF2Id, SF1Id, SrNo, PrdId, Qty) VALUES (1, 1, 1, 101, 5), (2, 2, 1, 101, 4), (3, 3, 1, 101, 2),
    (4, 4, 1, 101, 6), (5, 5, 1, 101, 1), (6, 5, 2, 101, 0.5);

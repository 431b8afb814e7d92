-- Flat bar at its minimum (5), wide bar below it (2), round bar over its
-- maximum (7), thin sheet 8 without levels, thick sheet sold into -3.
INSERT INTO OpStk (OpStkId, NewID, OldId, DocId, PrdId, Qty, Rate) VALUES (1, 1, 1, 85, 101, 5, 40),
    (2, 1, 1, 85, 102, 2, 40), (3, 1, 1, 85, 103, 7, 40), (4, 1, 1, 85, 201, 8, 10);
INSERT INTO SF1 (SF1Id, NewID, OldId, DocId, DocDate) VALUES (1, 1, 1, 165, '2024-09-10');
INSERT INTO SF2 (SF2Id, SF1Id, SrNo, PrdId, Qty) VALUES (1, 1, 1, 202, 3);

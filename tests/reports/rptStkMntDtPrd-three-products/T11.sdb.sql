-- The flat bar: opening 10; in May 5 bought, 4 sold with a 219 line, a 228
-- bill of 1 that makes no row but lowers the next opening, 3 found in excess.
-- The round bar: opening 7, no movement. The square bar: nothing.
INSERT INTO OpStk (OpStkId, NewID, OldId, DocId, PrdId, Qty, Rate) VALUES (1, 1, 1, 85, 101, 10, 40),
    (2, 1, 1, 85, 102, 7, 20);
INSERT INTO SF1 (SF1Id, NewID, OldId, DocId, DocDate) VALUES (1, 1, 1, 170, '2024-05-02'),
    (2, 1, 1, 165, '2024-05-03'), (3, 1, 1, 219, '2024-05-03'), (4, 1, 1, 228, '2024-05-04'),
    (5, 1, 1, 83, '2024-05-06');
INSERT INTO SF2 (SF2Id, SF1Id, SrNo, PrdId, Qty) VALUES (1, 1, 1, 101, 5), (2, 2, 1, 101, 4), (3, 3, 1, 101, 2),
    (4, 4, 1, 101, 1), (5, 5, 1, 101, 3);

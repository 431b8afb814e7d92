-- Trading bill B 7 reselling MS Angle of purchase bill 20, whose three lines
-- carry duty per unit; bill 8 is another sale that the selection leaves out.
INSERT INTO SP (SPId, DocId, DocPref, DocNo, NewID, OldId, DocDate, Act1Id) VALUES
    (10, 165, 'B', 7, 1, 1, '2024-07-02', 40),
    (11, 165, 'B', 8, 1, 1, '2024-07-03', 40),
    (20, 170, 'P', 31, 1, 1, '2024-06-20', 0);
INSERT INTO SPDet (SPDetId, SPId, SrNo, PrdId, UnitId, Qty, Rate, EDVal, ExPUnit) VALUES
    (1, 10, 1, 2, 5, 100, 55.5, 412, 0),
    (2, 10, 2, 2, 5, 20, 56, 82.4, 0),
    (3, 11, 1, 1, 5, 5, 60, 0, 0),
    (4, 20, 1, 1, 5, 10, 50, 0, 4.5),
    (5, 20, 2, 2, 5, 200, 48, 0, 4.12),
    (6, 20, 3, 3, 5, 30, 52, 0, 3);

-- Trading invoice S 3 of two lines from batches of register entry 12; invoice
-- S 4 is another sale that the selection leaves out.
INSERT INTO SP (SPId, DocId, DocPref, DocNo, NewID, OldId, DocDate, Act1Id) VALUES
    (10, 2, 'S', 3, 1, 1, '2024-07-02', 40),
    (11, 2, 'S', 4, 1, 1, '2024-07-03', 40);
INSERT INTO SPDet (SPDetId, SPId, SrNo, PrdId, UnitId, Qty, Rate, ExPUnit, EDVal, ECessVal, RgEntNo, RgPgNo) VALUES
    (1, 10, 1, 2, 5, 100, 55.5, 4.12, 412, 8.24, '12', '3'),
    (2, 10, 2, 1, 5, 20, 60, 4.5, 90, 1.8, '12', '7'),
    (3, 11, 1, 1, 5, 5, 60, 4.5, 22.5, 0.45, '12', '7');

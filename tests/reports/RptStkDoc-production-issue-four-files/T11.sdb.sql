INSERT INTO SP (SPId, NewId, OldId, DocId, DocPref, DocNo, DocDate, Act1Id) VALUES
    (4, 1, 1, 179, 'ST/', 12, '2024-06-20', 31),
    (5, 1, 1, 179, 'ST/', 13, '2024-06-21', 31);
INSERT INTO SPDet (SPDetId, SPId, SrNo, PrdId, Qty, UnitId, Rate) VALUES
    (41, 4, 2, 2, 250, 1, 1.25),
    (42, 4, 1, 1, 12.5, 1, 120),
    (51, 5, 1, 1, 99, 1, 99);

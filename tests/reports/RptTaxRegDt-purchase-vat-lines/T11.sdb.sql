INSERT INTO SP (SPId, DocPref, DocNo, NewID, OldId, DocId, DocDate, Act1Id, Act2Id) VALUES
    (1, 'P/', 1, 1, 1, 170, '2024-05-02', 8, 30),
    (2, 'P/', 2, 1, 1, 170, '2024-05-09', 8, 30);
INSERT INTO SPDet (SPDetId, SPId, SrNo, PrdId, Qty, Rate, STax1Rate, STax1Val, PrdExt5) VALUES
    (11, 1, 1, 17, 10, 100, 12.5, 125, '10'),
    (12, 1, 2, 18, 2, 50, 4, 4, '11'),
    (13, 1, 3, 18, 1, 50, 4, 2, '110'),
    (21, 2, 1, 17, 1, 100, 2, 2, '21');

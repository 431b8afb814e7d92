INSERT INTO SP (SPId, DocPref, DocNo, NewID, OldId, DocId, DocDate, Act1Id, Act2Id) VALUES
    (1, 'P/', 1, 1, 1, 170, '2024-05-02', 8, 30);
INSERT INTO SPDet (SPDetId, SPId, SrNo, PrdId, Qty, Rate, Disc2Rate, STax1Rate, STax1Val, PrdExt5) VALUES
    (11, 1, 1, 17, 10, 100, 0, 12.5, 125, '11'),
    (12, 1, 2, 18, 2, 50, 12.5, 4, 4, '11');

INSERT INTO SP (SPId, DocPref, DocNo, NewID, OldId, DocId, DocDate, Act1Id, Act2Id, STaxType, STaxRate, STaxVal) VALUES
    (1, 'S/', 1, 1, 1, 165, '2024-05-02', 7, 20, 1, 0, 0),
    (2, 'S/', 2, 1, 1, 165, '2024-06-10', 7, 20, 1, 4, 8),
    (3, 'S/', 3, 1, 1, 165, '2024-06-11', 7, 20, 1, 12.5, 25);
INSERT INTO SPDet (SPDetId, SPId, SrNo, PrdId, UnitId, Qty, Rate, Disc1Val, EDVal, ECessVal, HECessVal, STax1Rate, STax1Val, PrdExt5) VALUES
    (11, 1, 1, 17, 5, 10, 100, 0, 0, 0, 0, 4, 40, '1'),
    (12, 1, 2, 18, 5, 1, 103, 0, 0, 0, 0, 4, 4.12, '1'),
    (13, 1, 3, 19, 5, 2, 100, 0, 0, 0, 0, 12.5, 25, '1'),
    (21, 2, 1, 18, 5, 5, 40, 0, 0, 0, 0, 0, 0, '1'),
    (31, 3, 1, 18, 5, 2, 100, 0, 0, 0, 0, 0, 0, '1');

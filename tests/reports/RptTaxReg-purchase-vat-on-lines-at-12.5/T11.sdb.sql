INSERT INTO SP (SPId, DocPref, DocNo, NewID, OldId, DocId, DocDate, Act1Id, Act2Id, BillNo, BillDate, STaxType, STaxRate, STaxVal) VALUES
    (1, 'P/', 1, 1, 1, 170, '2024-05-02', 8, 30, 'K-101', '2024-04-28', 1, 0, 0),
    (2, 'P/', 2, 1, 1, 170, '2024-05-09', 8, 30, 'K-107', '2024-05-07', 1, 0, 0),
    (3, 'P/', 3, 1, 1, 170, '2024-05-10', 8, 30, 'K-108', '2024-05-08', 1, 4, 4);
INSERT INTO SPDet (SPDetId, SPId, SrNo, PrdId, Qty, Rate, Disc1Val, PackChrgVal, Add1Val, STax1Rate, STax1Val) VALUES
    (11, 1, 1, 17, 20, 100, 0, 0, 0, 12.5, 250),
    (12, 1, 2, 18, 2, 103, 0, 0, 0, 12.5, 25.75),
    (21, 2, 1, 17, 1, 100, 0, 0, 0, 4, 4),
    (31, 3, 1, 17, 1, 100, 0, 0, 0, 0, 0);

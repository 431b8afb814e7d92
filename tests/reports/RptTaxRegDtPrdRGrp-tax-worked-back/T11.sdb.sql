-- P/1 with four lines without a rate; P/2 with a line of its own VAT 4 % and
-- one without a rate.
INSERT INTO SP (SPId, DocPref, DocNo, NewID, OldId, DocId, DocDate, Act1Id, Act2Id, BillNo, BillDate) VALUES
    (1, 'P/', 1, 1, 1, 170, '2024-05-02', 8, 30, 'K-101', '2024-05-01'),
    (2, 'P/', 2, 1, 1, 170, '2024-06-10', 8, 30, 'K-140', '2024-06-08');
INSERT INTO SPDet (SPDetId, SPId, SrNo, PrdId, UnitId, Qty, Rate, STax1Rate, STax1Val, PrdExt5) VALUES
    (11, 1, 1, 17, 5, 10, 112, 0, 0, ''),
    (12, 1, 2, 18, 5, 1, 105, 0, 0, ''),
    (13, 1, 3, 19, 5, 2, 114.5, 0, 0, ''),
    (14, 1, 4, 20, 5, 1, 50, 0, 0, ''),
    (21, 2, 1, 21, 5, 5, 20, 4, 4, '11'),
    (22, 2, 2, 17, 5, 1, 33.33, 0, 0, '');

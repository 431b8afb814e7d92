-- S/1: VAT 12.5 % on the footer, two lines (one with a discount, duty and
-- cesses); S/2: VAT 4 %; S/3: CST; C/1: a cash memo; S/9 of year 2.
INSERT INTO SP (SPId, DocPref, DocNo, NewID, OldId, DocId, DocDate, Act1Id, Act2Id, STaxType, STaxRate, STaxVal) VALUES
    (1, 'S/', 1, 1, 1, 165, '2024-05-02', 7, 20, 1, 12.5, 62.5),
    (2, 'S/', 2, 1, 1, 165, '2024-06-10', 8, 20, 1, 4, 8),
    (3, 'S/', 3, 1, 1, 165, '2024-06-11', 8, 20, 2, 2, 4),
    (4, 'C/', 1, 1, 1, 5, '2024-06-12', 8, 20, 1, 4, 1),
    (5, 'S/', 9, 1, 2, 165, '2024-06-13', 8, 20, 1, 4, 1);
INSERT INTO SPDet (SPDetId, SPId, SrNo, PrdId, UnitId, Qty, Rate, Disc1Val, EDVal, ECessVal, HECessVal, STax1Rate, PrdExt5) VALUES
    (11, 1, 1, 17, 5, 4, 100, 10, 8, 0.16, 0.08, 0, '1'),
    (12, 1, 2, 18, 5, 2, 50, 0, 0, 0, 0, 0, '1'),
    (21, 2, 1, 18, 5, 5, 40, 0, 0, 0, 0, 0, '1'),
    (31, 3, 1, 18, 5, 2, 100, 0, 0, 0, 0, 0, '2'),
    (41, 4, 1, 18, 5, 1, 25, 0, 0, 0, 0, 0, '1'),
    (51, 5, 1, 18, 5, 1, 25, 0, 0, 0, 0, 0, '1');

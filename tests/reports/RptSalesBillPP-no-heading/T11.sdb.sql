-- Bill EX 7 of two lines with their duties, and bill EX 8, which the selection leaves out.
INSERT INTO SP (SPId, NewID, OldId, DocId, DocPref, DocNo, DocDate, Act1Id) VALUES
    (12, 1, 1, 165, 'EX', 7, '2024-06-20', 40),
    (13, 1, 1, 165, 'EX', 8, '2024-06-21', 40);
INSERT INTO SPDet (SPDetId, SPId, SrNo, PrdId, Qty, Rate, EDVal, ECessVal, HECessVal) VALUES
    (120001, 12, 1, 7, 4, 1250, 625, 12.5, 6.25),
    (120002, 12, 2, 8, 100, 3.5, 43.75, 0.88, 0.44),
    (130001, 13, 1, 7, 1, 1250, 0, 0, 0);

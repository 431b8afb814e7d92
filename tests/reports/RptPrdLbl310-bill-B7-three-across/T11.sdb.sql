-- Bill B7 of 2 July 2024: four bolts at 45.50 with VAT 12.5 %, two nuts at 3.25.
INSERT INTO SP (SPId, NewID, OldId, DocId, DocPref, DocNo, DocDate) VALUES (10, 1, 1, 165, 'B', 7, '2024-07-02');
INSERT INTO SPDet (SPDetId, SPId, SrNo, PrdId, UnitId, Qty, Rate, STax1Rate, RetlCode) VALUES
    (21, 10, 1, 1, 1, 4, 45.5, 12.5, 'R-100'),
    (22, 10, 2, 2, 1, 2, 3.25, 0, 'R-200');

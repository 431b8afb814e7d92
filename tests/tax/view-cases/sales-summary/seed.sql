-- Two sales invoices at excise 12: the worked bill of two lines, and one line of a URD code.
INSERT INTO SP (SPId, DocId, DocDate, DocPref, DocNo, Act1Id, AddOthVal, LessOthVal, RoundUp)
VALUES (1, 165, '2024-04-05', 'SI/', 7, 501, 10, 5, 0.2);
INSERT INTO SPDet (SPDetId, SPId, SrNo, Qty, Rate, Disc1Val, EDRate, EDVal, STax1Rate, STax1Val, PrdExt5)
VALUES (1, 1, 1, 10, 100, 50, 12, 95, 4, 41.8, '1'),
       (2, 1, 2, 2, 50, 0, 12, 0, 0, 0, '1');
INSERT INTO SP (SPId, DocId, DocDate, DocPref, DocNo, Act1Id) VALUES (2, 165, '2024-04-20', 'SI/', 8, 501);
INSERT INTO SPDet (SPDetId, SPId, SrNo, Qty, Rate, EDRate, STax1Rate, STax1Val, PrdExt5)
VALUES (3, 2, 1, 0.5, 100, 12, 4, 2, '11');
-- Outside the period.
INSERT INTO SP (SPId, DocId, DocDate, DocPref, DocNo, Act1Id) VALUES (3, 165, '2024-05-01', 'SI/', 9, 501);
INSERT INTO SPDet (SPDetId, SPId, SrNo, Qty, Rate, PrdExt5) VALUES (4, 3, 1, 1, 1, '1');

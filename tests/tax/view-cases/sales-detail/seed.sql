-- The worked bill of two lines under a VAT footer, then a bill of one CST line
-- at S.T. in its footer.
INSERT INTO SP (SPId, DocId, DocDate, DocPref, DocNo, Act1Id, STaxType, AddOthVal, LessOthVal, RoundUp)
VALUES (1, 2, '2024-04-05', 'SI/', 7, 501, '1', 10, 5, 0.2);
INSERT INTO SPDet (SPDetId, SPId, SrNo, PrdId, PackId, UnitId, Qty, Rate, Disc1Val, EDVal, STax1Rate, STax1Val, PrdExt5)
VALUES (1, 1, 1, 21, 3, 4, 10, 100, 50, 95, 4, 41.8, '1'),
       (2, 1, 2, 21, 0, 4, 2, 50, 0, 0, 0, 0, '1');
INSERT INTO SP (SPId, DocId, DocDate, DocPref, DocNo, Act1Id, STaxType) VALUES (2, 2, '2024-04-05', 'SI/', 8, 501, '10');
INSERT INTO SPDet (SPDetId, SPId, SrNo, Qty, Rate, STax1Rate, STax1Val, PrdExt5)
VALUES (3, 2, 1, 1, 200, 2, 4, '2');

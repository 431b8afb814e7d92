-- The worked bill: line A at VAT 4 %, line B at 0; and a bill of one CST line.
INSERT INTO SP (SPId, DocId, DocDate, DocPref, DocNo, Act1Id, AddOthVal, LessOthVal, RoundUp)
VALUES (1, 2, '2024-04-05', 'SI/', 7, 501, 10, 5, 0.2);
INSERT INTO SPDet (SPDetId, SPId, SrNo, Qty, Rate, Disc1Val, EDVal, STax1Rate, STax1Val, PrdExt5)
VALUES (1, 1, 1, 10, 100, 50, 95, 4, 41.8, '1'),
       (2, 1, 2, 2, 50, 0, 0, 0, 0, '1');
INSERT INTO SP (SPId, DocId, DocDate, DocPref, DocNo, Act1Id) VALUES (2, 2, '2024-04-06', 'SI/', 8, 501);
INSERT INTO SPDet (SPDetId, SPId, SrNo, Qty, Rate, STax1Rate, STax1Val, PrdExt5)
VALUES (3, 2, 1, 1, 200, 2, 4, '2');

-- A purchase return and a sale: the return alone.
INSERT INTO SP (SPId, DocId, DocDate, DocPref, DocNo, Act1Id, RoundUp) VALUES (1, 12, '2024-04-09', 'PR/', 3, 501, -0.4);
INSERT INTO SPDet (SPDetId, SPId, SrNo, Qty, Rate, STax1Rate, STax1Val, PrdExt5)
VALUES (1, 1, 1, 3, 40, 12.5, 15, '1'), (2, 1, 2, 1, 20, 5, 1, '1');
INSERT INTO SP (SPId, DocId, DocDate, DocPref, DocNo, Act1Id) VALUES (2, 2, '2024-04-09', 'SI/', 4, 501);
INSERT INTO SPDet (SPDetId, SPId, SrNo, Qty, Rate, PrdExt5) VALUES (3, 2, 1, 1, 1, '1');

INSERT INTO SP (SPId, NewId, OldId, DocId, DocPref, DocNo, DocDate, Act1Id) VALUES (41, 1, 1, 77, 'QT/', 12, '2024-06-20', 701);
INSERT INTO SPDet (SPDetId, SPId, SrNo, PrdId, Qty, UnitId, Rate, Disc1Val) VALUES (4101, 41, 1, 1, 10, 801, 12.5, 0);
INSERT INTO SPDet (SPDetId, SPId, SrNo, PrdId, Qty, UnitId, Rate, Disc1Val) VALUES (4102, 41, 2, 2, 200, 801, 0.75, 0);
INSERT INTO SPDet (SPDetId, SPId, SrNo, PrdId, Qty, UnitId, Rate, Disc1Val) VALUES (4103, 41, 3, 3, 4, 801, 180, 0);

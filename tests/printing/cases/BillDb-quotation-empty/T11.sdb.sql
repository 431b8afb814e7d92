INSERT INTO SP (SPId, NewId, OldId, DocId, DocPref, DocNo, DocDate, Act1Id) VALUES (41, 1, 1, 77, 'QT/', 12, '2024-06-20', 701);
INSERT INTO SPDet (SPDetId, SPId, SrNo, PrdId, Qty, UnitId, Rate, Disc1Val) VALUES (4101, 41, 1, 1, 1, 801, 1.0, 0);

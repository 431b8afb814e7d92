INSERT INTO SP (SPId, NewId, OldId, DocId, DocPref, DocNo, DocDate, Act1Id, STaxType, STaxRate, STaxVal) VALUES (41, 1, 1, 7, 'EX/', 12, '2024-06-20', 701, 1, 5.0, 10.0);
INSERT INTO SPDet (SPDetId, SPId, SrNo, PrdId, Qty, UnitId, Rate, Disc1Val) VALUES (4101, 41, 1, 6, 2, 801, 100.0, 0.0);

INSERT INTO SP (SPId, NewId, OldId, DocId, DocPref, DocNo, DocDate, Act1Id, DispDocNo, Destination, TermsDelevary) VALUES (41, 1, 1, 10, 'DC', 12, '2024-06-20', 701, '', 'Satara', 'Ex works, Chakan.x');
INSERT INTO SPDet (SPDetId, SPId, SrNo, PrdId, Qty, UnitId, Rate, Disc1Val) VALUES (4101, 41, 1, 3, 12500, 801, 1.8, 0);

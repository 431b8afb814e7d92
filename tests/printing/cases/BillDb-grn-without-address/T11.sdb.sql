INSERT INTO SP (SPId, NewId, OldId, DocId, DocPref, DocNo, DocDate, Act1Id, PONo, PODate, STaxVal) VALUES (41, 1, 1, 9, 'GR', 12, '2024-06-20', 703, 'PO-3', '2024-06-02', 18.0);
INSERT INTO SPDet (SPDetId, SPId, SrNo, PrdId, Qty, UnitId, Rate, Disc1Val) VALUES (4101, 41, 1, 2, 10, 801, 5.0, 0);

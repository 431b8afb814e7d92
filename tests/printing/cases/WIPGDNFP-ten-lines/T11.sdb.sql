INSERT INTO SP (SPId, NewId, OldId, DocId, DocPref, DocNo, DocDate, Act1Id, VehNo, RemvTime, DocRmk)
    VALUES (9, 1, 1, 130, 'DP/', 21, '2024-08-14', 31, 'MH12 XY 4455', '09:10', 'Return after heat treatment within 30 days');
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10)
INSERT INTO SPDet (SPDetId, SPId, SrNo, PrdId, Qty, UnitId, Qty5, Unit2Id, Rate)
    SELECT 900 + i, 9, i, 1 + i % 3, 100 * i, 1 + i % 2, 25 * i, 2, 12.5 FROM n;
UPDATE SPDet SET Qty = 1000, UnitId = 2, Rate = 123.45675 WHERE SPDetId = 910;

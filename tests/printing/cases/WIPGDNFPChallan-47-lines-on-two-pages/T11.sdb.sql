INSERT INTO SP (SPId, NewId, OldId, DocId, DocPref, DocNo, DocDate, Act1Id, VehNo, RemvTime, DocRmk)
    VALUES (8, 1, 1, 130, 'PC/', 3, '2024-07-02', 31, 'MH14 CD 987', '16:20', '');
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 47)
INSERT INTO SPDet (SPDetId, SPId, SrNo, PrdId, Qty, UnitId, Rate)
    SELECT 800 + i, 8, i, 1 + i % 3, i * 1.5, 1 + i % 2, 10.25 FROM n;

INSERT INTO SP (SPId, NewId, OldId, DocId, DocPref, DocNo, DocDate, Act1Id, CNTId, BillNo, PONo, VehNo,
                LRNo, DispThrough, DispDocNo, Destination, TermsDelevary, DCNo, DCDate, Ext1, IssDate,
                IssTime, RemvDate, RemvTime, IdMark1, IdMark2)
    VALUES (12, 1, 1, 165, 'EX', 41, '2024-07-02', 31, 32, 'B-41', 'PO/77', 'MH14 CD 987', 'LR-5521',
            'Road', 'D9', 'Chakan', '8708.30', 'DO-5', '2024-06-28', '1250.5', '2024-07-02', '10:15',
            '2024-07-02', '16:20', '12.5', '1040.25');
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20)
INSERT INTO SPDet (SPDetId, SPId, SrNo, PrdId, Qty, UnitId, Rate, Disc1Rate, EDRate, EDVal, ECessRate,
                   ECessVal, HECessRate, HECessVal, STax1Rate, STax1Val)
    SELECT 1200 + i, 12, i, 1 + i % 3, CASE WHEN i = 7 THEN 0 ELSE i * 1.5 END, CASE WHEN 1 + i % 3 = 2 THEN 2 ELSE 1 END,
           125.5, CASE WHEN i = 1 THEN 2.5 ELSE 0 END, 12.5, i * 23.53, 2, i * 0.47, 1, i * 0.24,
           12.5, i * 27.1
    FROM n;

INSERT INTO SP (SPId, NewId, OldId, DocId, DocPref, DocNo, DocDate, Act1Id, VehNo, RemvTime, DocRmk)
    VALUES (5, 1, 1, 130, 'JW/', 17, '2024-06-20', 31, 'MH12 AB 1234', '10:45', 'Urgent');
INSERT INTO SPDet (SPDetId, SPId, SrNo, PrdId, Qty, UnitId, Rate, DRemark) VALUES
    (51, 5, 1, 1, 12.5, 1, 10, 'Turning and threading'),
    (52, 5, 2, 2, 7, 1, 3, 'Zinc plating'),
    (53, 5, 3, 3, 9, 2, 4, 'Annealing');

-- Batch B1 of 18 April: 100 X produced by bill 1, 10 rejected; 70 A and
-- 30 C issued for it, the issue's batch without the receipt's blank.
INSERT INTO SP (SPId, NewID, OldId, DocId, DocDate, DocPref, DocNo, File1Id) VALUES
    (1, 1, 1, 182, '2024-04-18', 'BR', 1, 1), (2, 1, 1, 181, '2024-04-18', 'IB', 1, 1);
INSERT INTO SPDet (SPDetId, SPId, SrNo, PrdId, Qty, Qty1, Qty2, SPDetExt) VALUES
    (1, 1, 1, 201, 90, 100, 10, 'B1 '), (2, 2, 1, 101, 70, 100, 0, 'B1'),
    (3, 2, 2, 103, 30, 100, 0, 'B1');

-- Two batch issues of the year (one on the first day), a batch receipt, and
-- an issue of another year.
INSERT INTO SP (SPId, NewID, OldId, DocId, DocPref, DocNo, DocDate, File1Id, AmtRct, TOTVal) VALUES
    (1, 1, 1, 181, 'BI/', 1, '2024-04-01', 2, 10, 10),
    (2, 1, 1, 181, 'BI/', 2, '2024-05-15', 2, 4, 4),
    (3, 1, 1, 182, 'BR/', 1, '2024-05-16', 2, 4, 4),
    (4, 1, 2, 181, 'BI/', 1, '2024-05-15', 2, 1, 1);
INSERT INTO SPDet (SPDetId, SPId, SrNo, PrdId, Qty, UnitId, SPDetExt) VALUES
    (1, 1, 1, 3, 30, 2, 'BT-01'),
    (2, 2, 1, 3, 12, 2, 'BT-02'),
    (3, 3, 1, 2, 4, 1, 'BT-02'),
    (4, 4, 1, 3, 3, 2, 'BT-09');

-- Anand Steel debited 1,000.00, the sales credited 1,000.30 and the
-- round-off debited 0.30.
INSERT INTO File1 (File1Id, DocId, NewId, OldId, SttsId, DocPref, DocNo, DocDate, ActId, GrpId, ActEffect, DocAmt, DocRmk) VALUES (1, '165', 1, 1, '1', 'INV', 7, '2024-05-02', 31, 4, '1', 1000, 'Bill 7');
INSERT INTO File2 (File2Id, File1Id, ActId, GrpId, ActEffect, Amt) VALUES (1, 1, 40, 4, '2', 1000.30);
INSERT INTO File2 (File2Id, File1Id, ActId, GrpId, ActEffect, Amt) VALUES (2, 1, 26, 2, '1', 0.30);

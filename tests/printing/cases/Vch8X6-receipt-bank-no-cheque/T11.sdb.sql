INSERT INTO File1 (File1Id, DocId, DocPref, DocNo, NewId, OldId, DocDate, GrpId, ActId, ActEffect, DocAmt, DocRmk, ChqNo, ChqDate, DrawnBank) VALUES (22, '67', 'RV/', 9, 1, 1, '2024-06-20', 501, 600, '1', 40.0, 'NEFT', '', NULL, 0);
INSERT INTO File2 (File2Id, File1Id, ActId, ActEffect, Amt) VALUES (2201, 22, 602, '2', 40.0);

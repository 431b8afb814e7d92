INSERT INTO File1 (File1Id, DocId, DocPref, DocNo, NewId, OldId, DocDate, GrpId, ActId, ActEffect, DocAmt, DocRmk, ChqNo, ChqDate, DrawnBank) VALUES (14, '70', 'DN/', 2, 1, 1, '2024-06-20', 4, 602, '1', 118.0, 'Short supply against GRN 88', '', NULL, 0);
INSERT INTO File2 (File2Id, File1Id, ActId, ActEffect, Amt) VALUES (1401, 14, 603, '2', 100.0);
INSERT INTO File2 (File2Id, File1Id, ActId, ActEffect, Amt) VALUES (1402, 14, 605, '2', 18.0);

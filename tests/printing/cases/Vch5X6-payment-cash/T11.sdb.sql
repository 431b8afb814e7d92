INSERT INTO File1 (File1Id, DocId, DocPref, DocNo, NewId, OldId, DocDate, GrpId, ActId, ActEffect, DocAmt, DocRmk, ChqNo, ChqDate, DrawnBank) VALUES (12, '68', 'PV/', 3, 1, 1, '2024-06-20', 500, 601, '2', 275.5, 'Tea and snacks for the audit team', '', NULL, 0);
INSERT INTO File2 (File2Id, File1Id, ActId, ActEffect, Amt) VALUES (1201, 12, 603, '1', 200.0);
INSERT INTO File2 (File2Id, File1Id, ActId, ActEffect, Amt) VALUES (1202, 12, 602, '1', 75.5);

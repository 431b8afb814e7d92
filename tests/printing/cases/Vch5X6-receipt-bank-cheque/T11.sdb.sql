INSERT INTO File1 (File1Id, DocId, DocPref, DocNo, NewId, OldId, DocDate, GrpId, ActId, ActEffect, DocAmt, DocRmk, ChqNo, ChqDate, DrawnBank) VALUES (11, '67', 'RV/', 7, 1, 1, '2024-06-20', 501, 600, '1', 1500.0, 'Against bill 45' || char(13, 10) || 'and bill 46', '004512', '2024-06-18', 606);
INSERT INTO File2 (File2Id, File1Id, ActId, ActEffect, Amt) VALUES (1101, 11, 602, '2', 1000.0);
INSERT INTO File2 (File2Id, File1Id, ActId, ActEffect, Amt) VALUES (1102, 11, 607, '2', 500.0);
